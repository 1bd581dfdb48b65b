#include "../data/GeralTeste.h"
#include "ComponentesTeste.h"
#include "DatePicker.h"
#include "TControlesGeralRegistro.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The period check of the general data module on the suite's date control.
class TestPeriodoGeral : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

private slots:
    void initTestCase()
    {
        RegistraControlesGeral();
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    // Each check in turn on one control: its answer, the tag it leaves,
    // whether it warned and whether it took the focus.
    void periodoOK_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<QList<bool>>("avisos");
        QTest::addColumn<QList<bool>>("focos");
        QTest::newRow("vazio") << "" << 0 << QList<bool>{false} << QList<int>{0}
                               << QList<bool>{false} << QList<bool>{false};
        QTest::newRow("data válida") << "29/02/2024" << 0 << QList<bool>{true} << QList<int>{0}
                                     << QList<bool>{false} << QList<bool>{false};
        QTest::newRow("inválida três vezes")
            << "31/02/2024" << 0 << QList<bool>{false, false, false} << QList<int>{1, 0, 1}
            << QList<bool>{true, false, true} << QList<bool>{true, true, true};
        QTest::newRow("inválida, tag 5") << "31/02/2024" << 5 << QList<bool>{true} << QList<int>{5}
                                         << QList<bool>{false} << QList<bool>{false};
    }
    void periodoOK()
    {
        QFETCH(QString, texto);
        QFETCH(int, tag);
        QFETCH(QList<bool>, respostas);
        QFETCH(QList<int>, tags);
        QFETCH(QList<bool>, avisos);
        QFETCH(QList<bool>, focos);
        auto *data = new TDatePicker;
        TelaTeste tela(data);
        QVERIFY(tela.Ativa());
        data->SetTag(tag);
        for (int i = 0; i < respostas.size(); ++i) {
            // Leaving the control has it read its text; the same text is
            // typed again before each check.
            tela.Sai();
            data->SetEditText(texto);
            t->dialogos.clear();
            QCOMPARE(t->geral->PeriodoOK(data), respostas[i]);
            QCOMPARE(data->Tag(), tags[i]);
            QCOMPARE(t->dialogos.size(), avisos[i] ? 1 : 0);
            if (avisos[i]) {
                QCOMPARE(t->dialogos[0].Text, QStringLiteral("Data da geração inválida."));
                QCOMPARE(t->dialogos[0].Kind, mtInformation);
            }
            QCOMPARE(QApplication::focusWidget() == data->Edit(), focos[i]);
        }
    }
};

OMBRIL_TEST(TestPeriodoGeral)
#include "tst_PeriodoGeral.moc"
