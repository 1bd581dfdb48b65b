/*
 * Hands the module's e-mail, SMS, contact, revision, tax and item-insertion services to the server
 * proxy xPbFuncoesGeraisSC. Arguments are adapted on the way: most QDateTime values become text
 * through DateTimeToStr, connections given by the caller are replaced by nullptr, and some calls
 * also receive CallbackMensagemGeral. Results and reference outputs go back as the proxy gives
 * them, with two exceptions: ProximoDiaUtil parses its text reply into a QDateTime, and
 * RetornaCSTPisCofins empties its two output strings first. Only SetSQLsdsEnviaSMS also changes
 * local state, by rebuilding the parameters of cdsEnviaSMS.
 */
#include "udmFuncoesGerais.h"

#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TStringList.h"
#include "prxOmbril.h"
#include "udmGeral.h"

// The forwarders of the server's e-mail and SMS, customer relationship and
// vehicle revision, tax and sale item methods. Each is one proxy call with
// only the conversions the server's signature asks for; a refused or failed
// call reaches the caller as the server's error.

// ---- E-mail, SMS and contact actions -----------------------------------------------------------

void TdmFuncoesGerais::EnviaEmailGenerico(const QString &sPfDestinatario, const QString &sPfAssunto,
                                          const QString &sPfCorpo, const QString &sPfAnexo)
{
    // All four strings go through unchanged, so an empty attachment path is left for the server to
    // handle and is not checked here.
    xPbFuncoesGeraisSC->EnviaEmailGenerico(sPfDestinatario, sPfAssunto, sPfCorpo, sPfAnexo);
}

void TdmFuncoesGerais::EnviaEmails(const QString &Anexo, const QString &Padrao)
{
    // No result or output argument comes back from this call.
    xPbFuncoesGeraisSC->EnviaEmails(Anexo, Padrao);
}

void TdmFuncoesGerais::EnviaEmailsLocacao(const QString &Anexo, int Recibo,
                                          const QDateTime &DataEmissao, QString &Retorno,
                                          const QString &NumeroNota, const QString &SerieNota,
                                          const QString &NomeCliente)
{
    // DataEmissao is sent as DateTimeToStr text. Retorno is the caller's non-const string, passed
    // on so the proxy's call can fill it.
    xPbFuncoesGeraisSC->EnviaEmailsLocacao(Anexo, Recibo, DateTimeToStr(DataEmissao), Retorno,
                                           NumeroNota, SerieNota, NomeCliente);
}

void TdmFuncoesGerais::EnviaEmailsNFSe(const TStringList *pMensagem)
{
    // The list pointer is passed as is, with no null test, unlike TotalizaNF, which sends an empty
    // packet for a null dataset.
    xPbFuncoesGeraisSC->EnviaEmailsNFSe(pMensagem);
}

bool TdmFuncoesGerais::EnviaEmailsTitulosReceber(const QString &pAssunto, const QString &pConteudo,
                                                 const QString &pEmailUsuario,
                                                 const QString &pDestinatarios,
                                                 const TDataPacket &pArquivos, bool pEnvUsuario)
{
    // pArquivos goes as the packet the caller built, and the proxy's boolean reply is returned
    // unchanged.
    return xPbFuncoesGeraisSC->EnviaEmailsTitulosReceber(pAssunto, pConteudo, pEmailUsuario,
                                                         pDestinatarios, pArquivos, pEnvUsuario);
}

void TdmFuncoesGerais::PreparaEmailTitulosReceber(const TDataPacket &pcdsPvAux, bool pEnvUsuario,
                                                  bool pSenhaBoleto)
{
    // Both flags travel with the packet, and nothing is returned to the caller.
    xPbFuncoesGeraisSC->PreparaEmailTitulosReceber(pcdsPvAux, pEnvUsuario, pSenhaBoleto);
}

void TdmFuncoesGerais::PreparaEmailArmazenagem(const TDataPacket &pcdsPvAux)
{
    // The packet is forwarded as given, and no result comes back.
    xPbFuncoesGeraisSC->PreparaEmailarmazenagem(pcdsPvAux);
}

void TdmFuncoesGerais::EnviaEmailPagar(const QString &PDestinatario, const QString &pempresa,
                                       const QString &prevenda, const QString &PNrotitulo,
                                       const QString &pnroduplicata, double pvalor,
                                       const QDateTime &pdatapagto)
{
    // Company and dealership arrive here as strings, not ints as in most methods. The payment date
    // becomes DateTimeToStr text, while the amount stays a double.
    xPbFuncoesGeraisSC->EnviaEmailPagar(PDestinatario, pempresa, prevenda, PNrotitulo,
                                        pnroduplicata, pvalor, DateTimeToStr(pdatapagto));
}

