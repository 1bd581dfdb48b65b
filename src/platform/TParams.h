#pragma once

#include "TParam.h"

#include <QStringList>

#include <memory>
#include <vector>

// The parameters of a statement or of a client dataset's command, in order.
// Parameters are held by the list; pointers stay valid until the parameter
// is removed or the list cleared. Copying copies names, types and values.
class TParams
{
public:
    TParams() = default;
    TParams(const TParams &other);
    TParams &operator=(const TParams &other);
    TParams(TParams &&) noexcept = default;
    TParams &operator=(TParams &&) noexcept = default;

    int Count() const { return int(m_items.size()); }
    TParam *Items(int i) const { return m_items.at(size_t(i)).get(); }
    TParam *operator[](int i) const { return Items(i); }

    TParam *Add(const QString &name, TFieldType type = ftUnknown, TParamType paramType = ptInput);
    TParam *CreateParam(TFieldType type, const QString &name, TParamType paramType)
    {
        return Add(name, type, paramType);
    }
    // Case-insensitive. ParamByName raises EDatabaseError for an unknown
    // name; FindParam answers nullptr.
    TParam *ParamByName(const QString &name) const;
    TParam *FindParam(const QString &name) const;
    void Remove(TParam *param);
    void Clear() { m_items.clear(); }
    void Assign(const TParams &other) { *this = other; }

    // The ":NAME" markers of a statement, in order of first appearance,
    // outside quoted texts, quoted identifiers and comments ("::" and a
    // colon not followed by a name are left alone).
    static QStringList ParseSQL(const QString &sql);
    // Makes the list the markers of `sql`: a parameter already present keeps
    // its type and value; the others are added untyped; parameters not in the
    // text are removed.
    void UpdateFromSQL(const QString &sql);

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};
