#include "ControlesTela.h"
#include "DBCheckBox.h"
#include "DatePicker.h"
#include "EConvertError.h"
#include "EditNumero.h"
#include "EditSelRegistro.h"
#include "MAEdit.h"
#include "TCalculadora.h"
#include "TDBLookupComboBox.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TEstadoControles.h"
#include "TField.h"
#include "TJvDBLookupEdit.h"
#include "TRadioGroup.h"
#include "TestRegistry.h"
#include "Variants.h"
#include "cxCurrencyCalcEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The control-state text of a container's controls: its exact form, the
// walk's order and the look-up of an entry by its whole name.

namespace
{

template <class T> T *Novo(QWidget *pai, const char *nome)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QListWidget *ListaMarcada(QWidget *pai, const char *nome, const QList<bool> &marcas)
{
    auto *l = Novo<QListWidget>(pai, nome);
    for (int i = 0; i < marcas.size(); ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("Tipo %1").arg(i), l);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(marcas[i] ? Qt::Checked : Qt::Unchecked);
    }
    return l;
}

using F = TEstadoControles::TForma;

// A list of groups for the lookup controls: 1 Um, 2 Dois, 3 Tres.
struct TListaGrupos {
    TDataSet ds;
    TDataSource fonte;
    TListaGrupos()
    {
        ds.FieldDefs().Add(QStringLiteral("GRUPO"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        ds.CreateDataSet();
        const char *nomes[] = {"Um", "Dois", "Tres"};
        for (int i = 0; i < 3; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(i + 1);
            ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QLatin1String(nomes[i]));
            ds.Post();
        }
        fonte.SetDataSet(&ds);
    }
};

// A panel with a radio group of three items, a lookup combo box, a lookup
// edit and a record lookup, on a shown form.
struct TPainelEscolhas {
    TListaGrupos lista;
    QWidget form;
    QWidget *pnl;
    TRadioGroup *rdg;
    TDBLookupComboBox *lkp;
    TJvDBLookupEdit *jvl;
    TEditSelRegistro *esr;
    TPainelEscolhas()
    {
        form.setObjectName(QStringLiteral("frmTeste"));
        pnl = Novo<QWidget>(&form, "pnlFiltro");
        (new QVBoxLayout(&form))->addWidget(pnl);
        auto *layout = new QVBoxLayout(pnl);
        rdg = Novo<TRadioGroup>(pnl, "rdgTipo");
        rdg->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        lkp = Novo<TDBLookupComboBox>(pnl, "lkpGrupo");
        lkp->SetKeyField(QStringLiteral("GRUPO"));
        lkp->SetListField(QStringLiteral("NOME"));
        lkp->SetListSource(&lista.fonte);
        jvl = Novo<TJvDBLookupEdit>(pnl, "jvlGrupo");
        jvl->SetKeyField(QStringLiteral("GRUPO"));
        jvl->SetListField(QStringLiteral("NOME"));
        jvl->SetListSource(&lista.fonte);
        esr = Novo<TEditSelRegistro>(pnl, "esrMarca");
        for (QWidget *w : std::initializer_list<QWidget *>{rdg, lkp, jvl, esr})
            layout->addWidget(w);
        form.resize(400, 300);
        form.show();
        QApplication::setActiveWindow(&form);
    }
    QAbstractButton *Botao(int i) const { return rdg->findChildren<QRadioButton *>().at(i); }
};

} // namespace

