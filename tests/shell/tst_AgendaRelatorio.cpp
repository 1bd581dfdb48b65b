#include "../functions/FuncoesTeste.h"
#include "ControlesTela.h"
#include "DatePicker.h"
#include "DialogResponder.h"
#include "EditSelRegistro.h"
#include "Exception.h"
#include "TDBLookupComboBox.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TJvDBLookupEdit.h"
#include "TRadioGroup.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A report panel saved as a scheduled report, restored, and its period
// moved forward, on the general-function module against a real server.

namespace
{

template <class T> T *Novo(QWidget *pai, const char *nome)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// A report form: panel pnlFiltro with a start and end date, an edit and a
// check box; a page control inside it whose tab holds another pair; and a
// second panel with a date that is never the report's.
struct TFormRelatorio {
    QWidget form;
    QWidget *pnl;
    TDatePicker *dtpIni, *dtpFim, *dtpIniAba, *dtpFimAba, *dtpOutro;
    QLineEdit *edtCliente;
    QCheckBox *chkResumo;

    TFormRelatorio()
    {
        form.setObjectName(QStringLiteral("frmRelVendas"));
        pnl = Novo<QWidget>(&form, "pnlFiltro");
        dtpIni = Novo<TDatePicker>(pnl, "dtpIni");
        dtpFim = Novo<TDatePicker>(pnl, "dtpFim");
        edtCliente = Novo<QLineEdit>(pnl, "edtCliente");
        chkResumo = Novo<QCheckBox>(pnl, "chkResumo");
        auto *abas = Novo<QTabWidget>(pnl, "pgcFiltro");
        auto *aba = new QWidget;
        aba->setObjectName(QStringLiteral("tabPeriodo"));
        abas->addTab(aba, QStringLiteral("Período"));
        dtpIniAba = Novo<TDatePicker>(aba, "dtpIniEntrega");
        dtpFimAba = Novo<TDatePicker>(aba, "dtpFimEntrega");
        auto *outro = Novo<QWidget>(&form, "pnlOutro");
        dtpOutro = Novo<TDatePicker>(outro, "dtpIniOutro");
        for (TDatePicker *d : {dtpIni, dtpFim, dtpIniAba, dtpFimAba, dtpOutro})
            d->Clear();
    }
};

// A report form whose panel holds a radio group, a lookup combo box and a
// lookup edit over the groups 1 Um, 2 Dois and 3 Tres, and a record lookup.
struct TFormEscolhas {
    TDataSet grupos;
    TDataSource fonte;
    QWidget form;
    QWidget *pnl;
    TRadioGroup *rdgOrdem;
    TDBLookupComboBox *lkpGrupo;
    TJvDBLookupEdit *jvlGrupo;
    TEditSelRegistro *esrMarca;

