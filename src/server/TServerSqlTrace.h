#pragma once

#include <QFile>
#include <QString>

#include <functional>

// The SQL monitor of one session: while the client keeps it switched on,
// every statement the session runs is appended to its trace file, one line
// each: date and time, " -  " and the statement on one line, with every
// secret value masked (MascaraInstrucaoSecreta), also those of a statement
// that writes a table holding a secret column, as the session's database
// tells (SetTabelaSecreta). Off at the start of every session.
//
// The trace is the session's alone: the first switch-on makes a folder of
// its own under the monitor folder, readable only by the server's user
// (0700), under a random name no other session can guess, and the file
// "monitor_<session>.txt" in it (0600). When the session ends the folder
// goes with the file, unless the operator keeps traces.
class TServerSqlTrace
{
public:
    TServerSqlTrace(int sessionNumber, QString folder, bool keep = false);
    ~TServerSqlTrace();
    TServerSqlTrace(const TServerSqlTrace &) = delete;
    TServerSqlTrace &operator=(const TServerSqlTrace &) = delete;

    // Switching on opens (appends to) the file; false when it cannot be
    // opened, with the reason in `error`.
    bool SetActive(bool active, QString *error = nullptr);
    bool Active() const { return m_file.isOpen(); }
    // Whether a table, as a statement names it, holds a secret column.
    void SetTabelaSecreta(std::function<bool(const QString &tabela)> tabelaSecreta)
    {
        m_tabelaSecreta = std::move(tabelaSecreta);
    }
    void Add(const QString &statement);

    // The session's trace file; empty until the trace was first switched on.
    QString FilePath() const;
    // Ends the trace with its session: closes the file and, unless traces
    // are kept, removes it with its folder. Nothing is traced afterwards.
    void End();

private:
    bool MakeFolder(QString *error);

    int m_session;
    QString m_base;
    bool m_keep;
    bool m_ended = false;
    QString m_folder; // the session's own, once made
    QFile m_file;
    std::function<bool(const QString &)> m_tabelaSecreta;
};