class TestEstadoControles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegistraControlesTela(); }

    void writesEachKindExactly_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("esperado");
        // An edit with "01" then a ticked check box; a check-list box; a
        // date picker on 5 March 2024; a combo box on its second item; a
        // spin box; a memo of two lines; a list box of two items; a radio
        // button and a month/year edit (written for scheduled reports only).
        const QString comum =
            QStringLiteral("edtIni||01;;chkAtivo||True;;%1cbxTipo||1;;speQtd||7;;"
                           "memObs||a\r\nb;;lstItens||x\r\ny\r\n;;dtp||05/03/2024;;");
        QTest::newRow("screen") << int(F::Tela)
                                << comum.arg(
                                       QStringLiteral("clbTipos[0]||False;;clbTipos[1]||True;;"));
        QTest::newRow("scheduled report")
            << int(F::Agenda)
            << comum.arg(QStringLiteral("clbTipos[Tipo 0]||False;;clbTipos[Tipo 1]||True;;")) +
                   QStringLiteral("rdbSim||True;;meaMes||03/2024;;");
    }
    void writesEachKindExactly()
    {
        QFETCH(int, forma);
        QFETCH(QString, esperado);
        QWidget form;
        form.setObjectName(QStringLiteral("frmTeste"));
        auto *pnl = Novo<QWidget>(&form, "pnlFiltro");
        Novo<QLineEdit>(pnl, "edtIni")->setText(QStringLiteral("01"));
        Novo<QCheckBox>(pnl, "chkAtivo")->setChecked(true);
        ListaMarcada(pnl, "clbTipos", {false, true});
        auto *cbx = Novo<QComboBox>(pnl, "cbxTipo");
        cbx->addItems({QStringLiteral("A"), QStringLiteral("B")});
        cbx->setCurrentIndex(1);
        Novo<QSpinBox>(pnl, "speQtd")->setValue(7);
        Novo<QPlainTextEdit>(pnl, "memObs")->setPlainText(QStringLiteral("a\nb"));
        Novo<QListWidget>(pnl, "lstItens")->addItems({QStringLiteral("x"), QStringLiteral("y")});
        Novo<TDatePicker>(pnl, "dtp")->SetDate(QDate(2024, 3, 5));
        Novo<QRadioButton>(pnl, "rdbSim")->setChecked(true);
        Novo<TMesAnoEdit>(pnl, "meaMes")->SetText(QStringLiteral("03/2024"));
        form.show();
        QString config;
        TEstadoControles::Monta(pnl, F(forma), config);
        QCOMPARE(config, esperado);
    }

    // A radio group is one control holding its item index (its buttons
    // are not walked); the lookup combo box writes its key; the lookup
    // edit its key too, for scheduled reports only; the record lookup its
    // Text. Each reads back onto the same control.
    void choiceControlsWriteAndReadTheirOwnValue_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("outro");
        QTest::addColumn<QString>("jvlLido");
        QTest::newRow("screen") << int(F::Tela) << "rdgTipo||1;;lkpGrupo||2;;esrMarca||VW;;"
                                << "rdgTipo||2;;lkpGrupo||3;;jvlGrupo||1;;esrMarca||ABC;;"
                                << "2";
        QTest::newRow("scheduled report")
            << int(F::Agenda) << "rdgTipo||1;;lkpGrupo||2;;jvlGrupo||2;;esrMarca||VW;;"
            << "rdgTipo||2;;lkpGrupo||3;;jvlGrupo||1;;esrMarca||ABC;;"
            << "1";
    }
    void choiceControlsWriteAndReadTheirOwnValue()
    {
        QFETCH(int, forma);
        QFETCH(QString, esperado);
        QFETCH(QString, outro);
        QFETCH(QString, jvlLido);
        TPainelEscolhas p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.form));
        // The user clicks the second button, steps the combo box to its
        // second row and types the name of group 2.
        QTest::mouseClick(p.Botao(1), Qt::LeftButton, {}, QPoint(8, p.Botao(1)->height() / 2));
        p.lkp->setFocus();
        QTest::keyClick(p.lkp, Qt::Key_Down);
        QTest::keyClick(p.lkp, Qt::Key_Down);
        QTest::keyClicks(p.jvl, QStringLiteral("Dois"));
        p.esr->SetText(QStringLiteral("VW"));
        QCOMPARE(p.rdg->ItemIndex(), 1);
        QCOMPARE(p.lkp->KeyValue().toInt(), 2);
        QCOMPARE(p.jvl->LookupValue(), QStringLiteral("2"));

        QString config;
        TEstadoControles::Monta(p.pnl, F(forma), config);
        QCOMPARE(config, esperado);

        TEstadoControles::Aplica(p.pnl, F(forma), outro);
        QCOMPARE(p.rdg->ItemIndex(), 2);
        QVERIFY(p.Botao(2)->isChecked());
        QVERIFY(!p.Botao(1)->isChecked());
        QCOMPARE(p.lkp->KeyValue().toInt(), 3);
        QCOMPARE(p.lkp->currentText(), QStringLiteral("Tres"));
        // A screen's settings leave the lookup edit alone.
        QCOMPARE(p.jvl->LookupValue(), jvlLido);
        QCOMPARE(p.esr->Text(), QStringLiteral("ABC"));

        // What was written reads back as it was.
        TEstadoControles::Aplica(p.pnl, F(forma), config);
        QCOMPARE(p.rdg->ItemIndex(), 1);
        QCOMPARE(p.lkp->KeyValue().toInt(), 2);
        QCOMPARE(p.jvl->LookupValue(), QStringLiteral("2"));
        QCOMPARE(p.jvl->text(), QStringLiteral("Dois"));
        QCOMPARE(p.esr->Text(), QStringLiteral("VW"));
    }

    void emptyChoicesReadBackEmpty()
    {
        TPainelEscolhas p;
        QString config;
        TEstadoControles::Monta(p.pnl, F::Agenda, config);
        QCOMPARE(config, QStringLiteral("rdgTipo||-1;;lkpGrupo||;;jvlGrupo||;;esrMarca||;;"));
        QTest::mouseClick(p.Botao(0), Qt::LeftButton, {}, QPoint(8, p.Botao(0)->height() / 2));
        p.lkp->SetKeyValue(1);
        p.jvl->SetLookupValue(QStringLiteral("1"));
        TEstadoControles::Aplica(p.pnl, F::Agenda, config);
        QCOMPARE(p.rdg->ItemIndex(), -1);
        QVERIFY(VarIsNull(p.lkp->KeyValue()));
        QCOMPARE(p.lkp->currentIndex(), -1);
        QCOMPARE(p.jvl->LookupValue(), QString());
        // An index that is no number stops the restore there.
        QVERIFY_THROWS_EXCEPTION(
            EConvertError,
            TEstadoControles::Aplica(p.pnl, F::Tela, QStringLiteral("rdgTipo||x;;")));
    }

    // Which controls are kept follows the kinds of the text: a month/year
    // edit is kept by its own visible flag, also on a tab page not in
    // front, but not when it is hidden itself; a data-aware check box and
    // the money edit are of no kind the text keeps, written or read.
    void keptByKindAndByTheirOwnVisibleFlag_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("esperado");
        // The number edit is an edit: kept as the text it shows.
        QTest::newRow("screen") << int(F::Tela) << "edtNumero||%1;;";
        QTest::newRow("scheduled report") << int(F::Agenda) << "edtNumero||%1;;meaFim||04/2024;;";
    }
    void keptByKindAndByTheirOwnVisibleFlag()
    {
        QFETCH(int, forma);
        QFETCH(QString, esperado);
        // The check box shows a field of a dataset row.
        TDataSet dados;
        dados.FieldDefs().Add(QStringLiteral("ATIVO"), ftString, 1);
        dados.CreateDataSet();
        dados.Append();
        dados.FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("N"));
        dados.Post();
        TDataSource fonte;
        fonte.SetDataSet(&dados);
        QWidget form;
        auto *pnl = Novo<QWidget>(&form, "pnlFiltro");
        (new QVBoxLayout(&form))->addWidget(pnl);
        auto *layout = new QVBoxLayout(pnl);
        auto *dbc = Novo<TDBCheckBox>(pnl, "dbcAtivo");
        dbc->ValueChecked = QStringLiteral("S");
        dbc->ValueUnchecked = QStringLiteral("N");
        dbc->SetDataSource(&fonte);
        dbc->SetDataField(QStringLiteral("ATIVO"));
        auto *moeda = Novo<TcxMoedaEdit>(pnl, "cmeValor");
        auto *numero = Novo<TEditNumero>(pnl, "edtNumero");
        auto *abas = Novo<QTabWidget>(pnl, "pgcFiltro");
        for (QWidget *w : {static_cast<QWidget *>(dbc), static_cast<QWidget *>(moeda),
                           static_cast<QWidget *>(numero), static_cast<QWidget *>(abas)})
            layout->addWidget(w);
        auto *frente = new QWidget;
        frente->setObjectName(QStringLiteral("tabGeral"));
        auto *atras = new QWidget;
        atras->setObjectName(QStringLiteral("tabPeriodo"));
        auto *mesFim = Novo<TMesAnoEdit>(atras, "meaFim");
        auto *mesOculto = Novo<TMesAnoEdit>(atras, "meaOculto");
        mesOculto->hide();
        abas->addTab(frente, QStringLiteral("Geral"));
        abas->addTab(atras, QStringLiteral("Período"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        QCOMPARE(abas->currentWidget(), frente);

        // The user ticks the box, types the amount, the number and the
        // months (the page of the months then goes back behind).
        QVERIFY(!dbc->isChecked());
        QTest::mouseClick(dbc, Qt::LeftButton, {}, QPoint(6, dbc->height() / 2));
        QVERIFY(dbc->isChecked());
        QCOMPARE(dados.FieldByName(QStringLiteral("ATIVO"))->AsString(), QStringLiteral("S"));
        moeda->setFocus();
        QTest::keyClicks(moeda, QStringLiteral("1050"));
        QCOMPARE(moeda->Value(), 10.5);
        numero->setFocus();
        QTest::keyClicks(numero, QStringLiteral("12"));
        abas->setCurrentWidget(atras);
        mesFim->SetText(QStringLiteral("04/2024"));
        mesOculto->SetText(QStringLiteral("05/2024"));
        abas->setCurrentWidget(frente);
        QVERIFY(!mesFim->isVisible());

        QVERIFY(numero->text().startsWith(QLatin1String("12")));

        QString config;
        TEstadoControles::Monta(pnl, F(forma), config);
        QCOMPARE(config, esperado.arg(numero->text()));

        // Read back: the two of no kind keep their state, the box the
        // state of its field.
        TEstadoControles::Aplica(
            pnl, F(forma),
            QStringLiteral("dbcAtivo||False;;cmeValor||99;;edtNumero||7;;meaFim||06/2024;;"));
        QVERIFY(dbc->isChecked());
        QCOMPARE(dados.FieldByName(QStringLiteral("ATIVO"))->AsString(), QStringLiteral("S"));
        QCOMPARE(moeda->Value(), 10.5);
        QCOMPARE(numero->text(), QStringLiteral("7"));
        QCOMPARE(mesFim->currentText(),
                 forma == int(F::Agenda) ? QStringLiteral("06/2024") : QStringLiteral("04/2024"));
    }

    void walksContainersDepthFirstAndOnlyInside()
    {
        QWidget form;
        auto *pnl = Novo<QWidget>(&form, "pnl");
        Novo<QLineEdit>(pnl, "edtA")->setText(QStringLiteral("a"));
        auto *grp = Novo<QGroupBox>(pnl, "grp");
        Novo<QLineEdit>(grp, "edtB")->setText(QStringLiteral("b"));
        auto *abas = Novo<QTabWidget>(pnl, "pgc");
        auto *aba = new QWidget;
        aba->setObjectName(QStringLiteral("tabUm"));
        abas->addTab(aba, QStringLiteral("Um"));
        Novo<QLineEdit>(aba, "edtC")->setText(QStringLiteral("c"));
        Novo<QLineEdit>(pnl, "edtD")->setText(QStringLiteral("d"));
        // Outside the panel: never written.
        Novo<QLineEdit>(&form, "edtFora")->setText(QStringLiteral("x"));
        QString config;
        TEstadoControles::Monta(pnl, F::Tela, config);
        QCOMPARE(config, QStringLiteral("edtA||a;;edtB||b;;edtC||c;;edtD||d;;"));
    }

    void findsAnEntryByItsWholeName_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor"); // "<null>": no entry
        QTest::newRow("a longer name first is not taken") << "edtData||1;;Data||2;;"
                                                          << "Data"
                                                          << "2";
        QTest::newRow("only a longer name") << "edtData||1;;"
                                            << "Data"
                                            << "<null>";
        QTest::newRow("first entry") << "Data||2;;edtData||1;;"
                                     << "Data"
                                     << "2";
        QTest::newRow("name inside a value") << "edtX||Data||9;;"
                                             << "Data"
                                             << "<null>";
        QTest::newRow("empty value") << "a||;;b||2;;"
                                     << "a"
                                     << "";
        QTest::newRow("value ends at the first ;;") << "a||x;;y;;"
                                                    << "a"
                                                    << "x";
    }
    void findsAnEntryByItsWholeName()
    {
        QFETCH(QString, config);
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        const QString v = TEstadoControles::Valor(config, nome);
        QCOMPARE(v.isNull() ? QStringLiteral("<null>") : v, valor);
    }

    void readsBackOntoTheControls()
    {
        QWidget form;
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *edt = Novo<QLineEdit>(pnl, "edtData");
        auto *data = Novo<TDatePicker>(pnl, "Data");
        auto *chk = Novo<QCheckBox>(pnl, "chk");
        auto *clb = ListaMarcada(pnl, "clb", {true, false});
        auto *lst = Novo<QListWidget>(pnl, "lst");
        lst->addItem(QStringLiteral("velho"));
        auto *mem = Novo<QPlainTextEdit>(pnl, "mem");
        auto *sem = Novo<QLineEdit>(pnl, "edtSemEntrada");
        sem->setText(QStringLiteral("fica"));
        TEstadoControles::Aplica(pnl, F::Tela,
                                 QStringLiteral("edtData||01/01/2020;;Data||05/03/2024;;chk||true;;"
                                                "clb[0]||False;;clb[1]||True;;mem||l1\r\nl2;;"));
        QCOMPARE(edt->text(), QStringLiteral("01/01/2020"));
        QCOMPARE(data->Date(), QDate(2024, 3, 5));
        // Only "True" exactly ticks.
        QVERIFY(!chk->isChecked());
        QCOMPARE(clb->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(clb->item(1)->checkState(), Qt::Checked);
        QCOMPARE(mem->toPlainText(), QStringLiteral("l1\nl2"));
        QCOMPARE(sem->text(), QStringLiteral("fica"));
        // A screen's list box without an entry is emptied.
        QCOMPARE(lst->count(), 0);
    }

    // A radio index the group does not have is skipped, in both forms of
    // the text: the group keeps its item and the controls after it are
    // read all the same.
    void aRadioIndexTheGroupLacksIsSkipped_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("indice");
        QTest::newRow("screen, past the last") << int(F::Tela) << "3";
        QTest::newRow("report, past the last") << int(F::Agenda) << "7";
        QTest::newRow("screen, below none") << int(F::Tela) << "-2";
    }
    void aRadioIndexTheGroupLacksIsSkipped()
    {
        QFETCH(int, forma);
        QFETCH(QString, indice);
        QWidget form;
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *rdg = Novo<TRadioGroup>(pnl, "rdg");
        rdg->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        rdg->SetItemIndex(1);
        auto *edt = Novo<QLineEdit>(pnl, "edt");
        TEstadoControles::Aplica(pnl, F(forma), QStringLiteral("rdg||%1;;edt||novo;;").arg(indice));
        QCOMPARE(rdg->ItemIndex(), 1);
        QCOMPARE(edt->text(), QStringLiteral("novo"));
        TEstadoControles::Aplica(pnl, F(forma), QStringLiteral("rdg||2;;"));
        QCOMPARE(rdg->ItemIndex(), 2);
    }

    void unreadableValues_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("erro");
        QTest::newRow("combo index") << int(F::Tela) << "cbx||x;;" << true;
        QTest::newRow("spin value") << int(F::Agenda) << "spe||1,5;;" << true;
        QTest::newRow("screen date skipped") << int(F::Tela) << "dtp||31/02/2024;;" << false;
        QTest::newRow("report date raises") << int(F::Agenda) << "dtp||31/02/2024;;" << true;
    }
    void unreadableValues()
    {
        QFETCH(int, forma);
        QFETCH(QString, config);
        QFETCH(bool, erro);
        QWidget form;
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *edt = Novo<QLineEdit>(pnl, "edt");
        auto *cbx = Novo<QComboBox>(pnl, "cbx");
        cbx->addItems({QStringLiteral("A"), QStringLiteral("B")});
        Novo<QSpinBox>(pnl, "spe");
        auto *dtp = Novo<TDatePicker>(pnl, "dtp");
        dtp->SetDate(QDate(2024, 1, 10));
        bool levantou = false;
        try {
            TEstadoControles::Aplica(pnl, F(forma), config + QStringLiteral("edt||novo;;"));
        } catch (const EConvertError &) {
            levantou = true;
        }
        QCOMPARE(levantou, erro);
        // The control before the bad one took its value.
        QCOMPARE(edt->text(), QStringLiteral("novo"));
        QCOMPARE(dtp->Date(), QDate(2024, 1, 10));
    }
};

OMBRIL_TEST(TestEstadoControles)
#include "tst_EstadoControles.moc"
