#pragma once

#include "DBTypes.h"
#include "TBcd.h"
#include "TDataPacket.h"
#include "TrevaskUtils.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>

class EReconcileError;
class QFontMetrics;
class QWidget;
class ILayoutTXT;
class IPelvaroAPI;
class TClientDataSet;
class TDataPacket;
class TDataSet;
class TDataSource;
class TSQLConnection;
class TSQLDataSetVorn;
class TStringList;
class TdmFuncoesGeraisServerClient;
class TNFRequest_Bitrib_Oficina;
class TNFRequest_bitributacao;
class TRegistry;
class QPainter;
class TLinkRelatorioGrade;
class TcxGrid;
class TcxGridDBChartView;
class TcxGridDBTableView;
class TcxGridLevel;
class TResponse_GeraMovimentoImpostos;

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
    // After a delete the dataset's current row is the next one, so the
    // row audited as "E" is the one deleted: the copy the before-delete
    // kept (CopiaParaExclusao), when it is attached too, else the deleted
    // row the dataset's change log still holds. A delete that left neither
    // raises EDatabaseError rather than audit the wrong row.
    void GravaLogAlteracaoBeforeDelete(TDataSet *DataSet);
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

    // ---- Withholding on services (udmFuncoesGeraisRetencoes.cpp) -------------------
    // Called once per service item, in order, with the caller's running
    // totals. The rate comes from the server (BuscaAliquotaIR, type "S"), in
    // percent; "A" rounds to cents, anything else cuts; kind "T" corrects the
    // last item (PContadorItem = PQtdServico) to the tax of the total.
    void CalculaIrServico(int PClienteEmissaoNFServ, int PContadorItem, int PQtdServico,
                          const QString &PTipoCalculo, double PValTotal, double &PBaseTotalIR,
                          double &PValorIrItem, double &PValorTotalItem, double &PSomatorioIRItem,
                          double &PAliquotaIrServico, const QString &PArredondaTruncaIR);
    // The same scheme for PCC, with the caller's rate in percent.
    void CalculaPCCServico(int iPfContadorItem, int iPfQtdServico, const QString &sPfTipoCalculo,
                           const QString &sPfArredondaTruncaPCC, double dPfValServico,
                           double dPfPAliquota, double &dPfValBaseAcumulada,
                           double &dPfValItemAcumulado, double &dPfValItemCalculado,
                           double &dPfDiferenca);

    // ---- Income tax withheld on parts (udmFuncoesGeraisRetencoesPecas.cpp) and
    // interstate ICMS for final consumers (udmFuncoesGeraisICMSInter.cpp) -------
    // One part item: its category type (TIPO_CATEGORIA of its fiscal
    // classification, else IDENTIFICACAO of its category; "P" when the item
    // is not found), the server's rate for it as a fraction, and the tax,
    // not rounded. PEmpresa must be an integer (EConvertError otherwise,
    // before any read). PTipoNota and PSomatorioIRItem take part in nothing.
    void CalcularIrPecas_PorItem(const QString &PEmpresa, const QString &PTipoNota,
                                 const QString &PSomaICMSRetido, const QString &POrgaoPublico,
                                 int PProduto, int PCliente, double PValTotal,
                                 double PValIcmsRetido, QString &Pcategoria,
                                 QString &PDescCategoria, double &PBaseIRItem, double &PBaseTotalIR,
                                 double &PValorIrItem, double &PSomatorioIRItem,
                                 double &PAliquotaIRItem);
    // All parts of a workshop order ("O"), a counter sale ("B") or a
    // contact's service requests ("R"), for the signed-in company and
    // dealership: the value of each run of one category times the server's
    // rate for it, one rate look-up per run. PValorIrItem gets the sum of
    // the runs' tax; it is left as it was when the document has no part or
    // its one run has no value, and when the last of several runs has no
    // value the earlier runs' sum stands. Any other PTipoNota raises
    // Exception.
    void CalcularIrPecas_PorTotal(const QString &PEmpresa, const QString &PTipoNota,
                                  const QString &PTipoServicoS, const QString &PSomaICMSRetido,
                                  const QString &POrgaoPublico, int PIdentificador, int PCliente,
                                  double &PValorIrItem);
    // Whether the interstate ICMS of one item applies to the customer and
    // fiscal operation, and its figures when it does (TICMSInterestadual).
    // PCliente and PCodCFOP must be integers (EConvertError otherwise,
    // before any read). PBCFCP: a base above 0 given by the caller is kept
    // only when the destination state is the dealership's.
    void VeSeCalcICMSOperInter(const QString &PCliente, const QString &PCodCFOP,
                               const QString &Porigem, int PContato, double PValorLiq,
                               double PValIPI, QString &PUFCliente, bool &PCalcICMSOperInter,
                               double &PPctParilhaICMSInter, double &PAliqICMSUFDest,
                               double &PAliqICMSUFEnvol, double &PAliqICMSCombPobre,
                               double &PValICMSPartilUFRem, double &PValICMSPartilUFDest,
                               double &PValICMSCombPobreza, double &PVBCUFDest, double &PBCFCP,
                               double &pPCT_FCP_DIFERIDO, double &pVAL_FCP_DIFERIDO,
                               double &pVAL_FCP_EFETIVO, double &pVAL_ICMS_Normal);
    // The state, final-consumer flag, state registration and presence
    // indicator of a separate place of delivery; left as they were when the
    // customer or the dealership has no row.
    void ConfereEnderecoEntrega(const QString &PCliente, const QString &POrigem, int PContato,
                                QString &pUF_ClienteEntrega,
                                QString &pConsumidorFinal_ClienteEntrega,
                                QString &pContribuinte_ClienteEntrega,
                                QString &pIndicadorPresencao_ClienteEntrega);

    // ---- E-mail and SMS, customer relationship and vehicle revisions, taxes
    // and sale items on the server (udmFuncoesGeraisMetodosEmailImpostos.cpp)
    // Thin forwarders to xPbFuncoesGeraisSC: they catch nothing, read nothing
    // of the session and supply the general callback where the server takes
    // one. A connection argument is kept for the callers' sake and never sent
    // (the server works on the session's own); a date-time the server takes
    // as text travels in the short date format, with the time only when it
    // is not midnight.
    // E-mail, SMS and contact actions
    void EnviaEmailGenerico(const QString &sPfDestinatario, const QString &sPfAssunto,
                            const QString &sPfCorpo, const QString &sPfAnexo);
    void EnviaEmails(const QString &Anexo, const QString &Padrao);
    void EnviaEmailsLocacao(const QString &Anexo, int Recibo, const QDateTime &DataEmissao,
                            QString &Retorno, const QString &NumeroNota, const QString &SerieNota,
                            const QString &NomeCliente);
    // The list travels as its lines and stays the caller's.
    void EnviaEmailsNFSe(const TStringList *pMensagem);
    bool EnviaEmailsTitulosReceber(const QString &pAssunto, const QString &pConteudo,
                                   const QString &pEmailUsuario, const QString &pDestinatarios,
                                   const TDataPacket &pArquivos, bool pEnvUsuario);
    void PreparaEmailTitulosReceber(const TDataPacket &pcdsPvAux, bool pEnvUsuario,
                                    bool pSenhaBoleto);
    void PreparaEmailArmazenagem(const TDataPacket &pcdsPvAux);
    void EnviaEmailPagar(const QString &PDestinatario, const QString &pempresa,
                         const QString &prevenda, const QString &PNrotitulo,
                         const QString &pnroduplicata, double pvalor, const QDateTime &pdatapagto);
    bool UsaSMS(int iPfEmpresa, int iPfRevenda);
    QString EnviaSMS(int iPfEmpresa, int iPfRevenda, int iPfContato, const QString &sPfProvedor);
    bool GeraContatoSMS(int iPfCliente, int iPfCodPais, int iPfDDD, int iPfCelular,
                        const QString &sPfTipoSMS, const QString &sPfTextoTAG, bool bPfPerguntar,
                        const QString &sPfTipoOS, int iPfNroOS, int iPfNroContato,
                        int iPfEmpresaProposta, int iPfRevendaProposta, int iPfPropostaProposta,
                        int iPfTipoRevisaoServico, const QString &iPfChassi,
                        const QString &iPfCampanhaRecall);
    bool SMSCliente(int iPfCliente, int &iPfCodPais, int &iPfDDD, int &iPfCelular);
    bool SMSConfigurado(int iPfEmpresa, int iPfRevenda, const QString &sPfTipoSMS,
                        const QString &sPfTipoOS);
    int BuscaFrequenciaSMS(int iPfEmpresa, int iPfRevenda);
    // Sets the statement of the server's SMS dataset, then gives cdsEnviaSMS
    // exactly four integer inputs: "EMPRESA", "REVENDA", "EMPRESA", "REVENDA".
    // When the server refuses, the parameters are left as they were.
    void SetSQLsdsEnviaSMS();
    bool GravaProvidenciaEmail(int iPfEmpresa, int iPfRevenda, int iPfContato, int iPfCliente,
                               int iPfUsuario, int iPfFormaContato,
                               const QDateTime &tPfDtaProvidencia, const QString &sPfTexto);
    bool GravaProvidenciaSMS(int iPfEmpresa, int iPfRevenda, int iPfContato, int iPfCliente,
                             int iPfCodPais, int iPfDDD, int iPfCelular, int iPfFormaContato,
                             const QDateTime &tPfDtaProvidencia, const QString &sPfTexto,
                             const QString &sPfTipoSMS);
    QString EnviaSMSProvidencia(int iPfEmpresa, int iPfRevenda, int iPfContato, int iPfProvidencia,
                                const QString &sPfProvedor);
    // Customer relationship and vehicle revisions
    int ClassificaCliente(TSQLConnection *Conexao, int Empresa, int Revenda, int Cliente,
                          const QString &BancoDados, const QDateTime &DataProcessamento, int Opcao);
    int BuscaNroRevisoes(TSQLConnection *Conexao, const QString &Chassi, int Empresa,
                         const QDateTime &DataProcessamento, int &TotalRevisoes);
    bool TestaParametroClassificacao(TSQLConnection *Conexao, int Empresa, int Cliente,
                                     int NroVeiculos, int Aquisicao, int Condicao,
                                     const QString &Marca, const QString &Modelo,
                                     const QString &Local, const QString &NovoUsado,
                                     const QString &BancoDados, const QDateTime &DataProcessamento);
    int ObtemQtdDiasProximaVisita(int iLcParamEmpresa, int iLcParamRevenda,
                                  int iLcParamTamanhoFrota, int iLcParamPropensaoCompra,
                                  const QString &sPfRegiao);
    int ObtemTamanhoFrota(int iLcParamEmpresa, int iLcParamRevenda, int iLcParamContato,
                          int iLcFrota);
    int ObtemPropensaoCompra(int iLcParamEmpresa, int iLcParamRevenda, int iLcParamContato);
    bool ExisteInteresse(int iLcParamEmpresa, int iLcParamRevenda, int iLcParamContato);
    bool ExisteProvidencia(int iLcParamEmpresa, int iLcParamRevenda, int iLcParamContato);
    bool ExisteContatoLead(int iLcParamEmpresa, int iLcParamRevenda, int iLcParamContato);
    // The server's date; EConvertError when its answer is not a date.
    QDateTime ProximoDiaUtil(int iLcEmpresa, int iLcRevenda, int iLcQtdDias,
                             const QDateTime &dLcParamDataReferencia, bool bLcParamConsiderarSabado,
                             bool bLcParamConsiderarMeioExpediente, bool bLcDiasCorridos);
    bool DiaMeioExpediente(const QDateTime &dLcParamDataReferencia);
    bool AjustaVisitas(const QDateTime &dLcParamDataReferencia, int iLcParamUsuarioVisita,
                       bool bLcParamConsiderarSabado, bool bLcParamConsiderarMeioExpediente,
                       bool bLcParamNovoDia, int iLcParamTamanhoSalto, int iLcParamContadorSalto);
    bool VerificaContatos(int PMes, int PAno, int PUsuario, const QString &PSistematica);
    void AtualizaClienteBolsao(int pCliente, const QString &pValor);
    void CalculaPeriodicos(TSQLConnection *Conexao, const QString &pChassi, int pKM_Atual,
                           bool pGeral, const QString &pMarca, const QString &pFamilia,
                           const QString &pModelo, const QString &pCodigoTabelaPeriodico,
                           bool pRecalcularRealizados, bool pAtualizarDataRealizados);
    void AtualizaTipoRevisaoContatos(TSQLConnection *Conexao,
                                     const QString &pCodigoTabelaPeriodico);
    bool KmValida(TSQLConnection *Conexao, const QString &pChassi, int pKM, int pNroVirada,
                  const QString &pDataEmissao);
    QString BuscaTipoFamilia(const QString &sPfChassi);
    QString RetornaContratosManutencao(const QString &pChassi);
    QString RetornaUFCliente(int Empresa, int Revenda, int Cliente);
    // Taxes and sale items
    // Sends the dataset's whole packet; the dataset is left as it was.
    void TotalizaNF(TClientDataSet *cdsCapa);
    double DescontoLoteEconomico(int cod_item, int num_lote);
    double CalculaICMSItem(int PCodigoItem, int PCodigoCliente, const QString &PCodigoTransacao,
                           double PValLiquidoItem_I, int pEmpresa, int pRevenda,
                           int PIndicadorPresenca, bool PConsumidorFinal);
    double CalculaICMSDesoneradoVeiculo(const QString &PVeiculo, int PCodigoCliente,
                                        const QString &PCodigoTransacao,
                                        int PCodigoTributacaoVeiculo, double PValLiquidoVeiculo,
                                        int pEmpresa, int pRevenda, int PIndicadorPresenca,
                                        bool PConsumidorFinal);
    double CalculaICMSDesoneradoDescLivre(int PCodigoCliente, const QString &PCodigoTransacao,
                                          int PCodigoTributacao, int PCodigoOperacao,
                                          double PValLiquidoVeiculo, int pEmpresa, int pRevenda,
                                          int PIndicadorPresenca, double PValorPisMaisValorCofins);
    double BuscaPercMargemLucro(int pEmpresa, int pRevenda, int pCliente, int PCodTributacao,
                                const QString &pTipoTransacao, const QString &pUF,
                                const QString &PNCM, const QString &PItemOriginal);
    double RetornaAliqFCPST(int pEmpresa, int pRevenda, int pCodCFO, int pCodCliente,
                            const QString &pUFRevenda);
    QString RetornaICMSDESONERADO_NOVAFORMULA(int PCodigoClienteNFrm);
    void RetornaBasePisCofinsRefNCM(int Empresa, int Revenda, const QString &UF,
                                    const QString &TipoTransacao, int Cliente, int Tributacao,
                                    const QString &TipoItem, const QString &UFForaMunicipio,
                                    const QString &NCM, int PIndicadorPresenca,
                                    double &PBasePISRefNCM, double &PBaseCOFINSRefNCM,
                                    double &PPctPisRefNCM, double &PPctCofinsRefNCM);
    double BuscaAliquotaIR(int PCliente, const QString &PTipo);
    QString RetornaCSTPisCofinsPorRegra(double PBasePisCofins, const QString &PCFOP,
                                        const QString &PSubTipo, const QString &PPessoaFisJur);
    // Both out texts are emptied before the call and hold the server's after it.
    QString RetornaCSTPisCofins(const QString &PEmpresa, const QString &PRevenda,
                                const QString &PTipoTransacao, const QString &PCFOP,
                                const QString &PPessoaFisicaJurica,
                                const QString &PComSemValorPisCofins, const QString &PPosicaoFiscal,
                                QString &sPfNatOperacaoCred, const QString &PComSemBasePisCofins,
                                QString &sPfNAT_REC);
    QString RetornaCSTIPI(const QString &PEmpresa, const QString &PRevenda,
                          const QString &PTipoTransacao, const QString &PCFOP,
                          const QString &PPessoaFisicaJurica, const QString &PComSemValorIPI,
                          const QString &PPosicaoFiscal, const QString &PComSemBaseIPI);
    bool EnquadramentoIPI(int pEmpresa, int pRevenda, const QString &pTipoTransacao,
                          int pCodigo_tribut, int pCodCliente);
    bool RetornaICMSSTPelaDIFAL(const QString &pUFCliente);
    bool RetornaFCPCompoeICMSSTDIFAL(const QString &pUFCliente);
    bool CalculaStVeiculoNovoPorDIFAL(const QString &pUFCliente);
    void RetornaIndicadorPresencaConsumidorFinal(int PEmpresa, int PRevenda, int PContato,
                                                 const QString &POrigem, int &PIndicadorPresenca,
                                                 bool &PConsumidorFinal);
    int RetornaIndTotCFOP(int pEmpresa, int pRevenda, int pCFOP);
    void BuscaMediaImpostos(int pEmpresa, int pRevenda, int pItemestoque,
                            const QDateTime &pDtaInicio, const QDateTime &pDtaFim,
                            const QString &pPastaLog);
    bool UsaPrecoMarkUp(int pEmpresa, int pRevenda);
    double RetornaPrecoPublico(const QString &pValorizacao, bool pUsaPrecoMarkUp, int CodItem);
    bool GravaPrecoHistorico(int pEmpresa, int pItemEstoque, double pPreco, bool bPfAgenda);
    // The selection packet goes out and comes back in pcdsSelecao; a dataset
    // it came from changes only when the caller loads the packet.
    void InsereUmItem(int Ordem, int itemestoque, double quantidade, double valor, double desconto,
                      double pctdesconto, double val_frete, TDataPacket &pcdsSelecao,
                      const QString &Para_ICMS_Retido, const QString &TipoTransacao,
                      bool pEnquadradoSimples, int CEmpresa, int CRevenda,
                      const QString &pValorizacao, const QString &SubTipoTransacao,
                      const QString &pIpiVendaTransacao, const QString &Categoria_Pecas_ST,
                      const QString &CalculaICMRetVendaDE, const QString &pUFCliente,
                      const QString &pFisjur, const QString &pSuframa,
                      const QString &pSomaIPIICMSCalcST, bool pUsaPrecoMarkUp,
                      bool pCalculaIPIValorizacao, double ICMS_InterEstadual,
                      double pPctCargaTribMedia, const QString &pOrdemCompraCliente,
                      const QString &pCodItemPedidoCompra, int PIndicadorPresenca,
                      bool pCalculaComDifal);
    void InsereSelecao(
        TDataPacket &pcdsSelecao, const TDataPacket &pcdsSelecionado,
        const QString &Para_ICMS_Retido, const QString &TipoTransacao, bool pEnquadradoSimples,
        int CEmpresa, int CRevenda, const QString &pValorizacao, const QString &SubTipoTransacao,
        const QString &pIpiVendaTransacao, const QString &Categoria_Pecas_ST,
        const QString &CalculaICMRetVendaDE, const QString &pUFCliente, const QString &pFisjur,
        const QString &pSuframa, const QString &pSomaIPIICMSCalcST, bool pUsaPrecoMarkUp,
        bool pCalculaIPIValorizacao, double ICMS_InterEstadual, double pPctCargaTribMedia,
        const QString &pCampoOrdem, const QString &pCampoCodigo, const QString &pCampoQuantidade,
        const QString &pCampoPreco, const QString &pCampoDesconto, const QString &pCampoPreco4Casas,
        const QString &pCampoPerDesconto, int PIndicadorPresenca, bool pCalculaComDifal);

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
    // False when the server refused to apply the write (the module's
    // dataset handlers have reported it): the row is then as it was.
    bool GravaAgenda(QWidget *PForm, QWidget *PPai, bool PGravar, int Contador, int Menu,
                     const QString &Botao);
    // Puts the saved state back onto the panel's controls and sets the
    // session's ProcessoAgenda (-1 for a null PROCESSO); a missing row
    // changes nothing.
    void RestauraAgenda(QWidget *PForm, QWidget *PPai, int Contador, int Menu);
    // Moves the panel's period dates forward for a run today after one on
    // DataAnt, by the period code Tipo ("AU", "ME", "MD", "AM", "AD", "AC").
    void AtualizaDatas(QWidget *PForm, QWidget *PPai, const QString &Tipo,
                       const QDateTime &DataAnt);
    // The same for a run on the day Hoje: a caller that stamps the run
    // with its own reading of the clock moves the period to that day.
    void AtualizaDatas(QWidget *PForm, QWidget *PPai, const QString &Tipo, const QDateTime &DataAnt,
                       const QDate &Hoje);
    // The control-state text last built or loaded by the routines above.
    const QString &ConfigAgenda() const { return Config; }
    // ---- Report printing and export, grid and chart helpers ---------------------------
    // (udmFuncoesGeraisPlanilha.cpp; those that take the components' grids,
    // forms and controls are defined in src/components/udmFuncoesGeraisRelatorio.cpp,
    // beside the classes they use)
    // The page header and footer of a grid report: company, dealership and
    // up to five filter lines on the left, the title on the centre's last
    // line, page number and date on the right, the user in the footer.
    static void PadraoRelatorio(TLinkRelatorioGrade *pLink, const QString &pTitulo,
                                const QString &pUsuario, const QString &pEmpresa,
                                const QString &pRevenda, const QString &pFiltro1,
                                const QString &pFiltro2, const QString &pFiltro3,
                                const QString &pFiltro4 = QString(),
                                const QString &pFiltro5 = QString());
    // PadraoRelatorio, then the preview; a chart level prints at its own
    // size during the preview, and the link is left fitting the page.
    static void ImprimeGridGrafico(TLinkRelatorioGrade *pLink, TcxGridLevel *pLevelChart,
                                   const QString &pTitulo, const QString &pUsuario,
                                   const QString &pEmpresa, const QString &pRevenda,
                                   const QString &pFiltro1, const QString &pFiltro2,
                                   const QString &pFiltro3, const QString &pFiltro4 = QString(),
                                   const QString &pFiltro5 = QString());
    // Writes the grid's active table view to pArquivo with the extension
    // ".xlsx" (in place of whatever extension it had) and, with pAbreAuto,
    // hands that file to the desktop opener for a user holding function 269.
    // Export errors reach the caller.
    static void ExportaGridExcel(const QString &pArquivo, TcxGrid *pView, bool pAbreAuto);
    // cdsParametrosRel again, empty, with one caption-value row per filled
    // filter control inside PPai.
    void ExportaFiltro(QWidget *PForm, QWidget *PPai);
    void CriaDatasetPlanilhaExcel();
    // A second row for the same worksheet and cell raises the key violation;
    // that row is dropped, the first stays and the dataset is left browsing.
    void GravaDatasetPlanilhaExcel(const QString &PWorkSheet, const QString &PCelula,
                                   const QString &PValor, const QString &PAlinhamento, int PCor,
                                   bool PNegrito, const QString &PNomeFonte, int PTamanhoFonte,
                                   int PCorFonte, bool PBorda, bool PMerge,
                                   const QString &PVersaoPlanilha);
    // The pen colour for a stock-age cell: the value of column pColuna in
    // the record of the view's shown row pLinha.
    static void CorDiasEstoque(int pColuna, const TcxGridDBTableView *pView, int pLinha,
                               QPainter &pACanvas);
    // Shows pPanel in a modal dialog captioned pCaption; the panel is back
    // with its parent, hidden, when this returns (or raises).
    static void AbreFormLegenda(const QString &pCaption, QWidget *pPanel);
    static void ConfiguraGrafico(TcxGridLevel *pLevel, int pItem);
    static void TipoGrafico(const QString &pTipo, int pContador, TcxGridDBChartView *pView);
    // "spdExpande" expands every group of the view, "spdAgrupa" collapses them.
    static void AgrupaExpandeGrid(QObject *pBotao, TcxGridDBTableView *pView);
    // The field of the last sorted column in column order, with its
    // direction; the outputs stay as they were when no column is sorted.
    static QString RetornarIndiceCxGridTrevask(QString &AscDesc, bool &IndiceDefault,
                                               TcxGridDBTableView *Grade);
    // The diagnostic-code grid's fields are, in order, the type, its
    // description and the six codes DTC1 to DTC6.
    static void CarregaGridDTC(TClientDataSet *dPfCdsGrid, TClientDataSet *dPfCdsFonte,
                               bool bPfCriarLinhas);
    // An empty code is "Item", as any code of no known category.
    static QString PegaDescricaoCategoria(const QString &pTipoCategPeca);
    // Grayed data-aware check boxes of the form write their unchecked value
    // into records being edited or inserted.
    static void AjustaCampoIndeterminado(QWidget *PForm);

