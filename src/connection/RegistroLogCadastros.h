#pragma once

#include <QString>

// One audit record while it is being written: a header row in
// GER_LOG_CADASTROS and one item row per field in GER_LOG_CADASTROS_ITENS.
//
// The record number is drawn from the general data module's numbering
// ("GER_LOG_CADASTROS"/"LOG_CADASTROS", company 1, dealership 1, increment
// 1) only when the first item is about to be written, so a record without
// items costs no number. While the session holds an open server transaction
// the number is drawn inside it, so that a rollback takes the number back
// with the rest; otherwise it is drawn on its own.
//
// Every statement's result counts: a record whose header or an item was
// refused must not let its caller go on as if it had been written (a change
// committed without its audit record would be unaccounted for).
//
// A record is whole or absent. Inside the session's transaction it belongs
// to that transaction. Outside one, the record opens a transaction of its
// own right after its number is drawn and keeps it until Conclui commits
// it; a refused statement, a failure that
// raises, or a record destroyed without Conclui rolls it back at once, so
// a refused item leaves no header without its items behind, and nothing
// stays open while the caller reports the failure to the user.
class TRegistroLogCadastros
{
public:
    // The header's company, dealership, change type ("A", "I" or "E") and
    // table; the user and the time are the session's when it is written.
    TRegistroLogCadastros(int empresa, int revenda, const QString &tipo, const QString &tabela);
    ~TRegistroLogCadastros();
    TRegistroLogCadastros(const TRegistroLogCadastros &) = delete;
    TRegistroLogCadastros &operator=(const TRegistroLogCadastros &) = delete;

    // Writes the header when it has not been written yet, then the item.
    // False when the server refused a statement; its text is then kept for
    // GetMensagemErro, the record's own transaction is rolled back, and
    // nothing more of the record should be written. Channel and numbering
    // failures raise (after the same rollback).
    bool GravaItem(const QString &campo, const QString &valorAnterior, const QString &valorAtual,
                   const QString &conteudoChave);
    // Ends the record: commits its own transaction, when it opened one.
    // False when the commit failed (its text kept for GetMensagemErro).
    bool Conclui();

    bool CabecalhoGravado() const { return FCabecalhoGravado; }
    // The record number; 0 until the header is written.
    int Numero() const { return FNumero; }

private:
    bool GravaCabecalho();
    // Rolls the record's own transaction back, when it has one still open.
    void Desfaz();

    int FEmpresa;
    int FRevenda;
    QString FTipo;
    QString FTabela;
    int FNumero = 0;
    bool FCabecalhoGravado = false;
    bool FTransacaoPropria = false;
};
