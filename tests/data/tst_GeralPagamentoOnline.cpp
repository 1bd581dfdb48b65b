/*
 * Drives the card-payment support of the general data module against a real server. The payment
 * window is replaced by TJanelaRoteiro and, in one test, the browser by TNavegadorRegistro. The
 * server, modules and session (company 1, dealership 1, user 7) are set up once for the whole
 * case, with a settings file that bounds the window wait at one second. Before each test, init
 * installs a new scripted window, restores the web address, clears dialogs and puts contact 202's
 * item back to status 4. The condition tests only query; the payment tests call PagamentOnline
 * through Paga and check openings, polls, dialogs, the cursor and the result read from the payment
 * items.
 */
#include "GeralTeste.h"

#include "SettingsGuard.h"
#include "TJanelaPagamento.h"
#include "TNavegador.h"
#include "TTimer.h"
#include "TestRegistry.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The online card payment against the real application server: the sums
// of an order's card and other conditions, the completeness check, and the
// payment's launch and waits with a scripted payment window.

namespace
{

// Dealership 1 runs the card terminal with conditions 10 (credit) and 11
// (debit); dealership 2 has no terminal columns. Condition 30 is a card
// condition of both through FIN_REF_PAGTO_CARTAO; 20 is cash.
//   contact 201: cash 100 only;
//   contact 202: terminal credit 150 paid by item status 4, cash 50;
//   contact 203: terminal debit 70 (item status 3), referenced 30 (item
//                status 5), cash 25;
//   contact 204 (dealership 2): cash 40, referenced 60 without any link;
//   contact 205: service order 900, type "R": terminal credit 80 (item
//                status 3), cash 20; type "X": terminal debit 500 unpaid.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, USA_POSCONECT, CONDICAO_PAGCRE_POSCONECT,
    CONDICAO_PAGDEB_POSCONECT) VALUES (1, 1, 'S', 10, 11);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO) VALUES (1, 10, 'Crédito');
INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO) VALUES (1, 11, 'Débito');
INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO) VALUES (1, 20, 'Dinheiro');
INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO) VALUES (1, 30, 'Cartão');
INSERT INTO FIN_REF_PAGTO_CARTAO (EMPRESA, REVENDA, CONDICAO) VALUES (1, 1, 30);
INSERT INTO FIN_REF_PAGTO_CARTAO (EMPRESA, REVENDA, CONDICAO) VALUES (1, 2, 30);
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, DEPARTAMENTO) VALUES (1, 1, 202, 5, 3);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 1, 201, 1, 1, 'P', 20, 0, 1, 100);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 1, 202, 1, 1, 'P', 10, 30, 1, 150);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 1, 202, 2, 1, 'P', 20, 0, 2, 50);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 1, 203, 1, 1, 'P', 11, 0, 1, 70);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 1, 203, 2, 1, 'P', 30, 0, 2, 30);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 1, 203, 3, 1, 'P', 20, 0, 3, 25);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 2, 204, 1, 1, 'P', 20, 0, 1, 40);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONTADOR, ORIGEM, CONDICAO,
    NRO_DIAS, ORDEM, VALOR) VALUES (1, 2, 204, 2, 1, 'P', 30, 0, 2, 60);
INSERT INTO OFI_ORDEM_SERVICO (EMPRESA, REVENDA, NRO_OS, CONTATO) VALUES (1, 1, 900, 205);
INSERT INTO OFI_FORMA_PAGAMENTO_OS (EMPRESA, REVENDA, NRO_OS, TIPO_SERVICO_OS, ORIGEM, CONDICAO,
    NRO_DIAS, VALOR) VALUES (1, 1, 900, 'R', 'G', 10, 0, 80);
INSERT INTO OFI_FORMA_PAGAMENTO_OS (EMPRESA, REVENDA, NRO_OS, TIPO_SERVICO_OS, ORIGEM, CONDICAO,
    NRO_DIAS, VALOR) VALUES (1, 1, 900, 'R', 'G', 20, 0, 20);
