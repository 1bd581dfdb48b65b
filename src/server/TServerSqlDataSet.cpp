#include "TServerSqlDataSet.h"

#include "DataPacketCodec.h"
#include "EServerError.h"
#include "ESqliteError.h"
#include "TServerPacket.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TServerValues.h"
#include "TSqliteDatabase.h"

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
    return Open(commandText, params, -1);
}

QByteArray TServerSqlDataSet::Open(const QString &commandText,
                                   const QList<TWireProviderParam> &params, qint64 callId)
{
    CheckClosed();
    if (commandText.trimmed().isEmpty())
        throw EServerError(QStringLiteral("%1: nenhum comando SQL informado.").arg(m_name));
    const QVariantList values = TServerValues::Bind(commandText, params);
    TSqliteDatabase &db = m_session.Database();
    m_commandText = commandText;
    m_session.Trace().Add(commandText);
    bool sentParts = false;
    TServerPacket::TParts parts;
    if (callId >= 0) {
        parts.MaxBytes = m_session.PacketPartRoom();
        parts.TargetBytes = qMin(parts.TargetBytes, parts.MaxBytes);
        parts.Send = [&](const QByteArray &head, qint64 rowCount, const QByteArray &rows) {
            m_session.SendPacketPart(TWirePacketPart{callId, head, rowCount, rows});
            sentParts = true;
        };
    }
    QByteArray packet;
    TSqlResult result;
    try {
        if (TServerPacket::Stream(db, commandText, values, m_keyFields, packet,
                                  callId >= 0 ? &parts : nullptr) ==
            TServerPacket::TStreamResult::Done)
            return packet;
        // Columns typed by their values: they are read first.
        db.Query(commandText, values, result);
    } catch (const ESqliteError &e) {
        // A statement that failed on a row had started: the dataset stays
        // open, as one whose fetch failed.
        m_active = e.InFetch();
        throw;
    }
    const TDataPacket typed = TServerPacket::FromResult(result, m_keyFields);
    packet = DataPacketCodec::Encode(typed);
    // Rows already sent were typed otherwise: the run starts over.
    if (callId >= 0 && (sentParts || packet.size() > parts.TargetBytes)) {
        packet.clear();
        TServerPacket::SendInParts(typed, parts);
    }
    return packet;
}

void TServerSqlDataSet::Execute(const QString &commandText, const QList<TWireProviderParam> &params)
{
    CheckClosed();
    if (commandText.trimmed().isEmpty())
        throw EServerError(QStringLiteral("%1: nenhum comando SQL informado.").arg(m_name));
    const QVariantList values = TServerValues::Bind(commandText, params);
    TSqliteDatabase &db = m_session.Database();
    m_session.Trace().Add(commandText);
    db.Execute(commandText, values);
}