private:
    void MontaParametrosRelatorio(QWidget *PForm, QWidget *PPai);
    void InsereParametroRelatorio(const QString &pCaption, const QString &pValor);

public:
    // ---- Companies (udmFuncoesGeraisEmpresas.cpp) ------------------------------------
    // The companies that duplicate a master company: the numbers of its
    // EMPRESAS_DESTINO in order, a piece that is no number as 0; empty when
    // the company is not a master or lists none.
    static QList<int> EmpresasDuplicacao(int PEmpresaOrigem);
    // ---- SQL and text helpers, Oracle client language, validations, LGPD masking ---
    // (udmFuncoesGeraisTextos.cpp, udmFuncoesGeraisNLS.cpp,
    // udmFuncoesGeraisValidacoes.cpp, udmFuncoesGeraisLGPD.cpp)
    // The literal of the session's database kind for ADateTime plus 00:00:00
    // or 23:59:59 on the clock; the time of day ADateTime carries stays in
    // the sum.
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

    // CST identifiers of a supplier's configuration and the fulfilment
    // movements SQL (udmFuncoesGeraisCstFulfillment.cpp).
    // The highest CST reference matching the supplier (all three of its
    // conditions: transaction type, the supplier's CATEGORIA and UF_ENTREGA)
    // and the GER_CST identifiers of the classifications given (CBS/IBS and
    // regular "CI", IS "SI"); 0 or empty where none. sPfIdReferenciaCst is
    // always cleared first; without a supplier or without any
    // classification nothing else is read and the integers keep the
    // caller's values.
    void RetornaIdTabelaGerCst(int &iPfIdCstIs, int &iPfIdCstIbsCbs, int &iPfIdCstRegular,
                               QString &sPfIdReferenciaCst, const QString &sPfTipoTransacao,
                               const QString &sPfCodFornecedor, const QString &sPfCodClassifIs,
                               const QString &sPfCodClassifCbsIbs, const QString &sPfClassTribReg);
    // The SQL of the parts fulfilment movements: invoice items, free
    // description lines (both of the subtype pTipoFulfillment, TIP 'X') and
    // the items of the dealership's fulfilment invoices (TIP 'S'), 39
    // columns each. pRevenda must be a comma list of whole numbers and
    // sPfPecas a list of item numbers; anything else is refused with
    // std::invalid_argument. pDataInicial and pDataFinal are SQL date
    // literals, pTabela "<table> PIR" and pAnoMesTabela a condition starting
    // with " and ": all three are SQL text built by program code, entered
    // as they stand, and must never carry typed text. pAno and pMes take
    // part in nothing.
    QString MontaSQLQtdFulfillment(int pEmpresa, const QString &pRevenda, int pItemEstoque,
                                   const QString &pDataInicial, const QString &pDataFinal,
                                   const QString &pTipoFulfillment, const QString &pTabela,
                                   const QString &sPfPecas, const QString &pAnoMesTabela, int pAno,
                                   int pMes, int PPItem, int PUItem);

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

    // ---- Vehicle stock report SQL; vehicle and workshop checks ------------------------
    // (udmFuncoesGeraisEstoqueVeiculos.cpp, udmFuncoesGeraisVeiculosOficina.cpp)
    // The stock query: current stock from the vehicle table, or with
    // bPfDatasPassadas the stock at tPfDataInventario through each vehicle's
    // last movement. Every list argument must be a list of whole numbers or
    // of single-quoted texts (refused with std::invalid_argument otherwise);
    // it is written again through the quoting helper. Leaves its pieces in
    // the module for MontaSQLQtdVeicTerceiros.
    QString MontaSQL(int iPfEmpresa, const QString &sPfRevendas, int iPfSelecao, int iPfTipoVeiculo,
                     bool bPfSituacaoPagar, bool bPfIdentificacao, bool bPfDatasPassadas,
                     const QDate &tPfDataInventario, const QString &sPfTipoTransacao,
                     const QString &sPfSituacoes, const QString &sPfCategoriaVeiculo,
                     const QString &sPfModelos, bool bPfOrdenar, bool bPfSituacaoPagarReferencia,
                     bool bPfConsideraDespesas, const QString &sPfCategoriaVeiculoDesconsiderar,
                     const QString &sPfOutrasMarcas, const QString &sPfVeiculos,
                     bool bPfRevendaBiMarca, const QString &sPfMarca, bool bCat42,
                     bool bPfDesconsideraServicos, const QString &sPfComb,
                     const QString &sPfFamilia);
    QString MontaSQL(int iPfEmpresa, int iPfRevenda, int iPfSelecao, int iPfTipoVeiculo,
                     bool bPfSituacaoPagar, bool bPfIdentificacao, bool bPfDatasPassadas,
                     const QDate &tPfDataInventario, const QString &sPfTipoTransacao,
                     const QString &sPfSituacoes, const QString &sPfCategoriaVeiculo,
                     const QString &sPfModelos, bool bPfOrdenar, bool bPfSituacaoPagarReferencia,
                     bool bPfConsideraDespesas, const QString &sPfCategoriaVeiculoDesconsiderar,
                     const QString &sPfOutrasMarcas, const QString &sPfVeiculos,
                     bool bPfRevendaBiMarca, const QString &sPfMarca, bool bCat42,
                     bool bPfDesconsideraServicos, const QString &sPfComb,
                     const QString &sPfFamilia);
    // Vehicles whose last movement up to PDataInvVeiculo (a date literal of
    // the session's kind) is one of the third-party transactions; reads the
    // pieces the last MontaSQL left. PIndicaPropriedade must be a whole
    // number. PDataIniTerc, PDataFimTerc and PSQLValCustoContabil are not
    // used.
    QString MontaSQLQtdVeicTerceiros(int PEmpresa, const QString &PRevenda,
                                     const QString &PTransaPoderTerceiros,
                                     const QString &PDataInvVeiculo, const QString &PDataIniTerc,
                                     const QString &PDataFimTerc,
                                     const QString &PSQLValCustoContabil,
                                     const QString &PIndicaPropriedade, const QString &sPfVeiculos);
    // Expressions over the caller's proposal and vehicle aliases (each a
    // plain SQL name, else std::invalid_argument).
    static QString MontaSQLValorCustoHistorico(const QString &vcr_proposta,
                                               const QString &vcr_veiculo);
    static QString MontaSQLValorCustoPresente(const QString &vcr_proposta,
                                              const QString &vcr_veiculo);
    static QString MontaSQLValorLucroBruto(const QString &vcr_proposta, const QString &vcr_veiculo);
    static QString MontaSQLValorLucroGerencial(const QString &vcr_proposta,
                                               const QString &vcr_veiculo);
    static QString MontaSQLValorPresenteVenda(const QString &vcr_proposta,
                                              const QString &vcr_veiculo);
    // The pieces MontaSQL leaves for MontaSQLQtdVeicTerceiros.
    QString sPvOrdem, sPvDtaEntr, sPvDtaEntrSai, sPvTipo, sPvTipo1, sPvDados;
    QString sPvSQLValCustoContabilGoupBy;
    bool bPvConsideraDespesas = false;
    bool bPvDesconsideraServicos = false;
    bool bPvIdentificacao = false;

    // False, with the linked types and the vehicle's last invoice told in
    // sPfMensErro, when that invoice's type is not among those linked to
    // sPfTransacao; true when the type has no link or the vehicle no invoice.
    bool VerificaTransacoesVinculadas(int iPfEmpresa, const QString &sPfVeiculo,
                                      const QString &sPfTransacao, QString &sPfMensErro);
    bool ExisteVeiculosMaisAntigos(int pfEmpresa, int pfRevenda, int pfProposta,
                                   const QString &pfVeiculo, QString &pfVeiculoMaisAntigo);
    bool PortariaLiberada(int pProposta, int pEmpresa, int pRevenda);
    bool PortariaLiberada(int pProposta, int pEmpresa, int pRevenda, QDateTime &pDtLiberacao);
    // The workshop services to take from a vehicle's cost (with
    // bPvDesconsideraServicos), else "0". Each argument is a column reference,
    // a number or a quoted text, else std::invalid_argument.
    QString DesconsideraServicos(const QString &pEmpresa, const QString &pRevenda_Origem,
                                 const QString &pChassi) const;
    static int CalculaKmMedia(const QDateTime &DtaVenda, int KmAtual);
    static void CalculaTempo(const QDateTime &PDtaInclusao, const QDateTime &PDtaExclusao,
                             bool BAlteraPeriodicidade, QString &SPeriodicidade,
                             QString &SQtdPeriodicidade, QDateTime &PDtaExclusaoAlt);
    bool GravaCheckListInspecao(int pNrOS, const QString &Impressao_Externa,
                                const QString &Impressao_Interna, const QString &Impressao_Garantia,
                                const QString &Impressao_Revisao);
    int BuscaProximoNroLancamento(int Contato);
    // ---- Invoice item rows, parts with third parties, user-restricted lookups --------
    // (udmFuncoesGeraisItensNF.cpp, udmFuncoesGeraisTerceiros.cpp,
    // udmFuncoesGeraisUsuario.cpp)
    // The SQL of one invoice's items of one kind ("P" parts, "L" free
    // description, "S" services, "V" vehicles) with the columns the tax
    // computation walks; the empty text for any other kind.
    static QString RetornaSQLItensDaNF(int PNumeroNota, const QString &PSerieNota,
                                       const QString &PTipoTransacao, const QString &PTipoItem,
                                       int PContadorNota, int iPfEmpresa, int iPfRevenda);
    // The words of TRANSACOES_NAO_MOVIMENTA of the session's company and
    // dealership, each quoted, joined by ","; empty when the parameter is.
    QString ObtemTransacoesNaoConsiderar();
    // The report SQL of parts that belong to third parties. pRevenda,
    // PGrupos and PMarcas are comma-separated lists (whole numbers for the
    // dealerships and groups; brands are texts, quoted or not); the dates
    // are SQL date literals of the session's database kind or empty.
    // PTabela is empty or "<table> PIR". PAnoeMesTabela is program text
    // (a condition such as a history table's period), appended as given:
    // it must never carry outside input. Anything else is refused with
    // std::invalid_argument before a statement is built.
    QString MontaSQLQtdPecasPertenceTerceiros(int pEmpresa, const QString &pRevenda,
                                              int pItemEstoque, const QString &pDataInicial,
                                              const QString &pDataFinal, const QString &pMostrarPT,
                                              const QString &PGrupos, const QString &PMarcas,
                                              int PPItem, int PUItem, const QString &PTabela,
                                              const QString &PAnoeMesTabela,
                                              const QString &sPfPecas, bool PBalcao);
    // The report SQL of the dealership's parts in third parties' hands;
    // arguments checked as above.
    QString MontaSQLQtdPecasTerceiros(int pEmpresa, const QString &pRevenda, int pItemEstoque,
                                      const QString &pDataInicial, const QString &pDataFinal,
                                      const QString &PGrupos, const QString &PMarcas,
                                      const QString &PTabela, const QString &PAnoeMesTabela,
                                      int PAno, int PMes, bool PConsideraTransfTerceiros,
                                      int PPItem, int PUItem, const QString &sPfPecas);
    // The transactions that move no stock, as last loaded.
    const QString &TransacoesFora() const { return sPvTransacoes_Fora; }
    // Lookup SQL of the companies, dealerships and brands a user may pick
    // for a menu: restricted to the user's grants when the user (not 0)
    // has a group other than 0, all of them otherwise.
    QString BuscaEmpresaRevendaUsuario(int PMenu, int PUsuario);
    QString BuscaEmpresaRevendaUsuarioVendedorPadrao(int PMenu, int PUsuario);
    QString BuscaRevendaUsuario(int PMenu, int PUsuario);
    QString BuscaEmpresaUsuario(int PMenu, int PUsuario);
    QString BuscaMarcaUsuario(int PMenu, int PUsuario);
    // With PSelecao "N" the user is ignored and PMarca is a list of brands.
    QString BuscaRevendaMarcaUsuario(int PMenu, int PUsuario, const QString &PMarca,
                                     const QString &PSelecao);
    // Whether the session user may open Menu in that company and
    // dealership; when not, the user is told which grant is missing.
    bool PermissaoMenuLancamentos(int Menu, int Empresa, int Revenda, qint64 Titulo,
                                  const QString &Duplicata, const QString &txtTipo,
                                  const QString &txtCaminho, const QString &txtTipoOrig);

    // ---- Parts with two taxations (udmFuncoesGeraisBitributacao.cpp) and the
    // apportionment of a document's additional values (udmFuncoesGeraisRateio.cpp)
    // Sends an issued invoice to the double-taxation service; a refusal that
    // carries a message is shown as a warning naming the log file.
    void ChamaGravaNotaPecPecaDuasTributacoes(int pEmpresa, int pRevenda, double pNumeroNotaFiscal,
                                              const QString &pSerieNotaFiscal,
                                              const QString &pTipoTransacao, int pContador);
    // Ties the first requested part of a workshop request to its incoming
    // line; sets the request's NroLancamento from that part.
    void ChamaGravaOSPecPecaDuasTributacoes(TNFRequest_Bitrib_Oficina *sLcClasseBitTribut);
    // Ties an order's or an estimate's entry to the oldest incoming line
    // with a balance and gives the quantity tied. An order's line loses
    // that quantity once, when the tie is written: a repeated call finds
    // the tie, gives the requested quantity and lowers nothing.
    double GravaOficinaMaisTrib(TNFRequest_Bitrib_Oficina *sLcClasseBitTribut, int pItemEstoque,
                                double pQuantidade);
    bool VerificaSeJaTemLancamentoNoOrcamento(int pOrcamento, int pNroLancamento, int pItemEstoque,
                                              TNFRequest_Bitrib_Oficina *sLcClasseBitTribut);
    // The item's incoming lines with a balance, oldest first.
    std::unique_ptr<TClientDataSet>
    BuscaQtdDisponivel_PecPecaDuasTributacoes(int Empresa, int Revenda, int pItemEstoque);
    // Ties an invoice item to an incoming line and gives the quantity
    // drawn; 100000 when there is no line. cdsConsultaInvent is not used.
    double GravaFatMovimentoItemReferencia(TNFRequest_bitributacao *sLcClasseBitTribut,
                                           int pItemEstoque, int pOrdem, double pQuantidade,
                                           TClientDataSet *cdsConsultaInvent,
                                           const QString &pComandText, const QString &pOpcao);
    // At a cash register's closing, gives the counter services that never
    // reached the cash front back to their incoming lines. Each row's
    // give-back and removal commit or roll back together. sPCaixa must be
    // a whole number and sPDataCaixa a date literal of the session's kind.
    void VerificaAtendemintosBalcaoPendentes(const QString &sPCaixa, const QString &sPDataCaixa);
    // The share of an item's values that falls on the doubly taxed
    // quantity, as texts with a dot and two decimals. Raises EZeroDivide
    // for a zero movement quantity with a value above 0.
    void GeraCamposParaTabelaDetalhe(
        double pQuantidadeMovto, double pQtdPecPecaDuasTributacoes, double pValorICMS_Outros,
        double pAliqICMS_Outros, double pBaseICMS_Outros, double pOutros, double pIsento,
        double pValorICMS, double pAliqICMS, double pBaseICMS, double pValorICMSRet,
        double pBaseICMSRet, double pBasePis, double pValorPis, double pBaseCofins,
        double pValorCofins, double pCustoComICMSret, double pCustoSemICMSret,
        QString &pValorICMS_Outros_str, QString &pAliqICMS_Outros_str,
        QString &pBaseICMS_Outros_str, QString &pOutros_str, QString &pIsento_str,
        QString &pValorICMS_str, QString &pAliqICMS_str, QString &pBaseICMS_str,
        QString &pValorICMSRet_str, QString &pBaseICMSRet_str, QString &pBasePis_Str,
        QString &pValorPis_str, QString &pBaseCofins_str, QString &pValorCofins_str,
        QString &pCustoComICMSret_str, QString &pCustoSemICMSret_str);
    // Spreads the document's freight, insurance, charges and packing over
    // the item rows in proportion to their net values (edited and posted
    // in memory). Errors are shown, not raised; the row being edited is
    // cancelled and rows already posted keep their values.
    void RateioDadosAdicionais(TDataSource *dtsTabelaRateio, int PContato, const QString &POrigem,
                               const QString &PEmpresa, const QString &PRevenda, double PTotalPecas,
                               const QString &QuantidadeQTde);
    // ---- Tax reform rows and invoice totals (udmFuncoesGeraisReformaTributaria.cpp) --
    // Every statement is SQL text sent through the connection module inside
    // the caller's server transaction. Numbers are written with "." whatever
    // the process's format settings; texts go through QuotedStr.
    // The next ID_MOV_IMP no row holds, from the database-wide numerator
    // (company 1, dealership 1), as decimal text. Failures raise.
    QString BuscaIdMovImp();
    // Writes the tax row of the current record of DataSet (an item row with
    // the columns of RetornaSQLItensDaNF) for the result and origin letter
    // ("B"/"P" parts, "S" services, "D" free description, "V" vehicles). The
    // statement is left in sPfSQLInsert; a refused one raises the server's
    // text.
    void GravaMovimentoImpostos(TDataSet *DataSet, const TResponse_GeraMovimentoImpostos &Retorno,
                                const QString &sPfOrigem, QString &sPfSQLInsert);
    // Updates the government-purchase group and reference value of the
    // item's existing row; statement and failure as above.
    void AtualizaGrupoGovernoImpostos(TDataSet *DataSet,
                                      const TResponse_GeraMovimentoImpostos &Retorno,
                                      const QString &sPfOrigem, QString &sPfSQLInsert);
    // Totals the invoice's tax rows onto its header with the government
    // data given. On any failure the caller's transaction is rolled back,
    // sPfMsgException says so and the answer is false. sPfIndBemMovelUsado
    // must be "null" or "1" (std::invalid_argument otherwise, before any
    // statement).
    bool AtualizarImpostosNaCapaDaNF(int iPfNumeroNota, int iPfServidorPublico, int iPfTipoEnteGov,
                                     int iPfTipoOperGov, int iPfContadorNota,
                                     const QString &sPfSerieNota, const QString &sPfTipoTransacao,
                                     double dPfPercentualRedutorGov, bool bPfEhSuframa,
                                     bool bPfEhOrgaoPublico, bool bPfEhZonaFranca,
                                     QString &sPfMsgException, int iPfEmpresa, int iPfRevenda,
                                     const QString &sPfIndBemMovelUsado);
    // Whether the tax reform applies to the signed-in company and dealership
    // on the processing date: a company inside Simples Nacional only when
    // its parameter says so; the dealership's optional start date for its
    // NF-e environment wins, else the mandatory one; no date, false.
    bool ConsiderarReformaTributaria2025();
    // The tax service's reply (JSON of TResponse_GeraMovimentoImpostos) for
    // one item, dated with the computer's date. An empty reply, or the
    // client's "data not found" notice, raises with the reply and where its
    // log is.
    QString ChamaAPICalculoMovimentoImpostos(
        int PEmpresa, int PRevenda, const QString &PTipoTransacao,
        const QString &POrigemDaTabelaImpostos, const QString &PRealizaGravacao, int PContato,
        int PCodigoCliente, const QString &PVeiculoServico, int PItemEstoque, int POrdemDoItem,
        const QString &PNCM, double PBaseCalculo, int PPropostaVeiculo, int PNegociacaoVeiculo,
        int PNroOs, int PNroLancamento, int PNroSolicitacao, int PNroLancamentoSol,
        double PNBSServico, double dPQuantidade, const QString &sPfUf, const QString &sPfMunicipio,
        int iPfCategoriaCliente);
    // The tax client's log for today, in the signed-in dealership's file
    // folder.
    QString RetornaFileLogImpostos();
    // The state, municipality code and category of where the contact's goods
    // are delivered, and the customer the tax service is asked with (the
    // separate place of delivery's, else iPfCodigoCliente). Failed reads
    // raise.
    void RetornaUfMunicipioCategoriaCliente(int iPfCodigoCliente, int iPfEmpresaDest,
                                            int iPfRevendaDest, int iPfContato, QString &sPfUf,
                                            QString &sPfMunicipio, int &iPfCategoriaCliente,
                                            int &iPfClienteEntrega);
    // The tax-reform movement of one invoice's items of one kind: each
    // item's taxes from the tax service, or, for returns, incoming transfers
    // and adjustments, from the invoice referred to; one tax row per item
    // and the header totals, in the caller's transaction. False when a
    // message in sPfMensagem or a failure in sPfMsgException stopped it (a
    // failure while writing rolls the transaction back). A company or
    // dealership of 0 is the signed-in one.
    bool InsereMovimentoImpostos(int iPfNumeroNota, const QString &sPfSerieNota,
                                 const QString &sPfTipoTransacao, const QString &sPfTipoItem,
                                 const QString &sPfOrigemDaTabelaImpostos, int iPfContato,
                                 int iPfContadorNota, int iPfNumeroOs,
                                 bool bPfEhNFEletronicaServicos, bool bPfFormularioEhNFe,
                                 QString &sPfMensagem, bool &bPfEmitiuNFeDePecas,
                                 QString &sPfSQLInsert, QString &sPfMsgException,
                                 int iPfEmpresaDest = 0, int iPfRevendaDest = 0,
                                 int iPfEmpresaOrig = 0, int iPfRevendaOrig = 0);
    // Fills r from the tax row of the invoice with access key sPfChave (of
    // the origin company and dealership) for the item, its amounts scaled
    // by dPfQuantidade over the referenced line's quantity; false when the
    // invoice has no such row.
    bool CopiaImpostosReferenciada(const QString &sPfChave, const QString &sPfCodigoItem,
                                   double dPfQuantidade, const QString &sPfOrigem,
                                   int iPfEmpresaOrig, int iPfRevendaOrig,
                                   TResponse_GeraMovimentoImpostos &r);

