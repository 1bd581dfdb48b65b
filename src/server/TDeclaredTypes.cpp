#include "TDeclaredTypes.h"

#include "ESqliteError.h"
#include "JulianDay.h"
#include "SqlTokenizer.h"
#include "TSessionConfinement.h"
#include "TSqliteDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace
{

enum class Kind { Text, Number, Date };

// Columns judged by one call: as pairs (an update), two arguments each, plus
// two, well within SQLite's least limit on a function's arguments (127).
constexpr size_t kColumnsPerCall = 60;

// One constrained column. The columns of a table follow each other in the
// list, in the order the table declares them.
struct Column {
    QString Table, Name, Declared;
    Kind kind = Kind::Text;
    int Length = 0;    // Text: characters
    int Precision = 0; // Number
    int Scale = 0;     // Number
};

// What the functions of every connection read. Never changed once built:
// connections of several sessions read it at once.
struct Rules {
    std::vector<Column> Columns;
    // By table name in upper case: the table's two triggers, and the name of
    // its insert trigger, whose presence tells they are there.
    struct Table {
        QByteArray Script;
        QByteArray InsertTrigger;
    };
    QHash<QString, Table> Tables;
};

// The constraint a declared type carries, if any.
std::optional<Column> Constraint(const QString &declared)
{
    static const QRegularExpression args(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(-?\d+)\s*)?)"));
    const QString t = declared.trimmed().toUpper();
    Column c;
    c.Declared = declared.trimmed();
    if (t == u"DATE") {
        c.kind = Kind::Date;
        return c;
    }
    const auto m = args.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const int first = m.captured(1).toInt();
    if (t.contains(u"CHAR") && !t.contains(u"LOB")) {
        if (first <= 0)
            return std::nullopt;
        c.kind = Kind::Text;
        c.Length = first;
        return c;
    }
    if (t.startsWith(u"NUMBER") || t.startsWith(u"NUMERIC") || t.startsWith(u"DECIMAL")) {
        const int scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        // Oracle's own limits; a negative scale (rounding to tens) is not
        // used by this schema and is left alone.
        if (first <= 0 || first > 38 || scale < 0 || scale > 127)
            return std::nullopt;
        c.kind = Kind::Number;
        c.Precision = first;
        c.Scale = scale;
        return c;
    }
    return std::nullopt;
}

QString Quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The shortest decimal text that reads back as `value`, without exponent.
std::string Decimal(double value)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

