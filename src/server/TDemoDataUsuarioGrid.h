#pragma once

class TSqliteDatabase;

// Demo rows of the classic grid's saved columns: FATURISTA's arrangement of
// the invoice list grid (NOME moved first and widened, fixed with the
// invoice number, a title of the user's own). Runs inside the demo fill's
// transaction, only on a schema that has the table.
void PreencheDemoUsuarioGrid(TSqliteDatabase &db);
