/*
 * Runs three approval and stored-goods rules of TdmGeral against the demo data that
 * TDemoData::Fill writes into an otherwise empty database, which each test builds afresh.
 */
#include "VerificacoesTeste.h"

#include "TClientDataSet.h"
#include "TDemoData.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The demo's approval and stored-goods sale, as the rules see them.
class TestGeralVerificacoesDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TVerificacoesTeste> t;

    TdmGeral &g() { return *t->geral; }

private slots:
    void init()
    {
        t = std::make_unique<TVerificacoesTeste>();
        QVERIFY(t->IniciaVerificacoes(QString()));
        QString erro;
        auto db = t->Banco();
        // Fill reports its failure through erro, which becomes the test's message.
        QVERIFY2(TDemoData::Fill(*db, &erro), qPrintable(erro));
    }
    void cleanup() { t.reset(); }

    void theApprovedConditionCoversItsValue()
    {
        TDialogResponder usuario;
        QVERIFY(g().AutorizacaoLiberada(1, 1, 1, 30, 1500));
        // No dialog was seen, so the approved condition passed without asking the user.
        QCOMPARE(usuario.Seen(), 0);
    }

    void theDiscountRequestWaitsForTheManager()
    {
        TDialogResponder usuario;
        QList<TCaixaVista> vistas;
        RespondeCom(usuario, vistas, QStringLiteral("OK"));
        bool aguardando = false;
        // The request is refused and aguardando is set. One box is shown, and it names the branch
        // manager.
        QVERIFY(!g().SolicitacaoAprovada(1, 1, 2, 20, 2, aguardando, 0, 0, 8, 0, true));
        QVERIFY(aguardando);
        QCOMPARE(vistas.size(), 1);
        QVERIFY2(vistas[0].texto.contains(QStringLiteral("[Gerente da Filial]")),
                 qPrintable(vistas[0].texto));
    }

    void sixOfTheStoredFiltersRemain()
    {
        g().cdsAux->Close();
        g().cdsAux->SetCommandText(g().VerificaArmazem(0, 1001, QString()));
        g().cdsAux->Open();
        QCOMPARE(g().cdsAux->RecordCount(), 1);
        // The demo's stored sale of item 1001 has one row with 6 still available.
        QCOMPARE(g().cdsAux->FieldByName(QStringLiteral("QUANTIDADE_DISP"))->AsFloat(), 6.0);
    }
};

OMBRIL_TEST(TestGeralVerificacoesDemo)
#include "tst_GeralVerificacoesDemo.moc"
