#pragma once

class TSqliteDatabase;

// Demo rows for the parts selection: a few parts stocked in the two
// dealerships of company 1 (one with an alternative and a kit that holds
// two of them), a promotion of the current month for the parts and
// workshop departments, the interstate operation code, and a customer in
// another state (SC). Runs only on a schema that has these tables; raises
// the database's error when a write fails, inside the demo fill's
// transaction.
void PreencheDemoSelecaoPecas(TSqliteDatabase &db);
