/*
 * Turns an edit value into display text and a typed text back into a number, both through the
 * process format settings.
 */
#include "TcxCustomCalcEditProperties.h"

#include "FormatFloat.h"
#include "FormatSettings.h"

QString TcxCustomCalcEditProperties::PrepareDisplayValue(const QVariant &value) const
{
    // A null value, or one whose text is empty, shows as no text rather than as 0.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return QString();
    if (!DisplayFormat.isEmpty())
        return FormatFloat(DisplayFormat, value.toDouble(), FormatSettings());
    return FloatToStr(value.toDouble(), FormatSettings());
}

void TcxCustomCalcEditProperties::ValidateDisplayValue(QVariant &displayValue, QString &errorText,
                                                       bool &error) const
{
    const QString text = displayValue.toString();
    // A blank text is valid and becomes a null value, not zero.
    if (text.trimmed().isEmpty()) {
        displayValue = QVariant();
        return;
    }
    const QVariant v = LeValor(text);
    if (!v.isValid()) {
        error = true;
        errorText = QStringLiteral("Valor inválido");
        return;
    }
    displayValue = v;
}

QVariant TcxCustomCalcEditProperties::LeValor(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    t.remove(FormatSettings().ThousandSeparator);
    // Brackets mark a negative: "(12.5)" becomes "-12.5" before parsing.
    t.replace(u'(', u'-');
    t.remove(u')');
    t.remove(u' ');
    double v = 0;
    if (!TryStrToFloat(t, &v, FormatSettings()))
        return QVariant();
    return v;
}
