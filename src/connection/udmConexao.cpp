#include "udmConexao.h"

#include "ConverteSQLBanco.h"
#include "EConexaoServidor.h"
#include "EDatabaseError.h"
#include "EReconcileError.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "JSONParaDataSet.h"
#include "JulianDay.h"
#include "KeyList.h"
#include "MascaraSegredos.h"
#include "OmbrilSettings.h"
#include "PrimeiraLinhaServidor.h"
#include "ReconcileError.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "SystemIdentity.h"
#include "TBcd.h"
#include "TClientDataSet.h"
#include "TDBXError.h"
#include "TDSProviderConnection.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TSQLDataSet.h"
#include "TSQLMonitor.h"
#include "TStringList.h"
#include "TTimer.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"
#include "prxOmbril.h"
#include "prxRedireciona.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QThread>

TdmConexao *dmConexao = nullptr;

namespace
{

// A table or column name taken from data goes into statement text only when
// it is a plain identifier (optionally with its owner), so that no data can
// change the statement.
bool IdentificadorValido(const QString &nome)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    return re.match(nome).hasMatch();
}

void ExigeIdentificador(const QString &nome)
{
    if (!IdentificadorValido(nome))
        throw EDatabaseError(
            QStringLiteral("Nome de tabela ou coluna inválido: \"%1\".").arg(nome));
}

// The date days since 30/12/1899 with the time of day as a fraction, the way
// the client's platform counts date-times.
double ValorDataHora(const QDateTime &dt)
{
    return JulianDay::toDayNumber(dt);
}

// The field's text read as a date or date-time in the year-month-day form
// ("yyyy-mm-dd" with "-", and an optional time of day). Uses formats of its
// own: the process's settings are not touched.
QDateTime DataHoraAnoMesDia(const QString &texto)
{
    TFormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    fs.DateSeparator = u'-';
    const QString t = texto.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    const QDate data = StrToDateDef(blank < 0 ? t : t.left(blank), fs);
    if (!data.isValid())
        return QDateTime();
    QTime hora(0, 0);
    if (blank >= 0) {
        const QString h = t.mid(blank + 1).trimmed();
        static const QRegularExpression re(
            QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?$"));
        const QRegularExpressionMatch m = re.match(h);
        if (!m.hasMatch())
            return QDateTime();
        hora = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     m.captured(4).leftJustified(3, u'0').toInt());
        if (!hora.isValid())
            return QDateTime();
    }
    return QDateTime(data, hora);
}

