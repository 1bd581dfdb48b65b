/*
 * Extends the string list with exact and hyphen-group searches, loaders that walk one column of a
 * dataset, a pivot of a query by a group column, parsers for comma lists and period ranges, and an
 * integer sort. Every loader clears the list first. The dataset loaders move the cursor from First
 * to past Eof, so the caller's position in the dataset is lost. CarregaQueryGrupo uses
 * CarregaQuery to find the groups and then rescans the query once for each group.
 */
#include "TStringLista.h"

#include "EConvertError.h"
#include "FormatSettings.h"
#include "TDataSet.h"
#include "TField.h"
#include "TSQLConnection.h" // TSQLDataSet.h holds a QPointer to one
#include "TSQLDataSet.h"
#include "ZDUtils01.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <utility>

bool TStringLista::Encontra(const QString &PString, int &PIndex) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items().at(i) == PString) {
            PIndex = i;
            return true;
        }
    }
    PIndex = -1;
    return false;
}

bool TStringLista::EncontraGrupo(const QString &PString, int &PIndex) const
{
    for (int i = 0; i < Count(); ++i) {
        QString item = Items().at(i);
        // Blanks are dropped before splitting, so "01 - 02" matches both "01" and "02". Only the
        // first hyphen splits, so "a-b-c" has the parts "a" and "b-c".
        item.remove(u' ');
        const int hifen = int(item.indexOf(u'-'));
        const bool encontrou =
            hifen < 0 ? item == PString
                      : (item.left(hifen) == PString || item.mid(hifen + 1) == PString);
        if (encontrou) {
            PIndex = i;
            return true;
        }
    }
    PIndex = -1;
    return false;
}

void TStringLista::CarregaDataSet(TDataSet *PDataSet, int PCampo)
{
    Clear();
    if (PCampo >= PDataSet->FieldCount())
        return;
    TField *campo = PDataSet->Fields(PCampo);
    // The first row is added without a duplicate check because the list is still empty; with no
    // rows the field's text is still read, which gives the single empty item.
    PDataSet->First();
    Add(campo->AsString());
    PDataSet->Next();
    int posicao = 0;
    while (!PDataSet->Eof()) {
        const QString valor = campo->AsString();
        // posicao is only an out-parameter here. Duplicates are found by a linear Encontra, so
        // loading grows quadratically with the number of distinct values.
        if (!Encontra(valor, posicao))
            Add(valor);
        PDataSet->Next();
    }
}

void TStringLista::CarregaQuery(TSQLDataSet *PQuery, int PCampo)
{
    CarregaDataSet(PQuery, PCampo);
}

void TStringLista::CarregaQueryGrupo(TSQLDataSet *PQuery, int PCampo1, int PCampo2,
                                     const QString &Separador)
{
    Clear();
    if (PCampo1 >= PQuery->FieldCount())
        return;
    // The distinct group texts, in the order they first appear, decide the order of the pivoted
    // columns.
    TStringLista grupos;
    grupos.CarregaQuery(PQuery, PCampo2);
    if (grupos.Count() == 0)
        return;
    TField *valor = PQuery->Fields(PCampo1);
    TField *grupo = PQuery->Fields(PCampo2);

    // The first group creates the lines, one for each non-empty text, so its empty texts take no
    // line.
    const QString primeiro = grupos.Items().at(0);
    for (PQuery->First(); !PQuery->Eof(); PQuery->Next()) {
        if (grupo->AsString() != primeiro)
            continue;
        const QString texto = valor->AsString();
        if (!texto.isEmpty())
            Add(texto);
    }

    for (int g = 1; g < grupos.Count(); ++g) {
        const QString atual = grupos.Items().at(g);
        int linha = 0;
        // Each later group rescans the whole query and appends its j-th text to line j. For
        // example, groups A(x,y) and B(p,q,r) with separator ";" give "x;p", "y;q" and "r".
        for (PQuery->First(); !PQuery->Eof(); PQuery->Next()) {
            if (grupo->AsString() != atual)
                continue;
            const QString texto = valor->AsString();
            if (linha < Count())
                SetStrings(linha, Items().at(linha) + Separador + texto);
            else
                Add(texto);
            ++linha;
        }
    }
}