    TFormEscolhas()
    {
        grupos.FieldDefs().Add(QStringLiteral("GRUPO"), ftInteger);
        grupos.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        grupos.CreateDataSet();
        const char *nomes[] = {"Um", "Dois", "Tres"};
        for (int i = 0; i < 3; ++i) {
            grupos.Append();
            grupos.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(i + 1);
            grupos.FieldByName(QStringLiteral("NOME"))->SetAsString(QLatin1String(nomes[i]));
            grupos.Post();
        }
        fonte.SetDataSet(&grupos);
        form.setObjectName(QStringLiteral("frmRelGrupos"));
        pnl = Novo<QWidget>(&form, "pnlFiltro");
        (new QVBoxLayout(&form))->addWidget(pnl);
        auto *layout = new QVBoxLayout(pnl);
        rdgOrdem = Novo<TRadioGroup>(pnl, "rdgOrdem");
        rdgOrdem->SetItems(
            {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor")});
        lkpGrupo = Novo<TDBLookupComboBox>(pnl, "lkpGrupo");
        jvlGrupo = Novo<TJvDBLookupEdit>(pnl, "jvlGrupo");
        lkpGrupo->SetKeyField(QStringLiteral("GRUPO"));
        lkpGrupo->SetListField(QStringLiteral("NOME"));
        lkpGrupo->SetListSource(&fonte);
        jvlGrupo->SetKeyField(QStringLiteral("GRUPO"));
        jvlGrupo->SetListField(QStringLiteral("NOME"));
        jvlGrupo->SetListSource(&fonte);
        esrMarca = Novo<TEditSelRegistro>(pnl, "esrMarca");
        layout->addWidget(rdgOrdem);
        layout->addWidget(lkpGrupo);
        layout->addWidget(jvlGrupo);
        layout->addWidget(esrMarca);
        form.resize(400, 300);
        form.show();
        QApplication::setActiveWindow(&form);
    }
    QRadioButton *Botao(int i) const { return rdgOrdem->findChildren<QRadioButton *>().at(i); }
    // The user picks the group named `nome` in both lookups.
    void Escolhe(const QString &nome)
    {
        lkpGrupo->setFocus();
        QTest::keyClick(lkpGrupo, Qt::Key_Home);
        for (int i = 0; i < lkpGrupo->count() && lkpGrupo->currentText() != nome; ++i)
            QTest::keyClick(lkpGrupo, Qt::Key_Down);
        jvlGrupo->setFocus();
        jvlGrupo->selectAll();
        QTest::keyClicks(jvlGrupo, nome);
    }
};

} // namespace

class TestAgendaRelatorio : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    QString Coluna(const char *coluna, int menu = 900, int contador = 1)
    {
        return t
            ->Valor(QStringLiteral("select %1 from GER_AGENDAMENTO where MENU = %2 and "
                                   "CONTADOR = %3")
                        .arg(QLatin1String(coluna))
                        .arg(menu)
                        .arg(contador))
            .toString();
    }

private slots:
    void initTestCase() { RegistraControlesTela(); }

