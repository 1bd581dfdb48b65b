/*
 * Converts the rows of a dataset to JSON objects and reads such objects back into a client
 * dataset. To write, DataSetParaJSON goes through DataSetParaJSONArray, which walks the rows with
 * controls disabled and the bookmark kept, and calls RegistroParaJSON for each row.
 * RegistroParaJSON picks each member's JSON form from the field's data type and uses the date,
 * currency and Base64 helpers. To read, DesserializaClientDataSet checks the whole text first and
 * builds the rows in a scratch TClientDataSet through AtribuiCampoDoJSON. It then swaps those rows
 * into the target. EhNumeroInteiro and TextoDoValor keep integral JSON numbers exact on the
 * reading side.
 */
#include "DataSetParaJSON.h"

#include "EErroJSON.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{

// Standard Base64 broken into lines of 76 characters by CR LF, as the peers
// were written to read blobs.
QString Base64ComQuebras(const QByteArray &bytes)
{
    const QByteArray base64 = bytes.toBase64();
    QByteArray texto;
    // An upper bound on the size: one CR LF per 76 Base64 characters, e.g. 152 characters reserve
    // 4 more bytes although only one break is written.
    texto.reserve(base64.size() + base64.size() / 76 * 2);
    // Each chunk is 76 characters except possibly the last, and no break follows it: 100 Base64
    // characters give 76, CR LF, then 24.
    for (qsizetype i = 0; i < base64.size(); i += 76) {
        if (i > 0)
            texto += "\r\n";
        texto += base64.mid(i, 76);
    }
    // Base64 output is ASCII, so the Latin-1 decoding keeps every byte as it is.
    return QString::fromLatin1(texto);
}

// A currency value keeps four decimal places.
double ValorMonetario(double valor)
{
    // Scales to ten-thousandths, rounds half away from zero and scales back: 1.23456 becomes
    // 12345.6, then 12346, then 1.2346.
    return std::round(valor * 10000.0) / 10000.0;
}

// Keeps the dataset's controls disabled for the walk, also when it fails.
class TControlesDesligados
{
public:
    // The constructor disables the controls and the destructor enables them again when the scope
    // ends, also during an exception.
    explicit TControlesDesligados(TDataSet *ds) : FDataSet(ds) { FDataSet->DisableControls(); }
    ~TControlesDesligados() { FDataSet->EnableControls(); }
    TControlesDesligados(const TControlesDesligados &) = delete;
    TControlesDesligados &operator=(const TControlesDesligados &) = delete;

private:
    TDataSet *FDataSet;
};

// Gives true only for a finite, integral number that fits in qint64. toInteger returns the
// sentinel when the value does not fit, and the comparison with d tells that case apart from a
// real minimum. 3.0 gives 3; 2.5 and 1e20 give false.
bool EhNumeroInteiro(const QJsonValue &valor, qint64 &inteiro)
{
    const double d = valor.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d)
        return false;
    const qint64 sentinela = std::numeric_limits<qint64>::min();
    inteiro = valor.toInteger(sentinela);
    return inteiro != sentinela || d == double(sentinela);
}

