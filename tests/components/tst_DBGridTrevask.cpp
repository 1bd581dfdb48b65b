/*
 * Tests a data-bound grid that saves and restores per-user layouts in GER_GRID_USUARIO, keyed by
 * user 7, unit FRMPEDIDOS, grid name and a counter. Database tests call Conecta to seed a test
 * server and set the global DataSnap defaults. They then call Prepara to give the grid its user,
 * counter, language and SQL connection, and cleanup clears those globals after each test.
 * ArrumaLayout changes columns and styles, GravaPadraoGrid writes them, and ConfereLayout checks
 * that a fresh screen restores the same layout, while LeLinha reads the stored row directly. Other
 * tests cover the appended configuration text, refused writes, transactions, zebra styling and the
 * restore on first paint.
 */
#include "../connection/ConexaoTeste.h"
#include "GradeTeste.h"
#include "SqlFailure.h"
#include "TDataSnapConnection.h"
#include "TMessageDialogService.h"
#include "TSQLiteConnection.h"
#include "TSqliteDatabase.h"
#include "TcxStyle.h"
#include "TestRegistry.h"
#include "UVariaveis.h"

#include <QTest>

namespace
{

// Seed SQL for the test server: it creates user 7, the user that Prepara sets and LeLinha filters
// on.
const char *const kSemente = "INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');";

// The configuration text of the layout the round trip saves.
const QByteArray kConfiguracao = "<CONFIGURACAO>\r\n"
                                 "<COR-BKG-TITULO>clWhite</COR-BKG-TITULO>\r\n"
                                 "<COR-BKG-GRUPO>clDefault</COR-BKG-GRUPO>\r\n"
                                 "<COR-BKG-LINHA>$00F2E4D7</COR-BKG-LINHA>\r\n"
                                 "<COR-BKG-TOTTITULO>clRed</COR-BKG-TOTTITULO>\r\n"
                                 "<LEG-BKG-VALOR>3</LEG-BKG-VALOR>\r\n"
                                 "</CONFIGURACAO>\r\n";

// Hidden NOME, VALOR moved first, CODIGO 120 wide and sorted descending,
// CODIGO filtered by "1", VALOR summed; colours and caption position 3.
void ArrumaLayout(TTelaGrade &t)
{
    // Each lookup here uses view 0, the screen's first view, and together the steps build exactly
    // what ConfereLayout later expects.
    t.Coluna(0, "NOME")->SetVisible(false);
    // Moving VALOR to index 0 pushes CODIGO, which primeiraPintura shows is designed first, to
    // index 1, and ConfereLayout checks both positions.
    t.Coluna(0, "VALOR")->SetIndex(0);
    t.Coluna(0, "CODIGO")->SetWidth(120);
    t.Coluna(0, "CODIGO")->SetSortOrder(soDescending);
    // Sort index 0 makes CODIGO the first sort key, so the descending order set above applies to
    // it.
    t.Coluna(0, "CODIGO")->SetSortIndex(0);
    t.Coluna(0, "CODIGO")->SetFilter(QStringLiteral("1"));
    t.Coluna(0, "VALOR")->SetFooterSummaryKind(skSum);
    // These style values are the ones kConfiguracao records; the group style is left alone and is
    // saved as clDefault.
    t.grade->cxEstiloTitulo->SetColor(clWhite);
    t.grade->cxEstiloLinha->SetColor(0x00F2E4D7);
    t.grade->cxEstiloTotalTitulo->SetColor(clRed);
    // The legend style's tag is what the configuration text stores as LEG-BKG-VALOR, 3 here.
    t.grade->cxEstiloGraficoLegenda->SetTag(3);
}

// Checks the layout ArrumaLayout builds on whichever screen restored it; only CODIGO's width was
// changed, so VALOR must keep its designed width of 80.
void ConfereLayout(TTelaGrade &t)
{
    TcxGridDBTableView *v = t.visoes[0];
    QCOMPARE(v->Columns(0), t.Coluna(0, "VALOR"));
    QCOMPARE(v->Columns(1), t.Coluna(0, "CODIGO"));
    QVERIFY(!t.Coluna(0, "NOME")->Visible());
    QVERIFY(t.Coluna(0, "CODIGO")->Visible() && t.Coluna(0, "VALOR")->Visible());
    QCOMPARE(t.Coluna(0, "CODIGO")->Width(), 120);
    QCOMPARE(t.Coluna(0, "VALOR")->Width(), 80);
    // Filter "1" keeps 1 and 12; descending puts 12 first.
    QCOMPARE(v->ShownRowCount(), 2);
    QCOMPARE(v->ShownText(0, t.Coluna(0, "CODIGO")), QStringLiteral("12"));
    QCOMPARE(v->ShownText(1, t.Coluna(0, "CODIGO")), QStringLiteral("1"));
    // The footer total of VALOR, in comma-decimal form; it depends on the rows the test screen
    // supplies.
    QCOMPARE(v->FooterText(t.Coluna(0, "VALOR")), QStringLiteral("15,00"));
    QCOMPARE(t.grade->cxEstiloTitulo->Color(), clWhite);
    // ArrumaLayout never sets the group colour, so it must come back as clDefault.
    QCOMPARE(t.grade->cxEstiloGrupo->Color(), clDefault);
    QCOMPARE(t.grade->cxEstiloLinha->Color(), 0x00F2E4D7);
    QCOMPARE(t.grade->cxEstiloTotalTitulo->Color(), clRed);
    QCOMPARE(t.grade->cxEstiloGraficoLegenda->Tag(), 3);
}

// Result of LeLinha: existe stays false when no row matches, and the other two fields are then
// left empty.
struct Linha {
    bool existe = false;
    QByteArray configuracao;
    QString descricao;
};

// Reads the stored row for user 7, unit FRMPEDIDOS, the given grid name and counter straight from
// the server database, without going through the grid; TVPEDIDOS is the name these tests' rows are
// stored under.
Linha LeLinha(const TServerFixture &s, int contador,
              const QString &grid = QStringLiteral("TVPEDIDOS"))
{
    // A database that cannot be read fails the test (it raises), rather
    // than reading as "no row".
    auto db = s.OpenDatabase();
    TSqlResult r;
    Linha l;
    db->Execute(QStringLiteral("SELECT CONFIGURACAO, DES_CONFIGURACAO FROM "
                               "GER_GRID_USUARIO WHERE USUARIO = 7 AND NOME_UNIT = "
                               "'FRMPEDIDOS' AND NOME_GRID = ? AND CONTADOR = ?"),
                {grid, contador}, &r);
    // No match gives a Linha with existe false; otherwise only the first matching row is read.
    if (r.Rows.isEmpty())
        return l;
    l.existe = true;
    // Column 0 is CONFIGURACAO, read as bytes, and column 1 is DES_CONFIGURACAO.
    l.configuracao = r.Rows[0][0].toByteArray();
    l.descricao = r.Rows[0][1].toString();
    return l;
}

// Every message dialog shown, answered OK.
struct Dialogos {
    // Texts of the dialogs, in the order they were shown.
    QStringList textos;
    // The responder is a member, so it lives exactly as long as the Dialogos object; each dialog
    // it receives appends its text and is answered with mrOk.
    TMessageDialogService::ScopedResponder responder{[this](const TMessageDialog &d) {
        textos << d.Text;
        return mrOk;
    }};
};

} // namespace

