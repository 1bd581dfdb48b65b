#include "TServerSqlProvider.h"

#include "DataPacketCodec.h"
#include "EDatabaseError.h"
#include "EServerError.h"
#include "TDataSetProvider.h"
#include "TParams.h"
// The dataset headers hold pointers to classes they only declare.
#include "TSQLConnection.h"
#include "TSQLDataSet.h"
#include "TServerDeltaApplier.h"

TServerSqlProvider::TServerSqlProvider(TServerSession &session, const QString &name,
                                       const QString &dataSetName)
    : TServerProvider(name), m_session(session), m_dataSet(session, dataSetName)
{
}

QString TServerSqlProvider::Command(const TWireProviderRequest &request) const
{
    // The datasets have no command of their own: the client always sends
    // one, except when it asks again about the last.
    return request.CommandText.value_or(m_dataSet.CommandText());
}

void TServerSqlProvider::GetPacket(const TWireProviderRequest &request, TWireProviderAnswer &answer)
{
    answer.DataPacket = m_dataSet.Open(Command(request), request.Params, request.CallId);
    answer.Params = request.Params;
}

void TServerSqlProvider::Execute(const TWireProviderRequest &request, TWireProviderAnswer &answer)
{
    m_dataSet.Execute(Command(request), request.Params);
    answer.Params = request.Params;
}

void TServerSqlProvider::GetParams(const TWireProviderRequest &request, TWireProviderAnswer &answer)
{
    for (const QString &name : TParams::ParseSQL(Command(request)))
        answer.Params.append(TWireProviderParam{name, TWireDirection::In, TWireValue()});
}

void TServerSqlProvider::ApplyDelta(const TWireProviderRequest &request,
                                    TWireProviderAnswer &answer)
{
    const QString table = TDataSetProvider::TableNameFromSQL(Command(request));
    if (table.isEmpty())
        throw EServerError(QStringLiteral("%1: não há comando lido que diga em que tabela gravar "
                                          "as alterações.")
                               .arg(Name()));
    TDataPacket delta;
    try {
        delta = DataPacketCodec::Decode(request.Delta);
    } catch (const EDatabaseError &e) {
        throw EServerError(e.Message());
    }
    const TApplyResult result =
        TServerDeltaApplier::Apply(m_session, table, delta, upWhereAll, request.MaxErrors);
    for (const TUpdateErrorInfo &e : result.Errors)
        answer.RowErrors.append(TWireRowError{e.Row, e.ErrorCode, e.Message});
    answer.Aborted = result.Aborted;
}
