#pragma once

#include <QString>

class TSqliteDatabase;

// The versions the stand-in server goes by. Its server libraries (the
// general modules' code) have the server's build version. It serves
// databases up to the last step of its schema (TMigracoes), whose number
// every step records in GER_DBVERSAO; a newer
// database was made for code this server does not have. Programs are
// accepted from the build that GER_VERSAO_PROGRAMA names for them on.
class TServerVersion
{
public:
    // The server's build version ("1.0.0").
    static QString ServerVersion();
    // The highest database version this server serves.
    static QString SupportedDatabaseVersion();

    // The database's version: the highest VERSAO of GER_DBVERSAO (empty
    // when the table has no row). Throws EServerError when it cannot be
    // read.
    static QString DatabaseVersion(TSqliteDatabase &db);
    // False when the database's version is above the supported one.
    static bool DatabaseSupported(TSqliteDatabase &db);

    // Dotted versions compared number by number ("1.10" > "1.9"; a missing
    // part counts as 0; a part that is no number compares as text).
    static int CompareVersions(const QString &a, const QString &b);

    // Throws EServerError, with a text for the user, when the program (its
    // file name, upper case) in that build (its build stamp, "dd/mm/yyyy -
    // hh:nn") is not accepted: a build older than the installation's
    // minimum, or a stamp that cannot be read when a minimum is set.
    static void CheckProgram(TSqliteDatabase &db, const QString &program, const QString &build);
};
