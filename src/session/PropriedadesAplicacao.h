#pragma once

// The one table of the session object's properties. Everything TAplicacao
// does per property (storage, getter, setter, creation value, mirroring on
// the server's copy of the session) is generated from these rows, so a
// property is added or changed here and nowhere else.
//
// Columns of X(Tipo, Nome, Padrao, Leitura, Escrita, Metodo):
//   Tipo     C++ type of the stored value (date-times are QDateTime, a null
//            QDateTime standing for the zero date-time).
//   Nome     property name; the getter is Nome(), the setter SetNome().
//   Padrao   the value the constructor writes, also given by the static
//            InicialNome() (the creation value that the sign-in packet
//            compares with); "_" for the read-only lists, which the
//            constructor fills instead.
//   Leitura  Valor: the getter gives the stored value;
//            Propria: the getter is written by hand (PosicaoForm,
//            APIVornDMS);
//            Lista: a string list owned by the session, given by reference.
//   Escrita  Espelha: store, then, once signed in, send the value to the
//            server's copy through the proxy method of column Metodo;
//            EspelhaTexto: the same with the date-time sent as text;
//            Guarda: store only (the server learns the value, if at all,
//            through the sign-in packet);
//            Simples: plain stored value without any write logic;
//            Propria: the setter is written by hand (it does more before it
//            mirrors through Metodo);
//            Nenhuma: no setter (read-only list).
//   Metodo   the proxy operation of TAplicacaoServerClient that mirrors the
//            value, "_" when none.
//
// Rows are in the order the class declares the properties, grouped by theme.
// LiberadoGWM is kept as Guarda: the server's copy of the session has no
// setter of that name, so it reaches the server only in the sign-in packet.
#define OMBRIL_PROPRIEDADES_APLICACAO(X)                                                           \
    /* Connection and server */                                                                    \
    X(int, TempoLock, -1, Valor, Guarda, _)                                                        \
    X(int, VersaoSQLServer, 0, Valor, Espelha, SetVersaoSQLServer)                                 \
    X(double, VersaoOracle, 12.0, Valor, Espelha, SetVersaoOracle)                                 \
    X(bool, MonitorSQLNaAbertura, false, Valor, Espelha, SetMonitorSQLNaAbertura)                  \
    X(bool, UsuarioPadraoFirebird, false, Valor, Espelha, SetUsuarioPadraoFirebird)                \
    X(QDateTime, DataDB, QDateTime(), Valor, Simples, _)                                           \
    X(QString, LocalServidor, QString(), Valor, Espelha, SetLocalServidor)                         \
    X(QString, Conexao, QString(), Valor, Espelha, SetConexao)                                     \
    X(QString, VersaoBD, QString(), Valor, Espelha, SetVersaoBD)                                   \
    X(QString, ReleaseBD, QStringLiteral("0"), Valor, Espelha, SetReleaseBD)                       \
    X(QString, BancoDados, QString(), Valor, Espelha, SetBancoDados)                               \
    X(QString, DataBase, QString(), Valor, Espelha, SetDataBase)                                   \
    X(QString, Espelhado, QString(), Valor, Espelha, SetEspelhado)                                 \
    X(QString, Porta, QString(), Valor, Espelha, SetPorta)                                         \
    X(QString, IP, QString(), Valor, Espelha, SetIP)                                               \
    X(QString, SenhadoBanco, SenhaBancoPadrao(), Valor, Espelha, SetSenhadoBanco)                  \
    X(QString, DriverBanco, QString(), Valor, Espelha, SetDriverBanco)                             \
    X(QString, Redirecionador, QStringLiteral("N"), Valor, Espelha, SetRedirecionador)             \
    X(QString, UsuarioOracle, QStringLiteral("Trevask"), Valor, Espelha, SetUsuarioOracle)         \
    X(QString, Desenvolvimento, QString(), Valor, Simples, _)                                      \
    /* User and session */                                                                         \
    X(int, Usuario, 0, Valor, Espelha, SetUsuario)                                                 \
    X(int, Gerente, 0, Valor, Espelha, SetGerente)                                                 \
    X(int, GrupoUsu, 0, Valor, Espelha, SetGrupoUsu)                                               \
    X(int, TempoMaximo, 0, Valor, Espelha, SetTempoMaximo)                                         \
    X(int, MecanicoUsuario, 0, Valor, Espelha, SetMecanicoUsuario)                                 \
    X(int, VendedorUsuario, 0, Valor, Espelha, SetVendedorUsuario)                                 \
    X(int, DepartamentoUsuario, 0, Valor, Espelha, SetDepartamentoUsuario)                         \
    X(int, CaixaUsuarioRevenda, -1, Valor, Espelha, SetCaixaUsuarioRevenda)                        \
    X(int, ImpressoraUsuarioRomaneio, -1, Valor, Espelha, SetImpressoraUsuarioRomaneio)            \
    X(int, ProcessoAgenda, 0, Valor, Espelha, SetProcessoAgenda)                                   \
    X(double, Pct_Usuario_MO, 0.0, Valor, Espelha, SetPct_Usuario_MO)                              \
    X(double, Pct_Usuario, 0.0, Valor, Espelha, SetPct_Usuario)                                    \
    X(double, Limite_Credito_Usu, 0.0, Valor, Espelha, SetLimite_Credito_Usu)                      \
    X(bool, ELoginAutomatico, false, Valor, Espelha, SetELoginAutomatico)                          \
    X(bool, UsuarioTrocaSenha, false, Valor, Espelha, SetUsuarioTrocaSenha)                        \
    X(bool, UsuarioSenhaExpirada, false, Valor, Espelha, SetUsuarioSenhaExpirada)                  \
    X(bool, FecharAposExecucao, false, Valor, Guarda, _)                                           \
    X(QDateTime, DataProcessamento, HojeSemHora(), Valor, EspelhaTexto, SetDataProcessamento)      \
    X(QDateTime, DtaUltTrocaSenha, QDateTime(), Valor, EspelhaTexto, SetDtaUltTrocaSenha)          \
    X(QString, RamalUsuario, QString(), Valor, Espelha, SetRamalUsuario)                           \
    X(QString, NomeUsuario, QString(), Valor, Espelha, SetNomeUsuario)                             \
    X(QString, LoginUsuario, QString(), Valor, Espelha, SetLoginUsuario)                           \
    X(QString, StatusUsuario, QString(), Valor, Espelha, SetStatusUsuario)                         \
    X(QString, LoginPadrao, QString(), Valor, Espelha, SetLoginPadrao)                             \
    X(QString, SenhaPadrao, QString(), Valor, Espelha, SetSenhaPadrao)                             \
    X(QString, Modalidade, QString(), Valor, Espelha, SetModalidade)                               \
    X(QString, AgendDest, QString(), Valor, Espelha, SetAgendDest)                                 \
    X(QString, AgendCamin, QString(), Valor, Espelha, SetAgendCamin)                               \
    X(QString, MenuLoginAutomatico, QString(), Valor, Espelha, SetMenuLoginAutomatico)             \
    X(QString, ProcessoLoginAutomatico, QString(), Valor, Espelha, SetProcessoLoginAutomatico)     \
    X(QString, sPbSenhaUsuario, QString(), Valor, Espelha, SetsPbSenhaUsuario)                     \
    /* Company and dealership */                                                                   \
    X(int, Empresa, 0, Valor, Espelha, SetEmpresa)                                                 \
    X(int, Revenda, 0, Valor, Espelha, SetRevenda)                                                 \
    X(int, ClienteRevenda, 0, Valor, Espelha, SetClienteRevenda)                                   \
    X(int, ClienteOSGarantiaFabrica, 0, Valor, Espelha, SetClienteOSGarantiaFabrica)               \
    X(int, QtdHorasDifServidor, 0, Valor, Espelha, SetQtdHorasDifServidor)                         \
    X(bool, OmbrilVW, false, Valor, Propria, SetOmbrilVW)                                          \
    X(QString, sPbMsgOmbrilWeb, QString(), Valor, Espelha, SetsPbMsgOmbrilWeb)                     \
    X(QString, NomeEmpresa, QString(), Valor, Espelha, SetNomeEmpresa)                             \
    X(QString, RazaoSocial, QString(), Valor, Espelha, SetRazaoSocial)                             \
    X(QString, NomeFantasia, QString(), Valor, Espelha, SetNomeFantasia)                           \
    X(QString, RevendaRodape, QString(), Valor, Espelha, SetRevendaRodape)                         \
    X(QString, CNPJ, QString(), Valor, Espelha, SetCNPJ)                                           \
    X(QString, Marca, QString(), Valor, Propria, SetMarca)                                         \
    X(QString, TipoMarca, QString(), Valor, Espelha, SetTipoMarca)                                 \
    X(QString, RevendaMontadora, QStringLiteral("N"), Valor, Espelha, SetRevendaMontadora)         \
    X(QString, UFRevenda, QString(), Valor, Espelha, SetUFRevenda)                                 \
    X(QString, Extensao_agendaProc, QString(), Valor, Espelha, SetExtensao_agendaProc)             \
    X(TStringList, MarcaCherry, _, Lista, Nenhuma, _)                                              \
    X(TStringList, MarcaHyundai, _, Lista, Nenhuma, _)                                             \
    /* Folders */                                                                                  \
    X(QString, DirAtualizacao, QString(), Valor, Espelha, SetDirAtualizacao)                       \
    X(QString, DirArquivos, QString(), Valor, Espelha, SetDirArquivos)                             \
    X(QString, DirArquivosWeb, QString(), Valor, Simples, _)                                       \
    X(QString, DirArquivosWebPadrao, QStringLiteral("DocumentosWeb\\"), Valor, Simples, _)         \
    X(QString, DirArquivosExportacao, QString(), Valor, Propria, SetDirArquivosExportacao)         \
    X(QString, DirAtualizacaoScript, QString(), Valor, Espelha, SetDirAtualizacaoScript)           \
    /* Web and API */                                                                              \
    X(int, PilhaCallback, 0, Valor, Simples, _)                                                    \
    X(bool, AbrirMenusWebNoDesktop, false, Valor, Guarda, _)                                       \
    X(bool, AutenticaVornDMS, false, Valor, Guarda, _)                                             \
    X(bool, AguardandoCallback, false, Valor, Simples, _)                                          \
    X(bool, UtilizaAutenticacaoFederada, false, Valor, Guarda, _)                                  \
    X(QString, NavegadorPadrao, QString(), Valor, Espelha, SetNavegadorPadrao)                     \
    X(QString, URL_API_VORN, QString(), Valor, Guarda, _)                                          \
    X(QString, URLVornDMS, QString(), Valor, Espelha, SetURLVornDMS)                               \
    X(QString, APIVornDMS, QString(), Propria, Espelha, SetAPIVornDMS)                             \
    X(QString, MensagemWebService, QString(), Valor, Simples, _)                                   \
    X(QString, RetornoCallback, QString(), Valor, Simples, _)                                      \
    X(QString, URLAzure, QString(), Valor, Simples, _)                                             \
    X(QString, Tenand_id, QString(), Valor, Guarda, _)                                             \
    X(QString, Application_id, QString(), Valor, Guarda, _)                                        \
    X(QString, scopo, QString(), Valor, Guarda, _)                                                 \
    X(QString, Url_Callback_Desktop, QString(), Valor, Guarda, _)                                  \
    X(QString, Url_Callback_Web, QString(), Valor, Guarda, _)                                      \
    X(TMensagemWebPergunta *, MensagemPergunta, nullptr, Valor, Simples, _)                        \
    X(TMensagemWebConfirmacao *, MensagemWebConfirmacao, nullptr, Valor, Simples, _)               \
    X(TUsuarioAutenticacaoFederada, UsuarioAutenticacaoFederada, UsuarioFederadoPadrao(), Valor,   \
      Guarda, _)                                                                                   \
    /* User interface */                                                                           \
    X(int, PosicaoForm, 30, Propria, Guarda, _)                                                    \
    X(int, Idioma, 1, Valor, Espelha, SetIdioma)                                                   \
    X(bool, MostrarParametrosVW, false, Valor, Espelha, SetMostrarParametrosVW)                    \
    X(bool, MostrarParametrosHPE, false, Valor, Guarda, _)                                         \
    X(bool, MostrarParametrosToyota, false, Valor, Guarda, _)                                      \
    X(bool, MostrarParametrosKarvel, false, Valor, Guarda, _)                                      \
    X(bool, PodeAtualizarIcone, true, Valor, Simples, _)                                           \
    X(QString, EditorPadrao, QString(), Valor, Espelha, SetEditorPadrao)                           \
    /* Parameters and feature switches */                                                          \
    X(bool, MostrarAGCO, false, Valor, Guarda, _)                                                  \
    X(bool, Usa_FordSEIS, false, Valor, Espelha, SetUsa_FordSEIS)                                  \
    X(bool, UsaPPSoJSON, false, Valor, Espelha, SetUsaPPSoJSON)                                    \
    X(bool, Regime_Pecas_ST, false, Valor, Espelha, SetRegime_Pecas_ST)                            \
    X(bool, Tributa_IPI_Pecas, false, Valor, Espelha, SetTributa_IPI_Pecas)                        \
    X(bool, Homologacao, false, Valor, Espelha, SetHomologacao)                                    \
    X(bool, Usa_Preco_Pacote, false, Valor, Espelha, SetUsa_Preco_Pacote)                          \
    X(bool, Usa_Preco_Edicao, false, Valor, Espelha, SetUsa_Preco_Edicao)                          \
    X(bool, LiberadoGWM, false, Valor, Guarda, _)                                                  \
    X(bool, IntegraICarros, false, Valor, Espelha, SetIntegraICarros)                              \
    X(bool, ConsGerencialPecas, false, Valor, Simples, _)                                          \
    X(bool, VisualizarOrdemCompra, false, Valor, Espelha, SetVisualizarOrdemCompra)                \
    X(bool, Bitributacao, false, Valor, Guarda, _)                                                 \
    X(bool, DownloadDocCnpjRevenda, false, Valor, Guarda, _)                                       \
    X(QDateTime, DataEncerramento, QDateTime(), Valor, Espelha, setDataEncerramento)               \
    X(QString, NomeLogXMLPPSo, QString(), Valor, Guarda, _)                                        \
    X(QString, UsuarioGWM, QString(), Valor, Espelha, SetUsuarioGWM)                               \
    X(QString, SenhaGWM, QString(), Valor, Espelha, SetSenhaGWM)                                   \
    /* NF-e settings */                                                                            \
    X(int, Tempo_Espera_NFe, 0, Valor, Espelha, SetTempo_Espera_NFe)                               \
    X(int, NfeAmbiente, 0, Valor, Espelha, SetNfeAmbiente)                                         \
    X(int, NfeCodigoUf, 0, Valor, Espelha, SetNfeCodigoUf)                                         \
    X(bool, UsaNFCe, false, Valor, Espelha, SetUsaNFCe)                                            \
    X(bool, bPbEmiteNFCeContingencia, false, Valor, Guarda, _)                                     \
    X(QString, DiretorioTxtContigencia, QString(), Valor, Espelha, SettxtContingenciaNFe)          \
    X(QString, NfeTipoUtilizacao, QString(), Valor, Espelha, SetNfeTipoUtilizacao)                 \
    X(QString, WsIntegracaoNfe, QString(), Valor, Espelha, SetWsIntegracaoNfe)                     \
    X(QString, PathSchemaNfe, QString(), Valor, Espelha, SetPathSchemaNfe)                         \
    X(QString, NfeCertificado, QString(), Valor, Espelha, SetNfeCertificado)                       \
    X(QString, WsRecepcaoDpec, QString(), Valor, Espelha, SetWsRecepcaoDpec)                       \
    X(QString, WsNfeRecepcao, QString(), Valor, Espelha, SetWsNfeRecepcao)                         \
    X(QString, WsNfeRetRecepcao, QString(), Valor, Espelha, SetWsNfeRetRecepcao)                   \
    X(QString, WsNfeCancelamento, QString(), Valor, Espelha, SetWsNfeCancelamento)                 \
    X(QString, WsNfeInutilizacao, QString(), Valor, Espelha, SetWsNfeInutilizacao)                 \
    X(QString, WsNfeConsultaProtocolo, QString(), Valor, Espelha, SetWsNfeConsultaProtocolo)       \
    X(QString, WsNfeStatusServico, QString(), Valor, Espelha, SetWsNfeStatusServico)               \
    X(QString, WsNfeEvento, QString(), Valor, Espelha, SetWsNfeEvento)                             \
    X(QString, WsNfeCartaCorrecao, QString(), Valor, Espelha, SetWsNfeCartaCorrecao)               \
    X(QString, WsNfeManifestoDest, QString(), Valor, Espelha, SetWsNfeManifestoDest)               \
    X(QString, WsNfeDistribuicaoDFe, QString(), Valor, Espelha, SetWsNfeDistribuicaoDFe)           \
    X(QString, WsNfeDistribuicaoCTe, QString(), Valor, Espelha, SetWsNfeDistribuicaoCTe)           \
    X(QString, TipoContingenciaNFe, QString(), Valor, Espelha, SetTipoContingenciaNFe)             \
    X(QString, TipoContingenciaSVC, QString(), Valor, Espelha, SetTipoContingenciaSVC)             \
    X(QString, WsNfeRecepcaoSVC, QString(), Valor, Espelha, SetWsNfeRecepcaoSVC)                   \
    X(QString, WsNfeRetRecepcaoSVC, QString(), Valor, Espelha, SetWsNfeRetRecepcaoSVC)             \
    X(QString, WsNfeCancelamentoSVC, QString(), Valor, Espelha, SetWsNfeCancelamentoSVC)           \
    X(QString, WsNfeInutilizacaoSVC, QString(), Valor, Espelha, SetWsNfeInutilizacaoSVC)           \
    X(QString, WsNfeConsultaProtocoloSVC, QString(), Valor, Espelha, SetWsNfeConsultaProtocoloSVC) \
    X(QString, WsNfeStatusServicoSVC, QString(), Valor, Espelha, SetWsNfeStatusServicoSVC)         \
    X(QString, WsNfeEventoSVC, QString(), Valor, Espelha, SetWsNfeEventoSVC)                       \
    X(QString, WsNfeCartaCorrecaoSVC, QString(), Valor, Espelha, SetWsNfeCartaCorrecaoSVC)         \
    X(QString, VersaoNfeOrigem, QString(), Valor, Espelha, SetVersaoNfeOrigem)                     \
    X(QString, VersaoNfeSVC, QString(), Valor, Espelha, SetVersaoNfeSVC)                           \
    X(QString, SincroniaNfeOrigem, QString(), Valor, Espelha, SetSincroniaNfeOrigem)               \
    X(QString, SincroniaNfeSVC, QString(), Valor, Espelha, SetSincroniaNfeSVC)                     \
    X(QString, PathNfeEmitida, QString(), Valor, Espelha, SetPathNfeEmitida)                       \
    X(QString, PathCertificado, QString(), Valor, Espelha, SetPathCertificado)                     \
    X(QString, PasswordCertificado, QString(), Valor, Espelha, SetPasswordCertificado)             \
    X(QString, UrlMidClient, QString(), Valor, Guarda, _)                                          \
    X(QString, ModuloDanfe, QString(), Valor, Guarda, _)                                           \
    X(QString, PastaArquivosBlocoX, QString(), Valor, Espelha, SetPastaArquivosBlocoX)             \
    X(QString, PastaArquivosBlocoXEstoq, QString(), Valor, Espelha, SetPastaArquivosBlocoXEstoq)   \
    X(QString, PastaArquivosBlocoXLog, QString(), Valor, Espelha, SetPastaArquivosBlocoXLog)       \
    /* Point of sale and fiscal printer */                                                         \
    X(int, NroPreVenda, 0, Valor, Espelha, SetNroPreVenda)                                         \
    X(int, Impressora, 0, Valor, Espelha, SetImpressora)                                           \
    X(int, PortaECF, 0, Valor, Espelha, SetPortaECF)                                               \
    X(int, Tempo_Atualizacao, 0, Valor, Espelha, SetTempo_Atualizacao)                             \
    X(int, Tempo_Nota, 0, Valor, Espelha, SetTempo_Nota)                                           \
    X(int, iPbCodPdv, 0, Valor, Espelha, SetiPbCodPdv)                                             \
    X(int, PosicaoPorta, 0, Valor, Guarda, _)                                                      \
    X(int, SistemaSAT, 0, Valor, Espelha, SetSistemaSAT)                                           \
    X(double, dPbUltimoVlrNaoFiscal, 0.0, Valor, Espelha, SetdPbUltimoVlrNaoFiscal)                \
    X(bool, EhPreVenda, false, Valor, Espelha, SetEhPreVenda)                                      \
    X(bool, EhNFJaEmitida, false, Valor, Espelha, SetEhNFJaEmitida)                                \
    X(bool, UsaPAFECF, false, Valor, Espelha, SetUsaPAFECF)                                        \
    X(bool, bPbEhPafECF, false, Valor, Guarda, _)                                                  \
    X(bool, EntraFrenteCaixa, false, Valor, Espelha, SetEntraFrenteCaixa)                          \
    X(bool, EmiteCupomConcomitante, false, Valor, Espelha, SetEmiteCupomConcomitante)              \
    X(bool, EhEmissaoPreVendaRedZ, false, Valor, Espelha, SetEhEmissaoPreVendaRedZ)                \
    X(bool, ehCupomConcomitante, false, Valor, Espelha, SetehCupomConcomitante)                    \
    X(bool, CondFinanc, false, Valor, Espelha, SetCondFinanc)                                      \
    X(bool, CondFatur, false, Valor, Espelha, SetCondFatur)                                        \
    X(bool, CondChequePre, false, Valor, Espelha, SetCondChequePre)                                \
    X(bool, CondCartao, false, Valor, Espelha, SetCondCartao)                                      \
    X(bool, Cod_Item, false, Valor, Espelha, SetCod_Item)                                          \
    X(bool, Chama_Bloqueto, false, Valor, Espelha, SetChama_Bloqueto)                              \
    X(bool, Usa_ECF, false, Valor, Espelha, SetUsa_ECF)                                            \
    X(bool, Emitir_2Via_Cupom, false, Valor, Espelha, SetEmitir_2Via_Cupom)                        \
    X(bool, bPbInformaMotivoRenegociacao, false, Valor, Guarda, _)                                 \
    X(bool, bPbInformalOTE, false, Valor, Guarda, _)                                               \
    X(bool, ImprimirDireto, false, Valor, Espelha, setImprimirDireto)                              \
    X(bool, Servico_ICMS, false, Valor, Espelha, SetServico_ICMS)                                  \
    X(QString, Caixa, QString(), Valor, Guarda, _)                                                 \
    X(QString, ControlaECF_SC, QString(), Valor, Espelha, SetControlaECF_SC)                       \
    X(QString, BancoPadrao, QString(), Valor, Espelha, SetBancoPadrao)                             \
    X(QString, Mensagem_Cupom, QString(), Valor, Espelha, SetMensagem_Cupom)                       \
    X(QString, TextoNFiscal, QString(), Valor, Espelha, SetTextoNFiscal)                           \
    X(QString, DiretorioCupomRemoto, QString(), Valor, Espelha, SetDiretorioCupomRemoto)           \
    X(QString, DiretorioRetornoTxt, QString(), Valor, Espelha, SetDiretorioRetornoTxt)             \
    X(QString, SepararNotasPecasST, QString(), Valor, Espelha, SetSepararNotasPecasST)             \
    X(QString, DiretorioBKP, QString(), Valor, Espelha, SetDiretorioBKP)                           \
    X(QString, sPbDirCupons, QString(), Valor, Espelha, SetsPbDirCupons)                           \
    X(QString, sPbNroLaudoPAFECF, QString(), Valor, Espelha, SetsPbNroLaudoPAFECF)                 \
    X(QString, sPbCodigoMD5, QString(), Valor, Espelha, SetsPbCodigoMD5)                           \
    X(QString, DiretorioXMLCupom, QString(), Valor, Espelha, SetDiretorioXMLCupom)                 \
    X(QString, sPbContatoUltimoCupom, QString(), Valor, Espelha, SetsPbContatoUltimoCupom)         \
    X(QString, sPbNroUltimoCupom, QString(), Valor, Espelha, SetsPbNroUltimoCupom)                 \
    X(QString, sPbTipoTranUltimoCupom, QString(), Valor, Espelha, SetsPbTipoTranUltimoCupom)       \
    X(QString, sPbTipoOSUltimoCupom, QString(), Valor, Espelha, SetsPbTipoOSUltimoCupom)           \
    X(QString, sPbOrigemUltimoCupom, QString(), Valor, Espelha, SetsPbOrigemUltimoCupom)           \
    X(QString, sPbFatOperacaoUltimoCupom, QString(), Valor, Espelha, SetsPbFatOperacaoUltimoCupom) \
    X(QString, sPbTipoNFOSUltimoCupom, QString(), Valor, Espelha, SetsPbTipoNFOSUltimoCupom)       \
    X(QString, sPbOperacaoUltimoCupom, QString(), Valor, Espelha, SetsPbOperacaoUltimoCupom)       \
    X(QString, sPbGerarCupomFiscal, QString(), Valor, Espelha, SetsPbGerarCupomFiscal)             \
    X(QString, sPbCupomEmitidoOK, QString(), Valor, Espelha, SetsPbCupomEmitidoOK)                 \
    X(QString, sPbNroImpressoraFiscal, QString(), Valor, Espelha, SetsPbNroImpressoraFiscal)       \
    X(QString, sPbNroSerieImpressoraFiscal, QString(), Valor, Espelha,                             \
      SetsPbNroSerieImpressoraFiscal)                                                              \
    X(QString, sPbModeloImpressoraFiscal, QString(), Valor, Espelha, SetsPbModeloImpressoraFiscal) \
    X(QString, spbNomeArqReq9Anexo10, QString(), Valor, Espelha, SetspbNomeArqReq9Anexo10)         \
    X(QString, sPbNomeArqCriptografado, QString(), Valor, Espelha, SetsPbNomeArqCriptografado)     \
    X(QString, sPbContatoPV, QString(), Valor, Espelha, SetsPbContatoPV)                           \
    X(QString, sPbNumeroOrcamentoPV, QString(), Valor, Espelha, SetsPbNumeroOrcamentoPV)           \
    X(QString, sPbNomeArquivoCupom, QString(), Valor, Espelha, SetsPbNomeArquivoCupom)             \
    X(QString, sPbMensagemRegEsp, QString(), Valor, Espelha, SetsPbMensagemRegEsp)                 \
    X(QString, spbChavePublica, QString(), Valor, Espelha, SetspbChavePublica)                     \
    X(QString, sPbChavePrivada, QString(), Valor, Espelha, SetsPbChavePrivada)                     \
    X(QString, sPbUsaPISCOFINSVeicUsados, QString(), Valor, Espelha, SetsPbUsaPISCOFINSVeicUsados) \
    X(QString, Host, QString(), Valor, Guarda, _)                                                  \
    /* TEF (card payment terminals) */                                                             \
    X(int, Qtd_cupons_TEF, 0, Valor, Espelha, SetQtd_cupons_TEF)                                   \
    X(int, iPbUltTEFVinc, 0, Valor, Espelha, SetiPbUltTEFVinc)                                     \
    X(int, CodigoPDVQRVorn, 0, Valor, Espelha, SetCodigoPDVQRVorn)                                 \
    X(bool, bPbUsaTEF, false, Valor, Guarda, _)                                                    \
    X(bool, bPbUsouUsaComprovanteNaoFiscalVinculado, false, Valor, Guarda, _)                      \
    X(bool, HomologTEF, false, Valor, Espelha, SetHomologTEF)                                      \
    X(bool, Hiper_Card, false, Valor, Espelha, SetHiper_Card)                                      \
    X(bool, Rede_Padrao, false, Valor, Espelha, SetRede_Padrao)                                    \
    X(bool, Tec_Ban, false, Valor, Espelha, SetTec_Ban)                                            \
    X(bool, bPbDedicado, false, Valor, Guarda, _)                                                  \
    X(bool, bPbDedicadoSW, false, Valor, Guarda, _)                                                \
    X(bool, bPbDiscado, false, Valor, Guarda, _)                                                   \
    X(bool, bPbConsultaCheque, false, Valor, Guarda, _)                                            \
    X(bool, UsaVornTef, false, Valor, Espelha, SetUsaVornTef)                                      \
    X(QString, DiretorioReqHiperCard, QString(), Valor, Espelha, SetDiretorioReqHiperCard)         \
    X(QString, DiretorioRespHiperCard, QString(), Valor, Espelha, SetDiretorioRespHiperCard)       \
    X(QString, DiretorioReqGP, QString(), Valor, Espelha, SetDiretorioReqGP)                       \
    X(QString, DiretorioRespGP, QString(), Valor, Espelha, SetDiretorioRespGP)                     \
    X(QString, DiretorioReqTB, QString(), Valor, Espelha, SetDiretorioReqTB)                       \
    X(QString, DiretorioRespTB, QString(), Valor, Espelha, SetDiretorioRespTB)                     \
    X(QString, DiretorioReqSW, QString(), Valor, Espelha, SetDiretorioReqSW)                       \
    X(QString, DiretorioRespSW, QString(), Valor, Espelha, SetDiretorioRespSW)                     \
    X(QString, VornTefPastaReq, QString(), Valor, Espelha, SetVornTefPastaReq)                     \
    X(QString, VornTefPasta, QString(), Valor, Espelha, SetVornTefPasta)                           \
    /* Price policy */                                                                             \
    X(int, Politica_Atual, 0, Valor, Espelha, SetPolitica_Atual)                                   \
    X(double, Politica_1, 0.0, Valor, Espelha, SetPolitica_1)                                      \
    X(double, Politica_2, 0.0, Valor, Espelha, SetPolitica_2)                                      \
    X(double, Politica_3, 0.0, Valor, Espelha, SetPolitica_3)                                      \
    X(double, Politica_4, 0.0, Valor, Espelha, SetPolitica_4)                                      \
    X(bool, Usa_Politica_Preco, false, Valor, Espelha, SetUsa_Politica_Preco)                      \
    X(QString, Des_Politica_1, QString(), Valor, Espelha, SetDes_Politica_1)                       \
    X(QString, Des_Politica_2, QString(), Valor, Espelha, SetDes_Politica_2)                       \
    X(QString, Des_Politica_3, QString(), Valor, Espelha, SetDes_Politica_3)                       \
    X(QString, Des_Politica_4, QString(), Valor, Espelha, SetDes_Politica_4)                       \
    X(QString, Politica_Unica, QString(), Valor, Espelha, SetPolitica_Unica)                       \
    /* EIS module run */                                                                           \
    X(int, EmpresaEIS, 0, Valor, Espelha, SetEmpresaEIS)                                           \
    X(int, RevendaEIS, 0, Valor, Espelha, SetRevendaEIS)                                           \
    X(int, MesEIS, 0, Valor, Espelha, SetMesEIS)                                                   \
    X(int, AnoEIS, 0, Valor, Espelha, SetAnoEIS)                                                   \
    X(bool, OcultoEIS, false, Valor, Espelha, SetOcultoEIS)                                        \
    X(bool, LogadoEIS, false, Valor, Espelha, SetLogadoEIS)                                        \
    X(bool, ModificadoEIS, false, Valor, Espelha, SetModificadoEIS)                                \
    X(bool, AtualizacaoDiretaEIS, false, Valor, Espelha, SetAtualizacaoDiretaEIS)                  \
    X(bool, ConsideraMovCCustoEIS, false, Valor, Espelha, SetConsideraMovCCustoEIS)                \
    X(QString, ArquivoEIS, QString(), Valor, Espelha, SetArquivoEIS)                               \
    X(QString, SenhaEIS, QString(), Valor, Espelha, SetSenhaEIS)                                   \
    X(QString, AnoMesEIS, QString(), Valor, Espelha, SetAnoMesEIS)                                 \
    X(QString, EmpresaUsuEIS, QString(), Valor, Espelha, SetEmpresaUsuEIS)                         \
    X(QString, RevendaUsuEIS, QString(), Valor, Espelha, SetRevendaUsuEIS)                         \
    X(QString, ModuloEIS, QString(), Valor, Espelha, SetModuloEIS)                                 \
    X(QString, ModulosEIS, QString(), Valor, Espelha, SetModulosEIS)                               \
    X(QString, VersaoEIS, QStringLiteral("7.0"), Valor, Espelha, SetVersaoEIS)                     \
    X(QString, EmpRevAutoEIS, QString(), Valor, Espelha, SetEmpRevAutoEIS)                         \
    /* Program memory and logs */                                                                  \
    X(int, LogMinutos, 0, Valor, Guarda, _)                                                        \
    X(int, PctMemoriaUsada, 0, Valor, Espelha, SetPctMemoriaUsada)                                 \
    X(int, PctMaxMemoriaUsada, 85, Valor, Espelha, SetPctMaxMemoriaUsada)                          \
    X(int, MemoriaPrograma, 0, Valor, Espelha, SetMemoriaPrograma)                                 \
    X(int, ProcessID, 0, Valor, Espelha, SetProcessID)                                             \
    X(double, MemoriaUtilizada, 0.0, Valor, Espelha, SetMemoriaUtilizada)                          \
    X(QString, StrMensagem, QString(), Valor, Espelha, SetStrMensagem)                             \
    X(QString, NomeArquivoLog, QString(), Valor, Espelha, SetNomeArquivoLog)                       \
    /* Working values shared between screens */                                                    \
    X(int, UltimoMenuChamado, 0, Valor, Espelha, SetUltimoMenuChamado)                             \
    X(int, Nr_Contato, 0, Valor, Espelha, SetNr_Contato)                                           \
    X(int, SinalizadorGM, 0, Valor, Espelha, SetSinalizadorGM)                                     \
    X(int, Codigo_do_Cliente, 0, Valor, Espelha, SetCodigo_do_Cliente)                             \
    X(bool, Interesse_Obrigatorio, false, Valor, Espelha, SetInteresse_Obrigatorio)                \
    X(bool, Interesse_Gravado, false, Valor, Espelha, SetInteresse_Gravado)                        \
    X(QDateTime, DataLembrar, QDateTime(), Valor, EspelhaTexto, SetDataLembrar)                    \
    X(QDateTime, DataPreAgendado, QDateTime(), Valor, EspelhaTexto, SetDataPreAgendado)            \
    X(QDateTime, DataToleranciaPre, QDateTime(), Valor, EspelhaTexto, SetDataToleranciaPre)        \
    X(QDateTime, DataToleranciaLem, QDateTime(), Valor, EspelhaTexto, SetDataToleranciaLem)        \
    X(QString, UF_do_Cliente, QString(), Valor, Espelha, SetUF_do_Cliente)                         \
    X(QString, Calcula_ICMRet_Venda_DE, QString(), Valor, Espelha, SetCalcula_ICMRet_Venda_DE)     \
    X(QString, Sistema, QString(), Valor, Espelha, SetSistema)                                     \
    /* end */
