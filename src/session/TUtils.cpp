#include "TUtils.h"

#include "SuperRttiContext.h"

TUtils::TUtils(QObject *parent) : QObject(parent) {}

TUtils::~TUtils() = default;

QJsonValue TUtils::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
