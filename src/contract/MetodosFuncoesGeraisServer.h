#pragma once

// The server methods of TdmFuncoesGeraisServer, the general-function module
// the application server keeps for each session, of its module and utility
// family, as the proxy TdmFuncoesGeraisServerClient calls them and the
// server declares them (MetodosServidor.h tells the form of a row). The
// command text of each is "TdmFuncoesGeraisServer." followed by its name.
// clang-format off
#define OMBRIL_METODOS_FUNCOESGERAIS_SERVER(M)                                                     \
    M(SetaConexao, Nenhum,                                                                         \
      (In, Objeto, apl))                                                                           \
    M(ExecutaDML, Logico,                                                                          \
      (In, Objeto, tConexao)                                                                       \
      (In, Texto, sPfComando))                                                                     \
    M(CriadmServer, Logico,                                                                        \
      (Var, Texto, pVersaoDll))                                                                    \
    M(FechaSds, Nenhum,                                                                            \
      (In, Texto, pNomeSds))                                                                       \
    M(VerificaVersao, Nenhum,                                                                      \
      (In, Texto, pPrograma)                                                                       \
      (In, Texto, pVersao))                                                                        \
    M(PovoaUsa4CasasDecimais, Nenhum, )                                                            \
    M(SQLEmpresaRevenda, Texto,                                                                    \
      (In, Texto, PListaEmpresas)                                                                  \
      (In, Texto, PCampoEmpresa)                                                                   \
      (In, Texto, PCampoRevenda)                                                                   \
      (In, Inteiro, Opcao)                                                                         \
      (In, Texto, Separador))                                                                      \
    M(SQLChaveComposta, Texto,                                                                     \
      (In, Texto, PLista)                                                                          \
      (In, Texto, PCampos)                                                                         \
      (In, Texto, SeparadorCampos)                                                                 \
      (In, Texto, SeparadorRegistros)                                                              \
      (In, Texto, PFormato))                                                                       \
    M(EscreveLogSemData, Texto,                                                                    \
      (In, Texto, sLcArquivo)                                                                      \
      (In, Texto, sLcErro))                                                                        \
    M(BuscaDescricaoFuncao, Texto,                                                                 \
      (In, Inteiro, pfFuncao))                                                                     \
    M(BuscaMenuLiberado, Logico,                                                                   \
      (In, Inteiro, PMenu)                                                                         \
      (In, Inteiro, PUsuario))                                                                     \
    M(BuscaGrupo, Inteiro,                                                                         \
      (In, Inteiro, PUsuario))                                                                     \
    M(VerificaEmpresaRevenda, Texto,                                                               \
      (In, Texto, sPfCampo)                                                                        \
      (In, Texto, sPfEmpresaRevenda)                                                               \
      (In, Inteiro, iPfMenu)                                                                       \
      (In, Inteiro, iPfUsuario))                                                                   \
    M(VerificaTablespaces, Nenhum,                                                                 \
      (In, Callback, cbPfMensagem))                                                                \
    M(VerificaCertificados, Nenhum, )
// clang-format on
