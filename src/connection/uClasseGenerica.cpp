#include "uClasseGenerica.h"

#include "SuperRttiContext.h"

TResposta::TResposta(QObject *parent) : QObject(parent) {}

TResposta::~TResposta() = default;

QJsonValue TResposta::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
