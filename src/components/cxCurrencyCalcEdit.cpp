/*
 * Currency editing with a calculator drop-down. TcxCurrencyCalcProperties turns a value into
 * display text, either by a format string or by precision, scientific and grouping options.
 * TcxMoedaEdit consumes every key itself and rebuilds the value from the digits typed. New digits
 * shift in from the right as cents, and '.' flips the sign. Every path that changes the value goes
 * through DefineValor, which sets both the value and the edit value. FormataParametros must run
 * after the symbol option changes, because it sets both the display and the edit formats.
 */
#include "cxCurrencyCalcEdit.h"

#include "FormatFloat.h"
#include "FormatSettings.h"
#include "TApplication.h"
#include "TCalculadora.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

TcxCurrencyCalcProperties::TcxCurrencyCalcProperties()
{
    // Marked as assigned so the default format string is used rather than the precision options.
    DisplayFormatAssigned = true;
    DisplayFormat = GetDefaultDisplayFormat();
}

QString TcxCurrencyCalcProperties::GetDefaultDisplayFormat() const
{
    // The Brazilian currency format: the symbol, grouping, two decimals, the
    // sign in front of the symbol for negatives.
    return QStringLiteral("\"R$ \",0.00;-\"R$ \",0.00");
}

QString TcxCurrencyCalcProperties::PrepareDisplayValue(const QVariant &value) const
{
    // Null, invalid or empty values display as an empty string, not as zero.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return QString();
    const double v = value.toDouble();
    if (!DisplayFormat.isEmpty())
        return FormatFloat(DisplayFormat, v, FormatSettings());
    // Precision 0 means 15 significant digits.
    const int digitos = Precision == 0 ? 15 : Precision;
    const TFormatSettings &fs = FormatSettings();
    QString texto;
    if (ScientificFormat) {
        // d,ddd...E+ddd
        texto = QString::number(v, 'E', digitos - 1);
        const qsizetype e = texto.indexOf(u'E');
        QString expoente = texto.mid(e + 1);
        const QChar sinal = expoente[0];
        // The exponent is padded to three digits: 1234.5 becomes "1.23450000000000E+003" before
        // trimming.
        expoente = expoente.mid(1).rightJustified(3, u'0');
        texto = texto.left(e) + u'E' + sinal + expoente;
        texto.replace(u'.', fs.DecimalSeparator);
    } else {
        texto = QString::number(v, 'g', digitos);
        const qsizetype e = texto.indexOf(u'e');
        if (e >= 0) {
            // "1.23e+03" -> "1.23E3", as the general form writes exponents.
            QString expoente = texto.mid(e + 1);
            const bool negativo = expoente.startsWith(u'-');
            expoente.remove(0, 1);
            while (expoente.size() > 1 && expoente.startsWith(u'0'))
                expoente.remove(0, 1);
            // Leading zeros of the exponent are dropped: "1e-05" becomes "1E-5".
            texto = texto.left(e) + u'E' + (negativo ? QStringLiteral("-") : QString()) + expoente;
        }
        texto.replace(u'.', fs.DecimalSeparator);
    }
    if (UseThousandSeparator && !ScientificFormat) {
        const bool negativo = texto.startsWith(u'-');
        const qsizetype inicio = negativo ? 1 : 0;
        qsizetype fim = texto.indexOf(fs.DecimalSeparator);
        if (fim < 0)
            fim = texto.size();
        // Separators are inserted from the right so earlier positions stay valid; "-1234567,5"
        // gets them before 567 and 234, giving "-1.234.567,5", and i > inicio keeps one from
        // leading the number.
        for (qsizetype i = fim - 3; i > inicio; i -= 3)
            texto.insert(i, fs.ThousandSeparator);
    }
    if (ScientificFormat && texto.contains(fs.DecimalSeparator)) {
        const qsizetype e = texto.indexOf(u'E', 0, Qt::CaseInsensitive);
        QString expoente = e >= 0 ? texto.mid(e) : QString();
        QString resto = e >= 0 ? texto.left(e) : texto;
        // Trailing zeros of the mantissa go, then a bare separator: "1,23450000000000E+003" ends
        // as "1,2345E+003".
        while (resto.endsWith(u'0'))
            resto.chop(1);
        if (resto.endsWith(fs.DecimalSeparator))
            resto.chop(1);
        texto = resto + expoente;
    }
    return texto;
}

void TcxCurrencyCalcProperties::ValidateDisplayValue(QVariant &displayValue, QString &errorText,
                                                     bool &error) const
{
    // The error flag is cleared first, so only the base validation can set it.
    error = false;
    TcxCustomCalcEditProperties::ValidateDisplayValue(displayValue, errorText, error);
}

