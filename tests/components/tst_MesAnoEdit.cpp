/*
 * Checks the month/year edit and its month picker from the user's side: the starting text and
 * size, the check made when focus leaves, stepping years and picking a month, Escape, where the
 * picker opens on the screen, and text that is not a number. Each GUI test creates the edit with
 * new, hands it to a TelaTeste and waits for Ativa before acting. Dialogs are answered by a
 * responder set up before the action that opens them. Mensagens records message dialogs and
 * answers mrOk. TDialogResponder runs a callback on the picker once it opens, and the test then
 * asks it whether the picker was handled.
 */
#include "CalMes.h"
#include "ComponentesTeste.h"
#include "DialogResponder.h"
#include "MAEdit.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace
{

// Answers the message dialogs, keeping what they said.
struct Mensagens {
    // Each message dialog the responder answers is appended here in the order shown, so a test can
    // check how many appeared and what each said.
    QList<TMessageDialog> vistas;
    // Declared after vistas, so the list is built before the lambda that captures this can be
    // called; returning mrOk answers every dialog as an OK click.
    TMessageDialogService::ScopedResponder responder{[this](const TMessageDialog &d) {
        vistas << d;
        return mrOk;
    }};
};

} // namespace

class TestMesAnoEdit : public QObject
{
    Q_OBJECT
private slots:
    void startsOnTheCurrentMonth()
    {
        // The month is read on both sides of the edit's making: midnight
        // may pass between.
        const auto mes = [](QDate dia) {
            // Zero-pads the month to two digits before the year, e.g. 3 March 2025 gives
            // "03/2025", the form the edit shows.
            return QStringLiteral("%1/%2").arg(dia.month(), 2, 10, QChar(u'0')).arg(dia.year());
        };
        const QDate antes = QDate::currentDate();
        TMesAnoEdit edit;
        const QDate depois = QDate::currentDate();
        QVERIFY2(edit.Text() == mes(antes) || edit.Text() == mes(depois), qPrintable(edit.Text()));
        // The edit's default size is fixed at 80 by 25.
        QCOMPARE(edit.size(), QSize(80, 25));
    }

