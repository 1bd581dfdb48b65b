#include "TRemotable.h"

void TRemotable::EscrevePropriedades(TEscritorSoap &) const {}
