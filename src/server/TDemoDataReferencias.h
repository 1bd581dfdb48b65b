#pragma once

class TSqliteDatabase;

// Demo rows that refer to the demo invoices: one row in every table that
// points at an invoice by its key, a second counter of the sale invoice's
// number, and a cancelled invoice, so that a key change on the demo
// database shows everything moving with the invoice and what it leaves
// alone. Runs inside the demo fill's transaction, after its invoices;
// raises EServerError when a write fails.
void PreencheReferenciasDemo(TSqliteDatabase &db);
