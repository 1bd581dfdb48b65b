#pragma once

#include "EReconcileError.h"
#include "TApplyResult.h"
#include "TCustomRemoteServer.h"
#include "TDataSet.h"
#include "TParams.h"

#include <QPointer>

class TCustomProvider;

// The client dataset: an in-memory dataset whose rows come from a named
// provider (through RemoteServer, or a provider of its own module when no
// RemoteServer is set) and whose change log goes back to it with
// ApplyUpdates. The command text and parameters travel with every request.
//
// ApplyUpdates(MaxErrors) sends the delta; rows the provider applied count
// as saved; each row it refused goes to OnReconcileError with the dataset
// positioned on that row for its fields (OldValue, NewValue, CurValue), the
// error and the update kind, and the handler's action settles the row:
//   raSkip     the change stays pending (the default without a handler);
//   raAbort    this and every later refused row stay pending, no more events;
//   raCancel   the row goes back to its original values, nothing pending;
//   raCorrect  the values written to the fields' NewValue go into the row,
//              which stays pending for the next apply;
//   raMerge    the database's current values become the row's originals
//              (fields the client did not change take them too), so the next
//              apply succeeds against the current row; the row stays pending;
//   raRefresh  the row takes the database's current values, nothing pending.
// When the provider undid the whole apply (more errors than MaxErrors, or
// the database ended the transaction itself), no row counts as saved: every
// change stays pending unless its handler says otherwise.
class TClientDataSet : public TDataSet
{
    Q_OBJECT
public:
    using TReconcileErrorEvent =
        std::function<void(TClientDataSet *DataSet, EReconcileError &E, TUpdateKind UpdateKind,
                           TReconcileAction &Action)>;

    explicit TClientDataSet(QObject *owner = nullptr);
    ~TClientDataSet() override;

    const QString &CommandText() const { return m_commandText; }
    // Also makes Params the ":NAME" markers of the text (values of
    // parameters of the same name are kept).
    void SetCommandText(const QString &text);
    TParams &Params() { return m_params; }
    const TParams &Params() const { return m_params; }
    const QString &ProviderName() const { return m_providerName; }
    void SetProviderName(const QString &name) { m_providerName = name; }
    TCustomRemoteServer *RemoteServer() const { return m_remoteServer; }
    void SetRemoteServer(TCustomRemoteServer *server) { m_remoteServer = server; }
    bool HasProvider() const;

    // Replaces Params with the provider's parameters of the command.
    void FetchParams();
    // Runs the command on the provider (no rows); answers rows affected.
    int Execute();
    // Answers the number of rows the provider refused.
    int ApplyUpdates(int MaxErrors);
    // Refuses while changes are pending.
    void Refresh() override;

    TReconcileErrorEvent OnReconcileError;

protected:
    TDataPacket FetchPacket() override;

private:
    TCustomProvider *LocalProvider() const;
    void Reconcile(Row *row, const TUpdateErrorInfo &error, bool *abort);

    QString m_commandText;
    TParams m_params;
    QString m_providerName;
    QPointer<TCustomRemoteServer> m_remoteServer;
};
