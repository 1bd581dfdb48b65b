#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// A JSON object written with its members in the order they were added, a
// name added twice keeping both pairs. The web API's bodies are read by
// position and may repeat a name, which QJsonObject (sorted, one pair per
// name) cannot express. Each value is kept as its JSON text.
class TObjetoJsonOrdenado
{
public:
    void Adiciona(const QString &nome, const QJsonValue &valor);
    // `json` is already one JSON value (an ordered object, an array of them).
    void AdicionaJson(const QString &nome, const QString &json);

    // The JSON text of the first pair of that name (names compared exactly);
    // a null QString when there is none.
    QString Valor(const QString &nome) const;
    int Count() const { return int(FPares.size()); }
    void Limpa() { FPares.clear(); }

    // Compact text: {"a":1,"b":"x"}.
    QString AsJSON() const;

private:
    QList<QPair<QString, QString>> FPares; // name, JSON text of the value
};
