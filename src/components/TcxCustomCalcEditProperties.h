#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The settings of a calculator edit: how its value is written (a float
// format, or the general form with a precision), how it is aligned and
// selected, and the two routines that turn a value into the text shown and
// check a text typed back. Descendants change how the value is written.
class TcxCustomCalcEditProperties
{
public:
    TcxCustomCalcEditProperties() = default;
    virtual ~TcxCustomCalcEditProperties() = default;

    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool AutoSelect = true;
    bool BeepOnError = true;
    QString DisplayFormat;
    bool DisplayFormatAssigned = false;
    QString EditFormat;
    bool ImmediatePost = false;
    // Significant digits of the general form; 0 means 15.
    int Precision = 0;
    bool QuickClose = false;
    bool ReadOnly = false;
    bool ScientificFormat = false;
    bool UseDisplayFormatWhenEditing = false;
    bool UseLeftAlignmentOnEditing = true;
    bool UseThousandSeparator = false;
    bool ValidateOnEnter = true;
    std::function<void()> OnChange;

    // The text shown for a value; "" for null.
    virtual QString PrepareDisplayValue(const QVariant &value) const;
    // Reads a typed text back as a value; sets `error` and `errorText` when
    // it is no number.
    virtual void ValidateDisplayValue(QVariant &displayValue, QString &errorText,
                                      bool &error) const;
    // The format a new edit starts with.
    virtual QString GetDefaultDisplayFormat() const { return QString(); }

    // The number in a text the edit showed or the user typed: currency
    // symbol, thousands separators and brackets taken off; null when no
    // number is left.
    static QVariant LeValor(const QString &text);
};
