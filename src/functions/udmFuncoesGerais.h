#pragma once

#include "DBTypes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class EReconcileError;
class QWidget;
class ILayoutTXT;
class IPelvaroAPI;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TSQLDataSetVorn;
class TStringList;
class TdmFuncoesGeraisServerClient;
class TRegistry;

// The day boundary DateTimeToSQLDateTime adds to a date-time.
enum TDateOpc { doNone, doBeginDay, doEndDay };

// The kind of personal value RetornaAnonimizado masks.
enum TTipoCampoAnonimizacao {
    tcaEndereco,
    tcaNomes,
    tcaCPF,
    tcaFoneCelular,
    tcaPlacaVeiculo,
    tcaChassi
};

// The client data module of general functions. The main window creates its
// one instance (dmFuncoesGerais) after the general data module and before
// the parts data module; on creation it binds its datasets to the shared
// connection, makes its server proxy and has the server create its
// counterpart, refusing to run against a server library of another
// version. The sign-in then asks it for the installation's four-decimal
// setting and the check of the program's version. Most of its server
// methods are reached through thin forwarders of the same names. UI thread
// only.
class TdmFuncoesGerais : public QObject
{
    Q_OBJECT
public:
    explicit TdmFuncoesGerais(QObject *AOwner = nullptr);
    ~TdmFuncoesGerais() override;
    TdmFuncoesGerais(const TdmFuncoesGerais &) = delete;
    TdmFuncoesGerais &operator=(const TdmFuncoesGerais &) = delete;

    // ---- Components (children of the module) ---------------------------------
    TClientDataSet *cdsAux = nullptr;
    TClientDataSet *cdsAux2 = nullptr;
    TClientDataSet *cdsRateio = nullptr;
    TClientDataSet *cdsEnviaSMS = nullptr;
    TSQLDataSetVorn *sdsAux = nullptr;
    TSQLDataSetVorn *sdsAux2 = nullptr;
    // In-memory datasets, no provider (their fields are made by the
    // operations that use them).
    TClientDataSet *cdsCamposArquivo = nullptr;
    TClientDataSet *cdsParametrosRel = nullptr;
    TClientDataSet *cdsRelCheckListInspecao = nullptr;
    TClientDataSet *cdsPlanilhaExcel = nullptr;

    // ---- Public fields ------------------------------------------------------------
    QString CamposTabelaMaster, CamposTabelaDetalhe;
    QString CaminhoeNomeArquivo;
    QString sPbNomeArquivo;
    bool bPbMontaSQLMostraMarca = false;
    std::function<void()> vGetFuncaoCarregaTabelaDetalhe;
    QString sPbSQLValCustoContabil;
    std::unique_ptr<TdmFuncoesGeraisServerClient> xPbFuncoesGeraisSC;

    // ---- Creation and binding ------------------------------------------------------
    void DataModuleCreate(QObject *Sender);
    // Binds every dataset to the server module, makes the proxy and has the
    // server create its module; a refused server library shows the
    // mismatch and asks the program to end. `apl` is not used.
    void SetaConexao(QObject *apl);

    // The company and dealership for which the third-party transactions
    // were last loaded (-1 and "-1" after binding).
    int EmpresaA() const { return FEmpresaA; }
    const QString &RevendaA() const { return FRevendaA; }

    // ---- Sign-in ---------------------------------------------------------------------
    void PovoaUsa4CasasDecimais();
    // Sends pAplicacao, or when it is empty the running program's file name
    // in upper case, with the version; a refused version raises with the
    // server's text.
    void VerificaVersao(const QString &pVersao, const QString &pAplicacao = QString());

