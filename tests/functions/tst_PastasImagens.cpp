/*
 * Runs four TdmFuncoesGerais calls through TFuncoesTeste on a seeded database, with four real
 * folders under a temporary root made for each test. The calls are AbrePastaAnexos,
 * AbrePastaDocVinculados, VisualizaNota and VisualizaImagemCliente. init makes the folders and
 * installs an opener that records each path instead of opening it. It then seeds dealerships,
 * vehicle settings and two customers, and selects company 1, dealership 1. Each test calls one of
 * the four and checks, as the case needs, the dialogs TFuncoesTeste recorded, the paths given to
 * the opener, the return value and whether the file tree changed.
 */
#include "FuncoesTeste.h"

#include "SqlQuote.h"
#include "TFileOpenerService.h"
#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// A vehicle's attachment folder, a proposal's folder and the scanned images
// of invoices and customers, against a real server, with the desktop opener
// recorded and message dialogs answered by script.
//
// Dealership 1 has every setting; 2 has none (and an empty image
// separator); 3 names folders that do not exist; 4 lists thirteen image
// extensions.

namespace
{

// Creates or truncates the file with three bytes and returns true only if all three were written,
// so a failed setup shows up at the QVERIFY around it.
bool Escreve(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write("img") == 3;
}

// Lists every entry below raiz, hidden and system ones included, as paths relative to raiz. Two
// such sets compared show whether a call made or removed anything anywhere in the tree.
QSet<QString> Arvore(const QString &raiz)
{
    QSet<QString> nomes;
    QDirIterator it(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        nomes << QDir(raiz).relativeFilePath(it.next());
    return nomes;
}

const QString kSemAnexos =
    QStringLiteral("Diretório da pasta de anexos não informada nos parâmetros de veículos.");
const QString kSemDocumentos = QStringLiteral(
    "Diretório da Pasta de Documentos Vinculados não informada nos Parâmetros do Veículo.");
const QString kParametrosImagem =
    QStringLiteral("Parâmetros de visualização de imagens incorretos.");
// The seed stores customer 501's CPF as the number 12345678909 and customer 502's CGC as
// 11444777000161. Image names expect them as 14 digits, padded with leading zeros as kCpf shows.
const QString kCpf = QStringLiteral("00012345678909");
const QString kCnpj = QStringLiteral("11444777000161");

} // namespace

class TestPastasImagens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    std::unique_ptr<QTemporaryDir> raiz;
    // Absolute paths of the four folders made in init; the seed quotes them, so their values for
    // this test must be set before Inicia runs.
    QString anexos, documentos, notas, clientes;
    // Every path handed to the opener, in call order; init clears it for each test.
    QStringList abertos;
    std::unique_ptr<TFileOpenerService::ScopedOpener> abridor;

    // Shorthand for the functions module held by t; usable only after CriaModulos in Inicia and
    // before t is reset in cleanup.
    TdmFuncoesGerais &f() { return *t->funcoes; }