bool TdmFuncoesGerais::UsaSMS(int iPfEmpresa, int iPfRevenda)
{
    // A yes-or-no for the company and dealership pair, taken straight from the server.
    return xPbFuncoesGeraisSC->UsaSMS(iPfEmpresa, iPfRevenda);
}

QString TdmFuncoesGerais::EnviaSMS(int iPfEmpresa, int iPfRevenda, int iPfContato,
                                   const QString &sPfProvedor)
{
    // The provider string is sent as given, CallbackMensagemGeral is appended after it, and the
    // server's text reply is returned unchanged.
    return xPbFuncoesGeraisSC->EnviaSMS(iPfEmpresa, iPfRevenda, iPfContato, sPfProvedor,
                                        CallbackMensagemGeral);
}

bool TdmFuncoesGerais::GeraContatoSMS(int iPfCliente, int iPfCodPais, int iPfDDD, int iPfCelular,
                                      const QString &sPfTipoSMS, const QString &sPfTextoTAG,
                                      bool bPfPerguntar, const QString &sPfTipoOS, int iPfNroOS,
                                      int iPfNroContato, int iPfEmpresaProposta,
                                      int iPfRevendaProposta, int iPfPropostaProposta,
                                      int iPfTipoRevisaoServico, const QString &iPfChassi,
                                      const QString &iPfCampanhaRecall)
{
    // CallbackMensagemGeral is slotted in after bPfPerguntar, so from there on the proxy's
    // argument positions are one ahead of this method's own; everything else keeps the caller's
    // order.
    return xPbFuncoesGeraisSC->GeraContatoSMS(
        iPfCliente, iPfCodPais, iPfDDD, iPfCelular, sPfTipoSMS, sPfTextoTAG, bPfPerguntar,
        CallbackMensagemGeral, sPfTipoOS, iPfNroOS, iPfNroContato, iPfEmpresaProposta,
        iPfRevendaProposta, iPfPropostaProposta, iPfTipoRevisaoServico, iPfChassi,
        iPfCampanhaRecall);
}

bool TdmFuncoesGerais::SMSCliente(int iPfCliente, int &iPfCodPais, int &iPfDDD, int &iPfCelular)
{
    // The country code, area code and mobile number are non-const references, so the proxy's call
    // can fill them for the caller; the bool is its reply.
    return xPbFuncoesGeraisSC->SMSCliente(iPfCliente, iPfCodPais, iPfDDD, iPfCelular);
}

bool TdmFuncoesGerais::SMSConfigurado(int iPfEmpresa, int iPfRevenda, const QString &sPfTipoSMS,
                                      const QString &sPfTipoOS)
{
    // Both type strings are passed as given, and the bool is the server's answer.
    return xPbFuncoesGeraisSC->SMSConfigurado(iPfEmpresa, iPfRevenda, sPfTipoSMS, sPfTipoOS);
}

int TdmFuncoesGerais::BuscaFrequenciaSMS(int iPfEmpresa, int iPfRevenda)
{
    // The frequency is whatever integer the server returns, with no default applied here.
    return xPbFuncoesGeraisSC->BuscaFrequenciaSMS(iPfEmpresa, iPfRevenda);
}

void TdmFuncoesGerais::SetSQLsdsEnviaSMS()
{
    // The server call runs first and the parameter list is rebuilt locally afterwards, replacing
    // whatever cdsEnviaSMS held before.
    xPbFuncoesGeraisSC->SetSQLsdsEnviaSMS();
    // The statement asks for the company and the dealership twice, in this
    // order, so the names repeat.
    TParams &params = cdsEnviaSMS->Params();
    // Clearing first means a repeated call still leaves four parameters, not eight.
    params.Clear();
    // Each one is created as an integer input parameter, appended in list order.
    for (const char *nome : {"EMPRESA", "REVENDA", "EMPRESA", "REVENDA"})
        params.CreateParam(ftInteger, QString::fromLatin1(nome), ptInput);
}

