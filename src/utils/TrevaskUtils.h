#pragma once

#include "MessageDialogTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The client's utility unit: free routines the whole program shares.

// The kind of NF-e integration; the server answers it as the ordinal.
enum TTipoIntegracaoNFe { tiOmbril = 0, tiMidVorn = 1 };

// ---------------------------------------------------------------------------
// Wrappers of the outside utility library (ZDUtils01.h states their forms and
// their results for invalid input). Arguments pass through unchanged.

QString DataPSql(const QString &banco, const QDate &data);
QString DataHoraPSql(const QString &banco, const QDateTime &dataHora);
QString Cript(const QString &texto);
QString DeCript(const QString &texto);
int Ano(const QDate &data);
int Mes(const QDate &data);
int Juliano(const QDate &data);
QDate UltimoDiaTdt(const QDate &data);
QDate SomaMes(const QDate &data, int meses);
QDate SomaAno(const QDate &data, int anos);
int DifMes(const QDate &dataPosterior, const QDate &dataAnterior);
QString SomaMesAnoMes(const QString &anoMes, int meses);
QString AmPMesAno(const QString &anoMes);
bool IsDate(const QString &texto);
bool IsNumber(const QString &texto);
int NumStr(const QString &texto, int codigo);
QString RetiraStrings(const QString &retirar, const QString &texto);

// ---------------------------------------------------------------------------
// Text logs and the message dialog.

// Appends one line "[<date>] [<time>] : <texto>" to the file (created when
// missing), the date in the process's short date format and the time in its
// long time format (FormatSettings). Lines are UTF-8 and end with CR LF; the
// file is appended to, never rewritten. A file that cannot be written loses
// the line without an error reaching the caller. Always gives "NULL".
QString GravaLinhaArquivo(const QString &arquivo, const QString &texto);

// Appends "yyyy/mm/dd - HH:nn:ss:zzz : " + prefixo + texto as one line
// (UTF-8, CR LF) to the file, created when missing. When the file's size
// counted in whole 128-byte blocks then exceeds 500000 bytes, it is renamed
// in its own folder to "Log" + yyyymmddHHnnsszzz + ".txt", so the next call
// starts a new file. Every failure (open, write, rename) is ignored: logging
// never interrupts the caller.
void GravaLog(const QString &arquivo, const QString &prefixo, const QString &texto);

// Shows the standard message dialog modally with a Portuguese caption by
// kind ("Confirmação", "Aviso", "Erro", "Informação"; mtCustom keeps the
// application's title) and Portuguese button labels ("&Sim", "&Não",
// "&Cancelar", "&Abortar", "&Repetir", "&Ignorar", "&Todos", "A&juda"; OK,
// No to all, Yes to all and Close keep theirs). Gives the modal result of
// the button pressed. The help context is accepted and not used.
int MensagemDlg(const QString &mensagem, TMsgDlgType tipo, TMsgDlgButtons botoes,
                int contextoAjuda);

// ---------------------------------------------------------------------------
// SQL literals and clause builders: pure text functions for WHERE clauses.
//
// Values become SQL only in two forms: numbers, checked to be one (optional
// sign, digits, optional "." and digits, blanks around allowed), and texts,
// quoted by QuotedStr (inner quotes doubled). A value that should be a
// number and is not makes the builder throw std::invalid_argument with a
// Portuguese message, so no statement is built from it. Column names and
// operators come from the program, not from data, and are used as given.
//
// A text value that the caller already wrapped in single quotes ('ABC') is
// taken as that literal: the outer quotes are dropped, doubled inner quotes
// read as one, and the value quoted again.

// The text trimmed, without one leading and one trailing comma, trimmed
// again.
QString RetiraVirgulasExtremas(const QString &texto);

// A condition of `campo` over the comma-separated `lista`: one value gives
// an equality, more give "in" lists of at most `tamanhoGrupo` values joined
// by "or" on new lines. With `aspas` the values are texts (one blank after
// each comma dropped, every value quoted); without, every value must be a
// number. An empty list without `aspas` gives an empty text (with `aspas` it
// is one empty text value). A group size below 1 puts every value in one
// list.
QString MontaClausulaIn(const QString &campo, const QString &lista, int tamanhoGrupo, bool aspas);

// As MontaClausulaIn with `operador` in place of "in" (one value also gives
// a list); the lists are joined by "and" when the operator contains "NOT"
// (any case), else by "or".
QString MontaClausulaListaOperador(const QString &campo, const QString &lista,
                                   const QString &operador, int tamanhoGrupo, bool aspas);

// A condition over the pairs "empresa.revenda" of the comma-separated list
// (empty list: "0.0"). An empty company or dealership is -1; an item without
// a point is a company with dealership -1; a dealership holding a single
// quote is a text value. Opcao 0: one term per pair joined by " or ";
// 1: the companies in one "in" list; 2: the dealerships of consecutive pairs
// of one company in "in" lists of at most 900 pairs (with at most one pair,
// as 0). Any other Opcao throws std::invalid_argument.
QString MontaFiltroEmpresaRevenda(const QString &PListaEmpresas, const QString &PCampoEmpresa,
                                  const QString &PCampoRevenda, int Opcao);

// A condition that selects the records of `PLista` (records separated by
// `SeparadorRegistros`, values by `SeparadorCampos`) by the key columns of
// `PCampos` (separated by ";"). Each split cuts at the first occurrence of
// its separator; an empty separator never cuts. Values are trimmed; the last
// column takes the rest of the record.
// With `PFormato` (one letter per column, separated by ";", "S" for text)
// each record is an "and" of equalities; an empty value of a number column
// other than the last is -1 (empty in the last column is refused, as it is
// no number). Without it, a column whose name holds a double quote is a text
// column and a value holding a single quote is a text value; an empty number
// value is -1 (an empty text value is ''). Two columns are grouped into "in"
// lists by the first value (at most 951 values a list; a first value that is
// empty groups as -1); other counts give an "and" of equalities per record.
// A record whose value for a column other than the last is empty (it goes on
// at once with the separator) has the empty value there. Records are joined
// by " or ", all in parentheses; an empty list gives "()".
QString MontaSQLChaveComposta(const QString &PLista, const QString &PCampos,
                              const QString &SeparadorCampos, const QString &SeparadorRegistros,
                              const QString &PFormato);

#include "ChaveComposta.h"
#include "ConverteSQLBanco.h"
#include "TIntList.h"
#include "TStringLista.h"
#include "TrevaskUtilsGerais.h"

// The menu entry (GER_MENU.MENU) of the screen that is running: the lookups
// ask its screen type to decide whether inactive rows are hidden. 0 at start;
// the screen launcher is the one to set it.
extern int MenuAtivoUtils;
