/*
 * Serialises QObject properties, gadget records, lists and plain values to JSON through Qt's
 * meta-type system, and reads them back. TSuperRttiContext::ToJson and FromJson first look the
 * type id up in SerialToJson or SerialFromJson; the constructor fills these for Bool, QDateTime
 * and QUuid. Other values are dispatched on Classifica's TTipo. Client datasets travel as JSON
 * text through DataSetParaJSON, and lookup controls travel as four named properties. Objects are
 * checked against the TIndiceJson before their fields are written. Reading fills an existing
 * object or creates one with newInstance and gives it to FDonoLeitura as owner. TDonoTemporario
 * moves that owner to each object whose fields LeCampos is reading. LeCampos uses the JsonName and
 * JsonDefault class info.
 */
#include "SuperRttiContext.h"

#include "DataSetParaJSON.h"
#include "FormatSettings.h"
#include "TClientDataSet.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QSequentialIterable>
#include <QUuid>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// The kinds the serialiser tells values apart by.
enum class TTipo {
    Nenhum,
    Inteiro,
    // QFlags types.
    Enumeracao,
    Conjunto,
    Inteiro64,
    // char, char16_t, char32_t and QChar, written as one-character text.
    Caractere,
    Flutuante,
    // QDate, written as a day count from the zero date.
    Data,
    // QTime, written as a fraction of a day.
    Hora,
    Texto,
    Objeto,
    // Gadget types, read and written through their properties.
    Registro,
    // Any type that can be viewed as a QSequentialIterable.
    Lista,
    // QVariant properties.
    Variante,
    Json,
    JsonObjeto,
    JsonArray,
};

bool EhConjunto(QMetaType tipo)
{
    // Flags types are recognised by the "QFlags<" prefix of their registered name.
    return QByteArray(tipo.name()).startsWith("QFlags<");
}

// Explicit type ids are tested first. The flag tests follow in a fixed order: enumeration, then
// QObject pointer, then gadget, then sequence. Bool, QDateTime and QUuid come out as Nenhum; the
// constructor's hooks handle them before this is called.
TTipo Classifica(QMetaType tipo)
{
    if (!tipo.isValid())
        return TTipo::Nenhum;
    switch (tipo.id()) {
    // UInt is an Inteiro, and its range is checked on reading by FaixaDoInteiro.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TTipo::Inteiro;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TTipo::Inteiro64;
    case QMetaType::Char:
    case QMetaType::Char16:
    case QMetaType::Char32:
    case QMetaType::QChar:
        return TTipo::Caractere;
    case QMetaType::Float:
    case QMetaType::Double:
        return TTipo::Flutuante;
    case QMetaType::QDate:
        return TTipo::Data;
    case QMetaType::QTime:
        return TTipo::Hora;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return TTipo::Texto;
    case QMetaType::QVariant:
        return TTipo::Variante;
    case QMetaType::QJsonValue:
        return TTipo::Json;
    case QMetaType::QJsonObject:
        return TTipo::JsonObjeto;
    case QMetaType::QJsonArray:
        return TTipo::JsonArray;
    default:
        break;
    }
    const auto flags = tipo.flags();
    if (flags & QMetaType::IsEnumeration)
        return EhConjunto(tipo) ? TTipo::Conjunto : TTipo::Enumeracao;
    if (flags & QMetaType::PointerToQObject)
        return TTipo::Objeto;
    if (flags & QMetaType::IsGadget)
        return TTipo::Registro;
    if (QMetaType::canView(tipo, QMetaType::fromType<QSequentialIterable>()))
        return TTipo::Lista;
    return TTipo::Nenhum;
}

// Whether the class or one of its ancestors has the name (namespace left
// out), so that a class can be singled out without this layer depending on it.
bool HerdaDe(const QMetaObject *mo, QByteArrayView nome)
{
    // Walks up the superclass chain. A class named "ns::TEditSelRegistro" is compared as
    // "TEditSelRegistro".
    for (; mo; mo = mo->superClass()) {
        QByteArrayView classe(mo->className());
        const auto fim = classe.lastIndexOf("::");
        if (fim >= 0)
            classe = classe.sliced(fim + 2);
        if (classe == nome)
            return true;
    }
    return false;
}

