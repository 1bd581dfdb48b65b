/*
 * Each wrapper passes its arguments to the matching method of xPbFuncoesGeraisSC and hands back
 * the server's result and var parameters. Date-times that the server exchanges as text leave
 * through DateTimeToStr. When they are var parameters they come back through TextoParaDataHora.
 * XML byte arrays are decoded with DeCp1252 before the call and re-encoded with ParaCp1252 after
 * it, and the integration kind travels as an int. Calls that take CallbackMensagemGeral get it at
 * a fixed place in the server's argument order, which is not always the wrapper's order. Only the
 * credit check builds user interface: a wait window shown for the length of its blocking call.
 */
#include "udmFuncoesGerais.h"

#include "Cp1252.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "prxOmbril.h"
#include "udmGeral.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

#include <limits>
#include <memory>

// The forwarders of the module's fiscal-document, fiscal-device, payment,
// partner-integration, data-lake, invoice, rental, vehicle, workshop-order
// and grid-layout methods. They catch nothing: a refused or failed call
// reaches the caller as the server's error, and no var value is changed by
// a call that failed. Each adds to the call only the conversion of a value
// that the server takes in another form.

// ---- Fiscal documents, fiscal devices and the fiscal printer ---------------

void TdmFuncoesGerais::CarregaParamNfeRevenda(int pEmpresa, int pRevenda, const QString &pTipoNota)
{
    // A plain pass-through with no return value; the only outcome the caller can see is whether an
    // exception comes back.
    xPbFuncoesGeraisSC->CarregaParamNfeRevenda(pEmpresa, pRevenda, pTipoNota);
}

void TdmFuncoesGerais::ConsultaNfe(const QString &pChaveNFe, QString &pStatus, QString &pMotivo,
                                   QString &pProtoco, QDateTime &pDtHrProcessamento,
                                   int pRequisicao)
{
    // The server takes the processing time as text. The caller's value goes out through
    // DateTimeToStr and is replaced only after a normal return, so a throwing call leaves
    // pDtHrProcessamento as it was.
    QString processamento = DateTimeToStr(pDtHrProcessamento);
    // The callback sits between the date text and pRequisicao in the server's argument list; the
    // wrapper's own signature has no callback parameter, so callers never supply one.
    xPbFuncoesGeraisSC->ConsultaNfe(pChaveNFe, pStatus, pMotivo, pProtoco, processamento,
                                    CallbackMensagemGeral, pRequisicao);
    // Read back unconditionally after a normal return; the caller gets whatever TextoParaDataHora
    // makes of the returned text.
    pDtHrProcessamento = TextoParaDataHora(processamento);
}

// The caller's current kind goes out, so the server sees a meaningful value;
// only an answer the enumeration knows replaces it.
void TdmFuncoesGerais::CriaImprimeDanfe(int pEmpresa, int pRevenda, const QString &pChaveNFe,
                                        TTipoIntegracaoNFe &pTipoIntegracaoNFe, QString &pLogotipo,
                                        QString &pMarcaDagua, bool PUtiliza4DecimaisPecas)
{
    // The server's parameter is an int, so the enum travels as its underlying value and comes back
    // as a number.
    int tipo = int(pTipoIntegracaoNFe);
    xPbFuncoesGeraisSC->CriaImprimeDanfe(pEmpresa, pRevenda, pChaveNFe, tipo, pLogotipo,
                                         pMarcaDagua, PUtiliza4DecimaisPecas);
    // Example: the server answers 1 and the var becomes tiMidVorn, an answer of 0 gives tiOmbril,
    // and an answer of 5 leaves the caller's kind as it was. pLogotipo and pMarcaDagua are var
    // strings passed straight through.
    if (tipo == 0)
        pTipoIntegracaoNFe = tiOmbril;
    else if (tipo == 1)
        pTipoIntegracaoNFe = tiMidVorn;
}

