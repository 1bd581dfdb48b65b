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
    M(VerificaCertificados, Nenhum, )                                                              \
    /* Families reached by the module's forwarders; their behaviour is the real server's */        \
    /* Fiscal documents, fiscal devices and the fiscal printer */                                  \
    M(CarregaParamNfeRevenda, Nenhum,                                                              \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pTipoNota))                                                                      \
    M(VerificaServidoNFeTrevask, Logico,                                                           \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (Var, Texto, PDescrStatusNFE)                                                                \
      (Var, Texto, PStatusNFE)                                                                     \
      (In, Logico, pEmissaoNfe)                                                                    \
      (In, Texto, pTipoNota))                                                                      \
    M(ConsultaNfe, Nenhum,                                                                         \
      (In, Texto, pChaveNFe)                                                                       \
      (Var, Texto, pStatus)                                                                        \
      (Var, Texto, pMotivo)                                                                        \
      (Var, Texto, pProtoco)                                                                       \
      (Var, Texto, pDtHrProcessamento)                                                             \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, pRequisicao))                                                                  \
    M(CriaImprimeDanfe, Nenhum,                                                                    \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pChaveNFe)                                                                       \
      (Var, Inteiro, pTipoIntegracaoNFe)                                                           \
      (Var, Texto, pLogotipo)                                                                      \
      (Var, Texto, pMarcaDagua)                                                                    \
      (In, Logico, PUtiliza4DecimaisPecas))                                                        \
    M(CartaCorrecaoNFe, Logico,                                                                    \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pSequencia)                                                                    \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, MotivoCC)                                                                        \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatus)                                                                   \
      (Var, Texto, pProtocoloEvento)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlEvento)                                                                     \
      (Var, Texto, pXmlEnvioEvento)                                                                \
      (In, Inteiro, pFusoLocal)                                                                    \
      (In, Texto, POrgao))                                                                         \
    M(EventoNFe, Logico,                                                                           \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pSequencia)                                                                    \
      (In, Texto, pTipoEvento)                                                                     \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, pWebService)                                                                     \
      (In, Texto, MotivoEvento)                                                                    \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatus)                                                                   \
      (Var, Texto, pProtocoloEvento)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlEvento)                                                                     \
      (Var, Texto, pXmlEnvioEvento)                                                                \
      (In, Inteiro, pFusoLocal)                                                                    \
      (In, Texto, POrgao)                                                                          \
      (In, Texto, pCNPJ))                                                                          \
    M(CancelaNFe, Logico,                                                                          \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, pProtocoloEmissao)                                                               \
      (In, Texto, pJustificativa)                                                                  \
      (In, Texto, pWebService)                                                                     \
      (In, Texto, pVersao)                                                                         \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatusNFE)                                                                \
      (Var, Texto, pProtocoloCancel)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlCancel)                                                                     \
      (In, Inteiro, pFusoLocal)                                                                    \
      (Var, Texto, pDanfe)                                                                         \
      (In, Texto, sPfTipoEvento)                                                                   \
      (In, Inteiro, iPfSequencia))                                                                 \
    M(EventoAtorInteressado, Logico,                                                               \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pSequencia)                                                                    \
      (In, Texto, pTipoEvento)                                                                     \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, pWebService)                                                                     \
      (In, Texto, MotivoEvento)                                                                    \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatus)                                                                   \
      (Var, Texto, pProtocoloEvento)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlEvento)                                                                     \
      (Var, Texto, pXmlEnvioEvento)                                                                \
      (In, Inteiro, pFusoLocal)                                                                    \
      (In, Texto, POrgao)                                                                          \
      (In, Texto, pCNPJ)                                                                           \
      (In, Texto, pCNPJAutorizado)                                                                 \
      (In, Texto, pTpAutorizacao))                                                                 \
    M(EventoECONF, Logico,                                                                         \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pSequencia)                                                                    \
      (In, Texto, pTipoEvento)                                                                     \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, pWebService)                                                                     \
      (In, Texto, MotivoEvento)                                                                    \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatus)                                                                   \
      (Var, Texto, pProtocoloEvento)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlEvento)                                                                     \
      (Var, Texto, pXmlEnvioEvento)                                                                \
      (In, Inteiro, pFusoLocal)                                                                    \
      (In, Texto, POrgao)                                                                          \
      (In, Texto, pCNPJ)                                                                           \
      (In, Texto, sPfTPAG)                                                                         \
      (In, Texto, sPfIndPag)                                                                       \
      (In, Texto, sPfCNPJPag)                                                                      \
      (In, Texto, sPfUFPag)                                                                        \
      (In, Texto, sPfCNPJIF)                                                                       \
      (In, Texto, sPftBand)                                                                        \
      (In, Texto, sPfcAut)                                                                         \
      (In, Texto, sPfCNPJReceb)                                                                    \
      (In, Texto, sPfUFReceb)                                                                      \
      (In, Real, dPfValor)                                                                         \
      (In, DataHora, dtPfDataRec))                                                                 \
    M(EventoProrrogSuspICMS, Logico,                                                               \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pSequencia)                                                                    \
      (In, Texto, pTipoEvento)                                                                     \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, pWebService)                                                                     \
      (In, Texto, MotivoEvento)                                                                    \
      (In, Texto, sPfProtAutNFe)                                                                   \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatus)                                                                   \
      (Var, Texto, pProtocoloEvento)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlEvento)                                                                     \
      (Var, Texto, pXmlEnvioEvento)                                                                \
      (In, Inteiro, pFusoLocal)                                                                    \
      (In, Texto, POrgao)                                                                          \
      (In, Texto, pCNPJ))                                                                          \
    M(EventoCBSIBS, Logico,                                                                        \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pSequencia)                                                                    \
      (In, Texto, pTipoEvento)                                                                     \
      (In, Texto, pChaveAcesso)                                                                    \
      (In, Texto, pOrdem)                                                                          \
      (In, Texto, pWebService)                                                                     \
      (In, Texto, MotivoEvento)                                                                    \
      (In, Texto, sPfProtAutNFe)                                                                   \
      (In, Real, PNrRequisicao)                                                                    \
      (Var, Texto, pDescrStatus)                                                                   \
      (Var, Texto, pProtocoloEvento)                                                               \
      (Var, Inteiro, pStatus)                                                                      \
      (Var, Texto, pXmlEvento)                                                                     \
      (Var, Texto, pXmlEnvioEvento)                                                                \
      (In, Inteiro, pFusoLocal)                                                                    \
      (In, Texto, POrgao)                                                                          \
      (In, Texto, pCNPJ)                                                                           \
      (In, Texto, pUNIDADE)                                                                        \
      (In, Real, pIBS)                                                                             \
      (In, Real, pCBS)                                                                             \
      (In, Real, pQUANTIDADE)                                                                      \
      (In, Real, pCRED_IBS)                                                                        \
      (In, Real, pCRED_CBS)                                                                        \
      (In, DataHora, dtPfData)                                                                     \
      (In, Real, pBC)                                                                              \
      (In, Real, pPCRED_IBS)                                                                       \
      (In, Real, pPCRED_CBS)                                                                       \
      (In, Inteiro, pCCredPres))                                                                   \
    M(InutilizaNFE, Logico,                                                                        \
      (In, Inteiro, pAno)                                                                          \
      (In, Inteiro, pModelo)                                                                       \
      (In, Inteiro, pSerie)                                                                        \
      (In, Texto, pJustificativa)                                                                  \
      (In, Real, pNroInicial)                                                                      \
      (In, Real, pNroFinal)                                                                        \
      (Var, Texto, pStatus)                                                                        \
      (Var, Texto, pMotivo)                                                                        \
      (Var, Texto, pProtocolo)                                                                     \
      (Var, Texto, pXmlInutilizacao))                                                              \
    M(InutilizaNFEServer, Logico,                                                                  \
      (In, Inteiro, pAno)                                                                          \
      (In, Inteiro, pModelo)                                                                       \
      (In, Inteiro, pSerie)                                                                        \
      (In, Texto, pJustificativa)                                                                  \
      (In, Real, pNroInicial)                                                                      \
      (In, Real, pNroFinal)                                                                        \
      (In, Inteiro, pNfeCodigoUf)                                                                  \
      (In, Inteiro, pNfeAmbiente)                                                                  \
      (In, Texto, pWsNfeInutilizacao)                                                              \
      (In, Texto, pNfeTipoUtilizacao)                                                              \
      (In, Texto, pWsIntegracaoNfe)                                                                \
      (In, Texto, pCNPJ)                                                                           \
      (In, Texto, pNfeCertificado)                                                                 \
      (In, Texto, pPathCertificado)                                                                \
      (In, Texto, pPasswordCertificado)                                                            \
      (Var, Texto, pStatus)                                                                        \
      (Var, Texto, pMotivo)                                                                        \
      (Var, Texto, pProtocolo)                                                                     \
      (Var, Texto, pXmlInutilizacao))                                                              \
    M(DistribuicaoDFe, Logico,                                                                     \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pNSU)                                                                          \
      (In, Callback, cbPfMensagem)                                                                 \
      (Var, Texto, pStatus)                                                                        \
      (Var, Texto, pMotivo)                                                                        \
      (In, Texto, pCNPJ))                                                                          \
    M(DistribuicaoCTe, Logico,                                                                     \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pNSU)                                                                          \
      (In, Callback, cbPfMensagem)                                                                 \
      (Var, Texto, pStatus)                                                                        \
      (Var, Texto, pMotivo)                                                                        \
      (In, Texto, pCNPJ))                                                                          \
    M(IniciaVendaSatMid, Logico,                                                                   \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pEstabelecimento)                                                                \
      (In, Texto, pSerialPos)                                                                      \
      (In, Texto, pCnpj)                                                                           \
      (In, Real, pIcmsBaseSAT)                                                                     \
      (In, Real, pValorTotalVenda)                                                                 \
      (Var, Texto, pReferenciaClient)                                                              \
      (Var, Texto, pIdPagamento)                                                                   \
      (In, Texto, pGuidPOS))                                                                       \
    M(ConciliarCFeMFE, Logico,                                                                     \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pOperacao)                                                                     \
      (In, Texto, pChave)                                                                          \
      (In, Callback, cbPfMensagem))                                                                \
    M(ImpressoraFiscalOK, Logico,                                                                  \
      (In, Texto, PCaixa)                                                                          \
      (In, Callback, cbPfMensagem))                                                                \
    M(RetornaDadosUltimaRedZOmbril, Nenhum,                                                        \
      (In, Texto, Pimpressora)                                                                     \
      (Var, Texto, PDataReducao)                                                                   \
      (Var, Texto, PUltimaContadorReducaoZ)                                                        \
      (Var, Texto, PUltimaContadorCOO)                                                             \
      (Var, Texto, PUltimaContadorCRO)                                                             \
      (Var, Texto, PUltimaVendaBruta))                                                             \
    M(PodeRecomporArquivoEcfSC, Logico,                                                            \
      (In, Inteiro, PContadorReducaoZ)                                                             \
      (In, Inteiro, PContadorCRO)                                                                  \
      (In, Real, PVendaBruta)                                                                      \
      (In, Texto, PConteudo)                                                                       \
      (In, Texto, PSerieOuValor)                                                                   \
      (In, Texto, PImpressora))                                                                    \
    M(AtualizaVendaBrutaEcf, Nenhum,                                                               \
      (In, Texto, PPastaArqCriptECF)                                                               \
      (In, Texto, PSerieECF)                                                                       \
      (In, Real, PGrandeTotal))                                                                    \
    M(RetornaCMC7Dividido, Logico,                                                                 \
      (In, Texto, pCMC7)                                                                           \
      (Var, Inteiro, pBanco)                                                                       \
      (Var, Inteiro, pAgencia)                                                                     \
      (Var, Inteiro, pNroCheque)                                                                   \
      (Var, Texto, pConta))                                                                        \
    /* Payments, partner integrations and the data lake */                                         \
    M(UtilizaTalmora, Logico,                                                                      \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(AutenticacaoTalmora, Texto,                                                                  \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(PreCheckoutTalmora, Texto,                                                                   \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pNroOs)                                                                        \
      (In, Texto, pToken)                                                                          \
      (In, Texto, pEmailCliente)                                                                   \
      (In, Real, pValTotal)                                                                        \
      (In, Real, pValDesconto)                                                                     \
      (In, Pacote, pDatasetPagamentos)                                                             \
      (In, Pacote, pDatasetItens)                                                                  \
      (In, Texto, pTipo))                                                                          \
    M(EnviaEmailTalmora, Texto,                                                                    \
      (In, Texto, pEmail)                                                                          \
      (In, Texto, pUrl)                                                                            \
      (In, Texto, pAnexo)                                                                          \
      (In, Texto, pNroOS)                                                                          \
      (In, Fluxo, pFileStr)                                                                        \
      (In, Texto, pTipo)                                                                           \
      (In, Texto, pStatus))                                                                        \
    M(BuscaPagamentoTalMora, Texto,                                                                \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pNroOs)                                                                        \
      (In, Texto, pToken)                                                                          \
      (In, Texto, pOrder))                                                                         \
    M(EnviaCancelTalMora, Texto,                                                                   \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pToken)                                                                          \
      (In, Texto, pSecretKey)                                                                      \
      (In, Texto, pMerchantOrderId)                                                                \
      (In, Texto, pRequestId))                                                                     \
    M(UtilizaPagarme, Logico,                                                                      \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(BuscaPagamentoMundipagg, Texto,                                                              \
      (In, Texto, pOrder))                                                                         \
    M(ValidaDadosLinkBoleto, Logico,                                                               \
      (In, Pacote, pcdsPvAux)                                                                      \
      (In, Inteiro, pCliente))                                                                     \
    M(VerificaClienteSAP, Logico,                                                                  \
      (In, Inteiro, pCliente)                                                                      \
      (Var, Real, pVlrLimite)                                                                      \
      (Var, Real, pVlrUtilizado)                                                                   \
      (Var, Real, pVlrDisponivel)                                                                  \
      (Var, Inteiro, pCodClienteFaturamento))                                                      \
    M(UsaIntegracaoQuenvi, Logico,                                                                 \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda))                                                                   \
    M(AtualizaDrusket, Nenhum,                                                                     \
      (In, Inteiro, pAvaliacao)                                                                    \
      (In, Inteiro, pIDDrusket)                                                                    \
      (In, Texto, pJSon))                                                                          \
    M(UtilizaWebVeiculos, Logico,                                                                  \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(PesquisaContatosFordFacil, Nenhum, )                                                         \
    M(BuscaFrequenciaFordFacil, Inteiro,                                                           \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(BuscaFrequenciaFordSEIS, Inteiro,                                                            \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(BuscaFrequenciaAgendaRemessa, Inteiro,                                                       \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(BuscaFrequenciaAgendaFord, Inteiro,                                                          \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(BuscaFrequenciaPartnet, Inteiro,                                                             \
      (In, Inteiro, iPfTipo)                                                                       \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda))                                                                   \
    M(UtilizaDataLake, Logico,                                                                     \
      (In, Inteiro, PEmpresa))                                                                     \
    M(BuscaClienteDataLake, Texto,                                                                 \
      (In, Texto, pCpf)                                                                            \
      (In, Texto, pUsuario)                                                                        \
      (In, Texto, pCgcEmpresa)                                                                     \
      (In, Texto, pEnderecoWeb))                                                                   \
    M(EnviaSoldItemsDataLake, Nenhum,                                                              \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pNumeroNota)                                                                   \
      (In, Texto, pSerieNota)                                                                      \
      (In, Texto, pTipoTransacao)                                                                  \
      (In, Inteiro, pContato)                                                                      \
      (In, Inteiro, pContador))                                                                    \
    M(EnviaSoldItemsFullDataLake, Nenhum,                                                          \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, DataHora, pDtaInicio)                                                                   \
      (In, DataHora, pDtaFim))                                                                     \
    M(EnviaStoresDataLake, Nenhum,                                                                 \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(EnviaCustomersDataLake, Nenhum,                                                              \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pCliente))                                                                     \
    M(EnviaItemEstoqueDataLake, Nenhum,                                                            \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pItemEstoque))                                                                 \
    M(EnviaMaoDeObraDataLake, Nenhum,                                                              \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pServico))                                                                     \
    M(EnviaVeiculoDataLake, Nenhum,                                                                \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pVeiculo))                                                                       \
    M(EnviaProductInventoriesDataLake, Nenhum,                                                     \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, DataHora, pDtaInicio)                                                                   \
      (In, DataHora, pDtaFim))                                                                     \
    /* Invoices, rentals, vehicles, workshop orders and grid layouts */                            \
    M(ManutencaoVendedorNota, Logico,                                                              \
      (In, Texto, TipoOperacao)                                                                    \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Real, NotaFiscal)                                                                       \
      (In, Texto, Serie)                                                                           \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, Contador)                                                                      \
      (In, Inteiro, Vendedor)                                                                      \
      (In, Texto, TipoVendedor)                                                                    \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, NovoVendedor))                                                                 \
    M(ExisteVendedorTipo, Logico,                                                                  \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Real, NotaFiscal)                                                                       \
      (In, Texto, Serie)                                                                           \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Inteiro, Contador)                                                                      \
      (In, Texto, TipoVendedor)                                                                    \
      (In, Inteiro, Vendedor))                                                                     \
    M(BuscaFormularioNotaLocacao, Inteiro,                                                         \
      (In, Texto, PTransacao)                                                                      \
      (In, Inteiro, PContato))                                                                     \
    M(BuscaFormularioBloquetoLocacao, Inteiro,                                                     \
      (In, Texto, PTransacao)                                                                      \
      (In, Inteiro, PContato))                                                                     \
    M(ConsisteMovimentosLocacoes, Nenhum,                                                          \
      (In, Callback, cbPfMensagem))                                                                \
    M(BuscaAtributoTransacao, Texto,                                                               \
      (In, Texto, Transacao)                                                                       \
      (In, Texto, Atributo)                                                                        \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Logico, ExibirMsgErro))                                                                 \
    M(BuscaAtributoFonteFornecedora, Texto,                                                        \
      (In, Inteiro, Fonte)                                                                         \
      (In, Texto, Atributo)                                                                        \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Logico, ExibirMsgErro))                                                                 \
    M(BuscaOrigem, Texto,                                                                          \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, PNumeroNota)                                                                   \
      (In, Inteiro, PContador)                                                                     \
      (In, Texto, PSerieNota)                                                                      \
      (In, Texto, PTipoTransacao))                                                                 \
    M(VerificaSeNotaCumpas, Logico,                                                                \
      (In, Texto, PEmpresa)                                                                        \
      (In, Texto, PRevenda)                                                                        \
      (In, Texto, NroNota))                                                                        \
    M(RetornaCodPropriedadeVeiculoInventario, Texto,                                               \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, Veiculo)                                                                         \
      (In, Texto, DataLimite)                                                                      \
      (Var, Inteiro, pCliente)                                                                     \
      (Var, Texto, pFisJur))                                                                       \
    M(BuscaValorCompraVeicUsado, Real,                                                             \
      (In, Texto, pEmpresa)                                                                        \
      (In, Texto, pVeiculo))                                                                       \
    M(VerificaCentroCustoInativo, Logico,                                                          \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pVendedor)                                                                     \
      (Var, Texto, pMensagemInativo))                                                              \
    M(DeveReabrirOS, Logico,                                                                       \
      (In, Inteiro, iPfFatOperacaoOri)                                                             \
      (Var, Texto, sPfTipoOS)                                                                      \
      (Var, Texto, sPfTipoNFOS)                                                                    \
      (Var, Inteiro, iPfContatoOS)                                                                 \
      (Var, Texto, sPfSolicitacoesOs))                                                             \
    M(GravaPadraoGrid, Nenhum,                                                                     \
      (In, Inteiro, pUsuario)                                                                      \
      (In, Texto, pUnit)                                                                           \
      (In, Objeto, pView)                                                                          \
      (In, Inteiro, iLcPContador)                                                                  \
      (In, Texto, sLcPDesConfiguracao))                                                            \
    M(RestauraPadraoGrid, Nenhum,                                                                  \
      (In, Inteiro, pUsuario)                                                                      \
      (In, Texto, pUnit)                                                                           \
      (In, Objeto, pView)                                                                          \
      (In, Inteiro, pContador))                                                                    \
    M(PlublicaConsultaCxGrid, Logico,                                                              \
      (In, Objeto, LstUsuarios)                                                                    \
      (In, Texto, pFormulario)                                                                     \
      (In, Inteiro, PConsultaSalvar))
// clang-format on
