#include "TServerDesignProvider.h"

#include "EServerError.h"

TServerDesignProvider::TServerDesignProvider(TServerSession &session, const QString &name,
                                             const QString &dataSetName, QString designCommand)
    : TServerSqlProvider(session, name, dataSetName), m_designCommand(std::move(designCommand))
{
}

void TServerDesignProvider::CloseDataSet(Providers &providers, const QString &dataSetName,
                                         const QString &moduleName)
{
    for (auto &[name, provider] : providers)
        if (provider->DataSet().Name() == dataSetName) {
            provider->DataSet().Close();
            return;
        }
    throw EServerError(QStringLiteral("O conjunto de dados \"%1\" não existe em %2.")
                           .arg(dataSetName, moduleName));
}

TWireProviderRequest TServerDesignProvider::WithCommand(const TWireProviderRequest &request,
                                                        bool preferLast)
{
    TWireProviderRequest r = request;
    if (r.CommandText || m_designCommand.isEmpty())
        return r;
    if (!preferLast || DataSet().CommandText().isEmpty())
        r.CommandText = m_designCommand;
    return r;
}

void TServerDesignProvider::GetPacket(const TWireProviderRequest &request,
                                      TWireProviderAnswer &answer)
{
    TServerSqlProvider::GetPacket(WithCommand(request, false), answer);
}

void TServerDesignProvider::ApplyDelta(const TWireProviderRequest &request,
                                       TWireProviderAnswer &answer)
{
    // The rows came from the last query the dataset ran.
    TServerSqlProvider::ApplyDelta(WithCommand(request, true), answer);
}

void TServerDesignProvider::GetParams(const TWireProviderRequest &request,
                                      TWireProviderAnswer &answer)
{
    TServerSqlProvider::GetParams(WithCommand(request, false), answer);
}

void TServerDesignProvider::Execute(const TWireProviderRequest &request,
                                    TWireProviderAnswer &answer)
{
    TServerSqlProvider::Execute(WithCommand(request, false), answer);
}