bool TdmFuncoesGerais::InutilizaNFE(int pAno, int pModelo, int pSerie,
                                    const QString &pJustificativa, double pNroInicial,
                                    double pNroFinal, QString &pStatus, QString &pMotivo,
                                    QString &pProtocolo, QByteArray &pXmlInutilizacao)
{
    // The XML is both sent and returned: it is decoded into a QString for the server, then
    // re-encoded into the caller's array. If the call throws, the write-back below never runs and
    // pXmlInutilizacao keeps its bytes.
    QString xml = DeCp1252(pXmlInutilizacao);
    const bool r =
        xPbFuncoesGeraisSC->InutilizaNFE(pAno, pModelo, pSerie, pJustificativa, pNroInicial,
                                         pNroFinal, pStatus, pMotivo, pProtocolo, xml);
    // Written back whatever r is, so a false result still hands the server's XML text to the
    // caller.
    pXmlInutilizacao = ParaCp1252(xml);
    return r;
}

bool TdmFuncoesGerais::InutilizaNFEServer(
    int pAno, int pModelo, int pSerie, const QString &pJustificativa, double pNroInicial,
    double pNroFinal, int pNfeCodigoUf, int pNfeAmbiente, const QString &pWsNfeInutilizacao,
    const QString &pNfeTipoUtilizacao, const QString &pWsIntegracaoNfe, const QString &pCNPJ,
    const QString &pNfeCertificado, const QString &pPathCertificado,
    const QString &pPasswordCertificado, QString &pStatus, QString &pMotivo, QString &pProtocolo,
    QByteArray &pXmlInutilizacao)
{
    // The same XML round trip as in InutilizaNFE. Here the state code, environment, addresses and
    // certificate settings all arrive as arguments and are passed on unchanged in the server's
    // order.
    QString xml = DeCp1252(pXmlInutilizacao);
    const bool r = xPbFuncoesGeraisSC->InutilizaNFEServer(
        pAno, pModelo, pSerie, pJustificativa, pNroInicial, pNroFinal, pNfeCodigoUf, pNfeAmbiente,
        pWsNfeInutilizacao, pNfeTipoUtilizacao, pWsIntegracaoNfe, pCNPJ, pNfeCertificado,
        pPathCertificado, pPasswordCertificado, pStatus, pMotivo, pProtocolo, xml);
    pXmlInutilizacao = ParaCp1252(xml);
    return r;
}

bool TdmFuncoesGerais::DistribuicaoDFe(int pEmpresa, int pRevenda, int pNSU, QString &pStatus,
                                       QString &pMotivo, const QString &pCNPJ)
{
    // The callback goes right after pNSU, ahead of the status and reason strings and the CNPJ, so
    // the server's argument order differs from the wrapper's.
    return xPbFuncoesGeraisSC->DistribuicaoDFe(pEmpresa, pRevenda, pNSU, CallbackMensagemGeral,
                                               pStatus, pMotivo, pCNPJ);
}

bool TdmFuncoesGerais::DistribuicaoCTe(int pEmpresa, int pRevenda, int pNSU, QString &pStatus,
                                       QString &pMotivo, const QString &pCNPJ)
{
    // The same shape as DistribuicaoDFe, including where the callback is placed; only the server
    // method differs.
    return xPbFuncoesGeraisSC->DistribuicaoCTe(pEmpresa, pRevenda, pNSU, CallbackMensagemGeral,
                                               pStatus, pMotivo, pCNPJ);
}

bool TdmFuncoesGerais::IniciaVendaSatMid(int pEmpresa, int pRevenda,
                                         const QString &pEstabelecimento, const QString &pSerialPos,
                                         const QString &pCnpj, double pIcmsBaseSAT,
                                         double pValorTotalVenda, QString &pReferenciaClient,
                                         QString &pIdPagamento, const QString &pGuidPOS)
{
    // The two var strings are passed directly, with no conversion or local copy; the base and
    // total amounts go as doubles.
    return xPbFuncoesGeraisSC->IniciaVendaSatMid(pEmpresa, pRevenda, pEstabelecimento, pSerialPos,
                                                 pCnpj, pIcmsBaseSAT, pValorTotalVenda,
                                                 pReferenciaClient, pIdPagamento, pGuidPOS);
}

bool TdmFuncoesGerais::ConciliarCFeMFE(int pEmpresa, int pRevenda, int pOperacao,
                                       const QString &pChave)
{
    // The callback is appended after the key; pOperacao is passed as an int with no check of its
    // range here.
    return xPbFuncoesGeraisSC->ConciliarCFeMFE(pEmpresa, pRevenda, pOperacao, pChave,
                                               CallbackMensagemGeral);
}

