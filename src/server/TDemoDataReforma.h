#pragma once

class TSqliteDatabase;

// Demo rows of the tax-reform movement: the second company's dealership
// past its optional start date (homologation), where its customers' goods
// are delivered, a parts invoice, its partial return and a foreign
// customer. Runs inside the demo fill's transaction, only on a schema that
// has the tables and after the fiscal demo rows it builds on.
void PreencheDemoReforma(TSqliteDatabase &db);
