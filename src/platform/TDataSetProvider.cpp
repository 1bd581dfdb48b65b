#include "TDataSetProvider.h"

#include "EDatabaseError.h"
#include "SqlTokenizer.h"
#include "TSQLConnection.h"
#include "TSQLDataSet.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QHash>

#include <utility>
#include <vector>

namespace
{

QString Quote(const QString &identifier)
{
    QString s = identifier;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

bool SameValue(const QVariant &a, const QVariant &b, TValueKind kind)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || ValueConv::Compare(a, b, kind) == 0;
}

const QString kNotFound = QStringLiteral("Registro não encontrado ou alterado por outro usuário");

// One delta column as the apply uses it: the table's spelling of its name
// (empty when the table has no such column) and its settings.
struct Column {
    QString name;
    TDataPacket::Field field;
    TValueKind kind;
    bool key = false;
};

class RowFailure : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// The apply's target: one table of the connection and the delta's columns as
// that table knows them. It writes the delta one row at a time.
class DeltaTable
{
public:
    DeltaTable(TSQLConnection *conn, QString table, std::vector<Column> cols, TUpdateMode mode)
        : m_conn(conn), m_table(std::move(table)), m_cols(std::move(cols)), m_mode(mode)
    {
    }

    size_t ColumnCount() const { return m_cols.size(); }

    // Writes one row; a row that would touch no row of the table, or more
    // than one, throws RowFailure.
    void ApplyRow(const TDataPacket::Row &row) const
    {
        TParams params;
        QString sql;
        switch (row.Status) {
        case usInserted:
            Insert(row);
            return;
        case usModified:
            sql = UpdateStatement(row, params);
            if (sql.isEmpty())
                return; // nothing of this table changed
            break;
        case usDeleted: {
            const QString where = WhereClause(row.Original, WhereColumns(row), params);
            sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quote(m_table), where);
            break;
        }
        case usUnmodified:
            return;
        }
        const int affected = m_conn->Execute(sql, &params);
        if (affected == 0)
            throw RowFailure(kNotFound);
        if (affected > 1)
            throw RowFailure(
                QStringLiteral("A alteração atingiria %1 registros em vez de um").arg(affected));
    }

    // The row as the database holds it now, where it differs from what the
    // client expected.
    std::vector<QVariant> CurrentValues(const TDataPacket::Row &row) const
    {
        std::vector<QVariant> out;
        const std::vector<QVariant> &expected =
            row.Status == usInserted ? row.Values : row.Original;
        std::vector<bool> keys(m_cols.size(), false);
        bool any = false;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            keys[i] = m_cols[i].key && expected[i].isValid();
            any = any || keys[i];
        }
        if (!any)
            return out;
        try {
            TParams params;
            const QString where = WhereClause(expected, keys, params);
            auto cursor = m_conn->OpenCursor(
                QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Quote(m_table), where), &params);
            if (!cursor->Next())
                return out;
            out.assign(m_cols.size(), QVariant());
            for (int k = 0; k < cursor->FieldCount(); ++k) {
                const QString name = cursor->FieldInfo(k).Name;
                for (size_t i = 0; i < m_cols.size(); ++i) {
                    if (m_cols[i].name.compare(name, Qt::CaseInsensitive) != 0)
                        continue;
                    const QVariant v = ValueConv::ToKind(cursor->Value(k), m_cols[i].kind);
                    if (!SameValue(v, expected[i], m_cols[i].kind))
                        out[i] = v.isValid() ? v : VarNull();
                }
            }
        } catch (const EDatabaseError &) {
            out.clear(); // the current row is a courtesy; its failure is not the error
        }
        return out;
    }

