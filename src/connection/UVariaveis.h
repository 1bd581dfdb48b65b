#pragma once

#include <QString>

// Framework defaults shared by the suite's components: values that several
// modules set and that components read when they are created or save their
// state.

// Copy of the session's export folder, written by the session object
// whenever its DirArquivosExportacao is written (signed in or not).
extern QString DirArquivosExportacaoPadrao;
