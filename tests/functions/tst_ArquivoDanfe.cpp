/*
 * Drives GravaArquivoDanfe and VisualizaArquivoDanfe of the general-function module against a
 * seeded server and a real temporary folder tree. GravaArquivoDanfe copies a source file into the
 * session dealership's image folder. The name joins the customer's document padded to fourteen
 * digits, the invoice number, the series and "Danfe" with the dealership's separator, ends in the
 * source's extension, and is left in sPbNomeArquivo. VisualizaArquivoDanfe hands a name inside
 * that folder to the file opener. Init builds the folders, swaps the opener for one that only
 * records paths, then seeds the server; refusals are checked through the dialogs the fixture
 * collects.
 */
#include "FuncoesTeste.h"

#include "SqlQuote.h"
#include "TFileOpenerService.h"
#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Copies of invoices' printed forms kept in the dealership's image folder,
// and opening them, against a real server: dealership 1 has the folder,
// dealership 2 has none, dealership 3 separates the parts of a name with
// ".".

namespace
{

// True only when the file opens and every byte is written, so a short write fails the QVERIFY
// around the call.
bool Escreve(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// A missing or unreadable file yields a marker that no expected content equals, rather than an
// empty array that could match one.
QByteArray Conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The start of a 64-bit little-endian executable (ELF type 2), enough for
// its content type to be told.
QByteArray CabecalhoElf()
{
    // Sixty-four bytes, the size of a 64-bit ELF header; every byte not set below stays zero.
    QByteArray elf(64, '\0');
    elf[0] = '\x7f';
    elf[1] = 'E';
    elf[2] = 'L';
    elf[3] = 'F';
    elf[4] = 2;  // 64 bits
    elf[5] = 1;  // little-endian
    elf[6] = 1;  // version
    elf[16] = 2; // an executable
    return elf;
}

// Every file and folder under `raiz`, as paths relative to it.
QSet<QString> Arvore(const QString &raiz)
{
    // Hidden and system entries are listed and subfolders are walked, so a stray temporary file
    // left by a copy shows up. Relative paths keep the sets comparable across temporary roots.
    QSet<QString> nomes;
    QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        nomes << QDir(raiz).relativeFilePath(it.next());
    return nomes;
}

} // namespace

class TestArquivoDanfe : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    // Holds imagens and origem; resetting it in cleanup deletes everything a test wrote.
    std::unique_ptr<QTemporaryDir> raiz;
    QString imagens, origem;
    // Paths the recording opener received, in call order.
    QStringList abertos;
    // While it lives, file opening goes to the lambda set in init, which records the path and
    // reports success, so no program is started.
    std::unique_ptr<TFileOpenerService::ScopedOpener> abridor;

    // Valid only between init and cleanup, while t holds the modules.
    TdmFuncoesGerais &f() { return *t->funcoes; }

    // The server with the two dealerships and three customers (a person, a
    // company, one with neither document); the session in dealership 1.
    bool Inicia()
    {
        // %1 becomes the quoted image folder with a trailing slash, shared by dealerships 1 and 3.
        // Customer 503 has a person row without a CPF, so it has no document.
        const QString seed =
            QStringLiteral(
                "INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');"
                "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, DIR_IMAGEM_NOTA_FISCAL, "
                "SEPARADOR_IMAGEM) VALUES (1, 1, %1, '_');"
                "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, SEPARADOR_IMAGEM) VALUES (1, 2, '_');"
                "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, DIR_IMAGEM_NOTA_FISCAL, "
                "SEPARADOR_IMAGEM) VALUES (1, 3, %1, '.');"
                "INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF) VALUES (501, 12345678909);"
                "INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) "
                "VALUES (502, 11444777000161, '0960012345');"
                "INSERT INTO FAT_PESSOA_FISICA (CLIENTE) VALUES (503);")
                .arg(QuotedStr(imagens + u'/'));
        // The server first, then the three modules, then company 1 and dealership 1 as the
        // session.
        if (!t->Inicia(seed))
            return false;
        t->CriaModulos();
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        return true;
    }

private slots:
    void init()
    {
        // Init runs again for every data row, so no copy from an earlier row is left in the
        // folder.
        raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(raiz->isValid());
        QVERIFY(QDir(raiz->path()).mkpath(QStringLiteral("imagens")));
        QVERIFY(QDir(raiz->path()).mkpath(QStringLiteral("origem")));
        imagens = raiz->filePath(QStringLiteral("imagens"));
        origem = raiz->filePath(QStringLiteral("origem"));
        abertos.clear();
        // The opener is installed before the modules exist and removed after they are destroyed,
        // so no call in a test can reach the real opener.
        abridor = std::make_unique<TFileOpenerService::ScopedOpener>([this](const QString &p) {
            abertos << p;
            return true;
        });
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(Inicia());
    }
    void cleanup()
    {
        // Modules first, then the opener, then the folder: the reverse of init.
        t.reset();
        abridor.reset();
        raiz.reset();
    }

