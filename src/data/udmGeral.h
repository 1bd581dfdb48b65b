#pragma once

#include "DBTypes.h"
#include "TDataPacket.h"
#include "TListaMenus.h"
#include "TRelatorioErroServidor.h"
#include "TiposEncaminhamento.h"
#include "uGerLogLgpdClasses.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>

class EReconcileError;
class NotaFiscalModel;
class QIODevice;
class QJsonObject;
class TClientDataSet;
class TDBGridTrevask;
class TDBXCallback;
class TDataSet;
class TDatePicker;
class TSQLDataSetVorn;
class TSkinController;
class TStringList;
class TTimer;
class TdmGeralServerClient;
class QWidget;

// The module's datasets, one row each:
//   C(Nome, Provedor, Parametros, Opcoes) a client dataset,
//   S(Nome, Provedor, Parametros, Opcoes) a statement dataset (TSQLDataSetVorn).
// Provedor: "" for the provider named as the dataset with "dsp" in place
// of its prefix, "-" for none, otherwise the provider's name. Parametros:
// the parameters the screens fill, separated by ";". Opcoes: 0, or
// SomenteLeitura for a read-only dataset.
#define OMBRIL_DATASETS_GERAL(C, S)                                                                \
    C(cdsAux, "", "", 0)                                                                           \
    C(cdsEmpresa, "", "", 0)                                                                       \
    C(cdsRevenda, "", "EMPRESA", 0)                                                                \
    C(cdsDBVersao, "", "", 0)                                                                      \
    C(cdsDepartamento, "", "EMPRESA;REVENDA", 0)                                                   \
    C(cdsMarca, "", "", 0)                                                                         \
    C(cdsEstado, "", "", 0)                                                                        \
    C(cdsTipoVia, "", "", 0)                                                                       \
    C(cdsUsuarioCon, "", "", SomenteLeitura)                                                       \
    C(cdsGrupo, "", "", 0)                                                                         \
    C(cdsGrupoCon, "", "", SomenteLeitura)                                                         \
    C(cdsGrupoMenu, "", "GRUPO", 0)                                                                \
    C(cdsRevendaCon, "", "", SomenteLeitura)                                                       \
    C(cdsCalendario, "", "Empresa;Revenda;DataIni;DataFim", 0)                                     \
    C(cdsGerente, "", "", SomenteLeitura)                                                          \
    C(cdsFuncao, "", "", 0)                                                                        \
    C(cdsCodigoTributacao, "", "EMPRESA", 0)                                                       \
    C(cdsObservacaoPadrao, "", "EMPRESA;REVENDA", 0)                                               \
    C(cdsConsulta, "", "", 0)                                                                      \
    C(cdsImpressora, "", "Empresa;Revenda", 0)                                                     \
    C(cdsMotivo, "", "Empresa;Revenda", 0)                                                         \
    C(cdsMenu, "", "", 0)                                                                          \
    C(cdsCategoriaCli, "", "", SomenteLeitura)                                                     \
    C(cdsLogSistema, "", "", 0)                                                                    \
    C(cdsPermissaoMenu, "", "Menu;Usuario", 0)                                                     \
    C(cdsRomaneioUsuario, "", "Empresa;Revenda;Usuario", 0)                                        \
    C(cdsFormularios, "", "Empresa", 0)                                                            \
    C(cdsItemGPDesconto, "", "Empresa;Revenda;Item_Estoque", 0)                                    \
    C(cdsAprovacao, "", "Empresa;Revenda;Aprovacao", 0)                                            \
    C(cdsConRevenda, "", "Empresa", 0)                                                             \
    C(cdsAprovacoes, "", "Empresa;Revenda;UsuarioAprovador;Status", 0)                             \
    C(cdsConAprovacao, "", "Empresa;Revenda;UsuarioAprovador", 0)                                  \
    C(cdsFuncaoUsuario, "", "Usuario", 0)                                                          \
    C(cdsConsUsuario, "", "Usuario", 0)                                                            \
    C(cdsRevendaAtual, "", "Empresa;Revenda", 0)                                                   \
    C(cdsItemEstoque, "", "Empresa;ItemEstoque", 0)                                                \
    C(cdsCFOP, "", "Empresa;Revenda;CodFiscalOperacao", 0)                                         \
    C(cdsItemRevenda, "", "Empresa;Revenda;ItemEstoque", 0)                                        \
    C(cdsPecasPedido, "", "Empresa;Revenda;Pedido;ItemEstoque", 0)                                 \
    C(cdsContatosPen, "", "Empresa;Revenda;ItemEstoque", 0)                                        \
    C(cdsMensagem, "", "", 0)                                                                      \
    C(cdsTolerancia, "", "Empresa;Revenda", 0)                                                     \
    C(cdsConCaixa, "", "Empresa;Revenda", 0)                                                       \
    C(cdsMntNumerador, "", "Empresa;Revenda", 0)                                                   \
    C(cdsAuxMenu, "", "", 0)                                                                       \
    C(cdsUsuarioConFunc, "", "FUNCAO;Usuario", SomenteLeitura)                                     \
    C(cdsLogErro, "", "", 0)                                                                       \
    C(cdsUsuarioRevendaCon, "", "Usuario", 0)                                                      \
    C(cdsUsuarioMenuCon, "", "Usuario", 0)                                                         \
    C(cdsLogCadastro, "", "", 0)                                                                   \
    C(cdsLogItem, "", "NumLog", 0)                                                                 \
    C(cdsDefault, "", "Empresa;Revenda;Formulario;Usuario;Contador;Contador1", 0)                  \
    C(cdsConPortaria, "", "EMPRESA;REVENDA;OPERACAO", 0)                                           \
    C(cdsCadDepartamento, "", "EMPRESA;REVENDA", 0)                                                \
    C(cdsConDepartamento, "", "EMPRESA;REVENDA", 0)                                                \
    C(cdsPermissaoMenuRev, "", "Menu;Usuario;Empresa;Revenda", 0)                                  \
    C(cdsDocumento, "", "Empresa", 0)                                                              \
    C(cdsConCampanha, "", "Empresa;Revenda;Cliente;DataValidade", 0)                               \
    C(cdsUsuarioMenu, "", "Empresa;Revenda;Usuario;Popup", 0)                                      \
    C(cdsUsuario, "", "Login", SomenteLeitura)                                                     \
    C(cdsMntMenu, "", "", SomenteLeitura)                                                          \
    C(cdsConsultaLigacao, "", "", 0)                                                               \
    C(cdsUsuarioV, "DspUsuarioV", "", SomenteLeitura)                                              \
    C(cdsAgenda, "", "Menu;Contador", 0)                                                           \
    C(cdsConsFuncaoUsuario, "", "", 0)                                                             \
    C(cdsConEstado, "dspEstado", "", 0)                                                            \
    C(cdsRevendaEIS, "", "EMPRESA_OMBRIL;REVENDA_OMBRIL", 0)                                       \
    C(cdsUsuarioConUsuLog, "", "", SomenteLeitura)                                                 \
    C(cdsUsuarioConAlt, "", "", SomenteLeitura)                                                    \
    C(cdsServidorNFe, "", "", 0)                                                                   \
    C(cdsAuxiliar, "", "", 0)                                                                      \
    C(cdsDigitroStatus, "", "", 0)                                                                 \
    C(cdsBuscaCliente, "", "", 0)                                                                  \
    C(cdsDigitroAux, "", "Empresa;Revenda;CodFiscalOperacao", 0)                                   \
    C(cdsRealizaChamada, "", "Empresa;Revenda;CodFiscalOperacao", 0)                               \
    C(cdsContatosAbertos, "", "Empresa;Revenda;CodFiscalOperacao", 0)                              \
    C(cdsAcessoRapido, "", "", 0)                                                                  \
    C(cdsAprovAuto, "", "", 0)                                                                     \
    C(cdsUsuarioCon1, "", "", SomenteLeitura)                                                      \
    C(cdsPreparaCampos, "", "", 0)                                                                 \
    C(cdsPermissaoMenuA, "-", "", 0)                                                               \
    C(cdsPermissaoMenuB, "-", "", 0)                                                               \
    C(cdsPermissaoFuncao, "-", "", 0)                                                              \
    C(cdsMotivo1, "", "Empresa;Revenda", 0)                                                        \
    C(cdsICMSSimplesNac, "", "empresa;revenda", 0)                                                 \
    C(cdsMntAprovacao, "", "Empresa;Revenda;Aprovacao", 0)                                         \
    C(cdsConPortariaVD, "", "EMPRESA;REVENDA;PROPOSTA", 0)                                         \
    C(cdsAuxLogErro, "", "NumLog", 0)                                                              \
    C(cdsConsFornecedor, "", "", 0)                                                                \
    C(cdslocacoes, "", "EMPRESA;REVENDA;NOTA;SERIE;TRANSACAO;CONTADOR", 0)                         \
    C(cdsLogReserva, "", "", 0)                                                                    \
    C(cdsConsultaOperacoes, "", "", 0)                                                             \
    C(cdsMarcaCumpas, "", "", 0)                                                                   \
    C(cdsGrupoCumpas, "", "Empresa", 0)                                                            \
    C(cdsCodigoTributacaoSai, "", "EMPRESA", 0)                                                    \
    C(cdsCodigoTributacaoBonif, "", "EMPRESA", 0)                                                  \
    C(cdsCSTCBSIBS, "", "", 0)                                                                     \
    C(cdsCSTIS, "", "", 0)                                                                         \
    C(cdsUsuarioConfirmacaoEntrega, "", "", SomenteLeitura)                                        \
    S(sdsAux, "", "", 0)                                                                           \
    S(sdsAgendaPesquisa, "", "", 0)                                                                \
    S(sdsVerAprovacoes, "", "", 0)                                                                 \
    S(sdsDataHora, "", "", 0)                                                                      \
    S(sdsPosVenda, "", "", 0)                                                                      \
    S(sdsConPrecoCusto, "", "", 0)                                                                 \
    S(sdsMensagemRec, "", "", 0)                                                                   \
    S(sdsPecaSolicitada, "", "", 0)                                                                \
    S(sdsAuxNum, "", "", 0)                                                                        \
    S(sdsEnviaMensagem, "", "", 0)                                                                 \
    S(sdsFunAux, "", "", 0)                                                                        \
    S(sdsPosVenda2, "", "", 0)                                                                     \
    S(sdsAuxLigacao, "", "", 0)                                                                    \
    S(sdsLogMenu, "", "", 0)                                                                       \
    S(sdsGravaPecaPendente, "", "", 0)                                                             \
    S(sdsAAux, "", "", 0)                                                                          \
    S(sdsBAux, "", "", 0)                                                                          \
    S(sdsAuxiliar, "", "", 0)                                                                      \
    S(sdsDigitroAux, "", "", 0)                                                                    \
    S(sdsConsulta, "", "", 0)                                                                      \
    S(sdsDisponivel, "", "", 0)

