#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class TSuperRttiContext;

// The web API's answer to a token request.
class TRetornoAutenticacaoVornDMS : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString access_token MEMBER access_token)
    Q_PROPERTY(int expires_in MEMBER expires_in)
    Q_PROPERTY(QString token_type MEMBER token_type)
public:
    Q_INVOKABLE explicit TRetornoAutenticacaoVornDMS(QObject *parent = nullptr);

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;

    QString access_token;
    int expires_in = 0;
    QString token_type;
};
