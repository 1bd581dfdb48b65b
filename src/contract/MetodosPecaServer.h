#pragma once

// The server methods of TdmPecaServer, the server module of the suite's
// parts module, as the proxy TdmPecaServerClient calls them and the server
// declares them (MetodosServidor.h tells the form of a row). The command
// text of each is "TdmPecaServer." followed by its name. The parts
// selection needs only the origin price policy of a dealership.
// clang-format off
#define OMBRIL_METODOS_PECA_SERVER(M)                                                              \
    M(UtilizaPoliticaOrigemPercentual, Logico,                                                     \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pOrigem)                                                                         \
      (Var, Real, pPercentual))
// clang-format on
