#include "WireFilterSettings.h"

#include "PC1Cipher.h"
#include "WireError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace
{

[[noreturn]] void Refuse(const QString &why)
{
    throw EWireError(TWireErrorKind::Usage, QStringLiteral("Filtros da conexão inválidos: ") + why);
}

qint64 ParseThreshold(const QJsonValue &v)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok && n >= 0)
            return n;
    } else if (v.isDouble()) {
        const double d = v.toDouble();
        if (d >= 0 && d <= 9.0e15 && d == double(qint64(d)))
            return qint64(d);
    }
    Refuse(QStringLiteral("\"CompressMoreThan\" deve ser um número inteiro não negativo."));
}

} // namespace

TWireFilterSettings TWireFilterSettings::FromFiltersText(const QString &text)
{
    TWireFilterSettings s;
    if (text.trimmed().isEmpty())
        return s;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        Refuse(QStringLiteral("o texto não é um objeto JSON."));
    const QJsonObject filters = doc.object();
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        if (!it.value().isObject())
            Refuse(QStringLiteral("o filtro \"%1\" não é um objeto.").arg(it.key()));
        const QJsonObject f = it.value().toObject();
        if (it.key() == QLatin1String("PC1")) {
            const QJsonValue key = f.value(QLatin1String("Key"));
            if (!key.isString() || key.toString().isEmpty())
                Refuse(QStringLiteral("o filtro \"PC1\" não tem a chave \"Key\"."));
            if (key.toString().toUtf8().size() > TPC1Cipher::KeySize)
                Refuse(QStringLiteral("a chave PC1 passa de %1 bytes.").arg(TPC1Cipher::KeySize));
            s.Cipher = true;
            s.CipherKey = key.toString();
        } else if (it.key() == QLatin1String("ZLibCompression")) {
            s.Compression = true;
            if (f.contains(QLatin1String("CompressMoreThan")))
                s.CompressMoreThan = ParseThreshold(f.value(QLatin1String("CompressMoreThan")));
        } else {
            Refuse(QStringLiteral("filtro desconhecido \"%1\".").arg(it.key()));
        }
    }
    return s;
}

QString TWireFilterSettings::ToFiltersText() const
{
    // QJsonObject keeps its members sorted, and "PC1" sorts before
    // "ZLibCompression", which is the order the parameter is written in.
    QJsonObject filters;
    if (Cipher)
        filters.insert(QLatin1String("PC1"), QJsonObject{{QLatin1String("Key"), CipherKey}});
    if (Compression)
        filters.insert(
            QLatin1String("ZLibCompression"),
            QJsonObject{{QLatin1String("CompressMoreThan"), QString::number(CompressMoreThan)}});
    if (filters.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(filters).toJson(QJsonDocument::Compact));
}