private:
    // Whether PUsuario sees only the dealerships granted to him.
    bool UsuarioRestrito(int PUsuario);
    // The transaction list follows the last company and dealership text
    // asked for and the session's company and dealership it was read for.
    QString sPvTransacoes_Fora;
    int FEmpresaSessaoA = -1;
    int FRevendaSessaoA = -1;

private:
    // The copies GravaLogAlteracaoBeforeDelete made, per dataset, until
    // its after-delete takes them; a dataset destroyed meanwhile leaves
    // its entry without owner, which is never taken.
    struct TCopiaExclusao {
        QPointer<TDataSet> Dono;
        std::unique_ptr<TClientDataSet> Copia;
    };
    std::map<const TDataSet *, TCopiaExclusao> FCopiasExclusao;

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

    // ---- NF-e events, cancellation and the access-key check -----------------
    // (udmFuncoesGeraisNFeEventos.cpp) Each event call adds the time-zone
    // offset and the authorising body that the server cannot know itself;
    // XML values are Windows-1252 bytes here and UTF-16 on the wire. Errors of
    // the SQL or the server call reach the caller; the server's status and
    // description come back through the var parameters.
public:
    bool CancelaNFe(int pEmpresa, int pRevenda, const QString &pChaveAcesso,
                    const QString &pProtocoloEmissao, const QString &pJustificativa,
                    const QString &pWebService, const QString &pVersao, double PNrRequisicao,
                    QString &pDescrStatusNFE, QString &pProtocoloCancel, int &pStatus,
                    QByteArray &pXmlCancel, QByteArray &pDanfe, const QString &sPfTipoEvento,
                    int iPfSequencia);
    bool CartaCorrecaoNFe(int pEmpresa, int pRevenda, int pSequencia, const QString &pChaveAcesso,
                          const QByteArray &MotivoCC, double PNrRequisicao, QString &pDescrStatus,
                          QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
                          QByteArray &pXmlEnvioEvento);
    bool EventoNFe(int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
                   const QString &pChaveAcesso, const QString &pWebService,
                   const QByteArray &MotivoEvento, double PNrRequisicao, QString &pDescrStatus,
                   QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
                   QByteArray &pXmlEnvioEvento, const QString &pCNPJ);
    // The offset sent is that of pEmpresa and pRevenda, as EventoNFe sends;
    // the caller's pFusoLocal and POrgao are not used.
    bool EventoAtorInteressado(int pEmpresa, int pRevenda, int pSequencia,
                               const QString &pTipoEvento, const QString &pChaveAcesso,
                               const QString &pWebService, const QString &MotivoEvento,
                               double PNrRequisicao, QString &pDescrStatus,
                               QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
                               QByteArray &pXmlEnvioEvento, int pFusoLocal, const QString &POrgao,
                               const QString &pCNPJ, const QString &pCNPJAutorizado,
                               const QString &pTpAutorizacao);
    bool EventoProrrogSuspICMS(int pEmpresa, int pRevenda, int pSequencia,
                               const QString &pTipoEvento, const QString &pChaveAcesso,
                               const QString &pWebService, const QString &sPfMotivoEvento,
                               const QString &sPfProtAutNFe, double PNrRequisicao,
                               QString &pDescrStatus, QString &pProtEnvioEvento, int &pStatus,
                               QByteArray &pXmlEvento, QByteArray &pXmlEnvioEvento,
                               const QString &pCNPJ);
    bool EventoECONF(int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
                     const QString &pChaveAcesso, const QString &pWebService,
                     const QString &sPfMotivoEvento, double PNrRequisicao, QString &pDescrStatus,
                     QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
                     QByteArray &pXmlEnvioEvento, const QString &pCNPJ, const QString &sPfTPAG,
                     const QString &sPfIndPag, const QString &sPfCNPJPag, const QString &sPfUFPag,
                     const QString &sPfCNPJIF, const QString &sPftBand, const QString &sPfcAut,
                     const QString &sPfCNPJReceb, const QString &sPfUFReceb, double dPfValor,
                     const QDateTime &dtPfDataRec);
    bool EventoCBSIBS(int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
                      const QString &pChaveAcesso, const QString &pOrdem,
                      const QString &pWebService, const QString &sPfMotivoEvento,
                      const QString &sPfProtAutNFe, double PNrRequisicao, QString &pDescrStatus,
                      QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
                      QByteArray &pXmlEnvioEvento, const QString &pCNPJ, const QString &pUNIDADE,
                      double pIBS, double pCBS, double pQUANTIDADE, double pCRED_IBS,
                      double pCRED_CBS, const QDateTime &dtPfData, double pBC, double pPCRED_IBS,
                      double pPCRED_CBS, int pCCredPres);
    // An empty key and a key of another model are valid; a model-55 key must
    // be 44 digits with a right check digit and be authorised at the tax
    // authority. A refusal is shown ("[Erro 2647]") and gives false. The
    // session's protocol-query address and state code, set for the query,
    // are put back on every path.
    bool ValidaChaveAcesso(int pEmpresa, int pRevenda, const QString &pChaveAcesso);