int CountCharacters(const unsigned char *text, int bytes)
{
    int n = 0;
    for (int i = 0; i < bytes; ++i)
        if ((text[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

QString ColumnName(const Column &c)
{
    return c.Table + u'.' + c.Name;
}

// The form `value` is stored in, or nothing when it stays as it came;
// raises (through `refusal`) what the column cannot hold.
struct Verdict {
    bool Rewrite = false;
    QString Refusal;
};

Verdict Judge(const Column &c, sqlite3_value *value)
{
    Verdict v;
    const int type = sqlite3_value_type(value);
    switch (c.kind) {
    case Kind::Text: {
        if (type == SQLITE_NULL || type == SQLITE_BLOB)
            return v;
        const unsigned char *text = sqlite3_value_text(value);
        const int n = text ? CountCharacters(text, sqlite3_value_bytes(value)) : 0;
        if (n > c.Length)
            v.Refusal = QStringLiteral("O valor da coluna %1 (%2) tem %3 caracteres; ela aceita "
                                       "no máximo %4.")
                            .arg(ColumnName(c), c.Declared)
                            .arg(n)
                            .arg(c.Length);
        return v;
    }
    case Kind::Number: {
        const int room = c.Precision - c.Scale; // digits before the point
        int digits = 0;
        QString shown;
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_value_int64(value);
            shown = QString::number(i);
            const QString magnitude = shown.startsWith(u'-') ? shown.mid(1) : shown;
            digits = magnitude == u"0" ? 0 : int(magnitude.size());
        } else if (type == SQLITE_FLOAT) {
            const double d = sqlite3_value_double(value);
            if (!std::isfinite(d)) {
                v.Refusal = QStringLiteral("A coluna %1 (%2) não guarda o valor %3.")
                                .arg(ColumnName(c), c.Declared, QString::number(d));
                return v;
            }
            const double stored = TDeclaredTypes::RoundToScale(d, c.Scale, &digits);
            shown = QString::fromStdString(Decimal(d));
            v.Rewrite = stored != d;
        } else {
            return v; // null, or a text SQLite could not read as a number
        }
        if (digits > room)
            v.Refusal = QStringLiteral("O valor %1 não cabe na coluna %2 (%3): ela aceita no "
                                       "máximo %4 dígito(s) antes da vírgula.")
                            .arg(shown, ColumnName(c), c.Declared)
                            .arg(std::max(room, 0));
        return v;
    }
    case Kind::Date: {
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return v;
        const auto f = JulianDay::toFields(sqlite3_value_double(value));
        v.Rewrite = f && f->msOfDay % 1000 != 0;
        return v;
    }
    }
    return v;
}

// The rules a function registration holds.
const Rules *TheRules(sqlite3_context *ctx)
{
    return static_cast<const std::shared_ptr<const Rules> *>(sqlite3_user_data(ctx))->get();
}

// OMBRIL_TIPOS(first, pairs, value...): the row's constrained columns from
// `first` on, each as its new value or, with `pairs` 1 (an update), as its
// new and its old value, judged only when it changed. Fails the statement
// with the first refusal; else 1 when a value must be stored in another
// form, 0 when the row stays as it is.
void CheckRow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *rules = TheRules(ctx);
    if (argc < 2) {
        sqlite3_result_error(ctx, "OMBRIL_TIPOS: argumentos faltando", -1);
        return;
    }
    const sqlite3_int64 first = sqlite3_value_int64(argv[0]);
    const bool pairs = sqlite3_value_int(argv[1]) != 0;
    const int step = pairs ? 2 : 1;
    const int count = (argc - 2) / step;
    if (first < 0 || first + count > sqlite3_int64(rules->Columns.size())) {
        sqlite3_result_error(ctx, "OMBRIL_TIPOS: coluna fora da lista", -1);
        return;
    }
    bool rewrite = false;
    for (int i = 0; i < count; ++i) {
        sqlite3_value *now = argv[2 + i * step];
        if (pairs) {
            sqlite3_value *before = argv[3 + i * step];
            // An unchanged value is not judged again: rows already in the
            // file are not refused for a column the statement left alone.
            if (sqlite3_value_type(now) == sqlite3_value_type(before) &&
                sqlite3_value_bytes(now) == sqlite3_value_bytes(before)) {
                const int t = sqlite3_value_type(now);
                bool same = false;
                if (t == SQLITE_NULL)
                    same = true;
                else if (t == SQLITE_INTEGER)
                    same = sqlite3_value_int64(now) == sqlite3_value_int64(before);
                else if (t == SQLITE_FLOAT)
                    same = sqlite3_value_double(now) == sqlite3_value_double(before);
                else
                    // An empty text or blob may come without a buffer.
                    same = sqlite3_value_bytes(now) == 0 ||
                           std::memcmp(sqlite3_value_blob(now), sqlite3_value_blob(before),
                                       size_t(sqlite3_value_bytes(now))) == 0;
                if (same)
                    continue;
            }
        }
        const Verdict v = Judge(rules->Columns[size_t(first + i)], now);
        if (!v.Refusal.isEmpty()) {
            const QByteArray text = v.Refusal.toUtf8();
            sqlite3_result_error(ctx, text.constData(), int(text.size()));
            return;
        }
        rewrite = rewrite || v.Rewrite;
    }
    sqlite3_result_int(ctx, rewrite ? 1 : 0);
}

// OMBRIL_TIPO_VALOR(column, value): the value in the form its column keeps.
void StoredValue(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *rules = TheRules(ctx);
    const sqlite3_int64 index = argc == 2 ? sqlite3_value_int64(argv[0]) : -1;
    if (index < 0 || index >= sqlite3_int64(rules->Columns.size())) {
        sqlite3_result_error(ctx, "OMBRIL_TIPO_VALOR: coluna fora da lista", -1);
        return;
    }
    const Column &c = rules->Columns[size_t(index)];
    sqlite3_value *value = argv[1];
    const int type = sqlite3_value_type(value);
    if (c.kind == Kind::Number && type == SQLITE_FLOAT) {
        sqlite3_result_double(ctx,
                              TDeclaredTypes::RoundToScale(sqlite3_value_double(value), c.Scale));
        return;
    }
    if (c.kind == Kind::Date && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        if (const auto f = JulianDay::toFields(sqlite3_value_double(value))) {
            sqlite3_result_double(ctx,
                                  JulianDay::fromFields(f->date, f->msOfDay - f->msOfDay % 1000));
            return;
        }
    }
    sqlite3_result_value(ctx, value);
}

// The rules and triggers of the schema as the catalog holds it now.
std::shared_ptr<const Rules> Build(TSqliteDatabase &db)
{
    TSqlResult catalog;
    db.ExecuteNative(
        // The table list says which tables have no rowid; reading it off
        // each CREATE text would case-fold the whole text once per column.
        QStringLiteral("SELECT m.name, p.name, p.type, p.pk, m.wr "
                       "FROM pragma_table_list m, pragma_table_info(m.name, 'main') p "
                       "WHERE m.schema = 'main' AND m.type = 'table' "
                       "AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY m.name, p.cid"),
        {}, &catalog);
    auto rules = std::make_shared<Rules>();
    for (qsizetype i = 0; i < catalog.Rows.size();) {
        const QString table = catalog.Rows[i].value(0).toString();
        const bool withoutRowid = catalog.Rows[i].value(4).toLongLong() != 0;
        const size_t first = rules->Columns.size();
        QStringList key;
        for (; i < catalog.Rows.size() && catalog.Rows[i].value(0).toString() == table; ++i) {
            const QVariantList &r = catalog.Rows[i];
            if (r.value(3).toLongLong() > 0)
                key << r.value(1).toString();
            if (auto c = Constraint(r.value(2).toString())) {
                c->Table = table;
                c->Name = r.value(1).toString();
                rules->Columns.push_back(*c);
            }
        }
        if (rules->Columns.size() == first)
            continue;
        // A function takes a limited number of arguments: a wide table is
        // judged in runs of columns, every run evaluated (a sum, never an
        // OR that would stop at the first run asking for a rewrite).
        QStringList news, pairs, names, sets;
        QStringList run, runPairs;
        size_t runFirst = first;
        const auto closeRun = [&](size_t next) {
            if (!run.isEmpty()) {
                news << QStringLiteral("OMBRIL_TIPOS(%1, 0, %2)").arg(runFirst).arg(run.join(u','));
                pairs << QStringLiteral("OMBRIL_TIPOS(%1, 1, %2)")
                             .arg(runFirst)
                             .arg(runPairs.join(u','));
            }
            run.clear();
            runPairs.clear();
            runFirst = next;
        };
        for (size_t k = first; k < rules->Columns.size(); ++k) {
            if (k - runFirst == kColumnsPerCall)
                closeRun(k);
            const Column &c = rules->Columns[k];
            const QString q = Quoted(c.Name);
            run << QStringLiteral("NEW.") + q;
            runPairs << QStringLiteral("NEW.") + q << QStringLiteral("OLD.") + q;
            names << q;
            if (c.kind != Kind::Text)
                sets << q + QStringLiteral(" = OMBRIL_TIPO_VALOR(%1, %2)").arg(k).arg(q);
        }
        closeRun(rules->Columns.size());
        QString where = QStringLiteral("rowid = NEW.rowid");
        if (withoutRowid) {
            QStringList parts;
            for (const QString &k : key)
                parts << Quoted(k) + QStringLiteral(" IS NEW.") + Quoted(k);
            where = parts.join(QStringLiteral(" AND "));
        }
        // A table of text columns only never has a value to rewrite.
        const QString body = sets.isEmpty() ? QStringLiteral("SELECT NULL;")
                                            : QStringLiteral("UPDATE %1 SET %2 WHERE %3;")
                                                  .arg(Quoted(table), sets.join(u','), where);
        const QString name = QString(table).replace(u'"', u'_');
        const QString insertTrigger = QStringLiteral("OMBRIL_TIPOS_I_") + name;
        QStringList script;
        script << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON %2 "
                                 "WHEN %3 > 0 BEGIN %4 END")
                      .arg(Quoted(insertTrigger), Quoted(table), news.join(QStringLiteral(" + ")),
                           body);
        script << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE OF %2 ON %3 "
                                 "WHEN %4 > 0 BEGIN %5 END")
                      .arg(Quoted(QStringLiteral("OMBRIL_TIPOS_A_") + name), names.join(u','),
                           Quoted(table), pairs.join(QStringLiteral(" + ")), body);
        rules->Tables.insert(table.toUpper(),
                             {script.join(QStringLiteral(";\n")).toUtf8(), insertTrigger.toUtf8()});
    }
    return rules;
}