// m_con holds the seeded connection for the running test and is released in cleanup.
class TestDBGridTrevask : public QObject
{
    Q_OBJECT

    std::unique_ptr<TConexaoTeste> m_con;

    // Builds a fresh seeded connection and, only if seeding succeeds, points the global
    // technology, provider and client-server defaults at it; on failure it returns false before
    // touching the globals.
    bool Conecta(const QString &semente = QLatin1String(kSemente))
    {
        m_con = std::make_unique<TConexaoTeste>();
        if (!m_con->Inicia(semente))
            return false;
        TecnologiaPadrao = QStringLiteral("DATASNAP");
        ProviderConexaoPadrao = m_con->conexao->DSProviderdmConexao;
        ConexaoServerClientPadrao = m_con->conexao->xPbConexaoSC.get();
        return true;
    }

    // Sets the keys a save or restore uses: user 7 to match the seed, the counter, the language (1
    // gives the Portuguese texts and 2 the Spanish ones in these tests) and the SQL connection.
    // RestauraConfig is turned off here; primeiraPintura, which skips Prepara, shows the grid
    // restoring by itself on first paint.
    void Prepara(TTelaGrade &t, int contador, int idioma = 1)
    {
        t.grade->Usuario = 7;
        t.grade->Contador = contador;
        t.grade->Idioma = idioma;
        t.grade->SQLConnection = m_con->conexao->SQLConnection;
        t.grade->RestauraConfig = false;
    }

private slots:
    // Runs after every test function, whether it passed or failed.
    void cleanup()
    {
        // The globals are cleared before m_con is reset because the provider and client-server
        // pointers point into it.
        TecnologiaPadrao.clear();
        ProviderConexaoPadrao = nullptr;
        ConexaoServerClientPadrao = nullptr;
        m_con.reset();
    }

