/*
 * Implements the connection component over one TDBXConnection that it creates and keeps for its
 * whole life. Open checks the driver name and the numeric parameters, then hands the host, port,
 * name=value pairs and time-outs to that session. Close and Connected defer to the session. Every
 * statement and transaction operation calls NoStatements, which always throws.
 */
#include "TDataSnapConnection.h"

#include "EDatabaseError.h"
#include "TDBXConnection.h"

TDataSnapConnection::TDataSnapConnection(QObject *owner)
    : TSQLConnection(owner), m_dbx(std::make_unique<TDBXConnection>())
{
}

TDataSnapConnection::~TDataSnapConnection() = default;

int TDataSnapConnection::IntParam(const QString &name, int defaultValue, int min, int max) const
{
    // A missing or blank value takes the default, and a value that is present must be a whole
    // number within min..max or opening fails. For example, Port=70000 is refused, while an empty
    // Port= gives 211.
    const QString text = m_params.Values(name).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        throw EDatabaseError(
            QStringLiteral("Valor inválido para o parâmetro de conexão %1: \"%2\".")
                .arg(name, text));
    return value;
}

void TDataSnapConnection::Open()
{
    // An open connection returns at once, so AfterConnect does not run a second time.
    if (Connected())
        return;
    if (m_driverName.compare(DataSnapDriver, Qt::CaseInsensitive) != 0)
        throw EDatabaseError(
            QStringLiteral("Driver de conexão não suportado: \"%1\".").arg(m_driverName));
    const QString host = m_params.Values(QStringLiteral("HostName")).trimmed();
    const int port = IntParam(QStringLiteral("Port"), DefaultPort, 1, 65535);
    const int connectTimeout =
        IntParam(QStringLiteral("ConnectTimeout"), DefaultConnectTimeout, 1, 86400000);
    // No limit on the wait for an answer unless the list sets one: a server
    // method may take as long as it needs.
    const int communicationTimeout =
        IntParam(QStringLiteral("CommunicationTimeout"), 0, 0, 86400000);

    TWireNameValueList pairs;
    for (int i = 0; i < m_params.Count(); ++i) {
        const QString item = m_params[i];
        // Only items with a name before the first "=" are sent, so an item with no "=" or starting
        // with "=" is dropped. The value keeps everything after that "=", so "a=b=c" sends the
        // name a with the value b=c.
        const qsizetype eq = item.indexOf(u'=');
        if (eq > 0)
            pairs.append({item.left(eq), item.mid(eq + 1)});
    }
    // A blank HostName means localhost; port already passed the 1..65535 check, so it fits
    // quint16.
    m_dbx->Open(host.isEmpty() ? QStringLiteral("localhost") : host, quint16(port), pairs,
                connectTimeout, communicationTimeout);
    if (AfterConnect)
        AfterConnect(this);
}

void TDataSnapConnection::Close()
{
    m_dbx->Close();
}

bool TDataSnapConnection::Connected() const
{
    return m_dbx->IsOpen();
}

TDBXConnection *TDataSnapConnection::DBXConnection() const
{
    // Gives nullptr while the session is closed, even though the session object exists, so callers
    // cannot make commands on a closed session.
    return m_dbx->IsOpen() ? m_dbx.get() : nullptr;
}

void TDataSnapConnection::SetTraceHandler(std::function<void(const QString &line)> handler)
{
    m_dbx->SetTraceHandler(std::move(handler));
}

void TDataSnapConnection::NoStatements() const
{
    throw EDatabaseError(QStringLiteral(
        "A conexão DataSnap não executa comandos SQL: use os métodos e provedores do servidor."));
}

int TDataSnapConnection::Execute(const QString &, const TParams *)
{
    NoStatements();
}

std::unique_ptr<TSQLCursor> TDataSnapConnection::OpenCursor(const QString &, const TParams *)
{
    NoStatements();
}

void TDataSnapConnection::StartTransaction()
{
    NoStatements();
}

void TDataSnapConnection::Commit()
{
    NoStatements();
}

void TDataSnapConnection::Rollback()
{
    NoStatements();
}

QStringList TDataSnapConnection::GetFieldNames(const QString &)
{
    NoStatements();
}

QStringList TDataSnapConnection::GetKeyFieldNames(const QString &)
{
    NoStatements();
}
