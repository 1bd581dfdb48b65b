#include "../connection/ConexaoTeste.h"
#include "BuscaDiretorioExportacao.h"
#include "BuscaTeste.h"
#include "BuscaUmRegistro.h"
#include "ComponentesTeste.h"
#include "DatePicker.h"
#include "DialogResponder.h"
#include "EDatabaseError.h"
#include "TField.h"
#include "TcxGridDBColumn.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The components as the general data and general-function modules use
// them: the record picker filled by the module itself (no statement of its
// own), an empty date picker read by the period check, and the export file
// dialog answered with OK.

namespace
{

const char *const kSemente =
    "CREATE TABLE T_CST (ID NUMBER(5) NOT NULL PRIMARY KEY, CST VARCHAR2(3), "
    "DESCR VARCHAR2(40));"
    "INSERT INTO T_CST VALUES (1, '00', 'Tributada integralmente');"
    "INSERT INTO T_CST VALUES (2, '10', 'Com cobrança por ST');"
    "INSERT INTO T_CST VALUES (3, '20', 'Com redução de base');";

// The value of `campo` in every row (ticked rows only with `soMarcados`),
// in the dataset's order; the current row is kept.
QStringList Valores(TDataSet &d, const QString &campo, bool soMarcados)
{
    QStringList r;
    const auto atual = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
        if (!soMarcados || d.FieldByName(QStringLiteral("Sel"))->AsBoolean())
            r << d.FieldByName(campo)->AsString();
    d.GotoBookmark(atual);
    return r;
}

// Ticks or unticks, with the space bar as a user does, the check box of the
// shown row whose `campo` reads `texto`; false when no row shows it.
bool AlternaMarca(TcxGridDBTableView *v, const QString &campo, const QString &texto)
{
    const int sel = v->Model()->ColumnOfField(QStringLiteral("Sel"));
    TcxGridDBColumn *coluna = v->ColumnByFieldName(campo);
    for (int i = 0; i < v->ShownRowCount(); ++i) {
        if (v->ShownText(i, coluna) != texto)
            continue;
        QTableView *t = v->Table();
        t->setFocus();
        t->setCurrentIndex(t->model()->index(i, sel));
        QTest::keyClick(t, Qt::Key_Space);
        return true;
    }
    return false;
}

// The fields of the picker's rows that a user may change in its grid.
QStringList Editaveis(TfrmBuscaUmRegistro *p)
{
    QStringList r;
    TDataSetModel *m = p->cxgrdtvConsulta->Model();
    TDataSet *d = p->dtsConsRegistro.DataSet();
    for (int i = 0; i < d->FieldCount(); ++i) {
        const QString nome = d->Fields(i)->FieldName();
        const Qt::ItemFlags f = m->flags(m->index(0, m->ColumnOfField(nome)));
        if (f & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
            r << nome;
    }
    return r;
}

} // namespace

class TestServicosComponentes : public QObject
{
    Q_OBJECT

private slots:
    // The module runs the query itself, makes one picker field per query
    // column (no statement for the picker), copies the rows in, orders them
    // by the key and reads the choice back through dtsConsRegistro.
    void seletorPreenchidoPeloModulo_data()
    {
        QTest::addColumn<bool>("multipla");
        QTest::addColumn<QStringList>("escolha");
        // "10" arrives ticked, the user ticks "20".
        QTest::newRow("multiple selection") << true << QStringList{"10", "20"};
        // The user clicks the row of "20".
        QTest::newRow("single selection") << false << QStringList{"20"};
    }
    void seletorPreenchidoPeloModulo()
    {
        QFETCH(bool, multipla);
        QFETCH(QStringList, escolha);
        TConexaoTeste con;
        QVERIFY(con.Inicia(QLatin1String(kSemente)));
        ResetFormatSettings();

        TClientDataSet *aux = dmConexao->cdsAux;
        aux->Close();
        aux->SetCommandText(QStringLiteral("SELECT ID, CST, DESCR FROM T_CST ORDER BY ID DESC"));
        aux->Open();
        const QStringList titulos{"ID", "CST", "Descr."};

        auto p = std::make_unique<TfrmBuscaUmRegistro>();
        p->setWindowTitle(QStringLiteral("Seleção de CST"));
        p->SelecaoMultipla = multipla;
        for (int i = 0; i < aux->FieldCount(); ++i) {
            const TField *f = aux->Fields(i);
            const bool texto = f->DataType() == ftString || f->DataType() == ftWideString;
            p->CriaCampos(titulos[i], f->DataType(), QString(), texto ? f->Size() : 0);
        }
        p->CriaDataSet();

        TDataSet *d = p->dtsConsRegistro.DataSet();
        QVERIFY(d);
        QVERIFY(d->Active());
        const int desloc = multipla ? 1 : 0;
        QCOMPARE(d->FieldCount(), 3 + desloc);
        if (multipla) {
            QCOMPARE(d->Fields(0)->FieldName(), QStringLiteral("Sel"));
            QCOMPARE(d->Fields(0)->DataType(), ftBoolean);
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d->Fields(i + desloc)->FieldName(), titulos[i]);
            QCOMPARE(p->cxgrdtvConsulta->ColumnByFieldName(titulos[i])->Caption(), titulos[i]);
        }
        QCOMPARE(d->FieldByName(QStringLiteral("Descr."))->Size(), 40);

