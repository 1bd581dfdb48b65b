#pragma once

#include "WireFilterSettings.h"

#include <QHostAddress>
#include <QString>

// How one server runs: what the command line gives (database file, address,
// port, demo data) and what the settings file beside the program gives (the
// filters and the authentication pair every client must match, the busy
// timeout, the frame limit, the session validity). FromSettings() fills the
// second half; the first half stays as given.
struct TServerOptions {
    QString DatabaseFile;
    QHostAddress ListenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 Port = 211; // 0: any free port
    bool Demo = false;

    TWireFilterSettings Filters;
    QString AuthUser;
    QString AuthPassword;

    // How long a writer waits for another session's write lock.
    int BusyTimeoutMs = 5000;
    qint64 MaxFrameSize = 0; // 0: the wire's default
    // How long a new connection may take to say hello.
    int HelloTimeoutMs = 30000;
    // Where the per-session SQL traces go; empty: the database's folder.
    QString MonitorFolder;
    // Keeps each session's SQL trace after the session ends (for the
    // operator to read); by default it goes with its session.
    bool KeepTraces = false;
    // A user's session row stays valid this long after the last sign of
    // life (sign-in or keep-alive). The client treats a session as still
    // signed in while less than 24 minutes of it have passed, so this must
    // stay above 24.
    int SessionValidityMinutes = 30;
    // The database user the sessions' connections count as; a SQLite file
    // has no accounts, so this is the name the server gives its clients.
    QString DatabaseUser = QStringLiteral("Trevask");

    static TServerOptions FromSettings();

    QString EffectiveMonitorFolder() const;
};