bool TdmFuncoesGerais::ImpressoraFiscalOK(const QString &PCaixa)
{
    // The result is the server's answer for the given till; the callback is the only thing added.
    return xPbFuncoesGeraisSC->ImpressoraFiscalOK(PCaixa, CallbackMensagemGeral);
}

void TdmFuncoesGerais::RetornaDadosUltimaRedZOmbril(
    const QString &Pimpressora, QDateTime &PDataReducao, QString &PUltimaContadorReducaoZ,
    QString &PUltimaContadorCOO, QString &PUltimaContadorCRO, QString &PUltimaVendaBruta)
{
    // The same text round trip as in ConsultaNfe: the reduction date leaves as text and is read
    // back only after a normal return. The four counter strings are var parameters passed straight
    // through.
    QString reducao = DateTimeToStr(PDataReducao);
    xPbFuncoesGeraisSC->RetornaDadosUltimaRedZOmbril(Pimpressora, reducao, PUltimaContadorReducaoZ,
                                                     PUltimaContadorCOO, PUltimaContadorCRO,
                                                     PUltimaVendaBruta);
    PDataReducao = TextoParaDataHora(reducao);
}

bool TdmFuncoesGerais::PodeRecomporArquivoEcfSC(int PContadorReducaoZ, int PContadorCRO,
                                                double PVendaBruta, const QString &PConteudo,
                                                const QString &PSerieOuValor,
                                                const QString &PImpressora)
{
    // No callback and no conversion; the sales total goes as a double.
    return xPbFuncoesGeraisSC->PodeRecomporArquivoEcfSC(
        PContadorReducaoZ, PContadorCRO, PVendaBruta, PConteudo, PSerieOuValor, PImpressora);
}

void TdmFuncoesGerais::AtualizaVendaBrutaEcf(const QString &PPastaArqCriptECF,
                                             const QString &PSerieECF, double PGrandeTotal)
{
    xPbFuncoesGeraisSC->AtualizaVendaBrutaEcf(PPastaArqCriptECF, PSerieECF, PGrandeTotal);
}

bool TdmFuncoesGerais::RetornaCMC7Dividido(const QString &pCMC7, int &pBanco, int &pAgencia,
                                           int &pNroCheque, QString &pConta)
{
    // The three integer parts and the account string are filled through var parameters. pCMC7 is
    // not inspected first, so an empty or short line reaches the server as it is.
    return xPbFuncoesGeraisSC->RetornaCMC7Dividido(pCMC7, pBanco, pAgencia, pNroCheque, pConta);
}

// ---- Payments, partner integrations and the data lake -----------------------

bool TdmFuncoesGerais::UtilizaTalmora(int PEmpresa, int PRevenda)
{
    // The payment-partner methods below forward directly with no callback; their string results
    // come back exactly as the server returns them.
    return xPbFuncoesGeraisSC->UtilizaTalmora(PEmpresa, PRevenda);
}

QString TdmFuncoesGerais::AutenticacaoTalmora(int pEmpresa, int pRevenda)
{
    return xPbFuncoesGeraisSC->AutenticacaoTalmora(pEmpresa, pRevenda);
}

QString TdmFuncoesGerais::PreCheckoutTalmora(int pEmpresa, int pRevenda, int pNroOs,
                                             const QString &pToken, const QString &pEmailCliente,
                                             double pValTotal, double pValDesconto,
                                             const TDataPacket &pDatasetPagamentos,
                                             const TDataPacket &pDatasetItens, const QString &pTipo)
{
    // Both datasets go on as TDataPacket references without being copied here; their contents and
    // the pTipo text are for the server to interpret.
    return xPbFuncoesGeraisSC->PreCheckoutTalmora(pEmpresa, pRevenda, pNroOs, pToken, pEmailCliente,
                                                  pValTotal, pValDesconto, pDatasetPagamentos,
                                                  pDatasetItens, pTipo);
}

QString TdmFuncoesGerais::BuscaPagamentoTalMora(int pEmpresa, int pRevenda, int pNroOs,
                                                const QString &pToken, const QString &pOrder)
{
    return xPbFuncoesGeraisSC->BuscaPagamentoTalMora(pEmpresa, pRevenda, pNroOs, pToken, pOrder);
}

