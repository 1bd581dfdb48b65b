#pragma once

// The server methods of TdmGeralBDServer, the server module behind the parts
// data module, as the proxy TdmGeralBDServerClient calls them and the server
// declares them (MetodosServidor.h tells the form of a row). The command
// text of each is "TdmGeralBDServer." followed by its name.
// clang-format off
#define OMBRIL_METODOS_GERALBD_SERVER(M)                                                           \
    M(SetaConexao, Nenhum, )                                                                       \
    M(CriadmServer, Nenhum, )                                                                      \
    M(FechaSds, Nenhum,                                                                            \
      (In, Texto, pNomeSds))                                                                       \
    M(AtualizaSelPeca, Nenhum,                                                                     \
      (Var, Real, pGiroIdeal)                                                                      \
      (Var, Real, pPrecoReal)                                                                      \
      (Var, Real, pPrecoCusto)                                                                     \
      (Var, Real, pDisponivel)                                                                     \
      (Var, Inteiro, pPrazoEntrega)                                                                \
      (Var, Texto, pClABC123)                                                                      \
      (Var, Texto, pTemPromocao)                                                                   \
      (In, Inteiro, pItemEstoque)                                                                  \
      (In, Inteiro, pItemEstoqueSubstituto)                                                        \
      (In, Logico, pPreco)                                                                         \
      (In, Texto, pValorizacao)                                                                    \
      (In, Texto, pPromocoes)                                                                      \
      (In, Real, pPctPolitica1Gar)                                                                 \
      (In, Real, pPctPolitica2Gar)                                                                 \
      (In, Real, pPctPolitica3Gar)                                                                 \
      (In, Real, pPctPolitica4Gar)                                                                 \
      (In, Real, pValPreco)                                                                        \
      (In, Logico, pUtilizaPoliticaItem)                                                           \
      (In, Inteiro, pDepartamento)                                                                 \
      (In, Real, dLcPctPoliticaOrigem))                                                            \
    M(RetornaPercAcrePartilha, Nenhum,                                                             \
      (In, Inteiro, pCFOP)                                                                         \
      (In, Texto, pUFCliente)                                                                      \
      (Var, Real, pPercAcrescimoPartilha))
// clang-format on
