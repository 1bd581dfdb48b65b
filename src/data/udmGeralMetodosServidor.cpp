/*
 * Gives TdmGeral a set of methods that each pass their arguments to a same-named or suffixed
 * method of the server proxy xPbGeralSC and return its answer. Reference parameters go through as
 * references, so values the server sets in them reach the caller. Dates mostly travel as text made
 * by DateTimeToStr, and CalculaDataValidade reads its answer back with TextoParaDataHora. A QChar
 * becomes a one-letter string and enums become ints. Some calls add a callback, either the pointer
 * from Utils() or CallbackMensagemGeral, and ValorTitulosAbertoMensal alone builds and opens a
 * local dataset from the packet it sends.
 */
#include "udmGeral.h"

#include "FormatSettings.h"
#include "JulianDay.h"
#include "MessageCallbackGeral.h"
#include "TClientDataSet.h"
#include "TMessageCallback.h"
#include "prxOmbril.h"

// The forwarders of the general module's stock, price, tax, invoice,
// customer, credit, contact and calendar methods. They catch nothing: a
// refused or failed call reaches the caller as the server's error. What
// each adds to the call is only the conversion of a value the server
// takes in another form.

namespace
{

// Hands out the pointer kept by CallbackMensagemUtils. The form, series and working-days calls
// below pass it on to the server, and none of them frees it.
TDBXCallback *Utils()
{
    return CallbackMensagemUtils.get();
}

} // namespace

// ---- Stock, items and purchase history -------------------------------------

// The server works on the session's own connection and transaction; an
// object of the client's means nothing there, so none is sent.
double TdmGeral::MovimentaItem(QObject *, int PEmpresa, int PRevenda, int Codigo_Interno,
                               const QString &PCampo, const QString &Opcao, double Quantidade,
                               bool UsaTransacao)
{
    // Only the first argument is replaced; UsaTransacao and the rest go as given. The
    // SQLConnection that the shorter overloads put first therefore never reaches the server.
    return xPbGeralSC->MovimentaItem(nullptr, PEmpresa, PRevenda, Codigo_Interno, PCampo, Opcao,
                                     Quantidade, UsaTransacao);
}

bool TdmGeral::LancaEncerramentoItem(int PEmpresa, int PRevenda, int Codigo_Interno,
                                     const QDateTime &pDataInicialMovimento, bool pEncerramento)
{
    // The start date goes as the text DateTimeToStr makes of it, so the server reads it in that
    // function's format.
    return xPbGeralSC->LancaEncerramentoItem(PEmpresa, PRevenda, Codigo_Interno,
                                             DateTimeToStr(pDataInicialMovimento), pEncerramento);
}

int TdmGeral::ImpressoraRomaneio(int Item_Estoque)
{
    return xPbGeralSC->ImpressoraRomaneio(Item_Estoque);
}

int TdmGeral::ItemSubstituido(int codempresa, int coditem)
{
    return xPbGeralSC->ItemSubstituido(codempresa, coditem);
}

int TdmGeral::ItemEmPromocao(int PEmpresa, int PRevenda, int CodigoInterno, double &PrecoPromocao,
                             const QDateTime &PData)
{
    // PrecoPromocao goes by reference, so a promotional price the server sets there reaches the
    // caller alongside the int result. PData goes as DateTimeToStr text.
    return xPbGeralSC->ItemEmPromocao(PEmpresa, PRevenda, CodigoInterno, PrecoPromocao,
                                      DateTimeToStr(PData));
}

bool TdmGeral::ItemTributaIPI(int PEmpresa, int CodigoInterno)
{
    return xPbGeralSC->ItemTributaIPI(PEmpresa, CodigoInterno);
}

int TdmGeral::Desconto_Individual(int Item_Estoque, double Pct_Desconto, double Vlr_Peca,
                                  bool VerificarPermissaoItem, int Nro_cliente, int Politica,
                                  const QString &OrigemContato)
{
    // Every argument, the permission flag and OrigemContato included, goes in the order received.
    // Nothing is checked here, so a Pct_Desconto the server refuses reaches the caller as the
    // server's answer.
    return xPbGeralSC->Desconto_Individual(Item_Estoque, Pct_Desconto, Vlr_Peca,
                                           VerificarPermissaoItem, Nro_cliente, Politica,
                                           OrigemContato);
}

