#pragma once

#include <QChar>
#include <QString>

class QWidget;

// What the numeric edits share about their mask, a float format such as
// "##0.00" (FormatFloat): the digits it holds before and after its point,
// the largest value it can show, and the checks the edits run on typed text.

// ",0.##" and "0" mean "any integer": thirteen digit places.
QString AjustaMascara(const QString &mascara);
// The trimmed text is not empty and, without its "," and ".", holds only
// "-" and the digits 0 to 9.
bool SoNumeros(const QString &texto);
int ContaCaracter(const QString &texto, QChar c);
// The text without its "." (the thousands separators the edits show).
QString RemovePontos(const QString &texto);

// The digit places of a mask: split at its first "." (at position 2 or
// later), else at its first ":" (likewise), else all integer; "#" and "0"
// count, at most ten characters after the split are read.
struct TDigitosMascara {
    int Inteiros = 0;
    int Decimais = 0;
};
TDigitosMascara DigitosMascara(const QString &mascara);

// The largest value of a mask as text: "," removed, "." turned into ",",
// "#" and "0" turned into "9" ("##0.00" gives "999,99").
QString MaiorValorMascara(const QString &mascara);

// Takes back the last character typed: a Backspace press and release
// queued for the edit itself (never for whatever holds the focus when they
// arrive), so the text is corrected after the current handler returns.
void EnviaBackspace(QWidget *edit);
// Queues a press and release of a key for the edit.
void EnviaTecla(QWidget *edit, int key, Qt::KeyboardModifiers modifiers, const QString &text);

// The calculator of the numeric edits, opened by Ctrl twice. Runs it
// modally; on confirmation checks its result against the largest value of
// the (adjusted) mask. The magnitude is compared, so a negative result
// beyond the mask's digits is refused as well.
enum class TResultadoCalculadora {
    Cancelada, // nothing changes
    Valor,     // `texto` holds the result's general form
    Limpar,    // "Número inválido!" was shown or the result failed: clear the edit
    SemLimite, // the mask has no numeric largest value: nothing changes
};
TResultadoCalculadora ExecutaCalculadora(QWidget *owner, const QString &mascara, QString *texto);
