#pragma once

#include <QString>

class TDataSet;

// The audit and error-log writers that the general-function module carries
// (TdmFuncoesGerais forwards its methods of the same names here).
//
// Audit trail: who changed which fields of which row, with old and new
// values, in GER_LOG_CADASTROS (one header per change) and
// GER_LOG_CADASTROS_ITENS (one item per field); see TRegistroLogCadastros
// for the numbering. The key text of a row is, by convention of every
// caller, the values of its key fields joined by "-".
//
// The writers answer false when the server refused one of their statements
// (the server's text is kept for GetMensagemErro): a change must not be
// kept without its audit record. Failures of the channel or of the record
// numbering raise.

// Audits one change of the dataset's current row: the type "A" (change),
// "I" (insert) or "E" (delete); pEmpresa or pRevenda -1 take the session's.
// Data fields only, in field order; a field whose old or new text exceeds
// 400 characters, or whose old and new texts are equal, is left out. For
// "E" every new value is empty; for "I" every old value is empty and only
// the first field with a value is recorded (for OFI_ATENDIMENTO, only
// DEPARTAMENTO). A change in which no field qualifies writes nothing and
// answers true.
bool GravaLogAlteracao(TDataSet *DataSet, const QString &sPfTabela, const QString &sPfChave,
                       const QString &sPfTipo, int pEmpresa, int pRevenda);

// Dataset events for a dataset that names its table in aggregate 0 and its
// key fields in aggregates named "CHAVE:" followed by the field names
// separated by ";". Before post: "A" in edit state, "I" in insert state;
// after delete: "E" in browse state; nothing in any other state or without
// a table. A refused audit raises EDatabaseError with the server's text, so
// that the post (or the caller of the delete) fails with it.
void GravaLogAlteracaoBeforePost(TDataSet *DataSet);
// After a delete the dataset's current row is the next one (or none): the
// deleted row is read from `Copia`, a copy of the dataset's data made before
// the delete and positioned on the row deleted, or, without a copy, from the
// dataset's change log, which holds the row until the delete is applied;
// table and key fields still come from the dataset's aggregates. A delete
// that left neither (a dataset that keeps no change log) cannot be audited
// and EDatabaseError says so.
void GravaLogAlteracaoAfterDelete(TDataSet *DataSet, TDataSet *Copia);

// The key text of the dataset's current row from its "CHAVE:" aggregates;
// with `Linha`, the key fields' values of Linha's current row.
QString ChaveLogAlteracao(TDataSet *DataSet, const TDataSet *Linha = nullptr);

// Writes one GER_LOG_ERRO row: the user, the session's date and time, the
// four texts (null when blank), the company and dealership (both null when
// either is below 1) and the flag text. Answers the statement's result.
bool GravaLogErro(int PUsuario, const QString &PFormulario, const QString &PEMessage,
                  const QString &PSQL, const QString &PMensagem, int PEmpresa, int PRevenda,
                  const QString &pVornDMS);
