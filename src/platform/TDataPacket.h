#pragma once

#include "DBTypes.h"
#include "TRowStore.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The rows of a dataset as they travel between a provider and a client
// dataset: field metadata and rows of typed values. A packet may carry a
// change log: then every row has a status and modified or deleted rows carry
// their original values too. A delta is such a packet holding only the
// changed rows.
//
// Values: an invalid QVariant is null; any other value has the storage type
// of its field's type (see TFieldType). Every row holds exactly one value per
// field.
class TDataPacket
{
public:
    struct Field {
        QString Name;
        TFieldType DataType = ftUnknown;
        int Size = 0;      // characters for texts, decimal places for BCD
        int Precision = 0; // total digits for BCD and floats, 0 when unknown
        bool Required = false;
        bool ReadOnly = false;
        TProviderFlags ProviderFlags = TProviderFlags(pfInUpdate | pfInWhere);

        friend bool operator==(const Field &, const Field &) = default;
    };

    struct Row {
        TUpdateStatus Status = usUnmodified;
        std::vector<QVariant> Values;
        // The values before the change; filled for usModified and usDeleted,
        // empty otherwise.
        std::vector<QVariant> Original;
    };

    QList<Field> Fields;
    std::vector<Row> Rows;
    // True when the rows carry statuses (a data packet with pending changes,
    // or a delta). A plain packet has every row usUnmodified.
    bool HasChangeLog = false;
    // With a change log: the rows with a change, by their index in Rows, in
    // the order the changes were first made, for a delta to be applied in.
    // Empty when that is the order of Rows (always so in a delta; a data
    // packet keeps its rows in their natural order).
    std::vector<quint32> ChangeOrder;
    // The rows held compactly instead, as the client's decoder and a
    // dataset handing its rows over make them: every slot of Store, in
    // order, is one unmodified row, and Rows is empty. Whoever keeps a
    // shared store writes to a copy of it.
    std::shared_ptr<TRowStore> Store;

    size_t RowCount() const { return Store ? Store->SlotCount() : Rows.size(); }
    // Turns Store into Rows.
    void ExpandRows();

    // False when ChangeOrder does not name every row with a change exactly
    // once and nothing else.
    bool ChangeOrderValid() const;

    int FieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    bool IsEmpty() const { return Fields.isEmpty(); }

    // Gives every field a name no earlier field has (any case): a repeated
    // name takes the first free suffix "_1", "_2", ..., as a select that
    // lists a column twice comes out of the database layer. Fields already
    // distinct keep their names.
    static void TornaNomesUnicos(QList<Field> &fields);
};