private:
    // The body that receives events and correction letters of a dealership.
    void BuscaOrgaoEventoNFe(int pEmpresa, int pRevenda, QString &pOrgao);
    // The body of EventoNFe: the manifestation columns for the recipient's
    // manifestation (or always, with bSempreManifestacao), else the event
    // columns; the session state's body when the set names none.
    QString OrgaoEventoPorTipo(int pEmpresa, int pRevenda, const QString &pTipoEvento,
                               bool bSempreManifestacao);
    // The time-zone offset of a company and dealership: its FUSO_HORARIO,
    // and the machine's bias when that is 0, null or the row is missing.
    int FusoHorarioEvento(int pEmpresa, int pRevenda);
    // The session state's fallback body for events.
    QString OrgaoRecepcaoEventoEstado();

    // ---- Folders, scanned images, links, small dialogs, integration flags and
    // the payment e-mail (udmFuncoesGeraisPastas.cpp) --------------------------
    // A name built from data (chassis, proposal, invoice number and series,
    // image separator and extension) must stay one entry of its folder;
    // otherwise nothing is created or opened. Files and folders are opened
    // through TFileOpenerService, which keeps them inside their folder.
public:
    // The vehicle's attachment folder under the dealership's DIR_PASTA_ANEXOS,
    // created with its parents when the user accepts; a blank chassis does
    // nothing. Query errors raise.
    void AbrePastaAnexos(int pfEmpresa, int pfRevenda, const QString &pfChassi);
    // The same for the proposal's folder "empresa-revenda-proposta" under
    // DIR_PASTA_DOC_VINCULADO.
    void AbrePastaDocVinculados(int PEmpresa, int PRevenda, const QString &PProposta);
    // Opens every scanned image of the invoice that exists (one per
    // extension of the dealership's setting); true when one was opened.
    // Settings missing: told to the user, and true. An unknown customer
    // opens nothing.
    bool VisualizaNota(int PCliente, const QString &Pnota, const QString &PSerie);
    // A modal drop-down choice among Lista; OK gives true with the chosen
    // entry in Selecao, otherwise Selecao stays.
    bool InputComboBox(const QString &ACaption, const QString &APrompt, const QStringList &Lista,
                       QString &Selecao);
    // A read-only list of the functions of pfFuncoes (numbers, comma
    // separated; anything else raises std::invalid_argument).
    void MostraGrigFuncoes(const QString &pfFuncoes, const QString &pfCaption);

    // The session's company and dealership asked of the server.
    bool UtilizaPagarme();
    bool UtilizaTalmora();
    bool UtilizaWebVeiculos();
    // FORD dealerships whose FOR_PARAMETRO says "S". The answer is kept per
    // company and dealership once read, so a change of dealership in the
    // session is answered for the new one.
    bool UtilizaSalesForceFord();
    // FCA brands whose FCA_PARAMETRO says "S"; read every time.
    bool UtilizaAgendaOnlineFCA();
    // Starts the browser PNavegador with the link as its one argument and
    // waits for it; only an absolute http or https link is accepted. True
    // when the browser could be started.
    bool VisualizaLink(const QString &PNavegador, const QString &PLink);
    // The customer's scanned images of sequence PSequencia, as VisualizaNota.
    bool VisualizaImagemCliente(int PCliente, int PSequencia);
    // Field Campo (1-based) of a line split at the one-character Separador,
    // without its "." characters; empty past the last field.
    static QString BuscaValorCampo(const QString &LinhaArq, const QString &Separador, int Campo);
    // Sends the workshop order's payment e-mail through the server with the
    // attachment's bytes (none when pAnexo is empty) and gives the server's
    // reply. A copy of the attachment is sent from PastaCopiasAnexo(), which
    // keeps the five newest copies; an attachment that cannot be copied
    // raises EInOutError.
    QString EnviaEmailTalmora(const QString &pEmail, const QString &pUrl, const QString &pAnexo,
                              const QString &pNroOS, const QString &pTipo, const QString &pStatus);
    // The user's private folder of attachment copies (under the system's
    // temporary folder, readable by the user alone); empty when it cannot
    // be made private.
    static QString PastaCopiasAnexo();

private:
    // The four image settings of the session's dealership, cleared first;
    // false, after telling the user, when one is empty.
    bool CarregaParametrosImagem();
    // The average character width and the character height of a font.
    static QSize LarguraMediaCaractere(const QFontMetrics &Canvas);
    // Shared by the two folder openers: the folder setting's column, its
    // missing-setting message and the subfolder's name.
    void AbrePastaVeiculo(int empresa, int revenda, const QString &coluna,
                          const QString &mensagemSemPasta, const QString &subpasta);
    // Shared by the two image viewers: every existing file of prefix + name
    // + "." + extension, per extension.
    bool AbreImagens(const QString &pasta, const QString &nome);
    // The customer's document number, 14 digits, or false for an unknown
    // customer.
    bool CarregaDocumentoCliente(int PCliente);
    QString dir_imagem_cliente;
    QString terminacao;
    QHash<QPair<int, int>, QString> FUtilizaSalesForce;
};

// The module's one instance, set by its creation and cleared by its end.
extern TdmFuncoesGerais *dmFuncoesGerais;

// The name the running program is known by at the server's version check:
// its file name without folder, in upper case.
QString NomeProgramaVersao();
