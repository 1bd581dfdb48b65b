#include "TPagamentoQRVornCapa.h"

TPagamentoQRVornCapa::TPagamentoQRVornCapa(QObject *parent) : TModeloJson(parent) {}
