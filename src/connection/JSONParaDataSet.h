#pragma once

#include <QString>

#include <memory>

class TClientDataSet;
class TDataSet;
class TFieldDefs;

// Fills a dataset from a JSON array of row objects: the dataset is rebuilt
// with one column per member of the elements (or with the given field
// definitions) and one row per element. Without field definitions, a column
// takes the kind of its values: texts ftWideString (at least 255 long),
// whole numbers ftLargeint, other numbers ftFloat, Booleans ftBoolean,
// objects and arrays ftWideMemo holding their JSON; a column of mixed or
// only null values is ftWideString. An empty text leaves the dataset
// untouched; a text that is not an array raises EErroJSON.
void JSONParaDataSet(TDataSet *xDataSet, const QString &sJson,
                     const TFieldDefs *xFieldDefs = nullptr);

// Reads a table change message: a JSON object with "tabela" (required),
// "where" and "acao" (optional, empty when missing) and "dataset" (the rows,
// required). The text is first reduced to 7-bit ASCII (every other
// character becomes "?"). Gives a new client dataset with the rows, owned by
// the caller. Raises EErroJSON when "tabela" or "dataset" is missing.
void MensagemJSONParaDataSet(const QString &sJson, std::unique_ptr<TClientDataSet> &xDataSet,
                             QString &sTabela, QString &sAcao, QString &sWhere);
