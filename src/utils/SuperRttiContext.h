#pragma once

#include "TIndiceJson.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

class QJsonObject;
class QMetaProperty;
class QObject;
class TClientDataSet;

// The serialiser of model objects: writes any value to JSON and reads it back
// by walking the meta-object system, with the client's own rules for client
// datasets, for the record lookup control and for fields marked not to be
// written. This JSON form binds the application server, the web API and the
// web front end, so its quirks are kept on purpose.
//
// How model classes are written for it:
// - A model class is a QObject subclass whose fields are Q_PROPERTYs (MEMBER
//   properties); a record is a Q_GADGET with MEMBER properties. QObject's own
//   property (objectName) is machinery, not a field, and is never written.
//   An object read from JSON into an empty field is created through its
//   Q_INVOKABLE constructor, so nested model classes declare one that can be
//   called without arguments.
// - Field kinds: bool; QDateTime (a date-time); QUuid (a GUID); int, uint,
//   short, ushort, signed/unsigned char (integers); Q_ENUM enumerations;
//   Q_FLAG sets; qint64/quint64/long (64-bit integers); QChar, char, char16_t,
//   char32_t (characters); double and float (floating point; currency fields
//   are double as well, their JSON number is the same); QDate and QTime (the
//   date-only and time-only floating types: day number since 30/12/1899 and
//   fraction of a day); QString and QByteArray (texts); QObject pointers
//   (objects); Q_GADGET values (records); QList<...>, QStringList and
//   QVariantList (dynamic arrays; a list of objects is never read with a
//   null element: such a list does not fit); QVariant (variants); QJsonValue,
//   QJsonObject, QJsonArray (JSON values); TClientDataSet pointers (client
//   datasets, written as a JSON text holding the array of their rows, and
//   not read back from it). Any other type has no JSON form: it is written
//   as null and cannot be read.
// - The record lookup control (a class named TEditSelRegistro or
//   TDBEditSelRegistro, or one descending from them, matched by name so that
//   this layer does not depend on the visual components) is written as its
//   four properties fListaRegsitros, fCaption, fFieldIndex and fFieldLabel;
//   a data-aware one is never read.
// - Member name: Q_CLASSINFO("JsonName:<property>", "<member>") renames a
//   field's member; without it the member is the property's name.
// - Default: Q_CLASSINFO("JsonDefault:<property>", "<JSON text>") gives the
//   value read for a member that is missing or null; a text that is not JSON
//   is taken as a JSON string.
class TSuperRttiContext
{
public:
    using TEscritorJson = std::function<QJsonValue(TSuperRttiContext &ctx, const QVariant &value,
                                                   TIndiceJson &index)>;
    using TLeitorJson =
        std::function<bool(TSuperRttiContext &ctx, const QJsonValue &obj, QVariant &Value)>;

    // Registers the writers and readers of bool, QDateTime and QUuid.
    TSuperRttiContext();
    virtual ~TSuperRttiContext();
    TSuperRttiContext(const TSuperRttiContext &) = delete;
    TSuperRttiContext &operator=(const TSuperRttiContext &) = delete;

    // The JSON of a value. SomenteLinhaDataSet applies to a client dataset
    // given here directly; values nested in it are written without it.
    virtual QJsonValue ToJson(const QVariant &value, TIndiceJson &index,
                              bool SomenteLinhaDataSet = false);
    // Reads a JSON value as a value of the type into Value; false when the
    // JSON does not fit. An object pointer already in Value is filled in
    // place; an empty one gets a new object, owned by the object being read
    // when there is one, else by the caller.
    virtual bool FromJson(QMetaType TypeInfo, const QJsonValue &obj, QVariant &Value);

    // Writers and readers by meta-type id; they take precedence over every
    // other rule.
    QHash<int, TLeitorJson> SerialFromJson;
    QHash<int, TEscritorJson> SerialToJson;

    // The member name of a field of the class (or record) described by mo.
    static QString NomeJsonDoCampo(const QMetaObject *mo, const QMetaProperty &campo);

protected:
    QJsonValue SerializaObjeto(QObject *objeto, TIndiceJson &index);
    QJsonValue SerializaClientDataSet(TClientDataSet *dataset, bool SomenteLinhaDataSet);
    QJsonValue SerializaSelRegistro(QObject *controle, TIndiceJson &index);
    QJsonValue SerializaRegistro(const QVariant &registro, TIndiceJson &index);

    bool LeObjeto(QMetaType tipo, const QJsonValue &obj, QVariant &Value);
    bool LeRegistro(QMetaType tipo, const QJsonValue &obj, QVariant &Value);
    bool LeCampos(const QMetaObject *mo, int primeiro, const QJsonObject &json,
                  const std::function<void(const QMetaProperty &, const QVariant &)> &grava);
    bool LeLista(QMetaType tipo, const QJsonValue &obj, QVariant &Value);

private:
    // Gives an object created while reading to the object being read.
    void AdotaObjeto(QObject *criado) const;
    QObject *FDonoLeitura = nullptr;
};

// ToJson of any model object: its JSON object, or null for no object. Without
// a context a temporary one is used; the index starts empty.
QJsonValue ToJson(const QObject *objeto, TSuperRttiContext *ctx = nullptr,
                  bool SomenteLinhaDataSet = false);
// FromJson of any model object: fills the object from a JSON object, or from
// a JSON text parsed first (strict JSON; text that does not parse changes
// nothing). Whether everything fitted is not reported; reading stops at the
// first field that does not fit.
void FromJson(QObject *objeto, const QJsonObject &json, TSuperRttiContext *ctx = nullptr);
void FromJson(QObject *objeto, const QString &json, TSuperRttiContext *ctx = nullptr);
