#include "TInfoAplicacaoVornDMSWeb.h"

TInfoAplicacaoVornDMSWeb::TInfoAplicacaoVornDMSWeb(QObject *parent) : QObject(parent) {}