    // ---- Shared dataset handlers ------------------------------------------------------
    void cdsPadraoAfterPost(TDataSet *DataSet);
    void cdsPadraoAfterCancel(TDataSet *DataSet);
    void cdsPadraoAfterDelete(TDataSet *DataSet);
    void cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                 TUpdateKind UpdateKind, TReconcileAction &Action);

    // ---- Audit and error logs (udmFuncoesGeraisLog.cpp) ------------------------------
    // The writers of LogCadastros.h, reached through the module.
    bool GravaLogAlteracao(TDataSet *DataSet, const QString &sPfTabela, const QString &sPfChave,
                           const QString &sPfTipo, int pEmpresa, int pRevenda);
    void GravaLogAlteracaoBeforePost(TDataSet *DataSet);
    void GravaLogAlteracaoAfterDelete(TDataSet *DataSet);
    bool GravaLogErro(int PUsuario, const QString &PFormulario, const QString &PEMessage,
                      const QString &PSQL, const QString &PMensagem, int PEmpresa, int PRevenda,
                      const QString &pVornDMS);

    // ---- Forwarders to the server module -------------------------------------------
    QString BuscaDescricaoFuncao(int pfFuncao);
    bool BuscaMenuLiberado(int PMenu, int PUsuario);
    QString VerificaEmpresaRevenda(const QString &sPfCampo, const QString &sPfEmpresaRevenda,
                                   int iPfMenu, int iPfUsuario);
    void VerificaTablespaces();
    void VerificaCertificados();

    // ---- Invoice images, forbidden texts, ICMS exemption reasons ---------------------
    // (udmFuncoesGeraisDanfe.cpp)
    // Keeps a copy of PArquivoOrigem in the dealership's image folder as
    // <document><sep><note><sep><series><sep>Danfe<extension>, replacing an
    // older copy; the name is left in sPbNomeArquivo. False when the folder
    // is not set (after telling the user), the source is missing, the name
    // would leave the folder, or the copy fails.
    bool GravaArquivoDanfe(const QString &PArquivoOrigem, int PCliente, const QString &Pnota,
                           const QString &PSerie);
    // Hands a file of the image folder to the desktop. True for an empty
    // name (nothing to show) and when the desktop took the file; false when
    // the folder is not set, the file is missing, the name leaves the
    // folder, or the file is no plain non-executable file.
    bool VisualizaArquivoDanfe(const QString &PNomeArquivo);
    // True, after warning the user, when pCampo holds pCaracter; an empty
    // pCaracter is never found.
    static bool ProcuraStringEmString(const QString &pCampo, const QString &pCaracter);
    // True when the exemption reason is accepted for every ICMS CST of
    // sPCST that restricts reasons (20, 30, 40, 70); otherwise false with
    // the reason and the accepted ones told in sPErro.
    static bool VerificaMotivoDesoneracaoPorCST(const QString &sPCST,
                                                const QString &sPMotivoDesoneracao,
                                                QString &sPErro);

    // ---- Dealer numbers and document formats (udmFuncoesGeraisFormatos.cpp) ----------
    // Empty when valid.
    static QString ValidarFormatoAnoMes(const QString &sPfAnoMes);
    // The problems found, each on its own line after a LF and followed by
    // sMsg; empty when none.
    static QString ValidarNumeroDN(const QString &sNumeroDN, const QString &sDigitoDN,
                                   const QString &sMarca, bool bExibeMensagem, const QString &sMsg);
    static QString FormataNumeroDN(const QString &sPvNumeroDN, const QString &sPvDigitoDN,
                                   bool bFormata);
    // Raises EConvertError for a number that is no integer.
    static QString ExtraiDigito7DoNumeroDN(const QString &sPfNumeroDN);
    static QString IncluiDigito7NoNumeroDN(const QString &sPfNumeroDN, const QString &sPfTabela);
    static QString FormataCNPJCPF(const QString &sPfCNPJCPF);
    static QString RetiraZeros(const QString &Codigo);
    static QString RetiraBarras(const QString &Codigo);
    static QString RetiraEspacos(const QString &Codigo);
    static QString RetiraPontos(const QString &Codigo);
    static QString Retiratraco(const QString &Codigo);
    // ---- Text layouts and the payroll client (udmFuncoesGeraisLayout.cpp) ---------
    // Both hold no state of the module, so tools build layouts without one.
    static std::shared_ptr<ILayoutTXT> CriaLayoutTXT(const QString &Separador);
    // The payroll movement layout: ";" and its twelve columns.
    static std::shared_ptr<ILayoutTXT> CriaLayoutTXTPelvaro();
    std::shared_ptr<IPelvaroAPI> CriaPelvaroAPI();

    // ---- Scheduled reports (udmFuncoesGeraisAgenda.cpp) -------------------------------
    // The GER_AGENDAMENTO row of Menu and Contador holds the state of the
    // report panel PPai of PForm (the control-state text of
    // TEstadoControles, scheduled-report form). With PGravar it is written
    // (inserted when missing; the scheduling columns FREQUENCIA,
    // DIA_GERACAO, HORA_GERACAO, DIRETORIO and PERIODO only then), without
    // it the row is deleted when it exists. Server errors reach the caller.
    void GravaAgenda(QWidget *PForm, QWidget *PPai, bool PGravar, int Contador, int Menu,
                     const QString &Botao);
    // Puts the saved state back onto the panel's controls and sets the
    // session's ProcessoAgenda (-1 for a null PROCESSO); a missing row
    // changes nothing.
    void RestauraAgenda(QWidget *PForm, QWidget *PPai, int Contador, int Menu);
    // Moves the panel's period dates forward for a run today after one on
    // DataAnt, by the period code Tipo ("AU", "ME", "MD", "AM", "AD", "AC").
    void AtualizaDatas(QWidget *PForm, QWidget *PPai, const QString &Tipo,
                       const QDateTime &DataAnt);
    // The control-state text last built or loaded by the routines above.
    const QString &ConfigAgenda() const { return Config; }
    // ---- Companies (udmFuncoesGeraisEmpresas.cpp) ------------------------------------
    // The companies that duplicate a master company: the numbers of its
    // EMPRESAS_DESTINO in order, a piece that is no number as 0; empty when
    // the company is not a master or lists none.
    static QList<int> EmpresasDuplicacao(int PEmpresaOrigem);
    // ---- SQL and text helpers, Oracle client language, validations, LGPD masking ---
    // (udmFuncoesGeraisTextos.cpp, udmFuncoesGeraisNLS.cpp,
    // udmFuncoesGeraisValidacoes.cpp, udmFuncoesGeraisLGPD.cpp)
    // The literal of the session's database kind for ADateTime plus 00:00:00
    // or 23:59:59; the time of day ADateTime carries stays in the sum.
    static QString DateTimeToSQLDateTime(const QDateTime &ADateTime, TDateOpc AOpc);
    // From entries "company.dealership" joined by Separador: with Opcao 0
    // the pairs as "(E = c and R = d)" joined by " or "; with 1
    // "E in (c,...)"; otherwise the bare list of companies. An entry without
    // "." is a company alone. The company, and with Opcao 0 the dealership,
    // must be whole numbers, else std::invalid_argument and nothing is built.
    static QString SQLEmpresaRevenda(const QString &PListaEmpresas, const QString &PCampoEmpresa,
                                     const QString &PCampoRevenda, int Opcao,
                                     const QString &Separador);
    static QString SQLChaveComposta(const QString &PLista, const QString &PCampos,
                                    const QString &SeparadorCampos,
                                    const QString &SeparadorRegistros, const QString &PFormato);
    // Text of several composite keys to one composite-key text ("<|>"
    // between fields) per record; the list belongs to the caller.
    static QStringList SeparaCamposChave(const QString &XStr, const QString &SeparadorRegistros,
                                         bool aspasSimples, const QString &SeparadorCampos);
    static QString AgrupaCamposChave(const QStringList &XStrs, const QString &separadorRegistros,
                                     bool entreAspas, const QString &separadorCampos);
    // Year at characters 1-4 (1980 when no number), month at 6-7 and day at
    // 9-10 (1 when no number); EConvertError when they form no date.
    static QDate StrParaData(const QString &pTexto);
    static QByteArray ReplaceString(const QByteArray &Value, const QByteArray &Search,
                                    const QByteArray &Replace);
    // The ";"-separated pieces of the trimmed text, untrimmed, empty ones
    // kept (used by the record selection).
    static void SeparaListaPontoVirgula(const QString &texto, QStringList &lista);
    // The signed-in dealership's time-zone offset in minutes: its
    // FUSO_HORARIO, or the machine's active bias when that is 0, null or the
    // dealership has no row (used by the NF-e events).
    int BuscaFusoHorarioRevenda();
    // The machine's active time-zone bias in minutes; pBias keeps its value
    // when the registry key cannot be opened.
    static void BuscaBiasFusoHorario(int &pBias);
    // The general data module's web-menu check with the same arguments.
    bool VerificaMenuWeb(int iPfMenu, bool bPfAbreNavegador, int iPfMenuPai);

    // With an Oracle database, warns about and rewrites every NLS_LANG of
    // the Oracle client keys whose language and territory are not
    // AMERICAN_AMERICA, keeping the character set.
    static void VerificaNLSLang();

    // 0 valid (or exempt for brand types "Q" and "T"), 2 not 17 characters,
    // 3 a forbidden character.
    static int ChassiValido(const QString &chassi);
    static bool ChecaCEP(int pfCep, const QString &pfEstado);
    static QString FaixaCEPValidos(const QString &pfEstado);
    static bool ValidaMarca();

    static QString RetornaAnonimizado(const QString &sPbInformacao, TTipoCampoAnonimizacao iPbTipo);
    static QString AjustaNomeClienteLGPD(const QString &pNome, const QString &sLcMarca);
    static QString AjustaPlacaLGPD(const QString &Placa);

    // ---- Sales, workshop and budget checks; fiscal predicates and codes --------------
    // (udmFuncoesGeraisChecagens.cpp, udmFuncoesGeraisFiscais.cpp)
    // The payment conditions of a workshop service (by contact) or, when a
    // proposal is given, of that vehicle proposal, restricted by kind ("D"
    // not cash, "B" not cash and blocking credit, "A" advance kinds, other
    // all). 0 when neither is given; std::invalid_argument when one given
    // is no whole number.
    int VerificaCondPagto(const QString &sPfTipoDeConsulta, const QString &sPfNrContato,
                          const QString &sPfNrProposta);
    bool AdiantamentoReferenciadoOK(const QString &sPfChaveRef, const QString &sPfNrContato,
                                    const QString &sPfNrProposta);
    // The diagnostic-code grid: rows with TIPO_DTC and DTC1 to DTC6.
    static bool VerificaDTC(TClientDataSet *dPfCdsGrid);
    static void AtualizaDTC(TClientDataSet *dPfCdsGrid, TClientDataSet *dPfCdsDestino, int iPfNroOS,
                            int iPfNroLinha);
    void AtualizaPedidoSalesFord(int pEmpresa, int pRevenda, int pPedido, const QString &pStatus);
    // True when every invoice of the operation that is neither cancelled
    // nor an exit is authorised (an invoice not yet sent is not).
    bool NotasOrigemValidadasSefaz(int pfEmpresa, int pfRevenda, int pfOperacao);
    double VerificarValorDisponivelEmpenho(int iOrigem, int iDepartamento, int icliente,
                                           int iEmpresa, int iRevenda, double dValorSol,
                                           int &iOrcamento);

    static bool EntraComValoresRTCNaRetaguarda(const QString &sPfModadlidade,
                                               const QString &sPfTipoNotaCredDeb);
    bool EhNDAntecipacaoPagto(int pEmpresa, int pRevenda, const QString &sPfChaveRef);
    // Whether a company sends CBS, IBS and IS (used by the tax-reform
    // movement); any failure of the parameter's query gives false.
    bool EnviaCBSIBSSimplesNacional(const QString &sPfEnquadradoNoSimples,
                                    const QString &sPfLucroPresumido, int iPfCodRegimeTributario);
    // Empty unless the column is one of GER_CST's and the code digits only.
    QString BuscaStringNaGer_CST(const QString &sPfImposto,
                                 const QString &sPfCOD_CLASSIF_CBSIBS_Atual,
                                 const QString &sPfField);
    // False for a code that is not digits only.
    bool TestaSomarAoTotalNF(const QString &pCodCFO);
    bool ClienteAptoParaDifal(int PCliente);
    // EConvertError for a CST that is no number.
    static QString RetornaNatBCCreditoPISCOFINSPorRegra(const QString &sPfCST);
    static QString RetornaBlocoPisCofins(const QString &sPfModeloDoc, const QString &sPfCFOP);
    static bool VaiParaC500(const QString &sPfModelo, const QString &sPfCFOP);
    QString RetornaCodigoMD5();
    static QString DefineNumeroNota(const QString &sPfNumeroNF);
    static void CalculaValorICMSRetido(
        const QString &PPara_ICMS_Retido, double Quantidade, double Valor_IPI,
        double Pct_Margem_Lucro, double Base_ICMS_Retido, double Valor_Total_Item,
        double Aliquota_ICMS, double Aliq_ICMS_Retido, double ICMS_Interestadual,
        double &BaseF_ICMS_Retido, double &Valor_ICMS_Retido, double &Valor_ICMS_Operacao_Propria,
        double &PValFCP, const QString &PSuframa, double ValTotItemICMSNormal,
        double PPctCargaTribMedia, bool PUtilizaSuframaNordeste, const QString &PSomaIPIICMSCalcST,
        double PctBaseICMSRetido, const QString &PUFCliente, double PPctFECP, double PAliqFCPST,
        bool PbFCPCompoeICMSSTDIFAL, const QString &PEhOrgaoPublico, bool PbSomaICMSSTBasePCC,
        double PValICMSComoDesconto, int PNroOS, const QString &PConsumidorFinal);
    static void CalculaValorICMSRetidoOP(double quantidade, double Base_ICMS_Operacao_Propria,
                                         double Valor_Total_Item, double Pct_Margem_Lucro,
                                         double Aliquota_ICMS_Ret, double &Basef_ICMS_Retido,
                                         double &Valor_ICMS_Retido,
                                         double &Valor_ICMS_Operacao_Propria);

    // ---- Record selection and report text export -------------------------------------
    // (udmFuncoesGeraisSelecao.cpp, udmFuncoesGeraisExportacao.cpp)
    // Shows the rows of SqlString in the record-selection window and leaves
    // the chosen rows' composite keys (the columns of CampoChave, named by
    // their titles, joined by "<|>") in SeleStList; true when the user
    // confirmed. A TituloJanela beginning with "NOTMULT" asks for single
    // selection; in multiple selection the keys that arrive in SeleStList
    // show checked (case ignored). Cancelled, SeleStList keeps its keys,
    // sorted. A width in ListaTitulos that is no whole number raises
    // EConvertError.
    bool SelecionaRegistros(const QString &SqlString, const QString &CampoChave,
                            const QString &TituloJanela, const QString &ListaTitulos, int SeleIndex,
                            TStringList &SeleStList);
    bool SelecionaRegistros(const QString &SqlString, const QString &CampoChave,
                            const QString &TituloJanela, const QString &ListaTitulos,
                            TStringList &SeleStList);
    // The next SelecionaRegistros only shows its rows for confirmation, in
    // single selection, with ATextoJanela (or "Confirme os dados") as caption.
    void ApenasConfirmaMultiSelecaoRegistros(const QString &ATextoJanela);
    // cdsCamposArquivo empty, with ORDEM and CAMPO, in ORDEM order.
    void CriaDatasetCamposArquivo();
    // Lets the user choose the exported fields of dtsTabela; the choice
    // ('A','B', "Cancelou" or empty) goes into CamposTabelaMaster or, when
    // not TabelaMaster, CamposTabelaDetalhe.
    void SelecionaCamposArquivo(TDataSet *dtsTabela, bool TabelaMaster, const QString &NomeTabela);
    // Write the chosen fields of the report's rows as a ";"-separated
    // Windows-1252 text file with CR LF lines. An empty file name warns and
    // writes nothing. This form honours CaminhoeNomeArquivo and reports a
    // file it cannot create ("[Erro 2633]", then EAbort); TabelaDetalhe has
    // no effect in it nor in the next.
    void GeraTextoRelatorios(TDataSet *dtsTabelaMaster, bool TabelaDetalhe);
    // PedeNomeArquivo asks for the file even when the export folder is set.
    // A file that cannot be created raises EInOutError (also in the next).
    void GeraTextoRelatorios(TDataSet *dtsTabelaMaster, bool TabelaDetalhe, bool PedeNomeArquivo);
    // With TabelaDetalhe, each master line is followed by the lines of
    // dtsTabelaDetalhe from its current row on, after FuncaoCarregaTabelaDetalhe
    // has loaded them for the master row.
    void GeraTextoRelatorios(TDataSet *dtsTabelaMaster, bool TabelaDetalhe,
                             TDataSet *dtsTabelaDetalhe,
                             const std::function<void()> &FuncaoCarregaTabelaDetalhe);
    // Tax-reform CST lookups and checks, fiscal model code
    // (udmFuncoesGeraisReforma.cpp).
    // [0] "S" when the user picked a classification other than the current
    // one, else "N"; [1] the picked COD_CLASSIF_TRIB; [2] its COD_CST; [3]
    // empty. sPfFiltroGer_CST is an SQL condition built by program code,
    // never typed text: it enters the statement as it stands.
    using TResultArray = std::array<QString, 4>;
    TResultArray BuscaCOD_CLASSIF_CBSIBS(const QString &sPfImposto,
                                         const QString &sPfCOD_CLASSIF_CBSIBS_Atual,
                                         const QString &sPfFiltroGer_CST);
    // The first disagreement between the bases and values given and what
    // their CSTs demand, as a message; empty when all agree. A CST not in
    // GER_CST passes.
    QString ConsisteBaseECodCSTReforma(double dPfBaseCbsIbs, double dPfBaseIs,
                                       double dPfValTribCbsReg, double dPfValTribIbsMunReg,
                                       double dPfValTribIbsUfReg, const QString &sCstCbsIbs,
                                       const QString &sCstIs, const QString &sCstReg);
    // The customer of the signed-in dealership's sales contact; 0 when none.
    int BuscaClienteTomador(int PContato);
    // The model code under which an invoice is booked.
    static QString fRetornaModeloNF(const QString &sPfSERIE_NOTA_FISCAL,
                                    const QString &sPfCOD_MODELO_NF_USOFISCAL,
                                    const QString &sPfNFE_CHAVE_ACESSO,
                                    const QString &sPfNFSE_CHAVE_ACESSO, const QString &sPfCFOP,
                                    double dPfTOT_servicos, const QString &sPfChamadoDe,
                                    const QString &sPfVersaoLayOut);
    // An account's value as a negative amount, from an edit box (Sender),
    // then the data source's dataset, then the client dataset, each one
    // given replacing the one before; 0 when the account is missing or
    // anything on the way fails.
    static double Krovan_ObtemValorContaNegativa(QObject *Sender, TDataSource *dtsValor,
                                                 const QString &sLcConta, TClientDataSet *cdsValor);

