#include "FuncoesTeste.h"

#include "ServidorHttpTeste.h"
#include "SettingsGuard.h"
#include "TCustomIdHTTP.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "TlsFixture.h"
#include "udmConexao.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The tax-reform movement's demo rows as a user of the demo meets them:
// the second company's dealership is past its start date, its customers'
// goods go to Curitiba or abroad, and its parts invoice 3010 and the return
// 3011 of half of it get their tax rows, the invoice's from the tax service
// (a TLS stand-in on loopback that answers CBS 0.9 % and IBS 0.1 % of the
// base it is given), the return's copied from the invoice.

namespace
{

const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";

} // namespace

class TestReformaDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TServidorHttpTeste> web;
    QList<QJsonObject> pedidos;

    QString Valor(const QString &sql) { return dmConexao->ExecutaSQLString(sql); }

    // The movement of one demo invoice of company 2, dealership 1, as its
    // screen runs it; the texts the call hands back, joined.
    bool Insere(int nota, const QString &transacao, QString &retornos)
    {
        QString mensagem, sqlInsert, excecao;
        bool emitiu = false;
        const bool ok = t->funcoes->InsereMovimentoImpostos(
            nota, QStringLiteral("1"), transacao, QStringLiteral("P"), QStringLiteral("P"), 0, 1, 0,
            false, true, mensagem, emitiu, sqlInsert, excecao);
        retornos = mensagem + excecao;
        return ok;
    }

