#pragma once

#include <QString>

#include <functional>

// The server's log: one line per event (connections, refusals, errors),
// time-stamped, to stderr. Safe from any thread. Nothing secret is passed
// here on purpose (no password, no key, no statement text: those go to the
// session's own SQL monitor); a secret value inside an error text that
// quotes a statement or a call is masked all the same (MascaraSegredos).
void ServerLog(const QString &text);

// Replaces where the lines go (tests keep them); an empty function goes
// back to stderr.
void SetServerLogSink(std::function<void(const QString &line)> sink);
