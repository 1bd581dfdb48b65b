#pragma once

class SqliteDatabase;

// Demo rows for the payroll movement: the CPF of the demo users and the
// salesman linked to the dealership's manager. Raises EServerError when a
// write fails; runs inside the demo fill's transaction.
void PreencheDemoFolha(SqliteDatabase &db);
