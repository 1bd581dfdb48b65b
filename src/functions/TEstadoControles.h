#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// The control-state text: what the user last typed or chose in the filter
// controls of one container, as a run of entries "name||value;;" with
// nothing between them and no escaping (a value must not hold ";;", a name
// must not hold "||"). Screens keep it per user and form, scheduled reports
// per menu and counter; both write and read it here.
//
// The walk visits the container's child widgets in their order (a widget's
// children are in the order they were made, the order a form owns them)
// and, after each one that is a group box, a plain panel (QWidget or
// QFrame), a tab widget or a tab page, walks that one in turn, depth first.
// A tab widget's pages are walked as its children. A radio group is not a
// container: it is one control, its buttons are its parts.
//
// Control kinds: line edit, plain-text memo, radio group (its item index),
// lookup combo box (its key value, empty for none), combo box (its index),
// check box, spin box, list box (a QListWidget), check-list box (a
// TCheckListBox, or a QListWidget whose items carry a check state), the
// suite's date picker, the record lookup (its Text) and, for scheduled
// reports only, radio buttons, the lookup edit (its LookupValue) and the
// month/year edit (only when it has a text and its own visible flag is set,
// wherever its page is). Other data-aware controls (whose class names start
// with TDB, the data-aware check box among them) are never written: their
// values belong to their dataset; nor are the calculator edits (the money
// edit), which hold a number and are none of the kinds above.
//
// UI thread only.
class TEstadoControles
{
public:
    // Screens and scheduled reports differ in two points only.
    enum class TForma {
        // A screen's saved settings: a check-list item's entry is named by
        // its index ("clb[0]"); a list box without an entry is emptied; an
        // unreadable date is skipped.
        Tela,
        // A scheduled report: a check-list item's entry is named by its
        // text ("clb[Peças]"); radio buttons and month/year edits have
        // entries; a list box without an entry stays; an unreadable date
        // raises EConvertError.
        Agenda,
    };

    // Appends the entries of the controls inside `pai` to `config`.
    static void Monta(QWidget *pai, TForma forma, QString &config);
    // Puts the entries of `config` onto the controls inside `pai`. A
    // control without an entry keeps its state (but see TForma), and so
    // does a radio group whose entry names an item it does not have; a
    // value that is not an integer for a radio group, combo or spin box
    // raises EConvertError at that control, the controls before it keeping
    // their new values.
    static void Aplica(QWidget *pai, TForma forma, const QString &config);

    // The value of the entry named `nome`, or a null text when there is
    // none. The name must stand whole at the start of an entry: "Data"
    // never picks up the entry of "edtData".
    static QString Valor(const QString &config, const QString &nome);

    // The controls directly inside `pai`, in the walk's order.
    static QList<QWidget *> Filhos(QWidget *pai);
    // Visits every control inside `pai` as Monta and Aplica walk them.
    static void Percorre(QWidget *pai, const std::function<void(QWidget *)> &visita);
    // True for the containers the walk enters.
    static bool EhConteiner(const QWidget *w);

    // The suite's date picker lives in the components layer above this
    // one; that layer registers how its date is read and written, keyed by
    // class name, when the program (or a test) starts.
    struct TAcessoData {
        const char *Classe = nullptr;
        std::function<QDate(const QObject *)> Le;
        std::function<void(QObject *, const QDate &)> Grava;
    };
    static void RegistraControleData(const TAcessoData &acesso);
    // True, with the date in `data` (invalid for none), when `w` is a
    // registered date control.
    static bool LeData(const QObject *w, QDate &data);
    static bool GravaData(QObject *w, const QDate &data);
    static bool EhControleData(const QObject *w);
};
