#include "TestRegistry.h"
#include "UVariaveis.h"

#include <QTest>

class TestUVariaveis : public QObject
{
    Q_OBJECT
private slots:
    // What runs when the application object goes.
    void finalizaClearsTheTexts()
    {
        TecnologiaPadrao = QStringLiteral("DATASNAP");
        BancoDadosPadrao = QStringLiteral("ORACLE");
        DirArquivosExportacaoPadrao = QStringLiteral("/exportacao/rev1");

        FinalizaVariaveisPadrao();

        QVERIFY(TecnologiaPadrao.isEmpty());
        QVERIFY(BancoDadosPadrao.isEmpty());
        QVERIFY(DirArquivosExportacaoPadrao.isEmpty());
    }
};

OMBRIL_TEST(TestUVariaveis)
#include "tst_UVariaveis.moc"
