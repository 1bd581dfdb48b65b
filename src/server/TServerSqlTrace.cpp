#include "TServerSqlTrace.h"

#include "MascaraInstrucaoSecreta.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

namespace
{

// 128 random bits from the system's source, in hex.
QString RandomName()
{
    quint32 bits[4];
    QRandomGenerator::system()->fillRange(bits);
    return QStringLiteral("monitor-") +
           QString::fromLatin1(
               QByteArray(reinterpret_cast<const char *>(bits), sizeof bits).toHex());
}

} // namespace

TServerSqlTrace::TServerSqlTrace(int sessionNumber, QString folder, bool keep)
    : m_session(sessionNumber), m_base(std::move(folder)), m_keep(keep)
{
}

TServerSqlTrace::~TServerSqlTrace()
{
    End();
}

QString TServerSqlTrace::FilePath() const
{
    if (m_folder.isEmpty())
        return QString();
    return QDir(m_folder).filePath(QStringLiteral("monitor_%1.txt").arg(m_session));
}

bool TServerSqlTrace::MakeFolder(QString *error)
{
    if (!m_folder.isEmpty())
        return true;
    // mkdir fails on a name that exists (a file, a folder or a link put
    // there by someone else), so the folder made is always a new one.
    const QDir base(m_base);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString name = RandomName();
        if (base.mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            m_folder = base.filePath(name);
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("Não foi possível criar a pasta do monitor SQL em \"%1\".")
                     .arg(QDir::toNativeSeparators(m_base));
    return false;
}

bool TServerSqlTrace::SetActive(bool active, QString *error)
{
    if (!active) {
        m_file.close();
        return true;
    }
    if (m_file.isOpen())
        return true;
    if (m_ended) {
        if (error)
            *error = QStringLiteral("A sessão terminou: o monitor SQL não pode ser ligado.");
        return false;
    }
    if (!MakeFolder(error))
        return false;
    m_file.setFileName(FilePath());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                     QFile::ReadOwner | QFile::WriteOwner)) {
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
    QString line = MascaraInstrucaoSecreta(statement.simplified(), m_tabelaSecreta);
    line.prepend(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                 QStringLiteral(" -  "));
    line.append(u'\n');
    m_file.write(line.toUtf8());
    m_file.flush();
}

void TServerSqlTrace::End()
{
    m_file.close();
    m_ended = true;
    if (m_keep || m_folder.isEmpty())
        return;
    QDir(m_folder).removeRecursively();
    m_folder.clear();
}