QObject *ObjetoDe(const QVariant &valor)
{
    if (!(valor.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    // For a QObject-pointer type, the variant's data is the pointer itself, read here as QObject*.
    return *static_cast<QObject *const *>(valor.constData());
}

QVariant PonteiroComoVariant(QMetaType tipo, QObject *objeto)
{
    // The metatype copies the pointer stored at &objeto, so the variant holds the exact pointer
    // type asked for, not QObject*.
    return QVariant(tipo, &objeto);
}

// The zero date-time: 30/12/1899 00:00, the value of a date-time
// that was never set.
QDateTime DataHoraZero()
{
    // Also the origin of the day counts written for QDate values.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Every field but QObject's own starts after QObject's properties; records
// have no such prefix.
int PrimeiroCampo(const QMetaObject *mo)
{
    // QObject's own property count makes objectName the one property skipped; gadgets start at
    // index 0.
    return mo->inherits(&QObject::staticMetaObject) ? QObject::staticMetaObject.propertyCount() : 0;
}

// The fields that are written and read: readable properties of a known type.
bool EhCampo(const QMetaProperty &campo)
{
    return campo.isReadable() && campo.metaType().isValid();
}

// Texts and variants holding this marker are left out of the JSON.
bool NaoGerar(const QMetaProperty &campo, const QVariant &valor)
{
    // Only QString and QVariant properties are checked for the marker.
    const int id = campo.metaType().id();
    if (id != QMetaType::QString && id != QMetaType::QVariant)
        return false;
    return valor.isValid() && valor.toString() == QLatin1String("NaoGerarJson");
}

// The text of a JSON number as the compact writer would give it.
QString TextoDoNumero(const QJsonValue &j)
{
    const qint64 sentinela = std::numeric_limits<qint64>::min();
    const qint64 inteiro = j.toInteger(sentinela);
    // Integral numbers give digits without an exponent: 2.0 gives "2", while 2.5 gives "2.5".
    if (inteiro != sentinela || j.toDouble() == double(sentinela))
        return QString::number(inteiro);
    return QString::number(j.toDouble(), 'g', QLocale::FloatingPointShortest);
}

// An integer from a JSON integer, an integer text and, when asked, a Boolean.
bool LeInteiro(const QJsonValue &j, bool aceitaBooleano, qint64 &valor)
{
    if (j.isBool()) {
        if (!aceitaBooleano)
            return false;
        // When accepted, true reads as 1 and false as 0.
        valor = j.toBool() ? 1 : 0;
        return true;
    }
    if (j.isDouble()) {
        const double d = j.toDouble();
        // Fractional and infinite numbers are refused, e.g. 2.5.
        if (!std::isfinite(d) || std::trunc(d) != d)
            return false;
        const qint64 sentinela = std::numeric_limits<qint64>::min();
        valor = j.toInteger(sentinela);
        return valor != sentinela || d == double(sentinela);
    }
    if (j.isString()) {
        bool ok = false;
        // " 42 " reads as 42. "4.0" is refused because toLongLong accepts only integer text.
        valor = j.toString().trimmed().toLongLong(&ok);
        return ok;
    }
    return false;
}

bool LeFlutuante(const QJsonValue &j, double &valor)
{
    if (j.isDouble()) {
        valor = j.toDouble();
        return true;
    }
    if (j.isString()) {
        bool ok = false;
        valor = j.toString().trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

struct TFaixa {
    qint64 minimo;
    qint64 maximo;
};

TFaixa FaixaDoInteiro(int id)
{
    switch (id) {
    case QMetaType::Short:
        return {std::numeric_limits<short>::min(), std::numeric_limits<short>::max()};
    case QMetaType::UShort:
        return {0, std::numeric_limits<unsigned short>::max()};
    case QMetaType::SChar:
        return {std::numeric_limits<signed char>::min(), std::numeric_limits<signed char>::max()};
    case QMetaType::UChar:
        return {0, std::numeric_limits<unsigned char>::max()};
    case QMetaType::UInt:
        return {0, std::numeric_limits<unsigned int>::max()};
    default:
        // Also the range for Int. A UChar member of 300 falls outside [0, 255] and is refused.
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    }
}

// The Q_ENUM of an enumeration type, found in the class or namespace that
// declares it.
QMetaEnum EnumDoTipo(QMetaType tipo)
{
    // An enumeration's metaObject is that of the class or namespace that declares it.
    const QMetaObject *mo = tipo.metaObject();
    if (!mo)
        return {};
    QByteArrayView nome(tipo.name());
    if (nome.startsWith("QFlags<"))
        nome = nome.sliced(7, nome.size() - 8);
    const auto fim = nome.lastIndexOf("::");
    if (fim >= 0)
        nome = nome.sliced(fim + 2);
    for (int i = 0; i < mo->enumeratorCount(); ++i) {
        const QMetaEnum e = mo->enumerator(i);
        // Matches either the registered flags name or the name of the underlying enum.
        if (nome == QByteArrayView(e.name()) || nome == QByteArrayView(e.enumName()))
            return e;
    }
    return {};
}

TFaixa FaixaDaEnumeracao(QMetaType tipo)
{
    const QMetaEnum e = EnumDoTipo(tipo);
    if (e.isValid() && e.keyCount() > 0) {
        // The range runs from the smallest to the largest declared value, e.g. keys of 0, 1 and 5
        // give [0, 5], and 3 is accepted.
        TFaixa f{e.value(0), e.value(0)};
        for (int i = 1; i < e.keyCount(); ++i) {
            f.minimo = std::min<qint64>(f.minimo, e.value(i));
            f.maximo = std::max<qint64>(f.maximo, e.value(i));
        }
        return f;
    }
    // Without a Q_ENUM the type's width sets the range: 4 signed bytes give [-2147483648,
    // 2147483647], and 1 unsigned byte gives [0, 255].
    const int bits = int(tipo.sizeOf()) * 8;
    if (tipo.flags() & QMetaType::IsUnsignedEnumeration)
        return {0, bits >= 63 ? std::numeric_limits<qint64>::max() : (qint64(1) << bits) - 1};
    return {-(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1};
}

// A value of an enumeration or set type holding an ordinal.
QVariant ValorEnumerado(QMetaType tipo, qint64 ordinal)
{
    // Starts from a default value of the exact type and overwrites its bytes with the ordinal cut
    // to the type's size.
    QVariant v(tipo);
    switch (tipo.sizeOf()) {
    case 1: {
        const qint8 x = qint8(ordinal);
        std::memcpy(v.data(), &x, 1);
        break;
    }
    case 2: {
        const qint16 x = qint16(ordinal);
        std::memcpy(v.data(), &x, 2);
        break;
    }
    case 4: {
        const qint32 x = qint32(ordinal);
        std::memcpy(v.data(), &x, 4);
        break;
    }
    default:
        std::memcpy(v.data(), &ordinal, sizeof ordinal);
        break;
    }
    return v;
}

qint64 OrdinalDe(const QVariant &valor)
{
    qint64 ordinal = 0;
    switch (valor.metaType().sizeOf()) {
    case 1: {
        qint8 x;
        std::memcpy(&x, valor.constData(), 1);
        ordinal = x;
        break;
    }
    case 2: {
        qint16 x;
        std::memcpy(&x, valor.constData(), 2);
        ordinal = x;
        break;
    }
    case 4: {
        qint32 x;
        std::memcpy(&x, valor.constData(), 4);
        // A 4-byte unsigned enumeration is zero-extended, so all bits set read as 4294967295; a
        // signed one reads as -1.
        ordinal = (valor.metaType().flags() & QMetaType::IsUnsignedEnumeration) ? qint64(quint32(x))
                                                                                : qint64(x);
        break;
    }
    default:
        std::memcpy(&ordinal, valor.constData(), sizeof ordinal);
        break;
    }
    return ordinal;
}

QJsonValue EscreveCaractere(const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::Char:
        // Going through uchar makes bytes above 127 Latin-1 characters, e.g. 0xE9 becomes é.
        return QString(QChar(uchar(valor.value<char>())));
    case QMetaType::Char16:
        return QString(QChar(valor.value<char16_t>()));
    case QMetaType::Char32: {
        const char32_t c = valor.value<char32_t>();
        // A code point beyond U+FFFF becomes a surrogate pair in the text.
        return QString::fromUcs4(&c, 1);
    }
    default:
        return QString(valor.value<QChar>());
    }
}

bool LeCaractere(QMetaType tipo, const QJsonValue &j, QVariant &Value)
{
    if (!j.isString())
        return false;
    const QString texto = j.toString();
    switch (tipo.id()) {
    case QMetaType::Char:
        // char takes exactly one character at or below U+00FF.
        if (texto.size() != 1 || texto[0].unicode() > 0xff)
            return false;
        Value = QVariant::fromValue(char(texto[0].unicode()));
        return true;
    case QMetaType::Char32: {
        // Counted in code points, so one character written as a surrogate pair is accepted.
        const auto ucs4 = texto.toUcs4();
        if (ucs4.size() != 1)
            return false;
        Value = QVariant::fromValue(char32_t(ucs4[0]));
        return true;
    }
    case QMetaType::Char16:
        // char16_t and QChar take exactly one UTF-16 unit.
        if (texto.size() != 1)
            return false;
        Value = QVariant::fromValue(char16_t(texto[0].unicode()));
        return true;
    default:
        if (texto.size() != 1)
            return false;
        Value = QVariant::fromValue(texto[0]);
        return true;
    }
}

// The JSON value of a default written as text in the class information.
QJsonValue ValorPadrao(const QMetaObject *mo, const QMetaProperty &campo)
{
    // The key is "JsonDefault:" followed by the property name.
    const QByteArray chave = QByteArray("JsonDefault:") + campo.name();
    const int i = mo->indexOfClassInfo(chave.constData());
    if (i < 0)
        return QJsonValue(QJsonValue::Undefined);
    const QByteArray texto = mo->classInfo(i).value();
    // The brackets let a bare scalar such as 5 or true parse as JSON. Text that is not JSON, e.g.
    // abc, is returned as a string.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + texto + "]");
    if (doc.isArray() && doc.array().size() == 1)
        return doc.array().at(0);
    return QString::fromUtf8(texto);
}

// Date-time text in the program's format: the short date, then optionally a
// time of hours and minutes with optional seconds and milliseconds.
bool LeDataHoraFormato(const QString &texto, QDateTime &valor)
{
    const QString limpo = texto.trimmed();
    const auto espaco = limpo.indexOf(u' ');
    // The date part goes through StrToDateDef, so it follows the program's date format.
    const QDate data = StrToDateDef(espaco < 0 ? limpo : limpo.left(espaco));
    if (!data.isValid())
        return false;
    QTime hora(0, 0);
    if (espaco >= 0) {
        const QString textoHora = limpo.mid(espaco + 1).trimmed();
        // The time separator comes from FormatSettings. With ':' the text "10:30:15.250" splits
        // into "10", "30" and "15.250", giving 10:30:15.250.
        const QStringList partes = textoHora.split(FormatSettings().TimeSeparator);
        if (partes.size() < 2 || partes.size() > 3)
            return false;
        bool okH = false;
        bool okM = false;
        const int h = partes[0].toInt(&okH);
        const int m = partes[1].toInt(&okM);
        int s = 0;
        int ms = 0;
        bool okS = true;
        if (partes.size() == 3) {
            const QStringList seg = partes[2].split(u'.');
            s = seg[0].toInt(&okS);
            if (okS && seg.size() == 2)
                ms = seg[1].toInt(&okS);
            else if (seg.size() > 2)
                okS = false;
        }
        if (!okH || !okM || !okS)
            return false;
        hora = QTime(h, m, s, ms);
        // Out-of-range parts such as 25:00 give an invalid QTime and are refused.
        if (!hora.isValid())
            return false;
    }
    valor = QDateTime(data, hora);
    return true;
}

QJsonValue EscreveBooleano(TSuperRttiContext &, const QVariant &valor, TIndiceJson &)
{
    return valor.toBool();
}

bool LeBooleano(TSuperRttiContext &, const QJsonValue &j, QVariant &Value)
{
    if (j.isBool()) {
        Value = j.toBool();
        return true;
    }
    qint64 inteiro = 0;
    if (j.isDouble()) {
        // Integral numbers only: 0 is false and any other integer is true, while 1.5 is refused.
        if (!LeInteiro(j, false, inteiro))
            return false;
        Value = inteiro != 0;
        return true;
    }
    if (j.isString()) {
        const QString texto = j.toString().trimmed();
        // "TRUE" and "False" also match, and then integer text such as "0" is tried.
        if (texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            Value = true;
            return true;
        }
        if (texto.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            Value = false;
            return true;
        }
        if (LeInteiro(j, false, inteiro)) {
            Value = inteiro != 0;
            return true;
        }
    }
    return false;
}

// Milliseconds since 1970 UTC of the value; a date-time never set counts as
// the zero date-time, like the values the peers were written against.
QJsonValue EscreveDataHora(TSuperRttiContext &, const QVariant &valor, TIndiceJson &)
{
    QDateTime dt = valor.toDateTime();
    if (!dt.isValid())
        dt = DataHoraZero();
    // The zero date-time is a local time, so an unset value gives a negative count.
    return dt.toMSecsSinceEpoch();
}

bool LeDataHora(TSuperRttiContext &, const QJsonValue &j, QVariant &Value)
{
    qint64 ms = 0;
    if (j.isDouble()) {
        if (!LeInteiro(j, false, ms))
            return false;
        // A number is read as milliseconds since the epoch and converted to local time.
        Value = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
        return true;
    }
    if (!j.isString())
        return false;
    const QString texto = j.toString().trimmed();
    QDateTime dt = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (dt.isValid()) {
        // ISO text with an offset is converted to local time.
        Value = dt.toLocalTime();
        return true;
    }
    if (LeDataHoraFormato(texto, dt)) {
        // Text in the program's format is taken as local time with no conversion.
        Value = dt;
        return true;
    }
    return false;
}

QJsonValue EscreveGuid(TSuperRttiContext &, const QVariant &valor, TIndiceJson &)
{
    return valor.toUuid().toString(QUuid::WithoutBraces);
}

bool LeGuid(TSuperRttiContext &, const QJsonValue &j, QVariant &Value)
{
    if (j.isNull()) {
        // JSON null reads as the null GUID.
        Value = QUuid();
        return true;
    }
    if (!j.isString())
        return false;
    const QString texto = j.toString().trimmed();
    const QUuid guid = QUuid::fromString(texto);
    if (guid.isNull()) {
        // fromString gives the null GUID for bad text too; only the zero
        // GUID's own text may give it.
        QString semChaves = texto;
        if (semChaves.startsWith(u'{') && semChaves.endsWith(u'}'))
            semChaves = semChaves.mid(1, semChaves.size() - 2);
        if (semChaves != QLatin1String("00000000-0000-0000-0000-000000000000"))
            return false;
    }
    Value = guid;
    return true;
}

// Restores the reading owner when an object's fields are done.
class TDonoTemporario
{
public:
    // Holds a reference to the context's owner field, switches it to the new object, and puts back
    // the previous owner when the scope ends.
    TDonoTemporario(QObject *&dono, QObject *novo) : FDono(dono), FAnterior(dono) { dono = novo; }
    ~TDonoTemporario() { FDono = FAnterior; }
    TDonoTemporario(const TDonoTemporario &) = delete;
    TDonoTemporario &operator=(const TDonoTemporario &) = delete;

private:
    QObject *&FDono;
    QObject *FAnterior;
};

} // namespace

TSuperRttiContext::TSuperRttiContext()
{
    // A type id found in these tables is handled by its function before Classifica is consulted,
    // in both directions.
    SerialToJson.insert(QMetaType::Bool, EscreveBooleano);
    SerialFromJson.insert(QMetaType::Bool, LeBooleano);
    SerialToJson.insert(QMetaType::QDateTime, EscreveDataHora);
    SerialFromJson.insert(QMetaType::QDateTime, LeDataHora);
    SerialToJson.insert(QMetaType::QUuid, EscreveGuid);
    SerialFromJson.insert(QMetaType::QUuid, LeGuid);
}

TSuperRttiContext::~TSuperRttiContext() = default;

QString TSuperRttiContext::NomeJsonDoCampo(const QMetaObject *mo, const QMetaProperty &campo)
{
    // A class info entry "JsonName:<property>" renames the member; without one, the property name
    // is used.
    const QByteArray chave = QByteArray("JsonName:") + campo.name();
    const int i = mo->indexOfClassInfo(chave.constData());
    if (i >= 0)
        return QString::fromUtf8(mo->classInfo(i).value());
    return QString::fromLatin1(campo.name());
}

QJsonValue TSuperRttiContext::ToJson(const QVariant &value, TIndiceJson &index,
                                     bool SomenteLinhaDataSet)
{
    // An invalid variant gives null.
    if (!value.isValid())
        return QJsonValue::Null;
    const QMetaType tipo = value.metaType();
    if (auto escritor = SerialToJson.constFind(tipo.id()); escritor != SerialToJson.constEnd())
        return (*escritor)(*this, value, index);

    switch (Classifica(tipo)) {
    case TTipo::Inteiro:
    case TTipo::Inteiro64:
        // Unsigned 64-bit values go through toULongLong and a cast to qint64.
        if (tipo.id() == QMetaType::ULongLong || tipo.id() == QMetaType::ULong)
            return qint64(value.toULongLong());
        return value.toLongLong();
    case TTipo::Enumeracao:
    case TTipo::Conjunto:
        return OrdinalDe(value);
    case TTipo::Caractere:
        return EscreveCaractere(value);
    case TTipo::Flutuante:
        return value.toDouble();
    case TTipo::Data:
        // The day after the zero date gives 1.
        return double(DataHoraZero().date().daysTo(value.toDate()));
    case TTipo::Hora:
        // Noon gives 0.5 and 06:00 gives 0.25.
        return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    case TTipo::Texto:
        return value.toString();
    case TTipo::Objeto: {
        QObject *objeto = ObjetoDe(value);
        // Only the client dataset itself: its descendants are written as
        // objects.
        if (objeto && objeto->metaObject() == &TClientDataSet::staticMetaObject)
            return SerializaClientDataSet(static_cast<TClientDataSet *>(objeto),
                                          SomenteLinhaDataSet);
        // Both lookup control families are written the same way.
        if (objeto && HerdaDe(objeto->metaObject(), "TEditSelRegistro"))
            return SerializaSelRegistro(objeto, index);
        if (objeto && HerdaDe(objeto->metaObject(), "TDBEditSelRegistro"))
            return SerializaSelRegistro(objeto, index);
        return SerializaObjeto(objeto, index);
    }
    case TTipo::Registro:
        return SerializaRegistro(value, index);
    case TTipo::Lista: {
        QJsonArray array;
        const QSequentialIterable lista = value.value<QSequentialIterable>();
        // Elements are written with SomenteLinhaDataSet off, so datasets inside lists go out with
        // all their rows.
        for (const QVariant &elemento : lista)
            array.append(ToJson(elemento, index, false));
        return array;
    }
    case TTipo::Variante:
        // A QVariant property is written as null whatever it holds.
        return QJsonValue::Null;
    case TTipo::Json:
        return value.value<QJsonValue>();
    case TTipo::JsonObjeto:
        return value.value<QJsonObject>();
    case TTipo::JsonArray:
        return value.value<QJsonArray>();
    case TTipo::Nenhum:
        break;
    }
    return QJsonValue::Null;
}

QJsonValue TSuperRttiContext::SerializaObjeto(QObject *objeto, TIndiceJson &index)
{
    if (!objeto)
        return QJsonValue::Null;
    // An object already in the index gives its stored entry.
    if (auto registrado = index.Busca(objeto))
        return *registrado;
    // The object is registered before its properties are read, so a property that leads back to it
    // finds the entry through Busca.
    const auto json = index.Registra(objeto);
    const QMetaObject *mo = objeto->metaObject();
    for (int i = PrimeiroCampo(mo); i < mo->propertyCount(); ++i) {
        const QMetaProperty campo = mo->property(i);
        if (!EhCampo(campo))
            continue;
        const QVariant valor = campo.read(objeto);
        // Properties holding the "NaoGerarJson" marker are left out of the object.
        if (NaoGerar(campo, valor))
            continue;
        const QJsonValue membro = ToJson(valor, index, false);
        json->insert(NomeJsonDoCampo(mo, campo), membro);
    }
    return *json;
}

// A client dataset travels as a JSON text holding the array of its rows, not
// as a nested array: the peers parse that text again.
QJsonValue TSuperRttiContext::SerializaClientDataSet(TClientDataSet *dataset,
                                                     bool SomenteLinhaDataSet)
{
    if (dataset->FieldCount() == 0)
        return QStringLiteral("[{}]");
    QString texto = DataSetParaJSON(dataset, QString(), SomenteLinhaDataSet);
    texto.remove(QLatin1String("\r\n"));
    return texto;
}

// The record lookup control is written as the four fields a peer needs; the
// rest of a visual control means nothing outside this program.
QJsonValue TSuperRttiContext::SerializaSelRegistro(QObject *controle, TIndiceJson &index)
{
    const auto json = index.Registra(controle);
    for (const char *campo : {"fListaRegsitros", "fCaption", "fFieldIndex", "fFieldLabel"})
        json->insert(QString::fromLatin1(campo), ToJson(controle->property(campo), index, false));
    return *json;
}

QJsonValue TSuperRttiContext::SerializaRegistro(const QVariant &registro, TIndiceJson &index)
{
    QJsonObject json;
    // A record is not looked up in the index and is written by value each time it occurs.
    const QMetaObject *mo = registro.metaType().metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty campo = mo->property(i);
        if (!EhCampo(campo))
            continue;
        json.insert(NomeJsonDoCampo(mo, campo),
                    ToJson(campo.readOnGadget(registro.constData()), index, false));
    }
    return json;
}

bool TSuperRttiContext::FromJson(QMetaType TypeInfo, const QJsonValue &obj, QVariant &Value)
{
    if (!TypeInfo.isValid())
        return false;
    // A missing member is read as null.
    const QJsonValue j = obj.isUndefined() ? QJsonValue(QJsonValue::Null) : obj;
    if (auto leitor = SerialFromJson.constFind(TypeInfo.id()); leitor != SerialFromJson.constEnd())
        return (*leitor)(*this, j, Value);

    if (QObject *atual = ObjetoDe(Value)) {
        // An object already held in Value is read in place. A dataset without fields is accepted
        // unread, matching the "[{}]" it is written as.
        if (auto *dataset = qobject_cast<TClientDataSet *>(atual)) {
            if (dataset->FieldCount() == 0)
                return true;
            return DesserializaClientDataSet(dataset, j);
        }
        if (HerdaDe(atual->metaObject(), "TDBEditSelRegistro"))
            return true;
    }

    qint64 inteiro = 0;
    double flutuante = 0;
    switch (Classifica(TypeInfo)) {
    case TTipo::Inteiro: {
        if (!LeInteiro(j, true, inteiro))
            return false;
        const TFaixa faixa = FaixaDoInteiro(TypeInfo.id());
        // The range is checked before conversion, so a value outside the type's range is refused
        // rather than cut.
        if (inteiro < faixa.minimo || inteiro > faixa.maximo)
            return false;
        Value = QVariant(inteiro);
        Value.convert(TypeInfo);
        return true;
    }
    case TTipo::Enumeracao: {
        if (!LeInteiro(j, true, inteiro))
            return false;
        const TFaixa faixa = FaixaDaEnumeracao(TypeInfo);
        if (inteiro < faixa.minimo || inteiro > faixa.maximo)
            return false;
        Value = ValorEnumerado(TypeInfo, inteiro);
        return true;
    }
    case TTipo::Conjunto:
        // Sets refuse Booleans and have no range check.
        if (j.isBool() || !LeInteiro(j, false, inteiro))
            return false;
        Value = ValorEnumerado(TypeInfo, inteiro);
        return true;
    case TTipo::Inteiro64:
        if (j.isBool() || !LeInteiro(j, false, inteiro))
            return false;
        Value = QVariant(inteiro);
        Value.convert(TypeInfo);
        return true;
    case TTipo::Caractere:
        return LeCaractere(TypeInfo, j, Value);
    case TTipo::Flutuante:
        if (!LeFlutuante(j, flutuante))
            return false;
        Value = QVariant(flutuante);
        Value.convert(TypeInfo);
        return true;
    case TTipo::Data:
        if (!LeFlutuante(j, flutuante))
            return false;
        // The day count is floored: 1.75 gives the day after the zero date.
        Value = DataHoraZero().date().addDays(qint64(std::floor(flutuante)));
        return true;
    case TTipo::Hora: {
        if (!LeFlutuante(j, flutuante))
            return false;
        const double fracao = flutuante - std::floor(flutuante);
        // Only the fraction counts: 1.75 gives 0.75, which is 64800000 ms or 18:00. The remainder
        // turns a value rounded up to a full day into 00:00.
        Value = QTime::fromMSecsSinceStartOfDay(int(std::llround(fracao * 86400000.0)) % 86400000);
        return true;
    }
    case TTipo::Texto: {
        QString texto;
        // Objects and arrays are refused, while null reads as an empty text.
        if (j.isObject() || j.isArray())
            return false;
        if (j.isString())
            texto = j.toString();
        else if (j.isBool())
            texto = j.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (j.isDouble())
            texto = TextoDoNumero(j);
        // QByteArray properties take the text as UTF-8.
        if (TypeInfo.id() == QMetaType::QByteArray)
            Value = texto.toUtf8();
        else
            Value = texto;
        return true;
    }
    case TTipo::Objeto:
        return LeObjeto(TypeInfo, j, Value);
    case TTipo::Registro:
        return LeRegistro(TypeInfo, j, Value);
    case TTipo::Lista:
        return LeLista(TypeInfo, j, Value);
    case TTipo::Variante:
        if (j.isBool()) {
            Value = j.toBool();
            return true;
        }
        if (j.isDouble()) {
            // An integral number becomes a qint64 and any other number a double. Null, arrays and
            // objects are refused.
            if (LeInteiro(j, false, inteiro))
                Value = inteiro;
            else
                Value = j.toDouble();
            return true;
        }
        if (j.isString()) {
            Value = j.toString();
            return true;
        }
        return false;
    case TTipo::Json:
        Value = QVariant::fromValue(j);
        return true;
    case TTipo::JsonObjeto:
        if (!j.isObject())
            return false;
        Value = QVariant::fromValue(j.toObject());
        return true;
    case TTipo::JsonArray:
        if (!j.isArray())
            return false;
        Value = QVariant::fromValue(j.toArray());
        return true;
    case TTipo::Nenhum:
        break;
    }
    return false;
}

void TSuperRttiContext::AdotaObjeto(QObject *criado) const
{
    // With no owner, a created object gets no parent.
    if (!FDonoLeitura)
        return;
    // A widget cannot be the child of a plain object; it goes with its reader
    // all the same.
    if (criado->isWidgetType())
        QObject::connect(FDonoLeitura, &QObject::destroyed, criado, &QObject::deleteLater);
    else
        criado->setParent(FDonoLeitura);
}

bool TSuperRttiContext::LeObjeto(QMetaType tipo, const QJsonValue &obj, QVariant &Value)
{
    // Null clears the pointer and counts as read.
    if (obj.isNull()) {
        Value = PonteiroComoVariant(tipo, nullptr);
        return true;
    }
    // Any other non-object also clears the pointer but fails.
    if (!obj.isObject()) {
        Value = PonteiroComoVariant(tipo, nullptr);
        return false;
    }
    QObject *alvo = ObjetoDe(Value);
    if (!alvo) {
        const QMetaObject *classe = tipo.metaObject();
        if (!classe)
            return false;
        // newInstance returns null for a class without an invokable constructor, which fails the
        // read.
        alvo = classe->newInstance();
        if (!alvo)
            return false;
        AdotaObjeto(alvo);
        Value = PonteiroComoVariant(tipo, alvo);
    }

    // While this object's fields are read, objects created for them take this object as their
    // owner.
    const TDonoTemporario dono(FDonoLeitura, alvo);
    return LeCampos(
        alvo->metaObject(), PrimeiroCampo(alvo->metaObject()), obj.toObject(),
        [alvo](const QMetaProperty &campo, const QVariant &lido) { campo.write(alvo, lido); });
}

// Reads the fields of one object or record from its JSON members, in field
// order; a missing or null member takes the field's default when it has
// one. Stops at the first field that cannot be read, leaving the later ones
// as they were.
bool TSuperRttiContext::LeCampos(
    const QMetaObject *mo, int primeiro, const QJsonObject &json,
    const std::function<void(const QMetaProperty &, const QVariant &)> &grava)
{
    for (int i = primeiro; i < mo->propertyCount(); ++i) {
        const QMetaProperty campo = mo->property(i);
        if (!EhCampo(campo))
            continue;
        QJsonValue membro = json.value(NomeJsonDoCampo(mo, campo));
        if (membro.isNull() || membro.isUndefined()) {
            const QJsonValue padrao = ValorPadrao(mo, campo);
            if (!padrao.isUndefined())
                membro = padrao;
        }
        QVariant lido;
        // Read-only properties are still parsed, so a bad member fails the read even though it is
        // not stored.
        if (!FromJson(campo.metaType(), membro, lido))
            return false;
        if (campo.isWritable())
            grava(campo, lido);
    }
    return true;
}

bool TSuperRttiContext::LeRegistro(QMetaType tipo, const QJsonValue &obj, QVariant &Value)
{
    if (!obj.isObject())
        return false;
    // A Value already of this type is updated in place; any other Value is replaced by a default
    // record.
    if (Value.metaType() != tipo)
        Value = QVariant(tipo);
    return LeCampos(tipo.metaObject(), 0, obj.toObject(),
                    [&Value](const QMetaProperty &campo, const QVariant &lido) {
                        campo.writeOnGadget(Value.data(), lido);
                    });
}

bool TSuperRttiContext::LeLista(QMetaType tipo, const QJsonValue &obj, QVariant &Value)
{
    // The container is always rebuilt empty, dropping what Value held.
    Value = QVariant(tipo);
    QSequentialIterable lista = Value.view<QSequentialIterable>();
    const QMetaType tipoElemento = lista.metaContainer().valueMetaType();
    const bool deObjetos = bool(tipoElemento.flags() & QMetaType::PointerToQObject);
    const auto adiciona = [&](const QJsonValue &j) {
        QVariant elemento;
        if (!FromJson(tipoElemento, j, elemento))
            return false;
        // A list read from JSON never holds an absent object: a null
        // element is a malformed reply, refused here so that no reader of
        // a list has to look for one.
        if (deObjetos && !ObjetoDe(elemento))
            return false;
        lista.addValue(elemento);
        return true;
    };
    // Null gives an empty list.
    if (obj.isNull())
        return true;
    // A single non-array value becomes a one-element list, e.g. 5 into a list of int gives [5].
    if (!obj.isArray())
        return adiciona(obj);
    const QJsonArray array = obj.toArray();
    for (const QJsonValue &j : array) {
        // Stops at the first element that cannot be read, and the elements already added stay in
        // the list.
        if (!adiciona(j))
            return false;
    }
    return true;
}

QJsonValue ToJson(const QObject *objeto, TSuperRttiContext *ctx, bool SomenteLinhaDataSet)
{
    // Without a context, a temporary one with only the built-in hooks is used for this call.
    std::unique_ptr<TSuperRttiContext> temporario;
    if (!ctx) {
        temporario = std::make_unique<TSuperRttiContext>();
        ctx = temporario.get();
    }
    // Each call starts with a fresh index.
    TIndiceJson index;
    return ctx->ToJson(QVariant::fromValue(const_cast<QObject *>(objeto)), index,
                       SomenteLinhaDataSet);
}

namespace
{

void LeObjetoDoJson(QObject *objeto, const QJsonValue &json, TSuperRttiContext *ctx)
{
    std::unique_ptr<TSuperRttiContext> temporario;
    if (!ctx) {
        temporario = std::make_unique<TSuperRttiContext>();
        ctx = temporario.get();
    }
    // A null object reads nothing. The result of FromJson is not passed back to the caller.
    if (!objeto)
        return;
    QVariant valor = QVariant::fromValue(objeto);
    ctx->FromJson(valor.metaType(), json, valor);
}

} // namespace

void FromJson(QObject *objeto, const QJsonObject &json, TSuperRttiContext *ctx)
{
    LeObjetoDoJson(objeto, json, ctx);
}

void FromJson(QObject *objeto, const QString &json, TSuperRttiContext *ctx)
{
    // Any JSON value, not only an object: a client dataset reads an array.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json.toUtf8() + "]");
    if (!doc.isArray() || doc.array().size() != 1)
        return;
    LeObjetoDoJson(objeto, doc.array().at(0), ctx);
}
