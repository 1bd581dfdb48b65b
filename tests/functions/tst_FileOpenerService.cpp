#include "TFileOpenerService.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TFileOpenerService::Refusal)

// What the opener hands to the desktop when a path must stay in its base
// folder: only files the desktop would show rather than run (or folders,
// for folders) that really lie there once links are resolved.

namespace
{

bool Escreve(const QString &caminho, const QByteArray &conteudo = "x")
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// The start of a 64-bit little-endian ELF file of the given type (2 an
// executable, 3 a shared library), enough for its content type to be told.
QByteArray CabecalhoElf(char tipo)
{
    QByteArray elf(64, '\0');
    elf[0] = '\x7f';
    elf[1] = 'E';
    elf[2] = 'L';
    elf[3] = 'F';
    elf[4] = 2;
    elf[5] = 1;
    elf[6] = 1;
    elf[16] = tipo;
    return elf;
}

constexpr QFileDevice::Permissions kTodosExecutam =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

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
        // A share mounted with every file executable.
        QVERIFY(Escreve(base + QStringLiteral("/marcado.pdf"), "%PDF-1.4\n"));
        QVERIFY(QFile::setPermissions(base + QStringLiteral("/marcado.pdf"), kTodosExecutam));
        QVERIFY(Escreve(base + QStringLiteral("/marcado.txt"), "texto\n"));
        QVERIFY(QFile::setPermissions(base + QStringLiteral("/marcado.txt"), kTodosExecutam));
        // Programs without the execute bit.
        QVERIFY(Escreve(base + QStringLiteral("/programa.pdf"), CabecalhoElf(2)));
        QVERIFY(Escreve(base + QStringLiteral("/biblioteca.so"), CabecalhoElf(3)));
        QVERIFY(Escreve(base + QStringLiteral("/roteiro"), "#!/usr/bin/python3\nprint()\n"));
        QVERIFY(Escreve(base + QStringLiteral("/lancador.desktop"),
                        "[Desktop Entry]\nType=Application\nExec=sh\n"));
        QVERIFY(Escreve(base + QStringLiteral("/instalador.exe"), "MZ\x90"));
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
        using R = TFileOpenerService::Refusal;
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<R>("recusa");
        QTest::newRow("plain file") << "doc.pdf" << R::None;
        QTest::newRow("file in a subfolder") << "sub/doc.pdf" << R::None;
        QTest::newRow("link that stays inside") << "dentro.pdf" << R::None;
        QTest::newRow("document with the execute bit") << "marcado.pdf" << R::None;
        QTest::newRow("text with the execute bit") << "marcado.txt" << R::None;
        QTest::newRow("script executable by its owner") << "prog.sh" << R::Program;
        QTest::newRow("script executable by others") << "outros.sh" << R::Program;
        QTest::newRow("program named like a document") << "programa.pdf" << R::Program;
        QTest::newRow("shared library") << "biblioteca.so" << R::Program;
        QTest::newRow("script without an extension") << "roteiro" << R::Program;
        QTest::newRow("desktop entry") << "lancador.desktop" << R::Program;
        QTest::newRow("Windows program") << "instalador.exe" << R::Program;
        QTest::newRow("link that leads out") << "atalho.pdf" << R::Outside;
        QTest::newRow("through a linked folder") << "saida/doc.pdf" << R::Outside;
        QTest::newRow("parent step out") << "../fora/doc.pdf" << R::Outside;
        QTest::newRow("missing") << "falta.pdf" << R::Missing;
        QTest::newRow("a folder") << "sub" << R::Missing;
        QTest::newRow("the base itself") << "." << R::Missing;
    }
    void files()
    {
        using R = TFileOpenerService::Refusal;
        QFETCH(QString, caminho);
        QFETCH(R, recusa);
        const QString alvo = base + u'/' + caminho;
        R motivo = R::Missing;
        const bool aberto = recusa == R::None;
        QCOMPARE(TFileOpenerService::OpenFileIn(base, alvo, &motivo), aberto);
        QCOMPARE(motivo, recusa);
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