void TStringLista::CarregaDeStringVirgula(const QString &PString)
{
    Clear();
    QString atual;
    // Quotes are skipped wherever they occur, so a comma inside quotes still splits: the text
    // a,"b,c" gives the three items a, b and c.
    for (const QChar c : PString) {
        if (c == u'"')
            continue;
        if (c == u',') {
            Add(atual.trimmed());
            atual.clear();
        } else {
            atual += c;
        }
    }
    Add(atual.trimmed());
}

bool TStringLista::SortInt()
{
    if (Count() < 2)
        return true;
    // Every value is read before anything moves, so a text that is not an
    // integer leaves the list exactly as it was.
    QList<std::pair<qint64, QString>> itens;
    itens.reserve(Count());
    for (const QString &s : Items()) {
        bool ok = false;
        // Trimmed and read in base 10, so " 07" reads as 7, while "0x10" or "1.5" fail.
        const qint64 valor = s.trimmed().toLongLong(&ok, 10);
        if (!ok)
            return false;
        itens.append({valor, s});
    }
    // stable_sort keeps equal values in their original order; for example "2", "02", "1" becomes
    // "1", "2", "02".
    std::stable_sort(itens.begin(), itens.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The original untrimmed texts are written back in place, in sorted order.
    for (int i = 0; i < itens.size(); ++i)
        SetStrings(i, itens.at(i).second);
    return true;
}

namespace
{

QDate LeData(const QString &texto)
{
    // A text that StrToDateDef cannot turn into a valid date raises EConvertError with the text in
    // its message.
    const QDate data = StrToDateDef(texto);
    if (!data.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return data;
}

} // namespace

void TStringLista::CarregaDatasGrupo(const QString &PData1, const QString &PData2,
                                     const QString &PData3, const QString &PPeriodo)
{
    Clear();
    if (PPeriodo == QStringLiteral("Diario")) {
        // All three dates are read before the loop, so a bad one raises before anything is added.
        const QDate fim = LeData(PData2);
        QDate dia = LeData(PData1);
        QDate paralelo = LeData(PData3);
        // The parallel date moves in step with the main one. For example, main 1 to 3 March with
        // the parallel starting 1 February gives three items, the last pairing 3 March with 3
        // February.
        for (; dia <= fim; dia = dia.addDays(1), paralelo = paralelo.addDays(1))
            Add(DateToStr(dia) + QStringLiteral("- ") + DateToStr(paralelo));
        return;
    }
    // Year-month texts compare in time order as texts. The library answers
    // an empty text for a month it cannot advance; stopping there keeps an
    // end that no valid month reaches from running on for ever.
    QString mes = PData1;
    QString paralelo = PData3;
    // For example, PData1 "202311" and PData2 "202402" give four items, 202311 to 202402, each
    // paired with the parallel month at the same distance from PData3.
    while (!mes.isEmpty() && mes <= PData2) {
        Add(mes + QStringLiteral("- ") + paralelo);
        mes = DLL_SomaMesAnoMes(mes, 1);
        paralelo = DLL_SomaMesAnoMes(paralelo, 1);
    }
}

void TStringLista::ConvAmPMa()
{
    for (int i = 0; i < Count(); ++i) {
        const QString item = Items().at(i);
        // Only the first hyphen splits, and blanks are kept here, unlike in EncontraGrupo, so they
        // reach DLL_AmPMesAno.
        const int hifen = int(item.indexOf(u'-'));
        if (hifen < 0)
            SetStrings(i, DLL_AmPMesAno(item));
        else
            SetStrings(i,
                       DLL_AmPMesAno(item.left(hifen)) + u'-' + DLL_AmPMesAno(item.mid(hifen + 1)));
    }
}
