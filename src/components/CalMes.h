#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;

// The month picker of the month/year edit: twelve month buttons and a year
// that steps back and forth. Choosing a month closes it with OK and VData
// on the first day of that month; Esc closes it without.
class TFCalMes : public QDialog
{
    Q_OBJECT
public:
    explicit TFCalMes(QWidget *owner = nullptr);

    // The first day of the month shown or chosen.
    QDate VData;

    QPushButton *BtnAnoAnt;
    QPushButton *BtnProxAno;
    QLabel *LblAno;
    // BtnJan ... BtnDez, January first.
    QPushButton *BtnMes[12];
    QPushButton *BtnOK;

    // The name of a month (1 to 12) under a date format ("mmm", "mmmm"),
    // upper-cased when asked.
    static QString NomeMes(int mes, const QString &formato, bool maiusculas);

    void FormShow();
    void BtnAnoAntClick();
    void BtnProxAnoClick();
    void BtnMesClick(int mes);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MostraAno();
};
