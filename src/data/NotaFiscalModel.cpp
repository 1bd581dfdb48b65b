#include "NotaFiscalModel.h"

NotaFiscalModel::NotaFiscalModel(QObject *parent) : QObject(parent) {}