// The general client data module of the framework. The main window creates
// its one instance (dmGeral) once the connection module has connected; on
// creation it binds every dataset to the application server and has the
// server create its counterpart, refusing to run against a server library
// of another version. ConexaoOK then finishes the connection for the whole
// framework. It hands out record numbers and the database's date and time,
// answers menu and function rights, switches the user's skin, adds fields
// to datasets, and reaches the rest of its server module through thin
// forwarders of the same names. UI thread only.
class TdmGeral : public QObject
{
    Q_OBJECT
public:
    // Binds the module (DataModuleCreate). An exception of the server call
    // that creates the server module reaches the creator.
    explicit TdmGeral(QObject *AOwner = nullptr);
    ~TdmGeral() override;
    TdmGeral(const TdmGeral &) = delete;
    TdmGeral &operator=(const TdmGeral &) = delete;

    static constexpr int SomenteLeitura = 1;

    // ---- Components (children of the module) ---------------------------------
#define OMBRIL_GERAL_CAMPO_C(Nome, Provedor, Parametros, Opcoes) TClientDataSet *Nome = nullptr;
#define OMBRIL_GERAL_CAMPO_S(Nome, Provedor, Parametros, Opcoes) TSQLDataSetVorn *Nome = nullptr;
    OMBRIL_DATASETS_GERAL(OMBRIL_GERAL_CAMPO_C, OMBRIL_GERAL_CAMPO_S)
#undef OMBRIL_GERAL_CAMPO_C
#undef OMBRIL_GERAL_CAMPO_S
    // Shows the server's error reports once the call that brought them is
    // over (1000 ms, off until a report arrives).
    TTimer *tmrMensagemErro = nullptr;
    // The application's skin switch: "UserSkin", skins off at creation.
    TSkinController *dxSkinController1 = nullptr;

    // ---- Fields ---------------------------------------------------------------
    std::unique_ptr<TdmGeralServerClient> xPbGeralSC;
    // When true, ConexaoOK shows no message when it fails.
    bool bPbNaoMostraTela = false;
    // The copy of a dataset's data taken before a delete; made anew for
    // every delete.
    std::unique_ptr<TClientDataSet> cdsLcDelete;
    // The last server error report; a new report overwrites only the
    // fields it carries.
    QString sPtForm, sPtMens, sPtSQL, sPtEmesage;
    int iPtUsuario = 0, iPtEmpresa = 0, iPtRevenda = 0;
    // Every report received and not shown yet, oldest first: a report that
    // arrives before the timer's tick waits its turn instead of replacing
    // the one before.
    std::deque<TRelatorioErroServidor> lstPbRelatoriosErro;

    // ---- Creation, binding and connection finishing ----------------------------
    void DataModuleCreate(QObject *Sender);
    // Binds every dataset to the server module, makes the proxy and has the
    // server create its module; a refused server library shows the
    // mismatch and asks the program to end. `apl` is not used.
    void SetaConexao(QObject *apl);
    void CriaProxy();
    // Finishes the connection for the framework: database driver, the
    // server-to-client callbacks, the SQL Server language and the server's
    // version, the keep-alive, the framework's defaults. One retry with the
    // older driver names; false (after "[Erro 2004] ...", unless
    // bPbNaoMostraTela) when that fails too. Never throws.
    bool ConexaoOK();
    void FinalizaGeral01();

    // ---- Server error reports (udmGeralMensagemErro.cpp) -------------------------
    // Takes one error report of the server's callback: its pairs set the
    // fields above (values as texts; PUsuario, PEmpresa, PRevenda decimal
    // integers, else EConvertError and nothing is taken), the report is
    // queued and the timer switched on.
    void RecebeRelatorioErro(const QJsonObject &PRelatorio);
    // Switches the timer off and shows every queued report, oldest first,
    // each with the session's date and time.
    void tmrMensagemErroTimer(QObject *Sender);
    // Records the error in GER_LOG_ERRO through the error window and shows
    // the window modally.
    void MensagemErro(const QString &PForm, const QString &PMens, const QString &PSQL,
                      const QString &PEmesage, int PUsuario, int PEmpresa, int PRevenda,
                      const QDateTime &PDataHora);

