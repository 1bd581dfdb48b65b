#pragma once

#include <QJsonValue>
#include <QObject>

class TSuperRttiContext;

// A small helper class of the web relay's unit, without fields: its JSON
// form is an empty object, and Iif picks one of two values of one type by a
// condition (the session's brand-dependent table names use it with texts).
class TUtils : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TUtils(QObject *parent = nullptr);
    ~TUtils() override;

    // `seVerdadeiro` when `condicao` holds, `seFalso` otherwise. Both values
    // are worked out by the caller before the call, as arguments are.
    template <typename T> static T Iif(bool condicao, const T &seVerdadeiro, const T &seFalso)
    {
        return condicao ? seVerdadeiro : seFalso;
    }

    QJsonValue ToJson(TSuperRttiContext *ctx = nullptr, bool SomenteLinhaDataSet = false) const;
};