    // Fills %1 to %7 by position, seeds the data, creates the modules and selects company 1,
    // dealership 1. It returns false if seeding fails, so init stops at once. Dealerships 1 and 2
    // share the same image folders, both with a trailing slash, and the same 'pdf, jpg' list with
    // a blank after the comma; they differ only in the separator.
    bool Inicia()
    {
        // Twelve placeholder extensions come before pdf, so everyExtensionIsTried finds its file
        // only if the lookup goes on through the whole list.
        const QString extensoes13 = QStringLiteral("a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,pdf");
        const QString seed =
            QStringLiteral("INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');"
                           "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, DIR_IMAGEM_CLIENTE, "
                           "DIR_IMAGEM_NOTA_FISCAL, SEPARADOR_IMAGEM, TERMINACAO_IMAGEM) "
                           "VALUES (1, 1, %1, %2, '_', 'pdf, jpg');"
                           "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, DIR_IMAGEM_CLIENTE, "
                           "DIR_IMAGEM_NOTA_FISCAL, SEPARADOR_IMAGEM, TERMINACAO_IMAGEM) "
                           "VALUES (1, 2, %1, %2, '', 'pdf, jpg');"
                           "INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 3);"
                           "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, DIR_IMAGEM_CLIENTE, "
                           "DIR_IMAGEM_NOTA_FISCAL, SEPARADOR_IMAGEM, TERMINACAO_IMAGEM) "
                           "VALUES (1, 4, %1, %2, '_', %7);"
                           "INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, DIR_PASTA_ANEXOS, "
                           "DIR_PASTA_DOC_VINCULADO) VALUES (1, 1, %3, %4);"
                           "INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA) VALUES (1, 2);"
                           "INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, DIR_PASTA_ANEXOS, "
                           "DIR_PASTA_DOC_VINCULADO) VALUES (1, 3, %5, %6);"
                           "INSERT INTO FAT_CLIENTE (CLIENTE, NOME) VALUES (501, 'Pessoa');"
                           "INSERT INTO FAT_CLIENTE (CLIENTE, NOME) VALUES (502, 'Empresa');"
                           "INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF) VALUES (501, 12345678909);"
                           "INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) "
                           "VALUES (502, 11444777000161, '0960012345');")
                .arg(QuotedStr(clientes + u'/'), QuotedStr(notas + u'/'),
                     // Blanks around a folder setting do not count.
                     QuotedStr(u"  "_qs + anexos + u"  "_qs), QuotedStr(documentos),
                     QuotedStr(raiz->filePath(u"falta-a"_qs)),
                     QuotedStr(raiz->filePath(u"falta-d"_qs)), QuotedStr(extensoes13));
        if (!t->Inicia(seed))
            return false;
        t->CriaModulos();
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        return true;
    }

    // Chooses the proposal-documents folder when doc is true and the attachments folder otherwise,
    // always for company 1.
    void Pasta(bool doc, int revenda, const QString &nome)
    {
        if (doc)
            f().AbrePastaDocVinculados(1, revenda, nome);
        else
            f().AbrePastaAnexos(1, revenda, nome);
    }

    // Invoice lookups pass number 1001 and series U, and customer lookups pass 3. For kCpf and
    // pdf, Imagem therefore gives 00012345678909_1001_U.pdf for an invoice and
    // 00012345678909_3.pdf for a customer.
    bool Visualiza(bool nota, int cliente)
    {
        return nota ? f().VisualizaNota(cliente, u"1001"_qs, u"U"_qs)
                    : f().VisualizaImagemCliente(cliente, 3);
    }
    // The name of an image of the customer document, as Visualiza asks.
    static QString Imagem(bool nota, const QString &documento, const QString &extensao)
    {
        return documento + (nota ? u"_1001_U."_qs : u"_3."_qs) + extensao;
    }
    QString PastaImagens(bool nota) const { return nota ? notas : clientes; }

private slots:
    // The folders and the recording opener are set up before TFuncoesTeste so that the seed can
    // quote their paths and every open goes to abertos.
    void init()
    {
        raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(raiz->isValid());
        const QDir r(raiz->path());
        for (const char *p : {"anexos", "documentos", "notas", "clientes"})
            QVERIFY(r.mkpath(QLatin1String(p)));
        anexos = r.filePath(u"anexos"_qs);
        documentos = r.filePath(u"documentos"_qs);
        notas = r.filePath(u"notas"_qs);
        clientes = r.filePath(u"clientes"_qs);
        abertos.clear();
        // The opener reports each open as successful, so the code under test goes on as if the
        // desktop had opened the path.
        abridor = std::make_unique<TFileOpenerService::ScopedOpener>([this](const QString &p) {
            abertos << p;
            return true;
        });
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(Inicia());
    }
    // t goes first, then the opener, then the temporary root, which deletes the folders and
    // everything written in them.
    void cleanup()
    {
        t.reset();
        abridor.reset();
        raiz.reset();
    }

