#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The timer component of forms and data modules: OnTimer runs on the UI
// thread every Interval milliseconds while the timer is Enabled (and has an
// interval above 0 and a handler). Enabled is a property of its own, not
// whether a tick is pending, so code that pauses timers can tell the ones
// that were on. An error the handler lets escape is shown as the
// application shows every event's (TApplication::HandleException); while
// that message is open the timer does not fire again (a Qt timer never
// fires inside its own timeout).
//
// The owner (the form or data module the timer belongs to) is the QObject
// parent, and the name is the component name: every timer registers itself
// with TTimerRegistry for its whole life, so that the program can find each
// enabled timer of its forms and data modules, pause it and resume it.
class TTimer : public QObject
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    // Enabled and 1000 ms when not told otherwise, as a new timer component.
    explicit TTimer(QObject *owner, const QString &name = QString(), int interval = 1000,
                    bool enabled = true);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    // A change restarts the count of a running timer.
    void SetInterval(int interval);

    // A handler assigned later starts a timer that is already enabled.
    void SetOnTimer(TNotifyEvent handler);
    const TNotifyEvent &OnTimer() const { return m_onTimer; }

private:
    void Update();
    void Tick();

    QTimer m_timer;
    bool m_enabled;
    int m_interval;
    TNotifyEvent m_onTimer;
};
