#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The first row of a query run on the application server through the
// program's connection module (dmConexao->RetornaDataset), by column name:
// the session object's parameter look-ups read their answers this way.
// No value when the query gave no row; a null column is an invalid
// QVariant. A query the server refuses raises EDatabaseError with the
// server's text; without a connection module, or when the channel fails,
// the exception reaches the caller as well.
std::optional<QVariantMap> PrimeiraLinhaServidor(const QString &sql);
