#pragma once

#include <QString>

// The process's limit on open descriptors (RLIMIT_NOFILE). Every connection
// costs the server a few of them (the socket, its thread's wake-up
// descriptor, the database file with its journal and shared memory), and
// running out must never be what ends the process.

// Raises the soft limit to the hard one where the system allows it, once
// at start; gives a line for the log saying what the limit is.
QString RaiseDescriptorLimit();
// The soft limit now in force (-1 when unlimited or unknown).
long DescriptorLimit();
