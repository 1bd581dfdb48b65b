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
    M(TrocaSenhaUsuario, Logico,                                                                   \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Texto, PSenhaAtual)                                                                     \
      (In, Texto, PSenhaNova))                                                                     \
    M(GravaHistoricoSenha, Nenhum,                                                                 \
      (In, Inteiro, pfUsuario)                                                                     \
      (In, Texto, pfSenha))                                                                        \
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
    M(AchouSchemaNfe, Logico, )                                                                    \
    /* Stock, items and purchase history */                                                        \
    M(MovimentaItem, Real,                                                                         \
      (In, Objeto, PConexao)                                                                       \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, Codigo_Interno)                                                                \
      (In, Texto, PCampo)                                                                          \
      (In, Texto, Opcao)                                                                           \
      (In, Real, Quantidade)                                                                       \
      (In, Logico, UsaTransacao))                                                                  \
    M(LancaEncerramentoItem, Logico,                                                               \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, Codigo_Interno)                                                                \
      (In, Texto, pDataInicialMovimento)                                                           \
      (In, Logico, pEncerramento))                                                                 \
    M(ImpressoraRomaneio, Inteiro,                                                                 \
      (In, Inteiro, Item_Estoque))                                                                 \
    M(ItemSubstituido, Inteiro,                                                                    \
      (In, Inteiro, codempresa)                                                                    \
      (In, Inteiro, coditem))                                                                      \
    M(ItemEmPromocao, Inteiro,                                                                     \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, CodigoInterno)                                                                 \
      (Var, Real, PrecoPromocao)                                                                   \
      (In, Texto, PData))                                                                          \
    M(ItemTributaIPI, Logico,                                                                      \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, CodigoInterno))                                                                \
    M(Desconto_Individual, Inteiro,                                                                \
      (In, Inteiro, Item_Estoque)                                                                  \
      (In, Real, Pct_Desconto)                                                                     \
      (In, Real, Vlr_Peca)                                                                         \
      (In, Logico, VerificarPermissaoItem)                                                         \
      (In, Inteiro, Nro_cliente)                                                                   \
      (In, Inteiro, Politica)                                                                      \
      (In, Texto, OrigemContato))                                                                  \
    M(DefinirUtilizaPrecoMarkup, Nenhum,                                                           \
      (In, Inteiro, Departamento))                                                                 \
    M(BuscaUltimaNotaCompra, Pacote,                                                               \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Texto, PCodigoProduto)                                                                  \
      (In, Texto, PTipoProduto)                                                                    \
      (In, DataHora, PDataEntSai))                                                                 \
    M(MontaSql, Nenhum,                                                                            \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Texto, PCodigoProduto)                                                                  \
      (In, Texto, PTipoProduto)                                                                    \
      (In, Texto, PTipoSql)                                                                        \
      (In, DataHora, PDataEntSai)                                                                  \
      (In, DataHora, PDataProcessamento))                                                          \
    M(FazRecursividade, Nenhum,                                                                    \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Texto, PCodigoProduto)                                                                  \
      (In, Texto, PTipoProduto)                                                                    \
      (In, DataHora, PDataEntSai)                                                                  \
      (In, DataHora, PDataProcessamento))                                                          \
    M(RecalculaValores, Nenhum, )                                                                  \
    /* Costs and prices */                                                                         \
    M(CalculaCustoReposicao, Real,                                                                 \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, Codigo_Interno))                                                               \
    M(CalculaCustoFidelidade, Real,                                                                \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, Codigo_Interno)                                                                \
      (In, Real, Perc_Lote)                                                                        \
      (In, Logico, pGeral))                                                                        \
    M(CalculaCustoFidelidadeDataset, Nenhum,                                                       \
      (Var, Pacote, pCds))                                                                         \
    M(CalculaPrecoCusto, Real,                                                                     \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, ItemEstoque)                                                                   \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, pCliente))                                                                     \
    M(CalculaPrecoAcrescimo, Real,                                                                 \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, PItemEstoque)                                                                  \
      (In, Texto, PTipoTransacao)                                                                  \
      (In, Real, PValor))                                                                          \
    M(ArredondaUmValor, Real,                                                                      \
      (In, Texto, PTipoArredondamento)                                                             \
      (In, Real, PValor))                                                                          \
    /* Fiscal codes, rates and tax values */                                                       \
    M(RetornaCFO, Inteiro,                                                                         \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Texto, UF)                                                                              \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Tributacao)                                                                    \
      (In, Texto, TipoItem)                                                                        \
      (In, Texto, UFForaMunicipio)                                                                 \
      (In, Texto, NCM)                                                                             \
      (In, Inteiro, PIndicadorPresenca)                                                            \
      (In, Real, EndClienteEmissaoNF))                                                             \
    M(RetornaPctPisPctCofins, Nenhum,                                                              \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Texto, UF)                                                                              \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Tributacao)                                                                    \
      (In, Texto, TipoItem)                                                                        \
      (In, Texto, UFForaMunicipio)                                                                 \
      (In, Texto, NCM)                                                                             \
      (Var, Real, PctPISRefNCM)                                                                    \
      (Var, Real, PctCOFINSRefNCM)                                                                 \
      (Var, Real, PBasePISNCM)                                                                     \
      (Var, Real, PBaseCOFINSNCM))                                                                 \
    M(RetornaCodTributacao, Inteiro,                                                               \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, CodTributacao)                                                                 \
      (In, Inteiro, pCodCliente)                                                                   \
      (In, Texto, NCM)                                                                             \
      (In, Inteiro, PIndicadorPresenca))                                                           \
    M(RetornaCodTributacaoBenef, Inteiro,                                                          \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, CodTributacao)                                                                 \
      (Var, Texto, vCodigoBeneficioFiscal)                                                         \
      (In, Inteiro, pCodCliente)                                                                   \
      (In, Texto, NCM)                                                                             \
      (In, Inteiro, PIndicadorPresenca))                                                           \
    M(PegaCodTributacaoPeca, Inteiro,                                                              \
      (In, Texto, ItemEstoque)                                                                     \
      (In, Texto, EntradaSaida)                                                                    \
      (Var, Real, PBasePis)                                                                        \
      (Var, Real, PBaseCofins))                                                                    \
    M(RetornaCodigoCST, Texto,                                                                     \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PCodTributacao))                                                               \
    M(RetornaSubstituicao, Texto,                                                                  \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PCodTributacao))                                                               \
    M(ArredondamentoISSQN, Real,                                                                   \
      (In, Texto, PArredondaISSQN)                                                                 \
      (In, Real, PBaseISSQN)                                                                       \
      (In, Real, PAliquotaISSQN))                                                                  \
    M(CalculaICMSFSEE, Real,                                                                       \
      (In, Texto, PArredonda)                                                                      \
      (In, Texto, PBCReduz)                                                                        \
      (In, Real, PValor)                                                                           \
      (In, Real, PAliq_ICMS)                                                                       \
      (In, Inteiro, PCodtributacao)                                                                \
      (Var, Real, PValIsento)                                                                      \
      (Var, Real, PValOutros)                                                                      \
      (Var, Real, PValBase)                                                                        \
      (Var, Real, PICMS_Reduzido)                                                                  \
      (Var, Logico, PSubstituicao))                                                                \
    M(BuscaAliquotaICMS, Real,                                                                     \
      (In, Inteiro, PCfop)                                                                         \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(BuscaAliquotaFCPSTARecolher, Real,                                                           \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, PCFOP)                                                                         \
      (In, Texto, PUFFornecedor))                                                                  \
    M(RetornaAliqICMSEstadual, Texto,                                                              \
      (In, Texto, PUF)                                                                             \
      (In, Inteiro, POrigem))                                                                      \
    M(CalculaDiferICMSReduzido, Real,                                                              \
      (In, Real, PValorItem)                                                                       \
      (In, Real, PAliqICMSInterItem)                                                               \
      (In, Real, PAliqICMSDiferRev)                                                                \
      (In, Real, PVlrFSEE)                                                                         \
      (In, Real, PValICMSRetido)                                                                   \
      (In, Texto, PDiferMGSP))                                                                     \
    M(CalculaImpostoNFAjuste, Nenhum,                                                              \
      (In, Inteiro, PCodTributacao)                                                                \
      (In, Inteiro, PCodFiscalOperacao)                                                            \
      (In, Real, PMargemLucro)                                                                     \
      (In, Real, PValor_Item)                                                                      \
      (In, Logico, PEstPecas_St)                                                                   \
      (In, Texto, PEntradaSaida)                                                                   \
      (In, Texto, PCalculaPisCofins)                                                               \
      (In, Real, PPctPis)                                                                          \
      (In, Real, PPctCofins)                                                                       \
      (In, Real, PPercentPis)                                                                      \
      (In, Real, PPercentCofins)                                                                   \
      (Var, Real, PBaseICMS)                                                                       \
      (Var, Real, PAliqICMS)                                                                       \
      (Var, Real, PValorICMS)                                                                      \
      (Var, Real, PIsento)                                                                         \
      (Var, Real, POutros)                                                                         \
      (Var, Real, PBaseICMSRet)                                                                    \
      (Var, Real, PValorICMSRet)                                                                   \
      (Var, Real, PBaseICMS_Outros)                                                                \
      (Var, Real, PAliqICMS_Outros)                                                                \
      (Var, Real, PValorICMS_Outros)                                                               \
      (Var, Real, PBasePis)                                                                        \
      (Var, Real, PValorPis)                                                                       \
      (Var, Real, PBaseCofins)                                                                     \
      (Var, Real, PValorCofins))                                                                   \
    M(RateioPisCofinsST, Nenhum,                                                                   \
      (In, Real, PNumeroNF)                                                                        \
      (In, Texto, PSerieNF)                                                                        \
      (In, Texto, PTipoTransacaoNF)                                                                \
      (In, Inteiro, PContadorNF)                                                                   \
      (In, Real, PTotalMercadoria)                                                                 \
      (In, Real, PBasePisST)                                                                       \
      (In, Real, PValorPisST)                                                                      \
      (In, Real, PBaseCofinsST)                                                                    \
      (In, Real, PValorCofinsST))                                                                  \
    M(RetornaIndPresEConsFinal, Nenhum,                                                            \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, PContato)                                                                      \
      (Var, Inteiro, PIndPres)                                                                     \
      (Var, Texto, PConsFinal)                                                                     \
      (In, Texto, PUFRevenda)                                                                      \
      (Var, Logico, PEhZonaFrancaManaus))                                                          \
    M(ExisteIndicadorPresenca, Logico,                                                             \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, PContato))                                                                     \
    M(UtilizaNovaRefCTCFOP, Logico, )                                                              \
    M(RetornaCodBenefFiscalRBC, Texto,                                                             \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pCliente)                                                                      \
      (In, Inteiro, PCodTributacao)                                                                \
      (In, Texto, pTipoTransacao)                                                                  \
      (In, Texto, pUF)                                                                             \
      (In, Texto, PNCM)                                                                            \
      (In, Inteiro, PIndicadorPresenca))                                                           \
    M(RetornaCodBenefCredPresumido, Texto,                                                         \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pCliente)                                                                      \
      (In, Inteiro, PCodTributacao)                                                                \
      (In, Texto, pTipoTransacao)                                                                  \
      (In, Texto, pUF)                                                                             \
      (In, Texto, PNCM)                                                                            \
      (In, Inteiro, PIndicadorPresenca))                                                           \
    M(CalculaValorCredPresumido, Nenhum,                                                           \
      (In, Real, pBaseICMS)                                                                        \
      (In, Real, pAliqICMS)                                                                        \
      (In, Real, pValICMS)                                                                         \
      (In, Inteiro, PCodFiscal)                                                                    \
      (Var, Real, pAliqICMSEFetiva)                                                                \
      (Var, Real, pValCredPresumido))                                                              \
    /* Invoice forms, series, numbers and totals */                                                \
    M(AtualizaTotalOutros, Nenhum,                                                                 \
      (In, Texto, PNrContato)                                                                      \
      (In, Texto, PNrNota)                                                                         \
      (In, Texto, PTransacao)                                                                      \
      (In, Texto, PSerie)                                                                          \
      (In, Texto, PBaseICMS)                                                                       \
      (In, Texto, PValorICMS)                                                                      \
      (In, Texto, PIsento)                                                                         \
      (In, Texto, POutros)                                                                         \
      (In, Texto, PBaseICMSRet)                                                                    \
      (In, Texto, PValorICMSRet)                                                                   \
      (In, Texto, PBaseICMS_Outros)                                                                \
      (In, Texto, PValorICMS_Outros)                                                               \
      (In, Texto, PBasePis)                                                                        \
      (In, Texto, PValorPis)                                                                       \
      (In, Texto, PBaseCofins)                                                                     \
      (In, Texto, PValorCofins)                                                                    \
      (In, Texto, PCustoComICMSRet)                                                                \
      (In, Texto, PCustoSemICMSRet)                                                                \
      (In, Texto, PBaseICMSRetARecol)                                                              \
      (In, Texto, PValorICMSRetARecol))                                                            \
    M(BuscaFormularioNotas, Inteiro,                                                               \
      (In, Texto, PSaidaEntrada)                                                                   \
      (In, Texto, POrigem)                                                                         \
      (In, Callback, cbPfMensagem))                                                                \
    M(BuscaSerieNota, Texto,                                                                       \
      (In, Inteiro, CodFormulario)                                                                 \
      (In, Callback, cbPfMensagem))                                                                \
    M(BuscaNumeroNF, Inteiro,                                                                      \
      (In, Inteiro, PCodFormulario)                                                                \
      (In, Texto, PScan))                                                                          \
    M(ExisteNFMesmaNumeracaoSerieFornecedor, Logico,                                               \
      (In, Texto, pNroNotaDigitada)                                                                \
      (In, Texto, pSerieNotaDigitada)                                                              \
      (In, Texto, pClienteNotaDigitada)                                                            \
      (Var, Texto, pNroNotaExistente)                                                              \
      (Var, Texto, pSerieExistente)                                                                \
      (Var, Texto, pCodFornecNotaExistente)                                                        \
      (Var, Texto, pEmpRevenda))                                                                   \
    M(ValidaItensNotaEntrada, Logico,                                                              \
      (Var, Pacote, poNota)                                                                        \
      (Var, Pacote, poNCMsDaDI)                                                                    \
      (In, Logico, GravarDados)                                                                    \
      (In, Logico, ImprimeNota)                                                                    \
      (In, Logico, EstPecas_ST)                                                                    \
      (In, Logico, Soma_FretePF_ICMRet)                                                            \
      (In, Logico, PedeCodTributacao)                                                              \
      (In, Inteiro, Tipo_Desconto)                                                                 \
      (In, Real, Margem_Lucro)                                                                     \
      (In, Logico, Nota_Devolvida)                                                                 \
      (In, Logico, Conferencia)                                                                    \
      (In, Real, TotMercadoria_devol)                                                              \
      (In, Logico, UsarEstesVlrsICMSRet)                                                           \
      (In, Logico, CalculaICMSRetARessarcir)                                                       \
      (In, Logico, UsarEstesVlrsICMSNormal)                                                        \
      (In, Logico, UsarEstesVlrsPisCofins)                                                         \
      (In, Logico, UsarEsteVlrFreteRateio)                                                         \
      (In, Logico, UsarEstesVlrsICMSOutros)                                                        \
      (In, Logico, UsarBasePisCofinsInformada)                                                     \
      (In, Logico, UsarEstesVlrsICMSRetRecol)                                                      \
      (Var, Logico, pNotaEntradaErro)                                                              \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Logico, UsarCustoMedio)                                                                 \
      (In, Logico, PAjustarDiferencas)                                                             \
      (In, Real, AliqICMSDiferRev))                                                                \
    /* Parts under two taxations, workshop orders and budgets */                                   \
    M(SubtraiQuantidadePecPecaDuasTributacoes, Nenhum,                                             \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, NumeroNotaFiscal)                                                              \
      (In, Texto, SerieNotaFiscal)                                                                 \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, Contador)                                                                      \
      (In, Inteiro, ItemEstoque)                                                                   \
      (In, Inteiro, OrdemItemNf)                                                                   \
      (In, Real, quantidadeUtilizada))                                                             \
    M(SomaQuantidadePecPecaDuasTributacoes, Nenhum,                                                \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, NumeroNotaFiscal)                                                              \
      (In, Texto, SerieNotaFiscal)                                                                 \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, Contador)                                                                      \
      (In, Inteiro, ItemEstoque)                                                                   \
      (In, Inteiro, OrdemItemNf)                                                                   \
      (In, Real, quantidadeDevolvida))                                                             \
    M(ExclusaoItemOS, Logico,                                                                      \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, NroSolicitacao)                                                                \
      (In, Inteiro, NroLancamento))                                                                \
    M(DevolveItemOS, Logico,                                                                       \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, NroSolicitacao)                                                                \
      (In, Inteiro, NroLancamento)                                                                 \
      (In, Real, Quantidade))                                                                      \
    M(Orcamento_OperacoesNaPecPecaDuasTrib, Logico,                                                \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, NroOrcamento)                                                                  \
      (In, Inteiro, NroSolicitacao)                                                                \
      (In, Inteiro, NroLancamento)                                                                 \
      (In, Inteiro, ItemEstoque)                                                                   \
      (In, Texto, TipoOperacao))                                                                   \
    M(GravaPecaPendenteOS, Logico,                                                                 \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, Nro_Solicitacao)                                                               \
      (In, Inteiro, Nro_Lancamento)                                                                \
      (In, Inteiro, Nro_OS)                                                                        \
      (In, Callback, cbPfMensagem))                                                                \
    M(EncerrarOSPorSolicitacaoScania, Logico, )                                                    \
    /* Customers and vehicles */                                                                   \
    M(BuscaNomeCliente, Texto,                                                                     \
      (In, Inteiro, Cliente))                                                                      \
    M(Procura_Telefones, Texto,                                                                    \
      (In, Texto, ddd)                                                                             \
      (In, Texto, telefone)                                                                        \
      (In, Texto, dddcelular)                                                                      \
      (In, Texto, celular)                                                                         \
      (In, Inteiro, CodCli))                                                                       \
    M(Procura_Email, Texto,                                                                        \
      (In, Texto, email_casa)                                                                      \
      (In, Texto, email_trabalho)                                                                  \
      (In, Inteiro, CodCli))                                                                       \
    M(BloqueiaCondicaoZerada, Logico,                                                              \
      (In, Inteiro, pContato))                                                                     \
    M(ValidaClienteFaturamento, Inteiro,                                                           \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, Nro_os)                                                                        \
      (In, Inteiro, ClienteFat)                                                                    \
      (In, Texto, Tipo_Servico_os))                                                                \
    M(VeiculoPossuiOSInternaAberta, Logico,                                                        \
      (In, Texto, psTipoTransacao)                                                                 \
      (In, Texto, psChassi)                                                                        \
      (Var, Texto, sPfMsge))                                                                       \
    /* Credit and approvals */                                                                     \
    M(VerificaCreditoClienteA, Inteiro,                                                            \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, Contador)                                                                      \
      (In, Inteiro, Nro_OS)                                                                        \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Status)                                                                        \
      (In, Texto, Tipo_Servico_OS)                                                                 \
      (In, Texto, DataProcessamento)                                                               \
      (In, Texto, BancoDados)                                                                      \
      (In, Texto, pParcelas))                                                                      \
    M(VerificaCreditoClienteB, Inteiro,                                                            \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, Contador)                                                                      \
      (In, Inteiro, Nro_OS)                                                                        \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Status)                                                                        \
      (In, Texto, Tipo_Servico_OS)                                                                 \
      (In, Texto, DataProcessamento)                                                               \
      (In, Texto, BancoDados)                                                                      \
      (Var, Real, dPfTotPrazo)                                                                     \
      (Var, Real, dPfTotVencido)                                                                   \
      (In, Texto, pParcelas)                                                                       \
      (In, Logico, pConsideraContatoAtual))                                                        \
    M(BuscaValoresNaoFaturados, Real,                                                              \
      (In, Inteiro, pCliente)                                                                      \
      (In, Inteiro, pGrupo)                                                                        \
      (In, Inteiro, pcontato)                                                                      \
      (In, Logico, pConsideraContatoAtual))                                                        \
    M(ValorTitulosAbertoMensal, Logico,                                                            \
      (Var, Pacote, pDatset)                                                                       \
      (In, Inteiro, pCliente)                                                                      \
      (In, Inteiro, pGrupo))                                                                       \
    M(ConsultarAnaliseCreditoDeps, Logico,                                                         \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfCliente)                                                                    \
      (In, Real, dPfLimiteRequisitado)                                                             \
      (Var, Texto, sPfRetorno)                                                                     \
      (In, Logico, bPfVerificarUtilizaIntegracao))                                                 \
    M(GravaLimiteCredito, Nenhum,                                                                  \
      (In, Inteiro, piEmpresa)                                                                     \
      (In, Inteiro, piRevenda)                                                                     \
      (In, Inteiro, piCliente)                                                                     \
      (In, Logico, pbVerificaUtilizaIntegracao))                                                   \
    M(BuscaSituacaoAprovacao, Inteiro,                                                             \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, Funcao)                                                                        \
      (Var, Inteiro, Aprovacao)                                                                    \
      (In, Inteiro, Condicao)                                                                      \
      (In, Real, Valor_aprovacao))                                                                 \
    /* Contacts, campaigns and telephony */                                                        \
    M(BuscaStatusLeads, Inteiro,                                                                   \
      (In, Inteiro, Status)                                                                        \
      (In, Texto, DtaContato))                                                                     \
    M(GravaContatoPosVenda, Nenhum,                                                                \
      (In, Objeto, Conexao)                                                                        \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, Usuario)                                                                       \
      (In, Texto, Tipo)                                                                            \
      (In, Texto, Banco)                                                                           \
      (In, Texto, TipoServicoOS)                                                                   \
      (In, Texto, TipoVeiculo)                                                                     \
      (In, Texto, pChassi))                                                                        \
    M(FechaContatoPosVenda, Nenhum,                                                                \
      (In, Objeto, Conexao)                                                                        \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Texto, Banco)                                                                           \
      (In, Inteiro, TipoPesquisa))                                                                 \
    M(GravaContatoCampanha, Inteiro,                                                               \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Campanha)                                                                      \
      (In, Inteiro, Vendedor)                                                                      \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Texto, Descricao)                                                                       \
      (In, Texto, Origem)                                                                          \
      (In, Inteiro, pTipoRevisaoServico)                                                           \
      (In, Texto, pChassi)                                                                         \
      (In, Inteiro, pTipoContato)                                                                  \
      (In, Inteiro, pSubTipoContato)                                                               \
      (In, Inteiro, Ano_Agenda)                                                                    \
      (In, Inteiro, Mes_Agenda)                                                                    \
      (In, Inteiro, pFormaContato)                                                                 \
      (In, Inteiro, pOrigemTrafego)                                                                \
      (In, Inteiro, pPeriodoRespostaQues)                                                          \
      (In, Texto, pQuestionarioResp)                                                               \
      (In, Texto, pDataInicialContato)                                                             \
      (In, Inteiro, pContatoReparoPendente)                                                        \
      (In, Inteiro, pEmpresaReparoPendente)                                                        \
      (In, Inteiro, pRevendaReparoPendente))                                                       \
    M(DistribuiContatos, Nenhum,                                                                   \
      (In, Pacote, pClientes)                                                                      \
      (In, Pacote, pcdsVenCliente)                                                                 \
      (In, Pacote, pVeiculos)                                                                      \
      (In, Texto, psLcOrigem)                                                                      \
      (In, Texto, psLcChassi)                                                                      \
      (In, Texto, pedtSelCampanha)                                                                 \
      (In, Texto, plstVendedorCampanha)                                                            \
      (In, Texto, psLcDescricao)                                                                   \
      (In, Texto, pDestino)                                                                        \
      (In, Texto, pedtSelVendedorCampanha)                                                         \
      (In, Texto, pedtDescricaoContatoGerado)                                                      \
      (In, Inteiro, piLcTipoRevisaoServico)                                                        \
      (In, Inteiro, piLcTipoContato)                                                               \
      (In, Inteiro, piLcSubTipoContato)                                                            \
      (In, Inteiro, piLcFormaContato)                                                              \
      (In, Inteiro, piLcOrigemTrafego)                                                             \
      (In, Inteiro, piLcAno)                                                                       \
      (In, Inteiro, piLcMes)                                                                       \
      (In, Inteiro, pCampanha)                                                                     \
      (In, Logico, pckbVerificarContatoAberto)                                                     \
      (In, Logico, pckbEncaminharUltimoUsuario)                                                    \
      (In, Texto, pDataInicialContato)                                                             \
      (In, Inteiro, pTipoEncaminhamento)                                                           \
      (In, Inteiro, pPrioridadeEncaminhamento)                                                     \
      (In, Texto, ListaDepartamentos)                                                              \
      (In, Callback, cbPfMensagem))                                                                \
    M(MostrarCampanhas, Logico, )                                                                  \
    M(SetaNroCampanha, Nenhum,                                                                     \
      (In, Inteiro, NroCampanha)                                                                   \
      (In, Texto, TipoCampanha))                                                                   \
    M(BuscaNroCampanha, Inteiro,                                                                   \
      (Var, Texto, TipoCampanha))                                                                  \
    M(PossuiAtendimentoAberto, Logico,                                                             \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Vendedor)                                                                      \
      (In, Texto, Tipo)                                                                            \
      (Var, Texto, contatos)                                                                       \
      (In, Inteiro, Cliente))                                                                      \
    M(UtilizaIntegracaoCentralTelefonica, Logico, )                                                \
    M(FechaContatoLigacaoTel, Nenhum,                                                              \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, Contato)                                                                       \
      (In, Inteiro, DDD)                                                                           \
      (In, Inteiro, Telefone)                                                                      \
      (In, Texto, Origem))                                                                         \
    /* Working days, holidays and dates */                                                         \
    M(DiasUteisEmpRev, Real,                                                                       \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Mes)                                                                           \
      (In, Inteiro, Ano)                                                                           \
      (In, Callback, cbPfMensagem))                                                                \
    M(DiasUteisA, Real,                                                                            \
      (In, Inteiro, Mes)                                                                           \
      (In, Inteiro, Ano)                                                                           \
      (In, Callback, cbPfMensagem))                                                                \
    M(DiasUteisB, Real,                                                                            \
      (In, Texto, pDataIni)                                                                        \
      (In, Texto, pDataFim))                                                                       \
    M(DiasUteisC, Real,                                                                            \
      (In, Texto, DataRef))                                                                        \
    M(NroFeriados, Inteiro,                                                                        \
      (In, Texto, DataIni)                                                                         \
      (In, Texto, DataFim))                                                                        \
    M(CalculaDataValidade, Texto,                                                                  \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, NroDias)                                                                       \
      (In, Texto, DataBase))
// clang-format on