// The end of the quoted literal that starts at `inicio` (a "'"): the index
// of its closing quote, a doubled quote inside it being part of the text;
// -1 when it does not close.
qsizetype FimDoLiteral(const QString &texto, qsizetype inicio)
{
    for (qsizetype i = inicio + 1; i < texto.size(); ++i) {
        if (texto[i] != u'\'')
            continue;
        if (i + 1 < texto.size() && texto[i + 1] == u'\'') {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

const QString kDataSnap = QStringLiteral("DataSnap");
const QString kAuxiliar = QStringLiteral("AUXILIAR");

// The client identification texts of this build.
const QString kDataCompila = QStringLiteral("28/03/2026 - 04:17");
const QString kPrograma = QStringLiteral("OMBRIL_01.01");

// The names are read into buffers of 128 characters.
constexpr int kTamanhoNome = 128;

} // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TdmConexao::TdmConexao(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("dmConexao"));
    SQLConnection = new TDataSnapConnection(this);
    SQLConnection->setObjectName(QStringLiteral("SQLConnection"));
    SQLConnection->SetDriverName(TDataSnapConnection::DataSnapDriver);
    SQLConnection->SetConnectionName(QStringLiteral("DATASNAPCONNECTION"));
    // The module's own settings, kept when BancoDados is not "DATASNAP".
    ParametrosBasicos(SQLConnection->Params(), QStringLiteral("localhost"), QStringLiteral("221"));
    SQLConnection->Params().Add(QStringLiteral("ConnectTimeout=60000"));
    SQLConnection->Params().Add(QStringLiteral("DSAuthenticationUser=") +
                                UsuarioAutenticacaoConfigurado());
    SQLConnection->Params().Add(QStringLiteral("DSAuthenticationPassword=") +
                                SenhaAutenticacaoConfigurada());
    SQLConnection->AfterConnect = [this](QObject *Sender) { SQLConnectionAfterConnect(Sender); };

    SQLMonitor1 = new TSQLMonitor(this);
    SQLMonitor1->setObjectName(QStringLiteral("SQLMonitor1"));
    SQLMonitor1->SetSQLConnection(SQLConnection);
    SQLMonitor1->OnLogTrace = [this](TSQLMonitor *Sender) { SQLMonitor1LogTrace(Sender); };

    tmrDatasnap = new TTimer(this, QStringLiteral("tmrDatasnap"), 60000, false);
    tmrDatasnap->SetOnTimer([this](QObject *Sender) { tmrDatasnapTimer(Sender); });
    tmrMemoria = new TTimer(this, QStringLiteral("tmrMemoria"), 150000, true);
    tmrMemoria->SetOnTimer([this](QObject *Sender) { tmrMemoriaTimer(Sender); });

    DSProviderdmConexao =
        NovoProvedor(QStringLiteral("dmConexao"), QStringLiteral("TdmConexaoServer"));
    DSProviderdmGeral = NovoProvedor(QStringLiteral("dmGeral"), QStringLiteral("TdmGeralServer"));
    DSProviderdmGeralBD =
        NovoProvedor(QStringLiteral("dmGeralBD"), QStringLiteral("TdmGeralBDServer"));
    DSProviderdmFuncoesGerais =
        NovoProvedor(QStringLiteral("dmFuncoesGerais"), QStringLiteral("TdmFuncoesGeraisServer"));
    DSProviderAplicacao =
        NovoProvedor(QStringLiteral("Aplicacao"), QStringLiteral("TAplicacaoServer"));
    DSProviderRedireciona =
        NovoProvedor(QStringLiteral("Redireciona"), QStringLiteral("TdmRedirecionaDatasnap"));

    cdsConsulta = new TClientDataSet(this);
    cdsConsulta->setObjectName(QStringLiteral("cdsConsulta"));
    cdsConsulta->SetProviderName(QStringLiteral("dspConsulta"));
    cdsAux = new TClientDataSet(this);
    cdsAux->setObjectName(QStringLiteral("cdsAux"));
    cdsAux->SetProviderName(QStringLiteral("dspAux"));
    sdsTransacao = new TSQLDataSetVorn(this);
    sdsTransacao->setObjectName(QStringLiteral("sdsTransacao"));
    sdsTransacao->SetProviderName(QStringLiteral("dspTransacao"));
    cdsTransacao = new TClientDataSet(this);
    cdsTransacao->setObjectName(QStringLiteral("cdsTransacao"));
    cdsTransacao->SetProviderName(QStringLiteral("dspTransacao"));
    cdsServidores = new TClientDataSet(this);
    cdsServidores->setObjectName(QStringLiteral("cdsServidores"));

    DataModuleCreate();
    if (!dmConexao)
        dmConexao = this;
    ConsultaPrimeiraLinhaServidor = PrimeiraLinhaServidor;
}

TdmConexao::~TdmConexao()
{
    // The proxies go before the connection their commands run on.
    xPbRedirecionaDatasnapSC.reset();
    xPbConexaoSC.reset();
    SQLMonitor1->SetSQLConnection(nullptr);
    if (dmConexao == this)
        dmConexao = nullptr;
}

void TdmConexao::DataModuleCreate()
{
    VinculaDataSets();

    cdsServidores->Close();
    TFieldDefs &defs = cdsServidores->FieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("PROGRAM"), ftString, 30);
    defs.Add(QStringLiteral("HOSTNAME"), ftString, 100);
    defs.Add(QStringLiteral("PORT"), ftString, 10);
    defs.Add(QStringLiteral("STATUS"), ftString, 1);
    defs.Add(QStringLiteral("MEM_USAGE"), ftFloat);
    defs.Add(QStringLiteral("MEM_PROGRAM"), ftInteger);
    defs.Add(QStringLiteral("LAST_UPDATE"), ftDateTime);
    cdsServidores->CreateDataSet();
    cdsServidores->IndexDefs().Clear();
    cdsServidores->IndexDefs().Add(QStringLiteral("IDX_MEMORIA"),
                                   QStringLiteral("STATUS;MEM_USAGE;MEM_PROGRAM"));
    cdsServidores->SetIndexName(QStringLiteral("IDX_MEMORIA"));
}

TDSProviderConnection *TdmConexao::NovoProvedor(const QString &nome, const QString &classe)
{
    auto *p = new TDSProviderConnection(this);
    p->setObjectName(QStringLiteral("DSProvider") + nome);
    p->SetServerClassName(classe);
    p->SetSQLConnection(SQLConnection);
    return p;
}

// Every client dataset of the module reaches the module's server class; the
// statement datasets also run their statements there.
void TdmConexao::VinculaDataSets()
{
    VinculaModulo(this, DSProviderdmConexao);
}

TDSProviderConnection *TdmConexao::ProviderDoModulo(const QString &pNomeModulo) const
{
    if (pNomeModulo.isEmpty())
        return nullptr;
    return findChild<TDSProviderConnection *>(QStringLiteral("DSProvider") + pNomeModulo,
                                              Qt::FindDirectChildrenOnly);
}

void TdmConexao::VinculaModulo(QObject *pModulo, TDSProviderConnection *pProvider)
{
    for (QObject *c : pModulo->children()) {
        auto *cds = qobject_cast<TClientDataSet *>(c);
        if (!cds)
            continue;
        cds->SetRemoteServer(pProvider);
        if (auto *sds = qobject_cast<TSQLDataSetVorn *>(cds)) {
            sds->SetSQLConnection(SQLConnection);
            sds->SetTecnologia(tDataSnap);
        }
    }
}

// ---------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------

