#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

class QJsonObject;
class TClientDataSet;
class TDataSet;
class TField;

// The JSON form of client datasets: each row an object whose members are the
// field names in lower case. This form binds the application server, the web
// API and the web front end; its gaps (Boolean and several other kinds of
// field are never written, an empty dataset gives one object of nulls) are
// kept on purpose.

// The rows as JSON text: the array of row objects, or an object with that
// one member when sMembro is not empty. With bSomenteLinhaAtual only the
// current row is written and the cursor does not move; otherwise every row,
// the cursor ending where it was. Compact text.
QString DataSetParaJSON(TDataSet *xDataSet, const QString &sMembro = {},
                        bool bSomenteLinhaAtual = false);
// The same as a JSON value.
QJsonValue DataSetParaJSONArray(TDataSet *xDataSet, const QString &sMembro = {},
                                bool bSomenteLinhaAtual = false);
// Adds the current row's fields to the row object: nulls as JSON null when
// bGravaNulos is set, left out otherwise. Gives the number of fields that had
// a value, those of kinds that are not written included. Raises EErroJSON
// when there is no row object.
int RegistroParaJSON(TDataSet *xDataSet, QJsonObject *xLinha, bool bGravaNulos);

// A date as JSON text: "YYYY-MM-DD".
QString DataParaJSON(const QDate &data);
// A date-time taken as local time, as ISO 8601 text with milliseconds and
// the local UTC offset ("Z" when the offset is zero).
QString DataHoraParaJSON(const QDateTime &dataHora);

// Replaces the dataset's rows with the rows of a JSON array (an array, or a
// JSON text holding one): members name fields, members without a field and
// null members are skipped, a row that stored nothing is not added. "[{}]"
// and blank text leave the dataset empty. Raises EErroJSON when the text is
// not an array of objects, and the field's error when a member does not fit
// it; the dataset is then left as it was. The dataset must be open; its
// rows are replaced whole (it is closed and opened again on them).
bool DesserializaClientDataSet(TDataSet *xDataSet, const QJsonValue &json);

// Sets a field from a JSON member: date and time fields from ISO 8601 text
// (an offset converted to local time), numbers as numbers into numeric
// fields, Booleans into Boolean fields, anything else through the field's
// text.
void AtribuiCampoDoJSON(TField *xCampo, const QJsonValue &valor);
