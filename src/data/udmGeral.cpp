/*
 * Builds the general data module and forwards most work to a server proxy. The constructor creates
 * each dataset from the OMBRIL_DATASETS_GERAL list, puts the shared save and cancel handlers on
 * the datasets that write back to the server, and then binds to the connection module and creates
 * the proxy. Only after that binding succeeds does the global dmGeral, and the TServicosGerais
 * hooks, point at this instance; the destructor undoes both. ConexaoOK completes the database
 * connection, with a second attempt that uses older driver names. The other groups handle
 * numerator checks with audit, runtime fields, skins, menu and function permission caches kept per
 * user, and transaction permission filters.
 */
#include "udmGeral.h"

#include "AuditoriaCadastro.h"
#include "EAbort.h"
#include "EConvertError.h"
#include "EDatabaseError.h"
#include "EResNotFound.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "ListaBibliotecas.h"
#include "MessageCallbackGeral.h"
#include "ReconcileError.h"
#include "SQLDataSetVorn.h"
#include "SkinsLib.h"
#include "SqlQuote.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TMessageCallback.h"
#include "TParam.h"
#include "TParams.h"
#include "TServicosGerais.h"
#include "TSkinController.h"
#include "TStringList.h"
#include "TTimer.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "UVariaveis.h"
#include "ValueConv.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <memory>

// Set by the first module whose construction gets past its binding, and cleared only by that
// module's destructor.
TdmGeral *dmGeral = nullptr;
// Passed to the server calls that accept a message callback; this file only reads it.
TDBXCallback *CallbackMensagemGeral = nullptr;

// Parses the server's date-time text through ValueConv. Text that does not parse raises
// EConvertError quoting the text. With soData the time of day is replaced by midnight, so a value
// at 23:59 gives that same day at 00:00.
QDateTime TextoParaDataHora(const QString &texto, bool soData)
{
    const QDateTime valor = ValueConv::StrToDateTime(texto);
    if (!valor.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(texto));
    return soData ? QDateTime(valor.date(), QTime(0, 0)) : valor;
}