QString TdmFuncoesGerais::EnviaCancelTalMora(int pEmpresa, int pRevenda, const QString &pToken,
                                             const QString &pSecretKey,
                                             const QString &pMerchantOrderId,
                                             const QString &pRequestId)
{
    // The request and order identifiers pass as given; nothing is built on this side for the
    // cancellation.
    return xPbFuncoesGeraisSC->EnviaCancelTalMora(pEmpresa, pRevenda, pToken, pSecretKey,
                                                  pMerchantOrderId, pRequestId);
}

bool TdmFuncoesGerais::UtilizaPagarme(int PEmpresa, int PRevenda)
{
    return xPbFuncoesGeraisSC->UtilizaPagarme(PEmpresa, PRevenda);
}

QString TdmFuncoesGerais::BuscaPagamentoMundipagg(const QString &pOrder)
{
    // Unlike its neighbours, this call takes no company or dealership, only the order identifier.
    return xPbFuncoesGeraisSC->BuscaPagamentoMundipagg(pOrder);
}

bool TdmFuncoesGerais::VerificaClienteSAP(int pCliente, double &pVlrLimite, double &pVlrUtilizado,
                                          double &pVlrDisponivel, int &pCodClienteFaturamento)
{
    // The wait cursor is pushed before the window is built and popped once by the guard below,
    // which keeps the override-cursor stack balanced for this call.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A frameless window holding one lowered panel, the panel's 330 x 80
    // plus a pixel of border each side, centred on the screen.
    auto janela = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    janela->setObjectName(QStringLiteral("frmAguardaSAP"));
    // The label is parented to the window, so resetting the unique_ptr in the guard deletes the
    // label too; the raw pointer is never freed on its own.
    auto *painel =
        new QLabel(QStringLiteral("Aguardando Verificação de crédito no SAP..."), janela.get());
    painel->setObjectName(QStringLiteral("pnlAguardaSAP"));
    painel->setAlignment(Qt::AlignCenter);
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setAutoFillBackground(true);
    QPalette cores = painel->palette();
    // The lowered panel is filled with the palette's button colour; its text then gets its own
    // colour and a 12-point font.
    cores.setColor(QPalette::Window, cores.color(QPalette::Button));
    cores.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    painel->setPalette(cores);
    QFont fonte = painel->font();
    fonte.setPointSize(12);
    painel->setFont(fonte);
    painel->setGeometry(1, 1, 330, 80);
    // The window is sized from the panel: 330 + 2 by 80 + 2 gives 332 x 82.
    janela->resize(painel->width() + 2, painel->height() + 2);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        // Example: on a 1920 x 1080 screen at the origin, x = round(960 - 166) = 794 and y =
        // round(540 - 41) = 499. With no primary screen the window keeps the position Qt gives it.
        janela->move(area.x() + qRound(area.width() / 2.0 - janela->width() / 2.0),
                     area.y() + qRound(area.height() / 2.0 - janela->height() / 2.0));
    }
    // The window goes and the cursor comes back on every path, a failed
    // call included: the error still reaches the caller.
    const auto restaura = qScopeGuard([&janela] {
        // The window is hidden before it is deleted. Then the cursor is restored and pending
        // events run, so the screen repaints without the window.
        janela->hide();
        janela.reset();
        QGuiApplication::restoreOverrideCursor();
        QCoreApplication::processEvents();
    });
    // The window is shown and painted before the server call, which blocks this thread. Without
    // processEvents here the window could stay unpainted until the call ends.
    janela->show();
    QCoreApplication::processEvents();
    // The four var values are filled by the server. The guard runs as this return leaves the
    // scope, after the result has been computed.
    return xPbFuncoesGeraisSC->VerificaClienteSAP(pCliente, pVlrLimite, pVlrUtilizado,
                                                  pVlrDisponivel, pCodClienteFaturamento);
}

bool TdmFuncoesGerais::UsaIntegracaoQuenvi(int iPfEmpresa, int iPfRevenda)
{
    // The flags and frequencies below are booleans or integers straight from the server; nothing
    // is cached, so each call asks again.
    return xPbFuncoesGeraisSC->UsaIntegracaoQuenvi(iPfEmpresa, iPfRevenda);
}

