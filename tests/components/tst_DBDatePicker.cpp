/*
 * Tests TDBDatePicker bound through a TDataSource to the date, date-and-time and time fields of a
 * one-row table. The Tela helper builds a shown picker of a given kind and time format on one
 * field. The tests check the text shown for each kind, following the field as it changes, and
 * writing what is typed on Enter, on leaving or at Post. They also cover unreadable text with or
 * without OnDateConvertError, choosing a day in the calendar popup, and Clear.
 */
#include "Calendario.h"
#include "ComponentesTeste.h"
#include "DBDatePicker.h"
#include "EConvertError.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

// Registered so the enum types can be data-table columns and be read with QFETCH.
Q_DECLARE_METATYPE(TDisplayKind)
Q_DECLARE_METATYPE(TTimeFormat)

namespace
{

// One row: DATA 05/03/2024, DTHORA 05/03/2024 10:20:30, HORA 10:20:30 and
// VAZIA null.
std::unique_ptr<TDataSet> Tabela()
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("DATA"), ftDate);
    ds->FieldDefs().Add(QStringLiteral("DTHORA"), ftDateTime);
    ds->FieldDefs().Add(QStringLiteral("HORA"), ftTime);
    ds->FieldDefs().Add(QStringLiteral("VAZIA"), ftDateTime);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime()));
    ds->FieldByName(QStringLiteral("DTHORA"))
        ->SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    ds->FieldByName(QStringLiteral("HORA"))
        ->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(10, 20, 30)));
    ds->Post();
    ds->MergeChangeLog();
    return ds;
}

// A picker of the kind on the field, in a shown window.
struct Tela {
    // Members start in declaration order: the table, the source, then the picker, which must exist
    // before tela takes it.
    std::unique_ptr<TDataSet> ds = Tabela();
    TDataSource fonte;
    TDBDatePicker *picker = new TDBDatePicker;
    TelaTeste tela{picker};

    Tela(const QString &campo, TDisplayKind kind, TTimeFormat formato = hhmmss)
    {
        fonte.SetDataSet(ds.get());
        picker->SetKind(kind);
        picker->SetTimeFormat(formato);
        picker->SetDataSource(&fonte);
        picker->SetDataField(campo);
    }
    // The field is found by the picker's own DataField name, so it is always the one the picker is
    // bound to.
    TField *Campo() { return ds->FieldByName(picker->DataField()); }
};

} // namespace

