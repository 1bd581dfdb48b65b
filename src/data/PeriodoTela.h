#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class QObject;
class TClientDataSet;
class TDataSet;

// What the period saves and the screen restores share: the statements on the
// period tables through the connection module, and how a control's value is
// written into the control-state text and read back from it.
namespace PeriodoTela
{

// ---- statements --------------------------------------------------------------
// The rows of a query; a refused query raises EDatabaseError with the
// server's text.
std::unique_ptr<TClientDataSet> Consulta(const QString &sql);
// A statement that must succeed; raises EDatabaseError with the server's text.
void Executa(const QString &sql);
// The table's highest ID plus 1 (1 for an empty table). Taken inside the
// save's transaction; the primary key refuses a number another station took
// at the same moment.
int ProximoId(const QString &tabela);
// One row with its columns named, written through the table's provider so
// that texts and bytes travel as values, never inside the statement.
void Insere(const QString &tabela, const QList<QPair<QString, QVariant>> &valores);
// "EMPRESA = 1 and REVENDA = 1 and MENU = 7 and DATA_INICIO = <date> and
// DATA_FIM = <date>", the columns prefixed with `alias` ("GP.") when given;
// dates as literals of the session's database kind.
QString FiltroPeriodo(int empresa, int revenda, int menu, const QDate &inicio, const QDate &fim,
                      const QString &alias = QString());
// The newest movement with letter 'G' of the period (periods with status
// 'C' left out); 0 when there is none.
int UltimaMovimentacaoTela(int empresa, int revenda, int menu, const QDate &inicio,
                           const QDate &fim);

// ---- control values ------------------------------------------------------------
// Line breaks inside a value: CR LF in the text, LF in the widgets.
QString ParaTexto(QString valorWidget);
QString ParaWidget(QString valorTexto);
// A list box's lines as one value, and back (an empty value is no line).
QString LinhasParaTexto(const QStringList &linhas);
QStringList TextoParaLinhas(const QString &valor);
// "True" / "False".
QString Booleano(bool b);
// A whole number, or nothing for text that is none.
bool Inteiro(const QString &valor, int &n);
// A dataset's rows replaced by the JSON array of rows, its controls disabled
// meanwhile; rows that do not fit leave it as it was, and the error is
// swallowed (a restore reports nothing).
void CarregaJson(TDataSet *ds, const QString &json);

} // namespace PeriodoTela