private:
    // Inserts the values the row sets; the table's defaults fill the rest.
    void Insert(const TDataPacket::Row &row) const
    {
        TParams params;
        QStringList names, values;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            const Column &c = m_cols[i];
            if (c.name.isEmpty() || !(c.field.ProviderFlags & pfInUpdate) ||
                !row.Values[i].isValid())
                continue;
            const QString p = QStringLiteral("V%1").arg(i);
            params.Add(p, c.field.DataType)->SetValue(row.Values[i]);
            names << Quote(c.name);
            values << u':' + p;
        }
        const QString sql =
            names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(m_table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(Quote(m_table), names.join(u','), values.join(u','));
        m_conn->Execute(sql, &params);
    }

    // The UPDATE of the columns the row changed, or "" when it changed none
    // of this table's.
    QString UpdateStatement(const TDataPacket::Row &row, TParams &params) const
    {
        QStringList sets;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            const Column &c = m_cols[i];
            if (c.name.isEmpty() || !(c.field.ProviderFlags & pfInUpdate) ||
                SameValue(row.Values[i], row.Original[i], c.kind))
                continue;
            const QString p = QStringLiteral("V%1").arg(i);
            params.Add(p, c.field.DataType)->SetValue(row.Values[i]);
            sets << Quote(c.name) + QStringLiteral(" = :") + p;
        }
        if (sets.isEmpty())
            return QString();
        const QString where = WhereClause(row.Original, WhereColumns(row), params);
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(Quote(m_table), sets.join(u','), where);
    }

    // The condition that the columns in `use` hold `values`, compared
    // null-safely and by the value's kind.
    QString WhereClause(const std::vector<QVariant> &values, const std::vector<bool> &use,
                        TParams &params) const
    {
        QStringList conds;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            if (!use[i])
                continue;
            const Column &c = m_cols[i];
            const QString p = QStringLiteral("W%1").arg(i);
            TParam *param = params.Add(p, c.field.DataType);
            param->SetValue(values[i]);
            const QString col = Quote(c.name);
            switch (c.kind) {
            case TValueKind::Date:
            case TValueKind::DateTime:
                conds << QStringLiteral("julianday(%1) IS julianday(:%2)").arg(col, p);
                break;
            case TValueKind::Time:
                conds << QStringLiteral("time(%1) IS time(:%2)").arg(col, p);
                break;
            case TValueKind::Bcd:
                if (c.field.Size > 0) {
                    conds << QStringLiteral("ROUND(%1, %3) IS ROUND(:%2, %3)")
                                 .arg(col, p)
                                 .arg(c.field.Size);
                    break;
                }
                [[fallthrough]];
            default:
                conds << QStringLiteral("%1 IS :%2").arg(col, p);
                break;
            }
        }
        if (conds.isEmpty())
            throw RowFailure(QStringLiteral("Nenhum campo para localizar o registro"));
        return conds.join(QStringLiteral(" AND "));
    }

    // The columns that locate a row of the given values.
    std::vector<bool> WhereColumns(const TDataPacket::Row &row) const
    {
        std::vector<bool> use(m_cols.size(), false);
        for (size_t i = 0; i < m_cols.size(); ++i) {
            const Column &c = m_cols[i];
            if (c.name.isEmpty())
                continue;
            const bool changed =
                row.Status == usModified && !SameValue(row.Values[i], row.Original[i], c.kind);
            switch (m_mode) {
            case upWhereKeyOnly:
                use[i] = c.key;
                break;
            case upWhereAll:
                use[i] = (c.field.ProviderFlags & pfInWhere) && !IsBlobType(c.field.DataType);
                break;
            case upWhereChanged:
                use[i] = c.key || (changed && !IsBlobType(c.field.DataType));
                break;
            }
        }
        return use;
    }

    TSQLConnection *m_conn;
    QString m_table;
    std::vector<Column> m_cols;
    TUpdateMode m_mode;
};

// The provider's connection, opened when it is not yet.
TSQLConnection *OpenConnection(const TDataSetProvider &provider, TSQLDataSet *ds)
{
    TSQLConnection *conn = ds->SQLConnection();
    if (!conn)
        throw EDatabaseError(
            QStringLiteral("%1: conexão SQL não informada").arg(provider.objectName()));
    if (!conn->Connected())
        conn->Open();
    return conn;
}

// The table the delta goes to: the command's first table unless
// OnGetTableName names another.
QString UpdateTableName(TDataSetProvider &provider, TSQLDataSet *ds)
{
    QString table = TDataSetProvider::TableNameFromSQL(ds->CommandText());
    if (provider.OnGetTableName)
        provider.OnGetTableName(&provider, ds, table);
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: tabela de atualização não identificada")
                                 .arg(provider.objectName()));
    return table;
}

