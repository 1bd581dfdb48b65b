#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class TSqliteDatabase;

// Rows that make a new database usable at once: companies and
// dealerships, users, contacts, and issued invoices (status "F") with their
// item, free-text, vehicle and service rows, one of them referred to by
// another invoice, so that the invoice key change has something to work
// on.
//
// Rows go only into tables the schema has, and only into their columns
// that exist; a required column the demo does not know gets a plain value
// of its type. Nothing is written when the database already holds invoices.
class TDemoData
{
public:
    // The demo users' password (the same for every demo user).
    static constexpr const char *SenhaDemo = "DEMO";

    // False with the reason in `error` when a write fails (nothing is
    // written then).
    static bool Fill(TSqliteDatabase &db, QString *error = nullptr);

    // One row of a table, column by column; written only into the columns
    // the schema has (see above).
    using TInsere =
        std::function<void(const QString &tabela, const QList<QPair<QString, QVariant>> &linha)>;
    // Users in every state the sign-in checks, the password policy and the
    // stock closing the processing date is checked against
    // (TDemoDataLogin.cpp). Raises ESqliteError when a write fails.
    static void FillLogin(TSqliteDatabase &db, const TInsere &insere);
    // Internal mail between the everyday demo users, some of it unread, and
    // their mail poll interval (TDemoDataCorreio.cpp).
    static void FillCorreio(TSqliteDatabase &db, const TInsere &insere);
};
