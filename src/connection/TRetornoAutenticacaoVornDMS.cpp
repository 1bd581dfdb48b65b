#include "TRetornoAutenticacaoVornDMS.h"

#include "SuperRttiContext.h"

TRetornoAutenticacaoVornDMS::TRetornoAutenticacaoVornDMS(QObject *parent) : QObject(parent) {}

QJsonValue TRetornoAutenticacaoVornDMS::ToJson(TSuperRttiContext *ctx,
                                               bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
