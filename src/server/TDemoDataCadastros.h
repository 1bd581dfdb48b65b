#pragma once

class TSqliteDatabase;

// Demo rows of the general registers: printers, states, street types,
// departments, observations, tax codes, documents, the Simples Nacional ICMS
// table, reasons, an NF-e server, a menu with sub-menus, valid CNPJs on every
// dealership, and company 1 as a master company that company 2 duplicates.
// Only into tables and columns the schema has; raises the database's error
// when a write fails; runs inside the demo fill's transaction.
void PreencheCadastrosDemo(TSqliteDatabase &db);