bool TdmFuncoesGerais::GravaProvidenciaEmail(int iPfEmpresa, int iPfRevenda, int iPfContato,
                                             int iPfCliente, int iPfUsuario, int iPfFormaContato,
                                             const QDateTime &tPfDtaProvidencia,
                                             const QString &sPfTexto)
{
    // The action date goes as DateTimeToStr text, and CallbackMensagemGeral follows the text
    // argument as the last one.
    return xPbFuncoesGeraisSC->GravaProvidenciaEmail(
        iPfEmpresa, iPfRevenda, iPfContato, iPfCliente, iPfUsuario, iPfFormaContato,
        DateTimeToStr(tPfDtaProvidencia), sPfTexto, CallbackMensagemGeral);
}

bool TdmFuncoesGerais::GravaProvidenciaSMS(int iPfEmpresa, int iPfRevenda, int iPfContato,
                                           int iPfCliente, int iPfCodPais, int iPfDDD,
                                           int iPfCelular, int iPfFormaContato,
                                           const QDateTime &tPfDtaProvidencia,
                                           const QString &sPfTexto, const QString &sPfTipoSMS)
{
    // Follows the e-mail version with the phone parts and the SMS type added; here too the date
    // becomes text and the callback goes last.
    return xPbFuncoesGeraisSC->GravaProvidenciaSMS(iPfEmpresa, iPfRevenda, iPfContato, iPfCliente,
                                                   iPfCodPais, iPfDDD, iPfCelular, iPfFormaContato,
                                                   DateTimeToStr(tPfDtaProvidencia), sPfTexto,
                                                   sPfTipoSMS, CallbackMensagemGeral);
}

QString TdmFuncoesGerais::EnviaSMSProvidencia(int iPfEmpresa, int iPfRevenda, int iPfContato,
                                              int iPfProvidencia, const QString &sPfProvedor)
{
    // The callback follows the provider, and the reply text is returned unchanged.
    return xPbFuncoesGeraisSC->EnviaSMSProvidencia(
        iPfEmpresa, iPfRevenda, iPfContato, iPfProvidencia, sPfProvedor, CallbackMensagemGeral);
}

// A connection argument is the caller's own; the server works on the
// session's connection, so none is sent.

// ---- Customer relationship and vehicle revisions -----------------------------------------------

int TdmFuncoesGerais::ClassificaCliente(TSQLConnection * /*Conexao*/, int Empresa, int Revenda,
                                        int Cliente, const QString &BancoDados,
                                        const QDateTime &DataProcessamento, int Opcao)
{
    // The processing date becomes DateTimeToStr text ahead of Opcao, and the int result is
    // returned unchanged.
    return xPbFuncoesGeraisSC->ClassificaCliente(nullptr, Empresa, Revenda, Cliente, BancoDados,
                                                 DateTimeToStr(DataProcessamento), Opcao);
}

int TdmFuncoesGerais::BuscaNroRevisoes(TSQLConnection * /*Conexao*/, const QString &Chassi,
                                       int Empresa, const QDateTime &DataProcessamento,
                                       int &TotalRevisoes)
{
    // TotalRevisoes is a non-const reference handed on, so the proxy's call can set it while the
    // int result comes back separately.
    return xPbFuncoesGeraisSC->BuscaNroRevisoes(nullptr, Chassi, Empresa,
                                                DateTimeToStr(DataProcessamento), TotalRevisoes);
}

bool TdmFuncoesGerais::TestaParametroClassificacao(
    TSQLConnection * /*Conexao*/, int Empresa, int Cliente, int NroVeiculos, int Aquisicao,
    int Condicao, const QString &Marca, const QString &Modelo, const QString &Local,
    const QString &NovoUsado, const QString &BancoDados, const QDateTime &DataProcessamento)
{
    // All filter strings and counts pass unchanged; only the processing date is converted to text.
    return xPbFuncoesGeraisSC->TestaParametroClassificacao(
        nullptr, Empresa, Cliente, NroVeiculos, Aquisicao, Condicao, Marca, Modelo, Local,
        NovoUsado, BancoDados, DateTimeToStr(DataProcessamento));
}

int TdmFuncoesGerais::ObtemQtdDiasProximaVisita(int iLcParamEmpresa, int iLcParamRevenda,
                                                int iLcParamTamanhoFrota,
                                                int iLcParamPropensaoCompra,
                                                const QString &sPfRegiao)
{
    // Fleet size and propensity are plain ints here, the same type that ObtemTamanhoFrota and
    // ObtemPropensaoCompra below return.
    return xPbFuncoesGeraisSC->ObtemQtdDiasProximaVisita(
        iLcParamEmpresa, iLcParamRevenda, iLcParamTamanhoFrota, iLcParamPropensaoCompra, sPfRegiao);
}

