/*
 * A four-function calculator dialog, run modally through Execute or as a popup through DropDown,
 * whose result is read through Value. Every key press and button click goes through Tecla. Tecla
 * dispatches to Digito, Operacao, Igual, Limpa or Apaga, then refreshes the label. The state is
 * the display text, an accumulator and a pending operator, and m_novoNumero marks that the next
 * digit starts a new number. Fecha ends either mode: accept or reject when modal, or hide plus
 * OnCloseUp when dropped down.
 */
#include "TCalculadora.h"

#include "FormatFloat.h"
#include "FormatSettings.h"
#include "TApplication.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace
{
// At most this many digits are typed into one number: what a double holds.
constexpr int kMaxDigitos = 15;
} // namespace

TCalculadora::TCalculadora(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    auto *grade = new QGridLayout(this);
    m_visor = new QLabel(this);
    m_visor->setObjectName(QStringLiteral("Visor"));
    m_visor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_visor->setFrameShape(QFrame::StyledPanel);
    grade->addWidget(m_visor, 0, 0, 1, 4);
    // The decimal button shows the separator from the format settings, so clicking it reaches
    // Digito as that character.
    const QString sep(FormatSettings().DecimalSeparator);
    const QString apaga = QStringLiteral("\u2190");
    struct Botao {
        QString texto;
        int linha, coluna, largura;
    };
    const Botao botoes[] = {
        {QStringLiteral("C"), 1, 0, 1}, {apaga, 1, 1, 1},
        {QStringLiteral("/"), 1, 2, 1}, {QStringLiteral("*"), 1, 3, 1},
        {QStringLiteral("7"), 2, 0, 1}, {QStringLiteral("8"), 2, 1, 1},
        {QStringLiteral("9"), 2, 2, 1}, {QStringLiteral("-"), 2, 3, 1},
        {QStringLiteral("4"), 3, 0, 1}, {QStringLiteral("5"), 3, 1, 1},
        {QStringLiteral("6"), 3, 2, 1}, {QStringLiteral("+"), 3, 3, 1},
        {QStringLiteral("1"), 4, 0, 1}, {QStringLiteral("2"), 4, 1, 1},
        {QStringLiteral("3"), 4, 2, 1}, {QStringLiteral("="), 4, 3, 1},
        {QStringLiteral("0"), 5, 0, 2}, {sep, 5, 2, 1},
    };
    for (const Botao &b : botoes) {
        auto *botao = new QPushButton(b.texto, this);
        // NoFocus keeps keyboard focus on the dialog, so typed keys reach keyPressEvent.
        botao->setFocusPolicy(Qt::NoFocus);
        grade->addWidget(botao, b.linha, b.coluna, 1, b.largura);
        const bool eApaga = b.texto == apaga;
        const QString texto = b.texto;
        // The arrow button is sent as Key_Backspace with empty text. Every other button is sent as
        // key 0 with its label, so "7" reaches Digito('7').
        connect(botao, &QPushButton::clicked, this, [this, eApaga, texto] {
            GuardEvent(
                [&] { Tecla(eApaga ? int(Qt::Key_Backspace) : 0, eApaga ? QString() : texto); });
        });
    }
    Mostra();
}

QString TCalculadora::ErrorText()
{
    return QStringLiteral("Erro");
}

double TCalculadora::Value() const
{
    // In the error state Value is 0, while the display shows "Erro".
    if (m_error)
        return 0;
    double v = 0;
    TryStrToFloat(m_display, &v, FormatSettings());
    return v;
}

void TCalculadora::SetValue(double value)
{
    Limpa();
    // Limpa runs first, so a pending operator or error is dropped. m_novoNumero stays true, so the
    // next digit replaces the value set here.
    m_display = FloatToStr(value, FormatSettings());
    Mostra();
}

bool TCalculadora::Execute()
{
    m_dropDown = false;
    // This clears a Popup flag left by an earlier DropDown. Changing the flags hides the widget,
    // so it is done before exec shows it.
    setWindowFlags(Qt::Dialog);
    return exec() == QDialog::Accepted;
}

void TCalculadora::DropDown(const QPoint &at)
{
    m_dropDown = true;
    // Reset so that this popup's Fecha can run once.
    m_fechando = false;
    setWindowFlags(Qt::Popup);
    move(at);
    show();
}

void TCalculadora::keyPressEvent(QKeyEvent *event)
{
    GuardEvent([&] { Tecla(event->key(), event->text()); });
}

void TCalculadora::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A drop-down closed by a click elsewhere hands nothing over.
    if (m_dropDown && !m_fechando)
        Fecha(false);
}

