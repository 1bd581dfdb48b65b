#pragma once

class TSqliteDatabase;

// Demo rows for the sales, workshop, purchasing and fiscal checks: payment
// kinds of the conditions with a workshop service and a proposal paid by
// them, a delivery date and the sales-force order it reaches, a purchase
// budget with an entry and an approved material request, the CST, fiscal
// operation and fiscal-printer rows, and the dealership's time zone.
// Raises the database's error when a write fails; runs inside the demo
// fill's transaction.
void PreencheDemoChecagens(TSqliteDatabase &db);
