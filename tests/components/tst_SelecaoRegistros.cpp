/*
 * Drives the general-function module's SelecionaRegistros end to end over a seeded four-row table
 * on the test server. Each picker window that opens is handled by a TDialogResponder callback,
 * which reads the window's state and clicks rows, check boxes and buttons. The returned list is
 * then compared with the expected keys. The cases show that a NOTMULT caption prefix gives single
 * selection and that the titles text renames columns and sets widths. They also show that an
 * optional column index keys rows for pre-ticking. All cases share one module created in
 * initTestCase.
 */
#include "../functions/FuncoesTeste.h"
#include "BuscaTeste.h"
#include "BuscaUmRegistro.h"
#include "DialogResponder.h"
#include "EConvertError.h"
#include "TField.h"
#include "TJanelaSelecaoRegistros.h"
#include "TStringList.h"
#include "TcxGridDBColumn.h"
#include "TestRegistry.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

// The general functions' record selection, with the record picker driven
// as a user drives it, over a query run by the real server.

namespace
{

// Row 2 has a NULL GRUPO, and the CODIGO values are not in ID order, so both key ordering and an
// empty first key value can be observed.
const char *const kSemente =
    "CREATE TABLE T_SEL (ID NUMBER(5) NOT NULL PRIMARY KEY, GRUPO VARCHAR2(10), "
    "CODIGO VARCHAR2(10), DESCRICAO VARCHAR2(40));"
    "INSERT INTO T_SEL VALUES (1, 'A', 'x1', 'Primeiro');"
    "INSERT INTO T_SEL VALUES (2, NULL, 'b2', 'Segundo');"
    "INSERT INTO T_SEL VALUES (3, 'C', 'c3', 'Terceiro');"
    "INSERT INTO T_SEL VALUES (4, 'A', 'y4', 'Quarto');";

const QString kSql = QStringLiteral("SELECT ID, GRUPO, CODIGO, DESCRICAO FROM T_SEL ORDER BY ID");
// Each entry renames the query column at its position, and a number after | becomes the field's
// display width. For example, Cod|4 names CODIGO as Cod with width 4.
const QString kTitulos = QStringLiteral("Id|3;Grupo;Cod|4;Descr|40");

// Ticks, as a user does, the check box of the row whose field shows texto.
bool MarcaLinha(TfrmBuscaUmRegistro *f, const QString &campo, const QString &texto)
{
    // Returns false without clicking when the field has no column or when no shown row carries the
    // text; only the first matching row is ticked.
    TcxGridDBTableView *v = f->cxgrdtvConsulta;
    TcxGridDBColumn *coluna = v->ColumnByFieldName(campo);
    QTableView *tabela = v->Table();
    for (int i = 0; coluna && i < v->ShownRowCount(); ++i) {
        if (v->ShownText(i, coluna) != texto)
            continue;
        const QModelIndex indice =
            tabela->model()->index(i, v->Model()->ColumnOfField(QStringLiteral("Sel")));
        // Scrolling first brings the row into the viewport, so visualRect gives a rectangle the
        // click can reach; the click lands 10 pixels in from the cell's left edge.
        tabela->scrollTo(indice);
        const QRect celula = tabela->visualRect(indice);
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {},
                          QPoint(celula.left() + 10, celula.center().y()));
        return true;
    }
    return false;
}

// The texts of a field over the picker's rows, in its order; with
// soMarcados only the ticked rows.
QStringList Textos(TDataSet &d, const QString &campo, bool soMarcados = false)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next())
        if (!soMarcados || d.FieldByName(QStringLiteral("Sel"))->AsBoolean())
            r << d.FieldByName(campo)->AsString();
    // The walk moves the cursor, so First leaves it on the first row instead of past the end.
    d.First();
    return r;
}

// Builds the incoming list, which SelecionaRegistros reads as keys already chosen and rewrites on
// return.
TStringList Lista(const QStringList &itens)
{
    return TStringList(itens);
}

} // namespace