    // Counter 0 stores the default configuration, whose description depends on the language;
    // counter 2 stores the grid name as the description in both languages.
    void idaEVolta_data()
    {
        QTest::addColumn<int>("contador");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("padrao") << 0 << 1 << QStringLiteral("CONFIGURAÇÃO PADRÃO");
        QTest::newRow("padrao espanhol") << 0 << 2 << QStringLiteral("CONFIGURACIÓN PATRÓN");
        QTest::newRow("outro") << 2 << 1 << QStringLiteral("TVPEDIDOS");
        QTest::newRow("outro espanhol") << 2 << 2 << QStringLiteral("TVPEDIDOS");
    }
    void idaEVolta()
    {
        QFETCH(int, contador);
        QFETCH(int, idioma);
        QFETCH(QString, descricao);
        QVERIFY(Conecta());
        {
            // The scope destroys the saving screen, so the restore below runs on a separate, fresh
            // screen.
            TTelaGrade t;
            Prepara(t, contador, idioma);
            ArrumaLayout(t);
            QVERIFY(t.grade->GravaPadraoGrid(false));
        }
        // The row is checked in the database itself, not through the grid.
        const Linha l = LeLinha(*m_con->servidor, contador);
        QVERIFY(l.existe);
        QCOMPARE(l.descricao, descricao);
        // The configuration text is appended after the stored layout; on failure the message
        // prints the stored bytes.
        QVERIFY2(l.configuracao.endsWith(kConfiguracao), l.configuracao.constData());
        // The first '<' in the stored bytes must open the configuration text, so the layout stream
        // before it contains no '<'.
        QCOMPARE(l.configuracao.indexOf('<'), l.configuracao.size() - kConfiguracao.size());

        TTelaGrade nova;
        Prepara(nova, contador, idioma);
        int depois = 0;
        // Counts AfterRestore calls; a successful restore fires it once.
        nova.grade->AfterRestore = [&](QObject *) { ++depois; };
        QVERIFY(nova.grade->RestauraPadraoGrid());
        QCOMPARE(depois, 1);
        ConfereLayout(nova);
        // Another counter holds nothing: True, nothing changes.
        nova.grade->Contador = contador + 1;
        // An empty counter still returns true and still fires AfterRestore, and the layout from
        // the first restore stays in place.
        QVERIFY(nova.grade->RestauraPadraoGrid());
        QCOMPARE(depois, 2);
        ConfereLayout(nova);
    }

    // Saving only updates an existing row; the update keeps the key and
    // the description.
    void somenteAtualiza()
    {
        // Each row of this test uses counter 2, whose description is the grid name.
        QVERIFY(Conecta());
        TTelaGrade t;
        Prepara(t, 2);
        // With no row yet, saving with true writes nothing but still returns true.
        QVERIFY(t.grade->GravaPadraoGrid(true));
        QVERIFY(!LeLinha(*m_con->servidor, 2).existe);
        // Saving with false creates the row, so the next true call has a row to update.
        QVERIFY(t.grade->GravaPadraoGrid(false));
        ArrumaLayout(t);
        QVERIFY(t.grade->GravaPadraoGrid(true));
        const Linha l = LeLinha(*m_con->servidor, 2);
        QVERIFY(l.configuracao.endsWith(kConfiguracao));
        // The description written by the insert survives the update.
        QCOMPARE(l.descricao, QStringLiteral("TVPEDIDOS"));
    }

