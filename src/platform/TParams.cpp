#include "TParams.h"

#include "EDatabaseError.h"

TParams::TParams(const TParams &other)
{
    *this = other;
}

TParams &TParams::operator=(const TParams &other)
{
    if (this == &other)
        return *this;
    std::vector<std::unique_ptr<TParam>> items;
    items.reserve(other.m_items.size());
    for (const auto &p : other.m_items)
        items.push_back(std::make_unique<TParam>(*p));
    m_items = std::move(items);
    return *this;
}

TParam *TParams::Add(const QString &name, TFieldType type, TParamType paramType)
{
    m_items.push_back(std::make_unique<TParam>(name, type, paramType));
    return m_items.back().get();
}

TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &p : m_items) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

TParam *TParams::ParamByName(const QString &name) const
{
    TParam *p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    return p;
}

void TParams::Remove(TParam *param)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == param) {
            m_items.erase(it);
            return;
        }
    }
}

QStringList TParams::ParseSQL(const QString &sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled quote stays inside the text.
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == u':') {
            if (i + 1 < n && sql[i + 1] == u':') {
                i += 2;
                continue;
            }
            const bool afterName = i > 0 && isNameChar(sql[i - 1]);
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j > i + 1 && !afterName) {
                const QString name = sql.mid(i + 1, j - i - 1);
                bool seen = false;
                for (const QString &s : names)
                    seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
                if (!seen)
                    names << name;
            }
            i = j;
            continue;
        }
        ++i;
    }
    return names;
}

void TParams::UpdateFromSQL(const QString &sql)
{
    const QStringList names = ParseSQL(sql);
    std::vector<std::unique_ptr<TParam>> items;
    for (const QString &name : names) {
        std::unique_ptr<TParam> kept;
        for (auto &p : m_items) {
            if (p && p->Name().compare(name, Qt::CaseInsensitive) == 0) {
                kept = std::move(p);
                break;
            }
        }
        items.push_back(kept ? std::move(kept) : std::make_unique<TParam>(name));
    }
    m_items = std::move(items);
}