namespace
{

// A table name taken from data goes into a statement only when it is a
// plain name (optionally with its owner), so that no data can change the
// statement.
bool NomeDeTabelaValido(const QString &nome)
{
    // Compiled once. A name starts with a letter or an underscore, may go on with letters, digits,
    // _, $ and #, and may have one owner part before a dot: "GER_USUARIO" and "X.T1" pass, while
    // "A B", "A;B" and "A.B.C" fail.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    return re.match(nome).hasMatch();
}

// The provider of a dataset: "" names it after the dataset ("dsp" in place
// of the prefix "cds" or "sds"), "-" means none.
QString NomeProvedor(const QString &dataset, const char *provedor)
{
    const QString p = QString::fromLatin1(provedor);
    if (p == u"-")
        return QString();
    if (p.isEmpty())
        return QStringLiteral("dsp") + dataset.mid(3);
    return p;
}

// The dataset is owned by dono, so it is freed with the module. Each ';'-separated piece of
// parametros is added as one parameter, and empty pieces are skipped, so "A;;B" adds two.
template <class T>
T *NovoDataSet(QObject *dono, const char *nome, const char *provedor, const char *parametros,
               int opcoes)
{
    auto *ds = new T(dono);
    const QString n = QString::fromLatin1(nome);
    ds->setObjectName(n);
    ds->SetProviderName(NomeProvedor(n, provedor));
    const QString p = QString::fromLatin1(parametros);
    for (const QString &parametro : p.split(u';', Qt::SkipEmptyParts))
        ds->Params().Add(parametro);
    if (opcoes & TdmGeral::SomenteLeitura)
        ds->SetReadOnly(true);
    return ds;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation, binding and connection finishing
// ---------------------------------------------------------------------------

TdmGeral::TdmGeral(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("dmGeral"));
// The list macro expands once per dataset into an assignment to the member of that name. C entries
// create client datasets and S entries create TSQLDataSetVorn; the stringized member name becomes
// the object name and the basis of the provider name.
#define OMBRIL_GERAL_CRIA_C(Nome, Provedor, Parametros, Opcoes)                                    \
    Nome = NovoDataSet<TClientDataSet>(this, #Nome, Provedor, Parametros, Opcoes);
#define OMBRIL_GERAL_CRIA_S(Nome, Provedor, Parametros, Opcoes)                                    \
    Nome = NovoDataSet<TSQLDataSetVorn>(this, #Nome, Provedor, Parametros, Opcoes);
    OMBRIL_DATASETS_GERAL(OMBRIL_GERAL_CRIA_C, OMBRIL_GERAL_CRIA_S)
#undef OMBRIL_GERAL_CRIA_C
#undef OMBRIL_GERAL_CRIA_S

    cdsMenu->IndexDefs().Add(QStringLiteral("IDX_MENU"), QStringLiteral("MENU"),
                             ixPrimary | ixUnique);
    // Both menu datasets get the same unique primary index on MENU.
    cdsMntMenu->IndexDefs().Add(QStringLiteral("IDX_MENU"), QStringLiteral("MENU"),
                                ixPrimary | ixUnique);
    // These two datasets are sorted by field names instead of a defined index.
    cdsUsuarioRevendaCon->SetIndexFieldNames(QStringLiteral("EMPRESA;REVENDA"));
    cdsAgenda->SetIndexFieldNames(QStringLiteral("CONTADOR"));

    // The shared handlers go to the datasets whose changes go back to the
    // server; the permission caches and the field probe keep none.
    for (QObject *c : children()) {
        auto *cds = qobject_cast<TClientDataSet *>(c);
        if (!cds || qobject_cast<TSQLDataSetVorn *>(cds) || cds->ReadOnly() ||
            cds->ProviderName().isEmpty() || cds == cdsPreparaCampos)
            continue;
        // The handlers capture this. Every dataset is a child of the module and is destroyed with
        // it, so no handler outlives the module it calls.
        cds->AfterCancel = [this](TDataSet *d) { cdsPadraoAfterCacel(d); };
        cds->AfterPost = [this](TDataSet *d) { cdsPadraoAfterPost(d); };
        cds->AfterDelete = [this](TDataSet *d) { cdsPadraoAfterDelete(d); };
        cds->OnReconcileError = [this](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                       TReconcileAction &a) {
            cdsPadraoReconcileError(d, e, k, a);
        };
    }
    // The user number shows in a column seven characters wide.
    for (TClientDataSet *cds : {cdsUsuarioCon, cdsUsuarioConUsuLog, cdsUsuarioConAlt}) {
        cds->AfterOpen = [](TDataSet *d) {
            // FindField returns null when the query has no USUARIO column, and such a result is
            // left unchanged.
            if (TField *usuario = d->FindField(QStringLiteral("USUARIO")))
                usuario->SetDisplayWidth(7);
        };
    }
    // The numerator dataset gets its own checks and audit. BeforeDelete keeps a copy of the
    // record, which AfterDelete then needs for the audit.
    cdsMntNumerador->BeforePost = [this](TDataSet *d) { cdsMntNumeradorBeforePost(d); };
    cdsMntNumerador->BeforeDelete = [this](TDataSet *d) { cdsMntNumeradorBeforeDelete(d); };
    cdsMntNumerador->AfterDelete = [this](TDataSet *d) { cdsMntNumeradorAfterDelete(d); };
    LigaEventosCadastros();

    // The error-message timer and the skin controller are created before the binding, so they
    // exist even if the binding raises.
    tmrMensagemErro = new TTimer(this, QStringLiteral("tmrMensagemErro"), 1000, false);
    tmrMensagemErro->SetOnTimer([this](QObject *Sender) { tmrMensagemErroTimer(Sender); });
    dxSkinController1 = new TSkinController(TSkinController::UserSkinName, this);
    dxSkinController1->setObjectName(QStringLiteral("dxSkinController1"));

    DataModuleCreate(this);
    // The unit variable and the general services name the module only once
    // it stands: a binding that raised (the connection lost, the server
    // failing the module's creation) leaves nothing pointing at it.
    if (!dmGeral)
        dmGeral = this;
    // A second module built while another one stands offers no services, so the hooks keep calling
    // the first module.
    if (dmGeral == this)
        OfereceServicosGerais();
}

TdmGeral::~TdmGeral()
{
    // The proxy goes before the module's datasets and the connection.
    xPbGeralSC.reset();
    // Only the module that dmGeral names clears it and the four hooks, so destroying any other
    // module leaves the first one's wiring in place.
    if (dmGeral == this) {
        dmGeral = nullptr;
        TServicosGerais::BuscaProximoNumero = nullptr;
        TServicosGerais::BuscaProximoNumeroTran = nullptr;
        TServicosGerais::DataHoraBD = nullptr;
        TServicosGerais::LogErro = nullptr;
    }
}

// The audit writers and the error window of the connection area reach the
// module through these: that area sits below this one and includes nothing
// of it.
void TdmGeral::OfereceServicosGerais()
{
    // Each hook captures this, which is why the destructor resets all four before the module goes
    // away.
    TServicosGerais::BuscaProximoNumero = [this](int e, int r, const QString &t, const QString &c,
                                                 int i) {
        return BuscaProximoNumero(e, r, t, c, i);
    };
    TServicosGerais::BuscaProximoNumeroTran = [this](QObject *con, int e, int r, const QString &t,
                                                     const QString &c, int i) {
        return BuscaProximoNumeroTran(con, e, r, t, c, i);
    };
    TServicosGerais::DataHoraBD = [this](bool banco, bool fuso) { return DataHoraBD(banco, fuso); };
    // The hook hands out the module's own cdsLogErro dataset, so writers share it.
    TServicosGerais::LogErro = [this] { return cdsLogErro; };
}

void TdmGeral::DataModuleCreate(QObject *)
{
    SetaConexao(Aplicacao);
    // Set only after SetaConexao returns, so a binding that raised never reaches it.
    iPvUsuarioAnt = -1;
}

void TdmGeral::SetaConexao(QObject *)
{
    // The binding comes first. If VinculaModulo raises, the constructor stops before any proxy
    // exists and before dmGeral is set.
    dmConexao->VinculaModulo(this, dmConexao->DSProviderdmGeral);
    CriaProxy();
    QString versao;
    // On false, versao holds the version text that the message shows next to the database version.
    if (!xPbGeralSC->CriadmServer(versao)) {
        MensagemDlg(QStringLiteral("Versão da DLL ZDGeral01.dll ") + versao +
                        QStringLiteral(" incompatível com banco versão ") + Aplicacao->VersaoBD(),
                    mtError, mbOK, 0);
        // The binding goes on; the program ends when control is back in
        // its main loop.
        TApplication::Instance()->Terminate();
    }
    // Both caches start marked as loaded for user -1. PermissaoFuncao also reloads when its
    // dataset is closed or empty.
    iPvUsuarioMenu = -1;
    iPvUsuarioFuncao = -1;
    cdsDefault->Params().ParamByName(QStringLiteral("CONTADOR1"))->SetDataType(ftBCD);
    sPvNomeUnitAnt.clear();
    // Cleared on each binding, so ConexaoOK shows its failure message unless a caller sets this
    // later.
    bPbNaoMostraTela = false;
}

void TdmGeral::CriaProxy()
{
    xPbGeralSC = std::make_unique<TdmGeralServerClient>(dmConexao->SQLConnection->DBXConnection());
}

bool TdmGeral::ConexaoOK()
{
    // Each known database maps to a current and an older driver library. A database not in the
    // table keeps whatever driver it already has, and both attempts then run the same way.
    struct TDriver {
        const char *Banco, *Atual, *Antigo;
    };
    static const TDriver drivers[] = {{"ORACLE", "dbexpoda40.dll", "dbxora30.dll"},
                                      {"INTERBASE", "dbexpida40.dll", "dbxint30.dll"},
                                      {"SQLSERVER", "dbexpsda40.dll", "dbxmss30.dll"}};
    // The second attempt, with the older driver names, runs every step the
    // first one runs: a connection finished by it is as complete.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        // Any exception in an attempt is swallowed, including one from an open, a query or a
        // version parse inside FinalizaConexao, so the second attempt still runs.
        try {
            const QString banco = Aplicacao->BancoDados();
            for (const TDriver &d : drivers)
                if (banco == QLatin1String(d.Banco))
                    Aplicacao->SetDriverBanco(QLatin1String(tentativa == 0 ? d.Atual : d.Antigo));
            FinalizaConexao();
            return true;
        } catch (...) {
            // Next attempt, or the message below.
        }
    }
    // The flag only hides the message; the result is false either way.
    if (!bPbNaoMostraTela)
        MensagemDlg(QStringLiteral("[Erro 2004] Não consegui conectar com o banco de dados."),
                    mtError, mbOK, 0);
    return false;
}

void TdmGeral::FinalizaConexao()
{
    // The connection is opened before any dataset or query below uses it, and cdsDBVersao is the
    // first dataset opened on it.
    dmConexao->AtribuiConexao();
    dmConexao->SQLConnection->Open();
    cdsDBVersao->Open();

    RegistraCallbacks();

    const QString banco = Aplicacao->BancoDados();
    if (banco == u"SQLSERVER") {
        // On SQL Server this sets the session language, which governs how this connection reads
        // and writes dates and the language of its messages.
        dmConexao->ExecutaDML(QStringLiteral("SET LANGUAGE 'Brazilian'"), false);
        const QString versao = dmConexao->ExecutaSQLString(
            QStringLiteral("select SERVERPROPERTY('productversion') VERSAO"));
        // For a version such as "15.0.2000.5" the dot is at index 2, so "15" is stored. Without a
        // dot nothing is stored. A non-number before the dot raises, and inside ConexaoOK that
        // makes the attempt fail.
        const qsizetype ponto = versao.indexOf(u'.');
        if (ponto >= 0) {
            bool ok = false;
            const int maior = versao.left(ponto).trimmed().toInt(&ok);
            if (!ok)
                throw EConvertError(
                    QStringLiteral("'%1' não é um número inteiro válido").arg(versao.left(ponto)));
            Aplicacao->SetVersaoSQLServer(maior);
        }
    }
    if (banco == u"ORACLE") {
        // The first two characters of the version become a number: "19.3.0.0.0" gives 19 and "9.2"
        // gives 9. A result of 0.005 or less leaves the Oracle version unset.
        const double versao = dmConexao->ExecutaSQLFloat(
            QStringLiteral("select substr(VERSION,1,2) VERSAO from v$instance"));
        if (versao > 0.005)
            Aplicacao->SetVersaoOracle(versao);
    }

    // The timer starts only after the connection and the version queries have succeeded.
    dmConexao->tmrDatasnap->SetEnabled(true);

    // The defaults are assigned last, so an attempt that raised earlier leaves them as they were.
    TecnologiaPadrao = QStringLiteral("DATASNAP");
    ProviderConexaoPadrao = dmConexao->DSProviderdmConexao;
    ConexaoServerClientPadrao = dmConexao->xPbConexaoSC.get();
    BancoDadosPadrao = banco;
}

void TdmGeral::RegistraCallbacks()
{
    // Both the global TMessageCallback and the one in the udmGeral namespace are created on every
    // completed connection.
    TMessageCallback::CreateCallback();
    udmGeral::TMessageCallback::CreateCallback();
}

void TdmGeral::FinalizaGeral01()
{
    xPbGeralSC->FinalizaGeral01();
}

// ---------------------------------------------------------------------------
// Shared dataset handlers
// ---------------------------------------------------------------------------

void TdmGeral::cdsPadraoAfterCacel(TDataSet *DataSet)
{
    // Cancel undoes only the current edit. Changes already posted but not applied stay in the
    // change log until CancelUpdates removes them, so the local data matches the server again.
    if (DataSet->ChangeCount() > 0)
        DataSet->CancelUpdates();
}

void TdmGeral::cdsPadraoAfterPost(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    // With -1 there is no limit on errors, and the result is the number of records that failed.
    // With any failure the record goes back into Edit, so the user can correct it.
    if (cds && cds->ApplyUpdates(-1) > 0)
        cds->Edit();
}

void TdmGeral::cdsPadraoAfterDelete(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    // A delete the server refused is undone locally, so the record shows again.
    if (cds && cds->ApplyUpdates(-1) > 0)
        cds->CancelUpdates();
}

void TdmGeral::cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                       TUpdateKind UpdateKind, TReconcileAction &Action)
{
    // The action that TrataErroReconciliacao returns decides what the dataset does with the failed
    // record.
    Action = TrataErroReconciliacao(DataSet, UpdateKind, E);
}

// ---------------------------------------------------------------------------
// Record numbering and database time
// ---------------------------------------------------------------------------

int TdmGeral::BuscaProximoNumero(int PEmpresa, int PRevenda, const QString &PTabela,
                                 const QString &PCampo, int PIncremento)
{
    // The global message callback goes along with each request for a number.
    return xPbGeralSC->BuscaProximoNumero(PEmpresa, PRevenda, PTabela, PCampo,
                                          CallbackMensagemGeral, PIncremento);
}

int TdmGeral::BuscaProximoNumeroTran(QObject *, int PEmpresa, int PRevenda, const QString &PTabela,
                                     const QString &PCampo, int PIncremento)
{
    return xPbGeralSC->BuscaProximoNumeroTran(nullptr, PEmpresa, PRevenda, PTabela, PCampo,
                                              PIncremento);
}

QDateTime TdmGeral::DataBD()
{
    // The day the server's clock is on: the time of day is dropped, never
    // rounded into the next day.
    return TextoParaDataHora(xPbGeralSC->DataBD(), true);
}

QDateTime TdmGeral::DataHoraBD(bool DataBanco, bool FusoHorario)
{
    // Any text the server returns that does not parse raises EConvertError.
    return TextoParaDataHora(xPbGeralSC->DataHoraBD(DataBanco, FusoHorario));
}

QString TdmGeral::SQLEmpresaRevenda(const QString &PListaEmpresas, const QString &PCampoEmpresa,
                                    const QString &PCampoRevenda, int Opcao)
{
    return MontaFiltroEmpresaRevenda(PListaEmpresas, PCampoEmpresa, PCampoRevenda, Opcao);
}

// The result is empty when the company and resale have no row. It is the program folder with a
// trailing '/' when the row's DIR_ARQUIVOS is empty. A failed query raises EDatabaseError with the
// connection's message.
QString TdmGeral::BuscaDirArquivo(int pfEmpresa, int pfRevenda)
{
    QString resultado;
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, QStringLiteral("select DIR_ARQUIVOS from GER_REVENDA "
                                                       " where EMPRESA = ") +
                                            QString::number(pfEmpresa) +
                                            QStringLiteral("   and REVENDA = ") +
                                            QString::number(pfRevenda)))
        throw EDatabaseError(dmConexao->GetMensagemErro());
    // The query's dataset is freed when the method returns or raises.
    const std::unique_ptr<TClientDataSet> temporario(cds);
    if (!cds->IsEmpty()) {
        resultado = cds->FieldByName(QStringLiteral("DIR_ARQUIVOS"))->AsString();
        if (resultado.isEmpty())
            resultado = QCoreApplication::applicationDirPath() + u'/';
    }
    return resultado;
}