// What a connection's hook keeps between statements: screens send the
// same statements again (a copy's rows, by their kept shape), and reading
// their tables off a long text, or preparing the trigger lookup, every time
// would cost more than the check itself. As many texts as the connection
// keeps shapes (an invoice's renumbering alone runs some 150 of them, one
// after the other, round after round); a kept shape's text is shared, not
// copied. Dropped when the session goes idle.
struct HookState {
    static constexpr qsizetype kMaxTexts = 256;
    QHash<QString, QStringList> written; // by statement text
    sqlite3 *handle = nullptr;
    sqlite3_stmt *lookup = nullptr;

    HookState() = default;
    HookState(const HookState &) = delete;
    HookState &operator=(const HookState &) = delete;
    ~HookState() { sqlite3_finalize(lookup); }

    QStringList Written(const QString &sql)
    {
        if (const auto kept = written.constFind(sql); kept != written.constEnd())
            return *kept;
        QStringList tables = SqlTokenizer::writtenTables(sql);
        if (written.size() >= kMaxTexts)
            written.clear();
        written.insert(sql, tables);
        return tables;
    }

    // Whether the connection has its triggers for that table. Asked every
    // time: a trigger made inside a transaction goes if the transaction is
    // rolled back.
    bool HasTrigger(sqlite3 *h, const QByteArray &name)
    {
        if (h != handle) {
            // The session's connection was closed and opened again.
            sqlite3_finalize(lookup);
            lookup = nullptr;
            handle = h;
        }
        if (!lookup &&
            sqlite3_prepare_v3(
                h, "SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger' AND name = ?1", -1,
                SQLITE_PREPARE_PERSISTENT, &lookup, nullptr) != SQLITE_OK) {
            sqlite3_finalize(lookup);
            lookup = nullptr;
            return false;
        }
        sqlite3_bind_text(lookup, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(lookup) == SQLITE_ROW;
        sqlite3_reset(lookup);
        return found;
    }
};

// The rules are the same for every session of one schema: they are built
// once per schema version of a file and shared.
struct Cache {
    QMutex Mutex;
    QString Path;
    qint64 Version = -1;
    std::shared_ptr<const Rules> Current;
};

Cache &TheCache()
{
    static Cache cache;
    return cache;
}

void ReleaseRules(void *p)
{
    std::unique_ptr<std::shared_ptr<const Rules>> owned(
        static_cast<std::shared_ptr<const Rules> *>(p));
}

bool Register(sqlite3 *handle, const std::shared_ptr<const Rules> &rules)
{
    const struct {
        const char *Name;
        void (*Fn)(sqlite3_context *, int, sqlite3_value **);
    } functions[] = {{"OMBRIL_TIPOS", CheckRow}, {"OMBRIL_TIPO_VALOR", StoredValue}};
    for (const auto &f : functions) {
        // Each registration holds the rules for as long as the connection
        // keeps the function.
        auto *held = new std::shared_ptr<const Rules>(rules);
        if (sqlite3_create_function_v2(handle, f.Name, -1,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, held,
                                       f.Fn, nullptr, nullptr, ReleaseRules) != SQLITE_OK)
            return false; // SQLite released `held` already
    }
    return true;
}

} // namespace