void TdmFuncoesGerais::AtualizaDrusket(int pAvaliacao, int pIDDrusket, const QString &pJSon)
{
    // The JSON text is sent as given; no parsing or checking happens on this side.
    xPbFuncoesGeraisSC->AtualizaDrusket(pAvaliacao, pIDDrusket, pJSon);
}

bool TdmFuncoesGerais::UtilizaWebVeiculos(int pEmpresa, int pRevenda)
{
    return xPbFuncoesGeraisSC->UtilizaWebVeiculos(pEmpresa, pRevenda);
}

void TdmFuncoesGerais::PesquisaContatosFordFacil()
{
    // Takes nothing and returns nothing; an exception is the only outcome the caller can see.
    xPbFuncoesGeraisSC->PesquisaContatosFordFacil();
}

int TdmFuncoesGerais::BuscaFrequenciaFordFacil(int pEmpresa, int pRevenda)
{
    return xPbFuncoesGeraisSC->BuscaFrequenciaFordFacil(pEmpresa, pRevenda);
}

int TdmFuncoesGerais::BuscaFrequenciaFordSEIS(int pEmpresa, int pRevenda)
{
    return xPbFuncoesGeraisSC->BuscaFrequenciaFordSEIS(pEmpresa, pRevenda);
}

int TdmFuncoesGerais::BuscaFrequenciaAgendaRemessa(int pEmpresa, int pRevenda)
{
    return xPbFuncoesGeraisSC->BuscaFrequenciaAgendaRemessa(pEmpresa, pRevenda);
}

int TdmFuncoesGerais::BuscaFrequenciaAgendaFord(int pEmpresa, int pRevenda)
{
    return xPbFuncoesGeraisSC->BuscaFrequenciaAgendaFord(pEmpresa, pRevenda);
}

int TdmFuncoesGerais::BuscaFrequenciaPartnet(int iPfTipo, int iPfEmpresa, int iPfRevenda)
{
    // The only frequency query that also takes a kind; the three ints go in the wrapper's order.
    return xPbFuncoesGeraisSC->BuscaFrequenciaPartnet(iPfTipo, iPfEmpresa, iPfRevenda);
}

bool TdmFuncoesGerais::UtilizaDataLake(int PEmpresa)
{
    // The data-lake switch is asked per company only, without a dealership.
    return xPbFuncoesGeraisSC->UtilizaDataLake(PEmpresa);
}

QString TdmFuncoesGerais::BuscaClienteDataLake(const QString &pCpf, const QString &pUsuario,
                                               const QString &pCgcEmpresa,
                                               const QString &pEnderecoWeb)
{
    return xPbFuncoesGeraisSC->BuscaClienteDataLake(pCpf, pUsuario, pCgcEmpresa, pEnderecoWeb);
}

void TdmFuncoesGerais::EnviaSoldItemsDataLake(int pEmpresa, int pRevenda, int pNumeroNota,
                                              const QString &pSerieNota,
                                              const QString &pTipoTransacao, int pContato,
                                              int pContador)
{
    xPbFuncoesGeraisSC->EnviaSoldItemsDataLake(pEmpresa, pRevenda, pNumeroNota, pSerieNota,
                                               pTipoTransacao, pContato, pContador);
}

void TdmFuncoesGerais::EnviaSoldItemsFullDataLake(int pEmpresa, int pRevenda,
                                                  const QDateTime &pDtaInicio,
                                                  const QDateTime &pDtaFim)
{
    // The period bounds go as QDateTime values with no text conversion, unlike the var dates in
    // the fiscal section.
    xPbFuncoesGeraisSC->EnviaSoldItemsFullDataLake(pEmpresa, pRevenda, pDtaInicio, pDtaFim);
}

void TdmFuncoesGerais::EnviaStoresDataLake(int pEmpresa, int pRevenda)
{
    xPbFuncoesGeraisSC->EnviaStoresDataLake(pEmpresa, pRevenda);
}

void TdmFuncoesGerais::EnviaCustomersDataLake(int pEmpresa, int pRevenda, int pCliente)
{
    xPbFuncoesGeraisSC->EnviaCustomersDataLake(pEmpresa, pRevenda, pCliente);
}

