#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;

// The borderless popup of the date pickers: one month calendar under a
// one-pixel black frame. However it closes (a click elsewhere, a double
// click or Enter on a day), it hands the calendar's date to OnFechaPopup.
class TDropDown : public QWidget
{
    Q_OBJECT
public:
    explicit TDropDown(QWidget *AOwner = nullptr);

    // Opens at the screen point (X, Y) on the date (today when invalid).
    void Mostra(int X, int Y, const QDate &Data);

    std::function<void(QObject *Sender, const QDate &Data)> OnFechaPopup;
    QCalendarWidget *Calendario = nullptr;

protected:
    void hideEvent(QHideEvent *event) override;
};
