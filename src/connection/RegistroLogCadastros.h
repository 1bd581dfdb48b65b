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
class TRegistroLogCadastros
{
public:
    // The header's company, dealership, change type ("A", "I" or "E") and
    // table; the user and the time are the session's when it is written.
    TRegistroLogCadastros(int empresa, int revenda, const QString &tipo, const QString &tabela);

    // Writes the header when it has not been written yet, then the item.
    // False when the server refused a statement; its text is then kept for
    // GetMensagemErro and nothing more of the record should be written.
    // Channel and numbering failures raise.
    bool GravaItem(const QString &campo, const QString &valorAnterior, const QString &valorAtual,
                   const QString &conteudoChave);

    bool CabecalhoGravado() const { return FCabecalhoGravado; }
    // The record number; 0 until the header is written.
    int Numero() const { return FNumero; }

private:
    bool GravaCabecalho();

    int FEmpresa;
    int FRevenda;
    QString FTipo;
    QString FTabela;
    int FNumero = 0;
    bool FCabecalhoGravado = false;
};
