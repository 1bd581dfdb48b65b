#include "ERegistryException.h"
#include "SettingsGuard.h"
#include "TRegistry.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The registry stand-in over its text file: keys, typed values, subkeys,
// read-only access, failed writes and the system's time-zone key.

class TestTRegistry : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<TSettingsGuard> guarda;
    QString arquivo;

    void Escreve(const QByteArray &conteudo)
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QByteArray Conteudo()
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void init()
    {
        guarda = std::make_unique<TSettingsGuard>();
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(pasta->path()).mkdir("reg"));
        arquivo = pasta->filePath("reg/registro.ini");
        const QString conf = pasta->filePath("ombril.conf");
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Sistema]\nArquivoRegistro=\"" + arquivo.toUtf8() + "\"\n");
        f.close();
        SetOmbrilSettingsFile(conf);
    }
    void cleanup()
    {
        TRegistry::SetFusoHorarioSistema(std::nullopt);
        guarda.reset();
        pasta.reset();
    }

    void theSettingNamesTheFile() { QCOMPARE(TRegistry::ArquivoRegistro(), arquivo); }

    void valuesKeepTheirTypes()
    {
        Escreve("[SOFTWARE\\Teste]\nTexto=sz:a=b\\\\c\\nd\nNumero=dword:-42\n");
        TRegistry reg;
        QVERIFY(reg.OpenKey("\\SOFTWARE\\Teste", false));
        QCOMPARE(reg.GetDataType("Texto"), TRegistry::rdString);
        QCOMPARE(reg.GetDataType("numero"), TRegistry::rdInteger);
        QCOMPARE(reg.GetDataType("Falta"), TRegistry::rdUnknown);
        QVERIFY(reg.ValueExists("TEXTO"));
        QVERIFY(!reg.ValueExists("Falta"));
        QCOMPARE(reg.ReadString("Texto"), QStringLiteral("a=b\\c\nd"));
        QCOMPARE(reg.ReadInteger("Numero"), -42);
        // A value of the other type reads as nothing.
        QCOMPARE(reg.ReadString("Numero"), QString());
        QCOMPARE(reg.ReadInteger("Texto"), 0);
    }

    void writesGoToTheFileAndReadBack()
    {
        {
            TRegistry reg;
            QVERIFY(!reg.OpenKey("\\SOFTWARE\\Novo", false));
            QVERIFY(reg.OpenKey("\\SOFTWARE\\Novo", true));
            reg.WriteString("Nome", "x\\y\nz");
            reg.WriteInteger("Id", 7);
            reg.WriteString("NOME", "trocado");
        }
        TRegistry outro(TRegistry::KEY_READ);
        QVERIFY(outro.KeyExists("SOFTWARE\\novo"));
        QVERIFY(outro.KeyExists("\\SOFTWARE"));
        QVERIFY(outro.OpenKey("\\SOFTWARE\\Novo\\", false));
        QCOMPARE(outro.ReadString("Nome"), QStringLiteral("trocado"));
        QCOMPARE(outro.GetDataType("Id"), TRegistry::rdInteger);
        QCOMPARE(outro.ReadInteger("Id"), 7);
        QCOMPARE(Conteudo(), QByteArray("[SOFTWARE\\Novo]\nNome=sz:trocado\nId=dword:7\n"));
    }

    void subkeysAreListedAlphabetically()
    {
        Escreve("[SOFTWARE\\ORACLE\\Zeta]\nA=sz:1\n[SOFTWARE\\ORACLE\\alfa\\Dentro]\nB=sz:2\n"
                "[SOFTWARE\\ORACLE\\Beta]\n[SOFTWARE\\ORACLEX]\nC=sz:3\n");
        TRegistry reg;
        QVERIFY(reg.OpenKey("\\SOFTWARE\\ORACLE", false));
        QCOMPARE(reg.GetKeyNames(), (QStringList{"alfa", "Beta", "Zeta"}));
        QVERIFY(reg.HasSubKeys());
        QVERIFY(reg.OpenKey("\\SOFTWARE\\ORACLE\\Zeta", false));
        QVERIFY(!reg.HasSubKeys());
        QVERIFY(!reg.KeyExists("\\SOFTWARE\\ORACLE\\Gama"));
    }

    void aReadOnlyKeyRefusesWrites()
    {
        Escreve("[SOFTWARE\\Teste]\nNome=sz:a\n");
        TRegistry reg(TRegistry::KEY_READ);
        QVERIFY(reg.OpenKey("\\SOFTWARE\\Teste", false));
        QVERIFY_THROWS_EXCEPTION(ERegistryException, reg.WriteString("Nome", "b"));
        QVERIFY(!reg.OpenKey("\\SOFTWARE\\Outra", true));
        TRegistry cheio;
        QVERIFY(cheio.OpenKeyReadOnly("\\SOFTWARE\\Teste"));
        QVERIFY_THROWS_EXCEPTION(ERegistryException, cheio.WriteInteger("N", 1));
        // Nothing open.
        TRegistry fechado;
        QVERIFY_THROWS_EXCEPTION(ERegistryException, fechado.WriteString("Nome", "b"));
        QCOMPARE(Conteudo(), QByteArray("[SOFTWARE\\Teste]\nNome=sz:a\n"));
    }

    void aFileThatCannotBeSavedRaises()
    {
        Escreve("[SOFTWARE\\Teste]\nNome=sz:a\n");
        TRegistry reg;
        QVERIFY(reg.OpenKey("\\SOFTWARE\\Teste", false));
        // The folder goes away under the open key: the save has nowhere to go.
        QVERIFY(QDir(pasta->filePath("reg")).removeRecursively());
        QVERIFY_THROWS_EXCEPTION(ERegistryException, reg.WriteString("Nome", "b"));
    }

    void theTimeZoneKeyAnswersTheSystemBias_data()
    {
        QTest::addColumn<int>("offsetSegundos");
        QTest::addColumn<int>("bias");
        QTest::newRow("UTC-3") << -3 * 3600 << 180;
        QTest::newRow("UTC") << 0 << 0;
        QTest::newRow("UTC+5:30") << 5 * 3600 + 1800 << -330;
    }
    void theTimeZoneKeyAnswersTheSystemBias()
    {
        QFETCH(int, offsetSegundos);
        QFETCH(int, bias);
        TRegistry::SetFusoHorarioSistema(QTimeZone(offsetSegundos));
        const QString chave =
            QStringLiteral("\\SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation");
        TRegistry reg(TRegistry::KEY_READ);
        QVERIFY(reg.KeyExists(chave));
        QVERIFY(reg.OpenKeyReadOnly(chave));
        QCOMPARE(reg.GetDataType("ActiveTimeBias"), TRegistry::rdInteger);
        QCOMPARE(reg.ReadInteger("ActiveTimeBias"), bias);
        QVERIFY_THROWS_EXCEPTION(ERegistryException, reg.WriteInteger("ActiveTimeBias", 0));
        // The system's key is never opened for writing, nor kept in the file.
        TRegistry cheio;
        QVERIFY(!cheio.OpenKey(chave, true));
        QVERIFY(!QFile::exists(arquivo));
    }
};

OMBRIL_TEST(TestTRegistry)
#include "tst_TRegistry.moc"
