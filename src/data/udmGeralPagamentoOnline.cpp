// The online card payment of an order: the launch of the web front end's
// payment screen, the wait while its window is open, and the sums and the
// completeness check of the order's card conditions.
#include "OmbrilSettings.h"
#include "SqlQuote.h"
#include "SuspendeTimers.h"
#include "TClientDataSet.h"
#include "TDadosExternalLogin.h"
#include "TInicializaPagamentoQRVorn.h"
#include "TJanelaPagamento.h"
#include "TMessageDialog.h"
#include "TNavegador.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

// The hourglass from construction to destruction, on every path.
class TCursorEspera
{
public:
    TCursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    TCursorEspera(const TCursorEspera &) = delete;
    TCursorEspera &operator=(const TCursorEspera &) = delete;
};

// A bound of the settings in milliseconds; a missing, malformed or negative
// value gives the default.
int LimiteMs(const char *chave, int padraoSegundos)
{
    bool ok = false;
    const int segundos =
        OmbrilSetting(QLatin1String(chave), QString::number(padraoSegundos)).trimmed().toInt(&ok);
    return (ok && segundos >= 0 ? segundos : padraoSegundos) * 1000;
}

// Waits in steps of `passoMs` until `pronto` holds or, with a bound
// (limiteMs not negative), the bound has passed. The screen keeps
// repainting meanwhile, but no user input is taken: the user acts in the
// browser, not here.
void Aguarda(int passoMs, int limiteMs, const std::function<bool()> &pronto)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!pronto()) {
        if (limiteMs >= 0 && relogio.elapsed() >= limiteMs)
            return;
        QEventLoop laco;
        QTimer::singleShot(passoMs, &laco, &QEventLoop::quit);
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

// Counts only "B" (counter sale) and "O" (service order).
enum class TTipoAtendimento { Balcao, Oficina, Outro };

TTipoAtendimento Tipo(const QString &tipo)
{
    if (tipo == u"B")
        return TTipoAtendimento::Balcao;
    if (tipo == u"O")
        return TTipoAtendimento::Oficina;
    return TTipoAtendimento::Outro;
}

// Blanks and control characters at both ends dropped.
bool VazioOuBranco(const QString &texto)
{
    for (const QChar c : texto) {
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

// A card condition is one of the dealership's two terminal conditions while
// USA_POSCONECT is "S" (null counts as "N"), or one referenced in
// FIN_REF_PAGTO_CARTAO; F is the condition's row, R the dealership's.
const char *const kCondicaoCartao =
    " and ((NVL(R.USA_POSCONECT, 'N') = 'S'"
    " and F.CONDICAO in (R.CONDICAO_PAGCRE_POSCONECT, R.CONDICAO_PAGDEB_POSCONECT))"
    " or exists (select 1 from FIN_REF_PAGTO_CARTAO X where X.EMPRESA = F.EMPRESA"
    " and X.REVENDA = F.REVENDA and X.CONDICAO = F.CONDICAO))";

QString N(int valor)
{
    return QString::number(valor);
}

} // namespace

bool TdmGeral::PagamentOnline(int empresa, int revenda, int contato, int cliente,
                              const QString &TipoAtendimento, const QString &TipoServicoOS,
                              double valorTotal, double valorCond, const QString &sPfSolicitacoesOs,
                              bool pFrenteCaixa)
{
    TInicializaPagamentoQRVorn pagamento;
    pagamento.Valor = valorCond;
    pagamento.ValorTotal = valorTotal;
    pagamento.Empresa = empresa;
    pagamento.Revenda = revenda;
    pagamento.Contato = contato;
    pagamento.Cliente = cliente;
    pagamento.TipoAtendimento =
        VazioOuBranco(TipoAtendimento) ? QString(QChar(u'\0')) : TipoAtendimento.left(1);
    pagamento.Usuario = Aplicacao->Usuario();
    pagamento.TipoServicoOS = TipoServicoOS;
    pagamento.SolicitacoesOs = sPfSolicitacoesOs;

    if (pagamento.Valor < 0) {
        MensagemDlg(QStringLiteral("Valor inválido! Verifique os valores da condição do tipo Q."),
                    mtWarning, mbOK, 0);
        return false;
    }

    if (contato > 0) {
        // A contact without a row (the server's -1) has no department.
        const int departamento = dmConexao->ExecutaSQLInteger(
            QStringLiteral("select DEPARTAMENTO from CAC_CONTATO where EMPRESA = ") + N(empresa) +
            QStringLiteral(" and REVENDA = ") + N(revenda) + QStringLiteral(" and CONTATO = ") +
            N(contato));
        pagamento.Departamento = departamento > 0 ? departamento : 0;
    }

    // The token travels on the browser's command line, so it never carries
    // the password, as for every launch of the web front end.
    TDadosExternalLogin dados;
    dados.empresa = empresa;
    dados.revenda = revenda;
    dados.user->login = Aplicacao->LoginUsuario();
    dados.pathFrontend = QStringLiteral("meios-de-pagamento");
    dados.data = &pagamento;
    const QString endereco = Aplicacao->URLVornDMS();
    const QString parametro = QStringLiteral("--app=") + endereco +
                              QStringLiteral("/#/externallogin?token=") +
                              CodificaToken(dados.AsJSON());

    TJanelaPagamento &janela = TJanelaPagamento::Atual();
    // Only an http(s) address is handed to a browser; any other counts as a
    // browser that could not be started, which skips the waits. The
    // desktop's default browser is no way out: the payment could not tell
    // when its window closes, so without a browser it can watch the user
    // is told and nothing is opened.
    const bool enderecoValido = TNavegador::EnderecoPermitido(endereco);
    const bool acompanhavel = enderecoValido && janela.Disponivel();
    if (enderecoValido && !acompanhavel)
        MensagemDlg(QStringLiteral("O pagamento online não foi aberto: não há navegador instalado "
                                   "que permita acompanhar o pagamento (Chromium ou Google "
                                   "Chrome). Instale um deles e tente novamente."),
                    mtWarning, mbOK, 0);
    bool iniciou = false;
    {
        const TCursorEspera cursor;
        if (acompanhavel && janela.Abre({parametro})) {
            iniciou = true;
            // The waits run nested event loops: no timer of the program
            // (the mail and approvals polls among them) may open a window
            // over the payment meanwhile. Inside another pause this one
            // keeps that pause's list.
            SuspendeTimers();
            const auto retoma = qScopeGuard([] { ReativaTimers(); });
            Aguarda(500, LimiteMs("PagamentoOnline/EsperaNavegadorSegundos", 30),
                    [&] { return janela.Pronta(); });
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            Aguarda(500, LimiteMs("PagamentoOnline/EsperaJanelaSegundos", 120),
                    [&] { return janela.Encontrada(); });
            // A window never found is not waited for.
            if (janela.Encontrada())
                Aguarda(300, -1, [&] { return !janela.Visivel(); });
        }
    }
    if (acompanhavel && !iniciou)
        MensagemDlg(QStringLiteral("Não foi possível iniciar o navegador do pagamento online."),
                    mtWarning, mbOK, 0);

    bool completo;
    if (pFrenteCaixa) {
        completo = CondicoesPosConnectPagamentoCompleto(empresa, revenda, contato,
                                                        pagamento.TipoAtendimento, TipoServicoOS);
    } else {
        completo = dmConexao->ExecutaSQLInteger(
                       QStringLiteral("select STATUS from FAT_PAGTO_QRVORN_ITEM where EMPRESA = ") +
                       N(empresa) + QStringLiteral(" and REVENDA = ") + N(revenda) +
                       QStringLiteral(" and CONTATO = ") + N(contato) +
                       QStringLiteral(" and STATUS in (3, 5)")) > 0;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return completo;
}

double TdmGeral::ValorCondicoesNaoSaoCondicoesConnect(int pEmpresa, int pRevenda, int pContato,
                                                      const QString &pTipoAtendimento,
                                                      const QString &)
{
    // A terminal column that is null lets no condition pass the two
    // inequalities, so such a dealership sums 0.
    const QString naoCartao =
        QStringLiteral(" and F.CONDICAO <> R.CONDICAO_PAGCRE_POSCONECT"
                       " and F.CONDICAO <> R.CONDICAO_PAGDEB_POSCONECT"
                       " and not exists (select 1 from FIN_REF_PAGTO_CARTAO X"
                       " where X.EMPRESA = F.EMPRESA and X.REVENDA = F.REVENDA"
                       " and X.CONDICAO = F.CONDICAO)");
    QString sql;
    switch (Tipo(pTipoAtendimento)) {
    case TTipoAtendimento::Balcao:
        sql = QStringLiteral("select sum(F.VALOR) from OFI_FORMA_PAGAMENTO F"
                             " inner join GER_REVENDA R on R.EMPRESA = F.EMPRESA"
                             " and R.REVENDA = F.REVENDA where F.EMPRESA = ") +
              N(pEmpresa) + QStringLiteral(" and F.REVENDA = ") + N(pRevenda) +
              QStringLiteral(" and F.CONTATO = ") + N(pContato) +
              QStringLiteral(" and F.ORIGEM = 'P'") + naoCartao;
        break;
    case TTipoAtendimento::Oficina:
        sql = QStringLiteral("select sum(F.VALOR) from OFI_FORMA_PAGAMENTO_OS F"
                             " inner join GER_REVENDA R on R.EMPRESA = F.EMPRESA"
                             " and R.REVENDA = F.REVENDA"
                             " inner join OFI_ORDEM_SERVICO O on O.EMPRESA = F.EMPRESA"
                             " and O.REVENDA = F.REVENDA and O.NRO_OS = F.NRO_OS"
                             " where F.EMPRESA = ") +
              N(pEmpresa) + QStringLiteral(" and F.REVENDA = ") + N(pRevenda) +
              QStringLiteral(" and O.CONTATO = ") + N(pContato) +
              QStringLiteral(" and F.ORIGEM = 'G'") + naoCartao;
        break;
    case TTipoAtendimento::Outro:
        return 0;
    }
    const double soma = dmConexao->ExecutaSQLFloat(sql);
    return soma > 0 ? soma : 0;
}

double TdmGeral::ValorCondicoesPosConnect(int pEmpresa, int pRevenda, int pContato,
                                          double pValTorTotal, const QString &pTipoAtendimento,
                                          int pNroOS, const QString &pTipoServicoOS)
{
    QString condicoes;
    switch (Tipo(pTipoAtendimento)) {
    case TTipoAtendimento::Balcao:
        condicoes = QStringLiteral("select distinct F.EMPRESA, F.REVENDA, F.CONTATO, F.ORIGEM,"
                                   " F.CONDICAO, F.NRO_DIAS, F.ORDEM, F.VALOR"
                                   " from OFI_FORMA_PAGAMENTO F inner join GER_REVENDA R"
                                   " on R.EMPRESA = F.EMPRESA and R.REVENDA = F.REVENDA"
                                   " where F.EMPRESA = ") +
                    N(pEmpresa) + QStringLiteral(" and F.REVENDA = ") + N(pRevenda) +
                    QStringLiteral(" and F.CONTATO = ") + N(pContato) +
                    QStringLiteral(" and F.ORIGEM = 'P'") + QLatin1String(kCondicaoCartao);
        break;
    case TTipoAtendimento::Oficina:
        condicoes = QStringLiteral("select distinct F.EMPRESA, F.REVENDA, F.NRO_OS,"
                                   " F.TIPO_SERVICO_OS, F.ORIGEM, F.CONDICAO, F.NRO_DIAS, F.VALOR"
                                   " from OFI_FORMA_PAGAMENTO_OS F inner join GER_REVENDA R"
                                   " on R.EMPRESA = F.EMPRESA and R.REVENDA = F.REVENDA"
                                   " where F.EMPRESA = ") +
                    N(pEmpresa) + QStringLiteral(" and F.REVENDA = ") + N(pRevenda) +
                    QStringLiteral(" and F.NRO_OS = ") + N(pNroOS) +
                    QStringLiteral(" and F.ORIGEM = 'G' and F.TIPO_SERVICO_OS = ") +
                    QuotedStr(pTipoServicoOS) + QLatin1String(kCondicaoCartao);
        break;
    case TTipoAtendimento::Outro:
        return pValTorTotal;
    }
    return dmConexao->ExecutaSQLFloat(QStringLiteral("select NVL(sum(C.VALOR), 0) from (") +
                                      condicoes + QStringLiteral(") C"));
}

bool TdmGeral::CondicoesPosConnectPagamentoCompleto(int pEmpresa, int pRevenda, int pContato,
                                                    const QString &pTipoAtendimento,
                                                    const QString &pTipoServicoOS)
{
    // Each card condition reaches its payment item through its link; a
    // condition without a link or without an item has a null status and so
    // counts as unpaid, like an item whose status is neither 3 nor 5.
    QString sql;
    switch (Tipo(pTipoAtendimento)) {
    case TTipoAtendimento::Balcao:
        sql = QStringLiteral("select C.CONDICAO from (select distinct F.EMPRESA, F.REVENDA,"
                             " F.CONTATO, F.CONTADOR, F.ORIGEM, F.CONDICAO, F.NRO_DIAS, F.ORDEM,"
                             " F.VALOR from OFI_FORMA_PAGAMENTO F inner join GER_REVENDA R"
                             " on R.EMPRESA = F.EMPRESA and R.REVENDA = F.REVENDA"
                             " where F.EMPRESA = ") +
              N(pEmpresa) + QStringLiteral(" and F.REVENDA = ") + N(pRevenda) +
              QStringLiteral(" and F.CONTATO = ") + N(pContato) +
              QStringLiteral(" and F.ORIGEM = 'P'") + QLatin1String(kCondicaoCartao) +
              QStringLiteral(") C left join FAT_MEIOSPAGAMENTO_TITULO M"
                             " on M.EMP_FORMPAG = C.EMPRESA and M.REV_FORMPAG = C.REVENDA"
                             " and M.CONTATO_FORMPAG = C.CONTATO"
                             " and M.CONTADOR_FORMPAG = C.CONTADOR"
                             " and M.CONDICAO_FORMPAG = C.CONDICAO"
                             " and M.NRO_DIAS_FORMPAG = C.NRO_DIAS");
        break;
    case TTipoAtendimento::Oficina:
        sql = QStringLiteral("select C.CONDICAO from (select distinct F.EMPRESA, F.REVENDA,"
                             " F.NRO_OS, F.TIPO_SERVICO_OS, F.ORIGEM, F.CONDICAO, F.NRO_DIAS,"
                             " F.VALOR from OFI_FORMA_PAGAMENTO_OS F inner join GER_REVENDA R"
                             " on R.EMPRESA = F.EMPRESA and R.REVENDA = F.REVENDA"
                             " inner join OFI_ORDEM_SERVICO O on O.EMPRESA = F.EMPRESA"
                             " and O.REVENDA = F.REVENDA and O.NRO_OS = F.NRO_OS"
                             " where F.EMPRESA = ") +
              N(pEmpresa) + QStringLiteral(" and F.REVENDA = ") + N(pRevenda) +
              QStringLiteral(" and O.CONTATO = ") + N(pContato) +
              QStringLiteral(" and F.ORIGEM = 'G' and F.TIPO_SERVICO_OS = ") +
              QuotedStr(pTipoServicoOS) + QLatin1String(kCondicaoCartao) +
              QStringLiteral(") C left join FAT_MEIOSPAGAMENTO_TITULO M"
                             " on M.EMP_FORMPAG_OS = C.EMPRESA and M.REV_FORMPAG_OS = C.REVENDA"
                             " and M.NRO_OS = C.NRO_OS and M.TIPO_SERVICO_OS = C.TIPO_SERVICO_OS"
                             " and M.CONDICAO_FORMPAG_OS = C.CONDICAO"
                             " and M.ORIGEM_OS = C.ORIGEM"
                             " and M.NRO_DIAS_FORMPAG_OS = C.NRO_DIAS");
        break;
    case TTipoAtendimento::Outro:
        return false;
    }
    sql += QStringLiteral(" left join FAT_PAGTO_QRVORN_ITEM Q on Q.EMPRESA = M.EMP_QRVORN"
                          " and Q.REVENDA = M.REV_QRVORN and Q.CONTATO = M.CONTATO_QRVORN"
                          " and Q.SEQUENCIA = M.SEQUENCIA_QRVORN"
                          " where Q.STATUS is null or Q.STATUS not in (3, 5)");
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, sql))
        return false;
    const std::unique_ptr<TClientDataSet> pendentes(cds);
    return pendentes->IsEmpty();
}

bool TdmGeral::CondicaoReferenciaPagtoCartao(int pEmpresa, int pRevenda, int pCondicao)
{
    return dmConexao->ExecutaSQLInteger(
               QStringLiteral("select CONDICAO from FIN_REF_PAGTO_CARTAO where EMPRESA = ") +
               N(pEmpresa) + QStringLiteral(" and REVENDA = ") + N(pRevenda) +
               QStringLiteral(" and CONDICAO = ") + N(pCondicao)) >= 0;
}
