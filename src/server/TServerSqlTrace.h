#pragma once

#include <QFile>
#include <QString>

// The SQL monitor of one session: while the client keeps it switched on,
// every statement the session runs is appended to "monitor_<session>.txt"
// in the monitor folder, one line each: date and time, " -  " and the
// statement on one line. Off at the start of every session. The file is
// the session's own and stays after the session for whoever asked for it.
class TServerSqlTrace
{
public:
    TServerSqlTrace(int sessionNumber, QString folder);

    // Switching on opens (appends to) the file; false when it cannot be
    // opened, with the reason in `error`.
    bool SetActive(bool active, QString *error = nullptr);
    bool Active() const { return m_file.isOpen(); }
    void Add(const QString &statement);

    QString FilePath() const;
    // The file of session `sessionNumber` in `folder`.
    static QString FilePathFor(const QString &folder, int sessionNumber);

private:
    int m_session;
    QString m_folder;
    QFile m_file;
};