INSERT INTO OFI_FORMA_PAGAMENTO_OS (EMPRESA, REVENDA, NRO_OS, TIPO_SERVICO_OS, ORIGEM, CONDICAO,
    NRO_DIAS, VALOR) VALUES (1, 1, 900, 'X', 'G', 11, 0, 500);
INSERT INTO FAT_PAGTO_QRVORN_ITEM (EMPRESA, REVENDA, CONTATO, SEQUENCIA, STATUS) VALUES (1, 1, 202, 1, 4);
INSERT INTO FAT_PAGTO_QRVORN_ITEM (EMPRESA, REVENDA, CONTATO, SEQUENCIA, STATUS) VALUES (1, 1, 203, 1, 3);
INSERT INTO FAT_PAGTO_QRVORN_ITEM (EMPRESA, REVENDA, CONTATO, SEQUENCIA, STATUS) VALUES (1, 1, 203, 2, 5);
INSERT INTO FAT_PAGTO_QRVORN_ITEM (EMPRESA, REVENDA, CONTATO, SEQUENCIA, STATUS) VALUES (1, 1, 205, 1, 3);
INSERT INTO FAT_MEIOSPAGAMENTO_TITULO (EMP_FORMPAG, REV_FORMPAG, CONTATO_FORMPAG, CONTADOR_FORMPAG,
    CONDICAO_FORMPAG, NRO_DIAS_FORMPAG, EMP_QRVORN, REV_QRVORN, CONTATO_QRVORN, SEQUENCIA_QRVORN)
    VALUES (1, 1, 202, 1, 10, 30, 1, 1, 202, 1);
INSERT INTO FAT_MEIOSPAGAMENTO_TITULO (EMP_FORMPAG, REV_FORMPAG, CONTATO_FORMPAG, CONTADOR_FORMPAG,
    CONDICAO_FORMPAG, NRO_DIAS_FORMPAG, EMP_QRVORN, REV_QRVORN, CONTATO_QRVORN, SEQUENCIA_QRVORN)
    VALUES (1, 1, 203, 1, 11, 0, 1, 1, 203, 1);
INSERT INTO FAT_MEIOSPAGAMENTO_TITULO (EMP_FORMPAG, REV_FORMPAG, CONTATO_FORMPAG, CONTADOR_FORMPAG,
    CONDICAO_FORMPAG, NRO_DIAS_FORMPAG, EMP_QRVORN, REV_QRVORN, CONTATO_QRVORN, SEQUENCIA_QRVORN)
    VALUES (1, 1, 203, 1, 30, 0, 1, 1, 203, 2);
INSERT INTO FAT_MEIOSPAGAMENTO_TITULO (EMP_FORMPAG_OS, REV_FORMPAG_OS, NRO_OS, TIPO_SERVICO_OS,
    CONDICAO_FORMPAG_OS, ORIGEM_OS, NRO_DIAS_FORMPAG_OS, EMP_QRVORN, REV_QRVORN, CONTATO_QRVORN,
    SEQUENCIA_QRVORN) VALUES (1, 1, 900, 'R', 10, 'G', 0, 1, 1, 205, 1);
)";

// The web address the launch builds its link from; init restores it because one test swaps it.
const char *const kWeb = "https://web.exemplo/VornDMSPrincipal";

// A payment window as a script: whether it starts, whether it ever shows,
// and for how many polls it stays open; `aoFechar` runs on the poll that
// finds it closed (the user has paid by then, or not).
class TJanelaRoteiro : public TJanelaPagamento
{
public:
    // False makes the window report no usable browser, so nothing is opened.
    bool disponivel = true;
    // What Abre answers: false stands for a browser that failed to start.
    bool inicia = true;
    // What Encontrada answers: false is a window that never appears, so the wait runs to its
    // bound.
    bool mostra = true;
    // Polls of Visivel that still find the window open; every poll after them finds it closed.
    int abertaPor = 2;
    std::function<void()> aoFechar;
    // Runs on every poll of the waits.
    std::function<void()> aCadaPergunta;

