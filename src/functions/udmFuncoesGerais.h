#pragma once

#include "DBTypes.h"
#include "TBcd.h"
#include "TDataPacket.h"
#include "TrevaskUtils.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EReconcileError;
class QWidget;
class ILayoutTXT;
class IPelvaroAPI;
class TClientDataSet;
class TDataSet;
class TSQLDataSetVorn;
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

    // ---- Fiscal documents, payments and integrations, invoices, rentals, vehicles ----
    // ---- and grid layouts: forwarders to the server module -------------------------
    // (udmFuncoesGeraisMetodosNFe.cpp). Each calls its server method with its
    // own arguments and gives back what the server answers; nothing is caught.
    // Where the server talks to the user during the call, the general data
    // module's CallbackMensagemGeral serves it.
    void CarregaParamNfeRevenda(int pEmpresa, int pRevenda, const QString &pTipoNota);
    // Whether the NF-e service of the company and dealership is up, with the
    // status code and description; then, whatever the answer, every NF-e
    // setting of the server's copy of the session is copied into the
    // session (udmFuncoesGeraisNFeServico.cpp). A failed getter raises and
    // leaves the settings copied before it.
    bool VerificaServidoNFeTrevask(int pEmpresa, int pRevenda, QString &PDescrStatusNFE,
                                   QString &PStatusNFE, bool pEmissaoNfe, const QString &pTipoNota);
    // pDtHrProcessamento goes out and comes back as text in the program's
    // formats; an answer that is no date-time raises EConvertError.
    void ConsultaNfe(const QString &pChaveNFe, QString &pStatus, QString &pMotivo,
                     QString &pProtoco, QDateTime &pDtHrProcessamento, int pRequisicao);
    // Sends the ordinal of the caller's integration kind; an answer of 0 or 1
    // sets it, any other leaves it.
    void CriaImprimeDanfe(int pEmpresa, int pRevenda, const QString &pChaveNFe,
                          TTipoIntegracaoNFe &pTipoIntegracaoNFe, QString &pLogotipo,
                          QString &pMarcaDagua, bool PUtiliza4DecimaisPecas);
    // pXmlInutilizacao is Windows-1252 text, widened for the call and
    // narrowed again from the answer.
    bool InutilizaNFE(int pAno, int pModelo, int pSerie, const QString &pJustificativa,
                      double pNroInicial, double pNroFinal, QString &pStatus, QString &pMotivo,
                      QString &pProtocolo, QByteArray &pXmlInutilizacao);
    bool InutilizaNFEServer(int pAno, int pModelo, int pSerie, const QString &pJustificativa,
                            double pNroInicial, double pNroFinal, int pNfeCodigoUf,
                            int pNfeAmbiente, const QString &pWsNfeInutilizacao,
                            const QString &pNfeTipoUtilizacao, const QString &pWsIntegracaoNfe,
                            const QString &pCNPJ, const QString &pNfeCertificado,
                            const QString &pPathCertificado, const QString &pPasswordCertificado,
                            QString &pStatus, QString &pMotivo, QString &pProtocolo,
                            QByteArray &pXmlInutilizacao);
    bool DistribuicaoDFe(int pEmpresa, int pRevenda, int pNSU, QString &pStatus, QString &pMotivo,
                         const QString &pCNPJ);
    bool DistribuicaoCTe(int pEmpresa, int pRevenda, int pNSU, QString &pStatus, QString &pMotivo,
                         const QString &pCNPJ);
    bool IniciaVendaSatMid(int pEmpresa, int pRevenda, const QString &pEstabelecimento,
                           const QString &pSerialPos, const QString &pCnpj, double pIcmsBaseSAT,
                           double pValorTotalVenda, QString &pReferenciaClient,
                           QString &pIdPagamento, const QString &pGuidPOS);
    bool ConciliarCFeMFE(int pEmpresa, int pRevenda, int pOperacao, const QString &pChave);
    bool ImpressoraFiscalOK(const QString &PCaixa);
    // PDataReducao goes out and comes back as text, as in ConsultaNfe.
    void RetornaDadosUltimaRedZOmbril(const QString &Pimpressora, QDateTime &PDataReducao,
                                      QString &PUltimaContadorReducaoZ, QString &PUltimaContadorCOO,
                                      QString &PUltimaContadorCRO, QString &PUltimaVendaBruta);
    bool PodeRecomporArquivoEcfSC(int PContadorReducaoZ, int PContadorCRO, double PVendaBruta,
                                  const QString &PConteudo, const QString &PSerieOuValor,
                                  const QString &PImpressora);
    void AtualizaVendaBrutaEcf(const QString &PPastaArqCriptECF, const QString &PSerieECF,
                               double PGrandeTotal);
    bool RetornaCMC7Dividido(const QString &pCMC7, int &pBanco, int &pAgencia, int &pNroCheque,
                             QString &pConta);

    bool UtilizaTalmora(int PEmpresa, int PRevenda);
    QString AutenticacaoTalmora(int pEmpresa, int pRevenda);
    QString PreCheckoutTalmora(int pEmpresa, int pRevenda, int pNroOs, const QString &pToken,
                               const QString &pEmailCliente, double pValTotal, double pValDesconto,
                               const TDataPacket &pDatasetPagamentos,
                               const TDataPacket &pDatasetItens, const QString &pTipo);
    QString BuscaPagamentoTalMora(int pEmpresa, int pRevenda, int pNroOs, const QString &pToken,
                                  const QString &pOrder);
    QString EnviaCancelTalMora(int pEmpresa, int pRevenda, const QString &pToken,
                               const QString &pSecretKey, const QString &pMerchantOrderId,
                               const QString &pRequestId);
    bool UtilizaPagarme(int PEmpresa, int PRevenda);
    QString BuscaPagamentoMundipagg(const QString &pOrder);
    // Shows a waiting window, with the hourglass, while the server checks
    // the customer's credit; the window goes and the cursor comes back
    // whether the call answers or fails.
    bool VerificaClienteSAP(int pCliente, double &pVlrLimite, double &pVlrUtilizado,
                            double &pVlrDisponivel, int &pCodClienteFaturamento);
    bool UsaIntegracaoQuenvi(int iPfEmpresa, int iPfRevenda);
    void AtualizaDrusket(int pAvaliacao, int pIDDrusket, const QString &pJSon);
    bool UtilizaWebVeiculos(int pEmpresa, int pRevenda);
    void PesquisaContatosFordFacil();
    int BuscaFrequenciaFordFacil(int pEmpresa, int pRevenda);
    int BuscaFrequenciaFordSEIS(int pEmpresa, int pRevenda);
    int BuscaFrequenciaAgendaRemessa(int pEmpresa, int pRevenda);
    int BuscaFrequenciaAgendaFord(int pEmpresa, int pRevenda);
    int BuscaFrequenciaPartnet(int iPfTipo, int iPfEmpresa, int iPfRevenda);
    bool UtilizaDataLake(int PEmpresa);
    QString BuscaClienteDataLake(const QString &pCpf, const QString &pUsuario,
                                 const QString &pCgcEmpresa, const QString &pEnderecoWeb);
    void EnviaSoldItemsDataLake(int pEmpresa, int pRevenda, int pNumeroNota,
                                const QString &pSerieNota, const QString &pTipoTransacao,
                                int pContato, int pContador);
    void EnviaSoldItemsFullDataLake(int pEmpresa, int pRevenda, const QDateTime &pDtaInicio,
                                    const QDateTime &pDtaFim);
    void EnviaStoresDataLake(int pEmpresa, int pRevenda);
    void EnviaCustomersDataLake(int pEmpresa, int pRevenda, int pCliente);
    void EnviaItemEstoqueDataLake(int pEmpresa, int pRevenda, int pItemEstoque);
    void EnviaMaoDeObraDataLake(int pEmpresa, int pRevenda, int pServico);
    void EnviaVeiculoDataLake(int pEmpresa, int pRevenda, const QString &pVeiculo);
    void EnviaProductInventoriesDataLake(int pEmpresa, int pRevenda, const QDateTime &pDtaInicio,
                                         const QDateTime &pDtaFim);

    bool ManutencaoVendedorNota(const QString &TipoOperacao, int Empresa, int Revenda,
                                double NotaFiscal, const QString &Serie,
                                const QString &TipoTransacao, int Contador, int Vendedor,
                                const QString &TipoVendedor, int NovoVendedor);
    // NotaFiscal travels as a double.
    bool ExisteVendedorTipo(int Empresa, int Revenda, int NotaFiscal, const QString &Serie,
                            const QString &TipoTransacao, int Contador, const QString &TipoVendedor,
                            int Vendedor);
    int BuscaFormularioNotaLocacao(const QString &PTransacao, int PContato);
    int BuscaFormularioBloquetoLocacao(const QString &PTransacao, int PContato);
    void ConsisteMovimentosLocacoes();
    QString BuscaAtributoTransacao(const QString &Transacao, const QString &Atributo,
                                   bool ExibirMsgErro);
    // Fonte must be a whole number within 32 bits: anything else raises
    // EConvertError and the server is not called.
    QString BuscaAtributoFonteFornecedora(const TBcd &Fonte, const QString &Atributo,
                                          bool ExibirMsgErro);
    QString BuscaOrigem(int PEmpresa, int PRevenda, int PNumeroNota, int PContador,
                        const QString &PSerieNota, const QString &PTipoTransacao);
    // DataLimite travels as text in the program's formats.
    QString RetornaCodPropriedadeVeiculoInventario(int pEmpresa, int pRevenda,
                                                   const QString &Veiculo,
                                                   const QDateTime &DataLimite, int &pCliente,
                                                   QString &pFisJur);
    double BuscaValorCompraVeicUsado(const QString &pEmpresa, const QString &pVeiculo);
    bool VerificaCentroCustoInativo(int pEmpresa, int pRevenda, int pVendedor,
                                    QString &pMensagemInativo);
    bool DeveReabrirOS(int iPfFatOperacaoOri, QString &sPfTipoOS, QString &sPfTipoNFOS,
                       int &iPfContatoOS, QString &sPfSolicitacoesOs);
    // The grid view and the check list travel as JSON and stay the caller's:
    // nothing is written back into them.
    void GravaPadraoGrid(int pUsuario, const QString &pUnit, QObject *pView, int iLcPContador,
                         const QString &sLcPDesConfiguracao);
    void RestauraPadraoGrid(int pUsuario, const QString &pUnit, QObject *pView, int pContador);
    bool PlublicaConsultaCxGrid(QObject *LstUsuarios, const QString &pFormulario,
                                int PConsultaSalvar);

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
