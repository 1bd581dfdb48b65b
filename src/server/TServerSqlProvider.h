#pragma once

#include "TServerProvider.h"
#include "TServerSqlDataSet.h"

class TServerSession;

// A provider over one of the module's statement datasets: it answers the
// rows of the command the client sends (with its typed parameters), runs a
// command without rows, tells a command's parameters, and applies a change
// log to the table of the last command it ran, finding rows by their
// original values as the client's provider does.
class TServerSqlProvider : public TServerProvider
{
public:
    TServerSqlProvider(TServerSession &session, const QString &name, const QString &dataSetName);

    TServerSqlDataSet &DataSet() { return m_dataSet; }

protected:
    void GetPacket(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;
    void ApplyDelta(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;
    void GetParams(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;
    void Execute(const TWireProviderRequest &request, TWireProviderAnswer &answer) override;

private:
    QString Command(const TWireProviderRequest &request) const;

    TServerSession &m_session;
    TServerSqlDataSet m_dataSet;
};
