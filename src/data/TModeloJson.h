#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

// A model class of the web API's bodies. Its JSON form is one member per
// Q_PROPERTY, named exactly as the property, in declaration order: the web
// API reads these bodies by position, and QJsonObject would sort them, so
// they are written through the order-keeping writer. Kinds: int, double,
// QString, bool, QDateTime (local "yyyy-MM-ddTHH:mm:ss.zzz", no zone), a
// pointer to a QObject (a nested object with the fields of its actual
// class) and a registered list of model pointers (a JSON array).
//
// Reading fills the existing object: a member that is missing or null
// leaves its field as it is; a member of the wrong kind raises
// EConvertError, and so does a text that is not one JSON object. A list
// read replaces the list's items (the old ones are released); items and
// nested objects created while reading are children of the object read.
class TModeloJson : public QObject
{
    Q_OBJECT
public:
    explicit TModeloJson(QObject *parent = nullptr);

    // Ident: two blanks a level; UniversalTime: date-times in UTC.
    QString AsJSON(bool Ident = false, bool UniversalTime = false) const;
    QJsonObject AsJSONObject() const;
    void AssignFromJSON(const QString &json);
    void AssignFromJSON(const QJsonObject &json);
};

// The JSON text of any model object in property order (null for none).
QString ModeloParaJson(const QObject *modelo, bool UniversalTime = false);
// Fills a model object from a JSON object, as TModeloJson reads.
void ModeloDeJson(QObject *modelo, const QJsonObject &json);
// The form of date-times in these bodies.
QString DataHoraJson(const QDateTime &valor);

// How a list property of model pointers is read and written.
struct TListaModelo {
    const QMetaObject *Item = nullptr;
    std::function<QList<QObject *>(const QVariant &)> Itens;
    std::function<QVariant(const QList<QObject *> &)> Lista;
};
void RegistraListaModelo(QMetaType tipo, const TListaModelo &lista);

// Registers QList<T *> as a list property of items of class T.
template <class T> void RegistraListaModelo()
{
    TListaModelo l;
    l.Item = &T::staticMetaObject;
    l.Itens = [](const QVariant &v) {
        QList<QObject *> r;
        for (T *item : v.value<QList<T *>>())
            r << item;
        return r;
    };
    l.Lista = [](const QList<QObject *> &itens) {
        QList<T *> r;
        for (QObject *o : itens)
            r << static_cast<T *>(o);
        return QVariant::fromValue(r);
    };
    RegistraListaModelo(QMetaType::fromType<QList<T *>>(), l);
}

// The zero date-time (30 December 1899, 00:00), which date-time fields
// hold until set.
inline QDateTime DataHoraNula()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}
