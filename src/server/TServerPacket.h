#pragma once

#include "TDataPacket.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TSqliteDatabase;
struct TSqlResult;

// The rows of a query as the data packet a client dataset loads: each
// column becomes a field of the type its declaration gives, the way the
// client's database layer types them: NUMBER(p) an integer (32 bits up to
// nine digits, else 64), NUMBER with decimals an exact decimal (ftFMTBcd),
// other numbers floats, DATE a date-time, VARCHAR2 and CHAR a text of their
// declared size, CLOB a memo, BLOB a blob. Expression columns are typed by
// their values.
//
// Key fields: the fields named in keyFields (any case) are flagged as the
// key (pfInKey); when none are named, the columns of their table's primary
// key are.
class TServerPacket
{
public:
    // From rows already read. A value that does not fit its column's type
    // raises EServerError.
    static TDataPacket FromResult(const TSqlResult &result, const QStringList &keyFields);

    // Runs the query on `db` and writes the encoded packet as the rows are
    // stepped, without holding them: the large answers cost a pass over the
    // rows and no more. Gives up (Retry) before its first row when a column
    // has no declared type, and on a value its declaration does not cover
    // (a text longer than declared, a number in a text column); the query
    // must then be read with FromResult, which types by the values. A
    // failure of the query raises ESqliteError, and so does a statement
    // that gives no columns, before it runs (TSqliteDatabase::QueryEach).
    enum class TStreamResult { Done, Retry };
    static TStreamResult Stream(TSqliteDatabase &db, const QString &sql, const QVariantList &params,
                                const QStringList &keyFields, QByteArray &packet);

    // Where the rows of a large packet go while the query still steps.
    // Send gets the packet's head (see DataPacketCodec) with the first run
    // of rows and an empty head after; each run holds whole rows and, with
    // the head, at most MaxBytes bytes unless a single row is larger.
    // Send may throw (the client gone): the query stops, its statement is
    // freed and the exception goes on to the caller of Stream.
    struct TParts {
        qsizetype TargetBytes = 64 * 1024; // a run is sent once it holds this much
        qsizetype MaxBytes = 0;
        std::function<void(const QByteArray &head, qint64 rowCount, const QByteArray &rows)> Send;
    };
    // The same with the rows going to `parts` as they are stepped once they
    // outgrow one run: then `packet` is left empty and every row went out
    // through parts (a packet that fits one run comes whole in `packet`).
    // Retry may come after runs went out.
    static TStreamResult Stream(TSqliteDatabase &db, const QString &sql, const QVariantList &params,
                                const QStringList &keyFields, QByteArray &packet,
                                const TParts *parts);
    // A packet already made, sent as runs of rows through `parts`, the
    // first with the head.
    static void SendInParts(const TDataPacket &packet, const TParts &parts);
};