    // The argument list of each opening, in order.
    QList<QStringList> aberturas;
    int perguntasEncontrada = 0;
    int perguntasVisivel = 0;
    // The cursor's shape while the payment waited (Qt::ArrowCursor when
    // there was no override).
    QList<Qt::CursorShape> cursores;

    bool Disponivel() override { return disponivel; }
    bool Abre(const QStringList &argumentos) override
    {
        aberturas << argumentos;
        return inicia;
    }
    bool Pronta() override { return true; }
    bool Encontrada() override
    {
        ++perguntasEncontrada;
        Anota();
        return mostra;
    }
    bool Visivel() override
    {
        Anota();
        // With abertaPor 2, the first two polls answer true and the third runs aoFechar and
        // answers false, which is why three polls are expected after a normal close.
        if (++perguntasVisivel <= abertaPor)
            return true;
        if (aoFechar)
            aoFechar();
        return false;
    }

private:
    void Anota()
    {
        if (aCadaPergunta)
            aCadaPergunta();
        // Records the override cursor at this poll; no override counts as an arrow.
        const QCursor *c = QGuiApplication::overrideCursor();
        cursores << (c ? c->shape() : Qt::ArrowCursor);
    }
};

// Records whatever a browser would have been asked to open.
class TNavegadorRegistro : public TNavegador
{
public:
    QStringList abertos;

protected:
    // Records only the program name and reports success without starting anything.
    bool Inicia(const QString &programa, const QString &, const QStringList &) override
    {
        abertos << programa;
        return true;
    }
    bool IniciaEndereco(const QString &endereco) override
    {
        abertos << endereco;
        return true;
    }
};

// Warning expected when no browser can be watched, both when the system's own window finds none
// and when the scripted window says it is unavailable.
const QString kSemNavegador =
    QStringLiteral("O pagamento online não foi aberto: não há navegador instalado que permita "
                   "acompanhar o pagamento (Chromium ou Google Chrome). Instale um deles e tente "
                   "novamente.");

} // namespace

