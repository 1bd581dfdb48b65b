/*
 * Exercises TfrmFindRegistro as a record picker: its defaults, the tick column and buttons of
 * multiple selection, ticking all rows that pass the find panel, a tick posted straight away, and
 * preselection from a key string. The Finder fixture builds a shown finder over four rows, and its
 * Marcados helper reads the ticked codes without moving the cursor.
 */
#include "BuscaTeste.h"
#include "ComponentesTeste.h"
#include "FindRegistro.h"
#include "TField.h"
#include "TcxGridDBColumn.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// A finder in multiple selection over four rows, shown (not modally).
struct Finder {
    // Rows are (Codigo, Serie): 10 "AB", 20 "B", 30 "CA" and 40 "D".
    TfrmFindRegistro f;

    Finder()
    {
        // Set before the fields are created, so the dataset gets the Sel field used below.
        f.SelecaoMultipla = true;
        f.CriaCamposGrid(QStringLiteral("Código"), 0);
        f.CriaCamposGrid(QStringLiteral("Série"), 1);
        f.CriaCampos(QStringLiteral("Codigo"), ftInteger, QString(), 0);
        f.CriaCampos(QStringLiteral("Serie"), ftString, QStringLiteral("SERIE"), 5);
        f.CriaIndice(QStringLiteral("Codigo;Serie"));
        const QList<QPair<int, QString>> linhas{{10, "AB"}, {20, "B"}, {30, "CA"}, {40, "D"}};
        for (const auto &[cod, serie] : linhas) {
            f.cdsConsRegistro.Append();
            // Every row starts unticked, so Marcados() begins empty.
            f.cdsConsRegistro.FieldByName(QStringLiteral("Sel"))->SetAsBoolean(false);
            f.cdsConsRegistro.FieldByName(QStringLiteral("Codigo"))->SetAsInteger(cod);
            f.cdsConsRegistro.FieldByName(QStringLiteral("Serie"))->SetAsString(serie);
            f.cdsConsRegistro.Post();
        }
        f.show();
    }

    // Codes of ticked rows in dataset order. The bookmark puts the cursor back, so RecNo checks
    // after a call still see the caller's position.
    QList<int> Marcados()
    {
        QList<int> r;
        TDataSet &d = f.cdsConsRegistro;
        const auto atual = d.GetBookmark();
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName(QStringLiteral("Sel"))->AsBoolean())
                r << d.FieldByName(QStringLiteral("Codigo"))->AsInteger();
        d.GotoBookmark(atual);
        return r;
    }
};

} // namespace

class TestFindRegistro : public QObject
{
    Q_OBJECT

private slots:
    void criacao()
    {
        TfrmFindRegistro f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Selecione um registro"));
        QCOMPARE(f.size(), QSize(411, 431));
        QCOMPARE(f.Tecnologia, QStringLiteral("CLIENTSERVER"));
        QVERIFY(!f.SelecaoMultipla && !f.VAbrirOrdenada && !f.EscolhaSelecao);
        QCOMPARE(f.columnCheck->Caption(), QStringLiteral("Sel."));
        QCOMPARE(f.columnCheck->FieldName(), QStringLiteral("Sel"));
        QCOMPARE(f.columnCheck->Width(), 29);
        QCOMPARE(f.cdsBuscaInativo.ProviderName(), QStringLiteral("dspBuscaInativo"));
        QCOMPARE(f.btnMarcaTodos->toolTip(), QStringLiteral("Marca Todos os Itens"));
        QCOMPARE(f.btnNenhum->toolTip(), QStringLiteral("Desmarca Todos os Itens"));
    }

