#pragma once

#include <QJsonValue>
#include <QObject>

class TSuperRttiContext;

// Small helpers of the session unit.
class TUtils : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TUtils(QObject *parent = nullptr);
    ~TUtils() override;

    // The second argument when the condition holds, else the third.
    template <typename T> static T Iif(bool condicao, const T &seVerdadeiro, const T &seFalso)
    {
        return condicao ? seVerdadeiro : seFalso;
    }

    // An object without fields: "{}".
    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;
};
