#pragma once

#include <QString>

#include <functional>

// The server's log: one line per event (connections, refusals, errors),
// time-stamped, to stderr. Safe from any thread. Nothing secret is ever
// passed here: no password, no key, no statement text unless the session's
// own SQL monitor asks for it (and that goes to its own file).
void ServerLog(const QString &text);

// Replaces where the lines go (tests keep them); an empty function goes
// back to stderr.
void SetServerLogSink(std::function<void(const QString &line)> sink);