void TCalculadora::Tecla(int key, const QString &text)
{
    // Empty text, such as the arrow button's, gives a null QChar, which matches no character
    // branch below.
    const QChar c = text.isEmpty() ? QChar() : text[0];
    if (key == Qt::Key_Escape) {
        Fecha(false);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter finishes any pending operation before closing, so "2+3" then Enter hands over 5.
        Igual();
        Fecha(true);
    } else if (key == Qt::Key_Backspace) {
        Apaga();
    } else if (key == Qt::Key_Delete || c == u'C' || c == u'c') {
        Limpa();
    } else if (c.isDigit() || c == FormatSettings().DecimalSeparator) {
        Digito(c);
    } else if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
        Operacao(c);
    } else if (c == u'=') {
        Igual();
    }
    // The label is refreshed after every key, even one that changes nothing.
    Mostra();
}

void TCalculadora::Digito(QChar digit)
{
    // After an error, a digit starts from a cleared state.
    if (m_error)
        Limpa();
    if (m_novoNumero) {
        m_display = QStringLiteral("0");
        m_novoNumero = false;
    }
    const QChar sep = FormatSettings().DecimalSeparator;
    // "0" followed by the separator gives "0" plus the separator, and a second separator is
    // ignored.
    if (digit == sep) {
        if (!m_display.contains(sep))
            m_display += sep;
        return;
    }
    // Only digits count toward the limit, not "-" or the separator.
    int digitos = 0;
    for (const QChar c : m_display)
        digitos += c.isDigit() ? 1 : 0;
    if (digitos >= kMaxDigitos)
        return;
    // A lone zero is replaced rather than extended, so "0" then 5 gives "5", and "-0" then 5 gives
    // "-5".
    if (m_display == QStringLiteral("0"))
        m_display = digit;
    else if (m_display == QStringLiteral("-0"))
        m_display = QStringLiteral("-") + digit;
    else
        m_display += digit;
}

void TCalculadora::Operacao(QChar op)
{
    if (m_error)
        return;
    // Chained operators are evaluated left to right: in "2+3*", 5 is computed first and becomes
    // the accumulator for "*". Two operators in a row only replace the pending one, since
    // m_novoNumero is then true.
    if (!m_pendente.isNull() && !m_novoNumero)
        Igual();
    // Igual may have entered the error state, for example by dividing by zero.
    if (m_error)
        return;
    m_acumulador = Value();
    m_pendente = op;
    m_novoNumero = true;
}

void TCalculadora::Igual()
{
    if (m_error || m_pendente.isNull())
        return;
    const double b = Value();
    double r = 0;
    // Any operator other than +, - and * reaches the default branch and divides, and Operacao
    // stores only these four.
    switch (m_pendente.unicode()) {
    case u'+':
        r = m_acumulador + b;
        break;
    case u'-':
        r = m_acumulador - b;
        break;
    case u'*':
        r = m_acumulador * b;
        break;
    default:
        // Division by zero shows "Erro" and drops the pending operation, and the next digit clears
        // everything.
        if (b == 0) {
            m_error = true;
            m_display = ErrorText();
            m_pendente = QChar();
            m_novoNumero = true;
            return;
        }
        r = m_acumulador / b;
        break;
    }
    m_pendente = QChar();
    m_novoNumero = true;
    // An infinite or NaN result, such as from 1e308*10, also enters the error state, with the
    // pending operator already cleared.
    if (!std::isfinite(r)) {
        m_error = true;
        m_display = ErrorText();
        return;
    }
    m_display = FloatToStr(r, FormatSettings());
}

void TCalculadora::Limpa()
{
    m_display = QStringLiteral("0");
    m_acumulador = 0;
    m_pendente = QChar();
    m_novoNumero = true;
    m_error = false;
}

void TCalculadora::Apaga()
{
    // A result or a freshly started number is left untouched, so Backspace after "=" keeps the
    // result.
    if (m_error || m_novoNumero)
        return;
    m_display.chop(1);
    // "-5" loses its 5 and becomes "-", which turns into "0", as does an emptied "5".
    if (m_display.isEmpty() || m_display == QStringLiteral("-"))
        m_display = QStringLiteral("0");
}

void TCalculadora::Fecha(bool accepted)
{
    if (m_dropDown) {
        // A second Fecha for the same popup returns early, so OnCloseUp fires once.
        if (m_fechando)
            return;
        // The flag is set before hide(), because hideEvent runs during hide() and would otherwise
        // call Fecha(false).
        m_fechando = true;
        hide();
        if (OnCloseUp)
            OnCloseUp(accepted);
        return;
    }
    // When modal, only Enter or Return reach accept, so exec reports Accepted just for them.
    if (accepted)
        accept();
    else
        reject();
}

void TCalculadora::Mostra()
{
    m_visor->setText(m_display);
}
