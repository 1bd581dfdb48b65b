/*
 * Qt Test cases for the TDBGridTrevask grid. Each test builds a form widget with a grid over a
 * TDataSet made from field definitions, then drives it with mouse and key events. It checks column
 * order, widths, titles, fixed columns, row ordering, tick marks, drawing and text export. Saved
 * layouts are checked against the GER_USUARIO_GRID table of a test server: Conecta seeds that
 * server and points the default connection globals at it, cleanup clears those globals after each
 * test, and Salvas and LinhaSalva read and write user 7's rows. Failures are injected with
 * triggers or a dropped table, and dialogs are answered by scoped responders so that no test waits
 * for a person.
 */
#include "../connection/ConexaoTeste.h"
#include "BuscaDirExp.h"
#include "DBGridTrevask.h"
#include "DialogResponder.h"
#include "SqlFailure.h"
#include "TDataSnapConnection.h"
#include "TDataSource.h"
#include "TField.h"
#include "TInputBoxService.h"
#include "TMessageDialogService.h"
#include "TSQLMonitor.h"
#include "TSQLiteConnection.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "UVariaveis.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Seed SQL that every Conecta call starts from; tests append more statements to it (saved rows,
// triggers, a DROP TABLE), so it must stay a complete statement ending in a semicolon.
const char *const kSemente = "INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');";

// Field definition consumed only by the TTelaClassica constructor; nome is a raw pointer, so
// whatever it points at must live until that constructor returns.
struct TCampo {
    const char *nome;
    TFieldType tipo;
};

// A form "FrmPedidos" holding the grid "grdPedidos" (user 7) over a dataset
// of the fields given, filled with the rows given (values in field order).
struct TTelaClassica {
    // Owns the form; the grid is created as its Qt child, so destroying janela also destroys
    // grade, and the grade pointer must not be used after that.
    std::unique_ptr<QWidget> janela;
    TDataSet dados;
    TDataSource fonte;
    TDBGridTrevask *grade = nullptr;

    TTelaClassica(const QList<TCampo> &campos, const QList<QVariantList> &linhas,
                  const QString &nomeGrade = QStringLiteral("grdPedidos"))
    {
        // String fields get size 30 and every other type size 0; the definitions keep the order of
        // campos, which the value loop below relies on.
        for (const TCampo &c : campos)
            dados.FieldDefs().Add(QLatin1String(c.nome), c.tipo, c.tipo == ftString ? 30 : 0);
        // CreateDataSet comes after every definition is added; Fields(i) below then indexes fields
        // in the same order as campos.
        dados.CreateDataSet();
        for (const QVariantList &l : linhas) {
            dados.Append();
            // Values map to fields by position, not by name; a row shorter than campos leaves the
            // remaining fields unset, as the empty-row cases of the tests show.
            for (int i = 0; i < l.size(); ++i)
                dados.Fields(i)->SetValue(l[i]);
            dados.Post();
        }
        // Run once after the last Post; the cursor is then moved back to the first record, so the
        // grid attaches with record 1 current.
        dados.MergeChangeLog();
        dados.First();
        fonte.SetDataSet(&dados);
        janela = std::make_unique<QWidget>();
        janela->setObjectName(QStringLiteral("FrmPedidos"));
        janela->resize(600, 300);
        // Usuario 7 matches the USUARIO = 7 used by Salvas and by the rows LinhaSalva builds, so
        // the saved layout of this grid is the one those helpers see.
        grade = new TDBGridTrevask(janela.get());
        grade->setObjectName(nomeGrade);
        grade->setGeometry(0, 0, 600, 300);
        grade->Usuario = 7;
        grade->SetDataSource(&fonte);
    }

    // Shows and activates the form, then waits until the window system reports it as active;
    // returns false on timeout so that each test can QVERIFY it before sending input.
    bool Mostra()
    {
        janela->show();
        QApplication::setActiveWindow(janela.get());
        return QTest::qWaitForWindowActive(janela.get());
    }

    // Centre of a column's title in the header viewport's coordinates, taken from the logical
    // index; sectionViewportPosition already accounts for horizontal scrolling, so a section at 64
    // that is 100 wide gives x = 114.
    QPoint Titulo(int coluna) const
    {
        QHeaderView *h = grade->horizontalHeader();
        return {h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2};
    }
    // Centre of a cell in the grid viewport's coordinates, for a model row and column; used as the
    // target of mouse clicks.
    QPoint Celula(int linha, int coluna) const
    {
        return grade->visualRect(grade->model()->index(linha, coluna)).center();
    }
    // Field names of the grid's columns in the grid's own column order, used to check moves and
    // the positions restored by a load.
    QStringList Ordem() const
    {
        QStringList o;
        for (int i = 0; i < grade->ColumnCount(); ++i)
            o << grade->Columns(i)->FieldName;
        return o;
    }
    // Walks the whole dataset from the first record and leaves the cursor at Eof, so any test that
    // checks RecNo sets it again afterwards; it needs a field named SEL.
    QStringList Sel()
    {
        QStringList s;
        for (dados.First(); !dados.Eof(); dados.Next())
            s << (dados.FieldByName(QStringLiteral("SEL"))->AsBoolean() ? "S" : "N");
        return s;
    }
};

// Four columns, so a full save of this grid writes four rows at positions 0 to 3.
const QList<TCampo> kPedidos = {
    {"CODIGO", ftInteger}, {"NOME", ftString}, {"VALOR", ftFloat}, {"EMPRESA", ftInteger}};
// VALOR 10.5 is the value that idaEVolta expects to see drawn as 10,5, and 7.25 (CAIO) is the
// smallest VALOR, so it comes first when the rows are ordered by VALOR.
const QList<QVariantList> kLinhasPedidos = {
    {1, "ANA", 10.5, 1}, {2, "BIA", 20.0, 1}, {3, "CAIO", 7.25, 2}};

// The saved rows of user 7's grid on FrmPedidos, by position:
// "FIELD POSITION WIDTH FIXED TITLE".
QStringList Salvas(const TServerFixture &s, const QString &grade = QStringLiteral("GRDPEDIDOS"))
{
    auto db = s.OpenDatabase();
    TSqlResult r;
    // The grid name is bound as a parameter while user and form are fixed; rows are ordered by
    // POSICAO and then NOME_CAMPO, so two rows at the same position still come out in a stable
    // order.
    db->Execute(QStringLiteral("SELECT NOME_CAMPO, POSICAO, LARGURA, FIXO, TITULO_CAMPO FROM "
                               "GER_USUARIO_GRID WHERE USUARIO = 7 AND NOME_UNIT = 'FRMPEDIDOS' "
                               "AND NOME_GRID = ? ORDER BY POSICAO, NOME_CAMPO"),
                {grade}, &r);
    QStringList l;
    for (const auto &row : r.Rows) {
        QStringList campos;
        for (const QVariant &v : row)
            campos << v.toString();
        // Fields are joined with single blanks; a field without a name yields a leading blank, and
        // a title with blanks spans several sections, which is why callers read the title with
        // section(u' ', 4) through to the end.
        l << campos.join(u' ');
    }
    return l;
}

// Builds one INSERT whose values are user 7, FRMPEDIDOS, grid, field, position, width, fixed flag
// and title; only the title has its single quotes doubled. For example, LinhaSalva("NOME", 0, 80,
// "S", "Cliente") gives VALUES (7, 'FRMPEDIDOS', 'GRDPEDIDOS', 'NOME', 0, 80, 'S', 'Cliente');
QString LinhaSalva(const char *campo, int pos, int larg, const char *fixo, const QString &titulo,
                   const QString &grade = QStringLiteral("GRDPEDIDOS"))
{
    // Each arg call fills the lowest-numbered markers still left, so the chain fills %1 and %2,
    // then %3, then %4, then %5 and %6 together; the title goes in last.
    return QStringLiteral("INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMPEDIDOS', '%1', '%2', %3, "
                          "%4, '%5', '%6');")
        .arg(grade, QLatin1String(campo))
        .arg(pos)
        .arg(larg)
        .arg(QLatin1String(fixo), QString(titulo).replace(u'\'', QStringLiteral("''")));
}

