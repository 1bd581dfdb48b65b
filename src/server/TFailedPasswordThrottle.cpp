#include "TFailedPasswordThrottle.h"

#include <QDateTime>
#include <QMutexLocker>

namespace
{

// Past this many users the entries whose turn is over are dropped: they
// hold nothing back any more.
constexpr qsizetype kPruneAbove = 4096;

} // namespace

TFailedPasswordThrottle::TFailedPasswordThrottle(int delayMs) : m_delayMs(qMax(0, delayMs)) {}

int TFailedPasswordThrottle::Failed(qint32 usuario)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QMutexLocker lock(&m_mutex);
    if (m_lastAnswerMs.size() > kPruneAbove)
        m_lastAnswerMs.removeIf([now](const auto &it) { return it.value() <= now; });
    qint64 &last = m_lastAnswerMs[usuario];
    const qint64 answerAt = qMax(now, last) + m_delayMs;
    last = answerAt;
    return int(answerAt - now);
}
