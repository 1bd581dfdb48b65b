#include "DialogResponder.h"
#include "TInputBoxService.h"
#include "TestRegistry.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The input box: scripted answers and the real dialog.
class TestInputBoxService : public QObject
{
    Q_OBJECT
private slots:
    void inputBoxGivesTheTextOrTheDefault_data()
    {
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ok") << true << QStringLiteral("novo") << QStringLiteral("novo");
        QTest::newRow("ok com texto vazio") << true << QString() << QString();
        QTest::newRow("cancelado") << false << QStringLiteral("novo") << QStringLiteral("padrão");
    }
    void inputBoxGivesTheTextOrTheDefault()
    {
        QFETCH(bool, aceita);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        TInputBoxRequest visto;
        TInputBoxService::ScopedResponder r([&](const TInputBoxRequest &req) {
            visto = req;
            return aceita ? std::optional<QString>(digitado) : std::nullopt;
        });
        QCOMPARE(InputBox(QStringLiteral("Título"), QStringLiteral("Informe:"),
                          QStringLiteral("padrão")),
                 esperado);
        QCOMPARE(visto.Caption, QStringLiteral("Título"));
        QCOMPARE(visto.Prompt, QStringLiteral("Informe:"));
        QCOMPARE(visto.Value, QStringLiteral("padrão"));
    }

    void inputQueryTellsCancelApartAndKeepsTheValue()
    {
        TInputBoxService::ScopedResponder r([](const TInputBoxRequest &) { return std::nullopt; });
        QString valor = QStringLiteral("antes");
        QVERIFY(!InputQuery(QStringLiteral("T"), QStringLiteral("P"), valor));
        QCOMPARE(valor, QStringLiteral("antes"));
    }

    void scopedResponderPutsThePreviousBack()
    {
        TInputBoxService::ScopedResponder externo(
            [](const TInputBoxRequest &) { return std::optional<QString>(QStringLiteral("ext")); });
        {
            TInputBoxService::ScopedResponder interno([](const TInputBoxRequest &) {
                return std::optional<QString>(QStringLiteral("int"));
            });
            QCOMPARE(InputBox(QString(), QString(), QString()), QStringLiteral("int"));
        }
        QCOMPARE(InputBox(QString(), QString(), QString()), QStringLiteral("ext"));
    }

    void realDialogShowsThePartsAndReturnsTheEdit()
    {
        QString titulo, rotulo, inicial;
        TDialogResponder usuario;
        usuario.Then<QInputDialog>([&](QInputDialog *d) {
            titulo = d->windowTitle();
            rotulo = d->labelText();
            auto *edit = d->findChild<QLineEdit *>();
            inicial = edit->text();
            edit->setText(QStringLiteral("digitado"));
            d->accept();
        });
        const auto r = TInputBoxService::Execute(
            {QStringLiteral("Título"), QStringLiteral("Informe:"), QStringLiteral("padrão")});
        QVERIFY(usuario.Done());
        QCOMPARE(titulo, QStringLiteral("Título"));
        QCOMPARE(rotulo, QStringLiteral("Informe:"));
        QCOMPARE(inicial, QStringLiteral("padrão"));
        QCOMPARE(r, std::optional<QString>(QStringLiteral("digitado")));
    }
};

OMBRIL_TEST(TestInputBoxService)
#include "tst_InputBoxService.moc"