    // ---- Shared dataset handlers ----------------------------------------------
    void cdsPadraoAfterCacel(TDataSet *DataSet);
    void cdsPadraoAfterDelete(TDataSet *DataSet);
    void cdsPadraoAfterPost(TDataSet *DataSet);
    void cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                 TUpdateKind UpdateKind, TReconcileAction &Action);

    // ---- Record numbering and database time ------------------------------------
    int BuscaProximoNumero(int PEmpresa, int PRevenda, const QString &PTabela,
                           const QString &PCampo, int PIncremento);
    // PConexao is not passed on: the server numbers inside the session's
    // own open transaction.
    int BuscaProximoNumeroTran(QObject *PConexao, int PEmpresa, int PRevenda,
                               const QString &PTabela, const QString &PCampo, int PIncremento);
    // The database's date, the time of day dropped. Throws EConvertError
    // when the server's text is no date.
    QDateTime DataBD();
    QDateTime DataHoraBD(bool DataBanco, bool FusoHorario);
    QString SQLEmpresaRevenda(const QString &PListaEmpresas, const QString &PCampoEmpresa,
                              const QString &PCampoRevenda, int Opcao);
    // The dealership's file folder: its DIR_ARQUIVOS, the program's folder
    // when that is empty, empty for an unknown dealership.
    QString BuscaDirArquivo(int pfEmpresa, int pfRevenda);
    // Refuses a PROXIMO_NUMERO at or below the numbers the table already
    // uses, then audits the change.
    void cdsMntNumeradorBeforePost(TDataSet *DataSet);
    void cdsMntNumeradorBeforeDelete(TDataSet *DataSet);
    // Applies the deletion at once and audits it; a refused deletion is
    // undone.
    void cdsMntNumeradorAfterDelete(TDataSet *DataSet);

    // ---- Added and calculated fields ------------------------------------------
    void IncluiCampoInteiroCalculado(TDataSet *MDataSet, const QString &Nome,
                                     const QString &Rotulo);
    void IncluiCampoFloatCalculado(TDataSet *MDataSet, const QString &Nome, const QString &Mascara,
                                   const QString &Rotulo, int Precisao);
    void IncluiCampoStringCalculado(TDataSet *MDataSet, const QString &Nome, const QString &Rotulo,
                                    int Tamanho);
    void IncluiCampoDataCalculado(TDataSet *MDataSet, const QString &Nome, const QString &Rotulo);
    void IncluiCampoLargeIntCalculado(TDataSet *MDataSet, const QString &Nome,
                                      const QString &Rotulo);
    void IncluiCampoStringLookUp(TDataSet *MDataSet, TDataSet *LkMDataSet, const QString &Nome,
                                 const QString &Rotulo, const QString &CampoChave,
                                 const QString &LkCampoChave, const QString &LkCampoResultado,
                                 int Tamanho);
    void IncluiCampoDataSet(TDataSet *MDataSet, const QString &Nome, const QString &Rotulo);
    // The probe's columns as data fields of MDataSet (the probe selects no
    // rows). A column of a kind not foreseen shows "Campo do tipo [%s]
    // encontrado e não previsto!" and stops; the fields made before stay.
    void PreparaCamposSds(const QString &sPfComando, TDataSet *MDataSet, bool pJaAberto);
    bool EncontrouCampo(const QString &lista, const QString &Campo);

    // ---- Skins ---------------------------------------------------------------------
    // Reloads the skin list and applies the signed-in user's skin.
    void VerificaSkin();
    void TrocaSkin(const QString &pSkin);
    void CarregaSkin(const QString &pNome, const QString &pRecurso);
    // Null before the first VerificaSkin; stays the module's.
    TStringList *RetornaListaSkins() const
    {
        return sPvSkinList.get();
    }

    // ---- Pictures (udmGeralImagem.cpp) ------------------------------------------
    // Reduces the JPEG file CaminhoArquivo to a frame of largura by altura
    // on black and stores it, as a JPEG, in the blob field NomeCampo of
    // cds's current record, which is put into edit and left there for the
    // caller to post. Nothing for a dataset without records; "Arquivo não
    // encontrado." for a missing file. A file that does not decode as JPEG
    // raises EInvalidGraphic, the record left in edit and the field as it
    // was; so does a frame without pixels, which raises nothing.
    void ReduzImagemJPG(const QString &CaminhoArquivo, int altura, int largura, TClientDataSet *cds,
                        const QString &NomeCampo);

    // ---- Rights --------------------------------------------------------------------
    bool PermissaoMenu(int TagMenu);
    bool PermissaoMenu(int TagMenu, int empresa, int revenda);
    bool PermissaoFuncao(int PUsuario, int PFuncao);
    bool ValidaFuncao(int piEmpresa, int piRevenda, int piUsuario, int piFuncao);
    // Menu 56950 exists in GER_MENU.
    bool MenuAtivo();
    // The SQL condition that limits psCampoTransacao to the transaction
    // types the user may issue (the user's own list, or else the group's):
    // " [and] campo in ('V1','V2')", empty without a list or a user. A
    // failed query raises with the server's error text.
    QString TransacoesPermitidasGrupoUsuario(int piUsuario, const QString &psCampoTransacao,
                                             bool pbIncluirAndNoWhere);
    // Whether the user may issue every transaction of psTransacoes (codes
    // separated by blanks); a code must be a whole word of the allowed
    // list. The first refused code is named in an error message when
    // pbMostratrMensagem, followed by psComplementoMsg.
    bool ValidaTransacaoGrupoUsuario(int piUsuario, const QString &psTransacoes,
                                     bool pbMostratrMensagem, const QString &psComplementoMsg);
    // Records that the session's user opened Menu; never reports a failure.
    void GravaLogAcessoMenu(int Menu);

    // ---- Sign-in services (udmGeralEntrada.cpp) ----------------------------------
    // Whether the database is the production one: BASE_PRODUCAO of company
    // 1 against the cipher form of "DATABASE-ORACLEUSER" (upper case); an
    // empty stamp is written with it and counts as production.
    bool EhBaseDeProducao();
    // One JSON exchange with the suite's web API; the reply text (empty
    // when PMemoryRetorno takes it). HTTP failures raise. Request and reply
    // go to the server's monitor when it is on, except for authentication
    // routes, whose bodies (tokens, passwords) are never written anywhere.
    QString RequisicaoJSON(const QString &PUrl, const QString &PTipo, const QString &PCorpo,
                           bool PAjustaCodificacao, bool PAutenticaVornDMS,
                           QIODevice *PMemoryRetorno = nullptr);
    // A reply sent as a JSON string, unquoted, with "\r\n" made real.
    static QString TrataRetornoVornDMS(const QString &PRetorno);
    // Counts a wrong password of the user on the session's processing date
    // (the first of a new date starts again at 1) and, at pfLimiteSenhas,
    // blocks the user from the session's address. Tells the user how many
    // attempts remain, or that the user is blocked; false once blocked.
    // With the control off (pfUsaControleSenhas not "S") or no limit it only
    // shows "Usuário ou senha inválida." and writes nothing.
    bool GravaSenhaErrada(int pfUsuario, int pfLimiteSenhas, const QString &pfUsaControleSenhas);
    // Clears the user's count of wrong passwords; a block stays.
    void InicializaContagemSenha(int pfUsuario);
    // Asked of the server, which holds the history: false when the new
    // password (cipher form) is one of the user's last pfNroSenhas.
    bool VerificaUltimasSenhas(int pfUsuario, int pfNroSenhas, const QString &pfNovaSenha);
    // Records the user's password (cipher form) in the history. The server
    // writes it (a client's statement cannot), and only when it is the
    // password the user holds; a failed insert is not reported.
    void GravaHistoricoSenha(int pfUsuario, const QString &pfSenha);
    // Right after sign-in: opens the web application of the session's
    // system when the dealership runs it on the web; true when opened.
    bool AbrirWebControleMenus();
    // GER_CONTROLE_MENU holds the menu for the session's company and
    // dealership.
    bool MenuControlado(int menu);
    // Opens the web front end on a route, signed in with a token of the
    // session's company, dealership and login. The token travels on the
    // browser's command line, so it never carries the password.
    void AbreMenuWeb(const QString &sPfMenu, const QStringList &sPfParametros);
    // The token of AbreMenuWeb for a JSON text: its UTF-8 bytes in base64,
    // in lines of 76 characters joined by CR LF.
    static QString CodificaToken(const QString &json);

    // ---- Forwarders to the server module -----------------------------------------
    void SetsdsMenuAfterOpen(bool pbNulo);
    // Then applies the user's skin.
    void AtualizaVarLogin(int pUsuario, int pEmpresa, int pRevenda, const QString &pIP,
                          QString &pRamalUsuario, QString &pModalidade, QString &pTipoMarca,
                          int &pVendedorUsuario, int &pDepartamentoUsuario, int &pMecanicoUsuario);
    void AtualizaParametros(int &pClienteOSGarantiaFabrica, int &iDiasLembrar,
                            int &iDiasPreAgendado, int &iDiasToleranciaPre, int &iDiasToleranciaLem,
                            bool &pBuscarDados, QDateTime &pDataLembrar,
                            QDateTime &pDataPreAgendado, QDateTime &pDataToleranciaPre,
                            QDateTime &pDataToleranciaLem);
    void IntervaloMsgTimer(int pUsuario, bool &pAbreMensagem, bool &pAbreAutoriza,
                           bool &pAbreSolicita);
    void RegistraMonitor(const QString &sPfRegistro);
    bool MonitorAtivo();
    void GravaSisLogAsync(int PEmpresa, int PRevenda, int PUsuario, int PProcesso, int POperacao,
                          int PSeveridade, const QString &PDescricao);
    // The server's list followed by the program folder's libraries.
    QString ListaDLL();
    bool ValidaSenhaUsuario(int PUsuario, const QString &PSenha);
    int BuscaGerenteUsuario(int PUsuario);
    int BuscaUsuarioResgate(int iPfEmpresa, int iPfRevenda, int iPfUsuario);
    int BuscaVendedorPorUsuario(int Empresa, int Revenda, int Usuario, int &Departamento);
    int BuscaUsuarioPorVendedor(int Empresa, int Revenda, int Vendedor);
    bool PermiteAlterarPorTipoDocumento(const QString &psTipoDocumento,
                                        const QString &psPagarReceber, bool pbBotaoHabilitado,
                                        bool pbManutencaoTitulo, bool pbManutencaoOutra,
                                        int piUsuario, bool &pbExistemFuncoesComplementares,
                                        QString &psMsge);
    QString SelQueryStr(const QString &pCmd);
    int SelQueryInt(const QString &pCmd);
    void GravaMensagem(int UsuarioOrigem, int UsuarioDestino, const QString &Assunto,
                       const QString &Mensagem);
    void EnviaEmail(const QString &pAssunto, const QString &pMensagem, const QString &pDestinatario,
                    const QString &pAnexo, const QString &pEmailResposta,
                    const QString &pEmailCopia, const QString &pNomeConsultor);
    QString RetornaLogoCorpoEmail(int pEmpresa, int pRevenda, const QString &pConteudo);
    bool AchouDirNFe(QString &pPasta);
    bool AchouSchemaNfe();

    // Session values: each read and each write is a server call; the
    // module keeps no copy.
    bool AtendeLigacao();
    void SetAtendeLigacao(bool pValor);
    bool bPbFormularioEhNFe();
    void SetbPbFormularioEhNFe(bool pValor);
    int DDDLigacaoTelefonica();
    void SetDDDLigacaoTelefonica(int pValor);
    int NroLigacaoTelefonica();
    void SetNroLigacaoTelefonica(int pValor);
    QString sPbSerieNFe();
    void SetsPbSerieNFe(const QString &pValor);
    QString sPbSerieNFeContingencia();
    void SetsPbSerieNFeContingencia(const QString &pValor);
    QString sPbDepartamentoPromocao();
    void SetsPbDepartamentoPromocao(const QString &pValor);
    // The current call's area code and number, written through the two
    // properties (two server calls).
    void SetaLigacaoTelefonica(int DDD, int Numero);

    // ---- Approvals, commercial checks, parts and workshop checks -------------------
    // (udmGeralVerificacoes.cpp) The rules the sales, workshop and fiscal
    // screens ask before they let the user go on. Statement errors reach
    // the caller.

    // True when the approval's VAL_APROVADO covers pValor; otherwise warns
    // with the value, the approved value and the condition. pCondicao takes
    // no part.
    bool AutorizacaoLiberada(int pEmpresa, int pRevenda, int pAprovacao, int pCondicao,
                             double pValor);
    // True when the latest request of the contact and function was approved
    // with the same values (each value above 0 compared within 0.001). With
    // bPfVerificaTipoTela, a user whose requests do not go through the
    // approval screen gets false, and a request still waiting warns, names
    // its approver and sets bPfAguardandoAprovacao.
    bool SolicitacaoAprovada(int iPfEmpresa, int iPfRevenda, int iPfContato, int iPfFuncao,
                             int iPfUsuario, bool &bPfAguardandoAprovacao, double dPfVlrSolicitado,
                             double dPfVlrSolicitadoMO, double dPfPerSolicitado,
                             double dPfPerSolicitadoMO, bool bPfVerificaTipoTela);
    // The approving user; EConvertError when the request does not exist.
    int BuscaUsuarioAprovacao(int Empresa, int Revenda, int Contato, int Funcao, int Aprovacao);
    // Customer 0 or less: false without a query.
    bool ValidaClienteBloqueadoParaDesconto(int Cliente);
    void ValidaClienteBloqueadoParaDescontoAviso(int Cliente);
    // Each output is the user's column when it is above 0, else 0.
    void RentabilidadeMinAtacVarejPorUsuario(int iPfUsuario,
                                             double &dPfPerMargemMinRentAtacadoUsuario,
                                             double &dPfPerMargemMinRentVarejoUsuario);
    // The wholesale minimum in a wholesale department (of the session's
    // company and dealership), else the retail one.
    double RentabilidadeMinUsuarioDepartamento(int iPfUsuario, int iPfDepartamento);
    bool UtilizaServicoAutomatico(int AEmpresa, int ARevenda, bool AVeiculoNovo);
    // Empty when no mapping exists.
    QString RetornaTipoTransacao(int pfEmpresa, int pfRevendaOrigem, int pfRevendaDestino,
                                 const QString &pfTipoTransacaoOrigem);
    QString ObterDirFotoVei(int pEmpresa);
    QString RetornaCNPJAPlicacao();
    // Whether the database aggregates texts with LISTAGG; false without a
    // query on any database kind but ORACLE.
    bool UsaListag();
    void SetaNroCampanha(int pNroCampanha, const QString &pTipoCampanha);
    int BuscaNroCampanha(QString &pTipoCampanha);

    // The statement of the stored-goods sales of `item` (session company and
    // dealership) that still have quantity to deliver. Contato and tipo take
    // no part.
    QString VerificaArmazem(int Contato, int item, const QString &tipo);
    // The days allowed for reconditioned parts, or 999 when the document
    // holds none (types other than "A" and "F").
    int VerificaRecon(int Empresa, int Revenda, int Cliente, int Contato, const QString &tipo);
    // Empty when the warranty service may be closed, else the message (its
    // first line break a blank); with pPfMsg also shown. A standard time of
    // 0 or less counts as no completion.
    QString VerificaTempoServicoGarantia(int iPfEmpresa, int iPfRevenda, int iPfNroOS,
                                         int iPfServico, double dPfTPR, double dPfTempoAtual,
                                         const QString &sPfTipoServ, bool pPfMsg,
                                         const QString &sPfModelo, const QString &sPfMo);
    // Empty when every listed dealership classified its stock up to the
    // month before PDataFim, else the message that blocks the report. An
    // item that is no number is refused by the clause builder.
    QString BloqueiaRelPecas(const QDate &PDataFim, const QString &PRevendaRel,
                             const QString &PTipoRel);

    // Asks the server whether the typed invoice's number and series exist
    // for the supplier (filling the existing one's number, series and
    // supplier); true when the invoice must be refused. A user with
    // function 456 may go on after a Yes/No question (default No).
    bool ExisteNFMesmaNumeracaoSerieFornecedor(const QString &pNroNotaDigitada,
                                               const QString &pSerieNotaDigitada,
                                               const QString &pClienteNotaDigitada,
                                               QString &pNroNotaExistente, QString &pSerieExistente,
                                               QString &pCodFornecNotaExistente);
    // Shorter forms of server methods, with the usual defaults filled in.
    // Vlr_Peca 0 and Politica 0.
    int Desconto_Individual(int Item_Estoque, double Pct_Desconto, bool VerificarPermissaoItem,
                            int Nro_cliente, const QString &OrigemContato);
    // On the session's processing date.
    int ItemEmPromocao(int PEmpresa, int PRevenda, int CodigoInterno, double &PrecoPromocao);
    // On the session's processing date; the promotion price is discarded.
    int ItemEmPromocao(int PEmpresa, int PRevenda, int CodigoInterno);
    // On the connection module's server connection.
    void GravaContatoPosVenda(int Empresa, int Revenda, int Cliente, int Contato, int Usuario,
                              const QString &Tipo, const QString &Banco,
                              const QString &TipoServicoOS, const QString &TipoVeiculo,
                              const QString &pChassi);
    void FechaContatoPosVenda(int Empresa, int Revenda, int Contato, const QString &Banco,
                              int TipoPesquisa);

    // ---- Stock, prices, taxes, invoices, customers, credit, contacts and
    // calendar (udmGeralMetodosServidor.cpp) ------------------------------------
    // Forwarders that catch nothing. A connection argument is never sent
    // (the server works on the session's own); a date-time goes as the
    // program's date-time text; the callback a method takes is the
    // program's one for it.
    double MovimentaItem(QObject *PConexao, int PEmpresa, int PRevenda, int Codigo_Interno,
                         const QString &PCampo, const QString &Opcao, double Quantidade,
                         bool UsaTransacao);
    bool LancaEncerramentoItem(int PEmpresa, int PRevenda, int Codigo_Interno,
                               const QDateTime &pDataInicialMovimento, bool pEncerramento);
    int ImpressoraRomaneio(int Item_Estoque);
    int ItemSubstituido(int codempresa, int coditem);
    int ItemEmPromocao(int PEmpresa, int PRevenda, int CodigoInterno, double &PrecoPromocao,
                       const QDateTime &PData);
    bool ItemTributaIPI(int PEmpresa, int CodigoInterno);
    int Desconto_Individual(int Item_Estoque, double Pct_Desconto, double Vlr_Peca,
                            bool VerificarPermissaoItem, int Nro_cliente, int Politica,
                            const QString &OrigemContato);
    TDataPacket BuscaUltimaNotaCompra(int PEmpresa, int PRevenda, const QString &PCodigoProduto,
                                      const QString &PTipoProduto, const QDateTime &PDataEntSai);
    double CalculaCustoReposicao(int PEmpresa, int PRevenda, int Codigo_Interno);
    double CalculaCustoFidelidade(int PEmpresa, int PRevenda, int Codigo_Interno, double Perc_Lote,
                                  bool pGeral);
    void CalculaCustoFidelidadeDataset(TDataPacket &pCds);
    double CalculaPrecoCusto(int Empresa, int Revenda, int ItemEstoque,
                             const QString &TipoTransacao, int pCliente);
    double CalculaPrecoAcrescimo(int PEmpresa, int PRevenda, int PItemEstoque,
                                 const QString &PTipoTransacao, double PValor);
    // TipoItem travels as a one-character text.
    int RetornaCFO(int Empresa, int Revenda, const QString &UF, const QString &TipoTransacao,
                   int Cliente, int Tributacao, QChar TipoItem, const QString &UFForaMunicipio,
                   const QString &NCM, int PIndicadorPresenca, double EndClienteEmissaoNF);
    void RetornaPctPisPctCofins(int Empresa, int Revenda, const QString &UF,
                                const QString &TipoTransacao, int Cliente, int Tributacao,
                                const QString &TipoItem, const QString &UFForaMunicipio,
                                const QString &NCM, double &PctPISRefNCM, double &PctCOFINSRefNCM,
                                double &PBasePISNCM, double &PBaseCOFINSNCM);
    int RetornaCodTributacao(int Empresa, int Revenda, const QString &TipoTransacao,
                             int CodTributacao, int pCodCliente, const QString &NCM,
                             int PIndicadorPresenca);
    // The same, with the fiscal-benefit code handed back.
    int RetornaCodTributacao(int Empresa, int Revenda, const QString &TipoTransacao,
                             int CodTributacao, QString &vCodBeneficioFiscal, int pCodCliente,
                             const QString &NCM, int PIndicadorPresenca);
    int PegaCodTributacaoPeca(const QString &ItemEstoque, const QString &EntradaSaida,
                              double &PBasePis, double &PBaseCofins);
    QString RetornaCodigoCST(int PEmpresa, int PCodTributacao);
    QString RetornaSubstituicao(int PEmpresa, int PCodTributacao);
    double ArredondamentoISSQN(const QString &PArredondaISSQN, double PBaseISSQN,
                               double PAliquotaISSQN);
    double BuscaAliquotaICMS(int PCfop, int pEmpresa, int pRevenda);
    void CalculaImpostoNFAjuste(int PCodTributacao, int PCodFiscalOperacao, double PMargemLucro,
                                double PValor_Item, bool PEstPecas_St, const QString &PEntradaSaida,
                                const QString &PCalculaPisCofins, double PPctPis, double PPctCofins,
                                double PPercentPis, double PPercentCofins, double &PBaseICMS,
                                double &PAliqICMS, double &PValorICMS, double &PIsento,
                                double &POutros, double &PBaseICMSRet, double &PValorICMSRet,
                                double &PBaseICMS_Outros, double &PAliqICMS_Outros,
                                double &PValorICMS_Outros, double &PBasePis, double &PValorPis,
                                double &PBaseCofins, double &PValorCofins);
    void RetornaIndPresEConsFinal(int PEmpresa, int PRevenda, int PContato, int &PIndPres,
                                  QString &PConsFinal, const QString &PUFRevenda,
                                  bool &PEhZonaFrancaManaus);
    bool ExisteIndicadorPresenca(int PEmpresa, int PRevenda, int PContato);
    bool UtilizaNovaRefCTCFOP();
    QString RetornaCodBenefFiscalRBC(int pEmpresa, int pRevenda, int pCliente, int PCodTributacao,
                                     const QString &pTipoTransacao, const QString &pUF,
                                     const QString &PNCM, int PIndicadorPresenca);
    QString RetornaCodBenefCredPresumido(int pEmpresa, int pRevenda, int pCliente,
                                         int PCodTributacao, const QString &pTipoTransacao,
                                         const QString &pUF, const QString &PNCM,
                                         int PIndicadorPresenca);
    void CalculaValorCredPresumido(double pBaseICMS, double pAliqICMS, double pValICMS,
                                   int PCodFiscal, double &pAliqICMSEFetiva,
                                   double &pValCredPresumido);
    void AtualizaTotalOutros(const QString &PNrContato, const QString &PNrNota,
                             const QString &PTransacao, const QString &PSerie,
                             const QString &PBaseICMS, const QString &PValorICMS,
                             const QString &PIsento, const QString &POutros,
                             const QString &PBaseICMSRet, const QString &PValorICMSRet,
                             const QString &PBaseICMS_Outros, const QString &PValorICMS_Outros,
                             const QString &PBasePis, const QString &PValorPis,
                             const QString &PBaseCofins, const QString &PValorCofins,
                             const QString &PCustoComICMSRet, const QString &PCustoSemICMSRet,
                             const QString &PBaseICMSRetARecol, const QString &PValorICMSRetARecol);
    int BuscaFormularioNotas(const QString &PSaidaEntrada, const QString &POrigem);
    QString BuscaSerieNota(int CodFormulario);
    int BuscaNumeroNF(int PCodFormulario, const QString &PScan);
    void SubtraiQuantidadePecPecaDuasTributacoes(int Empresa, int Revenda, int NumeroNotaFiscal,
                                                 const QString &SerieNotaFiscal,
                                                 const QString &TipoTransacao, int Contador,
                                                 int ItemEstoque, int OrdemItemNf,
                                                 double quantidadeUtilizada);
    void SomaQuantidadePecPecaDuasTributacoes(int Empresa, int Revenda, int NumeroNotaFiscal,
                                              const QString &SerieNotaFiscal,
                                              const QString &TipoTransacao, int Contador,
                                              int ItemEstoque, int OrdemItemNf,
                                              double quantidadeDevolvida);
    bool ExclusaoItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao,
                        int NroLancamento);
    bool DevolveItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao, int NroLancamento,
                       double Quantidade);
    bool Orcamento_OperacoesNaPecPecaDuasTrib(int Empresa, int Revenda, int Contato,
                                              int NroOrcamento, int NroSolicitacao,
                                              int NroLancamento, int ItemEstoque,
                                              const QString &TipoOperacao);
    bool GravaPecaPendenteOS(int Empresa, int Revenda, int Contato, int Nro_Solicitacao,
                             int Nro_Lancamento, int Nro_OS);
    bool EncerrarOSPorSolicitacaoScania();

    QString BuscaNomeCliente(int Cliente);
    QString Procura_Telefones(const QString &ddd, const QString &telefone,
                              const QString &dddcelular, const QString &celular, int CodCli);
    QString Procura_Email(const QString &email_casa, const QString &email_trabalho, int CodCli);
    bool BloqueiaCondicaoZerada(int pContato);
    int ValidaClienteFaturamento(int Empresa, int Revenda, int Contato, int Nro_os, int ClienteFat,
                                 const QString &Tipo_Servico_os);
    bool VeiculoPossuiOSInternaAberta(const QString &psTipoTransacao, const QString &psChassi,
                                      QString &sPfMsge);
    int VerificaCreditoCliente(int Empresa, int Revenda, int Contato, int Contador, int Nro_OS,
                               int Cliente, int Status, const QString &Tipo_Servico_OS,
                               const QDateTime &DataProcessamento, const QString &BancoDados,
                               const QString &pParcelas);
    // The same, with the totals due and overdue handed back.
    int VerificaCreditoCliente(int Empresa, int Revenda, int Contato, int Contador, int Nro_OS,
                               int Cliente, int Status, const QString &Tipo_Servico_OS,
                               const QDateTime &DataProcessamento, const QString &BancoDados,
                               double &dPfTotPrazo, double &dPfTotVencido, const QString &pParcelas,
                               bool pConsideraContatoAtual);
    double BuscaValoresNaoFaturados(int pCliente, int pGrupo, int pcontato,
                                    bool pConsideraContatoAtual);
    // Puts a new client dataset, child of this module, into pDatset (before
    // the call, so a failed call leaves it there, closed), sends its empty
    // data and opens it on the packet that comes back. The caller may free
    // it; otherwise the module does.
    bool ValorTitulosAbertoMensal(TClientDataSet *&pDatset, int pCliente, int pGrupo);
    bool ConsultarAnaliseCreditoDeps(int piEmpresa, int piRevenda, int piCliente,
                                     double pdLimiteRequisitado, QString &psRetorno,
                                     bool pbVerificarUtilizaIntegracao);
    void GravaLimiteCredito(int piEmpresa, int piRevenda, int piCliente,
                            bool pbVerificaUtilizaIntegracao);
    int BuscaSituacaoAprovacao(int Empresa, int Revenda, int Contato, int Funcao, int &Aprovacao,
                               int Condicao, double Valor_aprovacao);
    int BuscaStatusLeads(int Status, const QDateTime &DtaContato);
    void GravaContatoPosVenda(QObject *Conexao, int Empresa, int Revenda, int Cliente, int Contato,
                              int Usuario, const QString &Tipo, const QString &Banco,
                              const QString &TipoServicoOS, const QString &TipoVeiculo,
                              const QString &pChassi);
    void FechaContatoPosVenda(QObject *Conexao, int Empresa, int Revenda, int Contato,
                              const QString &Banco, int TipoPesquisa);
    int GravaContatoCampanha(int Empresa, int Revenda, int Cliente, int Campanha, int Vendedor,
                             const QString &Descricao, const QString &Origem,
                             int pTipoRevisaoServico, const QString &pChassi, int pTipoContato,
                             int pSubTipoContato, int Ano_Agenda, int Mes_Agenda, int pFormaContato,
                             int pOrigemTrafego, int pPeriodoRespostaQues,
                             const QString &pQuestionarioResp, const QString &pDataInicialContato,
                             int pContatoReparoPendente, int pEmpresaReparoPendente,
                             int pRevendaReparoPendente);
    // The start date goes as the date alone, or empty when it is not after
    // day zero; the two enumerations as their ordinals.
    void DistribuiContatos(const TDataPacket &pClientes, const TDataPacket &pcdsVenCliente,
                           const TDataPacket &pVeiculos, const QString &psLcOrigem,
                           const QString &psLcChassi, const QString &pedtSelCampanha,
                           const QString &plstVendedorCampanha, const QString &psLcDescricao,
                           const QString &pDestino, const QString &pedtSelVendedorCampanha,
                           const QString &pedtDescricaoContatoGerado, int piLcTipoRevisaoServico,
                           int piLcTipoContato, int piLcSubTipoContato, int piLcFormaContato,
                           int piLcOrigemTrafego, int piLcAno, int piLcMes, int pCampanha,
                           bool pckbVerificarContatoAberto, bool pckbEncaminharUltimoUsuario,
                           const QDateTime &pDataInicialContato,
                           TTipoEncaminhamento TipoEncaminhamento,
                           TPrioridadeEncaminhamento PrioridadeEncaminhamento,
                           const QString &ListaDepartamentos);
    bool MostrarCampanhas();
    bool PossuiAtendimentoAberto(int Empresa, int Revenda, int Vendedor, const QString &Tipo,
                                 QString &contatos, int Cliente);
    bool UtilizaIntegracaoCentralTelefonica();
    void FechaContatoLigacaoTel(int Empresa, int Revenda, int Cliente, int Contato, int DDD,
                                int Telefone, const QString &Origem);
    double DiasUteisEmpRev(int Empresa, int Revenda, int Mes, int Ano);
    double DiasUteis(int Mes, int Ano);
    double DiasUteis(const QDateTime &DataIni, const QDateTime &DataFim);
    double DiasUteis(const QDateTime &DataRef);
    int NroFeriados(const QDateTime &DataIni, const QDateTime &DataFim);
    // The server's text read back as a date-time (EConvertError when it is
    // none).
    QDateTime CalculaDataValidade(int Empresa, int Revenda, int NroDias, const QDateTime &DataBase);

