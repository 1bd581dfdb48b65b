#include "TResultadoSelRegistro.h"

#include "SuperRttiContext.h"

TResultadoSelRegistro::TResultadoSelRegistro(QObject *parent) : QObject(parent) {}

TResultadoSelRegistro::~TResultadoSelRegistro() = default;

QJsonValue TResultadoSelRegistro::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}