void TdmConexao::ParametrosBasicos(TStringList &p, const QString &pHost, const QString &pPorta)
{
    p.Clear();
    p.Add(QStringLiteral("DriverName=DataSnap"));
    p.Add(QStringLiteral("HostName=") + pHost);
    p.Add(QStringLiteral("Port=") + pPorta);
    p.Add(QStringLiteral("CommunicationProtocol=tcp/ip"));
    p.Add(QStringLiteral("Filters=") + TextoFiltrosConexao());
}

void TdmConexao::AdicionaIdentificacao(TStringList &p) const
{
    p.Add(QStringLiteral("client_computer=") + sPvComputerName);
    p.Add(QStringLiteral("client_currentuser=") + sPvUserName);
    p.Add(QStringLiteral("client_ip=") + LocalIPv4Address());
    p.Add(QStringLiteral("client_horaconexao=") + DateTimeToStr(QDateTime::currentDateTime()));
    p.Add(QStringLiteral("client_datacompila=") + kDataCompila);
    p.Add(QStringLiteral("client_program=") + kPrograma);
}

void TdmConexao::AtribuiConexao()
{
    if (SQLConnection->Connected())
        return;
    if (!Aplicacao)
        throw EConexaoServidor(
            QStringLiteral("Não há sessão da aplicação com as configurações de conexão."));
    // Our connection component never reads parameters from a driver
    // configuration nor asks for a login: there is nothing to switch off.
    Aplicacao->SetBancoDados(Aplicacao->BancoDados().trimmed());
    if (Aplicacao->BancoDados() == QLatin1String("DATASNAP")) {
        sPvComputerName = ComputerName().left(kTamanhoNome);
        sPvUserName = LoginUserName().left(kTamanhoNome);
        if (sPvUserName.isEmpty())
            sPvUserName = QStringLiteral("Usuário desconhecido");

        const bool redireciona = Aplicacao->Redirecionador() == QLatin1String("S");
        SQLConnection->SetDriverName(kDataSnap);
        SQLConnection->SetConnectionName(QStringLiteral("DATASNAPCONNECTION"));
        TStringList &p = SQLConnection->Params();
        ParametrosBasicos(p, Aplicacao->DataBase(), Aplicacao->Porta());
        p.Add(QStringLiteral("BufferKBSize=32"));
        p.Add(QStringLiteral("ConnectTimeout=60000"));
        if (!redireciona) {
            p.Add(QStringLiteral("DSAuthenticationUser=") + UsuarioAutenticacaoConfigurado());
            p.Add(QStringLiteral("DSAuthenticationPassword=") + SenhaAutenticacaoConfigurada());
        }
        AdicionaIdentificacao(p);
        if (!redireciona) {
            p.Add(QStringLiteral("util_redireciona=Não"));
            SQLConnection->Open();
        } else {
            ConectaRedirecionador();
        }

        CriaProxy();
        Aplicacao->CriaProxy(SQLConnection->DBXConnection());
        xPbConexaoSC->CriadmServer();
        QString banco, driver, base, espelho;
        if (!ConectaBanco(true, banco, driver, base, espelho))
            throw EConexaoServidor(GetMensagemErro());
        Aplicacao->SetBancoDados(banco);
        Aplicacao->SetDriverBanco(driver);
        Aplicacao->SetDataBase(base);
        Aplicacao->SetEspelhado(espelho);
        Aplicacao->SetUsuarioOracle(Aplicacao->xPbAplicacaoSC->GetUsuarioOracle());
    }
    CriaServidor();
}

int TdmConexao::EsperaRedirecionamentoMs()
{
    bool ok = false;
    const int ms =
        OmbrilSetting(QStringLiteral("Conexao/EsperaRedirecionamentoMs"), QStringLiteral("10000"))
            .trimmed()
            .toInt(&ok);
    return ok && ms >= 0 ? ms : 10000;
}

void TdmConexao::DesisteRedirecionamento(const QString &pMotivo)
{
    // Nothing of the service may look like a connection to a server: a
    // later AtribuiConexao must try again from the start.
    xPbRedirecionaDatasnapSC.reset();
    SQLConnection->Close();
    throw EConexaoServidor(pMotivo);
}

void TdmConexao::CarregaServidores()
{
    xPbRedirecionaDatasnapSC =
        std::make_unique<TdmRedirecionaDatasnapClient>(SQLConnection->DBXConnection());
    cdsServidores->SetData(xPbRedirecionaDatasnapSC->RetornaListaServidoresAtivos());
    cdsServidores->SetFilter(QStringLiteral("PROGRAM = 'AUXILIAR'"));
    cdsServidores->SetFiltered(true);
    cdsServidores->First();
}