// Text of any JSON value. Null and undefined give an empty string.
QString TextoDoValor(const QJsonValue &valor)
{
    switch (valor.type()) {
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Bool:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        qint64 inteiro = 0;
        // Integral numbers keep every digit and lose any exponent: 1e6 gives "1000000", not
        // "1e+06".
        if (EhNumeroInteiro(valor, inteiro))
            return QString::number(inteiro);
        // The shortest text that reads back as the same double, e.g. 0.1 gives "0.1".
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        // Arrays and objects become compact JSON text.
        return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

} // namespace

QString DataParaJSON(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DataHoraParaJSON(const QDateTime &dataHora)
{
    // Rebuilds the value from its date and time alone, dropping the time zone it carried. A time
    // of 10:00 in UTC is therefore written as 10:00 local time.
    const QDateTime local(dataHora.date(), dataHora.time());
    QString texto = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // The offset is in seconds. For example, -10800 gives 180 minutes and the suffix "-03:00".
    const int desvio = local.offsetFromUtc();
    if (desvio == 0)
        return texto + u'Z';
    // Integer division drops any seconds of the offset below a whole minute.
    const int minutos = std::abs(desvio) / 60;
    texto += desvio < 0 ? u'-' : u'+';
    texto += QStringLiteral("%1:%2")
                 .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutos % 60, 2, 10, QLatin1Char('0'));
    return texto;
}

int RegistroParaJSON(TDataSet *xDataSet, QJsonObject *xLinha, bool bGravaNulos)
{
    // Raised before any field is read, so nothing is counted.
    if (!xLinha)
        throw EErroJSON(QStringLiteral("Error Message, not init JSONOject "));
    int comValor = 0;
    for (int i = 0; i < xDataSet->FieldCount(); ++i) {
        const TField *campo = xDataSet->Fields(i);
        // Two field names that differ only in case map to the same member, and the later field's
        // insert replaces the earlier one.
        const QString membro = campo->FieldName().toLower();
        if (campo->IsNull()) {
            if (bGravaNulos)
                xLinha->insert(membro, QJsonValue::Null);
            continue;
        }
        ++comValor;
        switch (campo->DataType()) {
        case ftString:
            xLinha->insert(membro, campo->AsString());
            break;
        case ftSmallint:
        case ftInteger:
        case ftAutoInc:
        case ftShortint:
            xLinha->insert(membro, campo->AsInteger());
            break;
        case ftLargeint:
            xLinha->insert(membro, campo->AsLargeInt());
            break;
        case ftFloat:
        case ftSingle:
            xLinha->insert(membro, campo->AsFloat());
            break;
        case ftCurrency:
            // Currency is rounded to four decimal places before it becomes a JSON number.
            xLinha->insert(membro, ValorMonetario(campo->AsCurrency()));
            break;
        case ftBCD:
        case ftFMTBcd:
            // BCD values go out as JSON numbers through a double.
            xLinha->insert(membro, campo->AsBCD().ToDouble());
            break;
        case ftDate:
            // Only the date part of a date field is written.
            xLinha->insert(membro, DataParaJSON(campo->AsDateTime().date()));
            break;
        case ftDateTime:
            xLinha->insert(membro, DataHoraParaJSON(campo->AsDateTime()));
            break;
        case ftTimeStamp:
            // Timestamps are written with a blank separator and with no milliseconds or offset,
            // unlike the ISO form used for date-time fields.
            xLinha->insert(membro,
                           campo->AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            break;
        case ftMemo:
        case ftWideString:
        case ftWideMemo: {
            const QString texto = campo->AsString();
            // An empty memo or wide string is written as a single blank, not as an empty string.
            xLinha->insert(membro, texto.isEmpty() ? QStringLiteral(" ") : texto);
            break;
        }
        case ftBlob:
        case ftGraphic:
            xLinha->insert(membro, Base64ComQuebras(campo->AsBytes()));
            break;
        default:
            // Boolean, time, fixed-width text, bytes, GUID, unsigned and
            // extended kinds have no member.
            break;
        }
    }
    return comValor;
}

QJsonValue DataSetParaJSONArray(TDataSet *xDataSet, const QString &sMembro, bool bSomenteLinhaAtual)
{
    QJsonArray linhas;
    // The bookmark is taken before the walk moves the cursor.
    const TDataSet::TBookmark marcador = xDataSet->GetBookmark();
    {
        // The block ends before the bookmark is restored, so the controls are enabled again when
        // the cursor returns.
        const TControlesDesligados desligados(xDataSet);
        if (!bSomenteLinhaAtual)
            xDataSet->First();
        // The first row object is written before the end is tested: an empty
        // dataset gives one object of nulls.
        do {
            QJsonObject linha;
            RegistroParaJSON(xDataSet, &linha, true);
            linhas.append(linha);
            if (bSomenteLinhaAtual)
                break;
            xDataSet->Next();
        } while (!xDataSet->Eof());
    }
    // The cursor goes back only after a full walk and only if the bookmark still points to a row;
    // the bookmark is freed in both cases.
    if (!bSomenteLinhaAtual && xDataSet->BookmarkValid(marcador))
        xDataSet->GotoBookmark(marcador);
    xDataSet->FreeBookmark(marcador);

    // With sMembro "itens" the result is {"itens":[...]}.
    if (!sMembro.isEmpty())
        return QJsonObject{{sMembro, linhas}};
    return linhas;
}

QString DataSetParaJSON(TDataSet *xDataSet, const QString &sMembro, bool bSomenteLinhaAtual)
{
    const QJsonValue json = DataSetParaJSONArray(xDataSet, sMembro, bSomenteLinhaAtual);
    // The document is built as an object or as an array, matching what DataSetParaJSONArray
    // returned.
    const QJsonDocument doc =
        json.isObject() ? QJsonDocument(json.toObject()) : QJsonDocument(json.toArray());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

void AtribuiCampoDoJSON(TField *xCampo, const QJsonValue &valor)
{
    // The field's value kind chooses the path. Any case that does not return ends at SetAsString
    // below.
    const TValueKind tipo = ValueKindOf(xCampo->DataType());
    switch (tipo) {
    case TValueKind::Date:
    case TValueKind::Time:
    case TValueKind::DateTime:
        if (valor.isString()) {
            const QString texto = valor.toString().trimmed();
            // Accepts ISO 8601 text with optional milliseconds and offset. Text that does not
            // parse falls through to the field's own text conversion.
            const QDateTime dt = QDateTime::fromString(texto, Qt::ISODateWithMs);
            if (dt.isValid()) {
                xCampo->SetAsDateTime(dt.toLocalTime());
                return;
            }
        }
        break;
    case TValueKind::Int32:
    case TValueKind::Int64:
    case TValueKind::Float:
        // JSON numbers are written with a point, whatever the process's
        // decimal separator: they go in as numbers, not as text.
        if (valor.isDouble()) {
            qint64 inteiro = 0;
            // Integral numbers go in as qint64 and others as double, so 7 is stored as an integer
            // and 7.5 as a double.
            if (EhNumeroInteiro(valor, inteiro))
                xCampo->SetValue(inteiro);
            else
                xCampo->SetValue(valor.toDouble());
            return;
        }
        break;
    case TValueKind::Bcd:
        if (valor.isDouble()) {
            // The BCD is built from the number's shortest text, e.g. 12.5 from "12.5".
            xCampo->SetAsBCD(TBcd::FromString(TextoDoValor(valor)));
            return;
        }
        break;
    case TValueKind::Boolean:
        if (valor.isBool()) {
            xCampo->SetAsBoolean(valor.toBool());
            return;
        }
        break;
    default:
        break;
    }
    // Values that did not fit a typed path go through the field's text, e.g. the number 3 into a
    // string field gives "3", and true gives "true".
    xCampo->SetAsString(TextoDoValor(valor));
}

bool DesserializaClientDataSet(TDataSet *xDataSet, const QJsonValue &json)
{
    // A closed dataset takes no rows: this raises the platform's error.
    if (!xDataSet->Active())
        xDataSet->EmptyDataSet();

    // Everything is read before the dataset is touched: a text that is no
    // array of objects, or a member that does not fit its field, leaves the
    // dataset as it was (its rows, its filter, its edit), never emptied with
    // a half-built row in insert state that a later Post would write.
    QJsonArray linhas;
    // A JSON string yields its own content, so JSON text inside a string is parsed. An array value
    // is written as compact text and parsed again.
    const QString texto =
        json.isNull() || json.isUndefined() ? QString() : TextoDoValor(json).trimmed();
    QString semBrancos = texto;
    // Whitespace is ignored in the check for "[{}]", so "[ { } ]" also counts as empty.
    semBrancos.remove(QRegularExpression(QStringLiteral("\\s")));
    if (!texto.isEmpty() && semBrancos != QLatin1String("[{}]")) {
        const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8());
        // Only the first 80 characters of the text go into the message.
        if (!doc.isArray())
            throw EErroJSON(QStringLiteral("O texto não é um array JSON: %1").arg(texto.left(80)));
        linhas = doc.array();
        // Every element is checked before anything is built, so a later non-object element also
        // stops the read before any change.
        for (const QJsonValue &elemento : std::as_const(linhas))
            if (!elemento.isObject())
                throw EErroJSON(QStringLiteral("Elemento do array JSON não é um objeto"));
    }

    // The rows are built in a scratch dataset of the same columns (a delta
    // carries them with the pending rows only) and swapped in whole.
    TClientDataSet copia;
    TDataPacket colunas;
    // Only the column definitions are copied from the delta, so the scratch dataset starts with
    // the target's columns and no rows.
    colunas.Fields = xDataSet->Delta().Fields;
    copia.SetData(std::move(colunas));
    copia.SetLogChanges(xDataSet->LogChanges());
    copia.SetReadOnly(xDataSet->ReadOnly());
    for (const QJsonValue &elemento : std::as_const(linhas)) {
        const QJsonObject linha = elemento.toObject();
        copia.Append();
        int gravados = 0;
        for (auto it = linha.constBegin(); it != linha.constEnd(); ++it) {
            // Members are matched to fields by FindField; members with no matching field are
            // skipped and are not counted.
            TField *campo = copia.FindField(it.key());
            if (!campo || it.value().isNull())
                continue;
            // An error raised by a field leaves the method here, before the target is touched.
            AtribuiCampoDoJSON(campo, it.value());
            ++gravados;
        }
        // A row with no stored member is removed, e.g. [{"x":null}] adds no row.
        if (gravados > 0)
            copia.Post();
        else
            copia.Delete();
    }

    if (xDataSet->State() == dsEdit || xDataSet->State() == dsInsert)
        xDataSet->Delete();
    // The filter is cleared so that every row swapped in is visible.
    xDataSet->SetFiltered(false);
    // An empty list of rows covers blank text, null, "[]" and "[{}]".
    if (linhas.isEmpty())
        xDataSet->EmptyDataSet();
    else
        xDataSet->SetData(copia.TakeData());
    return true;
}
