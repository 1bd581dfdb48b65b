#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// Slows down guessing of the authentication pair (or of the filter key).
// Every failed hello from an address is answered only after a delay, the
// first one included (an address, and a guesser has many, gets no guess
// answered at once), that doubles with each failure from that address, up
// to a maximum; a good hello is answered at once, whatever fails beside
// it, and does not start the count again: a guesser that shares its
// address with good clients (or greets well now and then itself) would
// otherwise have its delay taken back by each of their greetings. The
// count starts again once the address has not failed for a while
// (ForgetAfterMs). Each waiting
// failure keeps its place among the address's connections not yet greeted
// (TGreetingSlots), so an address gets at most that many answers per delay
// however many connections it opens. Addresses are forgotten once quiet
// for a while, and the table is kept to a bounded size. Safe from any
// thread.
class TFailedHelloThrottle
{
public:
    TFailedHelloThrottle(int firstDelayMs, int maxDelayMs);

    // The hello from `address` failed; gives its failures since it last
    // went quiet for ForgetAfterMs, this one included, good hellos between
    // them notwithstanding.
    int Failed(const QString &address);

    // How long the answer to a failed hello waits when it makes `failures`
    // from its address (as Failed counts them): the first delay for the
    // first, doubled with each one after it, up to the maximum; none for
    // none.
    int Delay(int failures) const;

    // Quiet time after which an address's failures are forgotten.
    static constexpr qint64 ForgetAfterMs = 15 * 60 * 1000;
    static constexpr int MaxAddresses = 16384;

private:
    struct TEntry {
        int Failures = 0;
        qint64 LastFailureMs = 0;
    };
    TEntry &Entry(const QString &address, qint64 now);

    const int m_firstDelayMs;
    const int m_maxDelayMs;
    QMutex m_mutex;
    QHash<QString, TEntry> m_entries;
};
