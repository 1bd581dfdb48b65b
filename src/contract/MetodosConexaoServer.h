#pragma once

// The server methods of TdmConexaoServer, the connection module the
// application server keeps for each session, as the proxy
// TdmConexaoServerClient calls them and the server declares them
// (MetodosServidor.h tells the form of a row). The command text of each is
// "TdmConexaoServer." followed by its name.
// clang-format off
#define OMBRIL_METODOS_CONEXAO_SERVER(M)                                                           \
    /* The module's published event handlers; the server runs them itself */                      \
    M(DSServerModuleCreate, Nenhum,                                                                \
      (In, Objeto, Sender))                                                                        \
    M(sdsPadraoBeforeOpen, Nenhum,                                                                 \
      (In, DataSet, DataSet))                                                                      \
    M(DSServerModuleDestroy, Nenhum,                                                               \
      (In, Objeto, Sender))                                                                        \
    M(dspGravaRegistroGetTableName, Nenhum,                                                        \
      (In, Objeto, Sender)                                                                         \
      (In, DataSet, DataSet)                                                                       \
      (Var, Texto, TableName))                                                                     \
    M(tmrSessoesTimer, Nenhum,                                                                     \
      (In, Objeto, Sender))                                                                        \
    M(SQLConnection1BeforeDisconnect, Nenhum,                                                      \
      (In, Objeto, Sender))                                                                        \
    M(SQLConnectionAfterConnect, Nenhum,                                                           \
      (In, Objeto, Sender))                                                                        \
    M(sdsPadraoAfterOpen, Nenhum,                                                                  \
      (In, DataSet, DataSet))                                                                      \
    M(sdsConsultaAfterOpen, Nenhum,                                                                \
      (In, DataSet, DataSet))                                                                      \
    M(sdsAgendaAfterOpen, Nenhum,                                                                  \
      (In, DataSet, DataSet))                                                                      \
    M(dspExecutaDMLParamDSAfterExecute, Nenhum,                                                    \
      (In, Objeto, Sender)                                                                         \
      (Var, Pacote, OwnerData))                                                                    \
    M(cdsPadraoAfterPost, Nenhum,                                                                  \
      (In, DataSet, DataSet))                                                                      \
    M(cdsPadraoAfterCancel, Nenhum,                                                                \
      (In, DataSet, DataSet))                                                                      \
    M(cdsPadraoAfterDelete, Nenhum,                                                                \
      (In, DataSet, DataSet))                                                                      \
    M(tmrMemoriaTimer, Nenhum,                                                                     \
      (In, Objeto, Sender))                                                                        \
    /* The server methods */                                                                       \
    M(RemoveListaConexao, Nenhum,                                                                  \
      (In, Inteiro, iPfConexao))                                                                   \
    M(SQLConnection, Conexao, )                                                                    \
    M(AtribuiConexao, Texto, )                                                                     \
    M(ConectaBanco, Logico,                                                                        \
      (In, Logico, bPfConecta)                                                                     \
      (Var, Texto, pBancoDados)                                                                    \
      (Var, Texto, pDriverBanco)                                                                   \
      (Var, Texto, pDataBase)                                                                      \
      (Var, Texto, pEspelhado))                                                                    \
    M(HabilitaMonitor, Nenhum,                                                                     \
      (In, Logico, pAtivar))                                                                       \
    M(MostraMonitor, Logico,                                                                       \
      (In, Texto, pID)                                                                             \
      (Out, Fluxo, pFileStr))                                                                      \
    M(SetaConexao, Nenhum,                                                                         \
      (In, Objeto, apl))                                                                           \
    M(EmTransacao, Logico, )                                                                       \
    M(SetMensagemErro, Nenhum,                                                                     \
      (In, Texto, sPfMensagemErro))                                                                \
    M(IncluiSessaoUsuario, Nenhum,                                                                 \
      (In, Inteiro, Usuario)                                                                       \
      (In, Texto, pExeName))                                                                       \
    M(RemoveSessaoAtiva, Nenhum, )                                                                 \
    M(RetornaIDSessaoUsuario, Real, )                                                              \
    M(ExecutaDML, Logico,                                                                          \
      (In, Texto, sPfComando)                                                                      \
      (In, Logico, pClonaConexao))                                                                 \
    M(ExecutaDMLParam, Logico,                                                                     \
      (Var, SQLDataSet, sdsPfDataset))                                                             \
    M(ExecutaSQLString, Texto,                                                                     \
      (In, Texto, sPfComando))                                                                     \
    M(ExecutaSQLInteger, Inteiro,                                                                  \
      (In, Texto, sPfComando))                                                                     \
    M(ExecutaSQLFloat, Real,                                                                       \
      (In, Texto, sPfComando))                                                                     \
    M(IniciaTransacao, Logico, )                                                                   \
    M(ComitaTransacao, Logico, )                                                                   \
    M(RollbackTransacao, Logico, )                                                                 \
    M(GetMensagemErro, Texto, )                                                                    \
    M(VerificaAtividadeCliente, Nenhum, )                                                          \
    M(CriadmServer, Nenhum, )                                                                      \
    M(FechaSds, Nenhum,                                                                            \
      (In, Texto, pNomeSds))                                                                       \
    M(ApplyUpdatesMem, Logico,                                                                     \
      (In, Pacote, pDelta)                                                                         \
      (In, Texto, pTabela)                                                                         \
      (In, Inteiro, pMaxErro)                                                                      \
      (In, Texto, pChave))                                                                         \
    M(RetornaIDBD, Texto, )                                                                        \
    M(SetChaveSdsConsulta, Nenhum,                                                                 \
      (In, Texto, pChave))                                                                         \
    M(RetornaIDGeralBD, Real, )                                                                    \
    M(ExecutaDireto, Logico,                                                                       \
      (In, Texto, sPfComando))                                                                     \
    M(GravaBanco, Nenhum,                                                                          \
      (In, Texto, pJson))                                                                          \
    /* The provider interface; datasets reach it by provider requests */                           \
    M(AS_ApplyUpdates, Pacote,                                                                     \
      (In, Texto, ProviderName)                                                                    \
      (In, Pacote, Delta)                                                                          \
      (In, Inteiro, MaxErrors)                                                                     \
      (Out, Inteiro, ErrorCount)                                                                   \
      (Var, Pacote, OwnerData))                                                                    \
    M(AS_GetRecords, Pacote,                                                                       \
      (In, Texto, ProviderName)                                                                    \
      (In, Inteiro, Count)                                                                         \
      (Out, Inteiro, RecsOut)                                                                      \
      (In, Inteiro, Options)                                                                       \
      (In, Texto, CommandText)                                                                     \
      (Var, Pacote, Params)                                                                        \
      (Var, Pacote, OwnerData))                                                                    \
    M(AS_DataRequest, Pacote,                                                                      \
      (In, Texto, ProviderName)                                                                    \
      (In, Pacote, Data))                                                                          \
    M(AS_GetProviderNames, Pacote, )                                                               \
    M(AS_GetParams, Pacote,                                                                        \
      (In, Texto, ProviderName)                                                                    \
      (Var, Pacote, OwnerData))                                                                    \
    M(AS_RowRequest, Pacote,                                                                       \
      (In, Texto, ProviderName)                                                                    \
      (In, Pacote, Row)                                                                            \
      (In, Inteiro, RequestType)                                                                   \
      (Var, Pacote, OwnerData))                                                                    \
    M(AS_Execute, Nenhum,                                                                          \
      (In, Texto, ProviderName)                                                                    \
      (In, Texto, CommandText)                                                                     \
      (Var, Pacote, Params)                                                                        \
      (Var, Pacote, OwnerData))
// clang-format on