TDataPacket TdmGeral::BuscaUltimaNotaCompra(int PEmpresa, int PRevenda,
                                            const QString &PCodigoProduto,
                                            const QString &PTipoProduto,
                                            const QDateTime &PDataEntSai)
{
    // PDataEntSai is the one date in this group sent as a QDateTime rather than as DateTimeToStr
    // text, the form this proxy method takes.
    return xPbGeralSC->BuscaUltimaNotaCompra(PEmpresa, PRevenda, PCodigoProduto, PTipoProduto,
                                             PDataEntSai);
}

// ---- Costs and prices ---------------------------------------------------------

double TdmGeral::CalculaCustoReposicao(int PEmpresa, int PRevenda, int Codigo_Interno)
{
    return xPbGeralSC->CalculaCustoReposicao(PEmpresa, PRevenda, Codigo_Interno);
}

double TdmGeral::CalculaCustoFidelidade(int PEmpresa, int PRevenda, int Codigo_Interno,
                                        double Perc_Lote, bool pGeral)
{
    // Perc_Lote and pGeral pass unchanged, and the double returned is the server's.
    return xPbGeralSC->CalculaCustoFidelidade(PEmpresa, PRevenda, Codigo_Interno, Perc_Lote,
                                              pGeral);
}

void TdmGeral::CalculaCustoFidelidadeDataset(TDataPacket &pCds)
{
    // The packet goes by reference and there is no return value, so the server's costs come back
    // only through pCds itself.
    xPbGeralSC->CalculaCustoFidelidadeDataset(pCds);
}

double TdmGeral::CalculaPrecoCusto(int Empresa, int Revenda, int ItemEstoque,
                                   const QString &TipoTransacao, int pCliente)
{
    // TipoTransacao and pCliente pass as text and int, unchanged.
    return xPbGeralSC->CalculaPrecoCusto(Empresa, Revenda, ItemEstoque, TipoTransacao, pCliente);
}

double TdmGeral::CalculaPrecoAcrescimo(int PEmpresa, int PRevenda, int PItemEstoque,
                                       const QString &PTipoTransacao, double PValor)
{
    return xPbGeralSC->CalculaPrecoAcrescimo(PEmpresa, PRevenda, PItemEstoque, PTipoTransacao,
                                             PValor);
}

// ---- Fiscal codes, rates and tax values ------------------------------------------

int TdmGeral::RetornaCFO(int Empresa, int Revenda, const QString &UF, const QString &TipoTransacao,
                         int Cliente, int Tributacao, QChar TipoItem,
                         const QString &UFForaMunicipio, const QString &NCM, int PIndicadorPresenca,
                         double EndClienteEmissaoNF)
{
    // TipoItem is wrapped in a one-character QString because the server takes text: a 'P' goes as
    // "P". A null QChar still gives a string of length one holding that null character.
    return xPbGeralSC->RetornaCFO(Empresa, Revenda, UF, TipoTransacao, Cliente, Tributacao,
                                  QString(TipoItem), UFForaMunicipio, NCM, PIndicadorPresenca,
                                  EndClienteEmissaoNF);
}

void TdmGeral::RetornaPctPisPctCofins(int Empresa, int Revenda, const QString &UF,
                                      const QString &TipoTransacao, int Cliente, int Tributacao,
                                      const QString &TipoItem, const QString &UFForaMunicipio,
                                      const QString &NCM, double &PctPISRefNCM,
                                      double &PctCOFINSRefNCM, double &PBasePISNCM,
                                      double &PBaseCOFINSNCM)
{
    // Unlike RetornaCFO, TipoItem already arrives as text. The last four arguments are references,
    // so the percentages and bases the server sets there reach the caller.
    xPbGeralSC->RetornaPctPisPctCofins(Empresa, Revenda, UF, TipoTransacao, Cliente, Tributacao,
                                       TipoItem, UFForaMunicipio, NCM, PctPISRefNCM,
                                       PctCOFINSRefNCM, PBasePISNCM, PBaseCOFINSNCM);
}

int TdmGeral::RetornaCodTributacao(int Empresa, int Revenda, const QString &TipoTransacao,
                                   int CodTributacao, int pCodCliente, const QString &NCM,
                                   int PIndicadorPresenca)
{
    // The overload without a fiscal benefit code goes to RetornaCodTributacao on the server.
    return xPbGeralSC->RetornaCodTributacao(Empresa, Revenda, TipoTransacao, CodTributacao,
                                            pCodCliente, NCM, PIndicadorPresenca);
}

