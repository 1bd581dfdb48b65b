#include "TObjetoJsonOrdenado.h"

#include "JsonValueText.h"

void TObjetoJsonOrdenado::Adiciona(const QString &nome, const QJsonValue &valor)
{
    FPares.append({nome, JsonValueToText(valor)});
}

void TObjetoJsonOrdenado::AdicionaJson(const QString &nome, const QString &json)
{
    FPares.append({nome, json});
}

QString TObjetoJsonOrdenado::Valor(const QString &nome) const
{
    for (const auto &[n, v] : FPares) {
        if (n == nome)
            return v;
    }
    return QString();
}

QString TObjetoJsonOrdenado::AsJSON() const
{
    QString texto(u'{');
    bool primeiro = true;
    for (const auto &[n, v] : FPares) {
        if (!primeiro)
            texto += u',';
        primeiro = false;
        texto += JsonValueToText(QJsonValue(n));
        texto += u':';
        texto += v;
    }
    texto += u'}';
    return texto;
}
