#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QObject;
class TDataSet;

// The kinds of screen control whose state the suite saves and restores,
// and how to tell them apart on a screen. A screen's state is read and
// written by kind, not by class: a QLineEdit is an edit whatever its exact
// class, except data-aware controls (class names starting with "TDB"),
// whose values belong to their dataset.
//
// Controls of the layers above this one (the date picker, the
// record-selection edit, the data grids) are registered by class name when
// the program, or a test, starts; until then they are no kind at all.
enum class TTipoControle {
    Nenhum,
    Edit,             // QLineEdit
    Memo,             // QPlainTextEdit
    RadioGroup,       // TRadioGroup
    DBLookupComboBox, // TDBLookupComboBox
    JvDBLookupEdit,   // TJvDBLookupEdit
    ComboBox,         // QComboBox
    CheckBox,         // QCheckBox
    SpinEdit,         // QSpinBox
    CheckListBox,     // TCheckListBox
    ListBox,          // TListBox
    DatePicker,       // registered: value a QDate (invalid for none)
    EditSelRegistro,  // registered: value the text
    Grade,            // registered: a data grid; DataSet answers its rows
    ClientDataSet,    // TClientDataSet
    DataSource,       // TDataSource
};

class TTiposControle
{
public:
    struct TRegistro {
        const char *Classe = nullptr; // matched with QObject::inherits
        TTipoControle Tipo = TTipoControle::Nenhum;
        std::function<QVariant(const QObject *)> Le;
        std::function<void(QObject *, const QVariant &)> Grava;
        std::function<TDataSet *(const QObject *)> DataSet;
    };
    // A class registered again replaces its earlier entry.
    static void Registra(const TRegistro &registro);

    static TTipoControle Tipo(const QObject *o);
    // A registered control's value; an invalid QVariant for any other.
    static QVariant Le(const QObject *o);
    // False, with nothing done, for a control that is not registered.
    static bool Grava(QObject *o, const QVariant &valor);
    // The dataset behind a grid (registered) or a data source; null when
    // there is none.
    static TDataSet *DataSet(const QObject *o);

    // The screen's component list: the named objects under `form`, in
    // pre-order of its object tree (a parent before its children, children
    // in the order Filhos gives). The parts a control is made of belong to
    // it, not to the screen: the walk enters no control of a known kind.
    static QList<QObject *> Componentes(QObject *form);

    // The objects directly inside `pai` as the screen holds them, in the
    // order they were made. Qt keeps a tab widget's pages and a scroll
    // area's content under internal objects of its own (named "qt_..."):
    // the pages, in tab order, and the content stand where those holders
    // stand; every other internal object (a tab bar, a scroll bar, the line
    // edit inside a spin box) is left out with everything under it.
    static QList<QObject *> Filhos(QObject *pai);

    // The help keyword of a control: its "HelpKeyword" property, trimmed.
    static QString HelpKeyword(const QObject *o);
};
