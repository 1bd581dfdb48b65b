#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// Slows down guessing of the authentication pair (or of the filter key).
// After a failed hello from an address, the next hello from that address
// is checked only after a delay that doubles with each failure in a row,
// up to a maximum; hellos that come in parallel queue behind one another,
// so an address gets at most one check per delay however many connections
// it opens, and a hello that would have to queue for longer than the
// maximum is refused unchecked. An address with no recent failure is never
// delayed. Addresses are forgotten once quiet for a while, and the table is
// kept to a bounded size. Safe from any thread.
class TFailedHelloThrottle
{
public:
    TFailedHelloThrottle(int firstDelayMs, int maxDelayMs);

    struct TTurn {
        int WaitMs = 0;       // how long to wait before checking the hello
        int Failures = 0;     // failures in a row from the address so far
        bool Refused = false; // the queue is too long: refuse without a check
    };
    // A hello from `address` is about to be checked: takes its turn.
    TTurn Admit(const QString &address);
    // The hello from `address` failed; gives the failures in a row, this
    // one included.
    int Failed(const QString &address);

    int DelayAfter(int failures) const;

    // Quiet time after which an address's failures are forgotten.
    static constexpr qint64 ForgetAfterMs = 15 * 60 * 1000;
    static constexpr int MaxAddresses = 16384;

private:
    struct TEntry {
        int Failures = 0;
        qint64 NextCheckMs = 0; // no hello of this address is checked before
        qint64 LastFailureMs = 0;
    };
    TEntry &Entry(const QString &address, qint64 now);

    const int m_firstDelayMs;
    const int m_maxDelayMs;
    QMutex m_mutex;
    QHash<QString, TEntry> m_entries;
};
