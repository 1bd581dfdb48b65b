#include "TServerSqlTrace.h"

#include <QDateTime>
#include <QDir>

TServerSqlTrace::TServerSqlTrace(int sessionNumber, QString folder)
    : m_session(sessionNumber), m_folder(std::move(folder))
{
}

QString TServerSqlTrace::FilePathFor(const QString &folder, int sessionNumber)
{
    return QDir(folder).filePath(QStringLiteral("monitor_%1.txt").arg(sessionNumber));
}

QString TServerSqlTrace::FilePath() const
{
    return FilePathFor(m_folder, m_session);
}

bool TServerSqlTrace::SetActive(bool active, QString *error)
{
    if (!active) {
        m_file.close();
        return true;
    }
    if (m_file.isOpen())
        return true;
    m_file.setFileName(FilePath());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("Não foi possível abrir o monitor SQL \"%1\": %2")
                         .arg(FilePath(), m_file.errorString());
        return false;
    }
    return true;
}

void TServerSqlTrace::Add(const QString &statement)
{
    if (!m_file.isOpen())
        return;
    QString line = statement.simplified();
    line.prepend(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                 QStringLiteral(" -  "));
    line.append(u'\n');
    m_file.write(line.toUtf8());
    m_file.flush();
}