int TdmFuncoesGerais::ObtemTamanhoFrota(int iLcParamEmpresa, int iLcParamRevenda,
                                        int iLcParamContato, int iLcFrota)
{
    // iLcFrota is sent alongside the contact, and the result is whatever int the server returns.
    return xPbFuncoesGeraisSC->ObtemTamanhoFrota(iLcParamEmpresa, iLcParamRevenda, iLcParamContato,
                                                 iLcFrota);
}

int TdmFuncoesGerais::ObtemPropensaoCompra(int iLcParamEmpresa, int iLcParamRevenda,
                                           int iLcParamContato)
{
    return xPbFuncoesGeraisSC->ObtemPropensaoCompra(iLcParamEmpresa, iLcParamRevenda,
                                                    iLcParamContato);
}

bool TdmFuncoesGerais::ExisteInteresse(int iLcParamEmpresa, int iLcParamRevenda,
                                       int iLcParamContato)
{
    // This check and the two below each forward the same company, dealership and contact triple
    // and return the server's bool.
    return xPbFuncoesGeraisSC->ExisteInteresse(iLcParamEmpresa, iLcParamRevenda, iLcParamContato);
}

bool TdmFuncoesGerais::ExisteProvidencia(int iLcParamEmpresa, int iLcParamRevenda,
                                         int iLcParamContato)
{
    return xPbFuncoesGeraisSC->ExisteProvidencia(iLcParamEmpresa, iLcParamRevenda, iLcParamContato);
}

bool TdmFuncoesGerais::ExisteContatoLead(int iLcParamEmpresa, int iLcParamRevenda,
                                         int iLcParamContato)
{
    return xPbFuncoesGeraisSC->ExisteContatoLead(iLcParamEmpresa, iLcParamRevenda, iLcParamContato);
}

QDateTime TdmFuncoesGerais::ProximoDiaUtil(int iLcEmpresa, int iLcRevenda, int iLcQtdDias,
                                           const QDateTime &dLcParamDataReferencia,
                                           bool bLcParamConsiderarSabado,
                                           bool bLcParamConsiderarMeioExpediente,
                                           bool bLcDiasCorridos)
{
    // The date makes a round trip through text: it goes out through DateTimeToStr, and the
    // server's reply comes back through TextoParaDataHora, so the caller gets a QDateTime.
    return TextoParaDataHora(xPbFuncoesGeraisSC->ProximoDiaUtil(
        iLcEmpresa, iLcRevenda, iLcQtdDias, DateTimeToStr(dLcParamDataReferencia),
        bLcParamConsiderarSabado, bLcParamConsiderarMeioExpediente, bLcDiasCorridos));
}

bool TdmFuncoesGerais::DiaMeioExpediente(const QDateTime &dLcParamDataReferencia)
{
    // Only the date is sent, as text; no company or dealership is part of this check.
    return xPbFuncoesGeraisSC->DiaMeioExpediente(DateTimeToStr(dLcParamDataReferencia));
}

bool TdmFuncoesGerais::AjustaVisitas(const QDateTime &dLcParamDataReferencia,
                                     int iLcParamUsuarioVisita, bool bLcParamConsiderarSabado,
                                     bool bLcParamConsiderarMeioExpediente, bool bLcParamNovoDia,
                                     int iLcParamTamanhoSalto, int iLcParamContadorSalto)
{
    // The callback sits right after the user, ahead of the three flags; the jump size and counter
    // go last, unchanged.
    return xPbFuncoesGeraisSC->AjustaVisitas(
        DateTimeToStr(dLcParamDataReferencia), iLcParamUsuarioVisita, CallbackMensagemGeral,
        bLcParamConsiderarSabado, bLcParamConsiderarMeioExpediente, bLcParamNovoDia,
        iLcParamTamanhoSalto, iLcParamContadorSalto);
}

bool TdmFuncoesGerais::VerificaContatos(int PMes, int PAno, int PUsuario,
                                        const QString &PSistematica)
{
    // Month, year and user go as ints, and the result is the server's bool.
    return xPbFuncoesGeraisSC->VerificaContatos(PMes, PAno, PUsuario, PSistematica);
}

void TdmFuncoesGerais::AtualizaClienteBolsao(int pCliente, const QString &pValor)
{
    // No result comes back; the callback follows the value string.
    xPbFuncoesGeraisSC->AtualizaClienteBolsao(pCliente, pValor, CallbackMensagemGeral);
}

