#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// Counts, per client address, the connections that have not yet been
// greeted: from accept until a good hello, or until the connection ends
// (a connection whose failed hello waits for its answer keeps its place).
// An address that holds its cap gets no more, so that sockets that never
// greet, or a guesser at the authentication pair, from one address take at
// most that many of the server's slots and never the others'. Safe from
// any thread.
class TGreetingSlots
{
public:
    explicit TGreetingSlots(int perAddress);

    // A place for a new connection from `address`; false when the address
    // holds its cap already.
    bool Take(const QString &address);
    void Release(const QString &address);
    int Held(const QString &address) const;
    int PerAddress() const { return m_perAddress; }

private:
    const int m_perAddress;
    mutable QMutex m_mutex;
    QHash<QString, int> m_held;
};
