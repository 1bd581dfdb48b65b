#pragma once

class TSqliteDatabase;

// Demo rows of the NF-e web-service sets: the states' codes, sets and event
// bodies, one web-service set that the demo dealerships point at. Runs inside
// the demo fill's transaction, only on a schema that has the table.
void PreencheDemoNFeEventos(TSqliteDatabase &db);