int TdmGeral::RetornaCodTributacao(int Empresa, int Revenda, const QString &TipoTransacao,
                                   int CodTributacao, QString &vCodBeneficioFiscal, int pCodCliente,
                                   const QString &NCM, int PIndicadorPresenca)
{
    // The QString reference in fifth place picks this overload, which goes to the server's
    // separately named RetornaCodTributacaoBenef. vCodBeneficioFiscal passes by reference, so a
    // code set there reaches the caller.
    return xPbGeralSC->RetornaCodTributacaoBenef(Empresa, Revenda, TipoTransacao, CodTributacao,
                                                 vCodBeneficioFiscal, pCodCliente, NCM,
                                                 PIndicadorPresenca);
}

int TdmGeral::PegaCodTributacaoPeca(const QString &ItemEstoque, const QString &EntradaSaida,
                                    double &PBasePis, double &PBaseCofins)
{
    // The stock item arrives as text here, not as the int of the other item methods. The two PIS
    // and COFINS bases come back through the references.
    return xPbGeralSC->PegaCodTributacaoPeca(ItemEstoque, EntradaSaida, PBasePis, PBaseCofins);
}

QString TdmGeral::RetornaCodigoCST(int PEmpresa, int PCodTributacao)
{
    // This and RetornaSubstituicao both ask by company and tax code and return the server's text
    // as it comes.
    return xPbGeralSC->RetornaCodigoCST(PEmpresa, PCodTributacao);
}

QString TdmGeral::RetornaSubstituicao(int PEmpresa, int PCodTributacao)
{
    return xPbGeralSC->RetornaSubstituicao(PEmpresa, PCodTributacao);
}

double TdmGeral::ArredondamentoISSQN(const QString &PArredondaISSQN, double PBaseISSQN,
                                     double PAliquotaISSQN)
{
    // The rounding choice travels as text beside the base and the rate; the server's double is
    // returned unchanged.
    return xPbGeralSC->ArredondamentoISSQN(PArredondaISSQN, PBaseISSQN, PAliquotaISSQN);
}

double TdmGeral::BuscaAliquotaICMS(int PCfop, int pEmpresa, int pRevenda)
{
    // The CFOP comes first here, ahead of pEmpresa and pRevenda, the reverse of the neighbouring
    // methods. The order is passed on as it stands.
    return xPbGeralSC->BuscaAliquotaICMS(PCfop, pEmpresa, pRevenda);
}

void TdmGeral::CalculaImpostoNFAjuste(
    int PCodTributacao, int PCodFiscalOperacao, double PMargemLucro, double PValor_Item,
    bool PEstPecas_St, const QString &PEntradaSaida, const QString &PCalculaPisCofins,
    double PPctPis, double PPctCofins, double PPercentPis, double PPercentCofins, double &PBaseICMS,
    double &PAliqICMS, double &PValorICMS, double &PIsento, double &POutros, double &PBaseICMSRet,
    double &PValorICMSRet, double &PBaseICMS_Outros, double &PAliqICMS_Outros,
    double &PValorICMS_Outros, double &PBasePis, double &PValorPis, double &PBaseCofins,
    double &PValorCofins)
{
    // Eleven inputs are followed by fourteen double references the server's results come back
    // through. Many neighbours share a type, so two swapped arguments still compile; the order
    // here must match the proxy's exactly.
    xPbGeralSC->CalculaImpostoNFAjuste(
        PCodTributacao, PCodFiscalOperacao, PMargemLucro, PValor_Item, PEstPecas_St, PEntradaSaida,
        PCalculaPisCofins, PPctPis, PPctCofins, PPercentPis, PPercentCofins, PBaseICMS, PAliqICMS,
        PValorICMS, PIsento, POutros, PBaseICMSRet, PValorICMSRet, PBaseICMS_Outros,
        PAliqICMS_Outros, PValorICMS_Outros, PBasePis, PValorPis, PBaseCofins, PValorCofins);
}

void TdmGeral::RetornaIndPresEConsFinal(int PEmpresa, int PRevenda, int PContato, int &PIndPres,
                                        QString &PConsFinal, const QString &PUFRevenda,
                                        bool &PEhZonaFrancaManaus)
{
    // PUFRevenda is an input sitting among the outputs. PIndPres, PConsFinal and
    // PEhZonaFrancaManaus are the references.
    xPbGeralSC->RetornaIndPresEConsFinal(PEmpresa, PRevenda, PContato, PIndPres, PConsFinal,
                                         PUFRevenda, PEhZonaFrancaManaus);
}