private:
    // The campaign in use, as SetaNroCampanha stored it.
    int Nro_Campanha = 0;
    QString Tipo_Campanha;

public:
    // ---- Audited registers, companies and dealerships (udmGeralCadastros.cpp) -----
    // Every register's change is audited (GravaLogAlteracao under its table
    // and key) and applied at once. A post's audit and apply run in one
    // server transaction, the session's when the caller holds one, else one
    // the before-post opens and the after-post ends as soon as the apply
    // answers (committed when nothing was refused, else rolled back before
    // any reconcile dialog shows), so a refused apply leaves no record of a
    // change that did not happen. Inside a caller's transaction the record
    // is written in it and stays there after a refusal: the caller undoes
    // it with its transaction. Deletes go through AplicaEAuditaExclusao.
    // Refusals show their message and abort silently.
    void cdsImpressoraBeforePost(TDataSet *DataSet);
    void cdsImpressoraBeforeDelete(TDataSet *DataSet);
    void cdsImpressoraAfterDelete(TDataSet *DataSet);
    // Shared by cdsMarca and cdsMarcaCumpas: each audits its own row.
    void cdsMarcaBeforePost(TDataSet *DataSet);
    void cdsMarcaBeforeDelete(TDataSet *DataSet);
    void cdsMarcaAfterDelete(TDataSet *DataSet);
    void cdsEstadoBeforePost(TDataSet *DataSet);
    void cdsEstadoBeforeDelete(TDataSet *DataSet);
    void cdsEstadoAfterDelete(TDataSet *DataSet);
    void cdsTipoViaBeforePost(TDataSet *DataSet);
    void cdsTipoViaBeforeDelete(TDataSet *DataSet);
    void cdsTipoViaAfterDelete(TDataSet *DataSet);
    // COBRA_TAXA "N", NFE_ENVIA_PDF as the session dealership's
    // (BuscaNfeEnviaPdf); also cdsCadDepartamento's and cdsConDepartamento's.
    void cdsDepartamentoAfterInsert(TDataSet *DataSet);
    void cdsDepartamentoBeforePost(TDataSet *DataSet);
    void cdsDepartamentoBeforeDelete(TDataSet *DataSet);
    void cdsDepartamentoAfterDelete(TDataSet *DataSet);
    // A null MODALIDADE becomes "V".
    void cdsCadDepartamentoBeforePost(TDataSet *DataSet);
    void cdsObservacaoPadraoBeforePost(TDataSet *DataSet);
    void cdsObservacaoPadraoBeforeDelete(TDataSet *DataSet);
    void cdsObservacaoPadraoAfterDelete(TDataSet *DataSet);
    // Shared by the five tax-code datasets.
    void cdsCodigoTributacaoBeforePost(TDataSet *DataSet);
    void cdsCodigoTributacaoBeforeDelete(TDataSet *DataSet);
    void cdsCodigoTributacaoAfterDelete(TDataSet *DataSet);
    // A database CHECK refusal (the text holds "CHECK" in any case) asks for
    // the complementary script instead of the reconcile dialog.
    void cdsCodigoTributacaoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                           TUpdateKind UpdateKind, TReconcileAction &Action);
    // EMPRESA the session's company, TIPO "C".
    void cdsDocumentoAfterInsert(TDataSet *DataSet);
    void cdsDocumentoBeforePost(TDataSet *DataSet);
    void cdsDocumentoBeforeDelete(TDataSet *DataSet);
    void cdsDocumentoAfterDelete(TDataSet *DataSet);
    void cdsICMSSimplesNacBeforePost(TDataSet *DataSet);
    void cdsICMSSimplesNacBeforeDelete(TDataSet *DataSet);
    void cdsICMSSimplesNacAfterDelete(TDataSet *DataSet);
    // Refuses to deactivate an item with active sub-menus (the edit is
    // cancelled), and to delete one with sub-menus or released to groups or
    // users.
    void cdsMenuBeforePost(TDataSet *DataSet);
    void cdsMenuBeforeDelete(TDataSet *DataSet);
    void cdsMenuAfterDelete(TDataSet *DataSet);
    void cdsEmpresaBeforePost(TDataSet *DataSet);
    void cdsEmpresaBeforeDelete(TDataSet *DataSet);
    void cdsEmpresaAfterDelete(TDataSet *DataSet);
    // Reopens the scrolled company's dealerships; the session's company is
    // that company only meanwhile and is restored on every path.
    void cdsEmpresaAfterScroll(TDataSet *DataSet);
    void cdsRevendaBeforeOpen(TDataSet *DataSet);
    void cdsRevendaAfterOpen(TDataSet *DataSet);
    void cdsRevendaAfterInsert(TDataSet *DataSet);
    // CNPJ, CNPJ root, chat integration fields, e-commerce price stamp, audit.
    void cdsRevendaBeforePost(TDataSet *DataSet);
    // The apply; only once it succeeded: the head office and the copy of the
    // parameters to the companies that duplicate this one (a failed copy is
    // reported with the server's text).
    void cdsRevendaAfterPost(TDataSet *DataSet);
    void cdsRevendaBeforeDelete(TDataSet *DataSet);
    void cdsRevendaAfterDelete(TDataSet *DataSet);
    void cdsRevendaAtualBeforePost(TDataSet *DataSet);
    void cdsRevendaAtualBeforeDelete(TDataSet *DataSet);
    void cdsRevendaAtualAfterDelete(TDataSet *DataSet);
    void cdsGrupoAfterScroll(TDataSet *DataSet);
    void cdsGrupoMenuBeforeOpen(TDataSet *DataSet);
    void cdsGrupoMenuAfterInsert(TDataSet *DataSet);
    // TIPO_MOTIVO "T" (cdsMotivo and cdsMotivo1).
    void cdsMotivoAfterInsert(TDataSet *DataSet);
    void cdsRomaneioUsuarioBeforePost(TDataSet *DataSet);
    // Also cdsAprovacoes' and cdsConAprovacao's: works on the posted
    // dataset; a field whose parameter that dataset lacks stays as it is.
    void cdsAprovacaoBeforePost(TDataSet *DataSet);
    void cdsMntAprovacaoBeforePost(TDataSet *DataSet);
    void cdsServidorNFeAfterInsert(TDataSet *DataSet);
    // Change logging off: rows edited locally are not held as pending.
    void cdsSemLogAfterOpen(TDataSet *DataSet);
    // The shared after-post step, then, while bPbAtualizaTelefone, the
    // customer's phone copied to the person's row.
    void cdsRealizaChamadaAfterPost(TDataSet *DataSet);
    // The call window's flag for the phone copy; no window of this system
    // sets it.
    bool bPbAtualizaTelefone = false;
    // "S" when the session dealership's NFE_ENVIA_PDF is "S", else "N"
    // (also without a row).
    void BuscaNfeEnviaPdf(QString &pNfeEnviaPdf);
    // Stamps the session dealership's e-commerce items, kits and integrated
    // groups with the database's time; outcomes are not checked.
    void MarcaAlteracaoPrecoEcommerce();
    // The companies that duplicate a master company (empty when none).
    static QList<int> EmpresasDuplicacao(int PEmpresaOrigem);
    // Copies the parameter columns of the origin row to the same dealership
    // of the destination company; false (the server's text kept for
    // GetMensagemErro) when the statement was refused.
    bool ReplicaParametrosRevenda(int PEmpresaOrigem, int PRevenda, int PEmpresaDestino);
    // The copy's statement for a database kind: "ORACLE" updates a join
    // view, any other kind uses UPDATE ... FROM.
    static QString SQLReplicaParametrosRevenda(const QString &PBanco, int PEmpresaOrigem,
                                               int PRevenda, int PEmpresaDestino);
    // The 306 parameter columns, in copy order.
    static const QStringList &ColunasParametrosRevenda();
    // The management-information link of a dealership: its own company and
    // dealership and the register's. No window of this system supplies
    // them, so the dealership's after-post does not call it.
    void AtualizaVinculoEIS(int PEmpresa, int PRevenda, int PEmpresaEIS, int PRevendaEIS);

