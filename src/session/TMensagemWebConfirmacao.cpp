#include "TMensagemWebConfirmacao.h"

#include "SuperRttiContext.h"
#include "TResultadoSelRegistro.h"

TMensagemWebConfirmacao::TMensagemWebConfirmacao(QObject *parent) : QObject(parent) {}

TMensagemWebConfirmacao::~TMensagemWebConfirmacao() = default;

QJsonValue TMensagemWebConfirmacao::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