bool TdmGeral::ExisteIndicadorPresenca(int PEmpresa, int PRevenda, int PContato)
{
    // No reference parameters: the answer is only the bool.
    return xPbGeralSC->ExisteIndicadorPresenca(PEmpresa, PRevenda, PContato);
}

bool TdmGeral::UtilizaNovaRefCTCFOP()
{
    return xPbGeralSC->UtilizaNovaRefCTCFOP();
}

QString TdmGeral::RetornaCodBenefFiscalRBC(int pEmpresa, int pRevenda, int pCliente,
                                           int PCodTributacao, const QString &pTipoTransacao,
                                           const QString &pUF, const QString &PNCM,
                                           int PIndicadorPresenca)
{
    // Takes the same arguments, in the same order, as RetornaCodBenefCredPresumido; only the
    // server method differs.
    return xPbGeralSC->RetornaCodBenefFiscalRBC(pEmpresa, pRevenda, pCliente, PCodTributacao,
                                                pTipoTransacao, pUF, PNCM, PIndicadorPresenca);
}

QString TdmGeral::RetornaCodBenefCredPresumido(int pEmpresa, int pRevenda, int pCliente,
                                               int PCodTributacao, const QString &pTipoTransacao,
                                               const QString &pUF, const QString &PNCM,
                                               int PIndicadorPresenca)
{
    return xPbGeralSC->RetornaCodBenefCredPresumido(pEmpresa, pRevenda, pCliente, PCodTributacao,
                                                    pTipoTransacao, pUF, PNCM, PIndicadorPresenca);
}

void TdmGeral::CalculaValorCredPresumido(double pBaseICMS, double pAliqICMS, double pValICMS,
                                         int PCodFiscal, double &pAliqICMSEFetiva,
                                         double &pValCredPresumido)
{
    // The three ICMS inputs and the fiscal code go in. pAliqICMSEFetiva and pValCredPresumido come
    // back through the two references.
    xPbGeralSC->CalculaValorCredPresumido(pBaseICMS, pAliqICMS, pValICMS, PCodFiscal,
                                          pAliqICMSEFetiva, pValCredPresumido);
}

// ---- Invoice forms, series, numbers and totals -----------------------------------

void TdmGeral::AtualizaTotalOutros(
    const QString &PNrContato, const QString &PNrNota, const QString &PTransacao,
    const QString &PSerie, const QString &PBaseICMS, const QString &PValorICMS,
    const QString &PIsento, const QString &POutros, const QString &PBaseICMSRet,
    const QString &PValorICMSRet, const QString &PBaseICMS_Outros, const QString &PValorICMS_Outros,
    const QString &PBasePis, const QString &PValorPis, const QString &PBaseCofins,
    const QString &PValorCofins, const QString &PCustoComICMSRet, const QString &PCustoSemICMSRet,
    const QString &PBaseICMSRetARecol, const QString &PValorICMSRetARecol)
{
    // All twenty arguments are text, the money values included, so their formatting is the
    // caller's. Every one has the same type, so only the order here ties each value to its meaning
    // on the server.
    xPbGeralSC->AtualizaTotalOutros(PNrContato, PNrNota, PTransacao, PSerie, PBaseICMS, PValorICMS,
                                    PIsento, POutros, PBaseICMSRet, PValorICMSRet, PBaseICMS_Outros,
                                    PValorICMS_Outros, PBasePis, PValorPis, PBaseCofins,
                                    PValorCofins, PCustoComICMSRet, PCustoSemICMSRet,
                                    PBaseICMSRetARecol, PValorICMSRetARecol);
}

int TdmGeral::BuscaFormularioNotas(const QString &PSaidaEntrada, const QString &POrigem)
{
    // The Utils() callback goes last, giving the server a way back to the client during the call.
    // BuscaNumeroNF below sends no callback.
    return xPbGeralSC->BuscaFormularioNotas(PSaidaEntrada, POrigem, Utils());
}

QString TdmGeral::BuscaSerieNota(int CodFormulario)
{
    // Takes the same Utils() callback as BuscaFormularioNotas.
    return xPbGeralSC->BuscaSerieNota(CodFormulario, Utils());
}