// The columns of the delta as the table knows them. When the delta marks no
// key the table's primary key stands in.
std::vector<Column> DeltaColumns(TSQLConnection *conn, const QString &table,
                                 const TDataPacket &delta)
{
    const QStringList tableColumns = conn->GetFieldNames(table);
    if (tableColumns.isEmpty())
        throw EDatabaseError(QStringLiteral("Tabela '%1' não encontrada").arg(table));
    QHash<QString, QString> catalog;
    for (const QString &c : tableColumns)
        catalog.insert(c.toUpper(), c);

    std::vector<Column> cols;
    bool anyKey = false;
    for (const auto &f : delta.Fields) {
        Column c;
        c.name = catalog.value(f.Name.toUpper());
        c.field = f;
        c.kind = ValueKindOf(f.DataType);
        c.key = !c.name.isEmpty() && (f.ProviderFlags & pfInKey);
        anyKey = anyKey || c.key;
        cols.push_back(c);
    }
    if (!anyKey) {
        for (const QString &k : conn->GetKeyFieldNames(table)) {
            for (Column &c : cols) {
                if (c.name.compare(k, Qt::CaseInsensitive) == 0)
                    c.key = true;
            }
        }
    }
    return cols;
}

const QString kApplyPoint = QStringLiteral("ombril_apply");
const QString kRowPoint = QStringLiteral("ombril_row");

enum class RowOutcome {
    Next,            // applied, or failed and undone alone
    TooManyErrors,   // failed, and the apply may go no further
    TransactionGone, // the database ended the transaction itself
};

// Applies one row under its own savepoint: a row that fails is undone alone
// and recorded in `result` with the row the database holds now.
RowOutcome ApplyRowAlone(TSQLConnection *conn, const DeltaTable &target,
                         const TDataPacket::Row &row, int r, int maxErrors, TApplyResult &result)
{
    conn->ExecuteDirect(QStringLiteral("SAVEPOINT ") + kRowPoint);
    try {
        target.ApplyRow(row);
        conn->ExecuteDirect(QStringLiteral("RELEASE ") + kRowPoint);
        return RowOutcome::Next;
    } catch (const EDatabaseError &e) {
        TUpdateErrorInfo info;
        info.Row = r;
        info.Message = e.Message();
        info.ErrorCode = e.ErrorCode();
        ++result.ErrorCount;
        if (!conn->InTransaction()) {
            // The database undid the whole transaction (a trigger
            // raised ROLLBACK): nothing of this apply remains.
            result.Errors.push_back(std::move(info));
            result.Aborted = true;
            return RowOutcome::TransactionGone;
        }
        conn->ExecuteDirect(QStringLiteral("ROLLBACK TO ") + kRowPoint);
        conn->ExecuteDirect(QStringLiteral("RELEASE ") + kRowPoint);
        info.CurValues = target.CurrentValues(row);
        result.Errors.push_back(std::move(info));
        if (maxErrors >= 0 && result.ErrorCount > maxErrors) {
            result.Aborted = true;
            return RowOutcome::TooManyErrors;
        }
        return RowOutcome::Next;
    }
}

// A row must carry a value for every column, and an original one for every
// column where it locates a row of the table.
void CheckRowShape(const TDataPacket::Row &row, size_t r, size_t columnCount)
{
    if (row.Values.size() != columnCount ||
        ((row.Status == usModified || row.Status == usDeleted) &&
         row.Original.size() != columnCount))
        throw EDatabaseError(QStringLiteral("Pacote de alterações inválido (linha %1)").arg(r));
}

