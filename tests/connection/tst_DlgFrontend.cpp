#include "FusoDoTeste.h"
#include "SuperRttiContext.h"
#include "TDlgFrontend.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <stdexcept>

class TInformacao : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime Quando MEMBER Quando)
public:
    QDateTime Quando;
};

namespace
{

struct TBotaoEsperado {
    QString texto;
    QChar icone;
    QChar posicao;
};

} // namespace

class TestDlgFrontend : public QObject
{
    Q_OBJECT
private slots:
    void construtoresDeDialogo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QChar>("icone");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("botoes");
        QTest::addColumn<bool>("comInformacoes");
        QTest::newRow("warning") << 0 << QChar(u'!') << 412 << QStringList{"Ok|V|L"} << true;
        QTest::newRow("abort") << 1 << QChar(u'!') << 413 << QStringList{"Ok|V|L"} << true;
        QTest::newRow("confirmation") << 2 << QChar(u'?') << 208
                                      << QStringList{"Sim|U|L", QStringLiteral("Não|D|L")} << false;
    }
    void construtoresDeDialogo()
    {
        QFETCH(int, tipo);
        QFETCH(QChar, icone);
        QFETCH(int, status);
        QFETCH(QStringList, botoes);
        QFETCH(bool, comInformacoes);
        TDlgFrontend fila;
        QObject info;
        switch (tipo) {
        case 0:
            fila.DialogoAviso(QStringLiteral("Atenção"), 15, itSemInterrupcao, 3001, &info);
            break;
        case 1:
            fila.DialogoAbortar(QStringLiteral("Atenção"), 15, itSemInterrupcao, 3001, &info);
            break;
        default:
            fila.DialogoConfirmacao(QStringLiteral("Atenção"), 15, itSemInterrupcao, 3001,
                                    QStringLiteral("bConfirma"));
            break;
        }
        QCOMPARE(fila.TotalMsgs(), 1);
        const TDlgMensagem *m = fila.ListaDlgMsg.at(0);
        QCOMPARE(m->TextoDeConfirmacao, QStringLiteral("Atenção"));
        QCOMPARE(m->UsuarioAprovador, 15);
        QCOMPARE(m->FFuncao, 3001);
        QCOMPARE(m->IdentificadorIcone, icone);
        QCOMPARE(m->StatusCode, status);
        QCOMPARE(m->InformacoesComplementares, comInformacoes ? &info : nullptr);
        QCOMPARE(m->VarResposta, comInformacoes ? QString() : QStringLiteral("bConfirma"));
        QStringList lidos;
        for (const TDlgBotao *b : m->ListaDeBotoes)
            lidos << QStringList{b->TextoDoBotao, b->IdentificadorIcone, b->PosicaoDoIcone}.join(
                u'|');
        QCOMPARE(lidos, botoes);
        QCOMPARE(m->parent(), &fila);
        QCOMPARE(m->ListaDeBotoes.at(0)->parent(), m);
    }

    void primeiraInterrupcaoVale_data()
    {
        QTest::addColumn<QList<TDlgFrontInterruptType>>("sequencia");
        QTest::addColumn<TDlgFrontInterruptType>("final");
        QTest::addColumn<bool>("erro");
        using L = QList<TDlgFrontInterruptType>;
        QTest::newRow("none") << L{itSemInterrupcao, itSemInterrupcao} << itSemInterrupcao << false;
        QTest::newRow("exit then abort") << L{itExit, itAbort} << itExit << true;
        QTest::newRow("none then abort then exit")
            << L{itSemInterrupcao, itAbort, itExit} << itAbort << true;
    }
    void primeiraInterrupcaoVale()
    {
        QFETCH(QList<TDlgFrontInterruptType>, sequencia);
        QFETCH(TDlgFrontInterruptType, final);
        QFETCH(bool, erro);
        TDlgFrontend fila;
        for (auto i : sequencia)
            fila.AtualizarInterrupcao(i);
        QCOMPARE(fila.Interrupcao, final);
        QCOMPARE(fila.ErroProcesso, erro);
        QCOMPARE(fila.SemInterrupcao(), final == itSemInterrupcao);
        QCOMPARE(fila.InterrupcaoExit(), final == itExit);
        QCOMPARE(fila.InterrupcaoAbort(), final == itAbort);
    }

    void abortarDepoisDeAvisoComExit()
    {
        TDlgFrontend fila;
        fila.DialogoAviso(QStringLiteral("a"), 1, itExit, 1, nullptr);
        fila.DialogoAbortar(QStringLiteral("b"), 1, itAbort, 1, nullptr);
        QCOMPARE(fila.Interrupcao, itExit);
        QVERIFY(fila.ErroProcesso);
        QVERIFY(fila.TemMensagem());
        QCOMPARE(fila.TotalMsgs(), 2);
        QCOMPARE(fila.BuscarMensagem(1), QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, fila.BuscarMensagem(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, fila.BuscarMensagem(-1));
    }

    void buscarResposta()
    {
        TDlgFrontend fila;
        QCOMPARE(fila.BuscarResposta(QStringLiteral("bOk")), QString());
        const auto responde = [&](const char *variavel, QChar resposta) {
            auto *r = new TRespostaFront;
            r->Variavel = QString::fromLatin1(variavel);
            r->Resposta = resposta;
            return fila.AddRespostaFront(r);
        };
        QCOMPARE(responde("bOk", u'S'), 0);
        QCOMPARE(responde("bOutra", u'X'), 1);
        QCOMPARE(responde("bOk", u'N'), 2);
        QCOMPARE(fila.BuscarResposta(QStringLiteral("bOk")), QStringLiteral("N"));
        QCOMPARE(fila.BuscarResposta(QStringLiteral("bOutra")), QStringLiteral("X"));
        QCOMPARE(fila.BuscarResposta(QStringLiteral("BOK")), QString());
    }

    void limparFicaComAsRespostas()
    {
        TDlgFrontend fila;
        fila.DialogoConfirmacao(QStringLiteral("?"), 1, itAbort, 1, QStringLiteral("v"));
        QPointer<TDlgMensagem> dialogo = fila.ListaDlgMsg.at(0);
        QPointer<TDlgBotao> botao = dialogo->ListaDeBotoes.at(0);
        auto *resposta = new TRespostaFront;
        resposta->Variavel = QStringLiteral("v");
        resposta->Resposta = u'S';
        fila.AddRespostaFront(resposta);
        QPointer<TRespostaFront> vigia = resposta;

        fila.Limpar();
        QCOMPARE(fila.Interrupcao, itSemInterrupcao);
        QVERIFY(!fila.ErroProcesso);
        QVERIFY(!fila.TemMensagem());
        QVERIFY(dialogo.isNull());
        QVERIFY(botao.isNull());
        QCOMPARE(fila.BuscarResposta(QStringLiteral("v")), QStringLiteral("S"));

        fila.LimparRespFront();
        QVERIFY(vigia.isNull());
        QCOMPARE(fila.BuscarResposta(QStringLiteral("v")), QString());
    }

    void limparDialogo()
    {
        TDlgMensagem m;
        m.TextoDeConfirmacao = QStringLiteral("t");
        m.FFuncao = 5;
        m.UsuarioAprovador = 6;
        m.IdentificadorIcone = u'?';
        m.StatusCode = 208;
        QCOMPARE(m.AddBotao(new TDlgBotao), 0);
        QCOMPARE(m.AddBotao(new TDlgBotao), 1);
        QPointer<TDlgBotao> botao = m.ListaDeBotoes.at(1);
        m.Limpar();
        QVERIFY(m.TextoDeConfirmacao.isEmpty());
        QCOMPARE(m.FFuncao, -1);
        QCOMPARE(m.UsuarioAprovador, -1);
        QCOMPARE(m.IdentificadorIcone, QChar(u' '));
        QVERIFY(m.ListaDeBotoes.isEmpty());
        QVERIFY(botao.isNull());
        QCOMPARE(m.StatusCode, 208);
    }

    void formaJson()
    {
        TDlgFrontend fila;
        fila.DialogoConfirmacao(QStringLiteral("Confirma?"), 2, itExit, 7, QStringLiteral("bR"));
        auto *r = new TRespostaFront;
        r->Variavel = QStringLiteral("bR");
        r->Resposta = u'S';
        fila.AddRespostaFront(r);

        const QJsonObject sim{{"IdentificadorIcone", "U"},
                              {"PosicaoDoIcone", "L"},
                              {"TextoDoBotao", "Sim"},
                              {"Valor", QJsonValue()}};
        const QJsonObject nao{{"IdentificadorIcone", "D"},
                              {"PosicaoDoIcone", "L"},
                              {"TextoDoBotao", QStringLiteral("Não")},
                              {"Valor", QJsonValue()}};
        const QJsonObject dialogo{{"TextoDeConfirmacao", "Confirma?"},
                                  {"FFuncao", 7},
                                  {"IdentificadorIcone", "?"},
                                  {"UsuarioAprovador", 2},
                                  {"ListaDeBotoes", QJsonArray{sim, nao}},
                                  {"InformacoesComplementares", QJsonValue()},
                                  {"StatusCode", 208},
                                  {"VarResposta", "bR"}};
        const QJsonObject esperado{
            {"Interrupcao", 1},
            {"ListaDlgMsg", QJsonArray{dialogo}},
            {"ErroProcesso", true},
            {"ListaRespFront", QJsonArray{QJsonObject{{"Variavel", "bR"}, {"Resposta", "S"}}}},
            {"InformacoesComplementares", QJsonValue()}};
        QCOMPARE(fila.ToJson(), QJsonValue(esperado));

        // Read back into a fresh queue, the dialogs, buttons and answers are
        // new objects the queue owns.
        TDlgFrontend lida;
        FromJson(&lida, esperado);
        QCOMPARE(lida.Interrupcao, itExit);
        QVERIFY(lida.ErroProcesso);
        QCOMPARE(lida.TotalMsgs(), 1);
        QCOMPARE(lida.ListaDlgMsg.at(0)->parent(), &lida);
        QCOMPARE(lida.ListaDlgMsg.at(0)->ListaDeBotoes.size(), 2);
        QCOMPARE(lida.ListaDlgMsg.at(0)->ListaDeBotoes.at(1)->TextoDoBotao, QStringLiteral("Não"));
        QCOMPARE(lida.BuscarResposta(QStringLiteral("bR")), QStringLiteral("S"));
        QCOMPARE(lida.ToJson(), QJsonValue(esperado));
    }

    void textoJsonDoDialogoComDatasEmUtc()
    {
        const TFusoDoTeste fuso("BRT3");
        TInformacao info;
        info.Quando = QDateTime(QDate(2024, 5, 6), QTime(21, 30, 0, 5));
        TDlgMensagem m;
        m.TextoDeConfirmacao = QStringLiteral("x");
        m.InformacoesComplementares = &info;
        const QJsonDocument doc = QJsonDocument::fromJson(m.ToJsonString().toUtf8());
        QVERIFY(!m.ToJsonString().contains(u'\n'));
        QCOMPARE(doc.object().value("TextoDeConfirmacao"), QJsonValue("x"));
        QCOMPARE(doc.object().value("InformacoesComplementares"),
                 QJsonValue(QJsonObject{{"Quando", "2024-05-07T00:30:00.005Z"}}));
        QCOMPARE(doc.object().value("ListaDeBotoes"), QJsonValue(QJsonArray{}));
    }
};

OMBRIL_TEST(TestDlgFrontend)
#include "tst_DlgFrontend.moc"