double TDeclaredTypes::RoundToScale(double value, int scale, int *integerDigits)
{
    const std::string text = Decimal(value);
    if (text.empty()) {
        if (integerDigits)
            *integerDigits = 0;
        return value;
    }
    const bool negative = text.front() == '-';
    std::string digits = text.substr(negative ? 1 : 0);
    const size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    bool changed = false;
    if (fraction.size() > size_t(scale)) {
        const bool up = fraction[size_t(scale)] >= '5';
        fraction.resize(size_t(scale));
        changed = true;
        if (up) {
            // Add one unit in the last place kept, carrying leftwards.
            std::string all = whole + fraction;
            int k = int(all.size()) - 1;
            while (k >= 0 && all[size_t(k)] == '9')
                all[size_t(k--)] = '0';
            if (k >= 0)
                ++all[size_t(k)];
            else
                all.insert(all.begin(), '1');
            whole = all.substr(0, all.size() - fraction.size());
            fraction = all.substr(all.size() - fraction.size());
        }
    }
    const size_t firstDigit = whole.find_first_not_of('0');
    if (integerDigits)
        *integerDigits = firstDigit == std::string::npos ? 0 : int(whole.size() - firstDigit);
    if (!changed)
        return value;
    const std::string rounded =
        (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    const double result = std::strtod(rounded.c_str(), nullptr);
    // -0.001 rounded to 2 places is 0, never a negative zero.
    return result == 0 ? 0.0 : result;
}

bool TDeclaredTypes::Apply(TSqliteDatabase &db, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Não foi possível preparar a conexão da sessão para os tipos "
                                    "das colunas: ") +
                     why;
        return false;
    };
    sqlite3 *handle = db.Handle();
    if (!handle)
        return fail(QStringLiteral("banco fechado"));
    try {
        TSqlResult version;
        db.ExecuteNative(QStringLiteral("PRAGMA schema_version"), {}, &version);
        const qint64 schema = version.Rows.value(0).value(0).toLongLong();
        std::shared_ptr<const Rules> rules;
        {
            Cache &cache = TheCache();
            QMutexLocker lock(&cache.Mutex);
            if (!cache.Current || cache.Path != db.Path() || cache.Version != schema) {
                cache.Current = Build(db);
                cache.Path = db.Path();
                cache.Version = schema;
            }
            rules = cache.Current;
        }
        if (!Register(handle, rules))
            return fail(QString::fromUtf8(sqlite3_errmsg(handle)));
        // Triggers cost time and memory for every table a connection has
        // them on, so a table gets its two the first time a statement of
        // the session may write it, just before that statement is prepared.
        auto state = std::make_shared<HookState>();
        const auto release = [state] {
            state->written.clear();
            state->written.squeeze();
        };
        db.SetStatementHook(
            [rules, state](TSqliteDatabase &conexao, const QString &sql) {
                for (const QString &tabela : state->Written(sql)) {
                    const auto t = rules->Tables.constFind(tabela.toUpper());
                    if (t == rules->Tables.constEnd() ||
                        state->HasTrigger(conexao.Handle(), t->InsertTrigger))
                        continue;
                    // The session's confinement refuses schema changes, temporary
                    // triggers included: it steps aside for these two, whose
                    // text comes from the catalog, and is put back at once.
                    sqlite3 *h = conexao.Handle();
                    sqlite3_set_authorizer(h, nullptr, nullptr);
                    const int rc =
                        sqlite3_exec(h, t->Script.constData(), nullptr, nullptr, nullptr);
                    const QString why =
                        rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(h));
                    QString confinement;
                    if (!TSessionConfinement::Apply(conexao, &confinement))
                        throw ESqliteError(confinement);
                    if (rc != SQLITE_OK)
                        throw ESqliteError(QStringLiteral("Não foi possível preparar os tipos das "
                                                          "colunas de %1: %2")
                                               .arg(tabela, why),
                                           rc);
                }
            },
            release);
    } catch (const ESqliteError &e) {
        return fail(e.Message());
    }
    return true;
}