// Applies every row under one savepoint, which is undone when the apply is
// aborted.
TApplyResult ApplyRows(TSQLConnection *conn, const DeltaTable &target, const TDataPacket &delta,
                       int maxErrors, bool undoOnAnyError)
{
    TApplyResult result;
    conn->ExecuteDirect(QStringLiteral("SAVEPOINT ") + kApplyPoint);
    try {
        for (size_t r = 0; r < delta.Rows.size(); ++r) {
            const TDataPacket::Row &row = delta.Rows[r];
            CheckRowShape(row, r, target.ColumnCount());
            const RowOutcome outcome = ApplyRowAlone(conn, target, row, int(r), maxErrors, result);
            if (outcome == RowOutcome::TransactionGone)
                return result;
            if (outcome == RowOutcome::TooManyErrors)
                break;
        }
        if (undoOnAnyError && result.ErrorCount > 0)
            result.Aborted = true;
        if (result.Aborted)
            conn->ExecuteDirect(QStringLiteral("ROLLBACK TO ") + kApplyPoint);
        conn->ExecuteDirect(QStringLiteral("RELEASE ") + kApplyPoint);
    } catch (...) {
        // Whatever failed outside a row leaves the database as it was.
        if (conn->InTransaction()) {
            try {
                conn->ExecuteDirect(QStringLiteral("ROLLBACK TO ") + kApplyPoint);
                conn->ExecuteDirect(QStringLiteral("RELEASE ") + kApplyPoint);
            } catch (const EDatabaseError &) {
                // the savepoint is already gone with its transaction
            }
        }
        throw;
    }
    return result;
}

} // namespace

TDataSetProvider::TDataSetProvider(QObject *owner) : TCustomProvider(owner) {}

TSQLDataSet *TDataSetProvider::CheckedDataSet() const
{
    if (!m_dataSet)
        throw EDatabaseError(
            QStringLiteral("%1: conjunto de dados do provedor não informado").arg(objectName()));
    return m_dataSet;
}

void TDataSetProvider::PrepareCommand(const QString &commandText, const TParams &params)
{
    TSQLDataSet *ds = CheckedDataSet();
    ds->Close();
    if (!commandText.isEmpty()) {
        if (!(m_options & poAllowCommandText))
            throw EDatabaseError(
                QStringLiteral("%1: o provedor não aceita texto de comando").arg(objectName()));
        ds->SetCommandText(commandText);
    }
    for (int i = 0; i < params.Count(); ++i) {
        const TParam *src = params.Items(i);
        if (TParam *dst = ds->Params().FindParam(src->Name())) {
            dst->SetDataType(src->DataType());
            dst->SetValue(src->RawValue());
        }
    }
}

TDataPacket TDataSetProvider::GetRecords(const QString &commandText, TParams &params)
{
    PrepareCommand(commandText, params);
    TSQLDataSet *ds = CheckedDataSet();
    ds->Open();
    TDataPacket p = ds->Data();
    ds->Close();
    return p;
}

int TDataSetProvider::Execute(const QString &commandText, TParams &params)
{
    PrepareCommand(commandText, params);
    return CheckedDataSet()->ExecSQL();
}

TParams TDataSetProvider::GetParams(const QString &commandText)
{
    if (commandText.isEmpty())
        return CheckedDataSet()->Params();
    TParams p;
    p.UpdateFromSQL(commandText);
    return p;
}

QString TDataSetProvider::TableNameFromSQL(const QString &sql)
{
    // Read as the database reads the statement: a FROM inside a comment,
    // a text or a quoted name is none, and a table named by a 'text'
    // (from 'T', main.'T') is that table. Only a FROM outside parentheses
    // counts: a subquery's table is not the one the rows come from.
    const std::vector<SqlToken> t = SqlTokenizer::tokenize(sql);
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == SqlToken::OpenParen) {
            ++depth;
        } else if (t[i].kind == SqlToken::CloseParen) {
            --depth;
        } else if (depth == 0 && t[i].isWord(u"FROM")) {
            size_t k = i + 1;
            if (!t[k].mayNameTable())
                return QString();
            // A qualified name keeps its last part.
            while (k + 2 < t.size() && t[k + 1].kind == SqlToken::Dot && t[k + 2].mayNameTable())
                k += 2;
            return t[k].tableName();
        }
    }
    return QString();
}

TApplyResult TDataSetProvider::ApplyUpdates(const TDataPacket &delta, int maxErrors)
{
    TSQLDataSet *ds = CheckedDataSet();
    TSQLConnection *conn = OpenConnection(*this, ds);
    const QString table = UpdateTableName(*this, ds);
    const DeltaTable target(conn, table, DeltaColumns(conn, table, delta), m_updateMode);
    return ApplyRows(conn, target, delta, maxErrors, m_undoOnAnyError);
}
