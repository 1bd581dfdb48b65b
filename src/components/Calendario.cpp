#include "Calendario.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TDropDown::TDropDown(QWidget *AOwner) : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Selecione uma data"));
    setStyleSheet(QStringLiteral("TDropDown { background: black; }"));
    // Tahoma of 11 pixels, whatever the screen's scaling.
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    setFont(fonte);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    // The month calendar of a date field, 162 x 153: no week numbers, and
    // the days of the week by their initials, so that the seven columns fit.
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendario->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    Calendario->setFixedSize(162, 153);
    // The day grid's cells may be as small as the space left for them.
    if (auto *dias = Calendario->findChild<QTableView *>()) {
        dias->horizontalHeader()->setMinimumSectionSize(0);
        dias->verticalHeader()->setMinimumSectionSize(0);
    }
    layout->addWidget(Calendario);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A double click (or Enter) on a day closes the popup, which hands
    // the day over; the title band does not emit this.
    connect(Calendario, &QCalendarWidget::activated, this, [this] { close(); });
}

void TDropDown::Mostra(int X, int Y, const QDate &Data)
{
    Calendario->setSelectedDate(Data.isValid() ? Data : QDate::currentDate());
    move(X, Y);
    show();
    adjustSize();
}

void TDropDown::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (OnFechaPopup)
        OnFechaPopup(this, Calendario->selectedDate());
}
