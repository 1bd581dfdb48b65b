#pragma once

#include <QString>

// Applying every migration to a new file is most of a test's start-up, so
// the schema is built once per process and each new test database starts
// as a copy of that file. The path of the migrated file; empty when it
// could not be built (the caller then builds its own schema and reports
// what went wrong).
QString ArquivoBancoModelo();

// Copies the migrated file to `arquivo` when nothing is there yet; an
// existing file (a test's own) is left alone.
void CopiaBancoModeloSeNovo(const QString &arquivo);
