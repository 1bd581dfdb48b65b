#pragma once

#include "MessageDialogTypes.h"
#include "PropriedadesAplicacao.h"
#include "TIntList.h"
#include "TMarca.h"
#include "TStringList.h"
#include "TUsuarioAutenticacaoFederada.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class TAplicacaoServerClient;
class TClientDataSet;
class TDBXConnection;
class TMensagemWebConfirmacao;
class TMensagemWebPergunta;

// The session object: the one place that holds the signed-in session
// (connection settings, user, working company and dealership, processing
// date, brand, folders, fiscal settings and parameters). One instance lives
// in the global Aplicacao for the whole run; it reads the configuration files
// at start-up and, once the user has signed in, mirrors most property writes
// on the server's copy of the session.
//
// Properties come from the table of PropriedadesAplicacao.h: for a property
// Nome there is the getter Nome() and, unless it is read-only, the setter
// SetNome(). UI thread only.
class TAplicacao : public QObject
{
    Q_OBJECT

public:
    // The owner is accepted for the callers' sake and not used: the session
    // object belongs to nobody, and the main window deletes it at the end.
    explicit TAplicacao(QObject *AOwner = nullptr);
    ~TAplicacao() override;

    TAplicacao(const TAplicacao &) = delete;
    TAplicacao &operator=(const TAplicacao &) = delete;

    // ---- Properties -----------------------------------------------------
    // Generated in the build from PropriedadesAplicacao.h: every property's
    // getter, setter and creation value (InicialNome).
#include "TAplicacaoPropriedades.h"

    // The menu numbers every user may open, whatever the user's rights.
    TIntList &LstMenuSempreVisivel()
    {
        return FLstMenuSempreVisivel;
    }
    const TIntList &LstMenuSempreVisivel() const
    {
        return FLstMenuSempreVisivel;
    }

    // ---- Public fields ----------------------------------------------------
    // The user has signed in: from then on mirrored writes reach the server.
    bool JaLogou = false;
    bool JaCriouDM = false;
    // Set by a sign-in in which nobody chose a processing date: the next
    // reading of the server's clock by ValidaDataProcessamento gives
    // DataProcessamento its date (the server's, with the dealership's
    // hours), and clears this. The date is then the one the permission and
    // period checks compare with, even when midnight passes between the
    // session's start and its sign-in.
    bool DataProcessamentoPeloServidor = false;
    // The "[DATABASE]=" entries of "ConexaoCliente.dat", in file order.
    TStringList lstServers;
    // The proxy of the server's copy of the session, made by CriaProxy when
    // the connection opens; kept for the session object's life.
    std::unique_ptr<TAplicacaoServerClient> xPbAplicacaoSC;
    // The session-variable rows sent to the server's copy of the session:
    // VARIAVEL (the property name), and the value in VALORS (text), VALORF
    // (number), VALORB (Boolean) or VALORD (date-time), the others null.
    // Owned by the session object, open for its whole life, change log off.
    TClientDataSet *cdsPbAtualiza = nullptr;

    // Makes the proxy of the server's copy of the session on the open
    // connection to the application server.
    void CriaProxy(TDBXConnection *ADBXConnection);

    // ---- Session mirror packet -----------------------------------------------
    // Appends one row: pTipo "S", "F", "B" or "D" says which value field
    // takes pValor (converted to its type: a text that is no number raises
    // EConvertError for "F"); any other kind sets no value.
    void LancaAtualizacao(const QString &pVariavel, const QString &pTipo, const QVariant &pValor);
    // Once signed in: appends a row for every session variable whose value
    // differs from its creation value and sends the rows to the server's
    // copy of the session (EnviaAtualizacoes). Before, it does nothing.
    // When a value does not convert (EConvertError) nothing is sent and the
    // rows this call added are removed again.
    void AtualizaAplicacaoServer();
    // The rows of AtualizaAplicacaoServer, without sending them.
    void LancaVariaveisSessao();
    // Sends the rows gathered so far in one call and empties the packet, so
    // that no row travels twice. When the call fails the rows stay.
    void EnviaAtualizacoes();
    // Fills StrMensagem, NomeArquivoLog (when empty) and PctMemoriaUsada from
    // the machine's memory status. compheap is not used.
    void AtualizaMemoriaUsada(bool compheap);

