/*
 * Registers four control classes with the control-kind table, each with how to read and write its
 * value or reach its dataset. The date picker is read and written as a QDate, and the selection
 * edit as text. The two grid classes only give their dataset.
 */
#include "TiposControleComponentes.h"

#include "DBGridTrevask.h"
#include "DatePicker.h"
#include "EditSelRegistro.h"
#include "TTiposControle.h"
#include "TcxGridDBTableView.h"

void RegistraTiposControleComponentes()
{
    TTiposControle::TRegistro data;
    data.Classe = "TDatePicker";
    data.Tipo = TTipoControle::DatePicker;
    // The cast is unchecked, so this must only receive objects of the class named in Classe; the
    // same holds for each lambda below.
    data.Le = [](const QObject *o) {
        return QVariant(static_cast<const TDatePicker *>(o)->Date());
    };
    data.Grava = [](QObject *o, const QVariant &v) {
        static_cast<TDatePicker *>(o)->SetDate(v.toDate());
    };
    TTiposControle::Registra(data);

    TTiposControle::TRegistro selecao;
    selecao.Classe = "TEditSelRegistro";
    selecao.Tipo = TTipoControle::EditSelRegistro;
    selecao.Le = [](const QObject *o) {
        return QVariant(static_cast<const TEditSelRegistro *>(o)->Text());
    };
    selecao.Grava = [](QObject *o, const QVariant &v) {
        static_cast<TEditSelRegistro *>(o)->SetText(v.toString());
    };
    TTiposControle::Registra(selecao);

    TTiposControle::TRegistro grade;
    grade.Classe = "TDBGridTrevask";
    grade.Tipo = TTipoControle::Grade;
    grade.DataSet = [](const QObject *o) {
        return static_cast<const TDBGridTrevask *>(o)->DataSet();
    };
    // Grids register no Le or Grava; their data comes through DataSet.
    TTiposControle::Registra(grade);

    TTiposControle::TRegistro visao;
    visao.Classe = "TcxGridDBTableView";
    visao.Tipo = TTipoControle::Grade;
    visao.DataSet = [](const QObject *o) {
        return static_cast<const TcxGridDBTableView *>(o)->DataSet();
    };
    TTiposControle::Registra(visao);
}