void TdmFuncoesGerais::CalculaPeriodicos(TSQLConnection * /*Conexao*/, const QString &pChassi,
                                         int pKM_Atual, bool pGeral, const QString &pMarca,
                                         const QString &pFamilia, const QString &pModelo,
                                         const QString &pCodigoTabelaPeriodico,
                                         bool pRecalcularRealizados, bool pAtualizarDataRealizados)
{
    // The callback is inserted after the mileage and before pGeral, so the proxy's argument
    // positions are one ahead of this method's own from there on.
    xPbFuncoesGeraisSC->CalculaPeriodicos(nullptr, pChassi, pKM_Atual, CallbackMensagemGeral,
                                          pGeral, pMarca, pFamilia, pModelo, pCodigoTabelaPeriodico,
                                          pRecalcularRealizados, pAtualizarDataRealizados);
}

void TdmFuncoesGerais::AtualizaTipoRevisaoContatos(TSQLConnection * /*Conexao*/,
                                                   const QString &pCodigoTabelaPeriodico)
{
    // Only the table code and the callback reach the server.
    xPbFuncoesGeraisSC->AtualizaTipoRevisaoContatos(nullptr, pCodigoTabelaPeriodico,
                                                    CallbackMensagemGeral);
}

bool TdmFuncoesGerais::KmValida(TSQLConnection * /*Conexao*/, const QString &pChassi, int pKM,
                                int pNroVirada, const QString &pDataEmissao)
{
    // pDataEmissao is already text and goes as it is, unlike the QDateTime dates that other
    // methods convert; the callback sits after pKM.
    return xPbFuncoesGeraisSC->KmValida(nullptr, pChassi, pKM, CallbackMensagemGeral, pNroVirada,
                                        pDataEmissao);
}

QString TdmFuncoesGerais::BuscaTipoFamilia(const QString &sPfChassi)
{
    // The chassis string is sent unchanged, and the server's text reply is returned as is.
    return xPbFuncoesGeraisSC->BuscaTipoFamilia(sPfChassi);
}

QString TdmFuncoesGerais::RetornaContratosManutencao(const QString &pChassi)
{
    return xPbFuncoesGeraisSC->RetornaContratosManutencao(pChassi);
}

QString TdmFuncoesGerais::RetornaUFCliente(int Empresa, int Revenda, int Cliente)
{
    // Three ints go in, and the server's text comes out with no change here.
    return xPbFuncoesGeraisSC->RetornaUFCliente(Empresa, Revenda, Cliente);
}

// ---- Taxes and sale items ----------------------------------------------------------------------

void TdmFuncoesGerais::TotalizaNF(TClientDataSet *cdsCapa)
{
    // No dataset goes out as an empty packet rather than failing here.
    xPbFuncoesGeraisSC->TotalizaNF(cdsCapa ? cdsCapa->Data() : TDataPacket());
}

double TdmFuncoesGerais::DescontoLoteEconomico(int cod_item, int num_lote)
{
    // Item and lot ints go in, and the server's double comes out with no rounding here.
    return xPbFuncoesGeraisSC->DescontoLoteEconomico(cod_item, num_lote);
}

double TdmFuncoesGerais::CalculaICMSItem(int PCodigoItem, int PCodigoCliente,
                                         const QString &PCodigoTransacao, double PValLiquidoItem_I,
                                         int pEmpresa, int pRevenda, int PIndicadorPresenca,
                                         bool PConsumidorFinal)
{
    // The callback goes in after the net item value, ahead of company and dealership.
    return xPbFuncoesGeraisSC->CalculaICMSItem(PCodigoItem, PCodigoCliente, PCodigoTransacao,
                                               PValLiquidoItem_I, CallbackMensagemGeral, pEmpresa,
                                               pRevenda, PIndicadorPresenca, PConsumidorFinal);
}

double TdmFuncoesGerais::CalculaICMSDesoneradoVeiculo(const QString &PVeiculo, int PCodigoCliente,
                                                      const QString &PCodigoTransacao,
                                                      int PCodigoTributacaoVeiculo,
                                                      double PValLiquidoVeiculo, int pEmpresa,
                                                      int pRevenda, int PIndicadorPresenca,
                                                      bool PConsumidorFinal)
{
    // The callback is placed as in CalculaICMSItem, right after the net value.
    return xPbFuncoesGeraisSC->CalculaICMSDesoneradoVeiculo(
        PVeiculo, PCodigoCliente, PCodigoTransacao, PCodigoTributacaoVeiculo, PValLiquidoVeiculo,
        CallbackMensagemGeral, pEmpresa, pRevenda, PIndicadorPresenca, PConsumidorFinal);
}