void TdmConexao::RecarregaServidores(bool pComParametrosCompletos)
{
    QThread::msleep(ulong(EsperaRedirecionamentoMs()));
    xPbRedirecionaDatasnapSC.reset();
    SQLConnection->Close();
    TStringList &p = SQLConnection->Params();
    ParametrosBasicos(p, Aplicacao->DataBase(), Aplicacao->Porta());
    if (pComParametrosCompletos) {
        p.Add(QStringLiteral("BufferKBSize=32"));
        p.Add(QStringLiteral("ConnectTimeout=60000"));
    }
    SQLConnection->Open();
    xPbRedirecionaDatasnapSC =
        std::make_unique<TdmRedirecionaDatasnapClient>(SQLConnection->DBXConnection());
    xPbRedirecionaDatasnapSC->AtualizaServidores();
    cdsServidores->SetData(xPbRedirecionaDatasnapSC->RetornaListaServidoresAtivos());
    cdsServidores->SetFilter(QStringLiteral("PROGRAM = 'AUXILIAR'"));
    cdsServidores->SetFiltered(true);
    cdsServidores->First();
}

bool TdmConexao::ConectaServidorDaLista()
{
    SQLConnection->SetDriverName(kDataSnap);
    SQLConnection->SetConnectionName(QStringLiteral("DATASNAPCONNECTION"));
    TStringList &p = SQLConnection->Params();
    ParametrosBasicos(p, cdsServidores->FieldByName(QStringLiteral("HOSTNAME"))->AsString(),
                      cdsServidores->FieldByName(QStringLiteral("PORT"))->AsString());
    p.Add(QStringLiteral("BufferKBSize=32"));
    p.Add(QStringLiteral("ConnectTimeout=20000"));
    p.Add(QStringLiteral("DSAuthenticationUser=") + UsuarioAutenticacaoConfigurado());
    p.Add(QStringLiteral("DSAuthenticationPassword=") + SenhaAutenticacaoConfigurada());
    AdicionaIdentificacao(p);
    p.Add(QStringLiteral("util_redireciona=Sim"));
    try {
        SQLConnection->Close();
        SQLConnection->Open();
        return true;
    } catch (const std::exception &) {
        // A server that refuses or does not answer is skipped.
        return false;
    }
}

void TdmConexao::ConectaRedirecionador()
{
    for (const QString &entrada : Aplicacao->lstServers) {
        QCoreApplication::processEvents();
        const qsizetype sep = entrada.indexOf(u':');
        if (sep < 0 || entrada.left(sep) != kAuxiliar)
            continue;
        const QString resto = entrada.mid(sep + 1);
        const qsizetype sepPorta = resto.indexOf(u':');
        const QString host = sepPorta < 0 ? resto : resto.left(sepPorta);
        const QString porta = sepPorta < 0 ? QString() : resto.mid(sepPorta + 1);
        TStringList &p = SQLConnection->Params();
        ParametrosBasicos(p, host, porta);
        p.Add(QStringLiteral("BufferKBSize=32"));
        p.Add(QStringLiteral("CommunicationTimeout=5000"));
        p.Add(QStringLiteral("ConnectTimeout=5000"));
        AdicionaIdentificacao(p);
        try {
            SQLConnection->Open();
            break;
        } catch (const std::exception &) {
            // the next service is tried
        }
    }
    if (!SQLConnection->Connected())
        throw EConexaoServidor(QStringLiteral("Erro ao conectar o serviço de redirecionamento!"));

    CarregaServidores();
    // Both kinds of retry count here: at most three reloads of the list.
    int tentativas = 0;
    const auto desisteAposRecargas = [&] {
        if (tentativas > 2)
            DesisteRedirecionamento(
                QStringLiteral("Nenhum servidor de aplicação do serviço de redirecionamento "
                               "respondeu depois de %1 recargas da lista.")
                    .arg(tentativas));
    };
    if (cdsServidores->Eof())
        DesisteRedirecionamento(QStringLiteral(
            "O serviço de redirecionamento não informou nenhum servidor de aplicação."));
    while (!cdsServidores->Eof()) {
        if (cdsServidores->FieldByName(QStringLiteral("STATUS"))->AsString() ==
            QLatin1String("I")) {
            // The best server is inactive, so all are: wait and ask again.
            desisteAposRecargas();
            ++tentativas;
            RecarregaServidores(true);
        } else if (ConectaServidorDaLista()) {
            Aplicacao->SetDataBase(
                cdsServidores->FieldByName(QStringLiteral("HOSTNAME"))->AsString());
            Aplicacao->SetPorta(cdsServidores->FieldByName(QStringLiteral("PORT"))->AsString());
            xPbRedirecionaDatasnapSC.reset();
            return;
        } else {
            cdsServidores->Next();
            if (cdsServidores->Eof()) {
                // Every listed server failed.
                desisteAposRecargas();
                RecarregaServidores(false);
                ++tentativas;
            }
        }
        if (cdsServidores->Eof())
            DesisteRedirecionamento(QStringLiteral(
                "O serviço de redirecionamento não informou nenhum servidor de aplicação."));
    }
}

TdmConexaoServerClient &TdmConexao::Proxy() const
{
    // Every statement operation goes through the server module; before the
    // connection is made there is none to go to.
    if (!xPbConexaoSC)
        throw EDatabaseError(
            QStringLiteral(
                "Não há conexão com o servidor de aplicação: conecte-se antes de executar comandos "
                "(%1).")
                .arg(objectName().isEmpty() ? QStringLiteral("dmConexao") : objectName()));
    return *xPbConexaoSC;
}

