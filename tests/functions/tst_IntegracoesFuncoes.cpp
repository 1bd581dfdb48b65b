/*
 * Exercises TdmFuncoesGerais against a recording server and a seeded database. The three server
 * flag methods and the e-mail method get scripted replies from TServidorGravador, while the
 * sales-force and online-scheduling flags read the two dealership rows inserted in init. Each test
 * gets a fresh temporary root, recorder and TFuncoesTeste, so no state carries over between tests.
 * Tests call the module and then inspect what the recorder kept (Ultima for the last call,
 * Chamadas for all of them) to check the slots that were sent.
 */
#include "FuncoesTeste.h"
#include "ServidorGravador.h"

#include "EInOutError.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The integration flags, a link in a chosen browser, a field of a text line
// and the payment e-mail, against the application server with its general
// modules recorded: the server's own methods of the flags and the e-mail
// answer by script; the dealership's settings come from the real database.

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;

// Prefix of every recorded method key; the key is this plus the method name, e.g.
// "TdmFuncoesGeraisServer.UtilizaPagarme".
const QString kClasse = QStringLiteral("TdmFuncoesGeraisServer.");

// True only if the file opens for writing and every byte of the buffer is written; a short write
// counts as failure.
bool Escreve(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// Gives the file's bytes, or the marker "<ausente>" when it can't be opened, so a failed
// comparison shows a missing file rather than an empty one.
QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

} // namespace

class TestIntegracoesFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    // The module under test with its database; reset before the recorder in cleanup, since it was
    // started with the recorder's registry.
    std::unique_ptr<TFuncoesTeste> t;
    // Per-test root folder: it holds the script browser and the attachments, and through TMPDIR
    // the server's copies too; it is deleted last in cleanup.
    std::unique_ptr<QTemporaryDir> raiz;
    // The system's temporary folder of the run, put back after each test:
    // the attachment copies go into this test's own folder.
    QByteArray tmpdir;

    // Valid only between init and cleanup, after CriaModulos has built the module.
    TdmFuncoesGerais &f() { return *t->funcoes; }

    // Changes the database directly, behind the module, so a test can see whether a setting is
    // read again or kept.
    void Executa(const QString &sql) { t->Banco()->Execute(sql); }