double TdmFuncoesGerais::CalculaICMSDesoneradoDescLivre(int PCodigoCliente,
                                                        const QString &PCodigoTransacao,
                                                        int PCodigoTributacao, int PCodigoOperacao,
                                                        double PValLiquidoVeiculo, int pEmpresa,
                                                        int pRevenda, int PIndicadorPresenca,
                                                        double PValorPisMaisValorCofins)
{
    // The last argument here is the PIS plus COFINS sum rather than PConsumidorFinal; the callback
    // again follows the net value.
    return xPbFuncoesGeraisSC->CalculaICMSDesoneradoDescLivre(
        PCodigoCliente, PCodigoTransacao, PCodigoTributacao, PCodigoOperacao, PValLiquidoVeiculo,
        CallbackMensagemGeral, pEmpresa, pRevenda, PIndicadorPresenca, PValorPisMaisValorCofins);
}

double TdmFuncoesGerais::BuscaPercMargemLucro(int pEmpresa, int pRevenda, int pCliente,
                                              int PCodTributacao, const QString &pTipoTransacao,
                                              const QString &pUF, const QString &PNCM,
                                              const QString &PItemOriginal)
{
    // All lookup keys pass unchanged, and the double is returned as the server gives it.
    return xPbFuncoesGeraisSC->BuscaPercMargemLucro(pEmpresa, pRevenda, pCliente, PCodTributacao,
                                                    pTipoTransacao, pUF, PNCM, PItemOriginal);
}

double TdmFuncoesGerais::RetornaAliqFCPST(int pEmpresa, int pRevenda, int pCodCFO, int pCodCliente,
                                          const QString &pUFRevenda)
{
    // The rate comes back as the server's double, with no conversion here.
    return xPbFuncoesGeraisSC->RetornaAliqFCPST(pEmpresa, pRevenda, pCodCFO, pCodCliente,
                                                pUFRevenda);
}

QString TdmFuncoesGerais::RetornaICMSDESONERADO_NOVAFORMULA(int PCodigoClienteNFrm)
{
    // Returns text, not a number, for the given customer code.
    return xPbFuncoesGeraisSC->RetornaICMSDESONERADO_NOVAFORMULA(PCodigoClienteNFrm);
}

void TdmFuncoesGerais::RetornaBasePisCofinsRefNCM(int Empresa, int Revenda, const QString &UF,
                                                  const QString &TipoTransacao, int Cliente,
                                                  int Tributacao, const QString &TipoItem,
                                                  const QString &UFForaMunicipio,
                                                  const QString &NCM, int PIndicadorPresenca,
                                                  double &PBasePISRefNCM, double &PBaseCOFINSRefNCM,
                                                  double &PPctPisRefNCM, double &PPctCofinsRefNCM)
{
    // The four doubles are non-const references and are not reset here, so values the caller held
    // stay in them unless the proxy's call writes them.
    xPbFuncoesGeraisSC->RetornaBasePisCofinsRefNCM(
        Empresa, Revenda, UF, TipoTransacao, Cliente, Tributacao, TipoItem, UFForaMunicipio, NCM,
        PIndicadorPresenca, PBasePISRefNCM, PBaseCOFINSRefNCM, PPctPisRefNCM, PPctCofinsRefNCM);
}

double TdmFuncoesGerais::BuscaAliquotaIR(int PCliente, const QString &PTipo)
{
    return xPbFuncoesGeraisSC->BuscaAliquotaIR(PCliente, PTipo);
}

QString TdmFuncoesGerais::RetornaCSTPisCofinsPorRegra(double PBasePisCofins, const QString &PCFOP,
                                                      const QString &PSubTipo,
                                                      const QString &PPessoaFisJur)
{
    // The base is a double while the other keys are strings, and the CST comes back as text.
    return xPbFuncoesGeraisSC->RetornaCSTPisCofinsPorRegra(PBasePisCofins, PCFOP, PSubTipo,
                                                           PPessoaFisJur);
}

QString TdmFuncoesGerais::RetornaCSTPisCofins(
    const QString &PEmpresa, const QString &PRevenda, const QString &PTipoTransacao,
    const QString &PCFOP, const QString &PPessoaFisicaJurica, const QString &PComSemValorPisCofins,
    const QString &PPosicaoFiscal, QString &sPfNatOperacaoCred, const QString &PComSemBasePisCofins,
    QString &sPfNAT_REC)
{
    // Both outputs are emptied before the call, so a reply that leaves them untouched hands back
    // empty strings rather than the caller's earlier values.
    sPfNatOperacaoCred.clear();
    sPfNAT_REC.clear();
    return xPbFuncoesGeraisSC->RetornaCSTPisCofins(
        PEmpresa, PRevenda, PTipoTransacao, PCFOP, PPessoaFisicaJurica, PComSemValorPisCofins,
        PPosicaoFiscal, sPfNatOperacaoCred, PComSemBasePisCofins, sPfNAT_REC);
}