private:
    void MontaConfigAgenda(QWidget *PForm, QWidget *PPai);
    void AplicaConfigAgenda(QWidget *PForm, QWidget *PPai);
    // Opens cdsAux on the schedule row of Menu and Contador.
    void AbreAgenda(const QString &colunas, int Menu, int Contador);
    QString Config;

    void CriaProxy();
    // The user's group, as the server knows it.
    int BuscaGrupo(int PUsuario);

    int FEmpresaA = -1;
    QString FRevendaA = QStringLiteral("-1");
    bool FApenasConfirmaMultiSelecaoRegistros = false;
    QString FTextoJanela;

    // The image folder and name separator of the signed-in dealership;
    // false, after telling the user, when no folder is set.
    bool LeParametrosImagem();
    // The customer's document number, 14 digits, zero-padded.
    QString DocumentoCliente(int PCliente);
    QString dir_imagem_nota_fiscal;
    QString separador;
    QString Cliente;

    // ---- SQL and text helpers, Oracle client language, LGPD masking (private) ---
    static void AjustaNLSLangRegistro(TRegistry &reg, const QString &K);
    static QString RepeteCaractere(const QString &texto, int n, QChar c);
    static int ContaOcorrenciasCaractere(QChar c, const QString &texto);
    static QString MascaraNomeLGPD(const QString &nome);
};

// The module's one instance, set by its creation and cleared by its end.
extern TdmFuncoesGerais *dmFuncoesGerais;

// The name the running program is known by at the server's version check:
// its file name without folder, in upper case.
QString NomeProgramaVersao();