        for (aux->First(); !aux->Eof(); aux->Next()) {
            d->Append();
            for (int i = 0; i < aux->FieldCount(); ++i)
                d->Fields(i + desloc)->SetValue(aux->Fields(i)->Value());
            if (multipla)
                d->Fields(0)->SetAsBoolean(aux->Fields(1)->AsString() == u"10");
            d->Post();
        }
        aux->Close();
        d->SetIndexFieldNames(QStringLiteral("CST"));
        d->First();

        TDialogResponder r;
        QStringList editaveis, mostrados;
        bool marcasVisiveis = !multipla;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *f) {
            editaveis = Editaveis(f);
            marcasVisiveis = f->columnCheck->Visible() && f->btnMarcaTodos->isVisible() &&
                             f->btnNenhum->isVisible();
            for (int i = 0; i < f->cxgrdtvConsulta->ShownRowCount(); ++i)
                mostrados << f->cxgrdtvConsulta->ShownText(
                    i, f->cxgrdtvConsulta->ColumnByFieldName(QStringLiteral("CST")));
            const bool achou =
                multipla
                    ? AlternaMarca(f->cxgrdtvConsulta, QStringLiteral("CST"), QStringLiteral("20"))
                    : ClicaLinha(f->cxgrdtvConsulta, QStringLiteral("CST"), QStringLiteral("20"));
            if (achou)
                QTest::mouseClick(f->btnOk, Qt::LeftButton);
        });
        QCOMPARE(p->exec(), int(QDialog::Accepted));
        QVERIFY(r.Done());

        QCOMPARE(mostrados, (QStringList{"00", "10", "20"}));
        QCOMPARE(marcasVisiveis, multipla);
        // Only the tick is the user's to change, and only when ticking.
        QCOMPARE(editaveis, multipla ? QStringList{"Sel"} : QStringList{});
        const QStringList lida = multipla ? Valores(*d, QStringLiteral("CST"), true)
                                          : QStringList{d->FieldByName("CST")->AsString()};
        QCOMPARE(lida, escolha);

        p->FinalizaSelecao();
        QVERIFY(!p->cdsConsRegistro.Active());
    }

    // The field chooser of the text export: two columns after the tick, a
    // primary index that creates the dataset, a previous choice ticked.
    void seletorComIndicePrimario()
    {
        ResetFormatSettings();
        TfrmBuscaUmRegistro p;
        p.setWindowTitle(QStringLiteral("Selecione os Campos T_CST"));
        p.SelecaoMultipla = true;
        p.CriaCampos(QStringLiteral("Ordem"), ftInteger, QString(), 0);
        p.CriaCampos(QStringLiteral("Campo"), ftString, QString(), 70);
        p.CriaIndice(QStringLiteral("Ordem"));

        TDataSet *d = p.dtsConsRegistro.DataSet();
        QVERIFY(d->Active());
        QCOMPARE(d->FieldCount(), 3);
        QCOMPARE(d->Fields(0)->FieldName(), QStringLiteral("Sel"));
        QCOMPARE(d->Fields(1)->FieldName(), QStringLiteral("Ordem"));
        QCOMPARE(d->Fields(2)->FieldName(), QStringLiteral("Campo"));
        QCOMPARE(d->Fields(2)->Size(), 70);

        const QStringList campos{"ID", "CST", "DESCR"};
        for (int i = 0; i < campos.size(); ++i) {
            d->Append();
            d->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(i);
            d->FieldByName(QStringLiteral("Campo"))->SetAsString(campos[i]);
            d->FieldByName(QStringLiteral("Sel"))->SetAsBoolean(campos[i] != u"ID");
            d->Post();
        }
        // The index is primary and unique: a second row of one order is refused.
        d->Append();
        d->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(1);
        d->FieldByName(QStringLiteral("Campo"))->SetAsString(QStringLiteral("OUTRO"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, d->Post());
        d->Cancel();
        QCOMPARE(d->RecordCount(), 3);

        TDialogResponder r;
        r.Then<TfrmBuscaUmRegistro>([&](TfrmBuscaUmRegistro *f) {
            if (AlternaMarca(f->cxgrdtvConsulta, QStringLiteral("Campo"), QStringLiteral("CST")))
                QTest::mouseClick(f->btnOk, Qt::LeftButton);
        });
        QCOMPARE(p.exec(), int(QDialog::Accepted));
        QVERIFY(r.Done());
        QCOMPARE(Valores(*d, QStringLiteral("Campo"), true), QStringList{"DESCR"});

        p.FinalizaSelecao();
        QVERIFY(!d->Active());
    }

    // The period check compares the edit text with the blank mask and keeps
    // its alternation in the picker's Tag.
    void dataVazia_data()
    {
        QTest::addColumn<bool>("apagada");
        QTest::newRow("date set to none") << false;
        QTest::newRow("typed date deleted") << true;
    }
    void dataVazia()
    {
        QFETCH(bool, apagada);
        auto *picker = new TDatePicker;
        TelaTeste t(picker);
        QVERIFY(t.Ativa());
        picker->SetDate(QDate(2024, 3, 5));
        QCOMPARE(picker->EditText(), QStringLiteral("05/03/2024"));
        if (apagada) {
            picker->Edit()->setFocus();
            picker->Edit()->selectAll();
            QTest::keyClick(picker->Edit(), Qt::Key_Delete);
        } else {
            picker->SetDate(QDate());
            QCOMPARE(picker->Text(), QString());
        }
        QCOMPARE(picker->EditText(), QStringLiteral("  /  /    "));

        QCOMPARE(picker->Tag(), 0);
        picker->SetTag(1);
        QCOMPARE(picker->Tag(), 1);
    }

    // The text export asks for its file here and reads edtArquivo after OK.
    void arquivoExportacao()
    {
        TfrmBuscaDiretorioExportacao d;
        TDialogResponder r;
        r.Then<TfrmBuscaDiretorioExportacao>([](TfrmBuscaDiretorioExportacao *f) {
            f->edtArquivo->setText(QStringLiteral("/tmp/saida.txt"));
            QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QVERIFY(r.Done());
        QCOMPARE(d.edtArquivo->text(), QStringLiteral("/tmp/saida.txt"));
    }
};

OMBRIL_TEST(TestServicosComponentes)
#include "tst_ServicosComponentes.moc"
