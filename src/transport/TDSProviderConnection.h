#pragma once

#include "TCustomRemoteServer.h"
#include "TDataSnapConnection.h"
#include "WireMessage.h"

#include <QPointer>
#include <QString>

#include <functional>

// A client dataset's road to the providers of one server class over the
// DataSnap connection: a dataset with RemoteServer set to this and a
// ProviderName opens through the server's provider of that name (its
// command text and parameters travel with the request) and applies its
// change log there. Every provider failure the server reports raises
// EDatabaseError with the server's text; channel failures raise EWireError.
//
// Parameters cross as typed values: texts, integers, Booleans, floats,
// dates and times (as date-times), binary values and nulls; BCD values go
// as their exact decimal text.
class TDSProviderConnection : public TCustomRemoteServer
{
    Q_OBJECT
public:
    explicit TDSProviderConnection(QObject *owner = nullptr);

    const QString &ServerClassName() const { return m_serverClassName; }
    void SetServerClassName(const QString &name) { m_serverClassName = name; }
    TDataSnapConnection *SQLConnection() const { return m_connection; }
    void SetSQLConnection(TDataSnapConnection *connection) { m_connection = connection; }

    bool Connected() const override;
    TDataPacket AS_GetRecords(const QString &providerName, const QString &commandText,
                              TParams &params) override;
    // The server reports the refused rows; when more rows failed than
    // maxErrors allows (0 or more), it applied none of them.
    TApplyResult AS_ApplyUpdates(const QString &providerName, const TDataPacket &delta,
                                 int maxErrors) override;
    // The server does not report the rows a command changed: answers -1.
    int AS_Execute(const QString &providerName, const QString &commandText,
                   TParams &params) override;
    TParams AS_GetParams(const QString &providerName, const QString &commandText) override;

private:
    TWireProviderAnswer Request(TWireProviderRequest request,
                                const std::function<void(TWirePacketPart &)> *onPart = nullptr);

    QString m_serverClassName;
    QPointer<TDataSnapConnection> m_connection;
};