class TestSelecaoRegistros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Only valid after initTestCase has created t; every case shares this one module and its
    // connection.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    // The windows are registered before the modules are created, and the seed must succeed, or no
    // case runs.
    void initTestCase()
    {
        RegistraJanelasFuncoes();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString::fromLatin1(kSemente)));
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    void selecaoUnica()
    {
        TStringList lista;
        QString titulo;
        bool comCheck = true;
        int largura = 0;
        QStringList ordem;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            titulo = j->windowTitle();
            comCheck = j->columnCheck->Visible();
            largura = j->cdsConsRegistro.FieldByName(QStringLiteral("Cod"))->DisplayWidth();
            ordem = Textos(j->cdsConsRegistro, QStringLiteral("Cod"));
            if (ClicaLinha(j->cxgrdtvConsulta, QStringLiteral("Descr"), QStringLiteral("Terceiro")))
                QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        // The NOTMULT prefix is dropped from the title and the check column is hidden. The rows
        // come ordered by the Cod key (b2, c3, x1, y4) although the query orders by ID, and only
        // the clicked row's key is returned.
        QVERIFY(f().SelecionaRegistros(kSql, QStringLiteral("Cod"),
                                       QStringLiteral("NOTMULTEscolha de código"), kTitulos,
                                       lista));
        QVERIFY(r.Done());
        QCOMPARE(titulo, QStringLiteral("Escolha de código"));
        QVERIFY(!comCheck);
        QCOMPARE(largura, 4);
        QCOMPARE(ordem, (QStringList{"b2", "c3", "x1", "y4"}));
        QCOMPARE(lista.Items(), QStringList{"c3"});
    }

    void selecaoMultipla()
    {
        // Keys arrive in another case and one names no row; the key of a
        // row is its CODIGO column (index 2) while the picker is filled.
        TStringList lista = Lista({"Y4", "zz", "X1"});
        QStringList marcadasAoAbrir;
        QString titulo;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            titulo = j->windowTitle();
            marcadasAoAbrir = Textos(j->cdsConsRegistro, QStringLiteral("Cod"), true);
            if (MarcaLinha(j, QStringLiteral("Cod"), QStringLiteral("c3")))
                QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        // Keys match CODIGO regardless of case, so x1 and y4 open ticked, while zz matches no row
        // and is dropped. The result holds the ticked keys in key order, in the rows' own case.
        QVERIFY(f().SelecionaRegistros(kSql, QStringLiteral("Cod"), QStringLiteral("Códigos"),
                                       kTitulos, 2, lista));
        QVERIFY(r.Done());
        QCOMPARE(titulo, QStringLiteral("Códigos"));
        QCOMPARE(marcadasAoAbrir, (QStringList{"x1", "y4"}));
        QCOMPARE(lista.Items(), (QStringList{"c3", "x1", "y4"}));
    }

    void cancelarDeixaListaOrdenada()
    {
        TStringList lista = Lista({"y4", "B2", "x1"});
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            MarcaLinha(j, QStringLiteral("Cod"), QStringLiteral("c3"));
            QTest::mouseClick(j->btnCancel, Qt::LeftButton);
        });
        // Cancel returns false and discards the tick on c3, yet the list still comes back sorted
        // as B2, x1, y4, with each item keeping its case.
        QVERIFY(!f().SelecionaRegistros(kSql, QStringLiteral("Cod"), QStringLiteral("Códigos"),
                                        kTitulos, 2, lista));
        QVERIFY(r.Done());
        QCOMPARE(lista.Items(), (QStringList{"B2", "x1", "y4"}));
    }

    void titulosCurtos()
    {
        TStringList lista;
        QStringList campos;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            campos = j->cdsConsRegistro.FieldNames();
            if (MarcaLinha(j, QStringLiteral("CODIGO"), QStringLiteral("x1")))
                QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        // Only the first column gets a title, so the others keep their query names and the key
        // must be called CODIGO. Multiple selection still puts the Sel field first.
        QVERIFY(f().SelecionaRegistros(kSql, QStringLiteral("CODIGO"), QStringLiteral("Códigos"),
                                       QStringLiteral("Id"), lista));
        QVERIFY(r.Done());
        QCOMPARE(campos, (QStringList{"Sel", "Id", "GRUPO", "CODIGO", "DESCRICAO"}));
        QCOMPARE(lista.Items(), QStringList{"x1"});
    }

    void larguraQueNaoEhNumero()
    {
        TStringList lista = Lista({"x1"});
        TDialogResponder r;
        bool convert = false;
        try {
            // A width that is not a number raises EConvertError before any window opens (the
            // responder sees none), and the incoming list stays unchanged.
            f().SelecionaRegistros(kSql, QStringLiteral("Cod"), QStringLiteral("Códigos"),
                                   QStringLiteral("Id|3;Grupo|a;Cod|4"), lista);
        } catch (const EConvertError &) {
            convert = true;
        }
        QVERIFY(convert);
        QCOMPARE(r.Seen(), 0);
        QCOMPARE(lista.Items(), QStringList{"x1"});
    }

    // Two key fields separated by ; give a key made of both values joined by <|>; when the first
    // value is NULL, only the second is returned.
    void duasColunasChave_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("chave");
        QTest::newRow("both values") << "Primeiro"
                                     << "A<|>x1";
        QTest::newRow("first value empty") << "Segundo"
                                           << "b2";
    }
    void duasColunasChave()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, chave);
        TStringList lista;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            if (ClicaLinha(j->cxgrdtvConsulta, QStringLiteral("Descr"), descricao))
                QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        QVERIFY(f().SelecionaRegistros(kSql, QStringLiteral("Grupo;Cod"),
                                       QStringLiteral("NOTMULTGrupos"), kTitulos, lista));
        QVERIFY(r.Done());
        QCOMPARE(lista.Items(), QStringList{chave});
    }

    void resultadoVazioConfirmado()
    {
        TStringList lista;
        int linhas = -1;
        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *j) {
            linhas = j->cdsConsRegistro.RecordCount();
            QTest::mouseClick(j->btnOk, Qt::LeftButton);
        });
        // A query with no rows still opens the picker, and confirming it returns a list holding
        // one empty string rather than an empty list.
        QVERIFY(f().SelecionaRegistros(
            QStringLiteral("SELECT ID, GRUPO, CODIGO, DESCRICAO FROM T_SEL WHERE ID < 0"),
            QStringLiteral("Cod"), QStringLiteral("NOTMULTNada"), kTitulos, lista));
        QVERIFY(r.Done());
        QCOMPARE(linhas, 0);
        QCOMPARE(lista.Items(), QStringList{QString()});
    }

    void modoConfirmacao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        // With an empty text the confirmation window is titled Confirme os dados; otherwise the
        // text itself becomes the title.
        QTest::newRow("no text") << ""
                                 << "Confirme os dados";
        QTest::newRow("own text") << "Confira os códigos"
                                  << "Confira os códigos";
    }
    void modoConfirmacao()
    {
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        // This affects only the next SelecionaRegistros call. That window shows no check column
        // and returns the current row on OK, and the call after it is a plain multiple selection
        // again.
        f().ApenasConfirmaMultiSelecaoRegistros(texto);
        TStringList lista;
        QStringList titulos;
        QList<bool> comCheck;
        TDialogResponder r;
        const auto confirma = [&](TfrmBuscaUmRegistro *j) {
            titulos << j->windowTitle();
            comCheck << j->columnCheck->Visible();
            QTest::mouseClick(j->btnOk, Qt::LeftButton);
        };
        // Two windows are expected in turn; the same handler records each one's title and check
        // column before confirming.
        r.Then<TfrmBuscaUmRegistro>(confirma).Then<TfrmBuscaUmRegistro>(confirma);
        // Confirmed as shown: the current row, the first in key order.
        QVERIFY(f().SelecionaRegistros(kSql, QStringLiteral("Cod"), QStringLiteral("Códigos"),
                                       kTitulos, lista));
        QCOMPARE(lista.Items(), QStringList{"b2"});
        // The next call is a plain multiple selection again; "b2" arrives but
        // rows are keyed by their ID column there, so nothing shows ticked.
        QVERIFY(f().SelecionaRegistros(kSql, QStringLiteral("Cod"), QStringLiteral("Códigos"),
                                       kTitulos, lista));
        QVERIFY(r.Done());
        QCOMPARE(titulos, (QStringList{titulo, "Códigos"}));
        QCOMPARE(comCheck, (QList<bool>{false, true}));
        QCOMPARE(lista.Items(), QStringList{});
    }
};

OMBRIL_TEST(TestSelecaoRegistros)
#include "tst_SelecaoRegistros.moc"
