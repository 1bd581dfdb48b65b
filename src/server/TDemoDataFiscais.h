#pragma once

class TSqliteDatabase;

// Demo rows of the fiscal lookups: a final consumer in another state with
// the rates of the interstate sale, a parts supplier with the tax-reform CST
// reference that fits its purchases, and a web-store sale with its
// fulfilment invoice at the second company. Runs inside the demo fill's
// transaction, only on a schema that has the tables.
void PreencheDemoFiscais(TSqliteDatabase &db);