int TdmGeral::BuscaNumeroNF(int PCodFormulario, const QString &PScan)
{
    return xPbGeralSC->BuscaNumeroNF(PCodFormulario, PScan);
}

// ---- Parts under two taxations, workshop orders and budgets ------------------------

void TdmGeral::SubtraiQuantidadePecPecaDuasTributacoes(int Empresa, int Revenda,
                                                       int NumeroNotaFiscal,
                                                       const QString &SerieNotaFiscal,
                                                       const QString &TipoTransacao, int Contador,
                                                       int ItemEstoque, int OrdemItemNf,
                                                       double quantidadeUtilizada)
{
    // Mirrors SomaQuantidadePecPecaDuasTributacoes below key for key. Only the server method and
    // the meaning of the last quantity differ.
    xPbGeralSC->SubtraiQuantidadePecPecaDuasTributacoes(
        Empresa, Revenda, NumeroNotaFiscal, SerieNotaFiscal, TipoTransacao, Contador, ItemEstoque,
        OrdemItemNf, quantidadeUtilizada);
}

void TdmGeral::SomaQuantidadePecPecaDuasTributacoes(int Empresa, int Revenda, int NumeroNotaFiscal,
                                                    const QString &SerieNotaFiscal,
                                                    const QString &TipoTransacao, int Contador,
                                                    int ItemEstoque, int OrdemItemNf,
                                                    double quantidadeDevolvida)
{
    xPbGeralSC->SomaQuantidadePecPecaDuasTributacoes(Empresa, Revenda, NumeroNotaFiscal,
                                                     SerieNotaFiscal, TipoTransacao, Contador,
                                                     ItemEstoque, OrdemItemNf, quantidadeDevolvida);
}

bool TdmGeral::ExclusaoItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao,
                              int NroLancamento)
{
    return xPbGeralSC->ExclusaoItemOS(Empresa, Revenda, Contato, NroSolicitacao, NroLancamento);
}

bool TdmGeral::DevolveItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao,
                             int NroLancamento, double Quantidade)
{
    // Takes the same keys as ExclusaoItemOS plus a Quantidade, passed unchanged.
    return xPbGeralSC->DevolveItemOS(Empresa, Revenda, Contato, NroSolicitacao, NroLancamento,
                                     Quantidade);
}

bool TdmGeral::Orcamento_OperacoesNaPecPecaDuasTrib(int Empresa, int Revenda, int Contato,
                                                    int NroOrcamento, int NroSolicitacao,
                                                    int NroLancamento, int ItemEstoque,
                                                    const QString &TipoOperacao)
{
    // TipoOperacao is text chosen by the caller and passed through; no value is checked here.
    return xPbGeralSC->Orcamento_OperacoesNaPecPecaDuasTrib(Empresa, Revenda, Contato, NroOrcamento,
                                                            NroSolicitacao, NroLancamento,
                                                            ItemEstoque, TipoOperacao);
}

bool TdmGeral::GravaPecaPendenteOS(int Empresa, int Revenda, int Contato, int Nro_Solicitacao,
                                   int Nro_Lancamento, int Nro_OS)
{
    // Gives the server CallbackMensagemGeral directly, not the Utils() pointer the form and
    // calendar calls use.
    return xPbGeralSC->GravaPecaPendenteOS(Empresa, Revenda, Contato, Nro_Solicitacao,
                                           Nro_Lancamento, Nro_OS, CallbackMensagemGeral);
}

bool TdmGeral::EncerrarOSPorSolicitacaoScania()
{
    // Takes no arguments, so what it works on is up to the server.
    return xPbGeralSC->EncerrarOSPorSolicitacaoScania();
}

// ---- Customers and vehicles ---------------------------------------------------------

QString TdmGeral::BuscaNomeCliente(int Cliente)
{
    return xPbGeralSC->BuscaNomeCliente(Cliente);
}

QString TdmGeral::Procura_Telefones(const QString &ddd, const QString &telefone,
                                    const QString &dddcelular, const QString &celular, int CodCli)
{
    // Both phone pairs and the customer code go as given, and the answer is the server's text.
    return xPbGeralSC->Procura_Telefones(ddd, telefone, dddcelular, celular, CodCli);
}

QString TdmGeral::Procura_Email(const QString &email_casa, const QString &email_trabalho,
                                int CodCli)
{
    return xPbGeralSC->Procura_Email(email_casa, email_trabalho, CodCli);
}

