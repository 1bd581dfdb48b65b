#include "TRegistroRedirecionador.h"

#include "EServerError.h"
#include "ServerLog.h"
#include "SystemIdentity.h"
#include "TCanalServidor.h"
#include "TEstadoServidor.h"
#include "WireError.h"

TRegistroRedirecionador::TRegistroRedirecionador(const QString &hostServico, quint16 portaServico,
                                                 const QString &host, quint16 porta,
                                                 TServerOptions options)
    : m_hostServico(hostServico), m_portaServico(portaServico), m_host(host), m_porta(porta),
      m_options(std::move(options))
{
}

QString TRegistroRedirecionador::HostAnunciado(const QHostAddress &address)
{
    if (address == QHostAddress::Any || address == QHostAddress::AnyIPv4 ||
        address == QHostAddress::AnyIPv6) {
        const QString nome = ComputerName();
        if (!nome.isEmpty())
            return nome;
    }
    return address.toString();
}

bool TRegistroRedirecionador::Informa(const QString &status)
{
    try {
        TCanalServidor canal(m_hostServico, m_portaServico, m_options, EsperaMs);
        canal.Chama(
            QStringLiteral("TRegistroServidores.Registra"),
            {{TWireDirection::In, TWireValue::FromText(Programa)},
             {TWireDirection::In, TWireValue::FromText(m_host)},
             {TWireDirection::In, TWireValue::FromText(QString::number(m_porta))},
             {TWireDirection::In, TWireValue::FromText(status)},
             {TWireDirection::In, TWireValue::FromDouble(TEstadoServidor::UsoMemoriaMaquina())},
             {TWireDirection::In, TWireValue::FromInt64(TEstadoServidor::MemoriaPrograma())}});
        return true;
    } catch (const EWireError &e) {
        ServerLog(QStringLiteral("serviço de redirecionamento %1:%2 fora de alcance: %3")
                      .arg(m_hostServico)
                      .arg(m_portaServico)
                      .arg(e.Message()));
    } catch (const EServerError &e) {
        ServerLog(QStringLiteral("serviço de redirecionamento %1:%2 recusou o registro: %3")
                      .arg(m_hostServico)
                      .arg(m_portaServico)
                      .arg(e.Message()));
    }
    return false;
}

bool TRegistroRedirecionador::Registra()
{
    m_registrado = Informa(QStringLiteral("A"));
    if (m_registrado)
        ServerLog(QStringLiteral("registrado no serviço de redirecionamento %1:%2 como %3:%4.")
                      .arg(m_hostServico)
                      .arg(m_portaServico)
                      .arg(m_host)
                      .arg(m_porta));
    return m_registrado;
}

void TRegistroRedirecionador::Desregistra()
{
    if (!m_registrado)
        return;
    if (Informa(QStringLiteral("I")))
        m_registrado = false;
}