void TdmFuncoesGerais::EnviaItemEstoqueDataLake(int pEmpresa, int pRevenda, int pItemEstoque)
{
    xPbFuncoesGeraisSC->EnviaItemEstoqueDataLake(pEmpresa, pRevenda, pItemEstoque);
}

void TdmFuncoesGerais::EnviaMaoDeObraDataLake(int pEmpresa, int pRevenda, int pServico)
{
    xPbFuncoesGeraisSC->EnviaMaoDeObraDataLake(pEmpresa, pRevenda, pServico);
}

void TdmFuncoesGerais::EnviaVeiculoDataLake(int pEmpresa, int pRevenda, const QString &pVeiculo)
{
    // The vehicle is identified by text here, while the stock item and the service above are
    // integers.
    xPbFuncoesGeraisSC->EnviaVeiculoDataLake(pEmpresa, pRevenda, pVeiculo);
}

void TdmFuncoesGerais::EnviaProductInventoriesDataLake(int pEmpresa, int pRevenda,
                                                       const QDateTime &pDtaInicio,
                                                       const QDateTime &pDtaFim)
{
    xPbFuncoesGeraisSC->EnviaProductInventoriesDataLake(pEmpresa, pRevenda, pDtaInicio, pDtaFim);
}

// ---- Invoices, rentals, vehicles, workshop orders and grid layouts --------------

bool TdmFuncoesGerais::ManutencaoVendedorNota(const QString &TipoOperacao, int Empresa, int Revenda,
                                              double NotaFiscal, const QString &Serie,
                                              const QString &TipoTransacao, int Contador,
                                              int Vendedor, const QString &TipoVendedor,
                                              int NovoVendedor)
{
    // The callback is inserted between TipoVendedor and NovoVendedor, so the server's last two
    // arguments are in a different order from the wrapper's. The invoice number is a double here.
    return xPbFuncoesGeraisSC->ManutencaoVendedorNota(
        TipoOperacao, Empresa, Revenda, NotaFiscal, Serie, TipoTransacao, Contador, Vendedor,
        TipoVendedor, CallbackMensagemGeral, NovoVendedor);
}

bool TdmFuncoesGerais::ExisteVendedorTipo(int Empresa, int Revenda, int NotaFiscal,
                                          const QString &Serie, const QString &TipoTransacao,
                                          int Contador, const QString &TipoVendedor, int Vendedor)
{
    // The invoice number widens from int to double for the server. Every int fits exactly, so
    // 123456 arrives as 123456.0.
    return xPbFuncoesGeraisSC->ExisteVendedorTipo(Empresa, Revenda, double(NotaFiscal), Serie,
                                                  TipoTransacao, Contador, TipoVendedor, Vendedor);
}

int TdmFuncoesGerais::BuscaFormularioNotaLocacao(const QString &PTransacao, int PContato)
{
    return xPbFuncoesGeraisSC->BuscaFormularioNotaLocacao(PTransacao, PContato);
}

int TdmFuncoesGerais::BuscaFormularioBloquetoLocacao(const QString &PTransacao, int PContato)
{
    return xPbFuncoesGeraisSC->BuscaFormularioBloquetoLocacao(PTransacao, PContato);
}

void TdmFuncoesGerais::ConsisteMovimentosLocacoes()
{
    // The callback is the only argument, and the call returns nothing.
    xPbFuncoesGeraisSC->ConsisteMovimentosLocacoes(CallbackMensagemGeral);
}

QString TdmFuncoesGerais::BuscaAtributoTransacao(const QString &Transacao, const QString &Atributo,
                                                 bool ExibirMsgErro)
{
    // The callback comes before ExibirMsgErro in the server's order; whether an error is shown is
    // left to the server.
    return xPbFuncoesGeraisSC->BuscaAtributoTransacao(Transacao, Atributo, CallbackMensagemGeral,
                                                      ExibirMsgErro);
}

