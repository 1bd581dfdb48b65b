#include "TRespostaFront.h"

#include "SuperRttiContext.h"

TRespostaFront::TRespostaFront(QObject *parent) : QObject(parent) {}

QJsonValue TRespostaFront::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
