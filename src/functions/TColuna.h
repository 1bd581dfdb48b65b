#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

// One column of a delimited text layout: the dataset field that feeds it,
// the width every cell is cut to, and the pad text that fills it on the left
// (an empty pad means no filling and no numeric treatment). The default
// value stands in when the field gives nothing.
class TColuna
{
public:
    QString NomeColuna;
    QString FieldName;
    int Tamanho = 0;
    QString strPad;
    QVariant ValorDefault; // invalid (empty) by default

    // The five fields as a JSON object and back. The default goes as a JSON
    // number, Boolean or text by its kind (dates as ISO text), null when empty.
    // UniversalTime changes nothing: dates are written as they are held.
    QString AsJSON(bool Ident = false, bool UniversalTime = false) const;
    QJsonObject AsJSONObject() const;
    // Members missing from the object leave their field as it is.
    void AssignFromJSON(const QString &json);
    void AssignFromJSON(const QJsonObject &json);
};
