#pragma once

#include "TDBXError.h"
#include "TDBXParameter.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class TDBXCommand;
class TDBXConnection;
class TJSONMarshal;
class TJSONUnMarshal;
class TStringList;

// The base of every server proxy: the connection the proxy was made on and
// whether the proxy owns the objects that cross its calls. A proxy keeps one
// command per server method, made on the method's first call.
//
// Objects handed to a call stay the caller's in either mode: the caller
// still holds them, so the call converts them and leaves them alone.
// Objects a call hands back are kept by their command in owner mode (until
// the method runs again or the proxy ends) and are the caller's otherwise.
class TDSAdminClient
{
public:
    // Owner mode. Throws TDBXError when there is no connection (it is not
    // open yet).
    explicit TDSAdminClient(TDBXConnection *ADBXConnection);
    TDSAdminClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    virtual ~TDSAdminClient();
    TDSAdminClient(const TDSAdminClient &) = delete;
    TDSAdminClient &operator=(const TDSAdminClient &) = delete;

    TDBXConnection *DBXConnection() const { return FDBXConnection; }
    bool InstanceOwner() const { return FInstanceOwner; }

protected:
    static TDBXParameterInfo In(TWireKind kind, const QString &name = QString())
    {
        return {TDBXParameterDirection::In, kind, name};
    }
    static TDBXParameterInfo Var(TWireKind kind, const QString &name = QString())
    {
        return {TDBXParameterDirection::InOut, kind, name};
    }
    static TDBXParameterInfo Out(TWireKind kind, const QString &name = QString())
    {
        return {TDBXParameterDirection::Out, kind, name};
    }
    static TDBXParameterInfo Result(TWireKind kind)
    {
        return {TDBXParameterDirection::ReturnValue, kind};
    }

    // A new command for the server method `text` ("Class.Method"), prepared
    // with its slots.
    std::unique_ptr<TDBXCommand> MakeCommand(const QString &text,
                                             const QList<TDBXParameterInfo> &signature);

    // An object argument: null when absent, else its JSON value.
    void WriteObject(TDBXParameter *parameter, const QObject *object);
    // A list of lines as an object argument (TJSONMarshal::MarshalLines):
    // null when absent. The list stays the caller's.
    void WriteStringList(TDBXParameter *parameter, const TStringList *list);
    // An object result or var slot read back: nullptr for a null, else a
    // new object (kept by the command in owner mode).
    QObject *ReadObject(TDBXCommand *command, TDBXParameter *parameter);
    // The same, for a slot that must hold a T: an object of another class
    // raises TDBXError(`notT`) rather than reaching the caller as a null.
    template <class T>
    T *ReadObjectAs(TDBXCommand *command, TDBXParameter *parameter, const QString &notT)
    {
        QObject *object = ReadObject(command, parameter);
        T *typed = qobject_cast<T *>(object);
        if (object && !typed)
            throw TDBXError(notT);
        return typed;
    }

    TDBXConnection *FDBXConnection;
    bool FInstanceOwner;
    // Held only during one conversion.
    std::unique_ptr<TJSONMarshal> FMarshal;
    std::unique_ptr<TJSONUnMarshal> FUnMarshal;
};
