#pragma once

#include <QString>

// One error report the application server handed to the general data
// module's callback, as it will be shown and logged once the server call
// that brought it is over: the form or routine where the error happened,
// the message, the statement, the exception text, and the user, company
// and dealership.
struct TRelatorioErroServidor {
    QString PForm;
    QString PMens;
    QString PSQL;
    QString PEmesage;
    int PUsuario = 0;
    int PEmpresa = 0;
    int PRevenda = 0;
};