void TdmConexao::CriaProxy()
{
    xPbConexaoSC = std::make_unique<TdmConexaoServerClient>(SQLConnection->DBXConnection());
}

bool TdmConexao::ConectaBanco(bool bPfConecta, QString &pBancoDados, QString &pDriverBanco,
                              QString &pDataBase, QString &pEspelhado)
{
    return Proxy().ConectaBanco(bPfConecta, pBancoDados, pDriverBanco, pDataBase, pEspelhado);
}

// ---------------------------------------------------------------------------
// Event handlers
// ---------------------------------------------------------------------------

void TdmConexao::SQLConnectionAfterConnect(QObject *)
{
    LiberaMemoriaProcesso();
    // While AtribuiConexao runs the kind still reads "DATASNAP": only a
    // later reopening sends the language.
    if (Aplicacao && Aplicacao->BancoDados() == QLatin1String("SQLSERVER") && xPbConexaoSC)
        ExecutaDML(QStringLiteral("SET LANGUAGE 'Brazilian'"), false);
}

void TdmConexao::tmrDatasnapTimer(QObject *)
{
    if (xPbConexaoSC)
        xPbConexaoSC->VerificaAtividadeCliente();
}

void TdmConexao::tmrMemoriaTimer(QObject *)
{
    tmrMemoria->SetEnabled(false);
    const auto religa = qScopeGuard([this] { tmrMemoria->SetEnabled(true); });
    if (ExcedeLimiteMemoria(MemoriaUsadaKB()))
        LiberaMemoriaProcesso();
}

QString TdmConexao::ArquivoMonitor()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("monitor.txt"));
}

void TdmConexao::SQLMonitor1LogTrace(TSQLMonitor *Sender)
{
    TStringList &lista = Sender->TraceList();
    if (!Sender->Active() || lista.Count() == 0)
        return;
    const int ultima = lista.Count() - 1;
    QString linha = lista[ultima];
    while (linha.contains(QLatin1String("  ")))
        linha.replace(QLatin1String("  "), QLatin1String(" "));
    linha = linha.trimmed();
    for (const char *driver : {"OCI", "INTER", "OLEDB", "DB2 -"})
        if (linha.startsWith(QLatin1String(driver))) {
            lista.Delete(ultima);
            return;
        }
    // No secret value (the shared list of secret names) reaches the list or
    // the file.
    lista[ultima] = DateTimeToStr(QDateTime::currentDateTime()) + QStringLiteral(" -  ") +
                    MascaraSegredos(linha);

    QSaveFile arquivo(ArquivoMonitor());
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    arquivo.write(lista.Text().toUtf8());
    arquivo.commit();
}

// ---------------------------------------------------------------------------
// Statements and queries
// ---------------------------------------------------------------------------

void TdmConexao::AbreConsulta(TClientDataSet *&PfcdsTemp, const QString &sPfComando,
                              const QString &pTabela, const QString &pChave)
{
    cdsConsulta->Close();
    cdsConsulta->SetCommandText(sPfComando);
    cdsConsulta->Open();

    auto novo = std::make_unique<TClientDataSet>();
    novo->OnReconcileError = [this](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                    TReconcileAction &a) { cdsPadraoReconcileError(d, e, k, a); };
    novo->AfterCancel = [this](TDataSet *d) { cdsPadraoAfterCancel(d); };
    if (!pTabela.isEmpty()) {
        novo->AfterPost = [this](TDataSet *d) { cdsTabelaAfterPost(d); };
        novo->AfterDelete = [this](TDataSet *d) { cdsTabelaAfterDelete(d); };
        TAggregate *a = novo->Aggregates().Add();
        a->SetAggregateName(pTabela);
        a->SetActive(false);
        a->SetVisible(false);
    }
    if (!pChave.isEmpty()) {
        TAggregate *a = novo->Aggregates().Add();
        a->SetAggregateName(pChave);
        a->SetActive(false);
        a->SetVisible(false);
    }
    // The rows move over: the query dataset is closed here anyway.
    novo->SetData(cdsConsulta->TakeCompactData());
    novo->Open();
    // Owned by the module from here on; the caller frees it when done.
    novo->setParent(this);
    PfcdsTemp = novo.release();
}

bool TdmConexao::RetornaDataset(TClientDataSet *&PfcdsTemp, const QString &sPfComando,
                                const QString &pTabela, const QString &pChave)
{
    // Not connected is the caller's fault, not a query's: it raises.
    Proxy();
    QString erro;
    try {
        if (!pChave.isEmpty())
            Proxy().SetChaveSdsConsulta(pChave);
        AbreConsulta(PfcdsTemp, sPfComando, pTabela, pChave);
        return true;
    } catch (const std::exception &e) {
        erro = TextoDoErro(e);
    }

    // The server's query dataset was left open by an earlier call: close it
    // and try once more.
    if (erro.toUpper().contains(QLatin1String("OPEN DATASET"))) {
        try {
            if (!pChave.isEmpty())
                Proxy().SetChaveSdsConsulta(pChave);
            Proxy().FechaSds(QStringLiteral("sdsConsulta"));
            cdsConsulta->Close();
            AbreConsulta(PfcdsTemp, sPfComando, pTabela, pChave);
            return true;
        } catch (const std::exception &e) {
            erro = TextoDoErro(e);
        }
    }
    cdsConsulta->Close();
    SetMensagemErro(erro);
    return false;
}

