#include "TDemoDataFolha.h"

#include "EServerError.h"
#include "SqliteDatabase.h"

#include <QString>
#include <QVariantList>

void PreencheDemoFolha(SqliteDatabase &db)
{
    const auto executa = [&db](const char *sql, const QVariantList &valores) {
        if (!db.executeNative(QString::fromLatin1(sql), valores))
            throw EServerError(db.lastError());
    };
    // Made-up numbers in the CPF's written form.
    executa("UPDATE GER_USUARIO SET CPF = ? WHERE USUARIO = ?",
            {QStringLiteral("111.222.333-96"), 2});
    executa("UPDATE GER_USUARIO SET CPF = ? WHERE USUARIO = ?",
            {QStringLiteral("444.555.666-20"), 3});
    executa("INSERT INTO FAT_VENDEDOR (VENDEDOR, USUARIO, CPF) VALUES (?, ?, ?)",
            {12, 3, QStringLiteral("444.555.666-20")});
}
