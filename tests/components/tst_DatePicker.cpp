#include "Calendario.h"
#include "ComponentesTeste.h"
#include "DBDatePicker.h"
#include "DatePicker.h"
#include "EConvertError.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

// The date picker as a user types and picks in it.

namespace
{

// Right-clicks the edit, as a user does to paste: its context menu opens.
QMenu *AbreMenuContexto(QLineEdit *edit)
{
    const QPoint ponto = edit->rect().center();
    QTest::mouseClick(edit, Qt::RightButton, {}, ponto);
    if (!QApplication::activePopupWidget()) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, ponto, edit->mapToGlobal(ponto));
        QApplication::sendEvent(edit, &e);
    }
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The events a form hangs on a picker, as a user clicks in its edit, types
// two keys (the form keeps the second out) and right-clicks its button.
template <class P> QStringList EventosDoUsuario(P *p)
{
    QStringList eventos;
    const auto nome = [](Qt::MouseButton b) {
        return b == Qt::LeftButton ? QStringLiteral("esquerdo") : QStringLiteral("direito");
    };
    p->OnEnter = [&, p](QObject *s) { eventos << (s == p ? "entra" : "entra?"); };
    p->OnMouseDown = [&, p](QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        eventos << (s == p ? "desce " : "desce? ") + nome(b);
    };
    p->OnMouseUp = [&, p](QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        eventos << (s == p ? "sobe " : "sobe? ") + nome(b);
    };
    p->OnClick = [&, p](QObject *s) { eventos << (s == p ? "clique" : "clique?"); };
    p->OnKeyPress = [&, p](QObject *s, QChar &k) {
        eventos << (s == p ? "tecla " : "tecla? ") + QString(k);
        if (k == u'9')
            k = QChar();
    };
    p->OnKeyUp = [&, p](QObject *s, int k, Qt::KeyboardModifiers) {
        eventos << (s == p ? "solta " : "solta? ") + QString(QChar(k));
    };
    QTest::mouseClick(p->Edit(), Qt::LeftButton, {}, QPoint(4, p->Edit()->height() / 2));
    QTest::keyClick(p->Edit(), '1');
    QTest::keyClick(p->Edit(), '9');
    QTest::mouseClick(p->Botao(), Qt::RightButton);
    // The handlers record into this function's list: they go with it.
    p->OnEnter = nullptr;
    p->OnMouseDown = p->OnMouseUp = nullptr;
    p->OnClick = nullptr;
    p->OnKeyPress = nullptr;
    p->OnKeyUp = nullptr;
    return eventos;
}

const QStringList kEventosEsperados = {
    "entra",   "desce esquerdo", "sobe esquerdo", "clique",        "tecla 1",
    "solta 1", "tecla 9",        "solta 9",       "desce direito", "sobe direito"};

} // namespace

class TestDatePicker : public QObject
{
    Q_OBJECT

private slots:
    // Both pickers carry the same calendar look, its fonts taken from the
    // font the control has when it is made.
    void theCalendarLookStartsFromTheControlsFont()
    {
        QWidget dono;
        QFont fonte(QStringLiteral("Tahoma"));
        fonte.setPointSize(13);
        dono.setFont(fonte);
        TDatePicker p(&dono);
        TDBDatePicker db(&dono);
        for (const TAparenciaCalendario *a :
             {static_cast<TAparenciaCalendario *>(&p), static_cast<TAparenciaCalendario *>(&db)}) {
            QCOMPARE(a->HeaderColor(), TColor(0x800000));
            QCOMPARE(a->CalendarColor(), TColor(0xFFFFFF));
            QCOMPARE(a->FooterColor(), TColor(0xC0C0C0));
            QCOMPARE(a->TodayColor(), TColor(255));
            QCOMPARE(a->TodayCaption(), QStringLiteral("\"Hoje: \"d \" de \" mmmm, yyy"));
            QCOMPARE(a->NormalDateFont().Fonte.pointSize(), 13);
            QCOMPARE(a->NormalDateFont().Fonte.family(), QStringLiteral("Tahoma"));
            QVERIFY(!a->NormalDateFont().Fonte.bold());
            QCOMPARE(a->NormalDateFont().Cor, clWindowText);
            QVERIFY(a->DayNameFont().Fonte.bold());
            QCOMPARE(a->DayNameFont().Fonte.pointSize(), 13);
            QCOMPARE(a->GrayDateFont().Cor, clSilver);
            QVERIFY(!a->GrayDateFont().Fonte.bold());
            QVERIFY(a->SelectedDateFont().Fonte.bold());
            QCOMPARE(a->SelectedDateFont().Cor, clBlue);
        }
        QVERIFY(p.Checked());
        QVERIFY(!p.AllowNoDate());
        // Held only: a new look leaves the date and its text alone.
        const QString texto = p.EditText();
        p.SetHeaderColor(clGreen);
        p.SetSelectedDateFont({QFont(QStringLiteral("Arial")), clRed});
        p.SetChecked(false);
        QCOMPARE(p.HeaderColor(), clGreen);
        QCOMPARE(p.SelectedDateFont().Cor, clRed);
        QVERIFY(!p.Checked());
        QCOMPARE(p.EditText(), texto);
    }