    // ---- Start-up and configuration -----------------------------------------
    // Reads the server folder from "ombril.ini" beside the program into
    // LocalServidor, asking for it (and writing the file) when the file is
    // missing. False: the user gave none, the program must end.
    bool AbriArqIni();
    // Reads "ConexaoCliente.dat" of LocalServidor, then "senhabd.dat" and
    // "memoria.txt" of DirAtualizacao when that is set. False: the file is
    // missing, the program must end.
    bool AbriArqDat();
    // Always true: no version is checked at this step, but start-up still
    // asks.
    bool VersaoOk() const
    {
        return true;
    }
    // Applies one line of "ConexaoCliente.dat".
    void LeLinhaConexaoCliente(const QString &linha);

    // The root of a company tax number: the trimmed text without its last 6
    // characters; empty when the trimmed text has 6 characters or fewer.
    static QString BuscaCnpjBase(const QString &PCNPJ);

    // The file the server folder must hold, and its path in a folder.
    static QString NomeArquivoConexao();
    static QString CaminhoArquivoConexao(const QString &pasta);
    // The path of "ombril.ini" beside the running program.
    static QString CaminhoArquivoIni();

    // ---- Brand codes --------------------------------------------------------
    // Marca and TipoMarca trimmed and upper-cased, mapped onto the enums.
    TMarca Get_Marca() const;
    TTipoMarca Get_TipoMarca() const;
    // tmNone and ttmNone stand for "any".
    bool Get_Marca(TMarca AMarca, TTipoMarca ATipoMarca) const;
    // Here ttmNone is no wildcard.
    bool Get_TipoMarca(TTipoMarca ATipoMarca) const;
    QString TabelaAGCO(TTipoTabela ATipoTabela) const;

    // ---- Parameters and feature switches --------------------------------------
    // The first row of a statement's answer by column name (names compared
    // without regard to case), or no value when no row came back. It runs
    // the statement on the application server through the connection
    // module (PrimeiraLinhaServidor); its errors (a failed statement, a
    // lost connection, no connection module) are exceptions and reach the
    // caller.
    using TConsultaPrimeiraLinha = std::function<std::optional<QVariantMap>(const QString &sql)>;
    TConsultaPrimeiraLinha ConsultaPrimeiraLinha;

    // Makes sure the cache's "PGER" group holds the key: false when it was
    // already there, true when a new (stale) entry was added for it.
    bool RegistraChaveCache(const QString &chave);
    // Drops every cached answer.
    void RelerParametros_GERProjeto();

    // Whether the project (feature switch) of GER_PROJETOS is on for this
    // session. ForcaValidacao looks only at the code and ATIVO: an active row
    // is enough. Otherwise the row must also be of type ATipo, list the
    // session's brand (unless AConsideraTodasMarcas) and be released ("L",
    // or also "H" unless ALiberado), and the first row returned must let the
    // session through (LinhaProjetoLiberada).
    bool ProjetoAtivo_GerProjeto(const QString &AProjeto, const QString &AProcName,
                                 bool AConsideraTodasMarcas, bool ALiberado, const QString &ATipo,
                                 bool ForcaValidacao);
    bool ProjetoAtivo_GerProjetos(const QString &AProjeto);
    // ProjetoAtivo_GerProjetos, also choosing NomeLogXMLPPSo by "P537".
    bool ProjetoAtivo_StatusGerProjetos(const QString &AProjeto);

    bool UtilizaAgendaOnline();
    bool ParOfi_UtilizaGarRecall();
    bool UtilizaGarantiaRemessaPertencenteTerceiro();
    bool UtilizaGrupoEconomico();
    bool UtilizaLeadsNok();
    bool UtilizaServiceBoxPSA();
    bool UtilizaReagendamentoRenault();
    bool NaoUsaContabilidade();

    // Parameters of the dealership copied into properties (not cached).
    void VerificaPolitica();
    void VerificaParametrosVeiculos();
    void VerificaUsaPPSoJSON();

    // ---- Database server clock ----------------------------------------------
    // The database server's current date and time (through
    // ConsultaPrimeiraLinha), FusoHorario adding QtdHorasDifServidor hours,
    // and, unless DataBanco, on the date of DataProcessamento. Raises
    // EConvertError when the server's answer is no date and time.
    QDateTime DataHora(bool DataBanco, bool FusoHorario);