// The source code is converted whole or not at all: a fraction or a number
// beyond 32 bits is refused before anything is sent.
QString TdmFuncoesGerais::BuscaAtributoFonteFornecedora(const TBcd &Fonte, const QString &Atributo,
                                                        bool ExibirMsgErro)
{
    // Normalized first, so the scale and range tests see the normalized form, while the error
    // message shows the value as the caller gave it.
    const TBcd numero = Fonte.Normalized();
    // Example: a mantissa of 2147483647 with scale 0 passes. A mantissa of 2147483648 is above
    // qint32's maximum and throws EConvertError, and any nonzero scale throws before the server is
    // reached.
    if (numero.Scale() != 0 || numero.Mantissa() < std::numeric_limits<qint32>::min() ||
        numero.Mantissa() > std::numeric_limits<qint32>::max())
        throw EConvertError(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(Fonte.ToString(u'.', true)));
    // The cast keeps every digit because the test above bounds the mantissa to qint32.
    return xPbFuncoesGeraisSC->BuscaAtributoFonteFornecedora(int(numero.Mantissa()), Atributo,
                                                             CallbackMensagemGeral, ExibirMsgErro);
}

QString TdmFuncoesGerais::BuscaOrigem(int PEmpresa, int PRevenda, int PNumeroNota, int PContador,
                                      const QString &PSerieNota, const QString &PTipoTransacao)
{
    return xPbFuncoesGeraisSC->BuscaOrigem(PEmpresa, PRevenda, PNumeroNota, PContador, PSerieNota,
                                           PTipoTransacao);
}

QString TdmFuncoesGerais::RetornaCodPropriedadeVeiculoInventario(int pEmpresa, int pRevenda,
                                                                 const QString &Veiculo,
                                                                 const QDateTime &DataLimite,
                                                                 int &pCliente, QString &pFisJur)
{
    // DataLimite leaves as text through DateTimeToStr and is not read back, since it is const;
    // pCliente and pFisJur are var parameters and pass straight through.
    return xPbFuncoesGeraisSC->RetornaCodPropriedadeVeiculoInventario(
        pEmpresa, pRevenda, Veiculo, DateTimeToStr(DataLimite), pCliente, pFisJur);
}

double TdmFuncoesGerais::BuscaValorCompraVeicUsado(const QString &pEmpresa, const QString &pVeiculo)
{
    // Here the company is a QString, unlike the int company taken by the other methods.
    return xPbFuncoesGeraisSC->BuscaValorCompraVeicUsado(pEmpresa, pVeiculo);
}

bool TdmFuncoesGerais::VerificaCentroCustoInativo(int pEmpresa, int pRevenda, int pVendedor,
                                                  QString &pMensagemInativo)
{
    // pMensagemInativo is a var string passed directly; both the boolean and the message come from
    // the server.
    return xPbFuncoesGeraisSC->VerificaCentroCustoInativo(pEmpresa, pRevenda, pVendedor,
                                                          pMensagemInativo);
}

bool TdmFuncoesGerais::DeveReabrirOS(int iPfFatOperacaoOri, QString &sPfTipoOS,
                                     QString &sPfTipoNFOS, int &iPfContatoOS,
                                     QString &sPfSolicitacoesOs)
{
    // The four var parameters go straight to the server; only the origin operation is an input.
    return xPbFuncoesGeraisSC->DeveReabrirOS(iPfFatOperacaoOri, sPfTipoOS, sPfTipoNFOS,
                                             iPfContatoOS, sPfSolicitacoesOs);
}

void TdmFuncoesGerais::GravaPadraoGrid(int pUsuario, const QString &pUnit, QObject *pView,
                                       int iLcPContador, const QString &sLcPDesConfiguracao)
{
    // The view object passes as a raw pointer; it is not checked for null or kept after the call.
    xPbFuncoesGeraisSC->GravaPadraoGrid(pUsuario, pUnit, pView, iLcPContador, sLcPDesConfiguracao);
}

void TdmFuncoesGerais::RestauraPadraoGrid(int pUsuario, const QString &pUnit, QObject *pView,
                                          int pContador)
{
    // Restores the layout for the given counter; the view pointer is handled as in
    // GravaPadraoGrid.
    xPbFuncoesGeraisSC->RestauraPadraoGrid(pUsuario, pUnit, pView, pContador);
}

bool TdmFuncoesGerais::PlublicaConsultaCxGrid(QObject *LstUsuarios, const QString &pFormulario,
                                              int PConsultaSalvar)
{
    // The user list and form name pass unchanged; PConsultaSalvar is an int chosen by the caller.
    return xPbFuncoesGeraisSC->PlublicaConsultaCxGrid(LstUsuarios, pFormulario, PConsultaSalvar);
}
