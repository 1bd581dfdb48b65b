#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

// Plays a user who closes every modal window that comes up (the reconcile
// dialog of a refused change) without choosing anything, counting them.
class TFechaDialogos : public QObject
{
public:
    TFechaDialogos()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            ++vistos;
            w->close();
        });
        m_timer.start(10);
    }

    int vistos = 0;

private:
    QTimer m_timer;
};
