#pragma once

#include "TServerOptions.h"

#include <QString>

// An application server's registration with the redirection service it was
// started with: "A" with its memory figures when it starts serving, "I"
// when it stops, so the service lists it for the clients. The service asks
// for fresh figures itself when a client wants the list refreshed.
class TRegistroRedirecionador
{
public:
    // The kind of server this program is, in the service's list.
    static inline const QString Programa = QStringLiteral("AUXILIAR");
    static constexpr int EsperaMs = 5000;

    // `host` and `porta`: where the clients reach this server.
    TRegistroRedirecionador(const QString &hostServico, quint16 portaServico, const QString &host,
                            quint16 porta, TServerOptions options);

    // False, with the reason logged, when the service cannot be reached or
    // refuses; the caller tries again later.
    bool Registra();
    // Tells the service this server stopped; only after a registration,
    // and a failure is only logged.
    void Desregistra();
    bool Registrado() const { return m_registrado; }

    // The host name to register for a server listening on `address`: the
    // address itself, or this machine's name when it listens on all of them.
    static QString HostAnunciado(const QHostAddress &address);

private:
    bool Informa(const QString &status);

    QString m_hostServico;
    quint16 m_portaServico;
    QString m_host;
    quint16 m_porta;
    TServerOptions m_options;
    bool m_registrado = false;
};