bool TdmConexao::ApplyUpdatesMem(TClientDataSet *pCds, const QString &pTabela, int pMaxErro,
                                 const QString &pChave)
{
    if (pCds->ChangeCount() == 0)
        return true;
    const bool ok = Proxy().ApplyUpdatesMem(pCds->Delta(), pTabela, pMaxErro, pChave);
    if (ok)
        pCds->MergeChangeLog();
    return ok;
}

bool TdmConexao::ExecutaDML(const QString &sPfComando, bool pClonaConexao)
{
    return Proxy().ExecutaDML(sPfComando, pClonaConexao);
}

bool TdmConexao::ExecutaDireto(const QString &sPfComando)
{
    return Proxy().ExecutaDireto(sPfComando);
}

QString TdmConexao::ExecutaSQLString(const QString &sPfComando)
{
    return Proxy().ExecutaSQLString(sPfComando);
}

int TdmConexao::ExecutaSQLInteger(const QString &sPfComando)
{
    return Proxy().ExecutaSQLInteger(sPfComando);
}

double TdmConexao::ExecutaSQLFloat(const QString &sPfComando)
{
    return Proxy().ExecutaSQLFloat(sPfComando);
}

// ---------------------------------------------------------------------------
// Transactions and session
// ---------------------------------------------------------------------------

bool TdmConexao::IniciaTransacao()
{
    return Proxy().IniciaTransacao();
}

bool TdmConexao::ComitaTransacao()
{
    return Proxy().ComitaTransacao();
}

bool TdmConexao::RollbackTransacao()
{
    return Proxy().RollbackTransacao();
}

bool TdmConexao::EmTransacao()
{
    return Proxy().EmTransacao();
}

void TdmConexao::TratarTransacao(const QString &PTipo, bool PEmTransacao)
{
    if (PEmTransacao)
        return;
    if (PTipo == QLatin1String("I"))
        IniciaTransacao();
    else if (PTipo == QLatin1String("C"))
        ComitaTransacao();
    else if (PTipo == QLatin1String("R"))
        RollbackTransacao();
}

QString TdmConexao::GetMensagemErro()
{
    return Proxy().GetMensagemErro();
}

void TdmConexao::SetMensagemErro(const QString &sPfMensagemErro)
{
    Proxy().SetMensagemErro(sPfMensagemErro);
}

void TdmConexao::FechaSds(const QString &pNomeSds)
{
    Proxy().FechaSds(pNomeSds);
}

void TdmConexao::HabilitaMonitor(bool pAtivar)
{
    Proxy().HabilitaMonitor(pAtivar);
}