TcxMoedaEdit::TcxMoedaEdit(QWidget *parent)
    : TcxCustomCalcEdit(parent, std::make_unique<TcxCurrencyCalcProperties>())
{
    // The display format stays on while editing, so the text always shows the formatted amount.
    ActiveProperties().UseDisplayFormatWhenEditing = true;
    ActiveProperties().Alignment = Qt::AlignRight | Qt::AlignVCenter;
    ActiveProperties().ImmediatePost = true;
    // An empty edit starts at zero, so KeyPress always has a formatted number to work from.
    if (text().isEmpty())
        SetValue(0);
    NegativoVermelho = true;
    FormataParametros();
    // Only the keys above change the value; text that reaches the edit
    // another way (the context menu, a drop, Shift+Insert) is taken back.
    connect(this, &QLineEdit::textEdited, this, [this] { GuardEvent([this] { Redisplay(); }); });
}

void TcxMoedaEdit::SetSimboloMoeda(bool mostrar)
{
    m_simbolo = mostrar;
    FormataParametros();
}

void TcxMoedaEdit::SetProperties(const TcxCurrencyCalcProperties &properties)
{
    Properties() = properties;
    Redisplay();
}

void TcxMoedaEdit::FormataParametros()
{
    const QString formato =
        m_simbolo ? QStringLiteral("R$ ,0.00;R$ -,0.00") : QStringLiteral(",0.00;-,0.00");
    ActiveProperties().DisplayFormat = formato;
    ActiveProperties().EditFormat = formato;
    Redisplay();
}

void TcxMoedaEdit::DefineValor(double valor)
{
    SetValue(valor);
    try {
        // A failure setting the edit value is ignored; the value set just before stays.
        SetEditValue(valor);
    } catch (...) {
        // the stored value is the binding's; the edit keeps its value
    }
}

void TcxMoedaEdit::KeyPress(QChar &key)
{
    const bool digito = key >= u'0' && key <= u'9';
    const bool backspace = key == u'\b';
    if ((backspace || digito || key == u'.') && !ActiveProperties().ReadOnly) {
        // A digit typed over a fully selected text starts again from zero.
        if (digito && !text().isEmpty() && selectedText() == text()) {
            DefineValor(0);
            SetCaretToEnd();
        }
        // Above this length only backspace is handled, which caps the number of digits.
        const int limite = m_simbolo ? 22 : 19;
        if (text().size() <= limite || backspace) {
            QString s = text().trimmed();
            if (digito)
                s += key;
            s.remove(u'.');
            s.remove(QStringLiteral("R$ "), Qt::CaseInsensitive);
            s.replace(u'(', u'-');
            s.remove(u',');
            s.remove(u')');
            if (backspace)
                s.chop(1);
            // Reversed, the first two characters are the cents: text "1.234,56" plus '7' gives
            // "1234567", reversed "7654321", "76,54321", and back "12345,67". A single digit such
            // as "5" is padded, which gives ",05" or 0.05.
            std::reverse(s.begin(), s.end());
            if (s.size() == 1)
                s += u'0';
            s = s.left(2) + u',' + s.mid(2);
            std::reverse(s.begin(), s.end());
            double valor = StrToFloat(s, FormatSettings());
            // '.' adds no digit, so it only negates the current value.
            if (key == u'.' && AceitaNegativo)
                valor = -valor;
            DefineValor(valor);
            SetCaretToEnd();
        }
    } else if (key == u'*' || key == u'+' || key == u'-' || key == u'/') {
        DropDown(QString(key));
    } else if (key == QChar(27) && !ActiveProperties().ReadOnly) {
        DefineValor(0);
        SetCaretToEnd();
    }
    // Clearing the key stops the line edit from inserting it itself.
    key = QChar();
}

void TcxMoedaEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    TcxCustomCalcEdit::KeyDown(key, shift);
    if (key == Qt::Key_Delete) {
        if (!ActiveProperties().ReadOnly) {
            DefineValor(0);
            SetCaretToEnd();
        }
        // Delete is consumed after the base handling, so the text is never edited directly.
        key = 0;
    }
}

void TcxMoedaEdit::EditValueChanged()
{
    TcxCustomCalcEdit::EditValueChanged();
    if (!NegativoVermelho)
        return;
    QPalette p = palette();
    // Only negative values turn red; zero and positives are black.
    p.setColor(QPalette::Text, Value() < 0 ? QColor(Qt::red) : QColor(Qt::black));
    setPalette(p);
}

void TcxMoedaEdit::PopupWindowClosed(bool accepted)
{
    if (ActiveProperties().ReadOnly) {
        TcxCustomCalcEdit::PopupWindowClosed(accepted);
        return;
    }
    double valor = Value();
    // The calculator's error text resets the value to zero.
    if (text() == TCalculadora::ErrorText()) {
        valor = 0;
    } else {
        const QVariant editando = TcxCustomCalcEditProperties::LeValor(text());
        // Text that does not parse leaves the value as it was before the drop-down.
        if (editando.isValid())
            valor = editando.toDouble();
    }
    if (valor < 0 && !AceitaNegativo)
        valor = std::fabs(valor);
    DefineValor(valor);
    if (ActiveProperties().AutoSelect)
        selectAll();
    else
        SetCaretToEnd();
    TcxCustomCalcEdit::PopupWindowClosed(accepted);
}
