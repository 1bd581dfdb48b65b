#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The providers of the parts data module's lookups and registers: each the
// dataset's name without its prefix and its own query (empty: the client
// sends its command). An apply goes to the query's table.
QList<QPair<QString, QString>> ProvedoresGeralBD();