    void init()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QStringLiteral("SELECT 1;")));
        t->CriaModulos();
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(2);
        Aplicacao->SetUsuario(7);
    }
    void cleanup() { t.reset(); }

    void savingInsertsThenKeepsTheSchedule()
    {
        TFormRelatorio r;
        r.dtpIni->SetDate(QDate(2024, 3, 1));
        r.dtpFim->SetDate(QDate(2024, 3, 31));
        r.edtCliente->setText(QStringLiteral("42"));
        r.chkResumo->setChecked(true);
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        t->funcoes->GravaAgenda(&r.form, r.pnl, true, 1, 900, QStringLiteral("btnGerar"));

        QCOMPARE(Coluna("CONFIGURACAO"),
                 QStringLiteral("dtpIni||01/03/2024;;dtpFim||31/03/2024;;edtCliente||42;;"
                                "chkResumo||True;;dtpIniEntrega||;;dtpFimEntrega||;;"));
        QCOMPARE(t->Valor(QStringLiteral(
                              "select FORMULARIO||'/'||PANEL||'/'||BOTAO||'/'||EMPRESA||'/'||"
                              "REVENDA||'/'||USUARIO||'/'||SITUACAO||'/'||FREQUENCIA||'/'||"
                              "DIA_GERACAO||'/'||DIRETORIO||'/'||PERIODO from GER_AGENDAMENTO"))
                     .toString(),
                 QStringLiteral("frmRelVendas/pnlFiltro/btnGerar/1/2/7/A/M/1/C:\\/AU"));
        QCOMPARE(Coluna("PROGRAMA"), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // The current time of day, on no date of its own: between the
        // test's readings of the clock, on the day of one of them, as
        // midnight may pass between them.
        const QTime hora = QTime::fromString(
            t->Valor(QStringLiteral("select strftime('%H:%M:%S', HORA_GERACAO) from "
                                    "GER_AGENDAMENTO"))
                .toString(),
            QStringLiteral("HH:mm:ss"));
        const QDateTime depois = QDateTime::currentDateTime();
        const auto entre = [&](const QDate &dia) {
            const QDateTime quando(dia, hora);
            return quando >= antes && quando <= depois;
        };
        QVERIFY2(hora.isValid() && (entre(antes.date()) || entre(depois.date())),
                 qPrintable(hora.toString()));
        QCOMPARE(
            t->Valor(QStringLiteral("select date(HORA_GERACAO) from GER_AGENDAMENTO")).toString(),
            QStringLiteral("1899-12-30"));

        // The user changes the schedule; saving again keeps it.
        auto db = t->Banco();
        db->Execute(QStringLiteral("update GER_AGENDAMENTO set FREQUENCIA = 'S', DIA_GERACAO = "
                                   "'5', DIRETORIO = '/rel', PERIODO = 'ME', SITUACAO = 'I'"));
        r.edtCliente->setText(QStringLiteral("43"));
        t->funcoes->GravaAgenda(&r.form, r.pnl, true, 1, 900, QStringLiteral("btnGerar"));
        QCOMPARE(t->Valor(QStringLiteral("select FREQUENCIA||DIA_GERACAO||DIRETORIO||PERIODO||"
                                         "SITUACAO from GER_AGENDAMENTO"))
                     .toString(),
                 QStringLiteral("S5/relMEA"));
        QVERIFY(Coluna("CONFIGURACAO").contains(QLatin1String("edtCliente||43;;")));
    }

    // The radio group as its item index, the lookups as their keys, the
    // record lookup as its text; restored, each shows its own choice again.
    void choiceControlsComeBackFromTheSchedule()
    {
        TFormEscolhas r;
        QVERIFY(QTest::qWaitForWindowExposed(&r.form));
        QTest::mouseClick(r.Botao(1), Qt::LeftButton, {}, QPoint(8, r.Botao(1)->height() / 2));
        r.Escolhe(QStringLiteral("Dois"));
        r.esrMarca->SetText(QStringLiteral("VW"));
        t->funcoes->GravaAgenda(&r.form, r.pnl, true, 1, 900, QStringLiteral("btnGerar"));
        QCOMPARE(Coluna("CONFIGURACAO"),
                 QStringLiteral("rdgOrdem||1;;lkpGrupo||2;;jvlGrupo||2;;esrMarca||VW;;"));

        QTest::mouseClick(r.Botao(2), Qt::LeftButton, {}, QPoint(8, r.Botao(2)->height() / 2));
        r.Escolhe(QStringLiteral("Tres"));
        r.esrMarca->SetText(QStringLiteral("ABC"));
        QCOMPARE(r.jvlGrupo->LookupValue(), QStringLiteral("3"));
        t->funcoes->RestauraAgenda(&r.form, r.pnl, 1, 900);
        QCOMPARE(r.rdgOrdem->ItemIndex(), 1);
        QVERIFY(r.Botao(1)->isChecked() && !r.Botao(2)->isChecked());
        QCOMPARE(r.lkpGrupo->KeyValue().toInt(), 2);
        QCOMPARE(r.lkpGrupo->currentText(), QStringLiteral("Dois"));
        QCOMPARE(r.jvlGrupo->LookupValue(), QStringLiteral("2"));
        QCOMPARE(r.jvlGrupo->text(), QStringLiteral("Dois"));
        QCOMPARE(r.esrMarca->Text(), QStringLiteral("VW"));
    }

    // Without its panel there are no settings to save: refused, and no row
    // is written; deleting needs no panel.
    void savingWithoutThePanelIsRefused()
    {
        TFormRelatorio r;
        QVERIFY_THROWS_EXCEPTION(Exception, t->funcoes->GravaAgenda(&r.form, nullptr, true, 1, 900,
                                                                    QStringLiteral("btnGerar")));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from GER_AGENDAMENTO")).toInt(), 0);
        t->funcoes->GravaAgenda(&r.form, r.pnl, true, 1, 900, QStringLiteral("btnGerar"));
        t->funcoes->GravaAgenda(&r.form, nullptr, false, 1, 900, QStringLiteral("btnGerar"));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from GER_AGENDAMENTO")).toInt(), 0);
    }

    void savingOffDeletesTheRowOnly()
    {
        TFormRelatorio r;
        t->funcoes->GravaAgenda(&r.form, r.pnl, true, 1, 900, QStringLiteral("btnGerar"));
        t->funcoes->GravaAgenda(&r.form, r.pnl, true, 2, 900, QStringLiteral("btnGerar"));
        t->funcoes->GravaAgenda(&r.form, r.pnl, false, 1, 900, QStringLiteral("btnGerar"));
        // A missing row: nothing happens.
        t->funcoes->GravaAgenda(&r.form, r.pnl, false, 3, 900, QStringLiteral("btnGerar"));
        QCOMPARE(t->Valor(QStringLiteral("select group_concat(CONTADOR) from GER_AGENDAMENTO"))
                     .toString(),
                 QStringLiteral("2"));
    }

    void restoringPutsTheSavedValuesBack_data()
    {
        QTest::addColumn<QString>("processo");
        QTest::addColumn<int>("esperado");
        QTest::newRow("process") << "15" << 15;
        QTest::newRow("null process") << "NULL" << -1;
    }
    void restoringPutsTheSavedValuesBack()
    {
        QFETCH(QString, processo);
        QFETCH(int, esperado);
        auto db = t->Banco();
        db->Execute(
            QStringLiteral("insert into GER_AGENDAMENTO (MENU, CONTADOR, PROCESSO, CONFIGURACAO) "
                           "values (900, 1, %1, 'edtCliente||77;;chkResumo||True;;"
                           "dtpIniEntrega||02/01/2025;;dtpIniOutro||01/01/2000;;')")
                .arg(processo));
        TFormRelatorio r;
        r.dtpFim->SetDate(QDate(2024, 6, 30));
        Aplicacao->SetProcessoAgenda(0);
        t->funcoes->RestauraAgenda(&r.form, r.pnl, 1, 900);
        QCOMPARE(Aplicacao->ProcessoAgenda(), esperado);
        QCOMPARE(r.edtCliente->text(), QStringLiteral("77"));
        QVERIFY(r.chkResumo->isChecked());
        QCOMPARE(r.dtpIniAba->Date(), QDate(2025, 1, 2));
        // No entry: unchanged; another panel's control: not touched.
        QCOMPARE(r.dtpFim->Date(), QDate(2024, 6, 30));
        QVERIFY(!r.dtpOutro->Date().isValid());

        // A missing row changes nothing.
        Aplicacao->SetProcessoAgenda(3);
        r.edtCliente->setText(QStringLiteral("1"));
        t->funcoes->RestauraAgenda(&r.form, r.pnl, 9, 900);
        QCOMPARE(Aplicacao->ProcessoAgenda(), 3);
        QCOMPARE(r.edtCliente->text(), QStringLiteral("1"));
    }

    // Dates relative to today so that each case means the same whatever
    // day it runs; the expected dates are worked by hand from the rules:
    // "elapsed" is today minus the previous run.
    void movingThePeriod_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<QDate>("ini");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QDate>("iniEsperado");
        QTest::addColumn<QDate>("fimEsperado");
        const QDate hoje = QDate::currentDate();
        // A previous run two whole months ago, in a month of its own.
        const QDate doisMeses = hoje.addMonths(-2);
        const QDate m0(doisMeses.year(), doisMeses.month(), 1);
        const QDate mesAtual(hoje.year(), hoje.month(), 1);
        const QDate fimAtual = mesAtual.addMonths(1).addDays(-1);
        const int dias = int(doisMeses.daysTo(hoje));

        QTest::newRow("AU moves every date by the days elapsed")
            << "AU" << 10 << QDate(2024, 3, 15) << QDate(2024, 3, 20) << QDate(2024, 3, 25)
            << QDate(2024, 3, 30);
        QTest::newRow("ME in the same month moves nothing")
            << "ME" << 0 << m0 << m0.addDays(5) << m0 << m0.addDays(5);
        QTest::newRow("ME two months later: whole months")
            << "ME" << dias << m0.addDays(14) << m0.addDays(19) << mesAtual << fimAtual;
        QTest::newRow("AC keeps the start, moves the end")
            << "AC" << dias << m0 << m0.addDays(3) << m0 << m0.addDays(3 + dias);
        QTest::newRow("MD: the end crosses months")
            << "MD" << dias << m0.addDays(10) << m0.addDays(12) << m0.addMonths(2)
            << m0.addDays(12 + dias);
        QTest::newRow("AD: the end stays in its year")
            << "AD" << 1 << QDate(2023, 6, 1) << QDate(2023, 6, 10) << QDate(2023, 6, 1)
            << QDate(2023, 6, 11);
        QTest::newRow("AD: the end crosses into another year")
            << "AD" << 1 << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QDate(2024, 1, 1)
            << QDate(2024, 1, 1);
        // 70 days are always two whole months: the end moved by them
        // (10/01/2024) is two months on, in another year.
        QTest::newRow("AM: a year for the start, whole months for the end")
            << "AM" << 70 << QDate(2023, 1, 1) << QDate(2023, 11, 1) << QDate(2024, 1, 1)
            << QDate(2024, 1, 31);
        QTest::newRow("unknown code") << "XX" << dias << m0 << m0 << m0 << m0;
    }
    void movingThePeriod()
    {
        QFETCH(QString, tipo);
        QFETCH(int, diasAtras);
        QFETCH(QDate, ini);
        QFETCH(QDate, fim);
        QFETCH(QDate, iniEsperado);
        QFETCH(QDate, fimEsperado);
        TFormRelatorio r;
        r.dtpIni->SetDate(ini);
        r.dtpFim->SetDate(fim);
        r.dtpIniAba->SetDate(ini);
        r.dtpFimAba->SetDate(fim);
        r.dtpOutro->SetDate(ini);
        // The previous run counted back from the day of the call, which
        // midnight may have moved since the rows were made.
        t->funcoes->AtualizaDatas(&r.form, r.pnl, tipo,
                                  QDate::currentDate().addDays(-diasAtras).startOfDay());
        QCOMPARE(r.dtpIni->Date(), iniEsperado);
        QCOMPARE(r.dtpFim->Date(), fimEsperado);
        // Inside a tab sheet on the panel: moved the same way.
        QCOMPARE(r.dtpIniAba->Date(), iniEsperado);
        QCOMPARE(r.dtpFimAba->Date(), fimEsperado);
        // On another panel: never.
        QCOMPARE(r.dtpOutro->Date(), ini);
    }

    // A caller that stamps the run with its own reading of the clock gives
    // that day: the dates move to it, not to the day the call reads, even
    // when midnight passed in between. Days far from any day the tests
    // run on, so that a move by the clock cannot match.
    void movingThePeriodToTheGivenDay_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QDate>("anterior");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QDate>("iniEsperado");
        QTest::addColumn<QDate>("fimEsperado");
        // 15/03 and 20/03 moved by the three days from 07/05 to 10/05.
        QTest::newRow("AU") << "AU" << QDate(2041, 5, 7) << QDate(2041, 5, 10) << QDate(2041, 3, 18)
                            << QDate(2041, 3, 23);
        // Two whole months from 10/03 to 10/05: the month of May.
        QTest::newRow("ME, two months later") << "ME" << QDate(2041, 3, 10) << QDate(2041, 5, 10)
                                              << QDate(2041, 5, 1) << QDate(2041, 5, 31);
        // The given day is in the previous run's month: nothing moves.
        QTest::newRow("ME, the same month") << "ME" << QDate(2041, 3, 2) << QDate(2041, 3, 30)
                                            << QDate(2041, 3, 15) << QDate(2041, 3, 20);
    }
    void movingThePeriodToTheGivenDay()
    {
        QFETCH(QString, tipo);
        QFETCH(QDate, anterior);
        QFETCH(QDate, hoje);
        QFETCH(QDate, iniEsperado);
        QFETCH(QDate, fimEsperado);
        TFormRelatorio r;
        for (TDatePicker *d : {r.dtpIni, r.dtpIniAba})
            d->SetDate(QDate(2041, 3, 15));
        for (TDatePicker *d : {r.dtpFim, r.dtpFimAba})
            d->SetDate(QDate(2041, 3, 20));
        t->funcoes->AtualizaDatas(&r.form, r.pnl, tipo, anterior.startOfDay(), hoje);
        QCOMPARE(r.dtpIni->Date(), iniEsperado);
        QCOMPARE(r.dtpFim->Date(), fimEsperado);
        // The containers of the panel move to the same day.
        QCOMPARE(r.dtpIniAba->Date(), iniEsperado);
        QCOMPARE(r.dtpFimAba->Date(), fimEsperado);
    }

    // A write the server refuses (a trigger that raises) is reported by the
    // module's handlers and answered false, the row left as it was; one it
    // takes is answered true.
    void aRefusedSaveAnswersFalse_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<bool>("gravar");
        QTest::addColumn<bool>("aceito");
        const QString existe = QStringLiteral(
            "insert into GER_AGENDAMENTO (MENU, CONTADOR, CONFIGURACAO, FREQUENCIA) values "
            "(900, 1, 'edtCliente||1;;', 'M');");
        const auto recusa = [](const char *quando) {
            return QStringLiteral("create trigger AGENDA_FECHADA before %1 on GER_AGENDAMENTO "
                                  "begin select raise(abort, 'agenda fechada'); end;")
                .arg(QLatin1String(quando));
        };
        QTest::newRow("a new row refused") << QString() << recusa("insert") << true << false;
        QTest::newRow("a change refused") << existe << recusa("update") << true << false;
        QTest::newRow("a deletion refused") << existe << recusa("delete") << false << false;
        QTest::newRow("a change taken") << existe << QString() << true << true;
        QTest::newRow("a deletion taken") << existe << QString() << false << true;
    }
    void aRefusedSaveAnswersFalse()
    {
        QFETCH(QString, linha);
        QFETCH(QString, gatilho);
        QFETCH(bool, gravar);
        QFETCH(bool, aceito);
        auto db = t->Banco();
        if (!linha.isEmpty())
            db->Execute(linha);
        if (!gatilho.isEmpty())
            db->Execute(gatilho);
        const QString consulta = QStringLiteral(
            "select group_concat(MENU||'/'||CONTADOR||'/'||CONFIGURACAO) from GER_AGENDAMENTO");
        const QString antes = t->Valor(consulta).toString();
        TFormRelatorio r;
        r.edtCliente->setText(QStringLiteral("42"));
        TDialogResponder usuario;
        QCOMPARE(
            t->funcoes->GravaAgenda(&r.form, r.pnl, gravar, 1, 900, QStringLiteral("btnGerar")),
            aceito);
        // Only a refusal shows the reconcile form.
        QCOMPARE(usuario.Seen(), aceito ? 0 : 1);
        if (aceito)
            QVERIFY(t->Valor(consulta).toString() != antes);
        else
            QCOMPARE(t->Valor(consulta).toString(), antes);
    }

    void noPreviousRunOrNoDateMovesNothing()
    {
        TFormRelatorio r;
        r.dtpIni->SetDate(QDate(2024, 3, 15));
        t->funcoes->AtualizaDatas(&r.form, r.pnl, QStringLiteral("AU"), QDateTime());
        t->funcoes->AtualizaDatas(&r.form, r.pnl, QStringLiteral("AU"),
                                  QDate(1899, 12, 30).startOfDay());
        QCOMPARE(r.dtpIni->Date(), QDate(2024, 3, 15));
        // An empty date stays empty.
        t->funcoes->AtualizaDatas(&r.form, r.pnl, QStringLiteral("AU"),
                                  QDate::currentDate().addDays(-3).startOfDay());
        QVERIFY(!r.dtpFim->Date().isValid());
        QCOMPARE(r.dtpIni->Date(), QDate(2024, 3, 18));
    }
};

OMBRIL_TEST(TestAgendaRelatorio)
#include "tst_AgendaRelatorio.moc"