void TdmGeral::cdsMntNumeradorBeforePost(TDataSet *DataSet)
{
    // Both values are read from the record being posted, before any query runs.
    const QString tabela = DataSet->FieldByName(QStringLiteral("TABELA"))->AsString();
    const QString numerador = DataSet->FieldByName(QStringLiteral("NUMERADOR"))->AsString();

    // 1. Which of EMPRESA, REVENDA and the numerator's column the table has.
    bool temEmpresa = false, temRevenda = false, temNumerador = false;
    QString campoNumerador;
    try {
        // A name that is not a plain table name is not run: it counts as a
        // probe that failed.
        if (!NomeDeTabelaValido(tabela.trimmed()))
            throw EDatabaseError(QStringLiteral("Nome de tabela inválido: \"%1\"").arg(tabela));
        // "where 1 = 0" returns columns and no rows, so FindField can tell which columns exist
        // without reading the table.
        sdsAux->Close();
        sdsAux->SetCommandText(QStringLiteral("select * from ") + tabela.trimmed() +
                               QStringLiteral(" where 1 = 0"));
        sdsAux->Open();
        temEmpresa = sdsAux->FindField(QStringLiteral("EMPRESA")) != nullptr;
        temRevenda = sdsAux->FindField(QStringLiteral("REVENDA")) != nullptr;
        // The server's spelling of the column is kept for the max() below.
        if (const TField *f = sdsAux->FindField(numerador)) {
            temNumerador = true;
            campoNumerador = f->FieldName();
        }
    } catch (const std::exception &) {
        // After a failed probe only GER_USUARIO still gets the check. It uses the numerator name
        // as typed and filters by neither company nor resale.
        temEmpresa = temRevenda = false;
        temNumerador = tabela.trimmed() == u"GER_USUARIO";
        campoNumerador = temNumerador ? numerador : QString();
    }
    sdsAux->Close();

    // 2. The new next number must be above the highest one in use.
    if (temNumerador && NomeDeTabelaValido(campoNumerador)) {
        // The column name must also pass the plain-name check before it goes into the max(). A
        // name that fails skips the check, and the post goes on.
        QString sql;
        // For NUMERO_CUPOM the highest number comes from invoices of serie 'ECF' whose transaction
        // TIPO is 'S', for the current company and resale, and not from the probed table.
        if (campoNumerador == u"NUMERO_CUPOM") {
            sql = QStringLiteral("select max(FMC.NUMERO_NOTA_FISCAL) NUMERO  from "
                                 "FAT_MOVIMENTO_CAPA FMC,        FAT_TIPO_TRANSACAO FTT  WHERE "
                                 "FMC.SERIE_NOTA_FISCAL = 'ECF'   and FMC.EMPRESA = ") +
                  QString::number(Aplicacao->Empresa()) + QStringLiteral("   and FMC.REVENDA = ") +
                  QString::number(Aplicacao->Revenda()) +
                  QStringLiteral("   and FMC.TIPO_TRANSACAO = FTT.TIPO_TRANSACAO "
                                 "   and FTT.TIPO = 'S' ");
        } else {
            sql = QStringLiteral(" select max(") + campoNumerador + QStringLiteral(") NUMERO") +
                  QStringLiteral(" from ") + tabela.trimmed();
            // With both columns the query filters by company and resale. With only EMPRESA it
            // filters by company. With REVENDA alone, or with neither, it has no filter.
            if (temEmpresa && temRevenda)
                sql += QStringLiteral(" where EMPRESA = ") + QString::number(Aplicacao->Empresa()) +
                       QStringLiteral("   and REVENDA = ") + QString::number(Aplicacao->Revenda());
            else if (temEmpresa)
                sql += QStringLiteral(" where EMPRESA = ") + QString::number(Aplicacao->Empresa());
        }
        sdsAux->SetCommandText(sql);
        sdsAux->Open();
        // With 120 as the highest number in use, a PROXIMO_NUMERO of 120 or 100 is refused and 121
        // is accepted. No rows or a null max, as from an empty table, accepts any value.
        const bool recusa = !sdsAux->IsEmpty() &&
                            !sdsAux->FieldByName(QStringLiteral("NUMERO"))->IsNull() &&
                            sdsAux->FieldByName(QStringLiteral("NUMERO"))->AsFloat() >=
                                DataSet->FieldByName(QStringLiteral("PROXIMO_NUMERO"))->AsFloat();
        // The number is read before Close so that the message can quote it.
        const QString numero = sdsAux->FieldByName(QStringLiteral("NUMERO"))->AsString();
        sdsAux->Close();
        if (recusa) {
            MensagemDlg(QStringLiteral("Número menor que o mínimo [%1] aceitável para esta tabela")
                            .arg(numero),
                        mtWarning, mbOK, 0);
            // Abort raises without a message of its own, so the post is cancelled and the audit in
            // step 3 never runs.
            Abort();
        }
    }

    // 3. The change's audit record.
    AuditaPostagem(DataSet, QStringLiteral("GER_NUMERADOR"), ChaveNumerador());
}

