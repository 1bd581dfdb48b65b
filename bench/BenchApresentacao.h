#pragma once

// The hello of a benchmark's client to the real application server on
// loopback: the installation's default authentication pair and filters.
#include "WireConnectionDefaults.h"
#include "WireMessage.h"

#include <QString>

namespace bench
{

inline TWireNameValueList HelloParams(quint16 port)
{
    return {{QStringLiteral("HostName"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Port"), QString::number(port)},
            {QStringLiteral("Filters"), TextoFiltrosConexao()},
            {QStringLiteral("DSAuthenticationUser"), QLatin1String(kUsuarioAutenticacaoPadrao)},
            {QStringLiteral("DSAuthenticationPassword"), QLatin1String(kSenhaAutenticacaoPadrao)},
            {QStringLiteral("client_computer"), QStringLiteral("BENCH")},
            {QStringLiteral("util_redireciona"), QStringLiteral("Não")}};
}

} // namespace bench
