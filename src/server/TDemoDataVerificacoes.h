#pragma once

class TSqliteDatabase;

// Demo rows for the commercial and parts checks: a payment condition with
// an approved value, an approval request that waits for the manager, and a
// stored-goods sale of which part was already delivered at the counter.
// Raises the database's error when a write fails; runs inside the demo
// fill's transaction.
void PreencheDemoVerificacoes(TSqliteDatabase &db);