QString TdmFuncoesGerais::RetornaCSTIPI(const QString &PEmpresa, const QString &PRevenda,
                                        const QString &PTipoTransacao, const QString &PCFOP,
                                        const QString &PPessoaFisicaJurica,
                                        const QString &PComSemValorIPI,
                                        const QString &PPosicaoFiscal,
                                        const QString &PComSemBaseIPI)
{
    // Takes the same key strings as RetornaCSTPisCofins, but has no output arguments.
    return xPbFuncoesGeraisSC->RetornaCSTIPI(PEmpresa, PRevenda, PTipoTransacao, PCFOP,
                                             PPessoaFisicaJurica, PComSemValorIPI, PPosicaoFiscal,
                                             PComSemBaseIPI);
}

bool TdmFuncoesGerais::EnquadramentoIPI(int pEmpresa, int pRevenda, const QString &pTipoTransacao,
                                        int pCodigo_tribut, int pCodCliente)
{
    // Mixes a string transaction type with int codes, and returns the server's bool.
    return xPbFuncoesGeraisSC->EnquadramentoIPI(pEmpresa, pRevenda, pTipoTransacao, pCodigo_tribut,
                                                pCodCliente);
}

bool TdmFuncoesGerais::RetornaICMSSTPelaDIFAL(const QString &pUFCliente)
{
    // This and the two methods below are lookups keyed by the customer's UF alone, each returning
    // the server's bool.
    return xPbFuncoesGeraisSC->RetornaICMSSTPelaDIFAL(pUFCliente);
}

bool TdmFuncoesGerais::RetornaFCPCompoeICMSSTDIFAL(const QString &pUFCliente)
{
    return xPbFuncoesGeraisSC->RetornaFCPCompoeICMSSTDIFAL(pUFCliente);
}

bool TdmFuncoesGerais::CalculaStVeiculoNovoPorDIFAL(const QString &pUFCliente)
{
    return xPbFuncoesGeraisSC->CalculaStVeiculoNovoPorDIFAL(pUFCliente);
}

void TdmFuncoesGerais::RetornaIndicadorPresencaConsumidorFinal(int PEmpresa, int PRevenda,
                                                               int PContato, const QString &POrigem,
                                                               int &PIndicadorPresenca,
                                                               bool &PConsumidorFinal)
{
    // Both outputs are references passed straight on with no reset, unlike in RetornaCSTPisCofins.
    xPbFuncoesGeraisSC->RetornaIndicadorPresencaConsumidorFinal(
        PEmpresa, PRevenda, PContato, POrigem, PIndicadorPresenca, PConsumidorFinal);
}

int TdmFuncoesGerais::RetornaIndTotCFOP(int pEmpresa, int pRevenda, int pCFOP)
{
    // The CFOP goes as an int here, while the CST methods above take it as a string.
    return xPbFuncoesGeraisSC->RetornaIndTotCFOP(pEmpresa, pRevenda, pCFOP);
}

void TdmFuncoesGerais::BuscaMediaImpostos(int pEmpresa, int pRevenda, int pItemestoque,
                                          const QDateTime &pDtaInicio, const QDateTime &pDtaFim,
                                          const QString &pPastaLog)
{
    // The period dates go as QDateTime values, without the DateTimeToStr step that the other date
    // arguments get; pPastaLog is passed as given.
    xPbFuncoesGeraisSC->BuscaMediaImpostos(pEmpresa, pRevenda, pItemestoque, pDtaInicio, pDtaFim,
                                           pPastaLog);
}

bool TdmFuncoesGerais::UsaPrecoMarkUp(int pEmpresa, int pRevenda)
{
    // Returns the server's bool for the company and dealership pair.
    return xPbFuncoesGeraisSC->UsaPrecoMarkUp(pEmpresa, pRevenda);
}

double TdmFuncoesGerais::RetornaPrecoPublico(const QString &pValorizacao, bool pUsaPrecoMarkUp,
                                             int CodItem)
{
    // The valuation string and markup flag are sent with the item code, and the price is the
    // server's double.
    return xPbFuncoesGeraisSC->RetornaPrecoPublico(pValorizacao, pUsaPrecoMarkUp, CodItem);
}