private slots:
    void init()
    {
        raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(raiz->isValid());
        // The recorder must exist before Inicia so that its Registro can be handed over with the
        // seed.
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(
            u"INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');"
            "INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);"
            "INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);"
            "INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, UTILIZA_SALES_FORCE) VALUES (1, 1, 'S');"
            "INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, UTILIZA_SALES_FORCE) VALUES (1, 2, 'N');"
            "INSERT INTO FCA_PARAMETRO (EMPRESA, REVENDA, UTILIZA_AGENDAMENTO_ONLINE_FCA) "
            "VALUES (1, 1, 'S');"
            "INSERT INTO FCA_PARAMETRO (EMPRESA, REVENDA, UTILIZA_AGENDAMENTO_ONLINE_FCA) "
            "VALUES (1, 2, 'N');"_qs,
            gravador->Registro()));
        t->CriaModulos();
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        // Drops whatever setup sent through the recorder, so Ultima and Chamadas see only the
        // test's own calls.
        gravador->Limpa();
        // Only now: the server's files are made in the real one.
        tmpdir = qgetenv("TMPDIR");
        // The previous value is saved first; a null save means TMPDIR was unset and cleanup then
        // removes it rather than setting it empty.
        qputenv("TMPDIR", raiz->path().toUtf8());
    }
    // Teardown runs in reverse order: module, then recorder, then TMPDIR restored, and only then
    // is the root deleted.
    void cleanup()
    {
        t.reset();
        gravador.reset();
        if (tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir);
        raiz.reset();
    }

    // Six rows: each of the three server flags is answered true once and false once.
    void serverFlagsAskForTheSessionsDealership_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<bool>("resposta");
        for (const char *m : {"UtilizaPagarme", "UtilizaTalmora", "UtilizaWebVeiculos"}) {
            QTest::addRow("%s yes", m) << QString::fromLatin1(m) << true;
            QTest::addRow("%s no", m) << QString::fromLatin1(m) << false;
        }
    }
    // Company 3 and dealership 7 differ from the seeded 1 and 1, so the recorded slots prove that
    // the call carries the session's current values.
    void serverFlagsAskForTheSessionsDealership()
    {
        QFETCH(QString, metodo);
        QFETCH(bool, resposta);
        t->aplicacao->SetEmpresa(3);
        t->aplicacao->SetRevenda(7);
        gravador->Responde(kClasse + metodo, TRoteiro().Devolve(TWireValue::FromBoolean(resposta)));
        // Any name other than the first two falls through to UtilizaWebVeiculos, so the data rows
        // must use exactly these three names.
        const bool r = metodo == u"UtilizaPagarme"   ? f().UtilizaPagarme()
                       : metodo == u"UtilizaTalmora" ? f().UtilizaTalmora()
                                                     : f().UtilizaWebVeiculos();
        QCOMPARE(r, resposta);
        const auto feita = gravador->Ultima(kClasse + metodo);
        QVERIFY(feita);
        // Exactly two slots, company first and dealership second.
        QCOMPARE(feita->Slots.size(), 2);
        QCOMPARE(feita->Slots[0], TWireValue::FromInt32(3));
        QCOMPARE(feita->Slots[1], TWireValue::FromInt32(7));
    }

    // No Responde is set here; a non-empty text from ErroDe means the refusal reached the caller
    // as an error rather than being turned into false.
    void aRefusedFlagReachesTheCaller()
    {
        // The stand-in server has no rule for it and refuses.
        QVERIFY(!ErroDe([&] { f().UtilizaPagarme(); }).isEmpty());
    }

    // With dealership 1's row set to 'S', only the first row's brand gives true; the other brand
    // gives false even there.
    void salesForceFollowsTheDealership_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("primeira");
        QTest::newRow("FORD") << "FORD" << true;
        QTest::newRow("another brand") << "VW" << false;
    }
    void salesForceFollowsTheDealership()
    {
        QFETCH(QString, marca);
        QFETCH(bool, primeira);
        t->aplicacao->SetMarca(marca);
        QCOMPARE(f().UtilizaSalesForceFord(), primeira);
        // Dealership 2's seeded 'N' gives false for either brand.
        t->aplicacao->SetRevenda(2);
        QVERIFY(!f().UtilizaSalesForceFord());
        // Kept once read: a later change of the setting is not seen.
        Executa(u"UPDATE FOR_PARAMETRO SET UTILIZA_SALES_FORCE = 'S' WHERE REVENDA = 2"_qs);
        Executa(u"UPDATE FOR_PARAMETRO SET UTILIZA_SALES_FORCE = 'N' WHERE REVENDA = 1"_qs);
        QVERIFY(!f().UtilizaSalesForceFord());
        t->aplicacao->SetRevenda(1);
        // Back on dealership 1, the result still matches the first call although its row now says
        // 'N'.
        QCOMPARE(f().UtilizaSalesForceFord(), primeira);
    }

    // A missing row gives false, but that answer is not kept: once the row is inserted, the next
    // call reads it and returns true.
    void salesForceReadsAgainWhileNothingIsSet()
    {
        t->aplicacao->SetMarca(u"FORD"_qs);
        Executa(u"DELETE FROM FOR_PARAMETRO WHERE REVENDA = 1"_qs);
        QVERIFY(!f().UtilizaSalesForceFord());
        Executa(u"INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, UTILIZA_SALES_FORCE) "
                "VALUES (1, 1, 'S')"_qs);
        QVERIFY(f().UtilizaSalesForceFord());
    }

    // With dealership 1 set to 'S', four brands use online scheduling and the other two never do.
    void onlineSchedulingOfTheFcaBrands_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("usa");
        QTest::newRow("LEAP") << "LEAP" << true;
        QTest::newRow("FIAT") << "FIAT" << true;
        QTest::newRow("CHRY") << "CHRY" << true;
        QTest::newRow("JEEP") << "JEEP" << true;
        QTest::newRow("FORD") << "FORD" << false;
        QTest::newRow("PEUG") << "PEUG" << false;
    }
    void onlineSchedulingOfTheFcaBrands()
    {
        QFETCH(QString, marca);
        QFETCH(bool, usa);
        t->aplicacao->SetMarca(marca);
        QCOMPARE(f().UtilizaAgendaOnlineFCA(), usa);
        t->aplicacao->SetRevenda(2);
        QVERIFY(!f().UtilizaAgendaOnlineFCA());
        // Read every time.
        Executa(
            u"UPDATE FCA_PARAMETRO SET UTILIZA_AGENDAMENTO_ONLINE_FCA = 'S' WHERE REVENDA = 2"_qs);
        // Dealership 2 now holds 'S', so the result follows the brand exactly as it did for
        // dealership 1.
        QCOMPARE(f().UtilizaAgendaOnlineFCA(), usa);
    }

    // Only http or https links with a host start the browser, and the scheme's case does not
    // matter. Options, option-then-link, other schemes, a missing scheme, a missing host and an
    // empty link are all refused without running it.
    void theBrowserGetsTheLinkAsItsOneArgument_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("inicia");
        QTest::newRow("https") << "https://pagamento.exemplo.com.br/os/300?a=1&b=2 3" << true;
        QTest::newRow("http, upper case") << "HTTP://exemplo.com.br/x" << true;
        QTest::newRow("an option") << "--user-data-dir=/tmp/x" << false;
        QTest::newRow("option then a link") << "-new-window https://exemplo.com.br" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("another scheme") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "exemplo.com.br/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theBrowserGetsTheLinkAsItsOneArgument()
    {
        QFETCH(QString, link);
        QFETCH(bool, inicia);
        // A browser that writes each argument it gets on a line of its own.
        const QString saida = raiz->filePath(u"argumentos.txt"_qs);
        // The output file exists only if the script ran, and it holds one line per argument
        // received.
        const QString navegador = raiz->filePath(u"navegador"_qs);
        QVERIFY(
            Escreve(navegador, (u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"_qs +
                                saida + u"'; done\n"_qs)
                                   .toUtf8()));
        // Owner read, write and execute bits are enough for the test to run the script as a
        // program.
        QVERIFY(QFile::setPermissions(navegador,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(f().VisualizaLink(navegador, link), inicia);
        // A single line equal to the whole link, spaces and ampersands included, shows it arrived
        // as one argument.
        if (inicia)
            QCOMPARE(Le(saida), link.toUtf8() + '\n');
        else
            QVERIFY(!QFile::exists(saida));
    }

    void aMissingBrowserGivesFalse()
    {
        // A path with no file behind it returns false instead of raising.
        QVERIFY(!f().VisualizaLink(raiz->filePath(u"nenhum"_qs), u"https://exemplo.com.br"_qs));
    }

    void fieldsOfALine_data()
    {
        // BuscaValorCampo counts fields from 1 and strips '.' from the result; field 0, a field
        // past the end and an empty field all give "".
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");
        const QString l = u"ABC;1.234,56;XYZ"_qs;
        QTest::newRow("first") << l << ";" << 1 << "ABC";
        QTest::newRow("thousands point dropped") << l << ";" << 2 << "1234,56";
        QTest::newRow("last") << l << ";" << 3 << "XYZ";
        QTest::newRow("one past the end") << l << ";" << 4 << "";
        QTest::newRow("field 0") << l << ";" << 0 << "";
        QTest::newRow("empty field") << u"A;;C"_qs << ";" << 2 << "";
        // With '|' as the separator, ';' stays inside the field and only the point is removed:
        // "B.1;2" becomes "B1;2".
        QTest::newRow("another separator") << u"A|B.1;2|C"_qs << "|" << 2 << "B1;2";
        // A separator of more than one character is never found, so field 1 is the whole line with
        // its points removed.
        QTest::newRow("two-character separator never matches")
            << l << ";1" << 1 << "ABC;1234,56;XYZ";
    }
    void fieldsOfALine()
    {
        QFETCH(QString, linha);
        QFETCH(QString, separador);
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QCOMPARE(TdmFuncoesGerais::BuscaValorCampo(linha, separador, campo), valor);
    }

    // Checks the seven slots sent to the server, with the attachment's bytes as a stream in slot
    // 4, and then the copies left in the module's folder.
    void theEmailCarriesTheAttachmentsBytes()
    {
        const QString anexo = raiz->filePath(u"os300.pdf"_qs);
        // The explicit length keeps the bytes after the embedded zero, which construction from a
        // plain C string would cut off, so the stream must match the file byte for byte.
        const QByteArray bytes("%PDF-1.4\0\xff\x80 fim", 16);
        QVERIFY(Escreve(anexo, bytes));
        gravador->Responde(kClasse + u"EnviaEmailTalmora"_qs,
                           TRoteiro().Devolve(TWireValue::FromText(u"E-mail enviado"_qs)));

        QCOMPARE(f().EnviaEmailTalmora(u"cliente@exemplo.com.br"_qs, u"https://pag/300"_qs, anexo,
                                       u"300"_qs, u"L"_qs, u"P"_qs),
                 u"E-mail enviado"_qs);
        auto feita = gravador->Ultima(kClasse + u"EnviaEmailTalmora"_qs);
        QVERIFY(feita);
        // Slots in order: address, link, attachment path, number, file stream, then the last two
        // text arguments.
        QCOMPARE(feita->Slots.size(), 7);
        QCOMPARE(feita->Slots[0], TWireValue::FromText(u"cliente@exemplo.com.br"_qs));
        QCOMPARE(feita->Slots[1], TWireValue::FromText(u"https://pag/300"_qs));
        QCOMPARE(feita->Slots[2], TWireValue::FromText(anexo));
        QCOMPARE(feita->Slots[3], TWireValue::FromText(u"300"_qs));
        QCOMPARE(feita->Slots[4].Kind(), TWireKind::Stream);
        QCOMPARE(feita->Slots[4].AsStream(), bytes);
        QCOMPARE(feita->Slots[5], TWireValue::FromText(u"L"_qs));
        QCOMPARE(feita->Slots[6], TWireValue::FromText(u"P"_qs));

        // The copies stay in the user's private folder, five at most.
        const QString pasta = TdmFuncoesGerais::PastaCopiasAnexo();
        // The folder lies under the TMPDIR set in init, so it is removed with the root.
        QVERIFY(pasta.startsWith(raiz->path() + u'/'));
        // No group or other permission bit may be set on the folder.
        QCOMPARE(QFileInfo(pasta).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        const QStringList mascara{u"OSTemp*.pdf"_qs};
        // After the first send, exactly one OSTemp*.pdf copy exists.
        QCOMPARE(QDir(pasta).entryList(mascara, QDir::Files).size(), 1);
        // Six more sends make seven recorded calls, yet only five copies remain, each a full copy;
        // the original attachment is left as it was.
        for (int i = 0; i < 6; ++i)
            f().EnviaEmailTalmora(u"c@x"_qs, u"https://pag/1"_qs, anexo, u"1"_qs, u"L"_qs, u"P"_qs);
        QCOMPARE(gravador->Chamadas(kClasse + u"EnviaEmailTalmora"_qs).size(), 7);
        const QStringList copias = QDir(pasta).entryList(mascara, QDir::Files);
        QCOMPARE(copias.size(), 5);
        for (const QString &c : copias)
            QCOMPARE(Le(QDir(pasta).filePath(c)), bytes);
        QCOMPARE(Le(anexo), bytes);
    }

    void withoutAnAttachmentTheStreamIsEmpty()
    {
        // An empty path still fills slot 4 with a stream, just one with no bytes, so the slot
        // layout doesn't change.
        gravador->Responde(kClasse + u"EnviaEmailTalmora"_qs,
                           TRoteiro().Devolve(TWireValue::FromText(u"ok"_qs)));
        QCOMPARE(f().EnviaEmailTalmora(u"c@x"_qs, u"https://pag/1"_qs, QString(), u"1"_qs, u"L"_qs,
                                       u"P"_qs),
                 u"ok"_qs);
        const auto feita = gravador->Ultima(kClasse + u"EnviaEmailTalmora"_qs);
        QVERIFY(feita);
        QCOMPARE(feita->Slots[4].Kind(), TWireKind::Stream);
        QVERIFY(feita->Slots[4].AsStream().isEmpty());
    }

    void aMissingAttachmentRaisesBeforeTheServerIsAsked()
    {
        gravador->Responde(kClasse + u"EnviaEmailTalmora"_qs,
                           TRoteiro().Devolve(TWireValue::FromText(u"ok"_qs)));
        // The missing file raises EInOutError and the recorder holds no call, so the failure
        // happens before anything is sent.
        QVERIFY_THROWS_EXCEPTION(EInOutError, f().EnviaEmailTalmora(u"c@x"_qs, u"https://pag/1"_qs,
                                                                    raiz->filePath(u"falta.pdf"_qs),
                                                                    u"1"_qs, u"L"_qs, u"P"_qs));
        QVERIFY(!gravador->Ultima(kClasse + u"EnviaEmailTalmora"_qs));
    }

    void theServersRefusalReachesTheCaller()
    {
        // The scripted failure's text must appear in the error the caller gets.
        gravador->Responde(kClasse + u"EnviaEmailTalmora"_qs,
                           TRoteiro().Falha(u"gateway fora do ar"_qs));
        const QString anexo = raiz->filePath(u"os.pdf"_qs);
        QVERIFY(Escreve(anexo, "pdf"));
        QVERIFY(ErroDe([&] {
                    f().EnviaEmailTalmora(u"c@x"_qs, u"https://pag/1"_qs, anexo, u"1"_qs, u"L"_qs,
                                          u"P"_qs);
                }).contains(u"gateway fora do ar"_qs));
    }
};

OMBRIL_TEST(TestIntegracoesFuncoes)
#include "tst_IntegracoesFuncoes.moc"