// The same key fields identify the record in both the post audit and the delete audit.
QStringList TdmGeral::ChaveNumerador()
{
    return {QStringLiteral("EMPRESA"), QStringLiteral("REVENDA"), QStringLiteral("NUMERADOR"),
            QStringLiteral("TABELA")};
}

void TdmGeral::cdsMntNumeradorBeforeDelete(TDataSet *DataSet)
{
    // The record is copied while it still exists; after the delete only this copy is left for the
    // audit.
    cdsLcDelete = CopiaParaExclusao(DataSet);
}

void TdmGeral::cdsMntNumeradorAfterDelete(TDataSet *DataSet)
{
    // The copy taken in BeforeDelete goes to AplicaEAuditaExclusao together with the table and key
    // used by the post audit.
    AplicaEAuditaExclusao(DataSet, cdsLcDelete.get(), QStringLiteral("GER_NUMERADOR"),
                          ChaveNumerador());
}

// ---------------------------------------------------------------------------
// Added and calculated fields
// ---------------------------------------------------------------------------

void TdmGeral::NovoCampo(TDataSet *MDataSet, const QString &Nome, const QString &Rotulo,
                         TFieldType tipo, int tamanho, TFieldKind kind)
{
    // The field's component name is the dataset's name followed by the field name: "cdsX" with
    // "TOTAL" gives "cdsXTOTAL".
    TField *campo = MDataSet->CreateField(Nome, tipo, tamanho, kind);
    campo->SetDisplayLabel(Rotulo);
    campo->SetName(MDataSet->Name() + Nome);
}

void TdmGeral::IncluiCampoInteiroCalculado(TDataSet *MDataSet, const QString &Nome,
                                           const QString &Rotulo)
{
    NovoCampo(MDataSet, Nome, Rotulo, ftInteger, 0, fkCalculated);
}

void TdmGeral::IncluiCampoFloatCalculado(TDataSet *MDataSet, const QString &Nome,
                                         const QString &Mascara, const QString &Rotulo,
                                         int Precisao)
{
    // FieldByName finds the field just created, so the precision and the display mask apply to
    // that field.
    NovoCampo(MDataSet, Nome, Rotulo, ftFloat, 0, fkCalculated);
    TField *campo = MDataSet->FieldByName(Nome);
    campo->SetPrecision(Precisao);
    campo->SetDisplayFormat(Mascara);
}

void TdmGeral::IncluiCampoStringCalculado(TDataSet *MDataSet, const QString &Nome,
                                          const QString &Rotulo, int Tamanho)
{
    NovoCampo(MDataSet, Nome, Rotulo, ftString, Tamanho, fkCalculated);
}

void TdmGeral::IncluiCampoDataCalculado(TDataSet *MDataSet, const QString &Nome,
                                        const QString &Rotulo)
{
    NovoCampo(MDataSet, Nome, Rotulo, ftDate, 0, fkCalculated);
}

void TdmGeral::IncluiCampoLargeIntCalculado(TDataSet *MDataSet, const QString &Nome,
                                            const QString &Rotulo)
{
    NovoCampo(MDataSet, Nome, Rotulo, ftLargeint, 0, fkCalculated);
}

