/*
 * A frameless month picker: a year label between previous-year and next-year buttons above a
 * four-by-three grid of twelve month buttons. The year buttons move VData by twelve months and
 * redraw the label. A month button sets VData to the first day of that month in the shown year,
 * then accepts the dialog through a hidden OK button. Escape rejects it. Month captions and
 * tooltips are filled in each time the window is shown.
 */
#include "CalMes.h"

#include "FormatSettings.h"
#include "TApplication.h"
#include "UFuncoesData.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TFCalMes::TFCalMes(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FCalMes"));
    setWindowTitle(QStringLiteral("Calendario"));
    setFixedSize(187, 172);
    QPalette p = palette();
    // The background takes the active Highlight colour of the palette.
    p.setColor(QPalette::Window, p.color(QPalette::Active, QPalette::Highlight));
    setPalette(p);
    setAutoFillBackground(true);

    BtnAnoAnt = new QPushButton(QStringLiteral("<"), this);
    BtnAnoAnt->setObjectName(QStringLiteral("BtnAnoAnt"));
    BtnAnoAnt->setGeometry(4, 4, 20, 23);
    BtnProxAno = new QPushButton(QStringLiteral(">"), this);
    BtnProxAno->setObjectName(QStringLiteral("BtnProxAno"));
    BtnProxAno->setGeometry(163, 4, 20, 23);
    LblAno = new QLabel(QStringLiteral("2000"), this);
    LblAno->setObjectName(QStringLiteral("LblAno"));
    LblAno->setAlignment(Qt::AlignCenter);
    LblAno->setGeometry(28, 4, 131, 23);
    connect(BtnAnoAnt, &QPushButton::clicked, this,
            [this] { GuardEvent([this] { BtnAnoAntClick(); }); });
    connect(BtnProxAno, &QPushButton::clicked, this,
            [this] { GuardEvent([this] { BtnProxAnoClick(); }); });

    static const char *const nomes[] = {"BtnJan", "BtnFev", "BtnMar", "BtnAbr", "BtnMai", "BtnJun",
                                        "BtnJul", "BtnAgo", "BtnSet", "BtnOut", "BtnNov", "BtnDez"};
    for (int i = 0; i < 12; ++i) {
        BtnMes[i] = new QPushButton(this);
        BtnMes[i]->setObjectName(QString::fromLatin1(nomes[i]));
        // Month i goes to column i % 4 and row i / 4 in 46-pixel cells, so i = 5 (June) sits at x
        // = 48, y = 77.
        BtnMes[i]->setGeometry(2 + (i % 4) * 46, 31 + (i / 4) * 46, 46, 46);
        connect(BtnMes[i], &QPushButton::clicked, this,
                [this, i] { GuardEvent([&] { BtnMesClick(i + 1); }); });
    }
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // BtnOK stays hidden and is only clicked from BtnMesClick to accept the dialog.
    BtnOK->setVisible(false);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

QString TFCalMes::NomeMes(int mes, const QString &formato, bool maiusculas)
{
    // The year 2000 is fixed because only the month part goes through the "mmm" or "mmmm" format.
    const QString nome = FormatDateTime(formato, QDateTime(QDate(2000, mes, 1), QTime(0, 0)));
    return maiusculas ? nome.toUpper() : nome;
}

void TFCalMes::FormShow()
{
    for (int i = 0; i < 12; ++i) {
        BtnMes[i]->setText(NomeMes(i + 1, QStringLiteral("mmm"), true));
        BtnMes[i]->setToolTip(NomeMes(i + 1, QStringLiteral("mmmm"), false));
    }
    BtnAnoAnt->setToolTip(QStringLiteral("Ano anterior"));
    BtnProxAno->setToolTip(QStringLiteral("Próximo ano"));
}

void TFCalMes::MostraAno()
{
    LblAno->setText(QString::number(AnoQuatroDigitos(QDateTime(VData, QTime(0, 0)))));
}

void TFCalMes::BtnAnoAntClick()
{
    VData = SomaMesesFimMes(-12, QDateTime(VData, QTime(0, 0))).date();
    MostraAno();
}

void TFCalMes::BtnProxAnoClick()
{
    VData = SomaMesesFimMes(12, QDateTime(VData, QTime(0, 0))).date();
    MostraAno();
}

void TFCalMes::BtnMesClick(int mes)
{
    // The year is read back from LblAno's text, so the label must hold the current year. For
    // example, "2024" with mes 3 gives 2024-03-01.
    VData = QDate(LblAno->text().toInt(), mes, 1);
    BtnOK->click();
}

void TFCalMes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Captions are rebuilt on every show.
    GuardEvent([this] { FormShow(); });
}

void TFCalMes::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}