    // With the settings table renamed, any read of the settings fails. The blank chassis call
    // staying silent shows it returns before reading. The last line shows that a non-blank name
    // does reach the failing read.
    void aBlankChassisAsksNothing()
    {
        // Any query of the settings would now fail.
        t->Banco()->Execute(u"ALTER TABLE VEI_PARAMETRO RENAME TO VEI_PARAMETRO_X"_qs);
        f().AbrePastaAnexos(1, 1, u"   "_qs);
        QVERIFY(t->dialogos.isEmpty());
        QVERIFY(abertos.isEmpty());
        QVERIFY(!ErroDe([&] { f().AbrePastaAnexos(1, 1, u"CHASSI"_qs); }).isEmpty());
    }

    // Dealership 2 has no folder settings, 3 names folders that do not exist, and 9 has no
    // settings row. A missing setting and a missing row give the same custom dialog, while a
    // missing folder gives an information dialog naming the path.
    void missingSettingsAndFoldersAreTold_data()
    {
        QTest::addColumn<bool>("doc");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("attachments, no setting") << false << 2 << int(mtCustom) << kSemAnexos;
        QTest::newRow("attachments, no folder")
            << false << 3 << int(mtInformation) << u"Diretório [%1/falta-a] não existe."_qs;
        QTest::newRow("documents, no setting") << true << 2 << int(mtCustom) << kSemDocumentos;
        QTest::newRow("documents, no folder")
            << true << 3 << int(mtInformation) << u"Diretório [%1/falta-d] não existe."_qs;
        QTest::newRow("no settings row") << false << 9 << int(mtCustom) << kSemAnexos;
    }
    void missingSettingsAndFoldersAreTold()
    {
        QFETCH(bool, doc);
        QFETCH(int, revenda);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        const QSet<QString> antes = Arvore(raiz->path());
        Pasta(doc, revenda, u"CHASSI"_qs);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(int(t->dialogos.first().Kind), tipo);
        // The rows are built before init makes the temporary root, so its path can only be put
        // into the %1 of the expected text here.
        QCOMPARE(t->dialogos.first().Text, texto.contains(u"%1") ? texto.arg(raiz->path()) : texto);
        QVERIFY(abertos.isEmpty());
        // The tree must be unchanged: a configured folder that is missing is reported, never
        // created.
        QCOMPARE(Arvore(raiz->path()), antes);
    }

    // An attachments folder is named after the chassis as given, inner blank kept (anexos/9BW
    // 123). A proposal folder is named company-dealership-number, so proposal 777 of company 1,
    // dealership 1 becomes documentos/1-1-777.
    void theFolderIsMadeOnlyWhenTheUserAccepts_data()
    {
        QTest::addColumn<bool>("doc");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("attachments, yes") << false << "9BW 123"
                                          << "anexos/9BW 123" << true;
        QTest::newRow("attachments, no") << false << "9BW 123"
                                         << "anexos/9BW 123" << false;
        QTest::newRow("proposal, yes") << true << "777"
                                       << "documentos/1-1-777" << true;
        QTest::newRow("proposal, no") << true << "777"
                                      << "documentos/1-1-777" << false;
    }
    void theFolderIsMadeOnlyWhenTheUserAccepts()
    {
        QFETCH(bool, doc);
        QFETCH(QString, nome);
        QFETCH(QString, pasta);
        QFETCH(bool, aceita);
        // resposta is the answer that TFuncoesTeste gives to the confirmation dialog.
        t->resposta = aceita ? mrYes : mrNo;
        const QString alvo = raiz->filePath(pasta);
        Pasta(doc, 1, nome);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtConfirmation);
        // Both kinds of folder use this same confirmation text with the full target path, and that
        // path has no trace of the blanks around the attachments setting.
        QCOMPARE(t->dialogos.first().Text,
                 u"Pasta de anexos [%1] não existe. Deseja criar?"_qs.arg(alvo));
        // The folder exists afterwards only when the answer was yes, and only then is it opened,
        // once.
        QCOMPARE(QFileInfo(alvo).isDir(), aceita);
        QCOMPARE(abertos, aceita ? QStringList{alvo} : QStringList());

