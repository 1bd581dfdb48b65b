#pragma once

#include <QString>

// One step of work on the server that is kept whole or not at all. With no
// transaction open the step is a transaction of its own. Inside the
// caller's transaction it is a savepoint of that transaction: a failed step
// undoes its own statements alone, while the caller's earlier work and the
// caller's transaction stay for the caller to end.
//
//   TPassoTransacao passo(QStringLiteral("GRAVA_ITEM"));
//   ... statements ...
//   passo.Confirma(); // an error before it: the destructor undoes the step
class TPassoTransacao
{
public:
    // Starts the step (`ponto` names the savepoint); EDatabaseError with the
    // server's text when the server refuses.
    explicit TPassoTransacao(const QString &ponto);
    // Undoes a step neither kept nor undone.
    ~TPassoTransacao();
    TPassoTransacao(const TPassoTransacao &) = delete;
    TPassoTransacao &operator=(const TPassoTransacao &) = delete;

    // The step is a transaction of its own (no caller's transaction).
    bool Propria() const { return m_propria; }
    // Keeps the step: commits its own transaction, or releases the savepoint
    // into the caller's transaction. When the server refuses, the step is
    // undone and EDatabaseError carries the server's text.
    void Confirma();
    // Undoes the step's statements: rolls its own transaction back, or rolls
    // the caller's transaction back to the savepoint and releases it. Never
    // raises (a server that already ended the transaction has undone the
    // step); a second call does nothing.
    void Desfaz();

private:
    QString m_ponto;
    bool m_propria = false;
    bool m_aberto = false;
};
