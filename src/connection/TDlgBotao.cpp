#include "TDlgBotao.h"

#include "SuperRttiContext.h"

TDlgBotao::TDlgBotao(QObject *parent) : QObject(parent) {}

QJsonValue TDlgBotao::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
