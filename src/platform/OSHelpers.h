#pragma once

#include <QString>
#include <QStringList>

// Small stand-ins for the operating-system services the client relies on:
// measuring and trimming its own memory, and starting another program and
// waiting for it.

// Resident set of this process in KB, read from /proc/self/status (VmRSS);
// -1 when it cannot be read.
qint64 ResidentSetKB();

// Hands the allocator's free memory back to the system (malloc_trim), the
// nearest this platform has to trimming a working set. Never fails.
void TrimProcessMemory();

// Starts `program` with `arguments` as a new process, never through a shell:
// the program is looked up on PATH when it names no folder, the arguments
// reach it exactly as given, the environment and working folder are this
// process's, and no descriptor beyond standard input, output and error is
// inherited. Then waits for it to end for at most `timeoutMs` milliseconds
// (a negative value waits without limit).
// Returns 0 once the process was started, whether it ended in time or not,
// or the system's error number (errno, e.g. ENOENT) when it could not be
// started. A process still running at the deadline is ended (asked first,
// then, after a second more, made to) and reaped before the call returns;
// processes it started itself are its own business.
int StartProcessAndWait(const QString &program, const QStringList &arguments, int timeoutMs);
