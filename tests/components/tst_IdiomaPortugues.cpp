#include "Calendario.h"
#include "DatePicker.h"
#include "IdiomaPrograma.h"
#include "TestRegistry.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <memory>

// Qt's own widgets and dialogs in the suite's language once the program
// has set it at start-up, however the machine's desktop is set (here: in
// English, as a machine without a locale of its own runs).
class TestIdiomaPortugues : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AdotaIdiomaDoPrograma(*qApp);
    }
    // Qt's translations come out again, so that later classes of this
    // program see what they expect.
    void cleanup()
    {
        for (QTranslator *t : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            const std::unique_ptr<QTranslator> fim(t);
        }
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // The calendar a date picker drops down names its month and its days
    // in Portuguese.
    void theDatePickersCalendar()
    {
        TDatePicker picker;
        picker.SetDate(QDate(2026, 1, 15));
        picker.show();
        picker.Botao()->click();
        QVERIFY(picker.IsDroppedDown());
        QCalendarWidget *calendario = picker.Popup()->Calendario;
        auto *mes = calendario->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("janeiro"));
        auto *dias =
            calendario->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(dias);
        // The first row holds the days' initials (the narrow calendar has
        // room for no more), the week starting on Sunday: domingo, segunda,
        // terça, quarta, quinta, sexta, sábado.
        QStringList nomes;
        for (int coluna = 0; coluna < dias->model()->columnCount(); ++coluna) {
            const QString nome = dias->model()->index(0, coluna).data().toString();
            if (!nome.isEmpty())
                nomes << nome;
        }
        QCOMPARE(nomes, (QStringList{"D", "S", "T", "Q", "Q", "S", "S"}));
        picker.Popup()->close();
    }

    void thePrintPreview()
    {
        QPrinter impressora;
        QPrintPreviewDialog previa(&impressora);
        QCOMPARE(previa.windowTitle(), QStringLiteral("Visualizar impressão"));
    }

    void theStandardButtons()
    {
        QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
};

OMBRIL_TEST(TestIdiomaPortugues)
#include "tst_IdiomaPortugues.moc"
