#include "Calendario.h"
#include "ComponentesTeste.h"
#include "DBDatePicker.h"
#include "DatePicker.h"
#include "EConvertError.h"
#include "Exception.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTableView>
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

// The edit's text with blanks as spaces, for either picker.
QString Texto(TDatePicker *p)
{
    return p->EditText();
}
QString Texto(TDBDatePicker *p)
{
    return p->TextoEdit();
}
void SemData(TDatePicker *p)
{
    p->Clear();
}
void SemData(TDBDatePicker *p)
{
    p->SetDate(QDateTime());
}
void PoeData(TDatePicker *p, const QDate &d)
{
    p->SetDate(d);
}
void PoeData(TDBDatePicker *p, const QDate &d)
{
    p->SetDate(QDateTime(d, QTime(0, 0)));
}
QDate DataDe(TDatePicker *p)
{
    return p->Date();
}
QDate DataDe(TDBDatePicker *p)
{
    return p->Date().date();
}

// Every message dialog shown, answered OK.
struct Mensagens {
    QStringList textos;
    TMessageDialogService::ScopedResponder responder{[this](const TMessageDialog &d) {
        textos << d.Text;
        return mrOk;
    }};
};

// A form's handler of the picker (named by `handler`) that fails, as the
// user reaches it: the failure is shown once as the application shows
// errors, the user's key or click goes on to the picker, and the picker
// still takes a date afterwards. Gives the dialogs' texts and what the
// picker shows after the failure ("[popup]" when the calendar opened).
template <class P> QString FalhaDoFormulario(P *p, const QString &handler, QStringList &dialogos)
{
    Mensagens mensagens;
    const auto falha = [] { throw Exception(QStringLiteral("Falha do formulário")); };
    SemData(p);
    if (handler == QLatin1String("OnKeyDown"))
        p->OnKeyDown = [&](QObject *, int k, Qt::KeyboardModifiers) {
            if (k == Qt::Key_1)
                falha();
        };
    else if (handler == QLatin1String("OnKeyPress"))
        p->OnKeyPress = [&](QObject *, QChar &) { falha(); };
    else if (handler == QLatin1String("OnKeyUp"))
        p->OnKeyUp = [&](QObject *, int, Qt::KeyboardModifiers) { falha(); };
    else if (handler == QLatin1String("OnChange"))
        p->OnChange = [&](QObject *) { falha(); };
    else if (handler == QLatin1String("OnMouseDown"))
        p->OnMouseDown = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            falha();
        };
    else if (handler == QLatin1String("OnClick"))
        p->OnClick = [&](QObject *) { falha(); };
    else if (handler == QLatin1String("OnEnter"))
        p->OnEnter = [&](QObject *) { falha(); };
    else if (handler == QLatin1String("OnExit"))
        p->OnExit = [&](QObject *) { falha(); };

    if (handler == QLatin1String("OnMouseDown") || handler == QLatin1String("OnClick")) {
        QTest::mouseClick(p->Botao(), Qt::LeftButton);
    } else {
        QTest::mouseClick(p->Edit(), Qt::LeftButton, {}, QPoint(4, p->Edit()->height() / 2));
        if (handler == QLatin1String("OnExit"))
            p->window()->template findChild<QLineEdit *>(QStringLiteral("outro"))->setFocus();
        else if (handler != QLatin1String("OnEnter"))
            QTest::keyClick(p->Edit(), '1');
    }
    QString estado = Texto(p);
    if (p->Popup()->isVisible()) {
        estado += QStringLiteral(" [popup]");
        p->Popup()->close();
    }
    dialogos = mensagens.textos;

    p->OnKeyDown = p->OnKeyUp = nullptr;
    p->OnKeyPress = nullptr;
    p->OnChange = p->OnClick = nullptr;
    p->OnMouseDown = nullptr;
    p->OnEnter = [p](QObject *) {
        if (!p->Edit()->hasFocus())
            p->Edit()->setFocus();
    };
    p->OnExit = [p](QObject *) { p->ValidaData(true); };
    p->Edit()->setFocus();
    p->Edit()->selectAll();
    QTest::keyClicks(p->Edit(), QStringLiteral("05032024"));
    QTest::keyClick(p->Edit(), Qt::Key_Return);
    if (DataDe(p) != QDate(2024, 3, 5))
        estado += QStringLiteral(" [no date afterwards]");
    if (!mensagens.textos.isEmpty() && mensagens.textos != dialogos)
        estado += QStringLiteral(" [more dialogs afterwards]");
    return estado;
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
        // The day is read on both sides of the picker's making: midnight
        // may pass between.
        const QDate antes = QDate::currentDate();
        TDatePicker p;
        const QDate depois = QDate::currentDate();
        const QDate dia = p.Date();
        QVERIFY2(dia == antes || dia == depois, qPrintable(dia.toString(Qt::ISODate)));
        QCOMPARE(p.Text(), dia.toString(QStringLiteral("dd/MM/yyyy")));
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
        QCOMPARE(p.EditText(), QStringLiteral("  /  /    "));
    }

    // A text that is no date, refused by the form's conversion handler,
    // takes the date with it: the edit is emptied and OnChange raised. A
    // handler may also keep a date of its choice; without one the previous
    // date stays.
    void aRefusedTextEmptiesTheEdit_data()
    {
        QTest::addColumn<QString>("manipulador");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QStringList>("dialogos");
        const QStringList recusa{QStringLiteral("'31/02/2024' não é uma data válida.")};
        for (const bool enter : {true, false}) {
            const char *como = enter ? "Enter" : "leaving";
            QTest::addRow("refused, %s", como)
                << "levanta" << enter << QDate() << "  /  /    " << recusa;
            QTest::addRow("handler's date, %s", como)
                << "troca" << enter << QDate(2023, 12, 25) << "25/12/2023" << QStringList();
            QTest::addRow("no handler, %s", como)
                << "" << enter << QDate(2020, 1, 2) << "02/01/2020" << QStringList();
        }
    }
    void aRefusedTextEmptiesTheEdit()
    {
        QFETCH(QString, manipulador);
        QFETCH(bool, enter);
        QFETCH(QDate, data);
        QFETCH(QString, mostrado);
        QFETCH(QStringList, dialogos);
        auto *p = new TDatePicker;
        p->SetDate(QDate(2020, 1, 2));
        TelaTeste tela(p);
        QVERIFY(tela.Ativa());
        QString recebido;
        if (!manipulador.isEmpty())
            p->OnDateConvertError = [&](QObject *s, const QString &texto, QDate &d, bool &levanta) {
                QCOMPARE(s, p);
                recebido = texto;
                if (manipulador == QLatin1String("levanta"))
                    levanta = true;
                else
                    d = QDate(2023, 12, 25);
            };
        Mensagens mensagens;
        p->Edit()->setFocus();
        p->Edit()->selectAll();
        QTest::keyClicks(p->Edit(), QStringLiteral("31022024"));
        int mudancas = 0;
        p->OnChange = [&](QObject *) { ++mudancas; };
        if (enter)
            QTest::keyClick(p->Edit(), Qt::Key_Return);
        else
            tela.Sai();
        QCOMPARE(mensagens.textos, dialogos);
        QCOMPARE(p->Date(), data);
        QCOMPARE(p->EditText(), mostrado);
        QCOMPARE(p->Text(), data.isValid() ? mostrado : QString());
        QVERIFY(mudancas >= 1);
        if (!manipulador.isEmpty())
            QCOMPARE(recebido, QStringLiteral("31/02/2024"));
    }

    // A form's handler that fails is shown as the application shows errors,
    // the same on both pickers, and neither the user's key nor click is
    // lost to it: a key the handler failed on still lands in the edit, a
    // press on the button still opens the calendar.
    void aFailingHandlerIsShownAndTheUserGoesOn_data()
    {
        QTest::addColumn<bool>("dados");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("estado");
        const struct {
            const char *handler, *estado;
        } casos[] = {
            {"OnKeyDown", "1 /  /    "},
            {"OnKeyPress", "1 /  /    "},
            {"OnKeyUp", "1 /  /    "},
            {"OnChange", "1 /  /    "},
            {"OnMouseDown", "  /  /     [popup]"},
            {"OnClick", "  /  /    "},
            {"OnEnter", "  /  /    "},
            {"OnExit", "  /  /    "},
        };
        for (const bool dados : {false, true})
            for (const auto &c : casos)
                QTest::addRow("%s, %s", dados ? "TDBDatePicker" : "TDatePicker", c.handler)
                    << dados << QString::fromLatin1(c.handler) << QString::fromLatin1(c.estado);
    }
    void aFailingHandlerIsShownAndTheUserGoesOn()
    {
        QFETCH(bool, dados);
        QFETCH(QString, handler);
        QFETCH(QString, estado);
        QWidget *picker = dados ? static_cast<QWidget *>(new TDBDatePicker)
                                : static_cast<QWidget *>(new TDatePicker);
        TelaTeste tela(picker);
        QVERIFY(tela.Ativa());
        QStringList dialogos;
        const QString obtido =
            dados ? FalhaDoFormulario(static_cast<TDBDatePicker *>(picker), handler, dialogos)
                  : FalhaDoFormulario(static_cast<TDatePicker *>(picker), handler, dialogos);
        QCOMPARE(dialogos, QStringList{QStringLiteral("Falha do formulário.")});
        QCOMPARE(obtido, estado);
    }

    // The button shows a small calendar; its popup is a 162 x 153 calendar
    // in a one-pixel frame that opens on the picker's date.
    void theButtonAndItsCalendar_data()
    {
        QTest::addColumn<bool>("dados");
        QTest::newRow("TDatePicker") << false;
        QTest::newRow("TDBDatePicker") << true;
    }
    void theButtonAndItsCalendar()
    {
        QFETCH(bool, dados);
        QWidget *picker = dados ? static_cast<QWidget *>(new TDBDatePicker)
                                : static_cast<QWidget *>(new TDatePicker);
        TelaTeste tela(picker);
        QVERIFY(tela.Ativa());
        auto *botao = picker->findChild<QToolButton *>(QStringLiteral("Botao"));
        QVERIFY(botao);
        QVERIFY(botao->isVisible());
        QCOMPARE(botao->text(), QString());
        QCOMPARE(botao->width(), 18);
        QVERIFY(!botao->icon().isNull());
        QCOMPARE(botao->iconSize(), QSize(16, 16));
        const QImage glifo = botao->icon().pixmap(16, 16).toImage();
        QCOMPARE(glifo.size(), QSize(16, 16));
        // A picture, not a character: a white page, a navy band, red today.
        QSet<QRgb> cores;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(glifo.pixel(x, y)) == 255)
                    cores.insert(glifo.pixel(x, y) & 0xFFFFFF);
        QVERIFY(cores.contains(0xFFFFFF));
        QVERIFY(cores.contains(0x000080));
        QVERIFY(cores.contains(0xFF0000));

        if (dados)
            PoeData(static_cast<TDBDatePicker *>(picker), QDate(2024, 6, 10));
        else
            PoeData(static_cast<TDatePicker *>(picker), QDate(2024, 6, 10));
        QTest::mouseClick(botao, Qt::LeftButton);
        auto *popup = picker->findChild<TDropDown *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->windowTitle(), QStringLiteral("Selecione uma data"));
        QCOMPARE(popup->Calendario->size(), QSize(162, 153));
        QCOMPARE(popup->size(), QSize(164, 155));
        QCOMPARE(popup->Calendario->geometry().topLeft(), QPoint(1, 1));
        QCOMPARE(popup->Calendario->selectedDate(), QDate(2024, 6, 10));
        // All seven days of the week fit in the 162 pixels.
        auto *dias = popup->Calendario->findChild<QTableView *>();
        QVERIFY(dias);
        const QHeaderView *colunas = dias->horizontalHeader();
        QCOMPARE(colunas->count() - colunas->hiddenSectionCount(), 7);
        const int ultima = colunas->logicalIndex(colunas->count() - 1);
        QVERIFY(colunas->sectionViewportPosition(ultima) + colunas->sectionSize(ultima) <=
                dias->viewport()->width());
        // Directly below the picker, left edges aligned.
        QCOMPARE(popup->pos(), picker->mapToGlobal(QPoint(0, picker->height())));
        popup->close();
        QTRY_VERIFY(!popup->isVisible());
    }

    void thePopupHandsItsDayToThePicker()
    {
        TDatePicker p;
        p.SetDate(QDate());
        p.show();
        const QDate antes = QDate::currentDate();
        p.Botao()->click();
        const QDate depois = QDate::currentDate();
        QVERIFY(p.IsDroppedDown());
        QVERIFY(p.Popup()->isVisible());
        // No date: the calendar opens on today (either side of midnight).
        const QDate aberto = p.Popup()->Calendario->selectedDate();
        QVERIFY2(aberto == antes || aberto == depois, qPrintable(aberto.toString(Qt::ISODate)));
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
        const QDate antes = QDate::currentDate();
        QTest::mouseDClick(p.Edit(), Qt::LeftButton);
        const QDate depois = QDate::currentDate();
        const QDate dia = p.Date();
        QVERIFY2(dia == antes || dia == depois, qPrintable(dia.toString(Qt::ISODate)));
    }
};

OMBRIL_TEST(TestDatePicker)
#include "tst_DatePicker.moc"
