#pragma once

class TSqliteDatabase;

// Demo rows for the payroll movement: the CPF of the demo users and the
// salesman linked to the dealership's manager. Raises the database's error when
// a write fails; runs inside the demo fill's transaction.
void PreencheDemoFolha(TSqliteDatabase &db);
