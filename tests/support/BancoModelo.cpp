/*
 * Builds the migrated model database once per process and copies it to each test database that
 * does not yet exist. A failure to build yields an empty path, and nothing is then copied.
 */
#include "BancoModelo.h"

#include "SqlFailure.h"
#include "TSqliteDatabase.h"

#include <QFile>
#include <QTemporaryDir>

QString ArquivoBancoModelo()
{
    static QTemporaryDir pasta;
    // The lambda runs once, on the first call. Its result, a path or an empty string, is returned
    // by every later call.
    static const QString arquivo = [] {
        if (!pasta.isValid())
            return QString();
        const QString f = pasta.filePath(QStringLiteral("modelo.db"));
        TSqliteDatabase db;
        // An empty string is returned when the database cannot be opened.
        if (SqlFailure([&] { db.Open(f, TSqliteDatabase::Options()); }))
            return QString();
        db.Close();
        return f;
    }();
    return arquivo;
}

void CopiaBancoModeloSeNovo(const QString &arquivo)
{
    if (QFile::exists(arquivo))
        return;
    const QString modelo = ArquivoBancoModelo();
    // If the model could not be built, nothing is copied and the caller's file stays absent.
    if (!modelo.isEmpty())
        QFile::copy(modelo, arquivo);
}
