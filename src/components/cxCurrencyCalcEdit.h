#pragma once

#include "TcxCustomCalcEdit.h"

#include <QPointer>

class TVornTabelaORM;

// The settings of the money edit: a display format always assigned, the
// currency format of the format settings until the edit sets its own.
class TcxCurrencyCalcProperties : public TcxCustomCalcEditProperties
{
public:
    TcxCurrencyCalcProperties();

    QString PrepareDisplayValue(const QVariant &value) const override;
    void ValidateDisplayValue(QVariant &displayValue, QString &errorText,
                              bool &error) const override;
    QString GetDefaultDisplayFormat() const override;
};

// A money edit that works like a cash register: digits come in from the
// right with two decimals (1, 2, 3 give 1,23), Backspace takes the last one
// back, Esc and Delete give zero, "." changes the sign when negatives are
// accepted, + - * / open the calculator with that key. No other character
// can be typed. Negative values show in red.
class TcxMoedaEdit : public TcxCustomCalcEdit
{
    Q_OBJECT
public:
    explicit TcxMoedaEdit(QWidget *parent = nullptr);

    bool AceitaNegativo = false;
    bool MostrarSimboloMoeda() const { return m_simbolo; }
    void SetSimboloMoeda(bool mostrar);
    bool NegativoVermelho = true;
    // The binder that copies this control, and the name of the bound
    // object's property it shows.
    QPointer<TVornTabelaORM> TabelaORM;
    QString NomeCampo;

    TcxCurrencyCalcProperties &Properties()
    {
        return static_cast<TcxCurrencyCalcProperties &>(ActiveProperties());
    }
    // Copies the given settings.
    void SetProperties(const TcxCurrencyCalcProperties &properties);

    // Display and edit format: "R$ ,0.00;R$ -,0.00" with the symbol,
    // ",0.00;-,0.00" without.
    void FormataParametros();

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    void EditValueChanged() override;
    void PopupWindowClosed(bool accepted) override;

private:
    // Value and stored value; an error of the stored value is ignored.
    void DefineValor(double valor);

    bool m_simbolo = false;
};
