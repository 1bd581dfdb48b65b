/*
 * Inserts the documents of customers 501, 502 and 601 by running three parameterised statements in
 * order; CPFs and the CNPJ are bound as 64-bit integers, the state registration as text.
 */
#include "TDemoDataPessoas.h"

#include "TSqliteDatabase.h"

#include <QVariant>

void FillDemoPessoas(TSqliteDatabase &db)
{
    const struct {
        const char *Sql;
        QVariantList Valores;
    } linhas[] = {
        {"INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF) VALUES (?, ?)",
         {501, Q_INT64_C(12345678909)}},
        {"INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) VALUES (?, ?, ?)",
         {502, Q_INT64_C(11444777000161), QStringLiteral("0960012345")}},
        {"INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF) VALUES (?, ?)",
         {601, Q_INT64_C(98765432100)}},
    };
    // The statements are plain ASCII, so reading them as Latin-1 gives the same text.
    for (const auto &l : linhas)
        db.ExecuteNative(QString::fromLatin1(l.Sql), l.Valores);
}