class TestGeralPagamentoOnline : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<TJanelaRoteiro> janela;
    QTemporaryDir pasta;
    TSettingsGuard configuracoes;

    TdmGeral &g() { return *t->geral; }

    // Runs a statement directly on the database; a failure fails the test with the server's
    // message.
    void Executa(const QString &sql)
    {
        auto db = t->Banco();
        const auto falha = SqlFailure([&] { db->Execute(sql, {}); });
        QVERIFY2(!falha, falha ? qPrintable(falha->Message()) : "");
    }

    // The payment of contact 202's counter sale.
    bool Paga(double valorCond, bool frenteCaixa, const QString &tipo = QStringLiteral("B"))
    {
        // Fixed arguments: company 1, dealership 1, contact 202, client 5, service type R, total
        // 200 and service requests "1;2"; the seed gives contact 202 department 3.
        return g().PagamentOnline(1, 1, 202, 5, tipo, QStringLiteral("R"), 200, valorCond,
                                  QStringLiteral("1;2"), frenteCaixa);
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        // Set once here because the fixture lives for the whole case.
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetUsuario(7);
        Aplicacao->SetLoginUsuario(QStringLiteral("ANA"));
        Aplicacao->SetsPbSenhaUsuario(QStringLiteral("s3nh@"));
        QVERIFY(pasta.isValid());
        // The window's bound is short here; the browser's keeps its default.
        const QString arquivo = pasta.filePath(QStringLiteral("ombril.conf"));
        QFile conf(arquivo);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[PagamentoOnline]\nEsperaJanelaSegundos=1\n");
        conf.close();
        SetOmbrilSettingsFile(arquivo);
    }
    void cleanupTestCase()
    {
        // Uninstalled before the window is destroyed, so the installed pointer never refers to a
        // deleted object.
        TJanelaPagamento::Instala(nullptr);
        janela.reset();
        t.reset();
    }
    void init()
    {
        janela = std::make_unique<TJanelaRoteiro>();
        TJanelaPagamento::Instala(janela.get());
        Aplicacao->SetURLVornDMS(QString::fromLatin1(kWeb));
        t->dialogos.clear();
        // Several tests set this item to 3 or 5; status 4 is unpaid, so each test starts with an
        // incomplete payment.
        Executa(QStringLiteral("UPDATE FAT_PAGTO_QRVORN_ITEM SET STATUS = 4 "
                               "WHERE CONTATO = 202"));
    }

    void conditionSums_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("contato");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tipoServico");
        QTest::addColumn<double>("naoCartao");
        QTest::addColumn<double>("cartao");
        QTest::addColumn<bool>("completo");
        QTest::newRow("no card condition") << 1 << 201 << "B"
                                           << "" << 100.0 << 0.0 << true;
        // Credit 150 on terminal condition 10 counts as card, and the cash 50 is the rest; status
        // 4 on its item leaves the payment incomplete.
        QTest::newRow("card item with status 4") << 1 << 202 << "B"
                                                 << "" << 50.0 << 150.0 << false;
        // Debit 70 plus referenced condition 30 give 100 in cards; items with status 3 and 5 both
        // count as paid.
        QTest::newRow("terminal and referenced, paid") << 1 << 203 << "B"
                                                       << "" << 25.0 << 100.0 << true;
        // Dealership 2 has no terminal conditions, so only referenced condition 30 counts; the
        // non-card sum is expected to be 0, not 40, and no linked item leaves the payment
        // incomplete.
        QTest::newRow("null terminal columns, referenced without link")
            << 2 << 204 << "B"
            << "" << 0.0 << 60.0 << false;
        QTest::newRow("service order, type R") << 1 << 205 << "O"
                                               << "R" << 20.0 << 80.0 << true;
        // Only type X rows count here: the unpaid debit of 500.
        QTest::newRow("service order, type X unpaid") << 1 << 205 << "O"
                                                      << "X" << 20.0 << 500.0 << false;
        // The quote is taken as part of the type, so no card row matches and the card sum is 0.
        QTest::newRow("service type with a quote") << 1 << 205 << "O"
                                                   << "R' or '1'='1" << 20.0 << 0.0 << true;
        // For a type other than B and O, the card sum is the value passed in, 123.45, the non-card
        // sum is 0 and the payment is not complete.
        QTest::newRow("another type") << 1 << 202 << "V"
                                      << "" << 0.0 << 123.45 << false;
        QTest::newRow("empty type") << 1 << 202 << ""
                                    << "" << 0.0 << 123.45 << false;
    }
    void conditionSums()
    {
        QFETCH(int, revenda);
        QFETCH(int, contato);
        QFETCH(QString, tipo);
        QFETCH(QString, tipoServico);
        QFETCH(double, naoCartao);
        QFETCH(double, cartao);
        QFETCH(bool, completo);
        QCOMPARE(g().ValorCondicoesNaoSaoCondicoesConnect(1, revenda, contato, tipo, tipoServico),
                 naoCartao);
        // 123.45 is the value passed on, and 900 is the service order used for type O.
        QCOMPARE(g().ValorCondicoesPosConnect(1, revenda, contato, 123.45, tipo, 900, tipoServico),
                 cartao);
        QCOMPARE(g().CondicoesPosConnectPagamentoCompleto(1, revenda, contato, tipo, tipoServico),
                 completo);
    }

    void cardReference_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("condicao");
        QTest::addColumn<bool>("referenciada");
        // Condition 30 is listed in FIN_REF_PAGTO_CARTAO for both dealerships; 10 is only a
        // terminal condition.
        QTest::newRow("referenced") << 1 << 30 << true;
        QTest::newRow("terminal condition, no reference") << 1 << 10 << false;
        QTest::newRow("other dealership") << 2 << 30 << true;
        QTest::newRow("unknown condition") << 2 << 99 << false;
    }
    void cardReference()
    {
        QFETCH(int, revenda);
        QFETCH(int, condicao);
        QFETCH(bool, referenciada);
        QCOMPARE(g().CondicaoReferenciaPagtoCartao(1, revenda, condicao), referenciada);
    }

    void aNegativeValueWarnsAndStartsNothing_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("-0.01") << -0.01 << true;
        QTest::newRow("0") << 0.0 << false;
    }
    void aNegativeValueWarnsAndStartsNothing()
    {
        QFETCH(double, valor);
        QFETCH(bool, recusado);
        // No polls open, so a started payment finds its window closed at once.
        janela->abertaPor = 0;
        // Item 202 is unpaid (status 4): a started payment answers false too.
        QVERIFY(!Paga(valor, false));
        // Only the negative value is refused before anything opens; zero is launched.
        QCOMPARE(janela->aberturas.size(), recusado ? 0 : 1);
        QCOMPARE(t->dialogos.size(), recusado ? 1 : 0);
        if (recusado) {
            QCOMPARE(t->dialogos[0].Text,
                     QStringLiteral("Valor inválido! Verifique os valores da condição do tipo Q."));
            QCOMPARE(t->dialogos[0].Kind, mtWarning);
        }
        // Neither path may leave the wait cursor behind.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void theTokenCarriesThePayment()
    {
        // An all-blank type: the token still carries Tipo and Subtipo Q, and TipoAtendimento comes
        // out as a single NUL character.
        QVERIFY(!g().PagamentOnline(1, 1, 202, 5, QStringLiteral(" \t "), QStringLiteral("R"), 200,
                                    150.5, QStringLiteral("1;2"), false));
        QCOMPARE(janela->aberturas.size(), 1);
        // The whole payment travels as one --app argument.
        QCOMPARE(janela->aberturas[0].size(), 1);
        const QString prefixo =
            QStringLiteral("--app=%1/#/externallogin?token=").arg(QString::fromLatin1(kWeb));
        const QString argumento = janela->aberturas[0][0];
        QVERIFY(argumento.startsWith(prefixo));
        // The token is Base64 broken into 76-character lines joined by CRLF; every line but the
        // last is full, and the last may be shorter.
        const QStringList linhas = argumento.mid(prefixo.size()).split(QStringLiteral("\r\n"));
        QVERIFY(linhas.size() > 2);
        for (int i = 0; i < linhas.size(); ++i)
            QVERIFY(i + 1 < linhas.size() ? linhas[i].size() == 76 : linhas[i].size() <= 76);

        // Rejoined without the line breaks before decoding.
        const QByteArray json = QByteArray::fromBase64(linhas.join(QString()).toLatin1());
        // The password stays off the command line.
        QVERIFY(!json.contains("s3nh@"));
        const QJsonObject payload = QJsonDocument::fromJson(json).object();
        QCOMPARE(payload.value(u"empresa").toInt(), 1);
        QCOMPARE(payload.value(u"revenda").toInt(), 1);
        QCOMPARE(payload.value(u"pathFrontend").toString(), QStringLiteral("meios-de-pagamento"));
        QCOMPARE(payload.value(u"user").toObject().value(u"login").toString(),
                 QStringLiteral("ANA"));
        // The login travels, but the password field is empty.
        QCOMPARE(payload.value(u"user").toObject().value(u"senha").toString(), QString());
        const QJsonObject data = payload.value(u"data").toObject();
        QCOMPARE(data.value(u"TipoAtendimento").toString(), QString(QChar(u'\0')));
        QCOMPARE(data.value(u"Tipo").toString(), QStringLiteral("Q"));
        QCOMPARE(data.value(u"Subtipo").toString(), QStringLiteral("Q"));
        QCOMPARE(data.value(u"Valor").toDouble(), 150.5);
        QCOMPARE(data.value(u"ValorTotal").toDouble(), 200.0);
        QCOMPARE(data.value(u"Empresa").toInt(), 1);
        QCOMPARE(data.value(u"Revenda").toInt(), 1);
        QCOMPARE(data.value(u"Contato").toInt(), 202);
        QCOMPARE(data.value(u"Cliente").toInt(), 5);
        QCOMPARE(data.value(u"Departamento").toInt(), 3);
        QCOMPARE(data.value(u"Usuario").toInt(), 7);
        QCOMPARE(data.value(u"TipoServicoOS").toString(), QStringLiteral("R"));
        QCOMPARE(data.value(u"SolicitacoesOs").toString(), QStringLiteral("1;2"));
    }

    void aWindowThatNeverShowsEndsAtTheBound_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("inicia");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<int>("minimoMs");
        QTest::addColumn<QString>("aviso");
        // Abre succeeds but Encontrada keeps answering false, so the wait lasts the configured
        // second.
        QTest::newRow("never found") << kWeb << true << true << 1000 << "";
        QTest::newRow("browser not started")
            << kWeb << false << false << 0
            << "Não foi possível iniciar o navegador do pagamento online.";
        // Without an http address no window is opened and nothing is waited for.
        QTest::newRow("no web address") << "file:///tmp/pagamento" << true << false << 0 << "";
    }
    void aWindowThatNeverShowsEndsAtTheBound()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, inicia);
        QFETCH(bool, aberta);
        QFETCH(int, minimoMs);
        QFETCH(QString, aviso);
        Aplicacao->SetURLVornDMS(endereco);
        janela->inicia = inicia;
        janela->mostra = false;
        // Status 3 marks the item paid, so Paga answers true whichever way the window went.
        Executa(QStringLiteral("UPDATE FAT_PAGTO_QRVORN_ITEM SET STATUS = 3 WHERE CONTATO = 202"));
        QElapsedTimer relogio;
        relogio.start();
        // The result reflects the payment items as they stand.
        QVERIFY(Paga(150, false));
        QVERIFY(relogio.elapsed() >= minimoMs);
        // An opening is recorded whenever Abre was called, including the failed one.
        QCOMPARE(janela->aberturas.size(), aberta || !inicia ? 1 : 0);
        QCOMPARE(janela->perguntasEncontrada > 0, aberta);
        // Visibility is never asked when the window was never found.
        QCOMPARE(janela->perguntasVisivel, 0);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(t->dialogos.size(), aviso.isEmpty() ? 0 : 1);
        if (!aviso.isEmpty())
            QCOMPARE(t->dialogos[0].Text, aviso);
    }

    // The system's own window on a machine without a browser it can
    // watch: the user is told, and neither that browser nor the desktop's
    // default one is asked to open anything.
    void withoutAWatchableBrowserTheUserIsTold()
    {
        QTemporaryDir vazia;
        QVERIFY(vazia.isValid());
        const QByteArray path = qgetenv("PATH");
        // A PATH holding only an empty directory, so no browser program can be found.
        qputenv("PATH", QFile::encodeName(vazia.path()));
        TNavegadorRegistro navegador;
        // Any browser launch is recorded instead of started.
        TNavegador::Instala(&navegador);
        // With no window installed, the system's own payment window is used.
        TJanelaPagamento::Instala(nullptr);
        // Restores the browser and PATH even if a check below fails and returns early.
        const auto volta = qScopeGuard([&] {
            TNavegador::Instala(nullptr);
            qputenv("PATH", path);
        });
        // Item 202 is unpaid: the result is still the items' own.
        QVERIFY(!Paga(150, false));
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos[0].Kind, mtWarning);
        QCOMPARE(t->dialogos[0].Text, kSemNavegador);
        // Neither the watched browser nor the desktop's default was asked to open anything.
        QCOMPARE(navegador.abertos, QStringList());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // The scripted window stands for a browser that is not there.
        TJanelaPagamento::Instala(janela.get());
        // The scripted window now reports no browser.
        janela->disponivel = false;
        t->dialogos.clear();
        QVERIFY(!Paga(150, false));
        QCOMPARE(janela->aberturas.size(), 0);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos[0].Text, kSemNavegador);
    }

    // While the payment waits for its window, a poll of the program (the
    // mail's, say) neither runs nor is lost: it is paused for the wait and
    // goes on afterwards.
    void timersRestWhileThePaymentWaits()
    {
        QObject correio;
        correio.setObjectName(QStringLiteral("frmCorreio"));
        // A 5 ms repeating timer owned by an object named like the mail form.
        TTimer poll(&correio, QStringLiteral("tmrCorreio"), 5, true);
        int disparos = 0;
        poll.SetOnTimer([&](QObject *) { ++disparos; });
        // Waits until the timer has fired once, so it is known to be running before the payment.
        QTRY_VERIFY(disparos > 0);
        QList<bool> ligado;
        QList<int> vistos;
        janela->abertaPor = 3;
        // Each poll notes whether the timer is enabled and how often it has fired so far.
        janela->aCadaPergunta = [&] {
            ligado << poll.Enabled();
            vistos << disparos;
        };
        const int antes = disparos;
        Paga(150, false);
        QVERIFY(!ligado.isEmpty());
        // Disabled at every poll, and never fired during the wait.
        QCOMPARE(ligado, QList<bool>(ligado.size(), false));
        QCOMPARE(vistos, QList<int>(vistos.size(), antes));
        // Enabled again afterwards and still firing.
        QVERIFY(poll.Enabled());
        QTRY_VERIFY(disparos > antes);
    }

    void completenessAfterTheWindowCloses_data()
    {
        QTest::addColumn<bool>("frenteCaixa");
        QTest::addColumn<bool>("pago");
        QTest::addColumn<bool>("completo");
        QTest::newRow("counter, paid") << true << true << true;
        QTest::newRow("counter, not paid") << true << false << false;
        QTest::newRow("items, paid") << false << true << true;
        QTest::newRow("items, not paid") << false << false << false;
    }
    void completenessAfterTheWindowCloses()
    {
        QFETCH(bool, frenteCaixa);
        QFETCH(bool, pago);
        QFETCH(bool, completo);
        // The user pays (or not) while the window is open.
        janela->aoFechar = [&] {
            if (pago)
                Executa(QStringLiteral(
                    "UPDATE FAT_PAGTO_QRVORN_ITEM SET STATUS = 5 WHERE CONTATO = 202"));
        };
        // At the counter or not, the result is the completeness read after the window closed: true
        // only when the item was paid.
        QCOMPARE(Paga(150, frenteCaixa), completo);
        // Two polls found the window open and the third found it closed.
        QCOMPARE(janela->perguntasVisivel, 3);
        // The hourglass was up all the time the payment waited, and is gone.
        QVERIFY(!janela->cursores.isEmpty());
        // Every poll saw the wait cursor.
        for (const Qt::CursorShape forma : std::as_const(janela->cursores))
            QCOMPARE(forma, Qt::WaitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void aFailedQueryRestoresTheCursorAndIsNoCompletePayment()
    {
        // No polls open, so the launched window is found closed on the first poll.
        janela->abertaPor = 0;
        QVERIFY(
            g().CondicoesPosConnectPagamentoCompleto(1, 1, 201, QStringLiteral("B"), QString()));
        // The items' table is gone: the payment's query raises, the
        // completeness query fails.
        Executa(QStringLiteral("ALTER TABLE FAT_PAGTO_QRVORN_ITEM RENAME TO FAT_PAGTO_QRVORN_X"));
        // Paga raises, and ErroDe keeps the message so the table can be renamed back before any
        // check.
        const QString erro = ErroDe([&] { Paga(150, false); });
        const bool completo =
            g().CondicoesPosConnectPagamentoCompleto(1, 1, 201, QStringLiteral("B"), QString());
        // Renamed back before the checks, since a failing check returns early and later tests need
        // the table.
        Executa(QStringLiteral("ALTER TABLE FAT_PAGTO_QRVORN_X RENAME TO FAT_PAGTO_QRVORN_ITEM"));
        QVERIFY(!erro.isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!completo);
    }
};

OMBRIL_TEST(TestGeralPagamentoOnline)
#include "tst_GeralPagamentoOnline.moc"
