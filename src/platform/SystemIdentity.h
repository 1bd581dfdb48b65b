#pragma once

#include <QString>

// How this machine and its user are named to the application server.

// The machine's host name; empty when the system gives none.
QString ComputerName();

// The name the user signed in to the system with: $USER, then $LOGNAME,
// then the password database's entry of the effective user; empty when none
// of them gives a name.
QString LoginUserName();

// The first IPv4 address of an interface that is up and not the loopback,
// in the system's interface order; empty when there is none.
QString LocalIPv4Address();
