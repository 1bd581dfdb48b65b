#pragma once

#include "TDBEdit.h"

// The numeric edit on a dataset field: the typing rules of TEditNumero on a
// TDBEdit, the mask given to the field as its display format, and a value
// that is typed over at once: with the whole value selected and the dataset
// in browse state, a digit, minus or comma replaces it and starts editing.
class TDBEditNumero : public TDBEdit
{
    Q_OBJECT
public:
    explicit TDBEditNumero(QWidget *parent = nullptr);

    const QString &MascaraEdicao() const { return StMascara; }
    void SetMascaraEdicao(const QString &mascara) { StMascara = mascara; }
    // Held and streamed only.
    unsigned DecimalPlaces = 2;
    bool DecimalPlacesAlwaysShown = false;
    QString DisplayFormat;
    double MaxValue = 0;
    bool ShowButton = true;
    double Value = 0;

protected:
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void AjustaMascara();
    // Writes the edit's text with Change silenced.
    void Escreve(const QString &texto);
    bool EmEdicao() const;
    // Runs the calculator and writes its result, the dataset put into edit
    // state first.
    void Calcula();

    QString StMascara;
    bool sem_eventos = false; // the control writes its own text
    bool limpar = false;      // the next Change empties the text
    QString ult_texto;        // the last text Change accepted
    int iPvQtdVezesTeclaCtrl = 0;
};