private:
    // The audit of a post, in the transaction that the after-post ends.
    void AuditaPostagem(TDataSet *DataSet, const QString &tabela, const QStringList &campos);
    // Applies the posted change and ends the post's transaction; true when
    // nothing was refused (else the dataset is back in edit).
    bool AplicaPostagem(TDataSet *DataSet);
    // Rolls back a post's transaction that its post never reached.
    void DesfazTransacaoPendente();
    // The same, only when that dataset's post holds the transaction.
    void DesfazTransacaoDe(TDataSet *DataSet);
    // Wires the registers' handlers (called once by the constructor).
    void LigaEventosCadastros();
    // The dataset whose post holds a transaction of its own; null when none.
    TDataSet *FPostagemEmTransacao = nullptr;

    // Fills TServicosGerais for the connection area's audit writers.
    void OfereceServicosGerais();
    // The key fields of a numerator row.
    static QStringList ChaveNumerador();
    // The steps of ConexaoOK after the driver's name.
    void FinalizaConexao();
    // Makes the two server-to-client callbacks anew: the utility unit's
    // dialog callback and this module's, which also takes error reports.
    void RegistraCallbacks();
    // The menu packet of the signed-in user in `destino` (copied from
    // `outro` when that already holds it), indexed by IDX_CHAVE on `campos`.
    void CarregaPermissaoMenu(TClientDataSet *destino, TClientDataSet *outro, const QString &campos,
                              TIndexOptions opcoes);
    void NovoCampo(TDataSet *MDataSet, const QString &Nome, const QString &Rotulo, TFieldType tipo,
                   int tamanho, TFieldKind kind);

    // The web application of the next launch; empty: the principal one.
    QString sPvAplicacaoWeb;
    int iPvUsuarioMenu = -1;
    int iPvUsuarioFuncao = -1;
    int iPvUsuarioAnt = -1;
    QString sPvNomeUnitAnt;
    std::unique_ptr<TStringList> sPvSkinList;

    // ---- Web menus and the web front end (udmGeralWeb.cpp) ---------------------