void TdmGeral::IncluiCampoStringLookUp(TDataSet *MDataSet, TDataSet *LkMDataSet,
                                       const QString &Nome, const QString &Rotulo,
                                       const QString &CampoChave, const QString &LkCampoChave,
                                       const QString &LkCampoResultado, int Tamanho)
{
    // The field shows LkCampoResultado from the row of LkMDataSet whose LkCampoKey matches this
    // dataset's CampoChave.
    NovoCampo(MDataSet, Nome, Rotulo, ftString, Tamanho, fkLookup);
    TField *campo = MDataSet->FieldByName(Nome);
    campo->SetLookupDataSet(LkMDataSet);
    campo->SetKeyFields(CampoChave);
    campo->SetLookupKeyFields(LkCampoChave);
    campo->SetLookupResultField(LkCampoResultado);
}

void TdmGeral::IncluiCampoDataSet(TDataSet *MDataSet, const QString &Nome, const QString &Rotulo)
{
    // Each record of MDataSet then holds its own nested dataset, with the
    // columns the caller gives the field's ChildDefs.
    NovoCampo(MDataSet, Nome, Rotulo, ftDataSet, 0, fkData);
}

void TdmGeral::PreparaCamposSds(const QString &sPfComando, TDataSet *MDataSet, bool pJaAberto)
{
    // With pJaAberto the probe is taken as already open on the wanted query and is not run again.
    if (!pJaAberto) {
        cdsPreparaCampos->Close();
        cdsPreparaCampos->SetCommandText(sPfComando);
        cdsPreparaCampos->Open();
    }
    // Each probe column gives a field with the same name and type. Integer and string columns copy
    // their size; BCD columns copy their size and precision; date, float, blob and memo columns
    // copy neither.
    for (int i = 0; i < cdsPreparaCampos->FieldCount(); ++i) {
        const TField *sonda = cdsPreparaCampos->Fields(i);
        const QString classe = sonda->ClassName();
        int tamanho = 0;
        bool copiaPrecisao = false;
        if (classe == u"TIntegerField" || classe == u"TSmallintField" ||
            classe == u"TLargeintField" || classe == u"TStringField" ||
            classe == u"TWideStringField") {
            tamanho = sonda->Size();
        } else if (classe == u"TBCDField" || classe == u"TFMTBCDField") {
            tamanho = sonda->Size();
            copiaPrecisao = true;
        } else if (classe == u"TSQLTimeStampField" || classe == u"TDateTimeField" ||
                   classe == u"TDateField" || classe == u"TFloatField" || classe == u"TBlobField" ||
                   classe == u"TMemoField") {
            // The date-time field of this platform stands for the time stamp
            // field: the server gives date columns as date-times.
        } else {
            // An unexpected field class shows a message and stops, leaving the fields already made
            // on MDataSet.
            MensagemDlg(QStringLiteral("Campo do tipo [%1] encontrado e não previsto!").arg(classe),
                        mtError, mbOK, 0);
            return;
        }
        TField *campo = MDataSet->CreateField(sonda->FieldName(), sonda->DataType(), tamanho);
        campo->SetName(MDataSet->Name() + sonda->FieldName());
        if (copiaPrecisao)
            campo->SetPrecision(sonda->Precision());
    }
}