bool TdmGeral::BloqueiaCondicaoZerada(int pContato)
{
    return xPbGeralSC->BloqueiaCondicaoZerada(pContato);
}

int TdmGeral::ValidaClienteFaturamento(int Empresa, int Revenda, int Contato, int Nro_os,
                                       int ClienteFat, const QString &Tipo_Servico_os)
{
    return xPbGeralSC->ValidaClienteFaturamento(Empresa, Revenda, Contato, Nro_os, ClienteFat,
                                                Tipo_Servico_os);
}

bool TdmGeral::VeiculoPossuiOSInternaAberta(const QString &psTipoTransacao, const QString &psChassi,
                                            QString &sPfMsge)
{
    // sPfMsge goes by reference, so the server's message text can come back along with the bool.
    return xPbGeralSC->VeiculoPossuiOSInternaAberta(psTipoTransacao, psChassi, sPfMsge);
}

// ---- Credit and approvals -------------------------------------------------------------

int TdmGeral::VerificaCreditoCliente(int Empresa, int Revenda, int Contato, int Contador,
                                     int Nro_OS, int Cliente, int Status,
                                     const QString &Tipo_Servico_OS,
                                     const QDateTime &DataProcessamento, const QString &BancoDados,
                                     const QString &pParcelas)
{
    // The shorter overload goes to VerificaCreditoClienteA with DataProcessamento as DateTimeToStr
    // text; pParcelas stays text.
    return xPbGeralSC->VerificaCreditoClienteA(
        Empresa, Revenda, Contato, Contador, Nro_OS, Cliente, Status, Tipo_Servico_OS,
        DateTimeToStr(DataProcessamento), BancoDados, pParcelas);
}

int TdmGeral::VerificaCreditoCliente(int Empresa, int Revenda, int Contato, int Contador,
                                     int Nro_OS, int Cliente, int Status,
                                     const QString &Tipo_Servico_OS,
                                     const QDateTime &DataProcessamento, const QString &BancoDados,
                                     double &dPfTotPrazo, double &dPfTotVencido,
                                     const QString &pParcelas, bool pConsideraContatoAtual)
{
    // The longer overload goes to VerificaCreditoClienteB. It adds pConsideraContatoAtual and the
    // dPfTotPrazo and dPfTotVencido references, so totals set by the server reach the caller.
    return xPbGeralSC->VerificaCreditoClienteB(
        Empresa, Revenda, Contato, Contador, Nro_OS, Cliente, Status, Tipo_Servico_OS,
        DateTimeToStr(DataProcessamento), BancoDados, dPfTotPrazo, dPfTotVencido, pParcelas,
        pConsideraContatoAtual);
}

double TdmGeral::BuscaValoresNaoFaturados(int pCliente, int pGrupo, int pcontato,
                                          bool pConsideraContatoAtual)
{
    return xPbGeralSC->BuscaValoresNaoFaturados(pCliente, pGrupo, pcontato, pConsideraContatoAtual);
}

bool TdmGeral::ValorTitulosAbertoMensal(TClientDataSet *&pDatset, int pCliente, int pGrupo)
{
    // The dataset is the module's child: a caller that frees it removes it
    // from the module's children, so neither frees it twice.
    pDatset = new TClientDataSet(this);
    // The fresh dataset's packet is the starting value sent by reference, and the dataset is later
    // loaded with whatever the server leaves in it. A dataset the caller's pointer held before is
    // not freed here; it stays the module's child.
    TDataPacket pacote = pDatset->Data();
    // The result is kept before loading. The dataset is loaded and opened whether it is true or
    // false, so the caller gets an open dataset even on false.
    const bool resultado = xPbGeralSC->ValorTitulosAbertoMensal(pacote, pCliente, pGrupo);
    // SetData comes before Open so the dataset opens on the server's packet.
    pDatset->SetData(pacote);
    pDatset->Open();
    return resultado;
}

bool TdmGeral::ConsultarAnaliseCreditoDeps(int piEmpresa, int piRevenda, int piCliente,
                                           double pdLimiteRequisitado, QString &psRetorno,
                                           bool pbVerificarUtilizaIntegracao)
{
    // psRetorno goes by reference, so the server's answer text reaches the caller with the bool.
    return xPbGeralSC->ConsultarAnaliseCreditoDeps(piEmpresa, piRevenda, piCliente,
                                                   pdLimiteRequisitado, psRetorno,
                                                   pbVerificarUtilizaIntegracao);
}

