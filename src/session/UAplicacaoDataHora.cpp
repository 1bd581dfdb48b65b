#include "EConvertError.h"
#include "FormatSettings.h"
#include "RelogioParede.h"
#include "UAplicacao.h"

#include <QTime>

namespace
{

// A server clock text in the program's short date format, a blank and the
// time as hours, minutes and seconds.
QDateTime LeDataHoraServidor(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    const QString texto = valor.toString().trimmed();
    const QString parteData = texto.section(QLatin1Char(' '), 0, 0);
    const QString parteHora = texto.section(QLatin1Char(' '), 1).trimmed();
    const QDate data = StrToDateDef(parteData);
    const QTime hora =
        parteHora.isEmpty() ? QTime(0, 0) : QTime::fromString(parteHora, QStringLiteral("H:m:s"));
    if (!data.isValid() || !hora.isValid())
        throw EConvertError(
            QStringLiteral("'%1' não é uma data e hora válida.").arg(valor.toString()));
    return QDateTime(data, hora);
}

} // namespace

QDateTime TAplicacao::DataHora(bool DataBanco, bool FusoHorario)
{
    QString sql;
    if (BancoDados() == QLatin1String("ORACLE"))
        sql = QStringLiteral("select TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') from DUAL");
    else if (BancoDados() == QLatin1String("SQLSERVER"))
        sql = QStringLiteral("SELECT convert(varchar, CURRENT_TIMESTAMP, 103) + ' ' + "
                             "convert(varchar, CURRENT_TIMESTAMP, 108) Campo1 from GER_DBVERSAO "
                             "where VERSAO is not null");
    else
        sql = QStringLiteral(
            "SELECT CURRENT_TIMESTAMP Campo1 from GER_DBVERSAO where VERSAO is not null");
    const std::optional<QVariantMap> linha = Consulta(sql);
    const QVariant valor = linha && !linha->isEmpty() ? linha->constBegin().value() : QVariant();
    QDateTime resultado = LeDataHoraServidor(valor);
    // The dealership's hours are counted on the wall clock: on the day
    // summer time begins or ends they are still whole hours of the clock.
    if (FusoHorario)
        resultado = SomaSegundosNoRelogio(resultado, qint64(QtdHorasDifServidor()) * 3600);
    if (!DataBanco)
        resultado.setDate(DataProcessamento().date());
    return resultado;
}
