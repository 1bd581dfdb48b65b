#pragma once

#include "TApplyResult.h"
#include "TDataPacket.h"
#include "TParams.h"

#include <QByteArray>

#include <memory>
#include <vector>

class QCborStreamReader;
class QCborStreamWriter;

// The CBOR form of data packets, deltas, apply results and typed parameters,
// written and read in one streaming pass (no intermediate CBOR trees).
//
// Packet: array(4) [ "ODP1", flags, fields, rows ], or array(5)
// [ "ODP1", flags, fields, order, rows ] when the changes were made in
// another order than the rows stand in (TDataPacket::ChangeOrder)
//   flags:  unsigned, bit 0 = the rows carry a change log, bit 1 = an order
//           follows the fields (only with bit 0)
//   order:  array of row indices (from 0), each row with a change once, in
//           the order the changes were made
//   fields: array of array(5) [ name, type, size, precision, attributes ]
//           type is the TFieldType ordinal; attributes: bit 0 required,
//           bit 1 read-only, bits 8.. provider flags
//   rows:   array of rows; a row is array(N) of values, or with a change log
//           array(1 + N) [ status, values... ] for inserted and unmodified
//           rows and array(1 + 2N) [ status, values..., originals... ] for
//           modified and deleted ones (status: TUpdateStatus ordinal)
// Values are typed by their field: null is CBOR null; texts text strings;
// integer kinds integers; Booleans true/false; floats doubles; BCD a decimal
// fraction (tag 4: [ -scale, mantissa ], the mantissa an integer or a
// bignum); dates the day number from 1970-01-01; times milliseconds since
// midnight; date-times wall-clock milliseconds from 1970-01-01T00:00 (no
// time zone); binary kinds byte strings. Where "no value" differs from null
// (current values of an apply error), it is CBOR undefined.
//
// A packet in parts (a large one as it streams over the wire): the head is
// array(3) [ "ODP1", flags, fields ] (array(4) with the order) and each run
// of rows array(n) of rows;
// Join() makes the whole packet of a head and all its rows.
//
// Apply result: array(4) [ "OAR1", error count, aborted, errors ], an error
// being array(5) [ row, code, message, context, current values or null ]
// with values typed by the delta's fields.
//
// Params: array of array(4) [ name, type, param type, value ] with the value
// typed by the type (null for an untyped or empty parameter).
//
// Decoding checks every structure and type and raises EDatabaseError
// ("Pacote de dados inválido: ...") on anything else; lengths read from the
// input are never trusted for allocation beyond the input's size.
class DataPacketCodec
{
public:
    static QByteArray Encode(const TDataPacket &packet);
    static void Encode(QCborStreamWriter &writer, const TDataPacket &packet);
    static TDataPacket Decode(const QByteArray &bytes);
    // Reads one packet at the reader's position and moves past it.
    static TDataPacket Decode(QCborStreamReader &reader);

    static QByteArray EncodeHead(const TDataPacket &packet);
    static void EncodeRow(QCborStreamWriter &writer, const TDataPacket &packet, size_t row);
    // A run of `count` rows already encoded back to back.
    static QByteArray EncodeRowRun(qint64 count, QByteArrayView encodedRows);
    // The encoded rows of a run, without the run's own array head.
    static QByteArrayView RowRunItems(const QByteArray &run);
    // The packet of a head and all its rows, encoded back to back.
    static QByteArray Join(const QByteArray &head, qint64 rowCount, QByteArrayView rows);

    struct TDateTimeCache;
    // Decodes a packet that comes in parts, part by part as they arrive,
    // keeping what the parts share (the fields, the date-times built).
    class TPartReader
    {
    public:
        // With `background`, the runs of rows are read on a thread of the
        // reader's own, in order, while the caller takes the next part off
        // the wire; a run that fails is raised by the next Head, Rows or
        // Take, and the runs after it are dropped.
        explicit TPartReader(bool background = false);
        ~TPartReader();
        TPartReader(const TPartReader &) = delete;
        TPartReader &operator=(const TPartReader &) = delete;

        // A head opens the packet, or opens it again: rows read before it
        // are dropped.
        void Head(const QByteArray &head);
        // Appends `count` rows, typed by the head's fields; the bytes must
        // hold exactly those rows.
        void Rows(const QByteArray &rows, qint64 count);
        bool Started() const { return m_started; }
        // The packet read so far; the reader starts over.
        TDataPacket Take();
        // The same with plain rows left compact (TDataPacket::Store), as a
        // dataset takes them.
        TDataPacket TakeCompact();

    private:
        struct TWorker;
        void ReadRows(const QByteArray &rows, qint64 count);
        // Waits until every queued run is read; raises a run's failure.
        void Drain();

        std::unique_ptr<TWorker> m_worker;
        TDataPacket m_packet;
        std::vector<TValueKind> m_kinds;
        std::unique_ptr<TDateTimeCache> m_dates;
        std::shared_ptr<TRowStore> m_store;
        bool m_started = false;
    };

    static QByteArray EncodeApplyResult(const TApplyResult &result,
                                        const QList<TDataPacket::Field> &fields);
    static TApplyResult DecodeApplyResult(const QByteArray &bytes,
                                          const QList<TDataPacket::Field> &fields);

    static void EncodeParams(QCborStreamWriter &writer, const TParams &params);
    static TParams DecodeParams(QCborStreamReader &reader);
    static QByteArray EncodeParams(const TParams &params);
    static TParams DecodeParams(const QByteArray &bytes);
};