void TdmGeral::GravaLimiteCredito(int piEmpresa, int piRevenda, int piCliente,
                                  bool pbVerificaUtilizaIntegracao)
{
    xPbGeralSC->GravaLimiteCredito(piEmpresa, piRevenda, piCliente, pbVerificaUtilizaIntegracao);
}

int TdmGeral::BuscaSituacaoAprovacao(int Empresa, int Revenda, int Contato, int Funcao,
                                     int &Aprovacao, int Condicao, double Valor_aprovacao)
{
    // Aprovacao, between Funcao and Condicao, is a reference, so the approval the server sets
    // there reaches the caller.
    return xPbGeralSC->BuscaSituacaoAprovacao(Empresa, Revenda, Contato, Funcao, Aprovacao,
                                              Condicao, Valor_aprovacao);
}

// ---- Contacts, campaigns and telephony ---------------------------------------------------

int TdmGeral::BuscaStatusLeads(int Status, const QDateTime &DtaContato)
{
    // DtaContato goes as DateTimeToStr text.
    return xPbGeralSC->BuscaStatusLeads(Status, DateTimeToStr(DtaContato));
}

void TdmGeral::GravaContatoPosVenda(QObject *, int Empresa, int Revenda, int Cliente, int Contato,
                                    int Usuario, const QString &Tipo, const QString &Banco,
                                    const QString &TipoServicoOS, const QString &TipoVeiculo,
                                    const QString &pChassi)
{
    // As in MovimentaItem, the QObject argument is dropped for nullptr, and the rest go in their
    // order.
    xPbGeralSC->GravaContatoPosVenda(nullptr, Empresa, Revenda, Cliente, Contato, Usuario, Tipo,
                                     Banco, TipoServicoOS, TipoVeiculo, pChassi);
}

void TdmGeral::FechaContatoPosVenda(QObject *, int Empresa, int Revenda, int Contato,
                                    const QString &Banco, int TipoPesquisa)
{
    // As in GravaContatoPosVenda, nullptr replaces the QObject argument.
    xPbGeralSC->FechaContatoPosVenda(nullptr, Empresa, Revenda, Contato, Banco, TipoPesquisa);
}

int TdmGeral::GravaContatoCampanha(int Empresa, int Revenda, int Cliente, int Campanha,
                                   int Vendedor, const QString &Descricao, const QString &Origem,
                                   int pTipoRevisaoServico, const QString &pChassi,
                                   int pTipoContato, int pSubTipoContato, int Ano_Agenda,
                                   int Mes_Agenda, int pFormaContato, int pOrigemTrafego,
                                   int pPeriodoRespostaQues, const QString &pQuestionarioResp,
                                   const QString &pDataInicialContato, int pContatoReparoPendente,
                                   int pEmpresaReparoPendente, int pRevendaReparoPendente)
{
    // CallbackMensagemGeral is put in after Vendedor, ahead of Descricao, so from there on the
    // server's arguments sit one place later than this method's. pDataInicialContato already
    // arrives as text here, unlike in DistribuiContatos.
    return xPbGeralSC->GravaContatoCampanha(
        Empresa, Revenda, Cliente, Campanha, Vendedor, CallbackMensagemGeral, Descricao, Origem,
        pTipoRevisaoServico, pChassi, pTipoContato, pSubTipoContato, Ano_Agenda, Mes_Agenda,
        pFormaContato, pOrigemTrafego, pPeriodoRespostaQues, pQuestionarioResp, pDataInicialContato,
        pContatoReparoPendente, pEmpresaReparoPendente, pRevendaReparoPendente);
}

