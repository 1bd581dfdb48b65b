#pragma once

// The server methods of TdmGeralServer, the general module the application
// server keeps for each session, as the proxy TdmGeralServerClient calls
// them and the server declares them (MetodosServidor.h tells the form of a
// row). The command text of each is "TdmGeralServer." followed by its name.
// clang-format off
#define OMBRIL_METODOS_GERAL_SERVER(M)                                                             \
    /* The module's lifecycle and the session */                                                   \
    M(CriadmServer, Logico,                                                                        \
      (Var, Texto, pVersaoDll))                                                                    \
    M(SetaConexao, Nenhum,                                                                         \
      (In, Objeto, apl))                                                                           \
    M(FechaSds, Nenhum,                                                                            \
      (In, Texto, pNomeSds))                                                                       \
    M(FinalizaGeral01, Nenhum, )                                                                   \
    M(SetsdsMenuAfterOpen, Nenhum,                                                                 \
      (In, Logico, pbNulo))                                                                        \
    M(AtualizaVarLogin, Nenhum,                                                                    \
      (In, Inteiro, pUsuario)                                                                      \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pIP)                                                                             \
      (Var, Texto, pRamalUsuario)                                                                  \
      (Var, Texto, pModalidade)                                                                    \
      (Var, Texto, pTipoMarca)                                                                     \
      (Var, Inteiro, pVendedorUsuario)                                                             \
      (Var, Inteiro, pDepartamentoUsuario)                                                         \
      (Var, Inteiro, pMecanicoUsuario))                                                            \
    M(AtualizaParametros, Nenhum,                                                                  \
      (Var, Inteiro, pClienteOSGarantiaFabrica)                                                    \
      (Var, Inteiro, iDiasLembrar)                                                                 \
      (Var, Inteiro, iDiasPreAgendado)                                                             \
      (Var, Inteiro, iDiasToleranciaPre)                                                           \
      (Var, Inteiro, iDiasToleranciaLem)                                                           \
      (Var, Logico, pBuscarDados)                                                                  \
      (Var, Texto, pDataLembrar)                                                                   \
      (Var, Texto, pDataPreAgendado)                                                               \
      (Var, Texto, pDataToleranciaPre)                                                             \
      (Var, Texto, pDataToleranciaLem)                                                             \
      (In, Callback, cbPfMensagem))                                                                \
    M(IntervaloMsgTimer, Nenhum,                                                                   \
      (In, Inteiro, pUsuario)                                                                      \
      (Var, Logico, pAbreMensagem)                                                                 \
      (Var, Logico, pAbreAutoriza)                                                                 \
      (Var, Logico, pAbreSolicita))                                                                \
    /* Session values */                                                                           \
    M(GetAtendeLigacao, Logico, )                                                                  \
    M(SetAtendeLigacao, Nenhum,                                                                    \
      (In, Logico, pValor))                                                                        \
    M(GetbPbFormularioEhNFe, Logico, )                                                             \
    M(SetbPbFormularioEhNFe, Nenhum,                                                               \
      (In, Logico, pValor))                                                                        \
    M(GetDDDLigacaoTelefonica, Inteiro, )                                                          \
    M(SetDDDLigacaoTelefonica, Nenhum,                                                             \
      (In, Inteiro, pValor))                                                                       \
    M(GetNroLigacaoTelefonica, Inteiro, )                                                          \
    M(SetNroLigacaoTelefonica, Nenhum,                                                             \
      (In, Inteiro, pValor))                                                                       \
    M(GetsPbSerieNFe, Texto, )                                                                     \
    M(SetsPbSerieNFe, Nenhum,                                                                      \
      (In, Texto, pValor))                                                                         \
    M(GetsPbSerieNFeContingencia, Texto, )                                                         \
    M(SetsPbSerieNFeContingencia, Nenhum,                                                          \
      (In, Texto, pValor))                                                                         \
    M(GetsPbDepartamentoPromocao, Texto, )                                                         \
    M(SetsPbDepartamentoPromocao, Nenhum,                                                          \
      (In, Texto, pValor))                                                                         \
    M(SetaLigacaoTelefonica, Nenhum,                                                               \
      (In, Inteiro, DDD)                                                                           \
      (In, Inteiro, Numero))                                                                       \
    /* Logs, monitor and diagnostics */                                                            \
    M(MensagemErro, Nenhum,                                                                        \
      (In, Texto, PForm)                                                                           \
      (In, Texto, PMens)                                                                           \
      (In, Texto, PSQL)                                                                            \
      (In, Texto, PEmesage)                                                                        \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Texto, PDataHora)                                                                       \
      (In, Callback, cbPfMensagem))                                                                \
    M(RegistraMonitor, Nenhum,                                                                     \
      (In, Texto, sPfRegistro))                                                                    \
    M(MonitorAtivo, Logico, )                                                                      \
    M(GravaSisLogAsync, Nenhum,                                                                    \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Inteiro, PProcesso)                                                                     \
      (In, Inteiro, POperacao)                                                                     \
      (In, Inteiro, PSeveridade)                                                                   \
      (In, Texto, PDescricao))                                                                     \
    M(ListaDLL, Texto, )                                                                           \
    /* Record numbering and database time */                                                       \
    M(BuscaProximoNumero, Inteiro,                                                                 \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Texto, PTabela)                                                                         \
      (In, Texto, PCampo)                                                                          \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, PIncremento))                                                                  \
    M(BuscaProximoNumeroTran, Inteiro,                                                             \
      (In, Objeto, PConexao)                                                                       \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Texto, PTabela)                                                                         \
      (In, Texto, PCampo)                                                                          \
      (In, Inteiro, PIncremento))                                                                  \
    M(DataBD, Texto, )                                                                             \
    M(DataHoraBD, Texto,                                                                           \
      (In, Logico, DataBanco)                                                                      \
      (In, Logico, FusoHorario))                                                                   \
    /* Permissions and users */                                                                    \
    M(PermissaoMenuA, Pacote,                                                                      \
      (In, Inteiro, pUsuario))                                                                     \
    M(PermissaoFuncaoA, Pacote,                                                                    \
      (In, Inteiro, PUsuario))                                                                     \
    M(PermissaoFuncao, Logico,                                                                     \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Inteiro, PFuncao))                                                                      \
    M(PermissaoFuncaoServer, Logico,                                                               \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Inteiro, PFuncao))                                                                      \
    M(ValidaFuncao, Logico,                                                                        \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfUsuario)                                                                    \
      (In, Inteiro, iPfFuncao))                                                                    \
    M(ValidaSenhaUsuario, Logico,                                                                  \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Texto, PSenha))                                                                         \
    M(VerificaUltimasSenhas, Logico,                                                               \
      (In, Inteiro, pfUsuario)                                                                     \
      (In, Inteiro, pfNroSenhas)                                                                   \
      (In, Texto, pfNovaSenha))                                                                    \
    M(BuscaGerenteUsuario, Inteiro,                                                                \
      (In, Inteiro, PUsuario))                                                                     \
    M(BuscaUsuarioResgate, Inteiro,                                                                \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfUsuario))                                                                   \
    M(BuscaVendedorPorUsuario, Inteiro,                                                            \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Usuario)                                                                       \
      (Var, Inteiro, Departamento))                                                                \
    M(BuscaUsuarioPorVendedor, Inteiro,                                                            \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Vendedor))                                                                     \
    M(PermiteAlterarPorTipoDocumento, Logico,                                                      \
      (In, Texto, sPfTipoDocumento)                                                                \
      (In, Texto, sPfPagarReceber)                                                                 \
      (In, Logico, bPfBotaoHabilitado)                                                             \
      (In, Logico, bPfManutencaoTitulo)                                                            \
      (In, Logico, bPfManutencaoOutra)                                                             \
      (In, Inteiro, iPfUsuario)                                                                    \
      (Var, Logico, bPfExistemFuncoesComplementares)                                               \
      (Var, Texto, sPfMsge))                                                                       \
    /* Queries and dataset helpers */                                                              \
    M(SelQueryStr, Texto,                                                                          \
      (In, Texto, pCmd))                                                                           \
    M(SelQueryInt, Inteiro,                                                                        \
      (In, Texto, pCmd))                                                                           \
    M(EncontrouCampo, Logico,                                                                      \
      (In, Texto, lista)                                                                           \
      (In, Texto, Campo))                                                                          \
    M(IncluiCampoFloatCalculado, Nenhum,                                                           \
      (In, DataSet, MDataSet)                                                                      \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Mascara)                                                                         \
      (In, Texto, Rotulo)                                                                          \
      (In, Inteiro, Precisao))                                                                     \
    M(IncluiCampoStringCalculado, Nenhum,                                                          \
      (In, DataSet, MDataSet)                                                                      \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Rotulo)                                                                          \
      (In, Inteiro, Tamanho))                                                                      \
    M(IncluiCampoStringLookUp, Nenhum,                                                             \
      (In, DataSet, MDataSet)                                                                      \
      (In, DataSet, LkMDataSet)                                                                    \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Rotulo)                                                                          \
      (In, Texto, CampoChave)                                                                      \
      (In, Texto, LkCampoChave)                                                                    \
      (In, Texto, LkCampoResultado)                                                                \
      (In, Inteiro, Tamanho))                                                                      \
    M(IncluiCampoDataSet, Nenhum,                                                                  \
      (In, DataSet, MDataSet)                                                                      \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Rotulo))                                                                         \
    M(IncluiCampoInteiroCalculado, Nenhum,                                                         \
      (In, DataSet, MDataSet)                                                                      \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Rotulo))                                                                         \
    M(IncluiCampoDataCalculado, Nenhum,                                                            \
      (In, DataSet, MDataSet)                                                                      \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Rotulo))                                                                         \
    M(IncluiCampoLargeIntCalculado, Nenhum,                                                        \
      (In, DataSet, MDataSet)                                                                      \
      (In, Texto, Nome)                                                                            \
      (In, Texto, Rotulo))                                                                         \
    /* Messages, e-mail and web requests */                                                        \
    M(GravaMensagem, Nenhum,                                                                       \
      (In, Inteiro, UsuarioOrigem)                                                                 \
      (In, Inteiro, UsuarioDestino)                                                                \
      (In, Texto, Assunto)                                                                         \
      (In, Texto, Mensagem))                                                                       \
    M(EnviaEmail, Nenhum,                                                                          \
      (In, Texto, pAssunto)                                                                        \
      (In, Texto, pMensagem)                                                                       \
      (In, Texto, pDestinatario)                                                                   \
      (In, Texto, pAnexo)                                                                          \
      (In, Texto, pEmailResposta)                                                                  \
      (In, Texto, pEmailCopia)                                                                     \
      (In, Texto, pNomeConsultor))                                                                 \
    M(RetornaLogoCorpoEmail, Texto,                                                                \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pConteudo))                                                                      \
    M(RequisicaoJSON, Texto,                                                                       \
      (In, Texto, PUrl)                                                                            \
      (In, Texto, PTipo)                                                                           \
      (In, Texto, PCorpo)                                                                          \
      (In, Logico, PAjustaCodificacao)                                                             \
      (In, Logico, PAutenticaVornDMS))                                                             \
    M(TrataRetornoVornDMS, Texto,                                                                  \
      (In, Texto, PRetorno))                                                                       \
    /* NF-e environment of the server */                                                           \
    M(AchouDirNFe, Logico,                                                                         \
      (Var, Texto, pPasta))                                                                        \
    M(AchouSchemaNfe, Logico, )
// clang-format on
