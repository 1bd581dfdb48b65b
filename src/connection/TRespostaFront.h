#pragma once

#include <QChar>
#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

// An answer that came back from a front end: the variable answered and the
// answer's one character.
class TRespostaFront : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Variavel MEMBER Variavel)
    Q_PROPERTY(QChar Resposta MEMBER Resposta)
public:
    Q_INVOKABLE explicit TRespostaFront(QObject *parent = nullptr);

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

    QString Variavel;
    QChar Resposta;
};
