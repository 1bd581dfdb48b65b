#pragma once

class TSqliteDatabase;

// Demo rows for the lookups' inactive-row filter: a maintenance menu, brands
// and a group flagged inactive, and a brand whose key holds a quote. Raises
// the database's error when a write fails; runs inside the demo fill's
// transaction.
void PreencheDemoInativo(TSqliteDatabase &db);
