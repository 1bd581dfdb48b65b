#include "BuscaDirExp.h"
#include "BuscaDiretorioExportacao.h"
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
        QCOMPARE(d.iPbIdioma, 1);
        QVERIFY(!d.bPbForcarCSV);
        d.iPbIdioma = idioma;
        d.show();
        QCOMPARE(d.gpbArquivo->title(), grupo);
        QCOMPARE(d.windowTitle(), janela);
    }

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
        QCOMPARE(pedidos[1].Filter, QStringLiteral("*.*"));
        QCOMPARE(pedidos[1].DefaultExt, QStringLiteral("*.*"));
    }
};

OMBRIL_TEST(TestBuscaDirExp)
#include "tst_BuscaDirExp.moc"
