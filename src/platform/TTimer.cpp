#include "TTimer.h"

#include "TApplication.h"
#include "TTimerRegistry.h"

TTimer::TTimer(QObject *owner, const QString &name, int interval, bool enabled)
    : QObject(owner), m_enabled(enabled), m_interval(interval)
{
    setObjectName(name);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::Tick);
    TTimerRegistry::Add(this);
    Update();
}

TTimer::~TTimer()
{
    TTimerRegistry::Remove(this);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Update();
}

void TTimer::SetInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    // Like the component: a new interval starts the count again.
    m_timer.stop();
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    Update();
}

void TTimer::Update()
{
    const bool run = m_enabled && m_interval > 0 && m_onTimer;
    if (!run) {
        m_timer.stop();
        return;
    }
    if (!m_timer.isActive() || m_timer.interval() != m_interval)
        m_timer.start(m_interval);
}

void TTimer::Tick()
{
    if (!m_onTimer)
        return;
    // An error the handler lets escape is shown as every event's is, and
    // the timer goes on ticking: a handler that fails once runs again at
    // the next interval.
    const TNotifyEvent handler = m_onTimer; // the handler may replace itself
    GuardEvent([&] { handler(this); });
}