public:
    // The menus that exist only in the web front end, ascending.
    static const int MenusSomenteWeb[309];
    // Before a desktop screen opens: true when the menu belongs to the web
    // front end (released by the web API or granted with privilege "L"),
    // which is then opened on it when bPfAbreNavegador; true as well, after
    // an error dialog, for a web-only menu the user cannot reach there.
    bool VerificaMenuWebEAbreNavegador(int iPfMenu, bool bPfAbreNavegador, int iPfMenuPai);
    // The web API released the menu to the user; names its web application
    // for the next launch. A menu number of the list that is not an integer
    // raises EConvertError.
    bool MenuDisponivelWEB(int iPfMenu, int iPfMenuPai);
    // The user has the menu with privilege "L" in GER_USUARIO_MENU.
    bool ForcarAberturaMenuWEB(int iPfMenu);
    // Loads the released menus once per company, dealership and user
    // (whatever the parent). A failed load is shown and keeps the list it
    // got, so no new request is made until one of the three changes.
    void CarregaMenusLiberadosWeb(int iPfMenuPai);
    // Loads the user's web grants once per company, dealership and user; a
    // failed query raises with the server's text.
    void CarregaMenusWebUsuario();
    // The web front end's build is more than ten days older than the
    // processing date. A failure is logged and counts as not outdated.
    bool VornDMSWebDesatualizado();
    // Opens the browser on pURL + pParametros, with no token; only http and
    // https addresses are handed to it.
    void AbrirNavegador(const QString &pURL, const QString &pParametros);
    // Opens the web screen that sets up the Microsoft OAuth 2.0 e-mail.
    void ConfiguracaoMicrosoftOAuth2();
    // Relays this module to the web client as a form question; its answer.
    int ShowModalVorn();
    // Tells the web API that an incoming invoice of a batch of NF-e XML
    // files was cancelled or deleted; false on any failure, shown nowhere.
    bool CancelaNotaEntradaLoteXml(const NotaFiscalModel &request);

    // The released menus; null before the first load.
    std::unique_ptr<TListaMenus> ListaMenusVornDMS;