    void leavingChecksTheMonthAndYear_data()
    {
        QTest::addColumn<QString>("texto");
        // aviso says whether leaving the edit with that text must raise exactly one warning.
        QTest::addColumn<bool>("aviso");
        QTest::newRow("valid") << "05/2024" << false;
        // Months 13 and 00 fall outside 1..12 and are refused like text with letters.
        QTest::newRow("month 13") << "13/2024" << true;
        QTest::newRow("month 00") << "00/2024" << true;
        QTest::newRow("letters") << "ab/cdef" << true;
    }
    void leavingChecksTheMonthAndYear()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aviso);
        auto *edit = new TMesAnoEdit;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        Mensagens m;
        edit->setFocus();
        // Selecting first makes the typed text replace the current month instead of joining it.
        edit->SelectAll();
        QTest::keyClicks(edit, texto);
        // Moving focus away is what runs the check.
        tela.Sai();
        // The text is kept as typed even when it is refused; the warning does not reset it.
        QCOMPARE(edit->Text(), texto);
        QCOMPARE(m.vistas.size(), aviso ? 1 : 0);
        if (aviso) {
            // The warning quotes the whole text in brackets, e.g. "[13/2024] não é um Mês/Ano
            // válido.", and is a warning, not an error.
            QCOMPARE(m.vistas[0].Text,
                     QStringLiteral("[") + texto + QStringLiteral("] não é um Mês/Ano válido."));
            QCOMPARE(m.vistas[0].Kind, mtWarning);
        }
    }

    void pickerSteps_data()
    {
        QTest::addColumn<QString>("inicial");
        // anos is a signed count of year clicks: positive uses the next-year button and negative
        // the previous one; mes is the month 1..12.
        QTest::addColumn<int>("anos");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("two years on, MAR") << "05/2024" << 2 << 3 << "03/2026";
        // Stepping back from 2000 crosses into 1999, and button 12 then gives "12/1999".
        QTest::newRow("one year back, DEZ") << "01/2000" << -1 << 12 << "12/1999";
        QTest::newRow("same year, JAN") << "07/2031" << 0 << 1 << "01/2031";
    }
    void pickerSteps()
    {
        QFETCH(QString, inicial);
        QFETCH(int, anos);
        QFETCH(int, mes);
        QFETCH(QString, texto);
        auto *edit = new TMesAnoEdit;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->SetText(inicial);
        QString ano;
        QString legenda;
        TDialogResponder usuario;
        // Runs once the picker opens: it reads the year label, clicks the year buttons, and then
        // clicks the month, which is the last action before the edit is checked.
        usuario.Then<TFCalMes>([&](TFCalMes *picker) {
            // The label is read before any click, so it must show the edit's starting year, e.g.
            // "2024" for "05/2024".
            ano = picker->LblAno->text();
            for (int i = 0; i < std::abs(anos); ++i)
                QTest::mouseClick(anos > 0 ? picker->BtnProxAno : picker->BtnAnoAnt,
                                  Qt::LeftButton);
            // BtnMes is indexed from 0, so month 3 is BtnMes[2].
            legenda = picker->BtnMes[mes - 1]->text();
            QTest::mouseClick(picker->BtnMes[mes - 1], Qt::LeftButton);
        });
        // A click on the line edit is what opens the picker.
        QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
        QVERIFY(usuario.Done());
        QCOMPARE(ano, inicial.mid(3));
        // The caption must match what NomeMes gives for the "mmm" format with the true flag, so
        // the buttons and NomeMes have to change together.
        QCOMPARE(legenda, TFCalMes::NomeMes(mes, QStringLiteral("mmm"), true));
        QCOMPARE(edit->Text(), texto);
    }

    void pickerTexts()
    {
        // Starts from the format settings ResetFormatSettings sets, so captions left by another
        // test cannot change the result.
        ResetFormatSettings();
        TFCalMes picker;
        picker.VData = QDate(2024, 5, 1);
        picker.FormShow();
        const char *const curtos[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(picker.BtnMes[i]->text(), QString::fromLatin1(curtos[i]));
        // Captions are three upper-case letters, while the tooltip holds the full lower-case name,
        // e.g. index 2 is "MAR" with tooltip "março".
        QCOMPARE(picker.BtnMes[2]->toolTip(), QStringLiteral("março"));
        QCOMPARE(picker.BtnAnoAnt->toolTip(), QStringLiteral("Ano anterior"));
        QCOMPARE(picker.BtnProxAno->toolTip(), QStringLiteral("Próximo ano"));
        QCOMPARE(picker.windowTitle(), QStringLiteral("Calendario"));
        // 187 by 172 is also the size that placement uses to work out the expected position.
        QCOMPARE(picker.size(), QSize(187, 172));
    }

    void escapeLeavesTheText()
    {
        auto *edit = new TMesAnoEdit;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->SetText(QStringLiteral("05/2024"));
        TDialogResponder usuario;
        usuario.Then<TFCalMes>([](TFCalMes *picker) {
            // A year is stepped before Escape, so the test shows that a change made in the picker
            // is dropped along with it.
            QTest::mouseClick(picker->BtnProxAno, Qt::LeftButton);
            QTest::keyClick(picker, Qt::Key_Escape);
        });
        QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
        QVERIFY(usuario.Done());
        QCOMPARE(edit->Text(), QStringLiteral("05/2024"));
    }

    // The picker opens below the control, left edges one pixel apart; near
    // the right edge of the screen it moves left to stay on it, near the
    // bottom it opens above the control.
    void placement_data()
    {
        QTest::addColumn<bool>("direita");
        QTest::addColumn<bool>("embaixo");
        QTest::newRow("room everywhere") << false << false;
        QTest::newRow("near the right edge") << true << false;
        QTest::newRow("near the bottom") << false << true;
        QTest::newRow("near both") << true << true;
    }
    void placement()
    {
        QFETCH(bool, direita);
        QFETCH(bool, embaixo);
        auto *edit = new TMesAnoEdit;
        TelaTeste tela(edit);
        // The geometry of the screen that holds the test window.
        const QRect area = tela.janela.screen()->geometry();
        // 150 pixels from the right edge or 120 from the bottom leaves too little room for the 187
        // by 172 picker, which forces the shift; 20 pixels in leaves room on both axes.
        tela.janela.move(direita ? area.right() - 150 : area.left() + 20,
                         embaixo ? area.bottom() - 120 : area.top() + 20);
        QVERIFY(tela.Ativa());
        edit->SetText(QStringLiteral("05/2024"));
        const QPoint canto = edit->mapToGlobal(QPoint(0, 0));
        // With room the picker sits at (x + 1, y + height + 1) of the edit's corner. Near the
        // right edge its x is area.x + width - 187 - 1. Near the bottom its top is canto.y - 172,
        // so its lower edge meets the edit's top.
        const QPoint esperado(direita ? area.x() + area.width() - 187 - 1 : canto.x() + 1,
                              embaixo ? canto.y() - 172 : canto.y() + edit->height() + 1);
        QPoint posicao;
        TDialogResponder usuario;
        usuario.Then<TFCalMes>([&](TFCalMes *picker) {
            posicao = picker->pos();
            // Escape closes the picker so the click that opened it can return.
            QTest::keyClick(picker, Qt::Key_Escape);
        });
        QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
        QVERIFY(usuario.Done());
        QCOMPARE(posicao, esperado);
    }

    // A month or year that is no number: the conversion error is shown as
    // an error message and no picker opens.
    void pickerOnLettersShowsTheError()
    {
        auto *edit = new TMesAnoEdit;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->SetText(QStringLiteral("ab/cdef"));
        Mensagens m;
        // No callback is set; the responder only counts picker windows, and Seen must stay 0.
        TDialogResponder usuario(2000);
        QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
        QCOMPARE(usuario.Seen(), 0);
        QCOMPARE(m.vistas.size(), 1);
        // The error quotes the month part "ab", so the month is converted before the year.
        QCOMPARE(m.vistas[0].Text, QStringLiteral("'ab' não é um valor inteiro válido."));
        QCOMPARE(m.vistas[0].Kind, mtError);
        edit->SetText(QStringLiteral("05/2024"));
    }
};

OMBRIL_TEST(TestMesAnoEdit)
#include "tst_MesAnoEdit.moc"