        // Once there, it is opened without asking.
        if (aceita) {
            // Once the folder exists, a second call adds no dialog and opens it again.
            Pasta(doc, 1, nome);
            QCOMPARE(t->dialogos.size(), 1);
            QCOMPARE(abertos, (QStringList{alvo, alvo}));
        }
    }

    // The names are "." and "..", a parent step with / or \, and a proposal number with slashes
    // that becomes 1-1-7/../../../x. Even with yes ready, the call must make nothing, open nothing
    // and ask nothing.
    void namesThatLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<bool>("doc");
        QTest::addColumn<QString>("nome");
        QTest::newRow("parent step") << false << "../x";
        QTest::newRow("parent alone") << false << "..";
        QTest::newRow("dot") << false << ".";
        QTest::newRow("backslash") << false << "..\\x";
        QTest::newRow("proposal with a slash") << true << "7/../../../x";
    }
    void namesThatLeaveTheFolderAreRefused()
    {
        QFETCH(bool, doc);
        QFETCH(QString, nome);
        t->resposta = mrYes;
        const QSet<QString> antes = Arvore(raiz->path());
        Pasta(doc, 1, nome);
        QCOMPARE(Arvore(raiz->path()), antes);
        QVERIFY(abertos.isEmpty());
        QVERIFY(t->dialogos.isEmpty());
    }

    // A plain file where the folder would be is neither opened nor replaced, even with yes ready.
    void aFileNamedLikeTheFolderIsNotOpened()
    {
        t->resposta = mrYes;
        QVERIFY(Escreve(anexos + u"/CHASSI"_qs));
        f().AbrePastaAnexos(1, 1, u"CHASSI"_qs);
        QVERIFY(abertos.isEmpty());
        QVERIFY(QFileInfo(anexos + u"/CHASSI"_qs).isFile());
    }

    // Rows cover both, one or none of pdf and jpg being present, for invoices and for customers,
    // plus company 502. Expected opens are listed in the setting's order, pdf then jpg.
    void theImagesThatExistAreOpened_data()
    {
        QTest::addColumn<bool>("nota");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("abertas");
        const QStringList ambas{u"pdf"_qs, u"jpg"_qs};
        for (const bool nota : {true, false}) {
            const char *tipo = nota ? "invoice" : "customer";
            QTest::addRow("%s: both", tipo) << nota << 501 << ambas << ambas;
            QTest::addRow("%s: only the pdf", tipo)
                << nota << 501 << QStringList{u"pdf"_qs} << QStringList{u"pdf"_qs};
            QTest::addRow("%s: only the jpg", tipo)
                << nota << 501 << QStringList{u"jpg"_qs} << QStringList{u"jpg"_qs};
            QTest::addRow("%s: none", tipo) << nota << 501 << QStringList() << QStringList();
            QTest::addRow("%s: a company", tipo) << nota << 502 << ambas << ambas;
        }
    }
    void theImagesThatExistAreOpened()
    {
        QFETCH(bool, nota);
        QFETCH(int, cliente);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, abertas);
        const QString documento = cliente == 501 ? kCpf : kCnpj;
        const QString pasta = PastaImagens(nota);
        for (const QString &e : presentes)
            QVERIFY(Escreve(pasta + u'/' + Imagem(nota, documento, e)));
        // Images of other names stay closed.
        QVERIFY(Escreve(pasta + u'/' + Imagem(nota, documento, u"png"_qs)));
        QVERIFY(Escreve(pasta + u'/' + Imagem(!nota, documento, u"pdf"_qs)));
        QStringList esperadas;
        for (const QString &e : abertas)
            esperadas << pasta + u'/' + Imagem(nota, documento, e);
        // The call returns true exactly when at least one image was opened.
        QCOMPARE(Visualiza(nota, cliente), !abertas.isEmpty());
        QCOMPARE(abertos, esperadas);
        QVERIFY(t->dialogos.isEmpty());
    }

    void anUnknownCustomerOpensNothing_data()
    {
        QTest::addColumn<bool>("nota");
        QTest::newRow("invoice") << true;
        QTest::newRow("customer") << false;
    }
    void anUnknownCustomerOpensNothing()
    {
        QFETCH(bool, nota);
        const QString pasta = PastaImagens(nota);
        QVERIFY(Escreve(pasta + u'/' + Imagem(nota, kCpf, u"pdf"_qs)));
        QVERIFY(Escreve(pasta + u'/' + Imagem(nota, u"00000000000000"_qs, u"pdf"_qs)));
        // Customer 501 is looked up first, so anything carried over from that call would show up
        // in the call for customer 999, which has no row.
        QVERIFY(Visualiza(nota, 501));
        QCOMPARE(abertos.size(), 1);
        // Neither the last customer's images nor those filed under no
        // document.
        QVERIFY(!Visualiza(nota, 999));
        QCOMPARE(abertos.size(), 1);
        QVERIFY(t->dialogos.isEmpty());
    }

    void missingImageSettingsAreToldAndGiveTrue_data()
    {
        QTest::addColumn<bool>("nota");
        QTest::addColumn<int>("revenda");
        QTest::newRow("invoice, empty separator") << true << 2;
        QTest::newRow("customer, empty separator") << false << 2;
        QTest::newRow("invoice, nothing set") << true << 3;
        QTest::newRow("customer, no dealership row") << false << 9;
    }
    // Dealership 2's empty separator, 3's unset values and a missing row all give one information
    // dialog with kParametrosImagem, open nothing and still return true. This differs from the
    // false returned when a customer simply has no images.
    void missingImageSettingsAreToldAndGiveTrue()
    {
        QFETCH(bool, nota);
        QFETCH(int, revenda);
        QVERIFY(Escreve(PastaImagens(nota) + u'/' + Imagem(nota, kCpf, u"pdf"_qs)));
        // Read first where everything is set, so that no value of that read
        // can pass for the other dealership's.
        QVERIFY(Visualiza(nota, 501));
        abertos.clear();
        // Changing the dealership on the application object is enough for the next lookup to read
        // that dealership's row.
        t->aplicacao->SetRevenda(revenda);
        QVERIFY(Visualiza(nota, 501));
        QVERIFY(abertos.isEmpty());
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtInformation);
        QCOMPARE(t->dialogos.first().Text, kParametrosImagem);
    }

    void everyExtensionIsTried()
    {
        // The thirteenth of thirteen extensions.
        t->aplicacao->SetRevenda(4);
        QVERIFY(Escreve(notas + u'/' + Imagem(true, kCpf, u"pdf"_qs)));
        QVERIFY(Visualiza(true, 501));
        QCOMPARE(abertos, QStringList{notas + u'/' + Imagem(true, kCpf, u"pdf"_qs)});
    }

    // The invoice number /../../fora makes the name 00012345678909_/../../fora_U.pdf. With the
    // folder made below, that name resolves to raiz/fora_U.pdf, outside the image folder, so the
    // call must return false and open nothing.
    void anInvoiceNameThatLeavesTheFolderOpensNothing()
    {
        // With this folder the name below would really resolve to a file
        // outside the image folder.
        QVERIFY(QDir(notas).mkdir(kCpf + u'_'));
        QVERIFY(Escreve(raiz->filePath(u"fora_U.pdf"_qs)));
        // Confirms the path really resolves to an existing file, so the false below cannot come
        // from a missing file.
        QVERIFY(QFileInfo::exists(notas + u'/' + kCpf + u"_/../../fora_U.pdf"_qs));
        QVERIFY(!f().VisualizaNota(501, u"/../../fora"_qs, u"U"_qs));
        QVERIFY(abertos.isEmpty());
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in this .cpp file itself.
OMBRIL_TEST(TestPastasImagens)
#include "tst_PastasImagens.moc"