private:
    // The address the web front end opens on: URLVornDMS-based `endereco`
    // with the external sign-in route and the session's token for the route.
    QString AlvoExternalLogin(const QString &endereco, const QString &pathFrontend) const;

    // Company, dealership and user of the released menus (iPvUsuarioAnt
    // above), and of the user's grants.
    int iPvEmpresaAnt = 0;
    int iPvRevendaAnt = 0;
    int iPvEmpresaMenuWeb = 0;
    int iPvRevendaMenuWeb = 0;
    int iPvUsuarioMenuWeb = -1;
    // The user's menus with privilege "L", indexed by IDX_CHAVE on MENU.
    std::unique_ptr<TClientDataSet> cdsPvMenuWeb;

    // ---- Stock movement overloads (udmGeralMovimentaItem.cpp) ----------------------
public:
    // The forms that fill defaults: without UsaTransacao it is true; without
    // a connection the connection module's (which is never sent).
    double MovimentaItem(int PEmpresa, int PRevenda, int Codigo_Interno, const QString &PCampo,
                         const QString &Opcao, double Quantidade);
    double MovimentaItem(int PEmpresa, int PRevenda, int Codigo_Interno, const QString &PCampo,
                         const QString &Opcao, double Quantidade, bool UsaTransacao);

    // ---- Grid layouts, grid text export and input helpers (udmGeralGradeTexto.cpp)
public:
    // The address with only ASCII letters, digits and "_.@-" kept, in order
    // and with their case; every other character (blanks, accents, other
    // signs) dropped.
    static QString RemoveCaracterEspecialEmail(const QString &Email);

    // The grids are only handed over to the components' adapters
    // (TControlesGeral); a missing adapter raises.
    //
    // Applies the session user's saved layout of the grid on that screen
    // unit (titles, widths, order, frozen columns). The rows of one user and
    // unit are kept between calls; a failed read raises with the server's
    // text and keeps nothing.
    void LeGrid(const QString &NomeUnit, TDBGridTrevask *XGrid);
    // Replaces the saved layout with the grid's current one; a column whose
    // row cannot be inserted is left out, silently. A blank unit saves
    // nothing.
    void SalvaGrid(const QString &NomeUnit, TDBGridTrevask *XGrid);
    // Deletes the saved layout; a refusal is shown and logged through the
    // error window.
    void RemoveGrid(const QString &NomeUnit, TDBGridTrevask *XGrid);
    // Writes the grid's visible columns, titles first, one line per record,
    // to a ";"-separated Windows-1252 file with CR LF line ends: in
    // PDiretorio (the file folder standing for the export folder) as
    // PArquivo.pExtensao (".txt" without one), or, without a folder, where
    // the export window says. The shorter forms use the export folder. A
    // value's ";" is dropped and its line breaks become blanks.
    void GeraTexto(TDBGridTrevask *grdAux, const QString &PArquivo);
    void GeraTexto(const QString &PExtensao, TDBGridTrevask *grdAux, const QString &PArquivo);
    void GeraTexto(const QString &PDiretorio, const QString &pExtensao, TDBGridTrevask *grdAux,
                   const QString &PArquivo);
    // The date typed in the control is a date. An empty control is no date,
    // silently; an invalid one is refused with "Data da geração inválida."
    // on every other check (the control's Tag keeps whether the last check
    // warned: 0 warns and sets 1, 1 is silent and sets 0); any other Tag
    // lets it pass.
    bool PeriodoOK(TDatePicker *DatePicker);

private:
    // The saved layouts of the user iPvUsuarioLeGrid on the unit
    // sPvNomeUnitAnt (upper case), both recorded on every read; null when
    // not read or dropped by a save or a removal.
    std::unique_ptr<TClientDataSet> cdsPvLeGrid;
    int iPvUsuarioLeGrid = -1;

    // ---- Online card payment, LGPD access log and partner web pages
    // (udmGeralPagamentoOnline.cpp, udmGeralLogLgpd.cpp, udmGeralParceiros.cpp)
