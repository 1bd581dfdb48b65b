// The small questions the suite's screens ask about the working dealership:
// the brand family, the web documents folder, the car maker's serial
// revisions and the GWM integration switch.
#include "UAplicacao.h"

#include "Exception.h"
#include "FormatSettings.h"
#include "RelogioParede.h"
#include "SqlQuote.h"
#include "UAplicacaoLinha.h"

#include <QDir>
#include <QTime>

#include <cmath>

namespace
{

// The platform's zero date, which stands for "no date" in the suite's
// date columns and parameters.
const QDate kDataZero(1899, 12, 30);

// The mean length of a month, in days, that whole months are counted with.
constexpr double kDiasPorMes = 30.4375;

using UAplicacaoLinha::Coluna;
using UAplicacaoLinha::Texto;

// A date column as a date-time; null, unreadable or the zero date give an
// invalid date-time.
QDateTime DataDaColuna(const QVariantMap &linha, const QString &nome)
{
    const QVariant v = Coluna(linha, nome);
    QDateTime d;
    if (v.isNull())
        return d;
    if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        d = QDateTime(v.toDate(), QTime(0, 0));
    else {
        const QString texto = v.toString().trimmed();
        const QDate data = StrToDateDef(texto.section(QLatin1Char(' '), 0, 0));
        const QTime hora = QTime::fromString(texto.section(QLatin1Char(' '), 1).trimmed(),
                                             QStringLiteral("H:m:s"));
        if (data.isValid())
            d = QDateTime(data, hora.isValid() ? hora : QTime(0, 0));
    }
    return d.isValid() && d.date() != kDataZero ? d : QDateTime();
}

bool EhDataZero(const QDateTime &d)
{
    return !d.isValid() || d.date() == kDataZero;
}

// Whole months between two date-times, whichever comes first: the span in
// days (with the time of day) on the wall clock, over the mean month,
// rounded down.
int MesesEntre(const QDateTime &a, const QDateTime &b)
{
    const double dias = std::abs(double(MilissegundosNoRelogio(a, b))) / 86400000.0;
    return int(std::floor(dias / kDiasPorMes));
}

// The months after the sale that the window of a revision covers; false
// for a period that is no revision.
bool JanelaRevisao(int periodo, int &de, int &ate)
{
    switch (periodo) {
    case 1:
        de = 0;
        ate = 15;
        return true;
    case 2:
        de = 16;
        ate = 30;
        return true;
    case 3:
        de = 31;
        ate = 45;
        return true;
    default:
        return false;
    }
}

// The revision a request's description names, compared exactly (case and
// blanks count); 0 for any other text.
int FaixaDaDescricao(const QString &descricao)
{
    if (descricao == u"PRIMEIRA REVISAO")
        return 1;
    if (descricao == u"SEGUNDA REVISAO")
        return 2;
    if (descricao == u"TERCEIRA REVISAO")
        return 3;
    return 0;
}

// Makes a folder with its missing parents. The folder texts are written
// for the suite's Windows stations, with backslashes; here they separate
// folders as well. A folder that cannot be made is passed over: the
// caller's answer does not depend on it.
void CriaPasta(const QString &caminho)
{
    const QString local = QString(caminho).replace(u'\\', u'/');
    if (!QDir(local).exists())
        QDir().mkpath(local);
}

} // namespace

bool TAplicacao::IsHyundai() const
{
    // The list compares without regard to case; an empty brand is none.
    return !Marca().isEmpty() && MarcaHyundai().IndexOf(Marca()) >= 0;
}

QString TAplicacao::VerificaDiretorioWeb()
{
    const QString base = DirArquivosWeb();
    // No folder has an empty name: the dealership's web folder is not set.
    if (base.isEmpty())
        throw Exception(QStringLiteral("Não é possível criar um diretório sem nome."));
    QString relativa = DirArquivosWebPadrao();
    CriaPasta(base);
    CriaPasta(base + relativa);
    relativa = DirArquivosWebPadrao() + QString::number(Empresa()) + u'.' +
               QString::number(Revenda()) + u'\\';
    CriaPasta(base + relativa);
    return relativa;
}

bool TAplicacao::VeiculoValidaRevisaoSerieVW(const QString &pChassi)
{
    if (!ProjetoAtivo_GerProjetos(QStringLiteral("P417")))
        return false;
    return Consulta(QStringLiteral("  SELECT OFS.MODELO   FROM OFI_FICHA_SEGUIMENTO OFS   LEFT "
                                   "JOIN VEI_MODELO_EDICAO VME  ON (VME.EMPRESA = OFS.EMPRESA AND "
                                   "VME.MODELO = OFS.MODELO AND VME.ANO_MODELO = OFS.ANO_MODELO  "
                                   "AND VME.EDICAO = OFS.EDICAO)   WHERE OFS.CHASSI    = ") +
                    QuotedStr(pChassi) +
                    QStringLiteral("  AND (  (OFS.PROG_REVISAO_SERIE = 'S')      OR  "
                                   "(VME.PROG_REVISAO_SERIE = 'S') ) "))
        .has_value();
}