    void colunasEBotoes_data()
    {
        QTest::addColumn<bool>("multipla");
        QTest::newRow("single") << false;
        QTest::newRow("multiple") << true;
    }
    void colunasEBotoes()
    {
        QFETCH(bool, multipla);
        TfrmFindRegistro f;
        f.SelecaoMultipla = multipla;
        f.CriaCamposGrid(QStringLiteral("Descrição"), 0);
        f.CriaCampos(QStringLiteral("Descricao"), ftString, QString(), 20);
        f.CriaDataSet();
        // The Sel field exists only in multiple selection.
        const QStringList campos =
            multipla ? QStringList{"Sel", "Descricao"} : QStringList{"Descricao"};
        QCOMPARE(f.cdsConsRegistro.FieldNames(), campos);
        // The first created column sits at index 1 in both modes, after the tick column, which is
        // only hidden in single mode.
        QCOMPARE(f.cxgrdbtblvwConsulta->Columns(1)->FieldName(), QStringLiteral("Descricao"));
        QCOMPARE(f.cxgrdbtblvwConsulta->Columns(1)->Caption(), QStringLiteral("Descrição"));
        f.show();
        QCOMPARE(f.btnMarcaTodos->isVisible(), multipla);
        QCOMPARE(f.btnNenhum->isVisible(), multipla);
        QCOMPARE(f.columnCheck->Visible(), multipla);
        // Only the tick column is edited in the grid.
        QVERIFY(f.cdsConsRegistro.FieldByName(QStringLiteral("Descricao"))->ReadOnly());
        if (multipla)
            QVERIFY(!f.cdsConsRegistro.FieldByName(QStringLiteral("Sel"))->ReadOnly());
    }

    void marcaTodos_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QList<int>>("todos");
        QTest::newRow("no search text") << "" << QList<int>{10, 20, 30, 40};
        // "b" matches "AB" and "B" without regard to case but not "CA" or "D", so only 10 and 20
        // get ticked.
        QTest::newRow("rows that pass the find panel") << "b" << QList<int>{10, 20};
    }
    void marcaTodos()
    {
        QFETCH(QString, busca);
        QFETCH(QList<int>, todos);
        Finder t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.f));
        Digita(t.f.cxgrdbtblvwConsulta->FindEdit(), busca);
        QTest::mouseClick(t.f.btnMarcaTodos, Qt::LeftButton);
        QCOMPARE(t.Marcados(), todos);
        // Marking leaves the cursor on the first record.
        QCOMPARE(t.f.cdsConsRegistro.RecNo(), 1);
        QTest::mouseClick(t.f.btnNenhum, Qt::LeftButton);
        QCOMPARE(t.Marcados(), QList<int>{});
        QCOMPARE(t.f.cdsConsRegistro.RecNo(), 1);
    }

    void caixaPostaNaHora()
    {
        Finder t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.f));
        TcxGridDBTableView *v = t.f.cxgrdbtblvwConsulta;
        QTableView *tabela = v->Table();
        // Row 2 of the grid is code 30.
        const QModelIndex indice =
            tabela->model()->index(2, v->Model()->ColumnOfField(QStringLiteral("Sel")));
        const QRect celula = tabela->visualRect(indice);
        // The check box sits at the left of its cell.
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {},
                          QPoint(celula.left() + 10, celula.center().y()));
        // The click must post the tick at once, leaving the dataset in browse mode rather than
        // edit.
        QCOMPARE(t.f.cdsConsRegistro.State(), dsBrowse);
        QCOMPARE(t.Marcados(), QList<int>{30});
    }

    void selecionaRegistros()
    {
        Finder t;
        t.f.ListaCamposChave->Add(QStringLiteral("Codigo"));
        t.f.ListaCamposChave->Add(QStringLiteral("Serie"));
        // Each entry is the key fields, in ListaCamposChave order, joined by '.'; the outer commas
        // are expected to be gone from SelecaoString.
        t.f.SelecionaRegistros(QStringLiteral(",10.AB,40.D,"));
        QCOMPARE(t.Marcados(), (QList<int>{10, 40}));
        QCOMPARE(t.f.SelecaoString, QStringLiteral("10.AB,40.D"));
    }
};

OMBRIL_TEST(TestFindRegistro)
#include "tst_FindRegistro.moc"