    void aNewPickerShowsToday()
    {
        TDatePicker p;
        QCOMPARE(p.Date(), QDate::currentDate());
        QCOMPARE(p.Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(p.EditText(), p.Text());
    }

    void typedTextBecomesTheDateOnEnter_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("a date") << "05032024" << QDate(2024, 3, 5) << "05/03/2024";
        QTest::newRow("nothing typed") << "" << QDate() << "  /  /    ";
        // Typed with its separators: shown as the date it became.
        QTest::newRow("5/3/2024") << "5/3/2024" << QDate(2024, 3, 5) << "05/03/2024";
        // Not a date: the previous one stays and shows again.
        QTest::newRow("31 February") << "31022024" << QDate(2020, 1, 2) << "02/01/2020";
    }

    void typedTextBecomesTheDateOnEnter()
    {
        QFETCH(QString, digitado);
        QFETCH(QDate, data);
        QFETCH(QString, mostrado);
        TDatePicker p;
        p.SetDate(QDate(2020, 1, 2));
        int mudancas = 0;
        p.OnChange = [&](QObject *) { ++mudancas; };
        QList<int> teclas;
        p.OnKeyDown = [&](QObject *s, int k, Qt::KeyboardModifiers) {
            QCOMPARE(s, &p);
            teclas << k;
        };
        p.Edit()->clear();
        p.Edit()->setCursorPosition(0);
        QTest::keyClicks(p.Edit(), digitado);
        mudancas = 0;
        teclas.clear();
        QTest::keyClick(p.Edit(), Qt::Key_Return);
        QCOMPARE(p.Date(), data);
        QCOMPARE(p.EditText(), mostrado);
        QVERIFY(mudancas >= 1);
        QCOMPARE(teclas, QList<int>{Qt::Key_Return});
    }

    // Right-clicking for the context menu, or switching to another window,
    // does not leave the picker: the half-typed date stays to be finished.
    // Really leaving it still validates.
    void aHalfTypedDateSurvivesTheContextMenuAndAnotherWindow()
    {
        auto *p = new TDatePicker;
        p->SetDate(QDate(2020, 1, 2));
        TelaTeste tela(p);
        QVERIFY(tela.Ativa());
        p->Edit()->setFocus();
        p->Edit()->selectAll();
        QTest::keyClicks(p->Edit(), QStringLiteral("0503"));
        QCOMPARE(p->EditText(), QStringLiteral("05/03/    "));

        QMenu *menu = AbreMenuContexto(p->Edit());
        QVERIFY(menu);
        QCOMPARE(p->EditText(), QStringLiteral("05/03/    "));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QWidget outra;
        outra.show();
        QApplication::setActiveWindow(&outra);
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        QCOMPARE(p->EditText(), QStringLiteral("05/03/    "));
        QApplication::setActiveWindow(&tela.janela);
        QVERIFY(tela.Ativa());
        QTRY_COMPARE(QApplication::focusWidget(), p->Edit());

        p->Edit()->setCursorPosition(6);
        QTest::keyClicks(p->Edit(), QStringLiteral("2024"));
        QTest::keyClick(p->Edit(), Qt::Key_Return);
        QCOMPARE(p->Date(), QDate(2024, 3, 5));

        p->Edit()->selectAll();
        QTest::keyClicks(p->Edit(), QStringLiteral("0704"));
        tela.Sai();
        QCOMPARE(p->Date(), QDate(2024, 3, 5));
        QCOMPARE(p->EditText(), QStringLiteral("05/03/2024"));
    }

    void theFormHearsTheUsersMouseAndKeys()
    {
        auto *p = new TDatePicker;
        p->Clear();
        TelaTeste tela(p);
        QVERIFY(tela.Ativa());
        QCOMPARE(EventosDoUsuario(p), kEventosEsperados);
        QCOMPARE(p->EditText(), QStringLiteral("1 /  /    "));
    }

    void theDataAwareFormHearsTheUsersMouseAndKeys()
    {
        auto *p = new TDBDatePicker;
        p->SetDate(QDateTime());
        TelaTeste tela(p);
        QVERIFY(tela.Ativa());
        QCOMPARE(EventosDoUsuario(p), kEventosEsperados);
        QCOMPARE(p->TextoEdit(), QStringLiteral("1 /  /    "));
    }

    void aConversionHandlerMayRaise()
    {
        TDatePicker p;
        p.OnDateConvertError = [](QObject *, const QString &texto, QDate &, bool &levanta) {
            QCOMPARE(texto, QStringLiteral("99/99/2024"));
            levanta = true;
        };
        p.SetEditText(QStringLiteral("99992024"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, p.ValidaData(true));
        QCOMPARE(p.Date(), QDate());
    }

    void thePopupHandsItsDayToThePicker()
    {
        TDatePicker p;
        p.SetDate(QDate());
        p.show();
        p.Botao()->click();
        QVERIFY(p.IsDroppedDown());
        QVERIFY(p.Popup()->isVisible());
        // No date: the calendar opens on today.
        QCOMPARE(p.Popup()->Calendario->selectedDate(), QDate::currentDate());
        p.Popup()->Calendario->setSelectedDate(QDate(2024, 6, 10));
        // Leaving the popup (a click elsewhere) takes the day shown.
        p.Popup()->close();
        QVERIFY(!p.IsDroppedDown());
        QCOMPARE(p.Date(), QDate(2024, 6, 10));
        QCOMPARE(p.EditText(), QStringLiteral("10/06/2024"));
    }

    void aDoubleClickInTheEditGivesToday()
    {
        TDatePicker p;
        p.SetDate(QDate(2001, 1, 1));
        QTest::mouseDClick(p.Edit(), Qt::LeftButton);
        QCOMPARE(p.Date(), QDate::currentDate());
    }
};

OMBRIL_TEST(TestDatePicker)
#include "tst_DatePicker.moc"
