#include "ParametrosPacote.h"

#include "DataPacketCodec.h"
#include "TDBXParameter.h"
#include "TDataPacket.h"
#include "TDataSet.h"

void EscrevePacote(TDBXParameter *parameter, const TDataPacket &packet)
{
    if (packet.IsEmpty())
        parameter->SetNull();
    else
        parameter->SetDataPacket(DataPacketCodec::Encode(packet));
}

TDataPacket LePacote(TDBXParameter *parameter)
{
    if (parameter->IsNull())
        return TDataPacket();
    return DataPacketCodec::Decode(parameter->GetDataPacket());
}

void EscreveDataSet(TDBXParameter *parameter, TDataSet *dataSet)
{
    if (!dataSet)
        parameter->SetNull();
    else
        EscrevePacote(parameter, dataSet->Data());
}