void TdmConexao::IncluiSessaoUsuario(int Usuario)
{
    Proxy().IncluiSessaoUsuario(Usuario,
                                QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void TdmConexao::RemoveSessaoAtiva()
{
    Proxy().RemoveSessaoAtiva();
}

double TdmConexao::RetornaIDSessaoUsuario()
{
    return Proxy().RetornaIDSessaoUsuario();
}

// ---------------------------------------------------------------------------
// Key columns, rows from JSON, columns from queries, typed statements
// ---------------------------------------------------------------------------

QString TdmConexao::RetornaChavePrimaria(const QString &pTabela)
{
    const QString banco = Aplicacao ? Aplicacao->BancoDados() : QString();
    QString sql;
    if (banco == QLatin1String("ORACLE"))
        sql = QStringLiteral("select ACC.COLUMN_NAME from USER_CONS_COLUMNS ACC      inner join "
                             "USER_CONSTRAINTS ACO on          (ACC.TABLE_NAME = ACO.TABLE_NAME  "
                             "     and ACC.CONSTRAINT_NAME = ACO.CONSTRAINT_NAME) where "
                             "ACO.TABLE_NAME = ") +
              QuotedStr(pTabela) + QStringLiteral(" and ACO.CONSTRAINT_TYPE = 'P'") +
              QStringLiteral(" order by POSITION");
    else if (banco == QLatin1String("SQLSERVER"))
        sql = QStringLiteral("select COLUMN_NAME from INFORMATION_SCHEMA.KEY_COLUMN_USAGE where "
                             "OBJECTPROPERTY(OBJECT_ID(CONSTRAINT_SCHEMA + '.' + "
                             "QUOTENAME(CONSTRAINT_NAME)), 'IsPrimaryKey') = 1 and TABLE_NAME = ") +
              QuotedStr(pTabela) + QStringLiteral(" order by ORDINAL_POSITION");
    else
        return QString();

    TClientDataSet *cds = nullptr;
    if (!RetornaDataset(cds, sql))
        return QString();
    std::unique_ptr<TClientDataSet> temp(cds);
    QStringList colunas;
    for (temp->First(); !temp->Eof(); temp->Next())
        colunas << temp->FieldByName(QStringLiteral("COLUMN_NAME"))->AsString();
    temp->Close();
    return colunas.join(u',');
}

void TdmConexao::GravaBanco(const QString &pJson)
{
    Proxy().GravaBanco(pJson);
}

void TdmConexao::GravaBanco(const QString &pJson, TClientDataSet *pDataset)
{
    std::unique_ptr<TClientDataSet> linhas;
    QString tabela, acao, chaves;
    MensagemJSONParaDataSet(pJson, linhas, tabela, acao, chaves);
    ExigeIdentificador(tabela);
    // A message without rows changes nothing, pDataset included (the
    // reader leaves the row dataset closed when there is no row).
    if (!linhas->Active() || linhas->IsEmpty())
        return;

    if (chaves.isEmpty())
        chaves = RetornaChavePrimaria(tabela);
    // The server reads a key list with the same rule.
    const QStringList nomesChave = SplitKeyList(chaves);

    pDataset->Close();
    pDataset->SetCommandText(QStringLiteral("select * from ") + tabela);
    pDataset->Params().Clear();
    QString condicoes;
    QStringList camposChave;
    for (int i = 0; i < linhas->FieldCount(); ++i) {
        const TField *f = linhas->Fields(i);
        if (!nomesChave.contains(f->FieldName().toUpper()))
            continue;
        ExigeIdentificador(f->FieldName());
        condicoes += (condicoes.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" and ")) +
                     f->FieldName() + QStringLiteral(" = :") + f->FieldName();
        camposChave << f->FieldName();
    }
    pDataset->SetCommandText(pDataset->CommandText() + QStringLiteral(" where ") +
                             (condicoes.isEmpty() ? QStringLiteral("1 = 0") : condicoes));
    // The command text made the markers into parameters; their types are the
    // key fields'.
    pDataset->Params().Clear();
    for (const QString &nome : camposChave)
        pDataset->Params().CreateParam(linhas->FieldByName(nome)->DataType(), nome, ptInput);

    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        pDataset->Close();
        for (int i = 0; i < pDataset->Params().Count(); ++i) {
            TParam *p = pDataset->Params()[i];
            const TField *f = nullptr;
            for (int j = 0; j < linhas->FieldCount() && !f; ++j)
                if (linhas->Fields(j)->FieldName().toUpper() == p->Name().toUpper())
                    f = linhas->Fields(j);
            if (!f)
                continue;
            const QDateTime dt = DataHoraAnoMesDia(f->AsString());
            if (dt.isValid() && ValorDataHora(dt) > 10)
                p->SetAsDateTime(dt);
            else
                p->SetValue(f->Value());
        }
        pDataset->Open();
        if (acao != QLatin1String("E")) {
            if (pDataset->IsEmpty())
                pDataset->Append();
            else
                pDataset->Edit();
            // By name: the query's columns need not be in the message's order.
            for (int j = 0; j < linhas->FieldCount(); ++j) {
                const TField *origem = linhas->Fields(j);
                if (TField *destino = pDataset->FindField(origem->FieldName()))
                    destino->SetValue(origem->Value());
            }
            pDataset->Post();
        } else if (!pDataset->IsEmpty()) {
            pDataset->Delete();
        }
    }
}

// A temporary client dataset on the module's server class.
TClientDataSet *TdmConexao::NovoDataSetProvedor(const QString &sPfComando)
{
    auto *cds = new TClientDataSet(this);
    cds->SetRemoteServer(DSProviderdmConexao);
    cds->SetProviderName(QStringLiteral("dspExecutaDMLParamDS"));
    cds->SetCommandText(sPfComando);
    return cds;
}

bool TdmConexao::PovoaColunaDataset(TClientDataSet *pCds, const QString &pColuna,
                                    const QString &pSQL, const QString &pSeparador)
{
    try {
        std::unique_ptr<TClientDataSet> temp(NovoDataSetProvedor(pSQL));
        for (pCds->First(); !pCds->Eof(); pCds->Next()) {
            for (int i = 0; i < temp->Params().Count(); ++i) {
                TParam *p = temp->Params()[i];
                p->SetValue(pCds->FieldByName(p->Name())->Value());
            }
            temp->Open();
            QStringList textos;
            for (temp->First(); !temp->Eof(); temp->Next())
                textos << temp->Fields(0)->AsString();
            pCds->Edit();
            pCds->FieldByName(pColuna)->SetAsString(textos.join(pSeparador));
            pCds->Post();
            temp->Close();
        }
        return true;
    } catch (const std::exception &e) {
        SetMensagemErro(TextoDoErro(e));
        return false;
    }
}