    // Each row gives a configuration text and the title colour, group colour and legend tag a
    // restore should leave; absent tags give clDefault or 0.
    void textoConfiguracao_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("titulo");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<int>("legenda");
        const QByteArray fim = "</CONFIGURACAO>\r\n";
        QTest::newRow("completo")
            << QByteArray("<CONFIGURACAO>\r\n<COR-BKG-TITULO>clRed</COR-BKG-TITULO>\r\n"
                          "<COR-BKG-GRUPO>$000000FF</COR-BKG-GRUPO>\r\n"
                          "<LEG-BKG-VALOR>4</LEG-BKG-VALOR>\r\n") +
                   fim
            << int(clRed) << int(clRed) << 4;
        QTest::newRow("sem grupo")
            << QByteArray("<CONFIGURACAO>\r\n<COR-BKG-TITULO>clRed</COR-BKG-TITULO>\r\n"
                          "<LEG-BKG-VALOR>2</LEG-BKG-VALOR>\r\n") +
                   fim
            << int(clRed) << int(clDefault) << 2;
        QTest::newRow("sem legenda")
            << QByteArray("<CONFIGURACAO>\r\n<COR-BKG-GRUPO>clWhite</COR-BKG-GRUPO>\r\n") + fim
            << int(clDefault) << int(clWhite) << 0;
        // An empty text leaves every checked value at its default.
        QTest::newRow("sem texto") << QByteArray() << int(clDefault) << int(clDefault) << 0;
    }
    void textoConfiguracao()
    {
        QFETCH(QByteArray, texto);
        QFETCH(int, titulo);
        QFETCH(int, grupo);
        QFETCH(int, legenda);
        QVERIFY(Conecta());
        TTelaGrade t;
        Prepara(t, 0);
        // The stored layout hides NOME; the colours start elsewhere.
        QByteArray layout;
        // Captures view 0's designed layout stream so it can be edited and stored by hand below.
        t.visoes[0]->StoreToStream(layout);
        // Creates the row the UPDATE below rewrites; that UPDATE has no WHERE, and this is the
        // only row in the table.
        QVERIFY(t.grade->GravaPadraoGrid(false));
        auto db = m_con->servidor->OpenDatabase();
        QByteArray semNome = layout;
        // Flips NOME's visibility in the stream text; the next check makes sure the pattern was
        // found, since otherwise the test would prove nothing about the layout part.
        semNome.replace("C tvPedidosNOME 1 1", "C tvPedidosNOME 1 0");
        QVERIFY(semNome != layout);
        VERIFY_SQL(db->Execute(QStringLiteral("UPDATE GER_GRID_USUARIO SET CONFIGURACAO = ?"),
                               {semNome + texto}));
        // Aqua everywhere and tag 1, so any value the restore fails to set shows up as a mismatch.
        t.grade->cxEstiloTitulo->SetColor(clAqua);
        t.grade->cxEstiloGrupo->SetColor(clAqua);
        t.grade->cxEstiloLinha->SetColor(clAqua);
        t.grade->cxEstiloGraficoLegenda->SetTag(1);
        QVERIFY(t.grade->RestauraPadraoGrid());
        QCOMPARE(t.grade->cxEstiloTitulo->Color(), titulo);
        QCOMPARE(t.grade->cxEstiloGrupo->Color(), grupo);
        // No text here has a row colour, so the restore resets it to clDefault instead of leaving
        // it aqua.
        QCOMPARE(t.grade->cxEstiloLinha->Color(), clDefault);
        QCOMPARE(t.grade->cxEstiloGraficoLegenda->Tag(), legenda);
        // The layout part restores alongside the configuration text.
        QVERIFY(!t.Coluna(0, "NOME")->Visible());
        QVERIFY(t.Coluna(0, "VALOR")->Visible());
    }

    // Rows show that a present tag returns its inner text, a missing colour tag returns clDefault,
    // and a missing legend tag returns 0.
    void obtemTag_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("valor");
        QTest::newRow("cor") << "<A>x</A><COR-BKG-LINHA>clRed</COR-BKG-LINHA>"
                             << "COR-BKG-LINHA"
                             << "clRed";
        QTest::newRow("cor ausente") << "<A>x</A>"
                                     << "COR-BKG-LINHA"
                                     << "clDefault";
        QTest::newRow("legenda ausente") << ""
                                         << "LEG-BKG-VALOR"
                                         << "0";
        QTest::newRow("legenda") << "<LEG-BKG-VALOR>12</LEG-BKG-VALOR>"
                                 << "LEG-BKG-VALOR"
                                 << "12";
    }
    void obtemTag()
    {
        QFETCH(QString, texto);
        QFETCH(QString, tag);
        QFETCH(QString, valor);
        // No connection is needed; the call only parses the given text.
        TTelaGrade t;
        QCOMPARE(t.grade->ObtemTagConfiguracao(texto, tag), valor);
    }

    // The error prefix follows the grid's language.
    void legendaInvalida_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("portugues")
            << 1 << QStringLiteral("Erro ao restaurar as configurações da grade!");
        QTest::newRow("espanhol") << 2
                                  << QStringLiteral(
                                         "¡Error al restaurar las configuraciones de la grada!");
    }
    void legendaInvalida()
    {
        QFETCH(int, idioma);
        QFETCH(QString, mensagem);
        QVERIFY(Conecta());
        TTelaGrade t;
        Prepara(t, 0, idioma);
        QVERIFY(t.grade->GravaPadraoGrid(false));
        auto db = m_con->servidor->OpenDatabase();
        // Stores a legend value that is not an integer, after a valid title colour.
        VERIFY_SQL(db->Execute(
            QStringLiteral("UPDATE GER_GRID_USUARIO SET CONFIGURACAO = ?"),
            {QByteArray("<CONFIGURACAO>\r\n<COR-BKG-TITULO>clRed</COR-BKG-TITULO>\r\n"
                        "<LEG-BKG-VALOR>dois</LEG-BKG-VALOR>\r\n</CONFIGURACAO>\r\n")}));
        int depois = 0;
        t.grade->AfterRestore = [&](QObject *) { ++depois; };
        // The restore must throw; reaching QFAIL means it returned instead.
        try {
            t.grade->RestauraPadraoGrid();
            QFAIL("the restore went through");
        } catch (const Exception &e) {
            // The message is the localized prefix, a newline, then the conversion error.
            QCOMPARE(e.Message(),
                     mensagem + QStringLiteral("\n'dois' não é um valor inteiro válido"));
        }
        // A failed restore does not fire AfterRestore.
        QCOMPARE(depois, 0);
        // Nothing was half applied.
        QCOMPARE(t.grade->cxEstiloTitulo->Color(), clDefault);
    }

    // Checks what saving and restoring do when the grid has no SQL connection of its own.
    void semConexao()
    {
        QVERIFY(Conecta());
        TTelaGrade t;
        Prepara(t, 0);
        // Only the grid's own connection is removed; the DataSnap globals from Conecta stay set.
        t.grade->SQLConnection = nullptr;
        // Neither save form succeeds without it, and no row appears in the database.
        QVERIFY(!t.grade->GravaPadraoGrid(false));
        QVERIFY(!t.grade->GravaPadraoGrid(true));
        QVERIFY(!LeLinha(*m_con->servidor, 0).existe);
        // Restoring under DataSnap needs only the provider connection.
        QVERIFY(t.grade->RestauraPadraoGrid());
        // Outside DataSnap without a connection nothing is asked at all.
        TecnologiaPadrao = QStringLiteral("CLIENTSERVER");
        // With CLIENTSERVER and no connection, both saving and restoring return false.
        QVERIFY(!t.grade->GravaPadraoGrid(false));
        QVERIFY(!t.grade->RestauraPadraoGrid());
    }

    // Uses a direct SQLite connection under CLIENTSERVER without Conecta, so no DataSnap globals
    // are set.
    void conexaoDireta()
    {
        TServerFixture servidor;
        QVERIFY(servidor.Seed(QLatin1String(kSemente)));
        TSQLiteConnection conexao;
        conexao.SetDatabase(servidor.DatabaseFile());
        TecnologiaPadrao = QStringLiteral("CLIENTSERVER");
        {
            TTelaGrade t;
            t.grade->Usuario = 7;
            t.grade->Contador = 2;
            t.grade->SQLConnection = &conexao;
            // Not connected yet: the restore asks nothing; the save opens it.
            QVERIFY(!t.grade->RestauraPadraoGrid());
            // Saving opens the connection; with no row yet, true still writes nothing.
            QVERIFY(t.grade->GravaPadraoGrid(true));
            QVERIFY(!LeLinha(servidor, 2).existe);
            QVERIFY(t.grade->GravaPadraoGrid(false));
            ArrumaLayout(t);
            QVERIFY(t.grade->GravaPadraoGrid(true));
            // After each kind of save, no transaction may be left open on the caller's connection.
            QVERIFY(t.grade->GravaPadraoGrid(false));
            QVERIFY(!conexao.InTransaction());
        }
        const Linha l = LeLinha(servidor, 2);
        QVERIFY(l.configuracao.endsWith(kConfiguracao));
        QCOMPARE(l.descricao, QStringLiteral("TVPEDIDOS"));
        // This restore goes through the connection the saves opened.
        TTelaGrade nova;
        nova.grade->Usuario = 7;
        nova.grade->Contador = 2;
        nova.grade->SQLConnection = &conexao;
        QVERIFY(nova.grade->RestauraPadraoGrid());
        ConfereLayout(nova);
        // Inside the caller's transaction the grid writes nothing.
        conexao.StartTransaction();
        nova.grade->cxEstiloTitulo->SetColor(clBlack);
        // False means the save declined; the rollback and the unchanged bytes show nothing was
        // written inside the caller's transaction.
        QVERIFY(!nova.grade->GravaPadraoGrid(false));
        conexao.Rollback();
        QCOMPARE(LeLinha(servidor, 2).configuracao, l.configuracao);
    }

    // Checks that a save or update the server refuses leaves the old row intact and no transaction
    // open.
    void insercaoRecusada()
    {
        // The old layout is there before the trigger that refuses inserts.
        QVERIFY(
            Conecta(QLatin1String(kSemente) +
                    QStringLiteral("INSERT INTO GER_GRID_USUARIO (USUARIO, NOME_UNIT, NOME_GRID, "
                                   "CONTADOR, CONFIGURACAO, DES_CONFIGURACAO) VALUES (7, "
                                   "'FRMPEDIDOS', 'TVPEDIDOS', 0, X'414243', 'ANTIGA');"
                                   "CREATE TRIGGER RECUSA_GRADE BEFORE INSERT ON GER_GRID_USUARIO "
                                   "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END;")));
        TTelaGrade t;
        Prepara(t, 0);
        try {
            // A row for counter 0 already exists, yet saving with false reaches an insert that the
            // trigger aborts.
            t.grade->GravaPadraoGrid(false);
            QFAIL("the save went through");
        } catch (const Exception &e) {
            // The message starts with the save prefix and carries the server's own error text.
            QVERIFY2(e.Message().startsWith(
                         QStringLiteral("Erro ao gravar as configurações da grade!\n")),
                     qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("gravação recusada")),
                     qPrintable(e.Message()));
        }
        Linha l = LeLinha(*m_con->servidor, 0);
        // The old row is untouched in both columns, so the failed save was undone as a whole.
        QCOMPARE(l.configuracao, QByteArray("ABC"));
        QCOMPARE(l.descricao, QStringLiteral("ANTIGA"));
        // The failure leaves no session transaction open.
        QVERIFY(!m_con->conexao->xPbConexaoSC->EmTransacao());
        // With the session's transaction open nothing is deleted or written.
        QVERIFY(m_con->conexao->xPbConexaoSC->IniciaTransacao());
        QVERIFY(!t.grade->GravaPadraoGrid(false));
        QVERIFY(!t.grade->GravaPadraoGrid(true));
        QVERIFY(m_con->conexao->xPbConexaoSC->EmTransacao());
        QVERIFY(m_con->conexao->xPbConexaoSC->RollbackTransacao());
        l = LeLinha(*m_con->servidor, 0);
        QCOMPARE(l.configuracao, QByteArray("ABC"));
        // An update the server refuses keeps the old row as well.
        auto db = m_con->servidor->OpenDatabase();
        VERIFY_SQL(db->Execute(QStringLiteral("CREATE TRIGGER RECUSA_ALTERACAO BEFORE UPDATE ON "
                                              "GER_GRID_USUARIO BEGIN SELECT RAISE(ABORT, "
                                              "'alteração recusada'); END")));
        // An update the server refuses also throws, and the stored bytes stay the same.
        QVERIFY_THROWS_EXCEPTION(Exception, t.grade->GravaPadraoGrid(true));
        QCOMPARE(LeLinha(*m_con->servidor, 0).configuracao, QByteArray("ABC"));
    }

    // Needs no database; it only checks styles and row colours.
    void zebra()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        // Zebra on puts the zebra style on odd content rows: row 1 takes its colour and row 0 has
        // none.
        t.grade->SetZebrar(true);
        QVERIFY(t.grade->Zebrar());
        QCOMPARE(v->Styles.ContentOdd.data(), t.grade->cxEstiloZebrado);
        QCOMPARE(v->RowBackground(1), QColor(0xD7, 0xE4, 0xF2));
        QVERIFY(!v->RowBackground(0).isValid());
        // Zebra off swaps in the normal style, so odd rows turn white.
        t.grade->SetZebrar(false);
        QCOMPARE(v->Styles.ContentOdd.data(), t.grade->cxEstiloNormal);
        QCOMPARE(v->RowBackground(1), QColor(Qt::white));
        // The content colour shows on the other rows.
        t.grade->AjustaPropriedadesDefault(false);
        t.grade->cxEstiloLinha->SetColor(clYellow);
        QCOMPARE(v->RowBackground(0), QColor(Qt::yellow));
        QCOMPARE(v->Styles.Content.data(), t.grade->cxEstiloLinha);
        // True resets the row colour to clDefault.
        t.grade->AjustaPropriedadesDefault(true);
        QCOMPARE(t.grade->cxEstiloLinha->Color(), clDefault);
    }

    void estilosNomeados()
    {
        TTelaGrade t;
        const char *nomes[] = {"cxEstiloTitulo",      "cxEstiloGrupo",          "cxEstiloLinha",
                               "cxEstiloTotalTitulo", "cxEstiloGraficoLegenda", "cxEstiloZebrado",
                               "cxEstiloNormal"};
        // Each style must be a direct child of the grid, found by its object name.
        for (const char *n : nomes)
            QVERIFY2(t.grade->findChild<TcxStyle *>(QLatin1String(n), Qt::FindDirectChildrenOnly),
                     n);
        QCOMPARE(t.grade->cxEstiloZebrado->Color(), TColor(15918295));
        QCOMPARE(t.grade->cxEstiloNormal->Color(), clWhite);
        // The parent form's name and pointer come from the screen the grid sits on.
        QCOMPARE(t.grade->NomeFormPai, QStringLiteral("FrmPedidos"));
        QCOMPARE(t.grade->FormPai.data(), t.janela.get());
        // With untouched styles, the text holds clDefault for each colour and 0 for the legend, in
        // this order and with CRLF line ends.
        QCOMPARE(t.grade->StringConfigAuxiliar(),
                 QStringLiteral("<CONFIGURACAO>\r\n<COR-BKG-TITULO>clDefault</COR-BKG-TITULO>\r\n"
                                "<COR-BKG-GRUPO>clDefault</COR-BKG-GRUPO>\r\n"
                                "<COR-BKG-LINHA>clDefault</COR-BKG-LINHA>\r\n"
                                "<COR-BKG-TOTTITULO>clDefault</COR-BKG-TOTTITULO>\r\n"
                                "<LEG-BKG-VALOR>0</LEG-BKG-VALOR>\r\n</CONFIGURACAO>\r\n"));
    }

    // A caption or filter holding the marker cannot be taken for the
    // configuration text.
    void marcaNoFiltro()
    {
        // A filter and a caption that contain configuration tags are saved inside the layout
        // stream.
        QVERIFY(Conecta());
        TTelaGrade t;
        Prepara(t, 0);
        t.Coluna(0, "NOME")->SetFilter(QStringLiteral("<CONFIGURACAO><LEG-BKG-VALOR>x"));
        t.Coluna(0, "NOME")->SetCaption(QStringLiteral("<COR-BKG-TITULO>clRed"));
        t.grade->cxEstiloTitulo->SetColor(clLime);
        QVERIFY(t.grade->GravaPadraoGrid(false));
        TTelaGrade nova;
        Prepara(nova, 0);
        // The restore still reads the real configuration text, so the title is lime rather than
        // red, and the filter comes back whole.
        QVERIFY(nova.grade->RestauraPadraoGrid());
        QCOMPARE(nova.Coluna(0, "NOME")->Filter(),
                 QStringLiteral("<CONFIGURACAO><LEG-BKG-VALOR>x"));
        QCOMPARE(nova.grade->cxEstiloTitulo->Color(), clLime);
    }

    void primeiraPintura()
    {
        QVERIFY(Conecta());
        {
            // Each view's own default: the first hides NOME, the second VALOR.
            TTelaGrade t({QStringLiteral("tvPedidos"), QStringLiteral("tvItens")});
            Prepara(t, 0);
            t.Coluna(0, "NOME")->SetVisible(false);
            t.grade->cxEstiloTitulo->SetColor(clRed);
            QVERIFY(t.grade->GravaPadraoGrid(false));
            // Activating the second level makes the next save store tvItens's layout.
            t.grade->SetActiveLevel(t.grade->Levels()->Items(1));
            t.Coluna(1, "VALOR")->SetVisible(false);
            QVERIFY(t.grade->GravaPadraoGrid(false));
        }
        // No Prepara: counter 5 was never saved and no SQL connection is set, yet the checks below
        // show the paint restore bringing back the counter-0 layout and leaving Contador at 5.
        TTelaGrade t({QStringLiteral("tvPedidos"), QStringLiteral("tvItens")});
        t.grade->Usuario = 7;
        t.grade->Contador = 5;
        int restauros = 0;
        t.grade->AfterRestore = [&](QObject *) { ++restauros; };
        // Before the first paint there is no designed layout to go back to.
        t.Coluna(0, "CODIGO")->SetVisible(false);
        // Before any paint LimpaConfiguracao has nothing to go back to, so CODIGO stays hidden.
        t.grade->LimpaConfiguracao();
        QVERIFY(!t.Coluna(0, "CODIGO")->Visible());
        t.Coluna(0, "CODIGO")->SetVisible(true);

        // Showing the window triggers the first-paint restore, and only for the active view.
        t.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
        // ViewsRestauradas lists the views restored so far, in order.
        QTRY_COMPARE(t.grade->ViewsRestauradas(), QStringLiteral("<tvPedidos>"));
        QCOMPARE(restauros, 1);
        QCOMPARE(t.grade->Contador, 5);
        QVERIFY(!t.Coluna(0, "NOME")->Visible());
        QVERIFY(t.Coluna(1, "NOME")->Visible() && t.Coluna(1, "VALOR")->Visible());
        QCOMPARE(t.grade->cxEstiloTitulo->Color(), clRed);

        // Activating tvItens restores it on its own paint; returning to tvPedidos and repainting
        // restores nothing more.
        t.grade->SetActiveLevel(t.grade->Levels()->Items(1));
        QTRY_COMPARE(t.grade->ViewsRestauradas(), QStringLiteral("<tvPedidos><tvItens>"));
        QCOMPARE(restauros, 2);
        QVERIFY(!t.Coluna(1, "VALOR")->Visible());
        t.grade->SetActiveLevel(t.grade->Levels()->Items(0));
        t.grade->repaint();
        QTest::qWait(50);
        QCOMPARE(restauros, 2);

        // Back to what the screen designed, colours included.
        t.grade->LimpaConfiguracao();
        QVERIFY(t.Coluna(0, "NOME")->Visible());
        QCOMPARE(t.Coluna(0, "NOME")->Width(), 100);
        QCOMPARE(t.grade->cxEstiloTitulo->Color(), clDefault);
        QCOMPARE(t.visoes[0]->Columns(0), t.Coluna(0, "CODIGO"));
    }

    // Checks that a stored default row whose legend is not a number makes the first-paint restore
    // fail with a single dialog.
    void primeiraPinturaFalha()
    {
        QVERIFY(Conecta(
            QLatin1String(kSemente) +
            QStringLiteral("INSERT INTO GER_GRID_USUARIO (USUARIO, NOME_UNIT, NOME_GRID, "
                           "CONTADOR, CONFIGURACAO) VALUES (7, 'FRMPEDIDOS', 'TVPEDIDOS', "
                           "0, CAST('<CONFIGURACAO>' || char(13, 10) || "
                           "'<LEG-BKG-VALOR>x</LEG-BKG-VALOR>' || char(13, 10) AS BLOB));")));
        // Created before the screen is shown, so it answers the error dialog the paint raises.
        Dialogos dialogos;
        TTelaGrade t;
        t.grade->Usuario = 7;
        t.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
        // Exactly one dialog, even after repeated repaints, so a failed view is not restored
        // again.
        QTRY_COMPARE(dialogos.textos.size(), 1);
        for (int i = 0; i < 5; ++i) {
            t.grade->repaint();
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
        QCOMPARE(dialogos.textos.size(), 1);
        // The dialog nests the default-restore prefix above the restore prefix and the conversion
        // error.
        QCOMPARE(dialogos.textos[0],
                 QStringLiteral("Erro ao restaurar a configuração padrão da grade!\n"
                                "Erro ao restaurar as configurações da grade!\n"
                                "'x' não é um valor inteiro válido."));
        // No view counts as restored after the failure.
        QCOMPARE(t.grade->ViewsRestauradas(), QString());
    }
};

// Registers the test class with the project's test runner.
OMBRIL_TEST(TestDBGridTrevask)
#include "tst_DBGridTrevask.moc"
