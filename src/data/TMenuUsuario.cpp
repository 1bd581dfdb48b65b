#include "TMenuUsuario.h"

TMenuUsuario::TMenuUsuario(QObject *parent) : QObject(parent) {}
