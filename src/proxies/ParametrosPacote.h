#pragma once

class TDBXParameter;
class TDataPacket;
class TDataSet;

// How the proxies' data packet and dataset arguments travel: an empty packet
// (no fields) as null, a null coming back as an empty packet; a dataset as
// its data packet (it stays the caller's), a missing one as null.
void EscrevePacote(TDBXParameter *parameter, const TDataPacket &packet);
TDataPacket LePacote(TDBXParameter *parameter);
void EscreveDataSet(TDBXParameter *parameter, TDataSet *dataSet);
