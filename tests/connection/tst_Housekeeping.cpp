#include "TestRegistry.h"
#include "TrevaskUtilsGerais.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>
#include <vector>

namespace
{

void criaArquivo(const QDir &pasta, const QString &nome, const QDateTime &modificado)
{
    QFile f(pasta.filePath(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    QVERIFY(f.flush()); // a later flush would stamp the file with the present time
    QVERIFY(f.setFileTime(modificado, QFileDevice::FileModificationTime));
}

QSet<QString> nomes(const QDir &pasta)
{
    const QStringList lista = pasta.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return QSet<QString>(lista.begin(), lista.end());
}

} // namespace

class TestHousekeeping : public QObject
{
    Q_OBJECT
private slots:
    // Names and ages disagree on purpose: the oldest files go, whatever
    // order their names or the folder listing give.
    void limpaApagaOsMaisAntigos()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir pasta(tmp.path());
        const QDateTime base(QDate(2024, 1, 1), QTime(12, 0));
        // Log01 is the newest, Log12 the oldest.
        for (int i = 1; i <= 12; ++i)
            criaArquivo(pasta, QStringLiteral("Log%1.txt").arg(i, 2, 10, QChar(u'0')),
                        base.addDays(12 - i));
        criaArquivo(pasta, QStringLiteral("outro.txt"), base.addYears(-5));

        LimpaArquivosAntigos(pasta.filePath(QStringLiteral("Log*.txt")), 10);

        QSet<QString> esperado;
        for (int i = 1; i <= 10; ++i)
            esperado << QStringLiteral("Log%1.txt").arg(i, 2, 10, QChar(u'0'));
        esperado << QStringLiteral("outro.txt");
        QCOMPARE(nomes(pasta), esperado);
    }

    void limpaNadaQuandoNaoPassaDoLimite_data()
    {
        QTest::addColumn<int>("arquivos");
        QTest::newRow("exactly the number to keep") << 10;
        QTest::newRow("fewer") << 3;
        QTest::newRow("none") << 0;
    }
    void limpaNadaQuandoNaoPassaDoLimite()
    {
        QFETCH(int, arquivos);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir pasta(tmp.path());
        for (int i = 0; i < arquivos; ++i)
            criaArquivo(pasta, QStringLiteral("Log%1.txt").arg(i),
                        QDateTime(QDate(2024, 1, 1 + i), QTime(0, 0)));
        LimpaArquivosAntigos(pasta.filePath(QStringLiteral("Log*.txt")), 10);
        QCOMPARE(int(nomes(pasta).size()), arquivos);
    }

    void limpaTudoComZeroAManter()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir pasta(tmp.path());
        for (int i = 0; i < 3; ++i)
            criaArquivo(pasta, QStringLiteral("OSTemp%1.pdf").arg(i),
                        QDateTime(QDate(2024, 1, 1 + i), QTime(0, 0)));
        LimpaArquivosAntigos(pasta.filePath(QStringLiteral("OSTemp*.pdf")), 0);
        QVERIFY(nomes(pasta).isEmpty());
    }

    // A matching folder counts as an entry but is never deleted.
    void limpaContaPastasSemApagalas()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir pasta(tmp.path());
        QVERIFY(pasta.mkdir(QStringLiteral("Log00.txt")));
        // A folder cannot be opened as a QFile to set its time.
        const qint64 velho = QDateTime(QDate(2020, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
        const timeval tempos[2] = {{time_t(velho), 0}, {time_t(velho), 0}};
        QCOMPARE(utimes(QFile::encodeName(pasta.filePath(QStringLiteral("Log00.txt"))).constData(),
                        tempos),
                 0);
        criaArquivo(pasta, QStringLiteral("Log01.txt"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        criaArquivo(pasta, QStringLiteral("Log02.txt"), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        criaArquivo(pasta, QStringLiteral("Log03.txt"), QDateTime(QDate(2024, 1, 3), QTime(0, 0)));

        LimpaArquivosAntigos(pasta.filePath(QStringLiteral("Log*.txt")), 2);

        // Four entries, two to go: the folder (oldest) stays, Log01 goes.
        QCOMPARE(nomes(pasta),
                 (QSet<QString>{QStringLiteral("Log00.txt"), QStringLiteral("Log02.txt"),
                                QStringLiteral("Log03.txt")}));
    }

    void limpaSemPastaUsaAPastaAtual()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir pasta(tmp.path());
        criaArquivo(pasta, QStringLiteral("OSTemp1.pdf"),
                    QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        criaArquivo(pasta, QStringLiteral("OSTemp2.pdf"),
                    QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        const QString anterior = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp.path()));
        LimpaArquivosAntigos(QStringLiteral("OSTemp*.pdf"), 1);
        QDir::setCurrent(anterior);
        QCOMPARE(nomes(pasta), QSet<QString>{QStringLiteral("OSTemp2.pdf")});
    }

    void executaEAguardaProgramaInexistente()
    {
        QCOMPARE(ExecutaEAguarda(QStringLiteral("/nonexistent/navegador"),
                                 {QStringLiteral("https://example.invalid")}, 1),
                 ENOENT);
    }

    void executaEAguardaEsperaOFim()
    {
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        QVERIFY(!sh.isEmpty());
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString marca = tmp.filePath(QStringLiteral("fim"));
        // The child writes its mark after a pause; the mark is there on
        // return only if the call waited.
        QCOMPARE(ExecutaEAguarda(sh,
                                 {QStringLiteral("-c"), QStringLiteral("sleep 0.3; : > \"$1\""),
                                  QStringLiteral("sh"), marca},
                                 1),
                 0);
        QVERIFY(QFile::exists(marca));
    }

    void memoriaUsadaKB()
    {
        const int antes = MemoriaUsadaKB();
        QVERIFY(antes > 0);
        const size_t tamanho = 64u * 1024u * 1024u;
        std::vector<char> bloco(tamanho);
        for (size_t i = 0; i < tamanho; i += 4096)
            bloco[i] = char(i);
        QVERIFY(MemoriaUsadaKB() >= antes + 32 * 1024);
    }

    // Freed small blocks below a block still in use cannot be given back by
    // shrinking the heap; only the trim returns their pages.
    void liberaMemoriaReduzOUso()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator keeps freed memory; the trim acts on the system "
              "allocator");
#endif
        const int quantos = 40000;
        const size_t tamanho = 2000; // below the allocator's mmap threshold: heap blocks
        std::vector<char *> blocos;
        blocos.reserve(quantos);
        for (int i = 0; i < quantos; ++i) {
            char *b = static_cast<char *>(std::malloc(tamanho));
            QVERIFY(b);
            std::memset(b, i, tamanho);
            blocos.push_back(b);
        }
        // Same size as the others: no freed block of that size exists yet, so
        // it comes from the top of the heap, above all the others.
        char *topo = static_cast<char *>(std::malloc(tamanho));
        QVERIFY(topo);
        std::memset(topo, 1, tamanho);
        for (char *b : blocos)
            std::free(b);

        const int antes = MemoriaUsadaKB();
        LiberaMemoriaProcesso();
        const int depois = MemoriaUsadaKB();
        std::free(topo);
        QVERIFY2(depois < antes - 20 * 1024,
                 qPrintable(QStringLiteral("%1 -> %2 KB").arg(antes).arg(depois)));
    }
};

OMBRIL_TEST(TestHousekeeping)
#include "tst_Housekeeping.moc"