private slots:
    void initTestCase()
    {
        configuracoes.emplace();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString()));
        QString erro;
        QVERIFY2(TDemoData::Fill(*t->Banco(), &erro), qPrintable(erro));
        t->CriaModulos();
        t->aplicacao->SetEmpresa(2);
        t->aplicacao->SetRevenda(1);

        tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(web->Inicia() != 0);
        t->aplicacao->SetAPIVornDMS(web->UrlBase());
        t->aplicacao->SetAutenticaVornDMS(false);
        t->aplicacao->SetURL_API_VORN(QString());
        web->Rota("POST", QStringLiteral("/token"), [](const TRequisicaoRecebida &) {
            TRespostaTeste r;
            r.Corpo = kToken;
            return r;
        });
        web->Rota(
            "POST", QStringLiteral("/api/fiscal/tributacao"), [this](const TRequisicaoRecebida &r) {
                const QJsonObject pedido = QJsonDocument::fromJson(r.Corpo).object();
                pedidos << pedido;
                const double base = pedido.value(u"BaseCalculo").toDouble();
                TRespostaTeste s;
                s.Corpo =
                    QStringLiteral(R"({"CstCbsIbs":0,"CodClassifIbsCbs":1,"BaseCbsIbs":%1,)"
                                   R"("AliquotaCbs":0.9,"ValorCbs":%2,"AliquotaIbsEstadual":0.1,)"
                                   R"("ValorIbsEstadual":%3,"EhNullGrupoIs":true,)"
                                   R"("EhNullGrupoRegular":true})")
                        .arg(base)
                        .arg(qRound(base * 0.9) / 100.0)
                        .arg(qRound(base * 0.1) / 100.0)
                        .toUtf8();
                return s;
            });
    }
    void cleanupTestCase()
    {
        web.reset();
        t.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
        configuracoes.reset();
    }

    void theDealershipIsPastItsStartDate_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("aplica");
        QTest::newRow("on the start date") << QDate(2026, 1, 1) << true;
        QTest::newRow("the day before") << QDate(2025, 12, 31) << false;
    }
    void theDealershipIsPastItsStartDate()
    {
        QFETCH(QDate, data);
        t->aplicacao->SetDataProcessamento(QDateTime(data, QTime(0, 0)));
        QTEST(t->funcoes->ConsiderarReformaTributaria2025(), "aplica");
    }

    void placesOfDelivery_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<int>("categoria");
        QTest::newRow("customer in Curitiba") << 703 << "PR"
                                              << "4106902" << 1;
        QTest::newRow("customer abroad") << 705 << "EX"
                                         << "" << 2;
    }
    void placesOfDelivery()
    {
        QFETCH(int, cliente);
        QString uf, municipio;
        int categoria = -1, entrega = -1;
        t->funcoes->RetornaUfMunicipioCategoriaCliente(cliente, 2, 1, 0, uf, municipio, categoria,
                                                       entrega);
        QTEST(uf, "uf");
        QTEST(municipio, "municipio");
        QTEST(categoria, "categoria");
        QCOMPARE(entrega, cliente);
    }

    // Invoice 3010: four filters at 45.50, 182.00 with no taxes of their
    // own, mailed to Curitiba. One request with that base and the place of
    // delivery; one row with the service's figures (CBS 1.64, IBS 0.18);
    // the header totals them.
    void theInvoiceIsTaxedByTheService()
    {
        pedidos.clear();
        QString retornos;
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        QVERIFY(Insere(3010, QStringLiteral("F21"), retornos));
        QCOMPARE(retornos, QString());
        QCOMPARE(pedidos.size(), 1);
        const QJsonObject &p = pedidos.first();
        QCOMPARE(p.value(u"ItemEstoque").toInt(), 9001);
        QCOMPARE(p.value(u"BaseCalculo").toDouble(), 182.0);
        QCOMPARE(p.value(u"Quantidade").toDouble(), 4.0);
        QCOMPARE(p.value(u"UFCliente").toString(), QStringLiteral("PR"));
        QCOMPARE(p.value(u"CodMunicipioCliente").toString(), QStringLiteral("4106902"));
        QCOMPARE(p.value(u"CategoriaCliente").toInt(), 1);
        QCOMPARE(p.value(u"CodigoCliente").toInt(), 703);
        const QString chave = QStringLiteral(
            "EMPRESA = 2 AND REVENDA = 1 AND NUMERO_NOTA_FISCAL = 3010 AND SERIE_NOTA_FISCAL = "
            "'1' AND TIPO_TRANSACAO = 'F21' AND CONTADOR = 1");
        QCOMPARE(
            Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS where ") + chave),
            QStringLiteral("1"));
        QCOMPARE(Valor(QStringLiteral("select printf('%d %.2f %.2f %.2f', ORDEM_ITEM, "
                                      "BASE_CBSIBS, VAL_CBS, VAL_IBS_ESTADUAL) from "
                                      "FAT_MOVIMENTO_IMPOSTOS where ") +
                       chave),
                 QStringLiteral("1 182.00 1.64 0.18"));
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f %.2f %.2f', BASE_CBSIBS, VAL_CBS, "
                                      "VAL_IBS_ESTADUAL) from FAT_MOVIMENTO_CAPA where ") +
                       chave),
                 QStringLiteral("182.00 1.64 0.18"));
    }

    // Its return of two of the four filters refers to it by access key: no
    // request; the invoice's row copied with the values halved (CBS 0.82,
    // IBS 0.09, base 91.00) and the rates kept.
    void theReturnTakesHalfOfTheInvoicesRow()
    {
        QString retornos;
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // The invoice's row, when this runs alone.
        if (Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS where "
                                 "NUMERO_NOTA_FISCAL = 3010")) == u"0")
            QVERIFY(Insere(3010, QStringLiteral("F21"), retornos));
        pedidos.clear();
        QVERIFY(Insere(3011, QStringLiteral("D22"), retornos));
        QCOMPARE(retornos, QString());
        QCOMPARE(pedidos.size(), 0);
        const QString chave = QStringLiteral(
            "EMPRESA = 2 AND REVENDA = 1 AND NUMERO_NOTA_FISCAL = 3011 AND SERIE_NOTA_FISCAL = "
            "'1' AND TIPO_TRANSACAO = 'D22' AND CONTADOR = 1");
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f %.2f %.2f %.2f %.2f', BASE_CBSIBS, "
                                      "VAL_CBS, VAL_IBS_ESTADUAL, ALIQ_CBS, ALIQ_IBS_ESTADUAL) "
                                      "from FAT_MOVIMENTO_IMPOSTOS where ") +
                       chave),
                 QStringLiteral("91.00 0.82 0.09 0.90 0.10"));
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f', VAL_CBS) from FAT_MOVIMENTO_CAPA "
                                      "where ") +
                       chave),
                 QStringLiteral("0.82"));
    }
};

OMBRIL_TEST(TestReformaDemo)
#include "tst_ReformaDemo.moc"
