#include "TInicializaPagamentoQRVorn.h"

TInicializaPagamentoQRVorn::TInicializaPagamentoQRVorn(QObject *parent)
    : TPagamentoQRVornCapa(parent)
{
}