public:
    // Opens the web front end's payment screen for the order's card
    // condition and waits while its window is open, repainting but taking no
    // user input; then tells whether the payment is complete. A negative
    // valorCond is refused with a warning. The waits for the browser and for
    // its window are bounded by the settings "PagamentoOnline/
    // EsperaNavegadorSegundos" (30) and "PagamentoOnline/
    // EsperaJanelaSegundos" (120); the wait while the window is open is not.
    bool PagamentOnline(int empresa, int revenda, int contato, int cliente,
                        const QString &TipoAtendimento, const QString &TipoServicoOS,
                        double valorTotal, double valorCond, const QString &sPfSolicitacoesOs,
                        bool pFrenteCaixa);
    // The sum of the order's conditions that are not card conditions (0
    // when not above 0, and for a type other than "B" or "O").
    // pTiposervicoOS takes no part.
    double ValorCondicoesNaoSaoCondicoesConnect(int pEmpresa, int pRevenda, int pContato,
                                                const QString &pTipoAtendimento,
                                                const QString &pTiposervicoOS);
    // The sum of the order's card conditions; pValTorTotal for a type
    // other than "B" or "O".
    double ValorCondicoesPosConnect(int pEmpresa, int pRevenda, int pContato, double pValTorTotal,
                                    const QString &pTipoAtendimento, int pNroOS,
                                    const QString &pTipoServicoOS);
    // Every card condition of the order has a paid online payment item
    // (status 3 or 5). False for a type other than "B" or "O" and when the
    // query fails.
    bool CondicoesPosConnectPagamentoCompleto(int pEmpresa, int pRevenda, int pContato,
                                              const QString &pTipoAtendimento,
                                              const QString &pTipoServicoOS);
    // The condition is referenced as a card payment of the dealership.
    bool CondicaoReferenciaPagtoCartao(int pEmpresa, int pRevenda, int pCondicao);

    // Opens the LGPD batch `Key` (nothing when it is open already).
    void CriaLogLgpd(int Key);
    // Appends a record to batch `Key`, opening it when another batch is
    // open; while no batch at all is open the record is dropped. A
    // PJSONDadosEnviados that is not a sent-data object is left out.
    void AdicionaLogLgpd(int Key, int PEmpresa, int PRevenda, int PUsuario, int PCliente,
                         const QString &PProcesso, const QString &PTipoDeInformacao,
                         const QString &PInstituicao, const QString &PCnpj,
                         const QString &PJSONDadosEnviados);
    // The JSON text of one sent-data object.
    static QString MontaDadosEnviadosLgpd(const QString &PNome, const QString &PEndereco,
                                          const QString &PCidade, const QString &PBairro,
                                          const QString &PUF, const QString &PCep,
                                          const QString &PTelefone);
    // Posts batch `Key` and closes it, posted or not. True only when the
    // batch held records and the web API accepted them (a 2xx reply).
    bool EnviaLogLgpd(int Key);
    // The customer number of a CPF; 0 when unknown or on any failure.
    int BuscaCodCliente(const QString &CPF);
    // A record's moment as DataEnvio carries it: "yyyy-mm-dd hh:nn:ss",
    // the date alone at midnight.
    static QString DataEnvioLgpd(const QDateTime &momento);

    // The F&I portal's base address; empty when the dealership does not use
    // it.
    QString BuscaURLAvonale(int pfEmpresa, int pfRevenda);
    // The salesman's CPF as a number (0 when unknown).
    qint64 BuscaCpfVendedor(int pfEmpresa, int pfRevenda, int pfVendedor);
    // Opens the F&I portal on a proposal ("I"), a simulation ("S"), the
    // monitoring ("M"), a new dispatcher order ("OD") or the dispatcher's
    // monitoring ("MD"). False with pfMensagem for missing configuration or
    // data and for any other type.
    bool IntegracaoFIAvonale(const QString &pfTipo, const QString &pfCnpjLoja, int pfVendedor,
                             int pfEmpresa, int pfRevenda, int pfProposta, bool pfMonitoracao,
                             QString &pfMensagem);
    QString BuscaURLCrossSellItau(int pfEmpresa, int pfRevenda);
    QString BuscaURLLeadsItau(int pfEmpresa, int pfRevenda);
    // Opens the bank's cross-selling dashboard for the dealership.
    bool IntegracaoItauPainelDeControle(int pfEmpresa, int pfRevenda, int pfUsuario,
                                        QString &pfMensagem);
    // Opens the bank's lead page with the customer to refer; every value
    // given is percent-encoded into the query.
    void IndiqueItau(int pfEmpresa, int pfRevenda, const QString &pfDMS,
                     const QString &pfIndicadorVenda, const QString &pfMomentoAtendimento,
                     const QString &pfCNPJPDV, const QString &pfCNPJCORBAN,
                     const QString &pfRazaoSocial, const QString &pfFantasia,
                     const QString &pfMunicipio, const QString &pfUF, qint64 pfCPF,
                     const QString &pfNome, const QString &pfTelefone, const QString &pfEmail,
                     const QDate &pfDataNascimento, const QDate &pfDataRenovacaoSeguro,
                     const QString &pfPossuiSeguro, int pfAno, const QString &pfMarca,
                     const QString &pfModelo, const QString &pfChassi, const QString &pfPlaca);
    // Hands an http or https address to the desktop's browser; anything
    // else is refused (false).
    bool ExecutaShell(const QString &pfComando);

private:
    // The open LGPD batches by key; null while none is open.
    std::unique_ptr<std::map<int, std::unique_ptr<TGerLogLgpdContainer>>> LogContainer;
    // ---- Period movements, saved screen state and transfer files
    // (udmGeralPeriodo.cpp, udmGeralConfTela.cpp) ------------------------------------
public:
    // Records a movement of the period (company, dealership, menu, dates)
    // with the letter psStatus: "F" stores the export file pArquivo and sets
    // the period's status to "F"; "G" stores PForm's control state and the
    // rows of its grids, logs the controls changed since the previous state
    // and sets the status to "A"; "A" and "C" only set the status of an
    // existing period. Another letter does nothing. The whole save is one
    // step, a server transaction of its own or, when the caller holds one, a
    // savepoint of the caller's transaction: a failure leaves every period
    // table as it was (the caller's earlier work and its transaction stay)
    // and reaches the caller with the server's text. With pExibeTela a
    // waiting window shows meanwhile.
    void SalvaPeriodo(int piEmpresa, int piRevenda, int piMenu, const QDate &pdDataInicio,
                      const QDate &pdDataFim, const QString &psStatus, QWidget *PForm,
                      const QString &pArquivo, bool pExibeTela);
    // Writes the newest stored export file of the period (status "F") into
    // the folder; the written path, or empty for a blank folder, no file, or
    // a stored name that is blank or would leave the folder.
    QString BaixaArquivoPeriodo(int piEmpresa, int piRevenda, int piMenu, const QDate &pdDataInicio,
                                const QDate &pdDataFim, const QString &pCaminhoArquivo);
    QString BaixaArquivoPeriodo(double pdID_PERIODO_MOVIMENTACAO, const QString &pCaminhoArquivo);
    // The newest period's status letter, cancelled periods included; empty
    // when there is none.
    QString BuscaSituacaoPeriodo(int piEmpresa, int piRevenda, int piMenu,
                                 const QDate &pdDataInicio, const QDate &pdDataFim);
    // Restores PForm from the period's newest saved state; the name of the
    // last control set, empty when nothing was saved. A radio group or spin
    // edit value that is no number raises.
    QString CarregaConfTelaPeriodo(int piEmpresa, int piRevenda, int piMenu,
                                   const QDate &pdDataInicio, const QDate &pdDataFim,
                                   QWidget *PForm);
    // The value of the component's entry in a control-state text; empty
    // when it has none.
    QString LeValor(const QString &ComponentName, const QString &Config);
    // Sets one component from its saved value (Config: the whole
    // control-state text, which a check-list box reads per item). A value
    // that cannot be applied leaves the component as it was, silently.
    void ConfiguraComponente(QObject *Component, const QString &ValorComp, const QString &Config);
    // Restores PForm from the period's newest saved state through
    // ConfiguraComponente; reports nothing.
    void CarregaConfTelaPeriodoExt(int piEmpresa, int piRevenda, int piMenu, const QDate &pdDataIni,
                                   const QDate &pdDataFim, QWidget *PForm);
    // Writes the period's newest saved state into a transfer file (none is
    // written when there is no state); pLimpaTabelas then removes the
    // period's saved states. Errors are shown.
    void GravaConfig(const QString &Arquivo, int piEmpresa, int piRevenda, int piMenu,
                     const QDate &pdDataIni, const QDate &pdDataFim, QWidget *PForm,
                     bool pExibeTela, bool pLimpaTabelas);
    // Restores PForm from a transfer file; a missing file does nothing.
    void CarregaConfig(const QString &Arquivo, QWidget *PForm, bool pExibeTela);
};

// The module's one instance, set by its creation and cleared by its end.
extern TdmGeral *dmGeral;

// The general module's server-to-client callback, which also takes the
// server's error reports; made each time the connection is finished and
// handed to the server methods that take a callback. Null until then.
extern TDBXCallback *CallbackMensagemGeral;

// The server's date-time text read with the program's format settings
// (EConvertError when it is none); with `soData` the time of day is
// dropped.
QDateTime TextoParaDataHora(const QString &texto, bool soData = false);
