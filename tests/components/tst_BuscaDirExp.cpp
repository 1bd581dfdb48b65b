/*
 * Tests the two export-file dialogs, TBuscaDirExp and TfrmBuscaDiretorioExportacao. It covers
 * their captions by language, and what their explore button asks of the save dialog. Each save
 * request is caught by a TSaveDialogService::ScopedResponder, which records it and supplies a
 * chosen path or a cancel. The last test wraps the click in a closed TModalGate scope, where the
 * request goes to the gate and the responder is never asked.
 */
#include "BuscaDirExp.h"
#include "BuscaDiretorioExportacao.h"
#include "TModalGate.h"
#include "TSaveDialogService.h"
#include "TestRegistry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestBuscaDirExp : public QObject
{
    Q_OBJECT

private slots:
    // Language 2 gives the Spanish captions. Both 1 and 3 give the Portuguese ones.
    void legendas_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("janela");
        QTest::newRow("Spanish") << 2 << "Directorio/Nombre del Archivo "
                                 << "Seleccionar el Directorio de exportación";
        QTest::newRow("Portuguese (3)") << 3 << "Diretório/Nome do Arquivo "
                                        << "Seleciona Diretório de exportação";
        QTest::newRow("Portuguese (1)") << 1 << "Diretório/Nome do Arquivo "
                                        << "Seleciona Diretório de exportação";
    }
    void legendas()
    {
        QFETCH(int, idioma);
        QFETCH(QString, grupo);
        QFETCH(QString, janela);
        TBuscaDirExp d;
        // Defaults: language 1 and CSV not forced.
        QCOMPARE(d.iPbIdioma, 1);
        QVERIFY(!d.bPbForcarCSV);
        d.iPbIdioma = idioma;
        // The language is set after construction, and the captions are read only after show, which
        // is when they reflect it.
        d.show();
        QCOMPARE(d.gpbArquivo->title(), grupo);
        QCOMPARE(d.windowTitle(), janela);
    }

    // Forcing CSV gives a CSV-first filter with the default extension "*.csv"; otherwise both are
    // "*.*". A cancel leaves the file box with its earlier text.
    void explora_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("extensao");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("forced CSV, confirmed") << true << true << "*.csv|*.csv|*.*|*.*"
                                               << "*.csv"
                                               << "/tmp/saida.csv";
        QTest::newRow("plain, confirmed") << false << true << "*.*"
                                          << "*.*"
                                          << "/tmp/saida.csv";
        QTest::newRow("cancelled") << true << false << "*.csv|*.csv|*.*|*.*"
                                   << "*.csv"
                                   << "antes.txt";
    }
    void explora()
    {
        QFETCH(bool, csv);
        QFETCH(bool, confirma);
        QFETCH(QString, filtro);
        QFETCH(QString, extensao);
        QFETCH(QString, arquivo);
        TBuscaDirExp d;
        d.bPbForcarCSV = csv;
        d.edtArquivo->setText(QStringLiteral("antes.txt"));
        QList<TSaveDialogRequest> pedidos;
        // Records every request and answers either with a fixed path or with std::nullopt for a
        // cancel. The responder stays active until the end of the test.
        const TSaveDialogService::ScopedResponder r(
            [&](const TSaveDialogRequest &p) -> std::optional<QString> {
                pedidos << p;
                if (!confirma)
                    return std::nullopt;
                return QStringLiteral("/tmp/saida.csv");
            });
        QTest::mouseClick(d.btnExplora, Qt::LeftButton);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos[0].Filter, filtro);
        QCOMPARE(pedidos[0].DefaultExt, extensao);
        // The request's title is "Save" in both the forced-CSV and the plain case.
        QCOMPARE(pedidos[0].Title, QStringLiteral("Save"));
        QCOMPARE(d.edtArquivo->text(), arquivo);
    }

    void outraJanela()
    {
        TfrmBuscaDiretorioExportacao d;
        QCOMPARE(d.GroupBox2->title(), QStringLiteral("Diretório/Nome do Arquivo "));
        QCOMPARE(d.windowTitle(), QStringLiteral("Seleciona Diretório de exportação "));
        QCOMPARE(d.edtArquivo->toolTip(), QStringLiteral("Arquivo texto"));
        d.edtArquivo->setText(QStringLiteral("antes.txt"));
        std::optional<QString> resposta;
        QList<TSaveDialogRequest> pedidos;
        // resposta is captured by reference, so setting it between clicks changes the answer. The
        // first click gets nullopt and keeps "antes.txt"; the second gets a path and shows it.
        const TSaveDialogService::ScopedResponder r([&](const TSaveDialogRequest &p) {
            pedidos << p;
            return resposta;
        });
        QTest::mouseClick(d.btnExplora, Qt::LeftButton);
        QCOMPARE(d.edtArquivo->text(), QStringLiteral("antes.txt"));
        resposta = QStringLiteral("/tmp/x.txt");
        QTest::mouseClick(d.btnExplora, Qt::LeftButton);
        QCOMPARE(d.edtArquivo->text(), QStringLiteral("/tmp/x.txt"));
        QCOMPARE(pedidos.size(), 2);
        // This window asks with "*.*" for both the filter and the default extension.
        QCOMPARE(pedidos[1].Filter, QStringLiteral("*.*"));
        QCOMPARE(pedidos[1].DefaultExt, QStringLiteral("*.*"));
    }

    // Where nobody watches, the save dialog is not shown: the gate is told
    // its title and the name it starts with, and it is cancelled.
    void aClosedGateCancelsTheSaveDialog()
    {
        TBuscaDirExp d;
        d.edtArquivo->setText(QStringLiteral("antes.txt"));
        int escolhas = 0;
        const TSaveDialogService::ScopedResponder pessoa(
            [&](const TSaveDialogRequest &) -> std::optional<QString> {
                ++escolhas;
                return QStringLiteral("/tmp/saida.csv");
            });
        QList<TModalGate::TJanela> vistas;
        {
            // Only inside this scope is the gate closed. The click's save dialog is reported to
            // the gate once, with caption "Save" and not marked informative, and no path is
            // chosen.
            TModalGate::Scope fechado([&](const TModalGate::TJanela &j) { vistas << j; });
            QTest::mouseClick(d.btnExplora, Qt::LeftButton);
        }
        // The responder was never called, so the file box keeps its earlier text.
        QCOMPARE(escolhas, 0);
        QCOMPARE(d.edtArquivo->text(), QStringLiteral("antes.txt"));
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas[0].Caption, QStringLiteral("Save"));
        QVERIFY(!vistas[0].Informativa);
    }
};

OMBRIL_TEST(TestBuscaDirExp)
#include "tst_BuscaDirExp.moc"