// Every message dialog shown, answered OK.
struct Dialogos {
    QStringList textos;
    QList<TMsgDlgType> tipos;
    // Lives as long as the Dialogos object; each dialog's text and kind are recorded in the order
    // the dialogs appear, and mrOk is returned as the answer.
    TMessageDialogService::ScopedResponder responder{[this](const TMessageDialog &d) {
        textos << d.Text;
        tipos << d.Kind;
        return mrOk;
    }};
};

// Solid 8x8 picture of a single colour used as a tick image, so drawn pixels can be checked by
// colour; desenho shows red (index 0) on an unticked row and green (index 1) on a ticked one.
QPixmap Quadro(const QColor &cor)
{
    QPixmap p(8, 8);
    p.fill(cor);
    return p;
}

} // namespace

// Each test that needs the database calls Conecta first; the cleanup slot undoes the globals that
// Conecta sets.
class TestDBGridClassico : public QObject
{
    Q_OBJECT

    std::unique_ptr<TConexaoTeste> m_con;

    // Starts a fresh TConexaoTeste seeded with semente and installs it as the default DATASNAP
    // connection through three globals, so that grids built afterwards save to and load from this
    // server. Returns false if seeding fails, and in that case the globals are left untouched.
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

private slots:
    // Qt Test runs this after every test function; the globals are cleared before m_con is reset,
    // so none of them still points into the destroyed connection. conexaoDireta, which sets
    // TecnologiaPadrao without calling Conecta, also relies on this.
    void cleanup()
    {
        TecnologiaPadrao.clear();
        ProviderConexaoPadrao = nullptr;
        ConexaoServerClientPadrao = nullptr;
        m_con.reset();
    }

    // Ctrl with a right click on a title fixes the columns up to it; the
    // save writes FIXO for each column, and a new grid reads the count back.
    // The title ordered by a click is saved without its sign.
    void fixasComMouse_data()
    {
        // clique is the title right-clicked with Ctrl (-1 for no click); fixas is the expected
        // FixedCols, one more than the number of fixed columns, so a click on column 1 fixes
        // CODIGO and NOME and gives 3; fixos lists each saved row's FIXO flag by position.
        QTest::addColumn<int>("clique");
        QTest::addColumn<int>("fixas");
        QTest::addColumn<QString>("fixos");
        QTest::newRow("tres") << 1 << 3 << "S S N N";
        QTest::newRow("duas") << 0 << 2 << "S N N N";
        QTest::newRow("todas menos uma") << 2 << 4 << "S S S N";
        QTest::newRow("nenhuma") << -1 << 1 << "N N N N";
    }
    void fixasComMouse()
    {
        QFETCH(int, clique);
        QFETCH(int, fixas);
        QFETCH(QString, fixos);
        QVERIFY(Conecta());
        {
            TTelaClassica t(kPedidos, kLinhasPedidos);
            QVERIFY(t.Mostra());
            // Waits for the layout load done at the first drawing (idaEVolta shows the flag is
            // false before the form is shown), so the clicks below happen after it.
            QTRY_VERIFY(t.grade->estado_gravado);
            QHeaderView *h = t.grade->horizontalHeader();
            // NOME ordered: its title carries the sign.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, t.Titulo(1));
            QCOMPARE(t.grade->Columns(1)->Title.Caption, QStringLiteral("NOME[*]"));
            if (clique >= 0)
                QTest::mouseClick(h->viewport(), Qt::RightButton, Qt::ControlModifier,
                                  t.Titulo(clique));
            QCOMPARE(t.grade->FixedCols(), fixas);
            // The separate fixed view is visible only when at least one column is fixed, that is,
            // when fixas > 1.
            QCOMPARE(t.grade->VisaoFixa()->isVisible(), fixas > 1);
            if (fixas > 1) {
                // The expected width is 12 plus the widths of the fixed columns; for example,
                // fixed columns of 64 and 100 give 176.
                int largura = 12;
                for (int i = 0; i < fixas - 1; ++i)
                    largura += t.grade->Columns(i)->Width;
                QCOMPARE(t.grade->VisaoFixa()->width(), largura);
                // The fixed view does not scroll with the grid.
                t.grade->horizontalScrollBar()->setValue(t.grade->horizontalScrollBar()->maximum());
                QCOMPARE(t.grade->VisaoFixa()->columnViewportPosition(0), 0);
                // The fixed view keeps the last fixed column (fixas - 2) shown and hides the first
                // column that is not fixed.
                QVERIFY(!t.grade->VisaoFixa()->isColumnHidden(fixas - 2));
                QVERIFY(t.grade->VisaoFixa()->isColumnHidden(fixas - 1));
            }
            // A left click elsewhere keeps the fixed columns and saves.
            QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(0, 3));
            QCOMPARE(t.grade->FixedCols(), fixas);
        }
        // Section 3 of each saved row is FIXO, and sections 4 onward are the title.
        const QStringList salvas = Salvas(*m_con->servidor);
        QCOMPARE(salvas.size(), 4);
        QStringList f;
        for (const QString &s : salvas)
            f << s.section(u' ', 3, 3);
        QCOMPARE(f.join(u' '), fixos);
        // Row 1 belongs to NOME: its saved title is plain NOME, although the screen showed it with
        // the sign.
        QCOMPARE(salvas[1].section(u' ', 0, 0), QStringLiteral("NOME"));
        QCOMPARE(salvas[1].section(u' ', 4), QStringLiteral("NOME"));

