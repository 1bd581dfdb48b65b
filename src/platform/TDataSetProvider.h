#pragma once

#include "TCustomProvider.h"

#include <QPointer>

#include <functional>

class TDataSet;
class TSQLConnection;
class TSQLDataSet;

// A provider over a TSQLDataSet: it answers with the rows of the dataset's
// command (or of the client's command text when Options allow it) and
// applies a delta to one table of the dataset's connection.
//
// The table is the one OnGetTableName names, or the first table after FROM
// in the command text. Every column name of the delta is checked against the
// table's columns (a column the table lacks, such as a computed one, is left
// out); values are always bound as parameters. Rows are located by the
// fields with pfInKey (or the table's primary key) for upWhereKeyOnly, by
// every pfInWhere field that is not a memo or binary for upWhereAll (the
// default), and by key and changed fields for upWhereChanged, comparing the
// original values null-safely. Each row runs under its own savepoint and the
// whole apply under one: a row that fails, or that would touch no row or
// more than one, is undone alone; once more than MaxErrors rows failed
// (MaxErrors >= 0) the whole apply is undone and reported aborted. With
// UndoOnAnyError the whole apply is undone (and reported aborted) as soon as
// one row failed; MaxErrors then only says how many refused rows the apply
// goes on past, to report them. When the database ends the transaction
// itself (a trigger that raises ROLLBACK) nothing of the apply remains and
// it is reported aborted too. This is the one place that decides whether
// an apply was undone; everything downstream reads Aborted. The apply
// joins a transaction already open on the connection.
class TDataSetProvider : public TCustomProvider
{
    Q_OBJECT
public:
    using TGetTableNameEvent =
        std::function<void(QObject *Sender, TDataSet *DataSet, QString &TableName)>;

    explicit TDataSetProvider(QObject *owner = nullptr);

    TSQLDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TSQLDataSet *dataSet) { m_dataSet = dataSet; }
    TProviderOptions Options() const { return m_options; }
    void SetOptions(TProviderOptions options) { m_options = options; }
    TUpdateMode UpdateMode() const { return m_updateMode; }
    void SetUpdateMode(TUpdateMode mode) { m_updateMode = mode; }
    bool UndoOnAnyError() const { return m_undoOnAnyError; }
    void SetUndoOnAnyError(bool undo) { m_undoOnAnyError = undo; }
    TGetTableNameEvent OnGetTableName;

    TDataPacket GetRecords(const QString &commandText, TParams &params) override;
    TApplyResult ApplyUpdates(const TDataPacket &delta, int maxErrors) override;
    int Execute(const QString &commandText, TParams &params) override;
    TParams GetParams(const QString &commandText) override;

    // The first table named after a FROM outside parentheses, as the
    // database reads it (comments skipped; quotes of a name, or of a 'text'
    // in the table's place, taken off; a schema before it left out), or "".
    static QString TableNameFromSQL(const QString &sql);

private:
    TSQLDataSet *CheckedDataSet() const;
    void PrepareCommand(const QString &commandText, const TParams &params);

    QPointer<TSQLDataSet> m_dataSet;
    TProviderOptions m_options;
    TUpdateMode m_updateMode = upWhereAll;
    bool m_undoOnAnyError = false;
};
