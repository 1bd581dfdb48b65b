#pragma once

// The server methods of TdmFuncoesGeraisServer, the general-function module
// the application server keeps for each session (its module and utility
// family first, then one block per family), as the proxy
// TdmFuncoesGeraisServerClient calls them and the server declares them
// (MetodosServidor.h tells the form of a row). The command text of each is
// "TdmFuncoesGeraisServer." followed by its name.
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
    /* E-mail, SMS and contact actions */                                                          \
    M(EnviaEmailGenerico, Nenhum,                                                                  \
      (In, Texto, sPfDestinatario)                                                                 \
      (In, Texto, sPfAssunto)                                                                      \
      (In, Texto, sPfCorpo)                                                                        \
      (In, Texto, sPfAnexo))                                                                       \
    M(EnviaEmails, Nenhum,                                                                         \
      (In, Texto, Anexo)                                                                           \
      (In, Texto, Padrao))                                                                         \
    M(EnviaEmailsLocacao, Nenhum,                                                                  \
      (In, Texto, Anexo)                                                                           \
      (In, Inteiro, Recibo)                                                                        \
      (In, Texto, DataEmissao)                                                                     \
      (Var, Texto, Retorno)                                                                        \
      (In, Texto, NumeroNota)                                                                      \
      (In, Texto, SerieNota)                                                                       \
      (In, Texto, NomeCliente))                                                                    \
    M(EnviaEmailsNFSe, Nenhum,                                                                     \
      (In, Linhas, pMensagem))                                                                \
    M(EnviaEmailsTitulosReceber, Logico,                                                           \
      (In, Texto, pAssunto)                                                                        \
      (In, Texto, pConteudo)                                                                       \
      (In, Texto, pEmailUsuario)                                                                   \
      (In, Texto, pDestinatarios)                                                                  \
      (In, Pacote, pArquivos)                                                                      \
      (In, Logico, pEnvUsuario))                                                                   \
    M(EnviaEmailsarmazenagem, Logico,                                                              \
      (In, Texto, pAssunto)                                                                        \
      (In, Texto, pConteudo)                                                                       \
      (In, Texto, pEmailUsuario)                                                                   \
      (In, Texto, pDestinatarios))                                                                 \
    M(PreparaEmailTitulosReceber, Nenhum,                                                          \
      (In, Pacote, pcdsPvAux)                                                                      \
      (In, Logico, pEnvUsuario)                                                                    \
      (In, Logico, pSenhaBoleto))                                                                  \
    M(PreparaEmailarmazenagem, Nenhum,                                                             \
      (In, Pacote, pcdsPvAux))                                                                     \
    M(EnviaEmailPagar, Nenhum,                                                                     \
      (In, Texto, PDestinatario)                                                                   \
      (In, Texto, pempresa)                                                                        \
      (In, Texto, prevenda)                                                                        \
      (In, Texto, PNrotitulo)                                                                      \
      (In, Texto, pnroduplicata)                                                                   \
      (In, Real, pvalor)                                                                           \
      (In, Texto, pdatapagto))                                                                     \
    M(UsaSMS, Logico,                                                                              \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda))                                                                   \
    M(EnviaSMS, Texto,                                                                             \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfContato)                                                                    \
      (In, Texto, sPfProvedor)                                                                     \
      (In, Callback, cbPfMensagem))                                                                \
    M(GeraContatoSMS, Logico,                                                                      \
      (In, Inteiro, iPfCliente)                                                                    \
      (In, Inteiro, iPfCodPais)                                                                    \
      (In, Inteiro, iPfDDD)                                                                        \
      (In, Inteiro, iPfCelular)                                                                    \
      (In, Texto, sPfTipoSMS)                                                                      \
      (In, Texto, sPfTextoTAG)                                                                     \
      (In, Logico, bPfPerguntar)                                                                   \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Texto, sPfTipoOS)                                                                       \
      (In, Inteiro, iPfNroOS)                                                                      \
      (In, Inteiro, iPfNroContato)                                                                 \
      (In, Inteiro, iPfEmpresaProposta)                                                            \
      (In, Inteiro, iPfRevendaProposta)                                                            \
      (In, Inteiro, iPfPropostaProposta)                                                           \
      (In, Inteiro, iPfTipoRevisaoServico)                                                         \
      (In, Texto, iPfChassi)                                                                       \
      (In, Texto, iPfCampanhaRecall))                                                              \
    M(SMSCliente, Logico,                                                                          \
      (In, Inteiro, iPfCliente)                                                                    \
      (Var, Inteiro, iPfCodPais)                                                                   \
      (Var, Inteiro, iPfDDD)                                                                       \
      (Var, Inteiro, iPfCelular))                                                                  \
    M(SMSConfigurado, Logico,                                                                      \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Texto, sPfTipoSMS)                                                                      \
      (In, Texto, sPfTipoOS))                                                                      \
    M(BuscaFrequenciaSMS, Inteiro,                                                                 \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda))                                                                   \
    M(SetSQLsdsEnviaSMS, Nenhum, )                                                                 \
    M(GravaProvidenciaEmail, Logico,                                                               \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfContato)                                                                    \
      (In, Inteiro, iPfCliente)                                                                    \
      (In, Inteiro, iPfUsuario)                                                                    \
      (In, Inteiro, iPfFormaContato)                                                               \
      (In, Texto, tPfDtaProvidencia)                                                               \
      (In, Texto, sPfTexto)                                                                        \
      (In, Callback, cbPfMensagem))                                                                \
    M(GravaProvidenciaSMS, Logico,                                                                 \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfContato)                                                                    \
      (In, Inteiro, iPfCliente)                                                                    \
      (In, Inteiro, iPfCodPais)                                                                    \
      (In, Inteiro, iPfDDD)                                                                        \
      (In, Inteiro, iPfCelular)                                                                    \
      (In, Inteiro, iPfFormaContato)                                                               \
      (In, Texto, tPfDtaProvidencia)                                                               \
      (In, Texto, sPfTexto)                                                                        \
      (In, Texto, sPfTipoSMS)                                                                      \
      (In, Callback, cbPfMensagem))                                                                \
    M(EnviaSMSProvidencia, Texto,                                                                  \
      (In, Inteiro, iPfEmpresa)                                                                    \
      (In, Inteiro, iPfRevenda)                                                                    \
      (In, Inteiro, iPfContato)                                                                    \
      (In, Inteiro, iPfProvidencia)                                                                \
      (In, Texto, sPfProvedor)                                                                     \
      (In, Callback, cbPfMensagem))                                                                \
    /* Customer relationship and vehicle revisions */                                              \
    M(ClassificaCliente, Inteiro,                                                                  \
      (In, Objeto, Conexao)                                                                        \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Cliente)                                                                       \
      (In, Texto, BancoDados)                                                                      \
      (In, Texto, DataProcessamento)                                                               \
      (In, Inteiro, Opcao))                                                                        \
    M(BuscaNroRevisoes, Inteiro,                                                                   \
      (In, Objeto, Conexao)                                                                        \
      (In, Texto, Chassi)                                                                          \
      (In, Inteiro, Empresa)                                                                       \
      (In, Texto, DataProcessamento)                                                               \
      (Var, Inteiro, TotalRevisoes))                                                               \
    M(TestaParametroClassificacao, Logico,                                                         \
      (In, Objeto, Conexao)                                                                        \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Cliente)                                                                       \
      (In, Inteiro, NroVeiculos)                                                                   \
      (In, Inteiro, Aquisicao)                                                                     \
      (In, Inteiro, Condicao)                                                                      \
      (In, Texto, Marca)                                                                           \
      (In, Texto, Modelo)                                                                          \
      (In, Texto, Local)                                                                           \
      (In, Texto, NovoUsado)                                                                       \
      (In, Texto, BancoDados)                                                                      \
      (In, Texto, DataProcessamento))                                                              \
    M(ObtemQtdDiasProximaVisita, Inteiro,                                                          \
      (In, Inteiro, iLcParamEmpresa)                                                               \
      (In, Inteiro, iLcParamRevenda)                                                               \
      (In, Inteiro, iLcParamTamanhoFrota)                                                          \
      (In, Inteiro, iLcParamPropensaoCompra)                                                       \
      (In, Texto, sPfRegiao))                                                                      \
    M(ObtemTamanhoFrota, Inteiro,                                                                  \
      (In, Inteiro, iLcParamEmpresa)                                                               \
      (In, Inteiro, iLcParamRevenda)                                                               \
      (In, Inteiro, iLcParamContato)                                                               \
      (In, Inteiro, iLcFrota))                                                                     \
    M(ObtemPropensaoCompra, Inteiro,                                                               \
      (In, Inteiro, iLcParamEmpresa)                                                               \
      (In, Inteiro, iLcParamRevenda)                                                               \
      (In, Inteiro, iLcParamContato))                                                              \
    M(ExisteInteresse, Logico,                                                                     \
      (In, Inteiro, iLcParamEmpresa)                                                               \
      (In, Inteiro, iLcParamRevenda)                                                               \
      (In, Inteiro, iLcParamContato))                                                              \
    M(ExisteProvidencia, Logico,                                                                   \
      (In, Inteiro, iLcParamEmpresa)                                                               \
      (In, Inteiro, iLcParamRevenda)                                                               \
      (In, Inteiro, iLcParamContato))                                                              \
    M(ExisteContatoLead, Logico,                                                                   \
      (In, Inteiro, iLcParamEmpresa)                                                               \
      (In, Inteiro, iLcParamRevenda)                                                               \
      (In, Inteiro, iLcParamContato))                                                              \
    M(ProximoDiaUtil, Texto,                                                                       \
      (In, Inteiro, iLcEmpresa)                                                                    \
      (In, Inteiro, iLcRevenda)                                                                    \
      (In, Inteiro, iLcQtdDias)                                                                    \
      (In, Texto, pParamDataReferencia)                                                            \
      (In, Logico, bLcParamConsiderarSabado)                                                       \
      (In, Logico, bLcParamConsiderarMeioExpediente)                                               \
      (In, Logico, bLcDiasCorridos))                                                               \
    M(DiaMeioExpediente, Logico,                                                                   \
      (In, Texto, dLcParamDataReferencia))                                                         \
    M(AjustaVisitas, Logico,                                                                       \
      (In, Texto, dLcParamDataReferencia)                                                          \
      (In, Inteiro, iLcParamUsuarioVisita)                                                         \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Logico, bLcParamConsiderarSabado)                                                       \
      (In, Logico, bLcParamConsiderarMeioExpediente)                                               \
      (In, Logico, bLcParamNovoDia)                                                                \
      (In, Inteiro, iLcParamTamanhoSalto)                                                          \
      (In, Inteiro, iLcParamContadorSalto))                                                        \
    M(VerificaContatos, Logico,                                                                    \
      (In, Inteiro, PMes)                                                                          \
      (In, Inteiro, PAno)                                                                          \
      (In, Inteiro, PUsuario)                                                                      \
      (In, Texto, PSistematica))                                                                   \
    M(AtualizaClienteBolsao, Nenhum,                                                               \
      (In, Inteiro, pCliente)                                                                      \
      (In, Texto, pValor)                                                                          \
      (In, Callback, cbPfMensagem))                                                                \
    M(CalculaPeriodicos, Nenhum,                                                                   \
      (In, Objeto, Conexao)                                                                        \
      (In, Texto, pChassi)                                                                         \
      (In, Inteiro, pKM_Atual)                                                                     \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Logico, pGeral)                                                                         \
      (In, Texto, pMarca)                                                                          \
      (In, Texto, pFamilia)                                                                        \
      (In, Texto, pModelo)                                                                         \
      (In, Texto, pCodigoTabelaPeriodico)                                                          \
      (In, Logico, pRecalcularRealizados)                                                          \
      (In, Logico, pAtualizarDataRealizados))                                                      \
    M(AtualizaTipoRevisaoContatos, Nenhum,                                                         \
      (In, Objeto, Conexao)                                                                        \
      (In, Texto, pCodigoTabelaPeriodico)                                                          \
      (In, Callback, cbPfMensagem))                                                                \
    M(KmValida, Logico,                                                                            \
      (In, Objeto, Conexao)                                                                        \
      (In, Texto, pChassi)                                                                         \
      (In, Inteiro, pKM)                                                                           \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, pNroVirada)                                                                    \
      (In, Texto, pDataEmissao))                                                                   \
    M(BuscaTipoFamilia, Texto,                                                                     \
      (In, Texto, sPfChassi))                                                                      \
    M(RetornaContratosManutencao, Texto,                                                           \
      (In, Texto, PChassi))                                                                        \
    M(RetornaUFCliente, Texto,                                                                     \
      (In, Inteiro, Empresa)                                                                       \
      (In, Inteiro, Revenda)                                                                       \
      (In, Inteiro, Cliente))                                                                      \
    /* Taxes and sale items */                                                                     \
    M(TotalizaNF, Nenhum,                                                                          \
      (In, Pacote, cdsPCapa))                                                                      \
    M(DescontoLoteEconomico, Real,                                                                 \
      (In, Inteiro, cod_item)                                                                      \
      (In, Inteiro, num_lote))                                                                     \
    M(CalculaICMSItem, Real,                                                                       \
      (In, Inteiro, PCodigoItem)                                                                   \
      (In, Inteiro, PCodigoCliente)                                                                \
      (In, Texto, PCodigoTransacao)                                                                \
      (In, Real, PValLiquidoItem_I)                                                                \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, PIndicadorPresenca)                                                            \
      (In, Logico, PConsumidorFinal))                                                              \
    M(CalculaICMSDesoneradoVeiculo, Real,                                                          \
      (In, Texto, PVeiculo)                                                                        \
      (In, Inteiro, PCodigoCliente)                                                                \
      (In, Texto, PCodigoTransacao)                                                                \
      (In, Inteiro, PCodigoTributacaoVeiculo)                                                      \
      (In, Real, PValLiquidoVeiculo)                                                               \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, PIndicadorPresenca)                                                            \
      (In, Logico, PConsumidorFinal))                                                              \
    M(CalculaICMSDesoneradoDescLivre, Real,                                                        \
      (In, Inteiro, PCodigoCliente)                                                                \
      (In, Texto, PCodigoTransacao)                                                                \
      (In, Inteiro, PCodigoTributacao)                                                             \
      (In, Inteiro, PCodigoOperacao)                                                               \
      (In, Real, PValLiquido)                                                                      \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, PIndicadorPresenca)                                                            \
      (In, Real, PValorPisMaisValorCofins))                                                        \
    M(BuscaPercMargemLucro, Real,                                                                  \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pCliente)                                                                      \
      (In, Inteiro, PCodTributacao)                                                                \
      (In, Texto, pTipoTransacao)                                                                  \
      (In, Texto, pUF)                                                                             \
      (In, Texto, PNCM)                                                                            \
      (In, Texto, PItemOriginal))                                                                  \
    M(RetornaAliqFCPST, Real,                                                                      \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pCodCFO)                                                                       \
      (In, Inteiro, pCodCliente)                                                                   \
      (In, Texto, pUFRevenda))                                                                     \
    M(CalculaValorICMSRetidoOP, Nenhum,                                                            \
      (In, Real, quantidade)                                                                       \
      (In, Real, Base_ICMS_Operacao_Propria)                                                       \
      (In, Real, Valor_Total_Item)                                                                 \
      (In, Real, Pct_Margem_Lucro)                                                                 \
      (In, Real, Aliquota_ICMS_Ret)                                                                \
      (Var, Real, Basef_ICMS_Retido)                                                               \
      (Var, Real, Valor_ICMS_Retido)                                                               \
      (Var, Real, Valor_ICMS_Operacao_Propria))                                                    \
    M(CalculaValorICMSRetido, Nenhum,                                                              \
      (In, Texto, PPara_ICMS_Retido)                                                               \
      (In, Real, Quantidade)                                                                       \
      (In, Real, Valor_IPI)                                                                        \
      (In, Real, Pct_Margem_Lucro)                                                                 \
      (In, Real, Base_ICMS_Retido)                                                                 \
      (In, Real, Valor_Total_Item)                                                                 \
      (In, Real, Aliquota_ICMS)                                                                    \
      (In, Real, Aliq_ICMS_Retido)                                                                 \
      (In, Real, ICMS_Interestadual)                                                               \
      (Var, Real, BaseF_ICMS_Retido)                                                               \
      (Var, Real, Valor_ICMS_Retido)                                                               \
      (Var, Real, Valor_ICMS_Operacao_Propria)                                                     \
      (Var, Real, PValFCP)                                                                         \
      (In, Texto, PSuframa)                                                                        \
      (In, Real, ValorTotalItemICMSNormal)                                                         \
      (In, Real, PPctCargaTribMedia)                                                               \
      (In, Logico, PUtilizaSuframaNordeste)                                                        \
      (In, Texto, PSomaIPIICMSCalcST)                                                              \
      (In, Real, PctBaseICMSRetido)                                                                \
      (In, Texto, PUFCliente)                                                                      \
      (In, Real, PPctFECP)                                                                         \
      (In, Real, PAliqFCPST)                                                                       \
      (In, Logico, PbFCPCompoeICMSSTDIFAL)                                                         \
      (In, Texto, PEhOrgaoPublico)                                                                 \
      (In, Logico, PbSomaICMSSTBasePCC)                                                            \
      (In, Real, PValICMSComoDesconto)                                                             \
      (In, Inteiro, PNroOS)                                                                        \
      (In, Texto, PConsumidorFinal))                                                               \
    M(RetornaICMSDESONERADO_NOVAFORMULA, Texto,                                                    \
      (In, Inteiro, PCodigoClienteNFrm))                                                           \
    M(RetornaBasePisCofinsRefNCM, Nenhum,                                                          \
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
      (Var, Real, PBasePISRefNCM)                                                                  \
      (Var, Real, PBaseCOFINSRefNCM)                                                               \
      (Var, Real, PPctPisRefNCM)                                                                   \
      (Var, Real, PPctCofinsRefNCM))                                                               \
    M(BuscaAliquotaIR, Real,                                                                       \
      (In, Inteiro, PCliente)                                                                      \
      (In, Texto, PTipo))                                                                          \
    M(RetornaCSTPisCofinsPorRegra, Texto,                                                          \
      (In, Real, PBasePisCofins)                                                                   \
      (In, Texto, PCFOP)                                                                           \
      (In, Texto, PSubTipo)                                                                        \
      (In, Texto, PPessoaFisJur))                                                                  \
    M(RetornaCSTPisCofins, Texto,                                                                  \
      (In, Texto, PEmpresa)                                                                        \
      (In, Texto, PRevenda)                                                                        \
      (In, Texto, PTipoTransacao)                                                                  \
      (In, Texto, PCFOP)                                                                           \
      (In, Texto, PPessoaFisicaJurica)                                                             \
      (In, Texto, PComSemValorPisCofins)                                                           \
      (In, Texto, PPosicaoFiscal)                                                                  \
      (Out, Texto, sPfNatOperacaoCred)                                                             \
      (In, Texto, PComSemBasePisCofins)                                                            \
      (Out, Texto, sPfNAT_REC))                                                                    \
    M(RetornaCSTIPI, Texto,                                                                        \
      (In, Texto, PEmpresa)                                                                        \
      (In, Texto, PRevenda)                                                                        \
      (In, Texto, PTipoTransacao)                                                                  \
      (In, Texto, PCFOP)                                                                           \
      (In, Texto, PPessoaFisicaJurica)                                                             \
      (In, Texto, PComSemValorIPI)                                                                 \
      (In, Texto, PPosicaoFiscal)                                                                  \
      (In, Texto, PComSemBaseIPI))                                                                 \
    M(EnquadramentoIPI, Logico,                                                                    \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Texto, pTipoTransacao)                                                                  \
      (In, Inteiro, pCodigo_tribut)                                                                \
      (In, Inteiro, pCodCliente))                                                                  \
    M(RetornaICMSSTPelaDIFAL, Logico,                                                              \
      (In, Texto, pUFCliente))                                                                     \
    M(RetornaFCPCompoeICMSSTDIFAL, Logico,                                                         \
      (In, Texto, pUFCliente))                                                                     \
    M(CalculaStVeiculoNovoPorDIFAL, Logico,                                                        \
      (In, Texto, pUFCliente))                                                                     \
    M(RetornaIndicadorPresencaConsumidorFinal, Nenhum,                                             \
      (In, Inteiro, PEmpresa)                                                                      \
      (In, Inteiro, PRevenda)                                                                      \
      (In, Inteiro, PContato)                                                                      \
      (In, Texto, POrigem)                                                                         \
      (Var, Inteiro, PIndicadorPresenca)                                                           \
      (Var, Logico, PConsumidorFinal))                                                             \
    M(RetornaIndTotCFOP, Inteiro,                                                                  \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, pCFOP))                                                                        \
    M(BuscaMediaImpostos, Nenhum,                                                                  \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda)                                                                      \
      (In, Inteiro, PitemEstoque)                                                                  \
      (In, DataHora, pDtaInicio)                                                                   \
      (In, DataHora, pDtaFim)                                                                      \
      (In, Texto, pPastaLog))                                                                      \
    M(UsaPrecoMarkUp, Logico,                                                                      \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pRevenda))                                                                     \
    M(RetornaPrecoPublico, Real,                                                                   \
      (In, Texto, pValorizacao)                                                                    \
      (In, Logico, pUsaPrecoMarkUp)                                                                \
      (In, Inteiro, CodItem))                                                                      \
    M(GravaPrecoHistorico, Logico,                                                                 \
      (In, Inteiro, pEmpresa)                                                                      \
      (In, Inteiro, pItemEstoque)                                                                  \
      (In, Real, pPreco)                                                                           \
      (In, Callback, cbPfMensagem)                                                                 \
      (In, Logico, bPfAgenda))                                                                     \
    M(InsereUmItem, Nenhum,                                                                        \
      (In, Inteiro, Ordem)                                                                         \
      (In, Inteiro, itemestoque)                                                                   \
      (In, Real, quantidade)                                                                       \
      (In, Real, valor)                                                                            \
      (In, Real, desconto)                                                                         \
      (In, Real, pctdesconto)                                                                      \
      (In, Real, val_frete)                                                                        \
      (Var, Pacote, pcdsSelecao)                                                                   \
      (In, Texto, Para_ICMS_Retido)                                                                \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Logico, pEnquadradoSimples)                                                             \
      (In, Inteiro, CEmpresa)                                                                      \
      (In, Inteiro, CRevenda)                                                                      \
      (In, Texto, pValorizacao)                                                                    \
      (In, Texto, SubTipoTransacao)                                                                \
      (In, Texto, pIpiVendaTransacao)                                                              \
      (In, Texto, Categoria_Pecas_ST)                                                              \
      (In, Texto, CalculaICMRetVendaDE)                                                            \
      (In, Texto, pUFCliente)                                                                      \
      (In, Texto, pFisjur)                                                                         \
      (In, Texto, pSuframa)                                                                        \
      (In, Texto, pSomaIPIICMSCalcST)                                                              \
      (In, Logico, pUsaPrecoMarkUp)                                                                \
      (In, Logico, pCalculaIPIValorizacao)                                                         \
      (In, Real, ICMS_InterEstadual)                                                               \
      (In, Real, pPctCargaTribMedia)                                                               \
      (In, Texto, pOrdemCompraCliente)                                                             \
      (In, Texto, pCodItemPedidoCompra)                                                            \
      (In, Inteiro, PIndicadorPresenca)                                                            \
      (In, Logico, pCalculaComDifal))                                                              \
    M(InsereSelecao, Nenhum,                                                                       \
      (Var, Pacote, pcdsSelecao)                                                                   \
      (In, Pacote, pcdsSelecionado)                                                                \
      (In, Texto, Para_ICMS_Retido)                                                                \
      (In, Texto, TipoTransacao)                                                                   \
      (In, Logico, pEnquadradoSimples)                                                             \
      (In, Inteiro, CEmpresa)                                                                      \
      (In, Inteiro, CRevenda)                                                                      \
      (In, Texto, pValorizacao)                                                                    \
      (In, Texto, SubTipoTransacao)                                                                \
      (In, Texto, pIpiVendaTransacao)                                                              \
      (In, Texto, Categoria_Pecas_ST)                                                              \
      (In, Texto, CalculaICMRetVendaDE)                                                            \
      (In, Texto, pUFCliente)                                                                      \
      (In, Texto, pFisjur)                                                                         \
      (In, Texto, pSuframa)                                                                        \
      (In, Texto, pSomaIPIICMSCalcST)                                                              \
      (In, Logico, pUsaPrecoMarkUp)                                                                \
      (In, Logico, pCalculaIPIValorizacao)                                                         \
      (In, Real, ICMS_InterEstadual)                                                               \
      (In, Real, pPctCargaTribMedia)                                                               \
      (In, Texto, pCampoOrdem)                                                                     \
      (In, Texto, pCampoCodigo)                                                                    \
      (In, Texto, pCampoQuantidade)                                                                \
      (In, Texto, pCampoPreco)                                                                     \
      (In, Texto, pCampoDesconto)                                                                  \
      (In, Texto, pCampoPreco4Casas)                                                               \
      (In, Texto, pCampoPerDesconto)                                                               \
      (In, Inteiro, PIndicadorPresenca)                                                            \
      (In, Logico, pCalculaComDifal))                                                              \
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