    // ---- Sign-in look-ups (UAplicacaoEntrada.cpp) -----------------------------
    // Failures are reported by one rule: nothing when !bLcExibeMsg; else a
    // line in "logeis.txt" when OcultoEIS; else the text in pMensagem when
    // pVornDMS (a web caller); else a message box.
    //
    // The user's working company and dealership (Empresa, Revenda, the
    // cash desk and printer of the user's row there). A company and
    // dealership given by the caller are taken only when the user has a
    // row for them; the default row (PADRAO "S"), else the first, otherwise.
    bool BuscaRevendaPadraoUsuario(const QString &EmpresaAutomatico,
                                   const QString &RevendaAutomatico, bool bLcExibeMsg);
    bool BuscaRevendaPadraoUsuarioWeb(const QString &EmpresaAutomatico,
                                      const QString &RevendaAutomatico, bool bLcExibeMsg,
                                      bool pVornDMS, QString &pMensagem);
    // Loads the working company's and dealership's data and checks the
    // processing date (function 247 and the stock closing period).
    bool BuscaDadosRevenda(bool bLcExibeMsg);
    bool BuscaDadosRevendaWeb(bool bLcExibeMsg, bool pVornDMS, QString &pMensagem);
    // The user of a federated sign-in, found by e-mail (ignoring case).
    // Passwd stays empty: stored passwords never leave the server.
    bool BuscaUsuarioAutenticacaoFederada(const QString &email);
    // Reads the federated sign-in settings; always true.
    bool VersaoBDValida();
    void LeParametrosAutenticacaoFederada();
    // The periodic password change: asks the user when the password has
    // expired or expires within the warning days; true when asked.
    bool VerificaTrocaSenha();
    // The database server's date, no time of day.
    QDateTime DataServidor();
    // Stock closing date and the several-taxations flag of the dealership.
    void VerificaDataEncerramento();
    bool VerificaFordSEIS();

    // ---- Brand and dealership checks (UAplicacaoMarca.cpp) ---------------------
    // Query errors are not caught and reach the caller.
    //
    // Marca is one of MarcaHyundai, compared without regard to case.
    bool IsHyundai() const;
    // Makes sure the web documents folders exist (DirArquivosWeb, its
    // default subfolder and the dealership's folder "<empresa>.<revenda>"
    // inside it) and gives the dealership's folder relative to
    // DirArquivosWeb, written with backslashes. A folder that cannot be
    // made is passed over; an empty DirArquivosWeb raises an error.
    QString VerificaDiretorioWeb();
    // The car maker's serial-revision programme: the vehicle takes part by
    // its chassis record's flag or its model edition's (only while project
    // "P417" is on).
    bool VeiculoValidaRevisaoSerieVW(const QString &pChassi);
    // The request date (DataProcessamento when pdtSolicitacao is the zero
    // date) lies in the window of revision pPeriodo (1: months 0 to 15
    // after the sale, 2: 16 to 30, 3: 31 to 45; any other: never).
    bool PeriodoValidoRevisaoSerieVW(const QString &pChassi, int pPeriodo,
                                     const QDateTime &pdtSolicitacao);
    // The message stating the window of revision pPeriodo; empty for any
    // other period.
    QString RetornaMsgPeriodoInvalidoRevisaoSerieVW(const QString &pChassi, int pPeriodo);
    // The revision (1, 2, 3; 0 none) a workshop request stands for, by its
    // description compared exactly; a request for the components of a
    // revision stands for the revision of the request before it.
    int RetornaFaixaSolicitacaoRevisaoVW(int pContato, int pSolicitacao);
    // LiberadoGWM from the dealership's GWM switch; unchanged without a row.
    void VerificaGWM();
    // A date's year and month as YYYYMM.
    static int PeriodoDe(const QDate &data);
    // The processing month against the closing month and the server's
    // month (steps of the dealership load); also sets DataDB, and
    // DataProcessamento when DataProcessamentoPeloServidor is set.
    bool ValidaDataProcessamento(int horasDif, QDate &dataServidor);