class TestDBDatePicker : public QObject
{
    Q_OBJECT

private slots:
    void aNewPickerShowsToday()
    {
        // The day is read on both sides of the picker's making: midnight
        // may pass between.
        const QDate antes = QDate::currentDate();
        TDBDatePicker p;
        const QDate depois = QDate::currentDate();
        // A fresh picker defaults to the date kind with seconds shown.
        QCOMPARE(p.Kind(), dtkDate);
        QCOMPARE(p.TimeFormat(), hhmmss);
        const QDate dia = p.Date().date();
        QVERIFY2(dia == antes || dia == depois, qPrintable(dia.toString(Qt::ISODate)));
        QCOMPARE(p.Edit()->text(), dia.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void showsTheFieldByKind_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<TDisplayKind>("kind");
        QTest::addColumn<TTimeFormat>("formato");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("botao");
        QTest::newRow("date") << "DATA" << dtkDate << hhmmss << "05/03/2024" << true;
        QTest::newRow("date and time")
            << "DTHORA" << dtkDateTime << hhmmss << "05/03/2024 10:20:30" << true;
        QTest::newRow("date and time, hours and minutes")
            << "DTHORA" << dtkDateTime << hhmm << "05/03/2024 10:20" << true;
        // Time-only pickers hide the calendar button.
        QTest::newRow("time") << "HORA" << dtkTime << hhmmss << "10:20:30" << false;
        QTest::newRow("time, hours and minutes") << "HORA" << dtkTime << hhmm << "10:20" << false;
        // A null field shows the mask's placeholders, and Date is an invalid QDateTime.
        QTest::newRow("null") << "VAZIA" << dtkDate << hhmmss << "__/__/____" << true;
    }
    void showsTheFieldByKind()
    {
        QFETCH(QString, campo);
        QFETCH(TDisplayKind, kind);
        QFETCH(TTimeFormat, formato);
        QFETCH(QString, mostrado);
        QFETCH(bool, botao);
        Tela t(campo, kind, formato);
        QCOMPARE(t.picker->Edit()->displayText(), mostrado);
        QCOMPARE(t.picker->Botao()->isVisible(), botao);
        // Date mirrors the field: an invalid QDateTime when the field is null, its value
        // otherwise.
        QCOMPARE(t.picker->Date(), t.Campo()->IsNull() ? QDateTime() : t.Campo()->AsDateTime());
        // Showing a record does not edit it.
        QCOMPARE(t.ds->State(), dsBrowse);
        QVERIFY(!t.picker->Edit()->isModified());
    }

    void followsTheFieldWhenItChanges()
    {
        Tela t(QStringLiteral("DTHORA"), dtkDateTime);
        t.ds->Edit();
        t.Campo()->SetAsDateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
        QCOMPARE(t.picker->Edit()->displayText(), QStringLiteral("31/12/2023 23:59:58"));
        QCOMPARE(t.picker->Date(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
        // Cancel restores the stored value, and the picker shows it again without being told.
        t.ds->Cancel();
        QCOMPARE(t.picker->Edit()->displayText(), QStringLiteral("05/03/2024 10:20:30"));
    }

    // Typed as a user types: select all, the digits, then Enter or leave.
    void typingWritesTheField_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<TDisplayKind>("kind");
        QTest::addColumn<TTimeFormat>("formato");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QDateTime>("gravado");
        // Only digits are typed; the mask puts in the separators, so "17082025" shows as
        // 17/08/2025.
        QTest::newRow("date, Enter") << "DATA" << dtkDate << hhmmss << "17082025" << true
                                     << "17/08/2025" << QDateTime(QDate(2025, 8, 17), QTime(0, 0));
        QTest::newRow("date, leaving") << "DATA" << dtkDate << hhmmss << "01012000" << false
                                       << "01/01/2000" << QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        QTest::newRow("date and time")
            << "DTHORA" << dtkDateTime << hhmmss << "17082025081500" << true
            << "17/08/2025 08:15:00" << QDateTime(QDate(2025, 8, 17), QTime(8, 15));
        // No time typed: the blank time reads as midnight, and the field's
        // text, which leaves midnight out, shows again.
        QTest::newRow("date and time, no time typed")
            << "DTHORA" << dtkDateTime << hhmmss << "17082025" << true << "17/08/2025 __:__:__"
            << QDateTime(QDate(2025, 8, 17), QTime(0, 0));
        QTest::newRow("hours and minutes")
            << "HORA" << dtkTime << hhmm << "0745" << false << "07:45"
            << QDateTime(QDate(1899, 12, 30), QTime(7, 45));
        // A backspace over the selected text empties the edit, and confirming leaves the field
        // null.
        QTest::newRow("everything erased")
            << "DATA" << dtkDate << hhmmss << "\b" << true << "__/__/____" << QDateTime();
    }
    void typingWritesTheField()
    {
        QFETCH(QString, campo);
        QFETCH(TDisplayKind, kind);
        QFETCH(TTimeFormat, formato);
        QFETCH(QString, digitado);
        QFETCH(bool, enter);
        QFETCH(QString, mostrado);
        QFETCH(QDateTime, gravado);
        Tela t(campo, kind, formato);
        QVERIFY(t.tela.Ativa());
        int mudancas = 0;
        // Each change must come from the picker itself; the count only shows that typing reached
        // the handler.
        t.picker->OnChange = [&](QObject *s) {
            QCOMPARE(s, t.picker);
            ++mudancas;
        };
        t.picker->setFocus();
        QVERIFY(t.picker->Edit()->hasFocus());
        // With all text selected, the typed digits replace the whole shown value.
        t.picker->Edit()->selectAll();
        Digita(t.picker->Edit(), digitado);
        // The first key put the record into editing; the field waits.
        QCOMPARE(t.ds->State(), dsEdit);
        QVERIFY(mudancas > 0);
        if (enter)
            QTest::keyClick(t.picker->Edit(), Qt::Key_Return);
        else
            t.tela.Sai();
        QCOMPARE(t.picker->Edit()->displayText(), mostrado);
        QCOMPARE(t.picker->Date(), gravado);
        // The field is null exactly when no date is expected.
        QCOMPARE(t.Campo()->IsNull(), !gravado.isValid());
        if (gravado.isValid())
            QCOMPARE(t.Campo()->AsDateTime(), gravado);
        // Post keeps what Enter or leaving already wrote, including a null.
        t.ds->Post();
        QCOMPARE(t.Campo()->IsNull(), !gravado.isValid());
    }

    void postTakesWhatWasTypedWithoutLeaving()
    {
        Tela t(QStringLiteral("DATA"), dtkDate);
        QVERIFY(t.tela.Ativa());
        t.picker->setFocus();
        t.picker->Edit()->selectAll();
        Digita(t.picker->Edit(), QStringLiteral("24122024"));
        // Post with focus still in the edit, no Enter and no leaving, still writes the typed date.
        t.ds->Post();
        QCOMPARE(t.Campo()->AsDateTime(), QDateTime(QDate(2024, 12, 24), QTime(0, 0)));
    }

    // A text that is no date: without a handler that keeps a value the
    // error goes up, and the value goes with the text (Date, the edit and
    // the field are cleared); a handler that keeps the value shows it again.
    void anUnreadableText_data()
    {
        QTest::addColumn<bool>("manipulador");
        QTest::addColumn<QString>("como");
        QTest::addColumn<QDateTime>("data");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QStringList>("dialogos");
        // The one message a rejected text is expected to show on Enter or on leaving.
        const QStringList recusa{QStringLiteral("'31/02/2024' não é uma data válida.")};
        // Each way of confirming gets a row without a handler and a row whose handler keeps the
        // value.
        for (const char *como : {"direct", "Enter", "leaving"}) {
            QTest::addRow("no handler, %s", como)
                << false << como << QDateTime() << "__/__/____"
                << (qstrcmp(como, "direct") == 0 ? QStringList() : recusa);
            QTest::addRow("handler keeps, %s", como)
                << true << como << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "05/03/2024"
                << QStringList();
        }
    }
    void anUnreadableText()
    {
        QFETCH(bool, manipulador);
        QFETCH(QString, como);
        QFETCH(QDateTime, data);
        QFETCH(QString, mostrado);
        QFETCH(QStringList, dialogos);
        Tela t(QStringLiteral("DATA"), dtkDate);
        QVERIFY(t.tela.Ativa());
        QString recebido;
        if (manipulador) {
            // The handler only clears levanta and leaves the date reference alone, so the field
            // keeps 05/03/2024.
            t.picker->OnDateConvertError = [&](QObject *, const QString &texto, QDateTime &,
                                               bool &levanta) {
                recebido = texto;
                levanta = false;
            };
        }
        QStringList mostradas;
        // Any message box is answered with mrOk and its text recorded, so nothing waits on a user.
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &d) {
            mostradas << d.Text;
            return mrOk;
        });
        if (como == QLatin1String("direct")) {
            // setText puts the digits in without typing; February has no 31st, so the text is no
            // date.
            t.picker->Edit()->setText(QStringLiteral("31022024"));
            if (manipulador)
                t.picker->ValidaData(true);
            else
                QVERIFY_THROWS_EXCEPTION(EConvertError, t.picker->ValidaData(true));
        } else {
            t.picker->setFocus();
            t.picker->Edit()->selectAll();
            Digita(t.picker->Edit(), QStringLiteral("31022024"));
            if (como == QLatin1String("Enter"))
                QTest::keyClick(t.picker->Edit(), Qt::Key_Return);
            else
                t.tela.Sai();
        }
        if (manipulador)
            QCOMPARE(recebido, QStringLiteral("31/02/2024"));
        QCOMPARE(mostradas, dialogos);
        QCOMPARE(t.picker->Date(), data);
        QCOMPARE(t.picker->Edit()->displayText(), mostrado);
        // The field follows: cleared with the value, or kept with it.
        QCOMPARE(t.Campo()->IsNull(), !data.isValid());
        if (data.isValid())
            QCOMPARE(t.Campo()->AsDateTime(), data);
    }

