#include "TServerDeltaApplier.h"

#include "EDatabaseError.h"
#include "EServerError.h"
#include "ESqliteError.h"
#include "TDataSetProvider.h"
#include "TSQLDataSet.h"
#include "TServerCatalog.h"
#include "TServerSession.h"
#include "TServerSqlConnection.h"
#include "TSqliteDatabase.h"

#include <QStringList>

TApplyResult TServerDeltaApplier::Apply(TServerSession &session, const QString &tableName,
                                        const TDataPacket &delta, TUpdateMode mode, int maxErrors,
                                        bool undoOnAnyError)
{
    TSqliteDatabase &db = session.Database();
    const auto table = TServerCatalog::FindTable(db, tableName);
    if (!table)
        throw EServerError(QStringLiteral("A tabela \"%1\" não existe.").arg(tableName));

    TServerSqlConnection connection(session);
    TSQLDataSet dataSet;
    dataSet.SetSQLConnection(&connection);
    dataSet.SetParamCheck(false);
    dataSet.SetCommandText(QStringLiteral("select * from ") + table->Name);
    TDataSetProvider provider;
    provider.setObjectName(table->Name);
    provider.SetDataSet(&dataSet);
    provider.SetUpdateMode(mode);
    provider.SetUndoOnAnyError(undoOnAnyError);

    const bool own = !db.InTransaction();
    try {
        if (own)
            connection.StartTransaction();
        TApplyResult result = provider.ApplyUpdates(delta, maxErrors);
        // A trigger that raised ROLLBACK has already ended the transaction.
        if (own && db.InTransaction())
            connection.Commit();
        return result;
    } catch (const EDatabaseError &e) {
        // The failure that ended the apply is the one reported.
        try {
            if (own && db.InTransaction())
                db.Rollback();
        } catch (const ESqliteError &) {
        }
        throw EServerError(e.Message());
    }
}

QString TServerDeltaApplier::ErrorText(const TApplyResult &result)
{
    QStringList lines;
    for (const TUpdateErrorInfo &e : result.Errors)
        lines << QStringLiteral("Registro %1: %2").arg(e.Row + 1).arg(e.Message);
    return lines.join(u'\n');
}