// The three packets and the texts go unchanged; only the start date and the two enums are
// converted.
void TdmGeral::DistribuiContatos(
    const TDataPacket &pClientes, const TDataPacket &pcdsVenCliente, const TDataPacket &pVeiculos,
    const QString &psLcOrigem, const QString &psLcChassi, const QString &pedtSelCampanha,
    const QString &plstVendedorCampanha, const QString &psLcDescricao, const QString &pDestino,
    const QString &pedtSelVendedorCampanha, const QString &pedtDescricaoContatoGerado,
    int piLcTipoRevisaoServico, int piLcTipoContato, int piLcSubTipoContato, int piLcFormaContato,
    int piLcOrigemTrafego, int piLcAno, int piLcMes, int pCampanha, bool pckbVerificarContatoAberto,
    bool pckbEncaminharUltimoUsuario, const QDateTime &pDataInicialContato,
    TTipoEncaminhamento TipoEncaminhamento, TPrioridadeEncaminhamento PrioridadeEncaminhamento,
    const QString &ListaDepartamentos)
{
    // Day zero (or before, or no date at all) means "no start date".
    const QString inicio = JulianDay::toDayNumber(pDataInicialContato) > 0
                               ? DateToStr(pDataInicialContato.date())
                               : QString();
    // An empty inicio is what the server gets for no start date. DateToStr takes only the date
    // part, so a time of day is dropped. The enums go as their int values and the callback goes
    // last.
    xPbGeralSC->DistribuiContatos(
        pClientes, pcdsVenCliente, pVeiculos, psLcOrigem, psLcChassi, pedtSelCampanha,
        plstVendedorCampanha, psLcDescricao, pDestino, pedtSelVendedorCampanha,
        pedtDescricaoContatoGerado, piLcTipoRevisaoServico, piLcTipoContato, piLcSubTipoContato,
        piLcFormaContato, piLcOrigemTrafego, piLcAno, piLcMes, pCampanha,
        pckbVerificarContatoAberto, pckbEncaminharUltimoUsuario, inicio,
        static_cast<int>(TipoEncaminhamento), static_cast<int>(PrioridadeEncaminhamento),
        ListaDepartamentos, CallbackMensagemGeral);
}

bool TdmGeral::MostrarCampanhas()
{
    return xPbGeralSC->MostrarCampanhas();
}

bool TdmGeral::PossuiAtendimentoAberto(int Empresa, int Revenda, int Vendedor, const QString &Tipo,
                                       QString &contatos, int Cliente)
{
    // contatos goes by reference, so the text the server sets there reaches the caller.
    return xPbGeralSC->PossuiAtendimentoAberto(Empresa, Revenda, Vendedor, Tipo, contatos, Cliente);
}

bool TdmGeral::UtilizaIntegracaoCentralTelefonica()
{
    return xPbGeralSC->UtilizaIntegracaoCentralTelefonica();
}

void TdmGeral::FechaContatoLigacaoTel(int Empresa, int Revenda, int Cliente, int Contato, int DDD,
                                      int Telefone, const QString &Origem)
{
    // DDD and Telefone go as ints, as the server takes them.
    xPbGeralSC->FechaContatoLigacaoTel(Empresa, Revenda, Cliente, Contato, DDD, Telefone, Origem);
}

// ---- Working days, holidays and dates -------------------------------------------------------

double TdmGeral::DiasUteisEmpRev(int Empresa, int Revenda, int Mes, int Ano)
{
    // Only this call and DiasUteis(Mes, Ano) among the calendar calls pass the Utils() callback.
    return xPbGeralSC->DiasUteisEmpRev(Empresa, Revenda, Mes, Ano, Utils());
}

double TdmGeral::DiasUteis(int Mes, int Ano)
{
    // Month and year pick DiasUteisA on the server; the date overloads below go to DiasUteisB and
    // DiasUteisC.
    return xPbGeralSC->DiasUteisA(Mes, Ano, Utils());
}

double TdmGeral::DiasUteis(const QDateTime &DataIni, const QDateTime &DataFim)
{
    // Both dates go as DateTimeToStr text, in the order received.
    return xPbGeralSC->DiasUteisB(DateTimeToStr(DataIni), DateTimeToStr(DataFim));
}

double TdmGeral::DiasUteis(const QDateTime &DataRef)
{
    return xPbGeralSC->DiasUteisC(DateTimeToStr(DataRef));
}

int TdmGeral::NroFeriados(const QDateTime &DataIni, const QDateTime &DataFim)
{
    // Answers an int count, unlike the double of the DiasUteis calls.
    return xPbGeralSC->NroFeriados(DateTimeToStr(DataIni), DateTimeToStr(DataFim));
}

QDateTime TdmGeral::CalculaDataValidade(int Empresa, int Revenda, int NroDias,
                                        const QDateTime &DataBase)
{
    // The base date leaves as DateTimeToStr text. The server's answer comes back as text too and
    // is turned back into a QDateTime by TextoParaDataHora.
    return TextoParaDataHora(
        xPbGeralSC->CalculaDataValidade(Empresa, Revenda, NroDias, DateTimeToStr(DataBase)));
}
