#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The providers of the general registers that screens maintain (printers,
// brands, states, street types, departments, observations, tax codes,
// documents, the Simples Nacional ICMS table, groups and their menus,
// reasons, approvals, NF-e servers, the current dealership): each the
// dataset's name without its prefix and its own query. An apply goes to the
// query's table.
QList<QPair<QString, QString>> ProvedoresCadastrosGerais();