    void thePopupWritesItsDay()
    {
        Tela t(QStringLiteral("DATA"), dtkDate);
        QVERIFY(t.tela.Ativa());
        // The button opens the calendar on the field's day.
        t.picker->Botao()->click();
        QVERIFY(t.picker->IsDroppedDown());
        QCOMPARE(t.picker->Popup()->Calendario->selectedDate(), QDate(2024, 3, 5));
        t.picker->Popup()->Calendario->setSelectedDate(QDate(2024, 6, 10));
        // Closing the popup writes its selected day to the edit and to the field.
        t.picker->Popup()->close();
        QVERIFY(!t.picker->IsDroppedDown());
        QCOMPARE(t.picker->Edit()->displayText(), QStringLiteral("10/06/2024"));
        QCOMPARE(t.Campo()->AsDateTime(), QDateTime(QDate(2024, 6, 10), QTime(0, 0)));
    }

    // Picking a day in the calendar of a date-and-time picker keeps the
    // time of day the edit shows, also one the user has just typed.
    void thePopupKeepsTheTimeOfDay()
    {
        Tela t(QStringLiteral("DTHORA"), dtkDateTime);
        QVERIFY(t.tela.Ativa());
        // Clicks the button, moves the calendar one day to the right and confirms with Return;
        // QTRY_VERIFY waits for the popup to close.
        const auto escolheDiaSeguinte = [&] {
            QTest::mouseClick(t.picker->Botao(), Qt::LeftButton);
            QVERIFY(t.picker->Popup()->isVisible());
            auto *dias = t.picker->Popup()->Calendario->findChild<QAbstractItemView *>();
            QVERIFY(dias);
            QTest::keyClick(dias, Qt::Key_Right);
            QTest::keyClick(dias, Qt::Key_Return);
            QTRY_VERIFY(!t.picker->Popup()->isVisible());
        };
        escolheDiaSeguinte();
        QCOMPARE(t.picker->Edit()->displayText(), QStringLiteral("06/03/2024 10:20:30"));
        QCOMPARE(t.Campo()->AsDateTime(), QDateTime(QDate(2024, 3, 6), QTime(10, 20, 30)));

        // Position 11 is the start of the time in "dd/MM/yyyy hh:mm:ss" (ten characters of date
        // and a space), so the digits overwrite the time with 17:45:00.
        t.picker->Edit()->setCursorPosition(11);
        QTest::keyClicks(t.picker->Edit(), QStringLiteral("174500"));
        escolheDiaSeguinte();
        // The second pick moves to 07/03 and keeps the typed time, not the 10:20:30 the field held
        // before.
        QCOMPARE(t.picker->Date(), QDateTime(QDate(2024, 3, 7), QTime(17, 45, 0)));
        QCOMPARE(t.Campo()->AsDateTime(), QDateTime(QDate(2024, 3, 7), QTime(17, 45, 0)));
    }

    void clearEmptiesTheField()
    {
        Tela t(QStringLiteral("DTHORA"), dtkDateTime);
        // Clear empties the field even though the test never put the record into editing.
        t.picker->Clear();
        QVERIFY(t.Campo()->IsNull());
        QCOMPARE(t.picker->Edit()->displayText(), QStringLiteral("__/__/____ __:__:__"));
        QVERIFY(!t.picker->Date().isValid());
    }
};

OMBRIL_TEST(TestDBDatePicker)
#include "tst_DBDatePicker.moc"