    void theCopyIsKeptUnderTheCustomersDocument_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QString>("nome");
        // The document becomes fourteen digits, so CPF 12345678909 gives 00012345678909. A
        // customer with neither document, or one absent from the server, gives fourteen zeros.
        // Only the source's last suffix is kept, in its own case ("nota.fiscal.PDF" gives ".PDF"),
        // and a source without one gives a name without one.
        QTest::newRow("person") << 501 << "1001"
                                << "1"
                                << "nota.pdf"
                                << "00012345678909_1001_1_Danfe.pdf";
        QTest::newRow("company") << 502 << "77"
                                 << "U"
                                 << "nota.fiscal.PDF"
                                 << "11444777000161_77_U_Danfe.PDF";
        QTest::newRow("neither document") << 503 << "5"
                                          << "2"
                                          << "nota.xml"
                                          << "00000000000000_5_2_Danfe.xml";
        QTest::newRow("no such customer") << 999 << "5"
                                          << "2"
                                          << "nota.pdf"
                                          << "00000000000000_5_2_Danfe.pdf";
        QTest::newRow("no extension") << 501 << "5"
                                      << "2"
                                      << "nota"
                                      << "00012345678909_5_2_Danfe";
    }
    void theCopyIsKeptUnderTheCustomersDocument()
    {
        QFETCH(int, cliente);
        QFETCH(QString, nota);
        QFETCH(QString, serie);
        QFETCH(QString, fonte);
        QFETCH(QString, nome);
        const QString arquivo = origem + u'/' + fonte;
        QVERIFY(Escreve(arquivo, "novo"));
        // An older copy is replaced.
        QVERIFY(Escreve(imagens + u'/' + nome, "velho"));
        // Expected outcome: success, the new content in place of the older copy, the source left
        // where it was, a single file in the folder and no dialog.
        QVERIFY(f().GravaArquivoDanfe(arquivo, cliente, nota, serie));
        QCOMPARE(f().sPbNomeArquivo, nome);
        QCOMPARE(Conteudo(imagens + u'/' + nome), QByteArray("novo"));
        QCOMPARE(Conteudo(arquivo), QByteArray("novo"));
        QCOMPARE(QDir(imagens).entryList(QDir::Files), QStringList{nome});
        QCOMPARE(t->dialogos.size(), 0);
    }

    void anUnknownCustomerNeverTakesTheLastOnesDocument()
    {
        const QString arquivo = origem + QStringLiteral("/nota.pdf");
        QVERIFY(Escreve(arquivo, "nota"));
        // The order matters: the first call finds a document, and the second, for customer 999,
        // must not carry it over.
        QVERIFY(f().GravaArquivoDanfe(arquivo, 501, "1", "1"));
        QCOMPARE(f().sPbNomeArquivo, QStringLiteral("00012345678909_1_1_Danfe.pdf"));
        QVERIFY(f().GravaArquivoDanfe(arquivo, 999, "1", "1"));
        QCOMPARE(f().sPbNomeArquivo, QStringLiteral("00000000000000_1_1_Danfe.pdf"));
    }

    void aMissingSourceWritesNothing()
    {
        // The name is still built and stored in sPbNomeArquivo, although nothing is written.
        QVERIFY(!f().GravaArquivoDanfe(origem + QStringLiteral("/falta.pdf"), 501, "1", "1"));
        QCOMPARE(f().sPbNomeArquivo, QStringLiteral("00012345678909_1_1_Danfe.pdf"));
        QVERIFY(QDir(imagens).isEmpty());
        // A folder is no source either.
        QVERIFY(!f().GravaArquivoDanfe(origem, 501, "1", "1"));
        QVERIFY(QDir(imagens).isEmpty());
    }

    // A source that cannot be read to its end (here a file of the system
    // whose reading fails, even for the administrator): the older copy stays
    // as it was and no part of the new one is left beside it.
    void aFailedCopyKeepsTheOlderOne()
    {
        const QString ilegivel = QStringLiteral("/proc/self/mem");
        {
            QFile f(ilegivel);
            char c = 0;
            // Skipped unless this path is a regular file that opens and whose one-byte read
            // returns -1, so the test never passes for another reason.
            if (!QFileInfo(ilegivel).isFile() || !f.open(QIODevice::ReadOnly) || f.read(&c, 1) >= 0)
                QSKIP("no regular file here whose reading fails");
        }
        // No extension, because the source has none.
        const QString nome = QStringLiteral("00012345678909_1_1_Danfe");
        QVERIFY(Escreve(imagens + u'/' + nome, "velho"));
        QVERIFY(!f().GravaArquivoDanfe(ilegivel, 501, "1", "1"));
        QCOMPARE(f().sPbNomeArquivo, nome);
        QCOMPARE(Conteudo(imagens + u'/' + nome), QByteArray("velho"));
        // Only the older copy is in the folder: no temporary or partial file is left.
        QCOMPARE(Arvore(imagens), QSet<QString>{nome});
        QCOMPARE(t->dialogos.size(), 0);
    }

    // An older copy that is a link is replaced by the new copy itself; the
    // file the link pointed to is left alone.
    void aLinkInThePlaceOfTheCopyIsReplaced()
    {
        const QString nome = QStringLiteral("00012345678909_1_1_Danfe.pdf");
        const QString alheio = raiz->filePath(QStringLiteral("alheio.pdf"));
        QVERIFY(Escreve(alheio, "alheio"));
        // The target name becomes a symbolic link to a file outside the image folder.
        QVERIFY(QFile::link(alheio, imagens + u'/' + nome));
        const QString arquivo = origem + QStringLiteral("/nota.pdf");
        QVERIFY(Escreve(arquivo, "novo"));
        QVERIFY(f().GravaArquivoDanfe(arquivo, 501, "1", "1"));
        // The entry itself is now a regular file holding the new content.
        QVERIFY(!QFileInfo(imagens + u'/' + nome).isSymLink());
        QCOMPARE(Conteudo(imagens + u'/' + nome), QByteArray("novo"));
        QCOMPARE(Conteudo(alheio), QByteArray("alheio"));
        QCOMPARE(Arvore(imagens), QSet<QString>{nome});
    }

    void theKeptCopyAsItsOwnSourceStays()
    {
        const QString nome = QStringLiteral("00012345678909_1_1_Danfe.pdf");
        QVERIFY(Escreve(imagens + u'/' + nome, "unica"));
        // Source and target are the same file, and copying must not empty it.
        QVERIFY(f().GravaArquivoDanfe(imagens + u'/' + nome, 501, "1", "1"));
        QCOMPARE(Conteudo(imagens + u'/' + nome), QByteArray("unica"));
        // The same file reached through another spelling of its path.
        QVERIFY(
            f().GravaArquivoDanfe(origem + QStringLiteral("/../imagens/") + nome, 501, "1", "1"));
        QCOMPARE(Conteudo(imagens + u'/' + nome), QByteArray("unica"));
    }

    void namesThatLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("serie");
        // Joined with '_', each name climbs out of the folder. The number gives
        // "00012345678909_/../../origem/x_1_Danfe.pdf", which resolves to origem/x_1_Danfe.pdf
        // under the root. The series gives "00012345678909_1_1/../../x_Danfe.pdf".
        QTest::newRow("parent in the number") << "/../../origem/x"
                                              << "1";
        QTest::newRow("slash in the series") << "1"
                                             << "1/../../x";
        QTest::newRow("backslash") << "..\\x"
                                   << "1";
    }
    void namesThatLeaveTheFolderAreRefused()
    {
        QFETCH(QString, nota);
        QFETCH(QString, serie);
        const QString arquivo = origem + QStringLiteral("/nota.pdf");
        QVERIFY(Escreve(arquivo, "nota"));
        // A folder named like the start of the file name, so that a name
        // with parent steps would really resolve outside the image folder.
        QVERIFY(QDir(imagens).mkdir(QStringLiteral("00012345678909_")));
        QVERIFY(QDir(imagens).mkdir(QStringLiteral("00012345678909_1_1")));
        // A snapshot of the whole root, so a file written anywhere, inside or outside the image
        // folder, fails the comparison.
        const QSet<QString> antes = Arvore(raiz->path());
        QVERIFY(!f().GravaArquivoDanfe(arquivo, 501, nota, serie));
        QCOMPARE(Arvore(raiz->path()), antes);
        QCOMPARE(Conteudo(arquivo), QByteArray("nota"));
        // The user learns why no copy was kept.
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtWarning);
        // The warning names the built file, read back from sPbNomeArquivo.
        QCOMPARE(t->dialogos.first().Text,
                 QStringLiteral("O arquivo \"%1\" não fica na pasta de imagens das notas fiscais "
                                "e não foi usado.")
                     .arg(f().sPbNomeArquivo));
    }

    // Dots inside a name stay in the folder: a "." separator around an
    // empty series, or a series written "..", is one entry of it.
    void namesWithDotsAreKept_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("nome");
        // Dealership 3 joins the parts with '.', so an empty series puts ".." inside a single
        // name, not a parent step.
        QTest::newRow("dot separator, empty series") << 3 << ""
                                                     << "00012345678909.1001..Danfe.pdf";
        QTest::newRow("dot separator, series") << 3 << "U"
                                               << "00012345678909.1001.U.Danfe.pdf";
        QTest::newRow("series of two dots") << 1 << ".."
                                            << "00012345678909_1001_.._Danfe.pdf";
    }
    void namesWithDotsAreKept()
    {
        QFETCH(int, revenda);
        QFETCH(QString, serie);
        QFETCH(QString, nome);
        // Dealerships 1 and 3 share the same image folder, so only the separator changes.
        t->aplicacao->SetRevenda(revenda);
        const QString arquivo = origem + QStringLiteral("/nota.pdf");
        QVERIFY(Escreve(arquivo, "nota"));
        QVERIFY(f().GravaArquivoDanfe(arquivo, 501, QStringLiteral("1001"), serie));
        QCOMPARE(f().sPbNomeArquivo, nome);
        QCOMPARE(QDir(imagens).entryList(QDir::Files), QStringList{nome});
        QCOMPARE(Conteudo(imagens + u'/' + nome), QByteArray("nota"));
        QCOMPARE(t->dialogos.size(), 0);
        // And the copy opens by that name.
        QVERIFY(f().VisualizaArquivoDanfe(nome));
        QCOMPARE(abertos, QStringList{imagens + u'/' + nome});
    }

    void withoutAFolderTheUserIsTold_data()
    {
        QTest::addColumn<bool>("grava");
        QTest::newRow("keeping") << true;
        QTest::newRow("opening") << false;
    }
    void withoutAFolderTheUserIsTold()
    {
        QFETCH(bool, grava);
        const QString arquivo = origem + QStringLiteral("/nota.pdf");
        QVERIFY(Escreve(arquivo, "nota"));
        // Dealership 2 has no image folder.
        t->aplicacao->SetRevenda(2);
        // Both entry points refuse with the same information dialog, and nothing is opened or
        // written.
        QVERIFY(grava ? !f().GravaArquivoDanfe(arquivo, 501, "1", "1")
                      : !f().VisualizaArquivoDanfe(QStringLiteral("nota.pdf")));
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtInformation);
        QCOMPARE(t->dialogos.first().Text,
                 QStringLiteral("Parâmetros de visualização de imagens incorretos."));
        QVERIFY(abertos.isEmpty());
        QVERIFY(QDir(imagens).isEmpty());
    }

    // What opens, and what the user is told about the refusals that the
    // folder's settings do not explain (a missing file or a folder is the
    // plain False the caller expects).
    void opening_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<QString>("aviso");
        // Each warning carries the name exactly as it was given, backslashes and parent steps
        // included.
        const QString fora = QStringLiteral(
            "O arquivo \"%1\" não fica na pasta de imagens das notas fiscais e não foi usado.");
        const QString programa =
            QStringLiteral("O arquivo \"%1\" é um programa e não será aberto.");
        QTest::newRow("plain file") << "nota.pdf" << true << "";
        // A mounted share may mark every file executable.
        QTest::newRow("document with the execute bit") << "marcada.pdf" << true << "";
        QTest::newRow("missing file") << "falta.pdf" << false << "";
        QTest::newRow("a folder") << "pasta" << false << "";
        QTest::newRow("script") << "programa.sh" << false << programa.arg("programa.sh");
        QTest::newRow("script without an extension")
            << "semextensao" << false << programa.arg("semextensao");
        QTest::newRow("program named like a document")
            << "disfarce.pdf" << false << programa.arg("disfarce.pdf");
        QTest::newRow("desktop entry") << "abre.desktop" << false << programa.arg("abre.desktop");
        QTest::newRow("link that leads out") << "atalho.pdf" << false << fora.arg("atalho.pdf");
        QTest::newRow("parent step")
            << "../origem/fora.pdf" << false << fora.arg("../origem/fora.pdf");
        QTest::newRow("backslash")
            << "..\\origem\\fora.pdf" << false << fora.arg("..\\origem\\fora.pdf");
    }
    void opening()
    {
        QFETCH(QString, nome);
        QFETCH(bool, aberto);
        QFETCH(QString, aviso);
        // Execute bits for owner, group and others, the marking a mounted share may set.
        const QFileDevice::Permissions execucao = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther;
        // Every row writes the whole set of files; only the row's name is then opened.
        QVERIFY(Escreve(imagens + QStringLiteral("/nota.pdf"), "%PDF-1.4\n"));
        QVERIFY(Escreve(imagens + QStringLiteral("/marcada.pdf"), "%PDF-1.4\n"));
        QVERIFY(QFile::setPermissions(imagens + QStringLiteral("/marcada.pdf"), execucao));
        QVERIFY(Escreve(imagens + QStringLiteral("/programa.sh"), "#!/bin/sh\n"));
        QVERIFY(Escreve(imagens + QStringLiteral("/semextensao"), "#!/bin/sh\necho\n"));
        // Not marked executable: the content alone makes it a program.
        QVERIFY(Escreve(imagens + QStringLiteral("/disfarce.pdf"), CabecalhoElf()));
        QVERIFY(Escreve(imagens + QStringLiteral("/abre.desktop"),
                        "[Desktop Entry]\nType=Application\nExec=sh\n"));
        QVERIFY(QDir(imagens).mkdir(QStringLiteral("pasta")));
        QVERIFY(Escreve(origem + QStringLiteral("/fora.pdf"), "fora"));
        // A link inside the folder that leads to a file outside it.
        QVERIFY(QFile::link(origem + QStringLiteral("/fora.pdf"),
                            imagens + QStringLiteral("/atalho.pdf")));
        // The result, the opener's calls and the dialogs must agree. An opened file reaches the
        // opener as its full path inside the image folder.
        QCOMPARE(f().VisualizaArquivoDanfe(nome), aberto);
        QCOMPARE(abertos, aberto ? QStringList{imagens + u'/' + nome} : QStringList());
        QCOMPARE(t->dialogos.size(), aviso.isEmpty() ? 0 : 1);
        if (!aviso.isEmpty()) {
            QCOMPARE(t->dialogos.first().Kind, mtWarning);
            QCOMPARE(t->dialogos.first().Text, aviso);
        }
    }

    void anEmptyNameOpensNothing()
    {
        // Not even the folder is read: a dealership without one says nothing.
        t->aplicacao->SetRevenda(2);
        // An empty name reports success without reading the folder settings, which dealership 2
        // lacks, and opens nothing.
        QVERIFY(f().VisualizaArquivoDanfe(QString()));
        QVERIFY(abertos.isEmpty());
        QCOMPARE(t->dialogos.size(), 0);
    }
};

OMBRIL_TEST(TestArquivoDanfe)
#include "tst_ArquivoDanfe.moc"
