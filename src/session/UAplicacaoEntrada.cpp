// The sign-in look-ups of the session object: the user's working company
// and dealership, the dealership's data with the processing-date checks,
// the federated sign-in's user and settings, and the periodic password
// change.
#include "ConverteSQLBanco.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "RelogioParede.h"
#include "SqlQuote.h"
#include "TMessageDialog.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "UAplicacaoLinha.h"
#include "prxOmbril.h"

#include <QTime>

namespace
{

using UAplicacaoLinha::Coluna;
using UAplicacaoLinha::Texto;

// Only the exact text S counts as yes. Any other text, including a lower-case s, gives false.
bool Sim(const QVariantMap &linha, const QString &nome)
{
    return Texto(linha, nome) == u"S";
}

// A null column gives 0. Any other value is read as a double and then truncated, so 12 or "12"
// gives 12 and 2.9 gives 2. A text that is not a number reads as 0.
int Inteiro(const QVariantMap &linha, const QString &nome)
{
    const QVariant v = Coluna(linha, nome);
    return v.isNull() ? 0 : int(v.toDouble());
}

// A date column: a date-time value, or a text in the short date format
// (a time of day after it is ignored). Null or unreadable: the zero date.
QDateTime Data(const QVariantMap &linha, const QString &nome)
{
    // A null column returns the invalid QDateTime, which callers such as VerificaDataEncerramento
    // store as they get it.
    const QVariant v = Coluna(linha, nome);
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Only the text before the first blank is parsed, so a date followed by a time keeps the date
    // at midnight. A text the short date format cannot read returns the invalid QDateTime instead
    // of throwing.
    const QDate d = StrToDateDef(v.toString().trimmed().section(QLatin1Char(' '), 0, 0));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// The first value of a row, read as the server's clock text.
QDateTime LeRelogio(const std::optional<QVariantMap> &linha)
{
    // A missing or empty row gives an empty QVariant, so its text is empty and the date check
    // below decides the outcome. Only the first column of the row is read, whatever its name.
    const QVariant valor = linha && !linha->isEmpty() ? linha->constBegin().value() : QVariant();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    const QString texto = valor.toString().trimmed();
    const QDate data = StrToDateDef(texto.section(QLatin1Char(' '), 0, 0));
    const QString parteHora = texto.section(QLatin1Char(' '), 1).trimmed();
    // The time part is optional and becomes midnight when absent. The "H:m:s" pattern accepts one-
    // or two-digit fields such as 9:5:3, but fractional seconds make the time invalid.
    const QTime hora =
        parteHora.isEmpty() ? QTime(0, 0) : QTime::fromString(parteHora, QStringLiteral("H:m:s"));
    // Unlike Data, a clock text that cannot be read throws EConvertError. Callers therefore never
    // receive an invalid server time.
    if (!data.isValid() || !hora.isValid())
        throw EConvertError(
            QStringLiteral("'%1' não é uma data e hora válida.").arg(valor.toString()));
    return QDateTime(data, hora);
}

// A Yes/No question whose default answer is No, so that a hurried Enter
// does not start a password change. True when the user chose Yes.
bool PerguntaPadraoNao(const QString &texto, TMsgDlgType tipo)
{
    TMessageDialog dlg = CreateMessageDialog(texto, tipo, TMsgDlgButtons(mbYes) | mbNo);
    dlg.Caption = tipo == mtWarning ? QStringLiteral("Aviso") : QStringLiteral("Confirmação");
    for (TMessageDialogButton &b : dlg.Buttons) {
        // Default is assigned on every button, so No ends up as the only default even if the
        // dialog marked another.
        b.Default = b.Button == mbNo;
        if (b.Button == mbYes)
            b.Caption = QStringLiteral("&Sim");
        else if (b.Button == mbNo)
            b.Caption = QStringLiteral("&Não");
    }
    // Any result other than mrYes, however the dialog was closed, counts as No.
    return dlg.ShowModal() == mrYes;
}

} // namespace

// The routes are tried in order. With bLcExibeMsg false nothing is reported at all; in hidden EIS
// mode the text is appended to logeis.txt; a VornDMS caller receives it in pMensagem; otherwise a
// modal dialog is shown. pMensagem is left untouched on every route but the third.
void TAplicacao::ReportaFalhaEntrada(const QString &texto, TMsgDlgType tipo, bool bLcExibeMsg,
                                     bool pVornDMS, QString &pMensagem)
{
    if (!bLcExibeMsg)
        return;
    if (OcultoEIS())
        GravaLinhaArquivo(QStringLiteral("logeis.txt"), texto);
    else if (pVornDMS)
        pMensagem = texto;
    else
        MensagemDlg(texto, tipo, TMsgDlgButtons(mbOK), 0);
}

bool TAplicacao::BuscaRevendaPadraoUsuario(const QString &EmpresaAutomatico,
                                           const QString &RevendaAutomatico, bool bLcExibeMsg)
{
    // pVornDMS is false here, so the text is never written into this local string, which only
    // satisfies the reference parameter.
    QString mensagem;
    return BuscaRevendaPadraoUsuarioWeb(EmpresaAutomatico, RevendaAutomatico, bLcExibeMsg, false,
                                        mensagem);
}

bool TAplicacao::BuscaRevendaPadraoUsuarioWeb(const QString &EmpresaAutomatico,
                                              const QString &RevendaAutomatico, bool bLcExibeMsg,
                                              bool pVornDMS, QString &pMensagem)
{
    // The base query has no ORDER BY, so the fallback row taken below is whichever row the
    // database returns first.
    const QString base = QStringLiteral("select EMPRESA, REVENDA, CAIXA, IMPRESSORA, PADRAO  "
                                        "from GER_USUARIO_REVENDA  where USUARIO = ") +
                         QString::number(Usuario());
    const std::optional<QVariantMap> primeira = Consulta(base);
    if (!primeira) {
        ReportaFalhaEntrada(QStringLiteral("[Erro 2009] Nenhuma Revenda vinculada a este usuário. "
                                           "Comunique o administrador do sistema."),
                            mtError, bLcExibeMsg, pVornDMS, pMensagem);
        return false;
    }
    std::optional<QVariantMap> escolhida;
    if (!EmpresaAutomatico.isEmpty() && !RevendaAutomatico.isEmpty()) {
        // A company and dealership asked for by the caller are taken only
        // when the user has a row for them: a command line must not open
        // a dealership the user was never given.
        bool okEmpresa = false, okRevenda = false;
        // Both values are parsed as integers and formatted back, so " 01" matches dealership 1. A
        // non-numeric value leaves the query unrun, and it is reported as missing access, the same
        // as an unlinked pair.
        const int empresa = EmpresaAutomatico.trimmed().toInt(&okEmpresa);
        const int revenda = RevendaAutomatico.trimmed().toInt(&okRevenda);
        if (okEmpresa && okRevenda)
            escolhida =
                Consulta(base + QStringLiteral(" and EMPRESA = ") + QString::number(empresa) +
                         QStringLiteral(" and REVENDA = ") + QString::number(revenda));
        if (!escolhida) {
            ReportaFalhaEntrada(
                QStringLiteral("Usuário não possui acesso à Empresa [%1] Revenda [%2].")
                    .arg(EmpresaAutomatico.trimmed(), RevendaAutomatico.trimmed()),
                mtError, bLcExibeMsg, pVornDMS, pMensagem);
            return false;
        }
    } else {
        // PADRAO is compared in upper case, so both s and S mark the default link. With no
        // default, the first linked row is used.
        escolhida = Consulta(base + QStringLiteral(" and upper(PADRAO) = 'S'"));
        if (!escolhida)
            escolhida = primeira;
    }
    SetEmpresa(Inteiro(*escolhida, QStringLiteral("EMPRESA")));
    SetRevenda(Inteiro(*escolhida, QStringLiteral("REVENDA")));
    SetCaixaUsuarioRevenda(Inteiro(*escolhida, QStringLiteral("CAIXA")));
    SetImpressoraUsuarioRomaneio(Inteiro(*escolhida, QStringLiteral("IMPRESSORA")));

    // Each LancaAtualizacao call reads its value back through the getter, so all four calls must
    // follow the setters above. EnviaAtualizacoes comes after all four.
    LancaAtualizacao(QStringLiteral("Empresa"), QStringLiteral("F"), Empresa());
    LancaAtualizacao(QStringLiteral("Revenda"), QStringLiteral("F"), Revenda());
    LancaAtualizacao(QStringLiteral("CaixaUsuarioRevenda"), QStringLiteral("F"),
                     CaixaUsuarioRevenda());
    LancaAtualizacao(QStringLiteral("ImpressoraUsuarioRomaneio"), QStringLiteral("F"),
                     ImpressoraUsuarioRomaneio());
    EnviaAtualizacoes();
    return true;
}

bool TAplicacao::BuscaDadosRevenda(bool bLcExibeMsg)
{
    QString mensagem;
    return BuscaDadosRevendaWeb(bLcExibeMsg, false, mensagem);
}

int TAplicacao::PeriodoDe(const QDate &data)
{
    // A year and month are packed as year*100+month, e.g. 202312 and 202401, so integer order
    // matches calendar order across a year change.
    return Ano(data) * 100 + Mes(data);
}

bool TAplicacao::ValidaDataProcessamento(int horasDif, QDate &dataServidor)
{
    // Only Oracle gets its own clock query. Every other database uses the SQL Server form, unlike
    // DataHora, which has a separate branch for the rest.
    const QString sql =
        BancoDados() == u"ORACLE"
            ? QStringLiteral("select TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') from DUAL")
            : QStringLiteral("SELECT convert(varchar, CURRENT_TIMESTAMP, 103) + ' ' + "
                             "convert(varchar, CURRENT_TIMESTAMP, 108) Campo1 from GER_DBVERSAO "
                             "where VERSAO is not null");
    // DataDB keeps the unshifted server clock. Only the date returned through dataServidor carries
    // the dealership's hour offset.
    SetDataDB(LeRelogio(Consulta(sql)));
    // The dealership's hours are counted on the wall clock: on the day
    // summer time begins or ends they are still whole hours of the clock.
    dataServidor = SomaSegundosNoRelogio(DataDB(), qint64(horasDif) * 3600).date();
    // The flag is one-shot. On the first call the processing date becomes the shifted server date,
    // and later calls keep whatever date the session already has.
    if (DataProcessamentoPeloServidor) {
        DataProcessamentoPeloServidor = false;
        SetDataProcessamento(QDateTime(dataServidor, QTime(0, 0)));
    }
    const int p = PeriodoDe(DataProcessamento().date());
    const int e = PeriodoDe(DataEncerramento().date());
    const int r = PeriodoDe(dataServidor);
    const int t = PeriodoDe(SomaMes(DataEncerramento().date(), 1));
    const QString sistema = Sistema();
    // These four systems pass without the period checks, but only after DataDB and possibly the
    // processing date have already been set above.
    if (sistema == u"AFX" || sistema == u"PDM" || sistema == u"NFE" || sistema == u"GMA")
        return true;
    // Fails when processing precedes the closing month, lies in a later month than the server, or
    // is more than one month past closing. It also fails when processing sits in the closing month
    // while the server has moved on. Example: closing 202401 gives t=202402, so processing 202403
    // fails on t<p.
    return !(p < e || r < p || t < p || (r > p && p == e));
}

bool TAplicacao::BuscaDadosRevendaWeb(bool bLcExibeMsg, bool pVornDMS, QString &pMensagem)
{
    // Only these five values are cleared up front. Everything set after the checks keeps its
    // previous value when a check fails.
    SetsPbMsgOmbrilWeb(QString());
    SetRazaoSocial(QString());
    SetNomeFantasia(QString());
    SetRevendaRodape(QString());
    SetQtdHorasDifServidor(0);

    // The failure text is stored in sPbMsgOmbrilWeb even when bLcExibeMsg suppresses every report.
    // The lambda returns false so each check can end with return falha(...).
    const auto falha = [&](const QString &texto, TMsgDlgType tipo) {
        SetsPbMsgOmbrilWeb(texto);
        ReportaFalhaEntrada(texto, tipo, bLcExibeMsg, pVornDMS, pMensagem);
        return false;
    };

    // The closing date must be loaded first, with the current company and dealership, because
    // ValidaDataProcessamento compares against it.
    VerificaDataEncerramento();
    if (!Consulta(QStringLiteral("select EMPRESA from GER_EMPRESA order by EMPRESA")))
        return falha(QStringLiteral("[Erro 2005] Nenhuma empresa cadastrada."), mtError);
    if (!Consulta(QStringLiteral("select EMPRESA from GER_EMPRESA where EMPRESA = ") +
                  QString::number(Empresa())))
        return falha(
            QStringLiteral("[Erro 2006] Empresa não encontrada. Código [%1]").arg(Empresa()),
            mtError);

    const QString colunas = QStringLiteral(
        "select REVENDA, RAZAO_SOCIAL, CNPJ, CLIENTE, REVENDA_MONTADORA, NOME_FANTASIA, "
        "USA_NOME_FANTASIA_RODAPE, QDT_HORAS_DIF_SERVIDOR, MARCA, TIPO_MARCA, DIR_ARQUIVOS, "
        "DIR_ARQUIVOS_WEB, DIR_ARQUIVOS_EXPORTACAO, EXTENSAO_RELATORIO, UF, ESTPECAS_ST, "
        "IPI_VENDA, USA_PAF_ECF, HOMOLOGACAO, ID_NO_ICARROS, USA_NFCE, NFCE_ENDERECO, "
        "SISTEMA_SAT, URL_VORN_DMS, DOWNLOAD_DOC_CNPJ_REVENDA from GER_REVENDA where EMPRESA = ");
    const QString daEmpresa = colunas + QString::number(Empresa());
    if (!Consulta(daEmpresa + QStringLiteral(" order by REVENDA")))
        return falha(QStringLiteral("[Erro 2007] Nenhuma revenda cadastrada."), mtError);
    const std::optional<QVariantMap> primeira =
        Consulta(daEmpresa + QStringLiteral(" and REVENDA = 1"));
    // The company name comes from dealership 1, whichever dealership is active, and is empty when
    // that row does not exist.
    SetNomeEmpresa(primeira ? Texto(*primeira, QStringLiteral("RAZAO_SOCIAL")) : QString());
    const std::optional<QVariantMap> achada =
        Consulta(daEmpresa + QStringLiteral(" and REVENDA = ") + QString::number(Revenda()));
    if (!achada)
        return falha(
            QStringLiteral("[Erro 2008] Revenda não encontrada. Código [%1]").arg(Revenda()),
            mtError);
    const QVariantMap &linha = *achada;
    // The hour offset is read before the validations because they use it to shift the server date.
    const int horas = Inteiro(linha, QStringLiteral("QDT_HORAS_DIF_SERVIDOR"));

    QDate dataServidor;
    bool periodoOk = true;
    // User 0 skips the function-247 check. For other users, the first validation call may first
    // replace the processing date with the server date through the one-shot flag, so the
    // comparison after it sees that date.
    if (Usuario() != 0) {
        const bool temFuncao =
            Consulta(QStringLiteral(" select USUARIO from GER_FUNCAO_USUARIO  where  USUARIO = ") +
                     QString::number(Usuario()) + QStringLiteral(" and    FUNCAO =  247"))
                .has_value();
        periodoOk = ValidaDataProcessamento(horas, dataServidor);
        // Without function 247, the processing date must equal the shifted server date exactly.
        if (!temFuncao && DataProcessamento().date() != dataServidor)
            return falha(QStringLiteral("[Erro 2454] Usuário não possui permissão para alterar a "
                                        "Data de Processamento.(Função 247)"),
                         mtError);
    }
    // This call runs for every user and alone decides periodoOk. It repeats the clock query, but
    // the one-shot flag is already cleared by then.
    periodoOk = ValidaDataProcessamento(horas, dataServidor);
    if (!periodoOk) {
        // The month suggested is the one after closing: closing period 202401 suggests 02/2024.
        const QDate seguinte = SomaMes(DataEncerramento().date(), 1);
        return falha(
            QStringLiteral("Mês/Ano da Data de processamento não pode ser superior a dois meses "
                           "que a data de encerramento. \r\n\r\nAltere o login para Mês/Ano [%1] "
                           "e execute a classificação em: [Peças - Gerenciamento do Estoque - "
                           "Planejamento - Classificação por frequência e valor] selecione as "
                           "empresas e clique em [Executar].")
                .arg(seguinte.toString(QStringLiteral("MM/yyyy"))),
            mtWarning);
    }

    SetCNPJ(Texto(linha, QStringLiteral("CNPJ")));
    SetClienteRevenda(Inteiro(linha, QStringLiteral("CLIENTE")));
    SetRevendaMontadora(Texto(linha, QStringLiteral("REVENDA_MONTADORA")));
    SetRazaoSocial(Texto(linha, QStringLiteral("RAZAO_SOCIAL")));
    SetNomeFantasia(Texto(linha, QStringLiteral("NOME_FANTASIA")));
    SetRevendaRodape(Sim(linha, QStringLiteral("USA_NOME_FANTASIA_RODAPE"))
                         ? Texto(linha, QStringLiteral("NOME_FANTASIA"))
                         : Texto(linha, QStringLiteral("RAZAO_SOCIAL")));
    SetQtdHorasDifServidor(horas);
    QString marca = Texto(linha, QStringLiteral("MARCA"));
    // LX is replaced before any brand test, so all flags below see TOYO.
    if (marca == u"LX")
        marca = QStringLiteral("TOYO");
    SetTipoMarca(Texto(linha, QStringLiteral("TIPO_MARCA")));
    SetMarca(marca);
    SetMostrarAGCO(marca == u"MASS" || marca == u"FEND" || marca == u"VALT");
    SetDirArquivos(Texto(linha, QStringLiteral("DIR_ARQUIVOS")));
    SetDirArquivosWeb(Texto(linha, QStringLiteral("DIR_ARQUIVOS_WEB")));
    SetDirArquivosExportacao(Texto(linha, QStringLiteral("DIR_ARQUIVOS_EXPORTACAO")));
    // Any non-zero EXTENSAO_RELATORIO, not just 1, selects .pdf.
    SetExtensao_agendaProc(Inteiro(linha, QStringLiteral("EXTENSAO_RELATORIO")) != 0
                               ? QStringLiteral(".pdf")
                               : QStringLiteral(".rpf"));
    SetUFRevenda(Texto(linha, QStringLiteral("UF")));
    SetRegime_Pecas_ST(Sim(linha, QStringLiteral("ESTPECAS_ST")));
    SetTributa_IPI_Pecas(Sim(linha, QStringLiteral("IPI_VENDA")));
    SetUsaPAFECF(Sim(linha, QStringLiteral("USA_PAF_ECF")));
    SetHomologacao(Sim(linha, QStringLiteral("HOMOLOGACAO")));
    // Only the presence of an identifier matters, not its value.
    SetIntegraICarros(!Coluna(linha, QStringLiteral("ID_NO_ICARROS")).isNull());
    // A non-blank URLAzure wins over the column. It is stored as returned, untrimmed, even though
    // it is tested trimmed.
    SetURLVornDMS(!URLAzure().trimmed().isEmpty() ? URLAzure()
                                                  : Texto(linha, QStringLiteral("URL_VORN_DMS")));
    // A copy is edited, so URLVornDMS keeps VornDMSPrincipal. Every occurrence is replaced, e.g.
    // .../VornDMSPrincipal/ becomes .../VornDMS/.
    SetAPIVornDMS(QString(URLVornDMS())
                      .replace(QStringLiteral("VornDMSPrincipal"), QStringLiteral("VornDMS")));
    SetDownloadDocCnpjRevenda(Sim(linha, QStringLiteral("DOWNLOAD_DOC_CNPJ_REVENDA")));
    // These checks run after Marca, TipoMarca and the other dealership values have been stored.
    VerificaPolitica();
    VerificaParametrosVeiculos();
    VerificaUsaPPSoJSON();
    // VW counts only with TipoMarca A, while AUDI counts with any type.
    SetOmbrilVW((marca == u"VW" && TipoMarca() == u"A") || marca == u"AUDI");
    SetUsaNFCe(Sim(linha, QStringLiteral("USA_NFCE")));
    SetUrlMidClient(Texto(linha, QStringLiteral("NFCE_ENDERECO")));
    SetSistemaSAT(Inteiro(linha, QStringLiteral("SISTEMA_SAT")));
    // For any other brand Usa_FordSEIS is not touched and keeps its previous value.
    if (marca == u"FORD")
        SetUsa_FordSEIS(VerificaFordSEIS());
    return true;
}

void TAplicacao::VerificaDataEncerramento()
{
    const std::optional<QVariantMap> linha =
        Consulta(QStringLiteral("select DATA_ENCERRAMENTO, PECA_MAIS_DE_UMA_TRIBUTACAO   from "
                                "PEC_PARAMETRO where EMPRESA = ") +
                 QString::number(Empresa()) + QStringLiteral("   and REVENDA = ") +
                 QString::number(Revenda()));
    // With no parameter row, the closing date and the double-taxation flag keep their previous
    // values.
    if (!linha)
        return;
    SetDataEncerramento(Data(*linha, QStringLiteral("DATA_ENCERRAMENTO")));
    SetBitributacao(Sim(*linha, QStringLiteral("PECA_MAIS_DE_UMA_TRIBUTACAO")));
}

bool TAplicacao::VerificaFordSEIS()
{
    // Through the dialect adapter like every statement of the suite's
    // parameter tables; it holds no price column, so dealership 1 changes
    // nothing.
    const QString sql = ConverteSQLBanco(
        QStringLiteral("select coalesce(UTILIZA_FORDSEIS, 'N') "
                       "\"UTILIZA_FORDSEIS\" from FOR_PARAMETRO where EMPRESA = ") +
            QString::number(Empresa()) + QStringLiteral(" and REVENDA = ") +
            QString::number(Revenda()),
        BancoDados(), 1, false);
    const std::optional<QVariantMap> linha = Consulta(sql);
    // No row gives false. Because of the coalesce a null reads as N, and any other text, including
    // a lower-case n, counts as using it.
    return linha && Texto(*linha, QStringLiteral("UTILIZA_FORDSEIS")) != u"N";
}

bool TAplicacao::BuscaUsuarioAutenticacaoFederada(const QString &email)
{
    // The -1 user is set first, so a failed look-up leaves that marker rather than the previous
    // user.
    SetUsuarioAutenticacaoFederada(TUsuarioAutenticacaoFederada{-1, QString(), QString()});
    const std::optional<QVariantMap> linha =
        Consulta(QStringLiteral("select USUARIO, LOGIN  from GER_USUARIO  where upper(EMAIL) = ") +
                 QuotedStr(email.toUpper()));
    if (!linha)
        return false;
    SetUsuarioAutenticacaoFederada(
        TUsuarioAutenticacaoFederada{Inteiro(*linha, QStringLiteral("USUARIO")),
                                     Texto(*linha, QStringLiteral("LOGIN")), QString()});
    return true;
}

bool TAplicacao::VersaoBDValida()
{
    // Always returns true. Its only effect is loading the federated sign-in settings.
    LeParametrosAutenticacaoFederada();
    return true;
}

void TAplicacao::LeParametrosAutenticacaoFederada()
{
    // Every one of the six settings is reset, both when the row is missing and when the query
    // throws.
    const auto limpa = [this] {
        SetUtilizaAutenticacaoFederada(false);
        Setscopo(QString());
        SetUrl_Callback_Desktop(QString());
        SetUrl_Callback_Web(QString());
        SetTenand_id(QString());
        SetApplication_id(QString());
    };
    try {
        // The settings are read from company 1 only, whatever company the session uses.
        const std::optional<QVariantMap> linha = Consulta(QStringLiteral(
            "select AUTENTICACAO_FEDERADA, TENANT_ID, APPLICATION_ID, URL_CALLBACK_WEB, "
            "URL_CALLBACK_DESKTOP, ESCOPO_AUTH_FEDERADA from GER_EMPRESA where EMPRESA = 1"));
        if (!linha) {
            limpa();
            return;
        }
        SetUtilizaAutenticacaoFederada(Sim(*linha, QStringLiteral("AUTENTICACAO_FEDERADA")));
        Setscopo(Texto(*linha, QStringLiteral("ESCOPO_AUTH_FEDERADA")));
        SetUrl_Callback_Desktop(Texto(*linha, QStringLiteral("URL_CALLBACK_DESKTOP")));
        SetUrl_Callback_Web(Texto(*linha, QStringLiteral("URL_CALLBACK_WEB")));
        SetTenand_id(Texto(*linha, QStringLiteral("TENANT_ID")));
        SetApplication_id(Texto(*linha, QStringLiteral("APPLICATION_ID")));
    } catch (const std::exception &) {
        // A database without these columns has no federated sign-in.
        limpa();
    }
}

QDateTime TAplicacao::DataServidor()
{
    if (BancoDados() == u"ORACLE") {
        const std::optional<QVariantMap> linha =
            Consulta(QStringLiteral("select TO_CHAR(SYSDATE, 'DD/MM/RRRR') from DUAL"));
        // RRRR gives a four-digit year. Any time part is dropped, so the result is always at
        // midnight.
        return QDateTime(LeRelogio(linha).date(), QTime(0, 0));
    }
    const std::optional<QVariantMap> linha = Consulta(
        QStringLiteral("SELECT cast(CURRENT_TIMESTAMP as date) Campo1 from GER_DBVERSAO where "
                       "VERSAO is not null"));
    return QDateTime(LeRelogio(linha).date(), QTime(0, 0));
}

bool TAplicacao::VerificaTrocaSenha()
{
    const std::optional<QVariantMap> linha =
        Consulta(QStringLiteral("select TROCA_SENHA_PERIODICA, QTDE_DIAS_TROCA_SENHA, "
                                "QTDE_DIAS_AVISA_TROCA  from GER_REVENDA  where EMPRESA = 1  and   "
                                "REVENDA = 1 "));
    // The expired flag is cleared on every call, so it reflects only this check.
    SetUsuarioSenhaExpirada(false);
    // Returns false without asking when the company-1 dealership-1 row is missing, periodic change
    // is off, or no last change date is recorded.
    if (!linha || !Sim(*linha, QStringLiteral("TROCA_SENHA_PERIODICA")) ||
        !DtaUltTrocaSenha().isValid())
        return false;
    const int n = Inteiro(*linha, QStringLiteral("QTDE_DIAS_TROCA_SENHA"));
    const int w = Inteiro(*linha, QStringLiteral("QTDE_DIAS_AVISA_TROCA"));
    // The password expires n days after the last change. On the limit day itself, hoje >= limite
    // already treats it as expired.
    const QDate limite = DtaUltTrocaSenha().date().addDays(n);
    const QDate hoje = DataServidor().date();
    // Returning true means a question was shown, and UsuarioTrocaSenha holds the answer. On the
    // false paths UsuarioTrocaSenha is left as it was.
    if (hoje >= limite) {
        SetUsuarioSenhaExpirada(true);
        SetUsuarioTrocaSenha(PerguntaPadraoNao(
            QStringLiteral("Sua Senha expirou.\r\nDeseja alterá-la agora?"), mtWarning));
        return true;
    }
    const qint64 d = hoje.daysTo(limite);
    // The warning starts when the days left reach w: with w=5, 6 days left returns false and 3
    // days left asks with "[3] dias".
    if (d > w)
        return false;
    SetUsuarioTrocaSenha(PerguntaPadraoNao(
        QStringLiteral("Sua Senha expira em [%1] dias.\r\nDeseja alterá-la agora?").arg(d),
        mtConfirmation));
    return true;
}
