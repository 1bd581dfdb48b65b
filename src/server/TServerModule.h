#pragma once

#include "TServerMethod.h"

#include <QHash>
#include <QString>

#include <memory>

class TServerProvider;
class TServerSession;

// One server class as a client connection sees it. The session makes one
// instance of each class on first use and keeps it until the connection
// ends, so state that later calls rely on (an open query dataset, the last
// error text) lives in the instance. Everything it does runs on the
// session's thread.
class TServerModule
{
public:
    explicit TServerModule(TServerSession &session) : m_session(session) {}
    virtual ~TServerModule();
    TServerModule(const TServerModule &) = delete;
    TServerModule &operator=(const TServerModule &) = delete;

    virtual QString ClassName() const = 0;

    // Exact name, as the client spells it after "Class.".
    const TServerMethod *FindMethod(const QString &name) const;
    // Exact name; null when the class has no such provider.
    virtual TServerProvider *FindProvider(const QString &name);

    // The connection is ending, the session's database still open (when it
    // was): undo what must not outlive the connection.
    virtual void SessionEnding() {}

protected:
    TServerSession &Session() const { return m_session; }
    void AddMethod(const QString &name, QList<TServerParam> params, std::optional<TWireKind> result,
                   std::function<void(TServerCall &)> run);
    // A declared method that this server cannot serve: every call of it
    // gets `why` as the call's error.
    void AddRefusal(const QString &name, QList<TServerParam> params,
                    std::optional<TWireKind> result, const QString &why);
    // What a general module answers when the client makes it: the server
    // libraries' version in pVersaoDll, and false (with a log line) when
    // the database is newer than this server serves.
    bool ConfereVersaoBanco(QString &pVersaoDll) const;

private:
    TServerSession &m_session;
    QHash<QString, TServerMethod> m_methods;
};
