#pragma once

#include "TServerSqlProvider.h"

#include <QString>

#include <map>
#include <memory>

class TServerSession;

// A provider whose dataset has a query of its own, as a server module's
// providers are designed: a client dataset that sends no command text
// opens that query (with its parameters), and a change log goes to its
// table until the client has run a command of its own. A client dataset
// that sends a command text runs that one instead, as with the general
// query providers. With no query of its own it is the plain provider.
class TServerDesignProvider : public TServerSqlProvider
{
public:
    TServerDesignProvider(TServerSession &session, const QString &name, const QString &dataSetName,
                          QString designCommand);

    const QString &DesignCommand() const { return m_designCommand; }

    // A server module's providers, by provider name.
    using Providers = std::map<QString, std::unique_ptr<TServerDesignProvider>>;
    // Closes the statement dataset of that name among the module's
    // providers; EServerError naming the module when none has it.
    static void CloseDataSet(Providers &providers, const QString &dataSetName,
                             const QString &moduleName);

protected:
    void GetPacket(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;
    void ApplyDelta(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;
    void GetParams(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;
    void Execute(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;

private:
    // The request with the design query in place of a missing command;
    // `preferLast`: the dataset's last command, when it ran one, goes first.
    TWireProviderRequest WithCommand(const TWireProviderRequest &request, bool preferLast);

    QString m_designCommand;
};
