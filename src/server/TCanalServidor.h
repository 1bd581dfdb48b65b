#pragma once

#include "WireMessage.h"

#include <QString>

#include <memory>

class TWireClientChannel;
struct TServerOptions;

// A call from this server to another ombril-server (an application server
// to the redirection service it registers with, the service to the servers
// it watches): a connection that says hello with this server's own filters
// and authentication pair, so the other end accepts it only when both are
// configured alike.
class TCanalServidor
{
public:
    // Connects at once; raises EWireError when the other server cannot be
    // reached within timeoutMs or refuses.
    TCanalServidor(const QString &host, quint16 port, const TServerOptions &options, int timeoutMs);
    ~TCanalServidor();
    TCanalServidor(const TCanalServidor &) = delete;
    TCanalServidor &operator=(const TCanalServidor &) = delete;

    // The answer's values by ordinal; the other server's failure raises
    // EServerError with its text, a channel failure EWireError.
    QList<TWireValue> Chama(const QString &metodo, const QList<TWireParam> &params);

private:
    std::unique_ptr<TWireClientChannel> m_canal;
};

// "host:port" split; false when it is not of that form with a valid port.
bool SeparaEnderecoServidor(const QString &endereco, QString &host, quint16 &porta);
