#pragma once

#include "TPagamentoQRVornCapa.h"

#include <QString>

// The data the web front end's payment screen opens with: the order, the
// value of the condition to pay and the order's total. Tipo and Subtipo
// are always "Q".
class TInicializaPagamentoQRVorn : public TPagamentoQRVornCapa
{
    Q_OBJECT
    Q_PROPERTY(QString Tipo MEMBER Tipo)
    Q_PROPERTY(QString Subtipo MEMBER Subtipo)
    Q_PROPERTY(double Valor MEMBER Valor)
    Q_PROPERTY(int Departamento MEMBER Departamento)
    Q_PROPERTY(int Usuario MEMBER Usuario)
    Q_PROPERTY(double ValorTotal MEMBER ValorTotal)
public:
    Q_INVOKABLE explicit TInicializaPagamentoQRVorn(QObject *parent = nullptr);

    QString Tipo = QStringLiteral("Q");
    QString Subtipo = QStringLiteral("Q");
    double Valor = 0;
    int Departamento = 0;
    int Usuario = 0;
    double ValorTotal = 0;
};