        // This grid is never shown; LeEstado called directly loads the fixed count without any
        // drawing.
        TTelaClassica nova(kPedidos, kLinhasPedidos);
        nova.grade->LeEstado();
        QVERIFY(nova.grade->estado_gravado);
        QCOMPARE(nova.grade->FixedCols(), fixas);
    }

    // Loading places each saved column; rows of fields the grid no longer
    // shows are left aside; positions stay within the columns.
    void leEstado_data()
    {
        // linhas are extra INSERTs appended to the seed; esperado lists field:title:width for each
        // column in grid order after the load, with every column starting at width 64.
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("fixas");
        const QString g = QStringLiteral("GRDPEDIDOS");
        QTest::newRow("duas fixas")
            << g
            << LinhaSalva("CODIGO", 1, 50, "S", "Cód.") +
                   LinhaSalva("NOME", 0, 200, "S", "Cliente") +
                   LinhaSalva("VALOR", 2, 90, "N", "Valor") +
                   LinhaSalva("EMPRESA", 3, 40, "N", "Emp.")
            << "NOME:Cliente:200 CODIGO:Cód.:50 VALOR:Valor:90 EMPRESA:Emp.:40" << 3;
        // ANTIGO is not a field of the grid, so its row is dropped: VALOR moves to 0, the columns
        // with no saved row follow in their own order at width 64, and ANTIGO's S still brings
        // fixas to 2.
        QTest::newRow("campo que saiu")
            << g
            << LinhaSalva("ANTIGO", 1, 70, "S", "Antigo") + LinhaSalva("VALOR", 0, 90, "N", "Valor")
            << "VALOR:Valor:90 CODIGO:CODIGO:64 NOME:NOME:64 EMPRESA:EMPRESA:64" << 2;
        // Every saved fixed row counts toward the fixed columns, also one
        // whose field the grid no longer shows.
        QTest::newRow("fixa de campo que saiu")
            << g
            << LinhaSalva("CODIGO", 0, 50, "S", "Cód.") +
                   LinhaSalva("NOME", 1, 80, "N", "Cliente") +
                   LinhaSalva("ANTIGO", 2, 70, "S", "Antigo")
            << "CODIGO:Cód.:50 NOME:Cliente:80 VALOR:VALOR:64 EMPRESA:EMPRESA:64" << 3;
        // Position 40 is past the last column, so CODIGO is placed at the end (position 3) while
        // its saved width and title still apply.
        QTest::newRow("posicao alem")
            << g << LinhaSalva("CODIGO", 40, 55, "N", "Código")
            << "NOME:NOME:64 VALOR:VALOR:64 EMPRESA:EMPRESA:64 CODIGO:Código:55" << 1;
        // A blank or empty saved title leaves the field name as the title, while the saved width
        // and the FIXO flag still apply: NOME is fixed, so fixas is 2.
        QTest::newRow("titulo em branco")
            << g << LinhaSalva("NOME", 0, 80, "S", "   ") + LinhaSalva("CODIGO", 1, 30, "N", "")
            << "NOME:NOME:80 CODIGO:CODIGO:30 VALOR:VALOR:64 EMPRESA:EMPRESA:64" << 2;
        // With all four rows fixed, FixedCols stops at 4, the column count, instead of going to
        // five.
        QTest::newRow("todas fixas")
            << g
            << LinhaSalva("CODIGO", 0, 50, "S", "A") + LinhaSalva("NOME", 1, 50, "S", "B") +
                   LinhaSalva("VALOR", 2, 50, "S", "C") + LinhaSalva("EMPRESA", 3, 50, "S", "D")
            << "CODIGO:A:50 NOME:B:50 VALOR:C:50 EMPRESA:D:50" << 4;
        const QString d = QStringLiteral("GRIDDEMANDA");
        // Under GRIDDEMANDA the DEMANDA_QTD row applies its width but not its title Qtd, while
        // NOME does take Cliente.
        QTest::newRow("demanda") << d
                                 << LinhaSalva("DEMANDA_QTD", 0, 60, "N", "Qtd", d) +
                                        LinhaSalva("NOME", 1, 60, "N", "Cliente", d)
                                 << "DEMANDA_QTD:DEMANDA_QTD:60 NOME:Cliente:60" << 1;
    }
    void leEstado()
    {
        QFETCH(QString, grade);
        QFETCH(QString, linhas);
        QFETCH(QString, esperado);
        QFETCH(int, fixas);
        // The saved rows reach the database through the seed, so each data row starts from a
        // server of its own.
        QVERIFY(Conecta(QLatin1String(kSemente) + linhas));
        const bool demanda = grade == QLatin1String("GRIDDEMANDA");
        // The grid object is named gridDemanda or grdPedidos, while the rows are stored under the
        // upper-case names.
        TTelaClassica t(demanda ? QList<TCampo>{{"DEMANDA_QTD", ftInteger}, {"NOME", ftString}}
                                : kPedidos,
                        {}, demanda ? QStringLiteral("gridDemanda") : QStringLiteral("grdPedidos"));
        // Every column starts at 64, so each column the load does not touch shows 64 in esperado.
        for (int i = 0; i < t.grade->ColumnCount(); ++i)
            t.grade->SetColumnWidth(i, 64);
        t.grade->LeEstado();
        QStringList obtido;
        for (int i = 0; i < t.grade->ColumnCount(); ++i) {
            const TColumn *c = t.grade->Columns(i);
            obtido << c->FieldName + u':' + c->Title.Caption + u':' + QString::number(c->Width);
            // The header sections and the model's header text must follow the TColumn values, not
            // only the column objects themselves.
            QCOMPARE(t.grade->horizontalHeader()->sectionSize(i), c->Width);
            QCOMPARE(t.grade->model()->headerData(i, Qt::Horizontal).toString(), c->Title.Caption);
        }
        QCOMPARE(obtido.join(u' '), esperado);
        QCOMPARE(t.grade->FixedCols(), fixas);
        QVERIFY(t.grade->estado_gravado);
    }

    // A title click orders the rows: by the field's "_ORD" twin when there
    // is one, else after "_ORDEMLINHA", always after the fixed fields.
    void ordenacao_data()
    {
        // campos become string fields with no rows; fixa goes into CamposOrdenacaoFixa; indice is
        // the expected IndexFieldNames after a click on column clicada, and titulo is that
        // column's caption afterwards.
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("fixa");
        QTest::addColumn<int>("clicada");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("ord") << QStringList{"NOME", "NOME_ORD"} << "" << 0 << "NOME_ORD"
                             << "NOME[*]";
        QTest::newRow("ordem da linha") << QStringList{"EMPRESA", "NOME", "_ORDEMLINHA"}
                                        << "EMPRESA" << 1 << "EMPRESA;_ORDEMLINHA;NOME"
                                        << "NOME[*]";
        // Blanks around the fixed field name are ignored.
        QTest::newRow("fixa com brancos")
            << QStringList{"EMPRESA", "NOME"} << " EMPRESA " << 1 << "EMPRESA;NOME"
            << "NOME[*]";
        // A fixed name that is not a field is left out of the index entirely.
        QTest::newRow("fixa que nao e campo")
            << QStringList{"EMPRESA", "NOME"} << "FILIAL" << 1 << "NOME"
            << "NOME[*]";
        QTest::newRow("lista de fixas") << QStringList{"EMPRESA", "REVENDA", "NOME"}
                                        << "EMPRESA;REVENDA" << 2 << "EMPRESA;REVENDA;NOME"
                                        << "NOME[*]";
        // One missing name drops the whole fixed list, so EMPRESA is left out too and only NOME
        // orders.
        QTest::newRow("lista com um que falta")
            << QStringList{"EMPRESA", "NOME"} << "EMPRESA;FILIAL" << 1 << "NOME"
            << "NOME[*]";
        // A click on the SEL title neither orders the rows nor gives SEL the sign.
        QTest::newRow("sel nao ordena") << QStringList{"SEL", "NOME"} << "" << 0 << ""
                                        << "SEL";
    }
    void ordenacao()
    {
        QFETCH(QStringList, campos);
        QFETCH(QString, fixa);
        QFETCH(int, clicada);
        QFETCH(QString, indice);
        QFETCH(QString, titulo);
        QList<TCampo> defs;
        QList<QByteArray> nomes;
        // All names are stored in nomes before any pointer is taken from them, so each TCampo's
        // const char* stays valid until the grid has been built.
        for (const QString &c : campos)
            nomes << c.toLatin1();
        for (const QByteArray &n : nomes)
            defs << TCampo{n.constData(), ftString};
        TTelaClassica t(defs, {});
        // This test calls no Conecta; GravarEstado is switched off before the first drawing.
        t.grade->GravarEstado = false;
        t.grade->CamposOrdenacaoFixa = fixa;
        QVERIFY(t.Mostra());
        QTest::mouseClick(t.grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          t.Titulo(clicada));
        QCOMPARE(t.dados.IndexFieldNames(), indice);
        QCOMPARE(t.grade->Columns(clicada)->Title.Caption, titulo);
    }

    // The sign follows the last title clicked; a right click does not order,
    // nor does a grid whose Ordenar is off.
    void sinalDeOrdem()
    {
        TTelaClassica t(kPedidos, kLinhasPedidos);
        t.grade->GravarEstado = false;
        QVERIFY(t.Mostra());
        QHeaderView *h = t.grade->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, t.Titulo(1));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, t.Titulo(2));
        QCOMPARE(t.grade->Columns(1)->Title.Caption, QStringLiteral("NOME"));
        QCOMPARE(t.grade->Columns(2)->Title.Caption, QStringLiteral("VALOR[*]"));
        // Only the last clicked field is in the index; NOME's sign went away when VALOR was
        // clicked.
        QCOMPARE(t.dados.IndexFieldNames(), QStringLiteral("VALOR"));
        // VALOR ascending: 7.25 (CAIO) first.
        t.dados.First();
        QCOMPARE(t.dados.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("CAIO"));
        QCOMPARE(t.grade->model()->index(0, 1).data().toString(), QStringLiteral("CAIO"));

        // Answers the input box that the right click opens with no value; the index stays VALOR
        // and nao_ordena ends up set.
        const TInputBoxService::ScopedResponder entrada(
            [](const TInputBoxRequest &) { return std::optional<QString>(); });
        QTest::mouseClick(h->viewport(), Qt::RightButton, {}, t.Titulo(0));
        QCOMPARE(t.dados.IndexFieldNames(), QStringLiteral("VALOR"));
        QVERIFY(t.grade->nao_ordena);
        // With Ordenar off, a left click on CODIGO changes neither the index nor CODIGO's title.
        t.grade->Ordenar = false;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, t.Titulo(0));
        QCOMPARE(t.dados.IndexFieldNames(), QStringLiteral("VALOR"));
        QCOMPARE(t.grade->Columns(0)->Title.Caption, QStringLiteral("CODIGO"));
    }

    // Moving and resizing with the mouse and a title typed in the input box
    // are saved; a new grid loads them at its first drawing.
    void idaEVolta_data()
    {
        // idioma picks the language of the input box: 1 and 2 give the Portuguese and Spanish
        // texts checked below.
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("portugues") << 1 << "Rótulo da Coluna"
                                   << "Informe o Rótulo da Coluna";
        QTest::newRow("espanhol") << 2 << "Rótulo de la Columna"
                                  << "Informe el Rótulo de la Columna";
    }
    void idaEVolta()
    {
        QFETCH(int, idioma);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        QVERIFY(Conecta());
        // The quote in the title checks that the save keeps it intact through the SQL, and the
        // accent that the text round-trips as typed.
        const QString titulo = QStringLiteral("Cliente d'Ávila");
        {
            TTelaClassica t(kPedidos, kLinhasPedidos);
            t.grade->Idioma = idioma;
            QVERIFY(t.Mostra());
            QTRY_VERIFY(t.grade->estado_gravado);
            QHeaderView *h = t.grade->horizontalHeader();
            // VALOR dragged by its title to the first place.
            const QPoint de = t.Titulo(2);
            // The drag moves in steps of 10 pixels down to x = 2, then makes a last move to
            // exactly 2 before the release, so the header sees one continuous drag to the front.
            QTest::mousePress(h->viewport(), Qt::LeftButton, {}, de);
            for (int x = de.x(); x >= 2; x -= 10)
                QTest::mouseMove(h->viewport(), QPoint(x, de.y()));
            QTest::mouseMove(h->viewport(), QPoint(2, de.y()));
            QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(2, de.y()));
            QCOMPARE(t.Ordem(), QStringList({"VALOR", "CODIGO", "NOME", "EMPRESA"}));
            // The drag leaves nao_ordena set.
            QVERIFY(t.grade->nao_ordena);
            // The drag was no title click: nothing ordered.
            QCOMPARE(t.dados.IndexFieldNames(), QString());
            // NOME widened by its right edge to 150.
            const int borda = h->sectionViewportPosition(2) + h->sectionSize(2) - 1;
            const int largura = h->sectionSize(2);
            QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(borda, 5));
            // Dragging the edge by 150 - largura pixels makes the new width exactly 150; from a
            // width of 100, for example, the mouse moves 50 pixels right.
            for (int x = borda; x <= borda + 150 - largura; x += 5)
                QTest::mouseMove(h->viewport(), QPoint(x, 5));
            QTest::mouseMove(h->viewport(), QPoint(borda + 150 - largura, 5));
            QTest::mouseRelease(h->viewport(), Qt::LeftButton, {},
                                QPoint(borda + 150 - largura, 5));
            QCOMPARE(t.grade->Columns(2)->Width, 150);
            TInputBoxRequest pedido;
            const TInputBoxService::ScopedResponder entrada([&](const TInputBoxRequest &r) {
                pedido = r;
                return std::optional<QString>(titulo);
            });
            // The right click on NOME's title (index 2 after the move) opens the input box with
            // the current caption as its value, and the answer becomes the title.
            QTest::mouseClick(h->viewport(), Qt::RightButton, {}, t.Titulo(2));
            QCOMPARE(pedido.Caption, caption);
            QCOMPARE(pedido.Prompt, prompt);
            QCOMPARE(pedido.Value, QStringLiteral("NOME"));
            QCOMPARE(t.grade->Columns(2)->Title.Caption, titulo);
        }
        // The row at position 2 reads NOME, width 150, not fixed, with the title and its quote
        // intact.
        QCOMPARE(Salvas(*m_con->servidor).value(2), QStringLiteral("NOME 2 150 N ") + titulo);

        TTelaClassica nova(kPedidos, kLinhasPedidos);
        // A new grid has not loaded anything yet: the load waits for its first drawing.
        QVERIFY(!nova.grade->estado_gravado);
        QVERIFY(nova.Mostra());
        QTRY_VERIFY(nova.grade->estado_gravado);
        QCOMPARE(nova.Ordem(), QStringList({"VALOR", "CODIGO", "NOME", "EMPRESA"}));
        QCOMPARE(nova.grade->Columns(2)->Width, 150);
        QCOMPARE(nova.grade->horizontalHeader()->sectionSize(2), 150);
        QCOMPARE(nova.grade->Columns(2)->Title.Caption, titulo);
        // Column 0 is VALOR after the load, and 10.5 is shown with a comma as the decimal
        // separator.
        QCOMPARE(nova.grade->model()->index(0, 0).data().toString(), QStringLiteral("10,5"));
    }

    // The third of five inserts fails: the old rows stay, none of the five
    // is kept and the fourth and fifth are never sent. With a transaction of
    // the session's open nothing is sent or changed.
    void falhaInjetada()
    {
        const QString antigas =
            LinhaSalva("NOME", 0, 111, "S", "Velho") + LinhaSalva("CODIGO", 1, 22, "N", "Cód");
        // The trigger aborts any insert with POSICAO 2, which is the third row of a five-column
        // save.
        QVERIFY(Conecta(QLatin1String(kSemente) + antigas +
                        QStringLiteral("CREATE TRIGGER RECUSA_TERCEIRA BEFORE INSERT ON "
                                       "GER_USUARIO_GRID WHEN NEW.POSICAO = 2 BEGIN SELECT "
                                       "RAISE(ABORT, 'terceira recusada'); END;")));
        const QStringList antes = Salvas(*m_con->servidor);
        QCOMPARE(antes, QStringList({"NOME 0 111 S Velho", "CODIGO 1 22 N Cód"}));
        // Five columns, so a complete save is one DELETE followed by five INSERTs.
        TTelaClassica t({{"CODIGO", ftInteger},
                         {"NOME", ftString},
                         {"VALOR", ftFloat},
                         {"EMPRESA", ftInteger},
                         {"REVENDA", ftInteger}},
                        {});
        for (int i = 0; i < t.grade->ColumnCount(); ++i)
            t.grade->SetColumnWidth(i, 64);
        // Records the commands sent over the session's connection, so the test can count what
        // actually reached the server.
        TSQLMonitor monitor;
        monitor.SetSQLConnection(m_con->conexao->SQLConnection);
        monitor.SetActive(true);
        t.grade->GravaEstado();
        QStringList enviadas;
        // Each traced line that names the table is reduced to its text before the first '(' plus
        // the first word after the first quote, so the DELETE and each INSERT can be told apart.
        for (int i = 0; i < monitor.TraceList().Count(); ++i) {
            const QString l = monitor.TraceList()[i];
            if (l.contains(QLatin1String("GER_USUARIO_GRID")))
                enviadas << l.section(u'(', 0, 0) + u' ' +
                                l.section(u'\'', 1, 1).section(u' ', 0, 0);
        }
        // One DELETE and three INSERTs: the failing third insert is sent, and the fourth and fifth
        // never are.
        QCOMPARE(enviadas.size(), 4);
        QVERIFY2(enviadas[0].endsWith(QLatin1String("ExecutaDML DELETE")), qPrintable(enviadas[0]));
        for (int i = 1; i < 4; ++i)
            QVERIFY2(enviadas[i].endsWith(QLatin1String("ExecutaDML INSERT")),
                     qPrintable(enviadas[i]));
        QCOMPARE(Salvas(*m_con->servidor), antes);
        // After the failure the save leaves no transaction open on the session.
        QVERIFY(!m_con->conexao->xPbConexaoSC->EmTransacao());

        // Inside the session's transaction: nothing deleted, nothing sent.
        auto db = m_con->servidor->OpenDatabase();
        VERIFY_SQL(db->Execute(QStringLiteral("DROP TRIGGER RECUSA_TERCEIRA")));
        // The session opens a transaction of its own before the save, so this save runs inside the
        // caller's transaction.
        QVERIFY(m_con->conexao->xPbConexaoSC->IniciaTransacao());
        monitor.TraceList().Clear();
        t.grade->GravaEstado();
        for (int i = 0; i < monitor.TraceList().Count(); ++i)
            QVERIFY2(!monitor.TraceList()[i].contains(QLatin1String("GER_USUARIO_GRID")),
                     qPrintable(monitor.TraceList()[i]));
        QVERIFY(m_con->conexao->xPbConexaoSC->EmTransacao());
        // Rolling back the caller's transaction leaves the old rows, since the save sent nothing.
        QVERIFY(m_con->conexao->xPbConexaoSC->RollbackTransacao());
        QCOMPARE(Salvas(*m_con->servidor), antes);
        // Afterwards the save goes through whole.
        t.grade->GravaEstado();
        // With the trigger gone and no transaction open, all five rows are written in grid order,
        // with titles equal to the field names and widths of 64.
        QCOMPARE(Salvas(*m_con->servidor),
                 QStringList({"CODIGO 0 64 N CODIGO", "NOME 1 64 N NOME", "VALOR 2 64 N VALOR",
                              "EMPRESA 3 64 N EMPRESA", "REVENDA 4 64 N REVENDA"}));
    }

    // A grid with two columns on one field and two without a field keeps
    // every column: each is saved at its own position, and a fresh grid
    // gives each field's rows back to its columns in position order.
    void colunasNoMesmoCampo()
    {
        QVERIFY(Conecta());
        // After this the grid has exactly these five columns (colunas lists five), two of them on
        // NOME and two with no field.
        const auto desenha = [](TTelaClassica &t) {
            t.grade->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
            t.grade->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
            t.grade->AddColumn(QString(), QStringLiteral("Obs"));
            t.grade->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
            t.grade->AddColumn(QString(), QStringLiteral("Extra"));
        };
        // Lists field:title:width for each column in grid order; a column without a field shows an
        // empty name before the first colon.
        const auto colunas = [](const TTelaClassica &t) {
            QStringList l;
            for (int i = 0; i < t.grade->ColumnCount(); ++i) {
                const TColumn *c = t.grade->Columns(i);
                l << c->FieldName + u':' + c->Title.Caption + u':' + QString::number(c->Width);
            }
            return l.join(u' ');
        };
        {
            TTelaClassica t(kPedidos, kLinhasPedidos);
            desenha(t);
            QVERIFY(t.Mostra());
            QTRY_VERIFY(t.grade->estado_gravado);
            t.grade->SetColumnTitle(1, QStringLiteral("Cliente"));
            t.grade->SetColumnWidth(1, 200);
            t.grade->SetColumnTitle(3, QStringLiteral("Apelido"));
            t.grade->SetColumnWidth(3, 90);
            t.grade->SetColumnWidth(4, 30);
            // The second NOME column goes first.
            t.grade->MoveColumn(3, 0);
            // Moving index 3 to 0 shifts the columns that were before it one place to the right.
            QCOMPARE(colunas(t), QStringLiteral("NOME:Apelido:90 CODIGO:Código:64 "
                                                "NOME:Cliente:200 :Obs:64 :Extra:30"));
            // A click on a data cell, as in fixasComMouse, comes just before the form is destroyed
            // at the end of the block.
            QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(0, 1));
        }
        // Columns without a field are saved with an empty NOME_CAMPO, hence the leading blank;
        // each column keeps its own position.
        QCOMPARE(Salvas(*m_con->servidor),
                 QStringList({"NOME 0 90 N Apelido", "CODIGO 1 64 N Código", "NOME 2 200 N Cliente",
                              " 3 64 N Obs", " 4 30 N Extra"}));

        TTelaClassica nova(kPedidos, kLinhasPedidos);
        desenha(nova);
        // The two NOME rows come back in position order: the row at 0 goes to the first NOME
        // column and the row at 2 to the second.
        nova.grade->LeEstado();
        QCOMPARE(colunas(nova), QStringLiteral("NOME:Apelido:90 CODIGO:Código:64 "
                                               "NOME:Cliente:200 :Obs:64 :Extra:30"));
    }

    // A save that fails leaves a line in the program's text log, with the
    // grid and the reason; the user sees nothing.
    void falhaNoLog()
    {
        // The trigger refuses the second inserted row (POSICAO 1), after the first one has already
        // gone in.
        QVERIFY(Conecta(QLatin1String(kSemente) +
                        QStringLiteral("CREATE TRIGGER RECUSA_SEGUNDA BEFORE INSERT ON "
                                       "GER_USUARIO_GRID WHEN NEW.POSICAO = 1 BEGIN SELECT "
                                       "RAISE(ABORT, 'segunda recusada'); END;")));
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString antes = QDir::currentPath();
        // The log is written in the current directory, so the test switches to a temporary one;
        // the scope guard restores the old directory even when a check fails and returns early.
        QVERIFY(QDir::setCurrent(pasta.path()));
        const auto volta = qScopeGuard([&] { QDir::setCurrent(antes); });
        Dialogos dialogos;
        {
            TTelaClassica t(kPedidos, kLinhasPedidos);
            QVERIFY(t.Mostra());
            QTRY_VERIFY(t.grade->estado_gravado);
            QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(0, 0));
        }
        // The first row was discarded along with the rest, so nothing is kept; no dialog is shown
        // either.
        QVERIFY(Salvas(*m_con->servidor).isEmpty());
        QVERIFY(dialogos.textos.isEmpty());
        QFile log(pasta.filePath(QStringLiteral("logombril.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        QVERIFY2(texto.contains(QLatin1String("FRMPEDIDOS.GRDPEDIDOS")), qPrintable(texto));
        QVERIFY2(texto.contains(QLatin1String("segunda recusada")), qPrintable(texto));
    }

    // On a local connection: the same save and load, and the same refusal
    // inside the caller's transaction.
    void conexaoDireta()
    {
        // Uses its own server and no Conecta: the grid gets a TSQLiteConnection directly, and the
        // technology global is set to CLIENTSERVER (cleanup clears it).
        TServerFixture servidor;
        QVERIFY(servidor.Seed(QLatin1String(kSemente) + LinhaSalva("VALOR", 0, 10, "S", "x")));
        TSQLiteConnection conexao;
        conexao.SetDatabase(servidor.DatabaseFile());
        TecnologiaPadrao = QStringLiteral("CLIENTSERVER");
        {
            TTelaClassica t(kPedidos, {});
            for (int i = 0; i < t.grade->ColumnCount(); ++i)
                t.grade->SetColumnWidth(i, 64);
            t.grade->SQLConnection = &conexao;
            // A fixed count of 2 marks only CODIGO as S, in line with FixedCols being one more
            // than the number of fixed columns.
            t.grade->SetFixedCols(2);
            t.grade->SetColumnTitle(0, QStringLiteral("Có'digo"));
            t.grade->GravaEstado();
            // A save started outside a transaction leaves none open on the connection.
            QVERIFY(!conexao.InTransaction());
        }
        // The seeded VALOR row has been replaced by the four current rows, and the title keeps its
        // quote.
        QCOMPARE(Salvas(servidor), QStringList({"CODIGO 0 64 S Có'digo", "NOME 1 64 N NOME",
                                                "VALOR 2 64 N VALOR", "EMPRESA 3 64 N EMPRESA"}));
        TTelaClassica nova(kPedidos, {});
        nova.grade->SQLConnection = &conexao;
        // The column moved away here goes back to position 0 when the layout is loaded.
        nova.grade->MoveColumn(0, 3);
        QCOMPARE(nova.grade->Columns(0)->FieldName, QStringLiteral("NOME"));
        nova.grade->LeEstado();
        QCOMPARE(nova.Ordem(), QStringList({"CODIGO", "NOME", "VALOR", "EMPRESA"}));
        QCOMPARE(nova.grade->Columns(0)->Title.Caption, QStringLiteral("Có'digo"));
        QCOMPARE(nova.grade->FixedCols(), 2);
        // With the caller's transaction open, a save with one fixed column leaves the transaction
        // open, and after the rollback CODIGO is still saved as fixed.
        conexao.StartTransaction();
        nova.grade->SetFixedCols(1);
        nova.grade->GravaEstado();
        QVERIFY(conexao.InTransaction());
        conexao.Rollback();
        QCOMPARE(Salvas(servidor).value(0), QStringLiteral("CODIGO 0 64 S Có'digo"));
    }

    // Shift+R deletes the saved rows of this grid only.
    void shiftR()
    {
        // Rows of two grids on the same form and user; only the rows of GRDPEDIDOS are to be
        // deleted.
        QVERIFY(Conecta(QLatin1String(kSemente) + LinhaSalva("NOME", 0, 80, "S", "Cliente") +
                        LinhaSalva("NOME", 0, 80, "S", "Outra", QStringLiteral("GRDOUTRA"))));
        TTelaClassica t(kPedidos, kLinhasPedidos);
        QVERIFY(t.Mostra());
        QTRY_VERIFY(t.grade->estado_gravado);
        // The loaded NOME row puts NOME first, titled Cliente and fixed, so FixedCols is 2.
        QCOMPARE(t.grade->Columns(0)->Title.Caption, QStringLiteral("Cliente"));
        t.grade->setFocus();
        // R without Shift deletes nothing.
        QTest::keyClick(t.grade, Qt::Key_R);
        QCOMPARE(Salvas(*m_con->servidor).size(), 1);
        // A Shift let go elsewhere (another window had the focus) does not
        // stay held.
        QTest::keyPress(t.grade, Qt::Key_Shift);
        t.grade->clearFocus();
        t.grade->setFocus();
        QTest::keyClick(t.grade, Qt::Key_R);
        QCOMPARE(Salvas(*m_con->servidor).size(), 1);
        QTest::keyPress(t.grade, Qt::Key_Shift);
        // Shift is pressed and held with the modifier set, so this R deletes the grid's rows.
        QTest::keyClick(t.grade, Qt::Key_R, Qt::ShiftModifier);
        QTest::keyRelease(t.grade, Qt::Key_Shift);
        QVERIFY(Salvas(*m_con->servidor).isEmpty());
        QCOMPARE(Salvas(*m_con->servidor, QStringLiteral("GRDOUTRA")).size(), 1);
        // The layout stays as it is on the screen.
        QCOMPARE(t.grade->Columns(0)->Title.Caption, QStringLiteral("Cliente"));
        QCOMPARE(t.grade->FixedCols(), 2);
    }

    // Ticks: a click on the tick column inverts SEL of that row, MarcarTodos
    // and DesMarcarTodos set every row; without the pictures nothing ticks.
    void marcas()
    {
        // Record 3 (CAIO) starts ticked.
        TTelaClassica t({{"SEL", ftBoolean}, {"NOME", ftString}},
                        {{false, "ANA"}, {false, "BIA"}, {true, "CAIO"}});
        t.grade->GravarEstado = false;
        t.grade->GridSelecao = true;
        QVERIFY(t.Mostra());
        // Without ImageListSelecao, a click on the tick column changes nothing.
        QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(1, 0));
        QCOMPARE(t.Sel(), QStringList({"N", "N", "S"}));
        t.grade->ImageListSelecao = {Quadro(Qt::red), Quadro(Qt::green)};
        // The cursor is on record 1; the click on row 1 (BIA, record 2) moves the cursor there and
        // inverts BIA's SEL.
        t.dados.SetRecNo(1);
        QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(1, 0));
        QCOMPARE(t.dados.RecNo(), 2);
        QCOMPARE(t.Sel(), QStringList({"N", "S", "S"}));
        // The name column does not tick.
        QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(0, 1));
        QCOMPARE(t.Sel(), QStringList({"N", "S", "S"}));
        t.dados.SetRecNo(3);
        // MarcarTodos, started from record 3, ticks every row.
        t.grade->MarcarTodos();
        QCOMPARE(t.Sel(), QStringList({"S", "S", "S"}));
        t.dados.SetRecNo(2);
        // DesMarcarTodos leaves the cursor on the record it started from, here record 2.
        t.grade->DesMarcarTodos();
        QCOMPARE(t.dados.RecNo(), 2);
        QCOMPARE(t.Sel(), QStringList({"N", "N", "N"}));
        // With GridSelecao off, MarcarTodos changes nothing.
        t.grade->GridSelecao = false;
        t.grade->MarcarTodos();
        QCOMPARE(t.Sel(), QStringList({"N", "N", "N"}));
    }

    // Zebra rows on even record numbers, tick pictures at 10 pixels from
    // the left and 1 below the top, the screen's own drawing after the
    // grid's, and the fixed columns drawn plain.
    void desenho()
    {
        TTelaClassica t({{"SEL", ftBoolean}, {"NOME", ftString}, {"CIDADE", ftString}},
                        {{false, "ANA", "X"}, {true, "BIA", "Y"}, {false, "CAIO", "Z"}});
        t.grade->GravarEstado = false;
        t.grade->GridSelecao = true;
        t.grade->ImageListSelecao = {Quadro(Qt::red), Quadro(Qt::green)};
        QList<int> desenhadas;
        // Records each column index that the grid asks the screen to draw, so the test can tell
        // which cells reached this callback.
        t.grade->OnDrawColumnCell = [&](QObject *, QPainter &, const QRect &, int coluna, TColumn *,
                                        bool) { desenhadas << coluna; };
        QVERIFY(t.Mostra());
        // The cursor on the last row leaves rows 1 and 2 unselected.
        t.dados.SetRecNo(3);
        // The tick column drawn with pictures has an empty header.
        QCOMPARE(t.grade->model()->headerData(0, Qt::Horizontal).toString(), QString());
        QImage img = t.grade->viewport()->grab().toImage();
        const QRect sel1 = t.grade->visualRect(t.grade->model()->index(0, 0));
        const QRect sel2 = t.grade->visualRect(t.grade->model()->index(1, 0));
        // The pixel at +12,+3 lies inside the 8x8 picture drawn at +10,+1, which covers x 10 to 17
        // and y 1 to 8: red for the unticked record 1 and green for the ticked record 2.
        QCOMPARE(img.pixelColor(sel1.left() + 12, sel1.top() + 3), QColor(Qt::red));
        QCOMPARE(img.pixelColor(sel2.left() + 12, sel2.top() + 3), QColor(Qt::green));
        // Left of the picture: the cell's own background.
        QCOMPARE(img.pixelColor(sel1.left() + 3, sel1.top() + 3), QColor(Qt::white));
        // Record 2 is even, so its row gets the zebra colour, while record 1 stays white.
        QCOMPARE(img.pixelColor(sel2.left() + 3, sel2.top() + 3), QColor(0xDF, 0xEF, 0xFF));
        const QRect nome2 = t.grade->visualRect(t.grade->model()->index(1, 2));
        QCOMPARE(img.pixelColor(nome2.right() - 2, nome2.bottom() - 2), QColor(0xDF, 0xEF, 0xFF));
        const QRect nome1 = t.grade->visualRect(t.grade->model()->index(0, 2));
        QCOMPARE(img.pixelColor(nome1.right() - 2, nome1.bottom() - 2), QColor(Qt::white));
        QVERIFY(desenhadas.contains(0) && desenhadas.contains(2));

        // Fixed, the tick column is drawn plain: no picture, no zebra.
        t.grade->SetFixedCols(2);
        desenhadas.clear();
        img = t.grade->VisaoFixa()->viewport()->grab().toImage();
        const QRect fixa2 = t.grade->VisaoFixa()->visualRect(t.grade->model()->index(1, 0));
        QCOMPARE(img.pixelColor(fixa2.left() + 12, fixa2.top() + 3), QColor(Qt::white));
        QVERIFY(!desenhadas.contains(0));
    }

    // The export: titles and values without ";", line breaks as blanks,
    // "X" for ticked rows, Windows-1252 bytes and CR LF.
    void exporta_data()
    {
        // imagens sets the tick pictures; tipo is the expected dialog kind, or -1 when no dialog
        // is expected; empty bytes means that no file may exist.
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("imagens");
        // "€" is in the code page (0x80); the ideogram is not: "?".
        const QByteArray linhas = "X;ANA;ab c;10,5\r\n"
                                  ";JO\xC3O;a\xE7\xE3o\x80?;\r\n"
                                  ";;;7\r\n";
        // A header line, then one line per record in dataset order.
        const QByteArray esperado = "SEL;NOME;OBS;VALOR\r\n" + linhas;
        QTest::newRow("portugues") << 1 << "saida.csv" << true << esperado
                                   << "Arquivo Texto [%1] gerado." << int(mtInformation) << false;
        QTest::newRow("espanhol") << 2 << "saida.csv" << true << esperado
                                  << "Archivo Texto [%1] generado." << int(mtInformation) << false;
        // A blank name is used exactly as typed and is not joined to the temporary folder (see
        // arquivo in exporta).
        QTest::newRow("nome em branco")
            << 1 << "  " << true << QByteArray()
            << "Campo requerido não informado: [Diretorio/Nome do arquivo de exportação]"
            << int(mtWarning) << false;
        QTest::newRow("nome em branco espanhol")
            << 2 << "" << true << QByteArray()
            << "Campo necesario no informado: [Directorio/Nombre del archivo de exportación]"
            << int(mtWarning) << false;
        // Cancelled: no file and no message.
        QTest::newRow("cancelado")
            << 1 << "saida.csv" << false << QByteArray() << "" << -1 << false;
        QTest::newRow("pasta inexistente")
            << 1 << "nao/existe/saida.csv" << true << QByteArray()
            << "Não foi possível gerar o arquivo de exportação!" << int(mtError) << false;
        QTest::newRow("pasta inexistente espanhol")
            << 2 << "nao/existe/saida.csv" << true << QByteArray()
            << "¡No fue posible generar el archivo de exportación!" << int(mtError) << false;
        // With the tick pictures, the drawn tick column has no title: its
        // place in the first line stays empty.
        QTest::newRow("com imagens") << 1 << "saida.csv" << true << ";NOME;OBS;VALOR\r\n" + linhas
                                     << "Arquivo Texto [%1] gerado." << int(mtInformation) << true;
    }

    void exporta()
    {
        QFETCH(int, idioma);
        QFETCH(QString, nome);
        QFETCH(bool, aceita);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mensagem);
        QFETCH(int, tipo);
        QFETCH(bool, imagens);
        QTemporaryDir pasta;
        // A blank name is left unchanged so the dialog receives it as typed; any other name is
        // placed inside the temporary folder.
        const QString arquivo = nome.trimmed().isEmpty() ? nome : pasta.filePath(nome);
        // Record 1 has a ';' and a CR LF in OBS, record 2 has a character outside the code page
        // and a null VALOR, and record 3 has only VALOR set.
        TTelaClassica t(
            {{"SEL", ftBoolean}, {"NOME", ftString}, {"OBS", ftString}, {"VALOR", ftFloat}},
            {{true, "ANA", "a;b\r\nc", 10.5},
             {false, QString::fromUtf8("JOÃO"), QString::fromUtf8("ação\u20ac\u4e2d"), QVariant()},
             {QVariant(), QVariant(), QVariant(), 7.0}});
        t.grade->GravarEstado = false;
        t.grade->GridSelecao = true;
        t.grade->Idioma = idioma;
        // The title with ';' must come out as OBS in the header line.
        t.grade->SetColumnTitle(2, QStringLiteral("O;BS"));
        if (imagens)
            t.grade->ImageListSelecao = {Quadro(Qt::red), Quadro(Qt::green)};
        QVERIFY(t.Mostra());
        // Repaints at once, so the grid has been drawn before the export starts.
        t.grade->viewport()->repaint();
        // The cursor is on record 2; the export must put it back there.
        t.dados.SetRecNo(2);
        Dialogos dialogos;
        TDialogResponder r;
        int altura = 0;
        bool csv = false;
        int lingua = 0;
        // Runs when a TBuscaDirExp dialog appears: it reads what the grid passed in, types the
        // file name, and presses BitBtn1 to accept or BitBtn2 to cancel.
        r.Then<TBuscaDirExp>([&](TBuscaDirExp *d) {
            altura = d->height();
            csv = d->bPbForcarCSV;
            lingua = d->iPbIdioma;
            d->edtArquivo->setText(arquivo);
            QTest::mouseClick(aceita ? d->BitBtn1 : d->BitBtn2, Qt::LeftButton);
        });
        t.grade->setFocus();
        // Shift is pressed and released around the E, since the grid follows the Shift key's own
        // press and release (see shiftR).
        QTest::keyPress(t.grade, Qt::Key_Shift);
        QTest::keyClick(t.grade, Qt::Key_E, Qt::ShiftModifier);
        QTest::keyRelease(t.grade, Qt::Key_Shift);
        // Done confirms that the dialog appeared and was handled.
        QVERIFY(r.Done());
        QCOMPARE(altura, 150);
        QVERIFY(csv);
        QCOMPARE(lingua, idioma);
        // The expected messages are none, the text with %1 replaced by the file path, or the text
        // exactly as given.
        QCOMPARE(dialogos.textos, mensagem.isEmpty() ? QStringList()
                                  : mensagem.contains(QLatin1String("%1"))
                                      ? QStringList{mensagem.arg(arquivo)}
                                      : QStringList{mensagem});
        if (tipo >= 0)
            QCOMPARE(int(dialogos.tipos.value(0)), tipo);
        QFile f(arquivo);
        QCOMPARE(f.exists(), !bytes.isEmpty());
        if (!bytes.isEmpty()) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        }
        // After the export, the cursor is back on record 2, the grid is still visible and no
        // override cursor is left.
        QCOMPARE(t.dados.RecNo(), 2);
        QVERIFY(t.grade->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A value that cannot be written stops the export half-way: the error
    // is shown, and the record the user was on is the current one again.
    void exportaFalhaNoMeio()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("saida.csv"));
        // SEL is a string field here; talvez on record 3 is the value that stops the export.
        TTelaClassica t({{"SEL", ftString}, {"NOME", ftString}},
                        {{"true", "ANA"}, {"false", "BIA"}, {"talvez", "CAIO"}, {"true", "DUDA"}});
        t.grade->GravarEstado = false;
        t.grade->GridSelecao = true;
        QVERIFY(t.Mostra());
        t.dados.SetRecNo(2);
        Dialogos dialogos;
        TDialogResponder r;
        r.Then<TBuscaDirExp>([&](TBuscaDirExp *d) {
            d->edtArquivo->setText(arquivo);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        t.grade->setFocus();
        QTest::keyPress(t.grade, Qt::Key_Shift);
        QTest::keyClick(t.grade, Qt::Key_E, Qt::ShiftModifier);
        QTest::keyRelease(t.grade, Qt::Key_Shift);
        QVERIFY(r.Done());
        QCOMPARE(dialogos.textos,
                 QStringList{QStringLiteral("Não foi possível gerar o arquivo de exportação!")});
        QCOMPARE(t.dados.RecNo(), 2);
        // The view's current row follows the dataset cursor: record 2 is row 1.
        QCOMPARE(t.grade->currentIndex().row(), 1);
        QVERIFY(t.grade->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // With the tick pictures, the drawn tick column is saved without a
    // title.
    void colunaDeMarcaSalvaSemTitulo()
    {
        QVERIFY(Conecta());
        {
            TTelaClassica t({{"SEL", ftBoolean}, {"NOME", ftString}},
                            {{false, "ANA"}, {true, "BIA"}});
            t.grade->GridSelecao = true;
            t.grade->ImageListSelecao = {Quadro(Qt::red), Quadro(Qt::green)};
            QVERIFY(t.Mostra());
            QTRY_VERIFY(t.grade->estado_gravado);
            QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(0, 1));
        }
        const QStringList salvas = Salvas(*m_con->servidor);
        QCOMPARE(salvas.size(), 2);
        // SEL's row has nothing after the FIXO flag, while NOME keeps its title.
        QCOMPARE(salvas[0].section(u' ', 0, 0), QStringLiteral("SEL"));
        QCOMPARE(salvas[0].section(u' ', 4), QString());
        QCOMPARE(salvas[1].section(u' ', 4), QStringLiteral("NOME"));
    }

    // A screen shown as a child window of the main window's work area is
    // the grid's form: each screen keeps its own rows for a grid of the
    // same name, and none are kept under the main window's name.
    void telaEmJanelaFilha()
    {
        // One saved row exists for FrmPedidos and none for FrmClientes.
        QVERIFY(Conecta(QLatin1String(kSemente) + LinhaSalva("NOME", 0, 120, "N", "Cliente")));
        QMainWindow principal;
        principal.setObjectName(QStringLiteral("frmMenu"));
        auto *area = new QMdiArea;
        principal.setCentralWidget(area);
        principal.resize(1000, 800);
        TTelaClassica pedidos(kPedidos, kLinhasPedidos);
        TTelaClassica clientes(kPedidos, kLinhasPedidos);
        // Both screens use the same grid name, grdPedidos; only the form names differ.
        clientes.janela->setObjectName(QStringLiteral("FrmClientes"));
        for (TTelaClassica *tela : {&pedidos, &clientes})
            area->addSubWindow(tela->janela.get())->show();
        principal.show();
        QApplication::setActiveWindow(&principal);
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        // Side by side, both screens are drawn.
        area->tileSubWindows();
        // NomeForm gives the screen's own name, not the main window's.
        QCOMPARE(pedidos.grade->NomeForm(), QStringLiteral("FrmPedidos"));
        QTRY_VERIFY(pedidos.grade->estado_gravado);
        QTRY_VERIFY(clientes.grade->estado_gravado);
        QCOMPARE(pedidos.Ordem(), QStringList({"NOME", "CODIGO", "VALOR", "EMPRESA"}));
        QCOMPARE(pedidos.grade->Columns(0)->Title.Caption, QStringLiteral("Cliente"));
        QCOMPARE(clientes.Ordem(), QStringList({"CODIGO", "NOME", "VALOR", "EMPRESA"}));
        QCOMPARE(clientes.grade->Columns(1)->Title.Caption, QStringLiteral("NOME"));
        // The click saves the four columns of FrmClientes; FrmPedidos keeps only its single seeded
        // row.
        QTest::mouseClick(clientes.grade->viewport(), Qt::LeftButton, {}, clientes.Celula(0, 3));
        auto db = m_con->servidor->OpenDatabase();
        TSqlResult r;
        db->Execute(QStringLiteral("SELECT NOME_UNIT, count(*) FROM GER_USUARIO_GRID WHERE "
                                   "USUARIO = 7 AND NOME_GRID = 'GRDPEDIDOS' GROUP BY NOME_UNIT "
                                   "ORDER BY NOME_UNIT"),
                    {}, &r);
        QStringList unidades;
        for (const auto &row : r.Rows)
            unidades << row.value(0).toString() + u':' + row.value(1).toString();
        QCOMPARE(unidades, QStringList({"FRMCLIENTES:4", "FRMPEDIDOS:1"}));
    }

    // An empty dataset exports nothing and asks for no file.
    void exportaVazio()
    {
        TTelaClassica t(kPedidos, {});
        t.grade->GravarEstado = false;
        Dialogos dialogos;
        // Seen counts the dialogs that appeared; 0 means the file dialog never opened.
        TDialogResponder r(2000);
        t.grade->ExportToTxt();
        QCOMPARE(r.Seen(), 0);
        QVERIFY(dialogos.textos.isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A load that fails at the first drawing is shown once, not at every
    // repaint.
    void leituraFalhaUmaVez()
    {
        // Dropping the table makes the load at the first drawing fail.
        QVERIFY(Conecta(QLatin1String(kSemente) + QStringLiteral("DROP TABLE GER_USUARIO_GRID;")));
        Dialogos dialogos;
        TTelaClassica t(kPedidos, kLinhasPedidos);
        QVERIFY(t.Mostra());
        QTRY_COMPARE(dialogos.textos.size(), 1);
        // Five forced repaints with events processed, then a short wait, must not show the error
        // again.
        for (int i = 0; i < 5; ++i) {
            t.grade->viewport()->repaint();
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
        QCOMPARE(dialogos.textos.size(), 1);
        QVERIFY2(dialogos.textos[0].contains(QLatin1String("GER_USUARIO_GRID")),
                 qPrintable(dialogos.textos[0]));
        // The failed load leaves estado_gravado false.
        QVERIFY(!t.grade->estado_gravado);
    }

    // Without a form name nothing is saved or loaded at the first drawing.
    void semNomeDeForm()
    {
        QVERIFY(Conecta(QLatin1String(kSemente) + LinhaSalva("NOME", 0, 80, "S", "Cliente")));
        TTelaClassica t(kPedidos, kLinhasPedidos);
        // The form's object name is emptied before the form is first shown.
        t.janela->setObjectName(QString());
        QVERIFY(t.Mostra());
        QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, t.Celula(0, 0));
        QTest::qWait(20);
        QVERIFY(!t.grade->estado_gravado);
        // The seeded row is still the only one, so the click saved nothing.
        QCOMPARE(Salvas(*m_con->servidor).size(), 1);
        // NomeFormPai names it instead.
        t.grade->NomeFormPai = QStringLiteral("FrmPedidos");
        // This update schedules another drawing, which now finds a form name and loads the seeded
        // row: NOME first and fixed.
        t.grade->viewport()->update();
        QTRY_VERIFY(t.grade->estado_gravado);
        QCOMPARE(t.grade->Columns(0)->FieldName, QStringLiteral("NOME"));
        QCOMPARE(t.grade->FixedCols(), 2);
    }
};

OMBRIL_TEST(TestDBGridClassico)
#include "tst_DBGridClassico.moc"
