#pragma once

#include <QIcon>
#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// The inner edit and drop-down button of a date picker.
struct TPartesSeletorData {
    QLineEdit *Edit;
    QToolButton *Botao;
};

// The picture on a date picker's button: a small calendar page.
QIcon IconeCalendario();

// Lays out a date picker's edit (with `mascara` as its input mask) and its
// drop-down button inside `seletor`, the focus going to the edit, at the
// picker's usual size. Both pickers are built the same way, so a change to
// how a date field looks or takes the focus is made once. The caller
// connects the signals and installs its event filter.
TPartesSeletorData MontaSeletorData(QWidget *seletor, const QString &mascara);