bool TdmGeral::EncontrouCampo(const QString &lista, const QString &Campo)
{
    // The list is written with a comma and a blank between items: the
    // character after a comma is skipped.
    QString item;
    // With lista "'A', 'B'" and Campo "B": quotes are dropped, "A" is compared at the comma, the
    // blank after it is skipped, and "B" is completed and matched at the last character.
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QChar c = lista[i];
        const bool ultimo = i == lista.size() - 1;
        if (c == u',' || ultimo) {
            // The last character completes the item unless it is a comma or a quote, and the item
            // is then compared one final time.
            if (ultimo && c != u',' && c != u'\'')
                item += c;
            if (item == Campo)
                return true;
            item.clear();
            if (c == u',')
                ++i;
        } else if (c != u'\'') {
            item += c;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Skins
// ---------------------------------------------------------------------------

void TdmGeral::VerificaSkin()
{
    // The skin list is rebuilt on each call, and TrocaSkin reads it to find a skin's resource.
    sPvSkinList = std::make_unique<TStringList>();
    AssignSkins(sPvSkinList.get());
    const QString skin = dmConexao->ExecutaSQLString(
        QStringLiteral("select SKIN from GER_USUARIO where USUARIO = ") +
        QString::number(Aplicacao->Usuario()));
    // A user with no SKIN value gets skins turned off, not the default one.
    if (!skin.isEmpty()) {
        dxSkinController1->SetSkinName(TSkinController::UserSkinName);
        TrocaSkin(skin);
    } else {
        dxSkinController1->SetSkinName(QString());
        dxSkinController1->SetUseSkins(false);
    }
}

void TdmGeral::TrocaSkin(const QString &pSkin)
{
    // "Padrão" turns skins off instead of loading anything.
    if (pSkin == QStringLiteral("Padrão")) {
        dxSkinController1->SetUseSkins(false);
        dxSkinController1->SetSkinName(QString());
        return;
    }
    dxSkinController1->SetSkinName(TSkinController::UserSkinName);
    // A name not in the list, or a call before VerificaSkin has built the list, loads nothing, yet
    // skins are still switched on under the user skin name.
    if (sPvSkinList) {
        for (int i = 0; i < sPvSkinList->Count(); ++i) {
            if (sPvSkinList->Names(i) == pSkin) {
                CarregaSkin(sPvSkinList->Names(i), sPvSkinList->ValueFromIndex(i));
                break;
            }
        }
    }
    dxSkinController1->SetUseSkins(true);
}

void TdmGeral::CarregaSkin(const QString &pNome, const QString &pRecurso)
{
    // An empty name or resource loads nothing and leaves the controller as it was.
    if (pNome.isEmpty() || pRecurso.isEmpty())
        return;
    // The resource is looked up as a file under the folder that ExportHandle() gives. A file that
    // cannot be opened raises EResNotFound, while a skin the controller rejects only shows a
    // message.
    QFile recurso(ExportHandle() + u'/' + pRecurso);
    if (!recurso.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Recurso %1 não encontrado").arg(pRecurso));
    try {
        dxSkinController1->LoadUserSkin(recurso, pNome);
    } catch (const ESkinLoadError &e) {
        MensagemDlg(QStringLiteral("Error loading skin ") + pNome + QStringLiteral(": ") +
                        e.Message(),
                    mtCustom, mbOK, 0);
    }
}

// ---------------------------------------------------------------------------
// Rights
// ---------------------------------------------------------------------------

void TdmGeral::CarregaPermissaoMenu(TClientDataSet *destino, TClientDataSet *outro,
                                    const QString &campos, TIndexOptions opcoes)
{
    // destino is kept when it is open, has rows and was loaded for the current user. Otherwise it
    // copies outro's data when outro is open for the same user, which saves a server call; if not,
    // it fetches PermissaoMenuA and records the user. Both datasets hold the same rows and differ
    // only in their index.
    const int usuario = Aplicacao->Usuario();
    if (destino->Active() && !destino->IsEmpty() && usuario == iPvUsuarioMenu)
        return;
    if (outro->Active() && usuario == iPvUsuarioMenu) {
        destino->SetData(outro->Data());
    } else {
        iPvUsuarioMenu = usuario;
        destino->SetData(xPbGeralSC->PermissaoMenuA(usuario));
    }
    // The index is rebuilt on every reload, since SetData replaces the dataset's content.
    destino->IndexDefs().Clear();
    destino->IndexDefs().Add(QStringLiteral("IDX_CHAVE"), campos, opcoes);
    destino->SetIndexName(QStringLiteral("IDX_CHAVE"));
}

bool TdmGeral::PermissaoMenu(int TagMenu)
{
    CarregaPermissaoMenu(cdsPermissaoMenuA, cdsPermissaoMenuB, QStringLiteral("MENU"), {});
    // Group 0 allows everything. The load above still runs first, so the cache is filled anyway.
    if (Aplicacao->GrupoUsu() == 0)
        return true;
    int posicao = 0;
    // Menus in the always-visible list are allowed whatever the rows say.
    if (Aplicacao->LstMenuSempreVisivel().Find(TagMenu, posicao))
        return true;
    // FindKey searches the MENU index that was just built.
    return cdsPermissaoMenuA->Active() && cdsPermissaoMenuA->FindKey({TagMenu});
}

bool TdmGeral::PermissaoMenu(int TagMenu, int empresa, int revenda)
{
    CarregaPermissaoMenu(cdsPermissaoMenuB, cdsPermissaoMenuA,
                         QStringLiteral("MENU;EMPRESA;REVENDA"), ixPrimary | ixUnique);
    if (Aplicacao->GrupoUsu() == 0)
        return true;
    int posicao = 0;
    if (Aplicacao->LstMenuSempreVisivel().Find(TagMenu, posicao))
        return true;
    // The three-field unique index matches one menu for one company and resale.
    return cdsPermissaoMenuB->Active() && cdsPermissaoMenuB->FindKey({TagMenu, empresa, revenda});
}

bool TdmGeral::PermissaoFuncao(int PUsuario, int PFuncao)
{
    // The cache reloads when its dataset is closed or empty, or when it was loaded for another
    // user.
    if (!cdsPermissaoFuncao->Active() || cdsPermissaoFuncao->IsEmpty() ||
        PUsuario != iPvUsuarioFuncao) {
        iPvUsuarioFuncao = PUsuario;
        cdsPermissaoFuncao->SetData(xPbGeralSC->PermissaoFuncaoA(PUsuario));
        cdsPermissaoFuncao->IndexDefs().Clear();
        cdsPermissaoFuncao->IndexDefs().Add(QStringLiteral("IDX_CHAVE"), QStringLiteral("FUNCAO"));
        cdsPermissaoFuncao->SetIndexName(QStringLiteral("IDX_CHAVE"));
    }
    // User 0 is allowed every function, after the load.
    if (PUsuario == 0)
        return true;
    return cdsPermissaoFuncao->Active() && cdsPermissaoFuncao->FindKey({PFuncao});
}

bool TdmGeral::ValidaFuncao(int piEmpresa, int piRevenda, int piUsuario, int piFuncao)
{
    return xPbGeralSC->ValidaFuncao(piEmpresa, piRevenda, piUsuario, piFuncao);
}

bool TdmGeral::MenuAtivo()
{
    cdsAux->Close();
    cdsAux->SetCommandText(
        QStringLiteral("  select count(MENU)  from GER_MENU    where MENU = 56950"));
    cdsAux->Open();
    // True when at least one GER_MENU row has that menu number.
    const bool ativo = !cdsAux->IsEmpty() && cdsAux->Fields(0)->AsInteger() > 0;
    cdsAux->Close();
    return ativo;
}

namespace
{

// The user's and the group's transaction lists, one row when either is
// filled; raises with the server's text when the query fails.
std::unique_ptr<TClientDataSet> TransacoesDoUsuario(int piUsuario)
{
    TClientDataSet *temp = nullptr;
    const bool ok = dmConexao->RetornaDataset(
        temp, QStringLiteral("select gu.TRANSACOES_EMITIR_NOTA trn_perm_usu,        "
                             "gg.TRANSACOES_EMITIR_NOTA trn_perm_grp   from GER_USUARIO gu        "
                             "left join GER_GRUPO gg          on gg.GRUPO = gu.GRUPO  where "
                             "gu.USUARIO = ") +
                  QString::number(piUsuario) +
                  QStringLiteral("   and (gu.TRANSACOES_EMITIR_NOTA is not null or "
                                 "gg.TRANSACOES_EMITIR_NOTA is not null) "));
    // The dataset is put in the unique_ptr before the check, so it is freed even when the method
    // raises.
    std::unique_ptr<TClientDataSet> dono(temp);
    if (!ok)
        throw Exception(dmConexao->GetMensagemErro());
    return dono;
}

// The user's list when it has a code, else the group's, trimmed.
QString ListaPermitida(TClientDataSet *ds)
{
    // The user's list wins whenever it has any code. A user list of only blanks falls back to the
    // group's list.
    const QString usuario = ds->FieldByName(QStringLiteral("trn_perm_usu"))->AsString().trimmed();
    if (!usuario.isEmpty())
        return usuario;
    return ds->FieldByName(QStringLiteral("trn_perm_grp"))->AsString().trimmed();
}

// Codes separated by single blanks; each piece is trimmed after its cut,
// so runs of blanks leave no empty code.
QStringList Codigos(const QString &lista)
{
    // "  10  20 30 " is trimmed to "10  20 30". The cuts give "10", then "20 30" and "20", then
    // "30", so the result is the three codes.
    QStringList codigos;
    QString resto = lista.trimmed();
    while (!resto.isEmpty()) {
        const qsizetype branco = resto.indexOf(u' ');
        if (branco < 0) {
            codigos << resto;
            break;
        }
        codigos << resto.left(branco);
        resto = resto.mid(branco + 1).trimmed();
    }
    return codigos;
}

} // namespace

QString TdmGeral::TransacoesPermitidasGrupoUsuario(int piUsuario, const QString &psCampoTransacao,
                                                   bool pbIncluirAndNoWhere)
{
    QString resultado;
    // A user number of 0 or less, or a user with no list, gives an empty text.
    if (piUsuario <= 0)
        return resultado;
    const std::unique_ptr<TClientDataSet> ds = TransacoesDoUsuario(piUsuario);
    if (ds->IsEmpty())
        return resultado;
    QStringList citados;
    for (const QString &codigo : Codigos(ListaPermitida(ds.get())))
        citados << QuotedStr(codigo);
    if (!citados.isEmpty()) {
        // With field "T.TIPO" and list "10 20" the result is " T.TIPO in ('10','20')", and with
        // the flag it is " and T.TIPO in ('10','20')". A list with no codes leaves the result
        // empty.
        resultado = QStringLiteral(" ") + psCampoTransacao + QStringLiteral(" in (") +
                    citados.join(u',') + QStringLiteral(")");
        if (pbIncluirAndNoWhere)
            resultado = QStringLiteral(" and") + resultado;
    }
    return resultado;
}

bool TdmGeral::ValidaTransacaoGrupoUsuario(int piUsuario, const QString &psTransacoes,
                                           bool pbMostratrMensagem, const QString &psComplementoMsg)
{
    const QString transacoes = psTransacoes.trimmed();
    // No user, no codes to check, or no list for the user means nothing is refused.
    if (piUsuario <= 0 || transacoes.isEmpty())
        return true;
    const std::unique_ptr<TClientDataSet> ds = TransacoesDoUsuario(piUsuario);
    if (ds->IsEmpty())
        return true;
    // Splitting on blanks and dropping empty pieces gives the same codes as Codigos does for the
    // user's list.
    const QStringList permitidas = ListaPermitida(ds.get()).split(u' ', Qt::SkipEmptyParts);
    for (const QString &codigo : Codigos(transacoes)) {
        if (permitidas.contains(codigo))
            continue;
        if (pbMostratrMensagem) {
            QString nome = codigo;
            TClientDataSet *temp = nullptr;
            const bool ok = dmConexao->RetornaDataset(
                temp, QStringLiteral("select DES_TIPO_TRANSACAO   from FAT_TIPO_TRANSACAO  where "
                                     "TIPO_TRANSACAO = ") +
                          QuotedStr(codigo));
            // Freed on any return or raise after the query.
            const std::unique_ptr<TClientDataSet> tipo(temp);
            if (!ok)
                throw Exception(dmConexao->GetMensagemErro());
            if (!tipo->IsEmpty())
                nome = codigo + QStringLiteral(" - ") +
                       tipo->FieldByName(QStringLiteral("DES_TIPO_TRANSACAO"))->AsString();
            // Two carriage returns put the complement in its own paragraph under the refusal.
            const QString complemento =
                psComplementoMsg.isEmpty() ? QString() : QStringLiteral("\r\r") + psComplementoMsg;
            MensagemDlg(QStringLiteral("Usuário não possui permissão para utilização da "
                                       "transação ") +
                            QuotedStr(nome) + QStringLiteral("!") + complemento,
                        mtError, mbOK, 0);
        }
        // The first code not allowed ends the check, so only that one is reported.
        return false;
    }
    return true;
}

void TdmGeral::GravaLogAcessoMenu(int Menu)
{
    sdsLogMenu->Close();
    try {
        // The statement and its parameters are rebuilt on every call, so nothing from an earlier
        // use of sdsLogMenu carries over.
        sdsLogMenu->SetCommandText(
            QStringLiteral("INSERT INTO GER_LOG_ACESSO_MENU (USUARIO, EMPRESA, REVENDA, MENU, "
                           "DATAHORA_ACESSO)\n"
                           "VALUES\n"
                           "(:Usuario, :Empresa, :Revenda, :Menu, :DatahoraAcesso)"));
        TParams &p = sdsLogMenu->Params();
        p.Clear();
        p.Add(QStringLiteral("Usuario"), ftInteger)->SetAsInteger(Aplicacao->Usuario());
        p.Add(QStringLiteral("Empresa"), ftInteger)->SetAsInteger(Aplicacao->Empresa());
        p.Add(QStringLiteral("Revenda"), ftInteger)->SetAsInteger(Aplicacao->Revenda());
        p.Add(QStringLiteral("Menu"), ftInteger)->SetAsInteger(Menu);
        p.Add(QStringLiteral("DatahoraAcesso"), ftDateTime)
            ->SetAsDateTime(Aplicacao->DataHora(false, true));
        sdsLogMenu->Execute();
    } catch (...) {
        // The access log is a record, not a step the user waits on.
    }
    // Closed again whether or not the insert raised.
    sdsLogMenu->Close();
}

// ---------------------------------------------------------------------------
// Forwarders
// ---------------------------------------------------------------------------

void TdmGeral::SetsdsMenuAfterOpen(bool pbNulo)
{
    xPbGeralSC->SetsdsMenuAfterOpen(pbNulo);
}

void TdmGeral::AtualizaVarLogin(int pUsuario, int pEmpresa, int pRevenda, const QString &pIP,
                                QString &pRamalUsuario, QString &pModalidade, QString &pTipoMarca,
                                int &pVendedorUsuario, int &pDepartamentoUsuario,
                                int &pMecanicoUsuario)
{
    // The server fills the out-parameters first, and then the skin is applied for Aplicacao's
    // user.
    xPbGeralSC->AtualizaVarLogin(pUsuario, pEmpresa, pRevenda, pIP, pRamalUsuario, pModalidade,
                                 pTipoMarca, pVendedorUsuario, pDepartamentoUsuario,
                                 pMecanicoUsuario);
    VerificaSkin();
}

void TdmGeral::AtualizaParametros(int &pClienteOSGarantiaFabrica, int &iDiasLembrar,
                                  int &iDiasPreAgendado, int &iDiasToleranciaPre,
                                  int &iDiasToleranciaLem, bool &pBuscarDados,
                                  QDateTime &pDataLembrar, QDateTime &pDataPreAgendado,
                                  QDateTime &pDataToleranciaPre, QDateTime &pDataToleranciaLem)
{
    // The dates go to the server as text and may come back changed.
    QString lembrar = DateTimeToStr(pDataLembrar);
    QString preAgendado = DateTimeToStr(pDataPreAgendado);
    QString toleranciaPre = DateTimeToStr(pDataToleranciaPre);
    QString toleranciaLem = DateTimeToStr(pDataToleranciaLem);
    xPbGeralSC->AtualizaParametros(pClienteOSGarantiaFabrica, iDiasLembrar, iDiasPreAgendado,
                                   iDiasToleranciaPre, iDiasToleranciaLem, pBuscarDados, lembrar,
                                   preAgendado, toleranciaPre, toleranciaLem,
                                   CallbackMensagemGeral);
    // They are parsed back in order. An invalid text raises EConvertError, and the dates before it
    // have already been updated.
    pDataLembrar = TextoParaDataHora(lembrar);
    pDataPreAgendado = TextoParaDataHora(preAgendado);
    pDataToleranciaPre = TextoParaDataHora(toleranciaPre);
    pDataToleranciaLem = TextoParaDataHora(toleranciaLem);
}

void TdmGeral::IntervaloMsgTimer(int pUsuario, bool &pAbreMensagem, bool &pAbreAutoriza,
                                 bool &pAbreSolicita)
{
    xPbGeralSC->IntervaloMsgTimer(pUsuario, pAbreMensagem, pAbreAutoriza, pAbreSolicita);
}

void TdmGeral::RegistraMonitor(const QString &sPfRegistro)
{
    // The registration is sent to the server through the proxy; this module keeps nothing of it.
    xPbGeralSC->RegistraMonitor(sPfRegistro);
}

bool TdmGeral::MonitorAtivo()
{
    return xPbGeralSC->MonitorAtivo();
}

void TdmGeral::GravaSisLogAsync(int PEmpresa, int PRevenda, int PUsuario, int PProcesso,
                                int POperacao, int PSeveridade, const QString &PDescricao)
{
    // Forwarded as it stands; what the call waits on is decided behind the proxy.
    xPbGeralSC->GravaSisLogAsync(PEmpresa, PRevenda, PUsuario, PProcesso, POperacao, PSeveridade,
                                 PDescricao);
}

QString TdmGeral::ListaDLL()
{
    // The server's list is followed by the libraries found in the program's folder, passed with a
    // trailing '/'.
    return xPbGeralSC->ListaDLL() +
           ListaBibliotecasPasta(QCoreApplication::applicationDirPath() + u'/');
}

bool TdmGeral::ValidaSenhaUsuario(int PUsuario, const QString &PSenha)
{
    return xPbGeralSC->ValidaSenhaUsuario(PUsuario, PSenha);
}

int TdmGeral::BuscaGerenteUsuario(int PUsuario)
{
    return xPbGeralSC->BuscaGerenteUsuario(PUsuario);
}

int TdmGeral::BuscaUsuarioResgate(int iPfEmpresa, int iPfRevenda, int iPfUsuario)
{
    return xPbGeralSC->BuscaUsuarioResgate(iPfEmpresa, iPfRevenda, iPfUsuario);
}

int TdmGeral::BuscaVendedorPorUsuario(int Empresa, int Revenda, int Usuario, int &Departamento)
{
    return xPbGeralSC->BuscaVendedorPorUsuario(Empresa, Revenda, Usuario, Departamento);
}

int TdmGeral::BuscaUsuarioPorVendedor(int Empresa, int Revenda, int Vendedor)
{
    return xPbGeralSC->BuscaUsuarioPorVendedor(Empresa, Revenda, Vendedor);
}

bool TdmGeral::PermiteAlterarPorTipoDocumento(const QString &psTipoDocumento,
                                              const QString &psPagarReceber, bool pbBotaoHabilitado,
                                              bool pbManutencaoTitulo, bool pbManutencaoOutra,
                                              int piUsuario, bool &pbExistemFuncoesComplementares,
                                              QString &psMsge)
{
    return xPbGeralSC->PermiteAlterarPorTipoDocumento(
        psTipoDocumento, psPagarReceber, pbBotaoHabilitado, pbManutencaoTitulo, pbManutencaoOutra,
        piUsuario, pbExistemFuncoesComplementares, psMsge);
}

QString TdmGeral::SelQueryStr(const QString &pCmd)
{
    // pCmd goes to the server exactly as the caller built it.
    return xPbGeralSC->SelQueryStr(pCmd);
}

int TdmGeral::SelQueryInt(const QString &pCmd)
{
    return xPbGeralSC->SelQueryInt(pCmd);
}

void TdmGeral::GravaMensagem(int UsuarioOrigem, int UsuarioDestino, const QString &Assunto,
                             const QString &Mensagem)
{
    xPbGeralSC->GravaMensagem(UsuarioOrigem, UsuarioDestino, Assunto, Mensagem);
}

void TdmGeral::EnviaEmail(const QString &pAssunto, const QString &pMensagem,
                          const QString &pDestinatario, const QString &pAnexo,
                          const QString &pEmailResposta, const QString &pEmailCopia,
                          const QString &pNomeConsultor)
{
    xPbGeralSC->EnviaEmail(pAssunto, pMensagem, pDestinatario, pAnexo, pEmailResposta, pEmailCopia,
                           pNomeConsultor);
}

QString TdmGeral::RetornaLogoCorpoEmail(int pEmpresa, int pRevenda, const QString &pConteudo)
{
    return xPbGeralSC->RetornaLogoCorpoEmail(pEmpresa, pRevenda, pConteudo);
}

bool TdmGeral::AchouDirNFe(QString &pPasta)
{
    return xPbGeralSC->AchouDirNFe(pPasta);
}

bool TdmGeral::AchouSchemaNfe()
{
    return xPbGeralSC->AchouSchemaNfe();
}

bool TdmGeral::AtendeLigacao()
{
    // The call state is held behind the proxy and not in this module, so each get and each set is
    // a proxy call.
    return xPbGeralSC->GetAtendeLigacao();
}

void TdmGeral::SetAtendeLigacao(bool pValor)
{
    xPbGeralSC->SetAtendeLigacao(pValor);
}

bool TdmGeral::bPbFormularioEhNFe()
{
    return xPbGeralSC->GetbPbFormularioEhNFe();
}

void TdmGeral::SetbPbFormularioEhNFe(bool pValor)
{
    xPbGeralSC->SetbPbFormularioEhNFe(pValor);
}

int TdmGeral::DDDLigacaoTelefonica()
{
    return xPbGeralSC->GetDDDLigacaoTelefonica();
}

void TdmGeral::SetDDDLigacaoTelefonica(int pValor)
{
    xPbGeralSC->SetDDDLigacaoTelefonica(pValor);
}

int TdmGeral::NroLigacaoTelefonica()
{
    return xPbGeralSC->GetNroLigacaoTelefonica();
}

void TdmGeral::SetNroLigacaoTelefonica(int pValor)
{
    xPbGeralSC->SetNroLigacaoTelefonica(pValor);
}

void TdmGeral::SetaLigacaoTelefonica(int DDD, int Numero)
{
    // Two separate proxy calls, the area code first.
    SetDDDLigacaoTelefonica(DDD);
    SetNroLigacaoTelefonica(Numero);
}

QString TdmGeral::sPbSerieNFe()
{
    // The NFe series, like the other values below, is read and written through the proxy.
    return xPbGeralSC->GetsPbSerieNFe();
}

void TdmGeral::SetsPbSerieNFe(const QString &pValor)
{
    xPbGeralSC->SetsPbSerieNFe(pValor);
}

QString TdmGeral::sPbSerieNFeContingencia()
{
    return xPbGeralSC->GetsPbSerieNFeContingencia();
}

void TdmGeral::SetsPbSerieNFeContingencia(const QString &pValor)
{
    xPbGeralSC->SetsPbSerieNFeContingencia(pValor);
}

QString TdmGeral::sPbDepartamentoPromocao()
{
    return xPbGeralSC->GetsPbDepartamentoPromocao();
}

void TdmGeral::SetsPbDepartamentoPromocao(const QString &pValor)
{
    xPbGeralSC->SetsPbDepartamentoPromocao(pValor);
}
