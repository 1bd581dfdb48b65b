#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;

// The borderless popup of the date pickers: one month calendar of 162 x 153
// under a one-pixel black frame. However it closes (a click elsewhere, a
// double click or Enter on a day), it hands the calendar's date to
// OnFechaPopup.
class TDropDown : public QWidget
{
    Q_OBJECT
public:
    explicit TDropDown(QWidget *AOwner = nullptr);

    // Opens at the screen point (X, Y) on the date (today when invalid).
    void Mostra(int X, int Y, const QDate &Data);

    // A date kept for the form that owns the popup; the popup itself
    // neither sets nor reads it.
    QDate Date() const { return FDate; }
    void SetDate(const QDate &Value) { FDate = Value; }

    std::function<void(QObject *Sender, const QDate &Data)> OnFechaPopup;
    QCalendarWidget *Calendario = nullptr;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QDate FDate;
};
