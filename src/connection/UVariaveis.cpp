#include "UVariaveis.h"

QString DirArquivosExportacaoPadrao;
