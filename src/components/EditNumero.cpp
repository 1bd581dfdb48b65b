/*
 * A right-aligned number edit whose text changes form with the focus. DoEnter strips thousands
 * separators and selects everything; DoExit reformats the number with the mask, using "," for
 * decimals and "." for thousands. While the edit has the focus, Change checks each text change
 * against the mask, and KeyDown counts Ctrl presses to open the calculator. The flags saindo,
 * editando and naopassou, shared by these handlers, decide how far Change goes. Typing never
 * updates Value; only SetText and SetValue do.
 */
#include "EditNumero.h"

#include "FormatFloat.h"
#include "FormatSettings.h"
#include "MascaraNumerica.h"
#include "TApplication.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace
{
// True for focus that really enters or leaves the edit. A switch to another window or to a popup,
// such as the context menu, leaves the editing state as it is.
bool SaiDoControle(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
} // namespace

TEditNumero::TEditNumero(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every text change, whether typed or set by code, reaches Change and so OnChange; only
    // Limpa's naopassou flag silences it.
    connect(this, &QLineEdit::textChanged, this, [this] { GuardEvent([this] { Change(); }); });
}

void TEditNumero::AjustaMascara()
{
    StMascara = ::AjustaMascara(StMascara);
}

QString TEditNumero::Text() const
{
    return text().trimmed();
}

void TEditNumero::Limpa()
{
    naopassou = true;
    clear();
    naopassou = false;
}

void TEditNumero::SetText(const QString &value)
{
    // Thousands separators are removed before parsing. m_value keeps the parsed number, so Value
    // is never read back from the formatted text.
    AjustaMascara();
    if (!value.trimmed().isEmpty() && SoNumeros(value)) {
        const double numero = StrToFloat(RemovePontos(value), FormatSettings());
        setText(FormatFloat(StMascara, numero, FormatSettings()));
        m_value = numero;
    } else {
        // Empty or non-numeric input zeroes Value and clears the edit without firing OnChange.
        m_value = 0;
        Limpa();
    }
}

void TEditNumero::SetValue(double value)
{
    AjustaMascara();
    m_value = value;
    // SetText parses the formatted string again and overwrites m_value with the result. If that
    // string fails SoNumeros, Value ends at 0.
    SetText(FormatFloat(StMascara, value, FormatSettings()));
}

double TEditNumero::ValorFloat() const
{
    // Only the first comma becomes a point. For example, "-12,5" becomes "-12.5" and reads as
    // -12.5 under the settings copy below.
    QString t = RemovePontos(text()).trimmed();
    const qsizetype virgula = t.indexOf(u',');
    if (virgula >= 0)
        t[virgula] = u'.';
    if (t.isEmpty())
        return 0;
    TFormatSettings ponto = FormatSettings();
    ponto.DecimalSeparator = u'.';
    double v = 0;
    return TryStrToFloat(t, &v, ponto) ? v : 0;
}

void TEditNumero::DoEnter()
{
    // OnEnter runs before the text changes shape, so it still sees the formatted text.
    if (OnEnter)
        OnEnter(this);
    saindo = false;
    editando = true;
    AjustaMascara();
    // editando is already true, so this setText goes through Change's filter.
    setText(RemovePontos(text()));
    selectAll();
}

void TEditNumero::DoExit()
{
    if (OnExit)
        OnExit(this);
    saindo = true;
    // The flags are set before the reformatting setText, so Change does not filter the formatted
    // text.
    editando = false;
    if (StMascara.isEmpty() || text().isEmpty() || StMascara.contains(u':'))
        return;
    try {
        // Text that does not parse throws; the catch turns it into an empty edit with Value 0.
        const double numero = StrToFloat(RemovePontos(text()), FormatSettings());
        // The mask's separators for this text only; the process settings
        // stay as they are.
        TFormatSettings brasil = FormatSettings();
        brasil.DecimalSeparator = u',';
        brasil.ThousandSeparator = u'.';
        SetText(FormatFloat(StMascara, numero, brasil));
    } catch (...) {
        SetText(QString());
    }
}

void TEditNumero::Change()
{
    // Checked before OnChange, so clearing fires nothing.
    if (naopassou)
        return;
    if (OnChange)
        OnChange(this);
    // Text set while unfocused or while leaving is never filtered.
    if (saindo || !editando)
        return;
    const QString t = text();
    auto permitido = [&](QChar c) {
        // A comma is allowed only when the mask contains "."; a mask such as "##0" rejects it.
        return c == u'-' || (c >= u'0' && c <= u'9') || (c == u',' && StMascara.contains(u'.'));
    };
    if (t.contains(u'-') && !t.startsWith(u'-')) {
        // Goes through SetText, so the shortened text is parsed, reformatted and passed through
        // Change again.
        SetText(t.left(t.size() - 1));
        return;
    }
    for (const QChar c : t) {
        // The scan stops at the first character that is not allowed, so each change gets at most
        // one Backspace from this loop.
        if (!permitido(c)) {
            EnviaBackspace(this);
            return;
        }
    }
    if (StMascara.isEmpty())
        return;
    // For example, with Inteiros 3 and Decimais 2, "1234" (4 characters, no comma) and "12,345" (3
    // decimals) each get a Backspace.
    const TDigitosMascara d = DigitosMascara(StMascara);
    const qsizetype virgula = t.indexOf(u',');
    if (virgula < 0) {
        if (t.size() > d.Inteiros)
            EnviaBackspace(this);
    } else {
        if (t.mid(virgula + 1, 20).size() > d.Decimais)
            EnviaBackspace(this);
        // virgula counts the characters before the comma, and a leading "-" is one of them.
        // "-123,4" with Inteiros 3 gives 4 > 3, so it gets a Backspace. Both checks can fire on
        // the same change.
        if (virgula + 1 > d.Inteiros + 1)
            EnviaBackspace(this);
    }
}

void TEditNumero::KeyDown(int &key, Qt::KeyboardModifiers)
{
    // Any key other than Ctrl resets the count, so only two Ctrl presses in a row reach the
    // calculator.
    if (key == Qt::Key_Control)
        ++iPvQtdVezesTeclaCtrl;
    else
        iPvQtdVezesTeclaCtrl = 0;
    if (iPvQtdVezesTeclaCtrl < 2)
        return;
    // A read-only edit keeps its value: no calculator.
    if (isReadOnly()) {
        iPvQtdVezesTeclaCtrl = 0;
        return;
    }
    try {
        QString resultado;
        // On Valor the result goes through SetText and is parsed and formatted; on Limpar the edit
        // is emptied; any other answer leaves the text.
        switch (ExecutaCalculadora(this, StMascara, &resultado)) {
        case TResultadoCalculadora::Valor:
            AjustaMascara();
            SetText(resultado);
            break;
        case TResultadoCalculadora::Limpar:
            clear();
            break;
        default:
            break;
        }
    } catch (...) {
        clear();
    }
    // Reset so that a third Ctrl press starts a new count.
    iPvQtdVezesTeclaCtrl = 0;
}

// Does nothing here. Because key is left unchanged, every release reaches QLineEdit.
void TEditNumero::KeyUp(int &, Qt::KeyboardModifiers) {}

void TEditNumero::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (SaiDoControle(event->reason()))
        GuardEvent([this] { DoEnter(); });
}

void TEditNumero::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (SaiDoControle(event->reason()))
        GuardEvent([this] { DoExit(); });
}

void TEditNumero::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    GuardEvent([&] { KeyDown(key, event->modifiers()); });
    // KeyDown gets key by reference; setting it to 0 swallows the keystroke before QLineEdit sees
    // it.
    if (key != 0)
        QLineEdit::keyPressEvent(event);
}

void TEditNumero::keyReleaseEvent(QKeyEvent *event)
{
    int key = event->key();
    GuardEvent([&] { KeyUp(key, event->modifiers()); });
    if (key != 0)
        QLineEdit::keyReleaseEvent(event);
}