    // ---- Web message relay --------------------------------------------------
    // Relays a record selection (pParametrosSelRegistro: the request, a
    // TPropriedadesSelResgistro) to the web client and waits for its answer;
    // gives the JSON text of the selection result, empty when no selection
    // answer came within kTempoSelRegistro.
    QString ExecutaSelRegistro(QObject *pParametrosSelRegistro);
    // Waits until the pending question in RetornoCallback has been picked
    // up: one second first, then until it is empty, limiteMs in all.
    void VerificaCallBack(int limiteMs = 30000);
    static inline constexpr int kTempoSelRegistro = 900000;
    static inline constexpr int kTempoFormWeb = 90000;

    // ---- Creation values ------------------------------------------------------
    // InicialNome() of every property is declared with its getter above.

    // The database password used until "senhabd.dat" gives another: the
    // setting "BancoDados/SenhaPadrao" of the installation's settings file.
    static QString SenhaBancoPadrao();
    static inline constexpr const char *kSenhaBancoSetting = "BancoDados/SenhaPadrao";

private:
    // Whether a value written now goes to the server's copy of the session:
    // once the user has signed in and the proxy exists.
    bool Espelhando() const;
    void CriaPacoteAtualizacao();

    std::optional<QVariantMap> Consulta(const QString &sql) const;
    // The vehicle's sale date for the serial-revision windows: the first
    // sale, else the sale; the zero date (30/12/1899) when neither is set
    // or the chassis has no record in the working company.
    QDateTime DataVendaRevisaoSerieVW(const QString &pChassi);
    bool ParametroEmCache(const QString &nome, const QString &sql, const QString &coluna);

    TIntList FLstMenuSempreVisivel;

    // NaoUsaContabilidade as read for one company and dealership.
    bool FNaoUsaContabilidadeLido = false;
    bool FNaoUsaContabilidade = false;
    int FNaoUsaContabilidadeEmpresa = 0;
    int FNaoUsaContabilidadeRevenda = 0;

    // Reports a configuration file error: a line in "logeis.txt" when the
    // program runs hidden, else an error box.
    void ReportaErroArquivo(const QString &mensagem);
    // The failure rule of the sign-in look-ups (see above).
    void ReportaFalhaEntrada(const QString &texto, TMsgDlgType tipo, bool bLcExibeMsg,
                             bool pVornDMS, QString &pMensagem);
    void LeArquivosAtualizacao();

    // The creation values that the table names, and the date-time as the
    // server's copy of the session takes it.
    static QDateTime HojeSemHora();
    static TUsuarioAutenticacaoFederada UsuarioFederadoPadrao();
    static QString DataHoraComoTexto(const QDateTime &valor);

    // Generated from PropriedadesAplicacao.h: the stored values and
    // IniciaPropriedades.
#include "TAplicacaoCampos.h"
};

// The one session object of the program; set by whoever creates it (the
// main window). Deleting the object clears it.
extern TAplicacao *Aplicacao;

// How a session's parameter look-ups reach the application server when no
// other ConsultaPrimeiraLinha is given: the connection module, which sits
// above the session, sets it when it is created (PrimeiraLinhaServidor).
// Read at every look-up, so a session made before the connection module
// finds it as well; empty until then, and a look-up then fails as one
// without a connection does.
extern TAplicacao::TConsultaPrimeiraLinha ConsultaPrimeiraLinhaServidor;

// The row test of a GER_PROJETOS row: each list column (USUARIO,
// EMPRESA_REVENDA, TIPO_MARCA, MARCA) that is not blank must hold the
// session's value as one of its comma-separated items (blanks around an item
// and double quotes in it are ignored; EMPRESA_REVENDA items are written
// "empresa.revenda"); TIPO_MARCA "X" lets every brand kind through.
bool LinhaProjetoLiberada(const QString &usuarios, const QString &empresasRevendas,
                          const QString &tiposMarca, const QString &marcas, int usuario,
                          int empresa, int revenda, const QString &tipoMarca, const QString &marca);

// Relays a whole form (any object: its class name is sent) to the web client
// and gives the answer's modal result (mrCancel when none came within
// TAplicacao::kTempoFormWeb). The question stays in MensagemPergunta.
int PerguntaFormWeb(QObject *form);

// The standard message dialog (MensagemDlg) that also keeps the text shown
// in the session's MensagemWebService once the dialog has closed.
int MensagemDialogo(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
