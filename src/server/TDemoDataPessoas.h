#pragma once

class TSqliteDatabase;

// The demo customers' documents: a person with a CPF and companies with a
// CNPJ, for the customers the demo invoices are issued to. Runs inside the
// demo's own transaction; raises ESqliteError when a write fails.
void FillDemoPessoas(TSqliteDatabase &db);