QDateTime TAplicacao::DataVendaRevisaoSerieVW(const QString &pChassi)
{
    const std::optional<QVariantMap> linha = Consulta(
        QStringLiteral("  SELECT DTA_PRIMEIRA_VENDA,          DTA_VENDA   FROM "
                       "OFI_FICHA_SEGUIMENTO OFS   WHERE OFS.CHASSI    = ") +
        QuotedStr(pChassi) + QStringLiteral("    AND OFS.EMPRESA = ") + QString::number(Empresa()));
    QDateTime venda;
    if (linha) {
        venda = DataDaColuna(*linha, QStringLiteral("DTA_PRIMEIRA_VENDA"));
        if (!venda.isValid())
            venda = DataDaColuna(*linha, QStringLiteral("DTA_VENDA"));
    }
    return venda.isValid() ? venda : QDateTime(kDataZero, QTime(0, 0));
}

bool TAplicacao::PeriodoValidoRevisaoSerieVW(const QString &pChassi, int pPeriodo,
                                             const QDateTime &pdtSolicitacao)
{
    const QDateTime venda = DataVendaRevisaoSerieVW(pChassi);
    const QDateTime referencia =
        EhDataZero(pdtSolicitacao)
            ? (EhDataZero(DataProcessamento()) ? QDateTime(kDataZero, QTime(0, 0))
                                               : DataProcessamento())
            : pdtSolicitacao;
    int de = 0, ate = 0;
    if (!JanelaRevisao(pPeriodo, de, ate))
        return false;
    const int meses = MesesEntre(venda, referencia);
    return meses >= de && meses <= ate;
}

QString TAplicacao::RetornaMsgPeriodoInvalidoRevisaoSerieVW(const QString &pChassi, int pPeriodo)
{
    if (pPeriodo < 1 || pPeriodo > 3)
        return QString();
    const QDateTime venda = DataVendaRevisaoSerieVW(pChassi);
    // Revision n runs from 15 (n - 1) to 15 n months after the sale, the
    // day of the month kept (the month's last day where it has no such).
    const QDateTime de = venda.addMonths(15 * (pPeriodo - 1));
    const QDateTime ate = venda.addMonths(15 * pPeriodo);
    return QStringLiteral("Data da %1º revisão não está dentro do período valido de %2 a %3")
        .arg(QString::number(pPeriodo), DateTimeToStr(de), DateTimeToStr(ate));
}

int TAplicacao::RetornaFaixaSolicitacaoRevisaoVW(int pContato, int pSolicitacao)
{
    const QString sql =
        QStringLiteral("SELECT DES_SOLICITACAO   FROM OFI_SOLICITACAO  WHERE EMPRESA = ") +
        QString::number(Empresa()) + QStringLiteral("   AND REVENDA = ") +
        QString::number(Revenda()) + QStringLiteral("   AND CONTATO = ") +
        QString::number(pContato) + QStringLiteral("   AND NRO_SOLICITACAO = ") +
        QString::number(pSolicitacao);
    // The first column of the first row, as the server's text answer
    // gives it: empty when no row came back.
    const auto descricao = [this](const QString &consulta) {
        const std::optional<QVariantMap> linha = Consulta(consulta);
        if (!linha || linha->isEmpty() || linha->constBegin().value().isNull())
            return QString();
        return linha->constBegin().value().toString();
    };
    const QString texto = descricao(sql);
    if (const int faixa = FaixaDaDescricao(texto))
        return faixa;
    // The parts of a revision are requested right after the revision
    // itself: the request before this one tells which revision it was.
    // "-1" makes the database subtract from the request number.
    if (texto == u"COMPONENTES DA REVISAO")
        return FaixaDaDescricao(descricao(sql + QStringLiteral("-1")));
    return 0;
}

void TAplicacao::VerificaGWM()
{
    const std::optional<QVariantMap> linha =
        Consulta(QStringLiteral("Select UTILIZA_GWM from GMC_PARAMETRO where EMPRESA = ") +
                 QString::number(Empresa()) + QStringLiteral("   and REVENDA = ") +
                 QString::number(Revenda()));
    if (linha)
        SetLiberadoGWM(Texto(*linha, QStringLiteral("UTILIZA_GWM")) == u"S");
}
