#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TServerModule;
class TServerSession;

// The server classes a server hosts, by the exact class name the client
// calls them with, each with how to make its per-connection instance.
class TServerModuleRegistry
{
public:
    using TFactory = std::function<std::unique_ptr<TServerModule>(TServerSession &)>;

    struct TEntry {
        QString ClassName;
        // Calls on a connection that did not authenticate are refused,
        // unless the class serves such connections (the redirection
        // service).
        bool RequiresAuthentication = true;
        TFactory Make;
    };

    void Add(const QString &className, bool requiresAuthentication, TFactory make);
    const TEntry *Find(const QString &className) const;
    // True when some class serves unauthenticated connections.
    bool ServesUnauthenticated() const;
    QStringList ClassNames() const;

    // Every server class of the application server.
    static TServerModuleRegistry ApplicationServer();

private:
    std::vector<TEntry> m_entries;
};
