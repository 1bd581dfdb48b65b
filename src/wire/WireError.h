#pragma once

#include "Exception.h"

#include <QString>

// What went wrong on the channel, so that callers can tell a timeout from a
// peer that went away or a peer that speaks something else.
enum class TWireErrorKind {
    ConnectFailed, // the TCP connection could not be made
    NotConnected,  // a call on a channel that is closed
    Timeout,       // the deadline passed before the peer answered
    Closed,        // the peer closed the connection
    BadFrame,      // framing or filters refused (length, flags, cipher, inflate)
    BadMessage,    // the payload is not a message of this protocol
    Protocol,      // a well-formed message that is out of place
    Refused,       // the server refused the hello
    Remote,        // the peer reported a failure (a failed callback)
    Usage          // the caller asked for something the channel cannot do
};

// The one exception of the wire layer. Channel failures are exceptions (the
// caller of a server method sees them as such); failures that the server
// reports in an answer are not, they travel in the answer.
class EWireError : public Exception
{
public:
    EWireError(TWireErrorKind kind, const QString &message);

    TWireErrorKind Kind() const { return m_kind; }

private:
    TWireErrorKind m_kind;
};
