#include "TFileOpenerService.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the opener hands to the desktop when a path must stay in its base
// folder: only plain, non-executable files (or folders, for folders) that
// really lie there once links are resolved.

namespace
{

bool Escreve(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

class TestFileOpenerService : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> raiz;
    QString base;
    QStringList abertos;
    std::unique_ptr<TFileOpenerService::ScopedOpener> abridor;

private slots:
    void init()
    {
        raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(raiz->isValid());
        const QDir r(raiz->path());
        QVERIFY(r.mkpath(QStringLiteral("base/sub")));
        QVERIFY(r.mkpath(QStringLiteral("fora")));
        base = r.filePath(QStringLiteral("base"));
        QVERIFY(Escreve(base + QStringLiteral("/doc.pdf")));
        QVERIFY(Escreve(base + QStringLiteral("/sub/doc.pdf")));
        QVERIFY(Escreve(base + QStringLiteral("/prog.sh")));
        QVERIFY(QFile::setPermissions(base + QStringLiteral("/prog.sh"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(Escreve(base + QStringLiteral("/outros.sh")));
        QVERIFY(QFile::setPermissions(base + QStringLiteral("/outros.sh"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOther));
        QVERIFY(Escreve(r.filePath(QStringLiteral("fora/doc.pdf"))));
        QVERIFY(QFile::link(r.filePath(QStringLiteral("fora/doc.pdf")),
                            base + QStringLiteral("/atalho.pdf")));
        QVERIFY(
            QFile::link(base + QStringLiteral("/doc.pdf"), base + QStringLiteral("/dentro.pdf")));
        QVERIFY(QFile::link(r.filePath(QStringLiteral("fora")), base + QStringLiteral("/saida")));
        abertos.clear();
        abridor = std::make_unique<TFileOpenerService::ScopedOpener>([this](const QString &p) {
            abertos << p;
            return true;
        });
    }
    void cleanup()
    {
        abridor.reset();
        raiz.reset();
    }

    void files_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("aberto");
        QTest::newRow("plain file") << "doc.pdf" << true;
        QTest::newRow("file in a subfolder") << "sub/doc.pdf" << true;
        QTest::newRow("link that stays inside") << "dentro.pdf" << true;
        QTest::newRow("executable by its owner") << "prog.sh" << false;
        QTest::newRow("executable by others") << "outros.sh" << false;
        QTest::newRow("link that leads out") << "atalho.pdf" << false;
        QTest::newRow("through a linked folder") << "saida/doc.pdf" << false;
        QTest::newRow("parent step out") << "../fora/doc.pdf" << false;
        QTest::newRow("missing") << "falta.pdf" << false;
        QTest::newRow("a folder") << "sub" << false;
        QTest::newRow("the base itself") << "." << false;
    }
    void files()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, aberto);
        const QString alvo = base + u'/' + caminho;
        QCOMPARE(TFileOpenerService::OpenFileIn(base, alvo), aberto);
        QCOMPARE(abertos.size(), aberto ? 1 : 0);
        if (aberto)
            QCOMPARE(QFileInfo(abertos.first()).canonicalFilePath(),
                     QFileInfo(alvo).canonicalFilePath());
    }

    void folders_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("aberto");
        QTest::newRow("subfolder") << "sub" << true;
        QTest::newRow("the base itself") << "." << true;
        QTest::newRow("a file") << "doc.pdf" << false;
        QTest::newRow("linked folder outside") << "saida" << false;
        QTest::newRow("parent step out") << "../fora" << false;
        QTest::newRow("missing") << "falta" << false;
    }
    void folders()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, aberto);
        QCOMPARE(TFileOpenerService::OpenFolderIn(base, base + u'/' + caminho), aberto);
        QCOMPARE(abertos.size(), aberto ? 1 : 0);
    }

    void aMissingBaseOpensNothing()
    {
        const QString outra = raiz->filePath(QStringLiteral("nao-existe"));
        QVERIFY(!TFileOpenerService::OpenFileIn(outra, base + QStringLiteral("/doc.pdf")));
        QVERIFY(!TFileOpenerService::OpenFolderIn(outra, base));
        QVERIFY(abertos.isEmpty());
    }

    void singleComponent_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("um");
        QTest::newRow("chassis") << "9BWZZZ377VT004251" << true;
        QTest::newRow("blanks kept") << " ABC " << true;
        QTest::newRow("dots inside") << "a..b.pdf" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("slash") << "../x" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    }
    void singleComponent()
    {
        QFETCH(QString, nome);
        QFETCH(bool, um);
        QCOMPARE(TFileOpenerService::IsSingleComponent(nome), um);
    }
};

OMBRIL_TEST(TestFileOpenerService)
#include "tst_FileOpenerService.moc"