bool TdmFuncoesGerais::GravaPrecoHistorico(int pEmpresa, int pItemEstoque, double pPreco,
                                           bool bPfAgenda)
{
    // The callback sits between the price and bPfAgenda.
    return xPbFuncoesGeraisSC->GravaPrecoHistorico(pEmpresa, pItemEstoque, pPreco,
                                                   CallbackMensagemGeral, bPfAgenda);
}

void TdmFuncoesGerais::InsereUmItem(
    int Ordem, int itemestoque, double quantidade, double valor, double desconto,
    double pctdesconto, double val_frete, TDataPacket &pcdsSelecao, const QString &Para_ICMS_Retido,
    const QString &TipoTransacao, bool pEnquadradoSimples, int CEmpresa, int CRevenda,
    const QString &pValorizacao, const QString &SubTipoTransacao, const QString &pIpiVendaTransacao,
    const QString &Categoria_Pecas_ST, const QString &CalculaICMRetVendaDE,
    const QString &pUFCliente, const QString &pFisjur, const QString &pSuframa,
    const QString &pSomaIPIICMSCalcST, bool pUsaPrecoMarkUp, bool pCalculaIPIValorizacao,
    double ICMS_InterEstadual, double pPctCargaTribMedia, const QString &pOrdemCompraCliente,
    const QString &pCodItemPedidoCompra, int PIndicadorPresenca, bool pCalculaComDifal)
{
    // pcdsSelecao is the only one of the 30 arguments bound by non-const reference, so it is the
    // one the proxy's call can change. No callback is passed here, unlike the ICMS calculations.
    xPbFuncoesGeraisSC->InsereUmItem(
        Ordem, itemestoque, quantidade, valor, desconto, pctdesconto, val_frete, pcdsSelecao,
        Para_ICMS_Retido, TipoTransacao, pEnquadradoSimples, CEmpresa, CRevenda, pValorizacao,
        SubTipoTransacao, pIpiVendaTransacao, Categoria_Pecas_ST, CalculaICMRetVendaDE, pUFCliente,
        pFisjur, pSuframa, pSomaIPIICMSCalcST, pUsaPrecoMarkUp, pCalculaIPIValorizacao,
        ICMS_InterEstadual, pPctCargaTribMedia, pOrdemCompraCliente, pCodItemPedidoCompra,
        PIndicadorPresenca, pCalculaComDifal);
}

void TdmFuncoesGerais::InsereSelecao(
    TDataPacket &pcdsSelecao, const TDataPacket &pcdsSelecionado, const QString &Para_ICMS_Retido,
    const QString &TipoTransacao, bool pEnquadradoSimples, int CEmpresa, int CRevenda,
    const QString &pValorizacao, const QString &SubTipoTransacao, const QString &pIpiVendaTransacao,
    const QString &Categoria_Pecas_ST, const QString &CalculaICMRetVendaDE,
    const QString &pUFCliente, const QString &pFisjur, const QString &pSuframa,
    const QString &pSomaIPIICMSCalcST, bool pUsaPrecoMarkUp, bool pCalculaIPIValorizacao,
    double ICMS_InterEstadual, double pPctCargaTribMedia, const QString &pCampoOrdem,
    const QString &pCampoCodigo, const QString &pCampoQuantidade, const QString &pCampoPreco,
    const QString &pCampoDesconto, const QString &pCampoPreco4Casas,
    const QString &pCampoPerDesconto, int PIndicadorPresenca, bool pCalculaComDifal)
{
    // pcdsSelecionado is const and only read, while pcdsSelecao is the packet the proxy's call can
    // change. The tax settings match those InsereUmItem takes, with seven pCampo strings in place
    // of one item's values and order references.
    xPbFuncoesGeraisSC->InsereSelecao(
        pcdsSelecao, pcdsSelecionado, Para_ICMS_Retido, TipoTransacao, pEnquadradoSimples, CEmpresa,
        CRevenda, pValorizacao, SubTipoTransacao, pIpiVendaTransacao, Categoria_Pecas_ST,
        CalculaICMRetVendaDE, pUFCliente, pFisjur, pSuframa, pSomaIPIICMSCalcST, pUsaPrecoMarkUp,
        pCalculaIPIValorizacao, ICMS_InterEstadual, pPctCargaTribMedia, pCampoOrdem, pCampoCodigo,
        pCampoQuantidade, pCampoPreco, pCampoDesconto, pCampoPreco4Casas, pCampoPerDesconto,
        PIndicadorPresenca, pCalculaComDifal);
}
