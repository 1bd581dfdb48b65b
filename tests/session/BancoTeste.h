#pragma once

#include "UAplicacao.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <sqlite3.h>

#include <optional>
#include <stdexcept>

namespace sessaoteste
{

// An in-memory SQLite database standing in for the server's database in the
// session's look-ups: it runs the statements the session sends, exactly as
// sent, and keeps them so that a test can count the trips to the database.
class BancoTeste
{
public:
    BancoTeste()
    {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
    }
    ~BancoTeste() { sqlite3_close(db); }
    BancoTeste(const BancoTeste &) = delete;
    BancoTeste &operator=(const BancoTeste &) = delete;

    void Executa(const QString &sql)
    {
        char *erro = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
            const std::string texto = erro ? erro : "sqlite3_exec";
            sqlite3_free(erro);
            throw std::runtime_error(texto);
        }
    }

    std::optional<QVariantMap> PrimeiraLinha(const QString &sql)
    {
        enviados << sql;
        sqlite3_stmt *st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        std::optional<QVariantMap> linha;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            QVariantMap m;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const QString nome = QString::fromUtf8(sqlite3_column_name(st, i));
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    m[nome] = qlonglong(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    m[nome] = sqlite3_column_double(st, i);
                    break;
                case SQLITE_NULL:
                    m[nome] = QVariant();
                    break;
                default:
                    m[nome] = QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
                }
            }
            linha = m;
        } else if (rc != SQLITE_DONE) {
            const std::string erro = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            throw std::runtime_error(erro);
        }
        sqlite3_finalize(st);
        return linha;
    }

    TAplicacao::TConsultaPrimeiraLinha Consulta()
    {
        return [this](const QString &sql) { return PrimeiraLinha(sql); };
    }

    QStringList enviados;

private:
    sqlite3 *db = nullptr;
};

} // namespace sessaoteste