bool TdmConexao::ExecutaDMLParam(TSQLDataSet *sdsPfDataset)
{
    try {
        std::unique_ptr<TClientDataSet> temp(NovoDataSetProvedor(sdsPfDataset->CommandText()));
        const TParams &origem = sdsPfDataset->Params();
        for (int i = 0; i < origem.Count(); ++i) {
            const TParam *de = origem[i];
            if (i >= temp->Params().Count())
                throw EDatabaseError(
                    QStringLiteral("O comando não tem o parâmetro de posição %1 (%2).")
                        .arg(i)
                        .arg(de->Name()));
            TParam *para = temp->Params()[i];
            if (de->IsNull()) {
                para->SetDataType(de->DataType());
                para->Clear();
                continue;
            }
            switch (de->DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftBCD:
            case ftFMTBcd:
                para->SetAsBCD(de->AsBCD());
                break;
            case ftString:
            case ftFixedChar:
            case ftWideString:
            case ftFixedWideChar:
                para->SetAsString(de->AsString());
                break;
            case ftMemo:
            case ftFmtMemo:
            case ftWideMemo:
                para->SetAsMemo(de->AsString());
                break;
            case ftDate:
            case ftTime:
            case ftDateTime:
            case ftTimeStamp:
                para->SetAsDateTime(de->AsDateTime());
                break;
            case ftFloat:
            case ftCurrency:
                para->SetAsFloat(de->AsFloat());
                break;
            default:
                para->SetAsBytes(de->AsBytes());
                break;
            }
        }
        temp->Execute();
        return true;
    } catch (const std::exception &e) {
        SetMensagemErro(TextoDoErro(e));
        return false;
    }
}

// ---------------------------------------------------------------------------
// Dataset event handlers
// ---------------------------------------------------------------------------

void TdmConexao::cdsPadraoAfterCancel(TDataSet *DataSet)
{
    if (DataSet->ChangeCount() > 0)
        DataSet->CancelUpdates();
}

void TdmConexao::cdsPadraoAfterPost(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    if (cds && cds->ApplyUpdates(-1) > 0)
        cds->Edit();
}

void TdmConexao::cdsTabelaAfterPost(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    const QString chave =
        cds->Aggregates().Count() >= 2 ? cds->Aggregates()[1]->AggregateName() : QString();
    if (!ApplyUpdatesMem(cds, cds->Aggregates()[0]->AggregateName(), 0, chave))
        cds->Edit();
}

void TdmConexao::cdsTabelaAfterDelete(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    const QString chave =
        cds->Aggregates().Count() >= 2 ? cds->Aggregates()[1]->AggregateName() : QString();
    if (!ApplyUpdatesMem(cds, cds->Aggregates()[0]->AggregateName(), 0, chave))
        cds->CancelUpdates();
}

void TdmConexao::cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                         TUpdateKind UpdateKind, TReconcileAction &Action)
{
    Action = TrataErroReconciliacao(DataSet, UpdateKind, E);
}

void TdmConexao::sdsPadraoBeforeOpen(TDataSet *DataSet)
{
    auto *sds = qobject_cast<TSQLDataSet *>(DataSet);
    if (!sds)
        return;
    const QString banco = Aplicacao ? Aplicacao->BancoDados() : QString();
    const int revenda = Aplicacao ? Aplicacao->Revenda() : 0;
    if (banco != QLatin1String("SQLSERVER")) {
        sds->SetCommandText(ConverteSQLBanco(sds->CommandText(), banco, revenda, false));
        return;
    }

    QString texto = sds->CommandText();
    texto.replace(u'\n', u' ');
    texto += u' ';

    bool inlinou = false;
    for (int i = 0; i < sds->Params().Count(); ++i) {
        const TParam *p = sds->Params()[i];
        const QString valor = p->AsString();
        if (valor.isEmpty())
            continue;
        // The one quoting helper: a quote inside the value cannot end the
        // literal early.
        const QString V = QuotedStr(valor);
        const QString T = QStringLiteral("/*") + p->Name() + QStringLiteral("*/");
        if (texto.contains(u':')) {
            texto.replace(u':' + p->Name() + u' ', T + V + u' ', Qt::CaseInsensitive);
            texto.replace(u':' + p->Name() + u')', T + V + u')', Qt::CaseInsensitive);
            inlinou = true;
            continue;
        }
        // Inlined by an earlier opening: put the new value in place of the
        // old one behind the tag.
        const qsizetype pos = texto.indexOf(T, 0, Qt::CaseInsensitive);
        if (pos < 0)
            continue; // nowhere to put it: the text stays as it is
        const qsizetype depois = pos + T.size();
        const qsizetype branco = texto.indexOf(u' ', depois);
        if (branco < 0) {
            texto = texto.left(pos) + T + V;
        } else if (!texto.mid(pos, branco - pos).contains(u'\'')) {
            texto = texto.left(pos) + T + V + u' ' + texto.mid(branco + 1);
        } else {
            const qsizetype abre = texto.indexOf(u'\'', depois);
            const qsizetype fecha = abre < 0 ? -1 : FimDoLiteral(texto, abre);
            if (fecha < 0)
                texto = texto.left(pos) + T + V;
            else
                texto = texto.left(pos) + T + V + u' ' + texto.mid(fecha + 1);
        }
        inlinou = true;
    }
    if (inlinou)
        sds->Params().Clear();
    sds->SetCommandText(ConverteSQLBanco(texto, banco, revenda, false));
}
