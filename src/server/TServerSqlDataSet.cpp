#include "TServerSqlDataSet.h"

#include "DataPacketCodec.h"
#include "EServerError.h"
#include "SqliteDatabase.h"
#include "TServerPacket.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TServerValues.h"

TServerSqlDataSet::TServerSqlDataSet(TServerSession &session, QString name)
    : m_session(session), m_name(std::move(name))
{
}

void TServerSqlDataSet::CheckClosed() const
{
    // The platform's own words: the client looks for "open dataset" to
    // know that closing the dataset and trying again will do.
    if (m_active)
        throw EServerError(
            QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(m_name));
}

QByteArray TServerSqlDataSet::Open(const QString &commandText,
                                   const QList<TWireProviderParam> &params)
{
    CheckClosed();
    if (commandText.trimmed().isEmpty())
        throw EServerError(QStringLiteral("%1: nenhum comando SQL informado.").arg(m_name));
    const QVariantList values = TServerValues::Bind(commandText, params);
    SqliteDatabase &db = m_session.Database();
    m_commandText = commandText;
    m_session.Trace().Add(commandText);
    const auto failed = [&]() -> QByteArray {
        m_active = db.lastErrorWasInFetch();
        throw EServerError(db.lastError());
    };
    QByteArray packet;
    switch (TServerPacket::Stream(db, commandText, values, m_keyFields, packet)) {
    case TServerPacket::TStreamResult::Done:
        return packet;
    case TServerPacket::TStreamResult::Failed:
        return failed();
    case TServerPacket::TStreamResult::Retry:
        break; // columns typed by their values: read them first
    }
    SqlResult result;
    if (!db.execute(commandText, values, &result))
        return failed();
    return DataPacketCodec::Encode(TServerPacket::FromResult(result, m_keyFields));
}

void TServerSqlDataSet::Execute(const QString &commandText, const QList<TWireProviderParam> &params)
{
    CheckClosed();
    if (commandText.trimmed().isEmpty())
        throw EServerError(QStringLiteral("%1: nenhum comando SQL informado.").arg(m_name));
    const QVariantList values = TServerValues::Bind(commandText, params);
    SqliteDatabase &db = m_session.Database();
    m_session.Trace().Add(commandText);
    if (!db.execute(commandText, values))
        throw EServerError(db.lastError());
}
