/*
 * Checks that the session mirror's server-side method list, as returned by
 * AssinaturasAplicacaoServer(), matches a hand-written table. metodo runs once for each row of
 * kMetodos. It looks the name up and requires a setter to take exactly one input parameter with
 * the row's name and kind and return nothing. It requires a getter to take no parameters and
 * return the row's kind. nenhumOutro counts setters and getters in the table and requires the list
 * to have as many entries as the table has rows. Whether a row is a setter is decided only by its
 * name prefix, through EhSetter, so the table's names carry the direction.
 */
#include "AssinaturasMetodos.h"
#include "TestRegistry.h"

#include <QTest>

#include <algorithm>
#include <iterator>

namespace
{

using K = TWireKind;

// A method of the server's copy of the session: its name as the server
// publishes it, the kind of its one value and, for a setter, the name of
// the parameter that carries it (a getter has none). The rows are written
// by hand from the server interface of the session mirror, theme by theme:
// a name that begins with "Set" or "set" is a setter, one with "Get" or
// "get" a getter.
struct TMetodoEspelho {
    // Also used as the QTest row tag, and matched against the list with QString's exact,
    // case-sensitive comparison; GetBitributacao and SetBiTributacao must each match their own
    // spelling.
    const char *Nome;
    // Compared as an int against the setter's parameter kind or the getter's result kind, so both
    // sides must agree on the enum's numbering.
    TWireKind Tipo;
    // Compared exactly, so the mix of "fValor", "Value" and "fValue" across rows has to match the
    // declarations; for getters the empty string is never read, because only the absence of
    // parameters is checked.
    const char *Parametro;
};

// Row order does not matter because each lookup searches the whole list; the rows add up to 340,
// of which nenhumOutro expects 271 setters and the rest getters.
const TMetodoEspelho kMetodos[] = {
    {"SetLocalServidor", K::Text, "fValor"},
    {"SetConexao", K::Text, "fValor"},
    {"SetVersaoBD", K::Text, "fValor"},
    {"SetReleaseBD", K::Text, "fValor"},
    {"SetBancoDados", K::Text, "fValor"},
    {"SetDataBase", K::Text, "fValor"},
    {"SetEspelhado", K::Text, "fValor"},
    {"SetPorta", K::Text, "fValor"},
    {"SetIP", K::Text, "fValor"},
    {"SetDirAtualizacao", K::Text, "fValor"},
    {"SetSenhadoBanco", K::Text, "fValor"},
    {"SetDriverBanco", K::Text, "fValor"},
    {"SetRedirecionador", K::Text, "fValor"},
    {"SetUsuarioOracle", K::Text, "fValor"},
    {"SetDirAtualizacaoScript", K::Text, "fValor"},
    {"SetMonitorSQLNaAbertura", K::Boolean, "fValor"},
    {"SetUsuarioPadraoFirebird", K::Boolean, "fValor"},
    {"SetVersaoSQLServer", K::Int32, "fValor"},
    {"SetVersaoOracle", K::Double, "fValor"},
    {"GetVersaoBD", K::Text, ""},
    {"GetReleaseBD", K::Text, ""},
    {"GetBancoDados", K::Text, ""},
    {"GetDataBase", K::Text, ""},
    {"GetEspelhado", K::Text, ""},
    {"GetPorta", K::Text, ""},
    {"GetDriverBanco", K::Text, ""},
    {"GetUsuarioOracle", K::Text, ""},
    {"GetMonitorSQLNaAbertura", K::Boolean, ""},
    {"SetRamalUsuario", K::Text, "fValor"},
    {"SetNomeUsuario", K::Text, "fValor"},
    {"SetLoginUsuario", K::Text, "fValor"},
    {"SetStatusUsuario", K::Text, "fValor"},
    {"SetLoginPadrao", K::Text, "fValor"},
    {"SetSenhaPadrao", K::Text, "fValor"},
    {"SetModalidade", K::Text, "fValor"},
    {"SetAgendDest", K::Text, "fValor"},
    {"SetAgendCamin", K::Text, "fValor"},
    {"SetMenuLoginAutomatico", K::Text, "fValor"},
    {"SetProcessoLoginAutomatico", K::Text, "fValor"},
    {"SetsPbSenhaUsuario", K::Text, "fValor"},
    {"SetDataProcessamento", K::Text, "fValor"},
    {"SetDataLembrar", K::Text, "fValor"},
    {"SetDataPreAgendado", K::Text, "fValor"},
    {"SetDataToleranciaPre", K::Text, "fValor"},
    {"SetDataToleranciaLem", K::Text, "fValor"},
    {"SetDtaUltTrocaSenha", K::Text, "fValor"},
    {"SetELoginAutomatico", K::Boolean, "fValor"},
    {"SetEhPreVenda", K::Boolean, "fValor"},
    {"SetEhNFJaEmitida", K::Boolean, "fValor"},
    {"SetUsuarioTrocaSenha", K::Boolean, "fValor"},
    {"SetUsuarioSenhaExpirada", K::Boolean, "fValor"},
    {"SetUltimoMenuChamado", K::Int32, "fValor"},
    {"SetUsuario", K::Int32, "fValor"},
    {"SetGerente", K::Int32, "fValor"},
    {"SetGrupoUsu", K::Int32, "fValor"},
    {"SetLogMinutos", K::Int32, "fValor"},
    {"SetTempoMaximo", K::Int32, "fValor"},
    {"SetMecanicoUsuario", K::Int32, "fValor"},
    {"SetVendedorUsuario", K::Int32, "fValor"},
    {"SetDepartamentoUsuario", K::Int32, "fValor"},
    {"SetCaixaUsuarioRevenda", K::Int32, "fValor"},
    {"SetProcessoAgenda", K::Int32, "fValor"},
    {"SetNroPreVenda", K::Int32, "fValor"},
    {"SetPct_Usuario_MO", K::Double, "fValor"},
    {"SetPct_Usuario", K::Double, "fValor"},
    {"SetLimite_Credito_Usu", K::Double, "fValor"},
    {"SetNomeEmpresa", K::Text, "fValor"},
    {"SetRazaoSocial", K::Text, "fValor"},
    {"SetNomeFantasia", K::Text, "fValor"},
    {"SetCNPJ", K::Text, "fValor"},
    {"SetMarca", K::Text, "fValor"},
    {"SetTipoMarca", K::Text, "fValor"},
    {"SetRevendaMontadora", K::Text, "fValor"},
    {"SetDirArquivos", K::Text, "fValor"},
    {"SetStrMensagem", K::Text, "fValor"},
    {"SetNomeArquivoLog", K::Text, "fValor"},
    {"SetDirArquivosExportacao", K::Text, "fValor"},
    {"SetUFRevenda", K::Text, "fValor"},
    {"SetExtensao_agendaProc", K::Text, "fValor"},
    {"SetRevendaRodape", K::Text, "fValor"},
    {"SetMostrarParametrosVW", K::Boolean, "fValor"},
    {"SetOmbrilVW", K::Boolean, "fValor"},
    {"SetEmpresa", K::Int32, "fValor"},
    {"SetRevenda", K::Int32, "fValor"},
    {"SetClienteRevenda", K::Int32, "fValor"},
    {"SetClienteOSGarantiaFabrica", K::Int32, "fValor"},
    {"SetQtdHorasDifServidor", K::Int32, "fValor"},
    {"SetSinalizadorGM", K::Int32, "fValor"},
    {"GetRevendaRodape", K::Text, ""},
    {"GetEmpresa", K::Int32, ""},
    {"GetRevenda", K::Int32, ""},
    {"SetDes_Politica_1", K::Text, "fValor"},
    {"SetDes_Politica_2", K::Text, "fValor"},
    {"SetDes_Politica_3", K::Text, "fValor"},
    {"SetDes_Politica_4", K::Text, "fValor"},
    {"SetPolitica_Unica", K::Text, "fValor"},
    {"SetUF_do_Cliente", K::Text, "fValor"},
    {"SetCalcula_ICMRet_Venda_DE", K::Text, "fValor"},
    {"SetsPbUsaPISCOFINSVeicUsados", K::Text, "fValor"},
    {"SetInteresse_Obrigatorio", K::Boolean, "fValor"},
    {"SetInteresse_Gravado", K::Boolean, "fValor"},
    {"SetRegime_Pecas_ST", K::Boolean, "fValor"},
    {"SetTributa_IPI_Pecas", K::Boolean, "fValor"},
    {"SetHomologacao", K::Boolean, "fValor"},
    {"SetUsa_Politica_Preco", K::Boolean, "fValor"},
    {"SetUsa_Preco_Pacote", K::Boolean, "fValor"},
    {"SetUsa_Preco_Edicao", K::Boolean, "fValor"},
    {"SetServico_ICMS", K::Boolean, "fValor"},
    {"SetBiTributacao", K::Boolean, "fValor"},
    {"SetPolitica_Atual", K::Int32, "fValor"},
    {"SetNr_Contato", K::Int32, "fValor"},
    {"SetCodigo_do_Cliente", K::Int32, "fValor"},
    {"SetPolitica_1", K::Double, "fValor"},
    {"SetPolitica_2", K::Double, "fValor"},
    {"SetPolitica_3", K::Double, "fValor"},
    {"SetPolitica_4", K::Double, "fValor"},
    {"GetServico_ICMS", K::Boolean, ""},
    {"GetBitributacao", K::Boolean, ""},
    {"SetArquivoEIS", K::Text, "fValor"},
    {"SetSenhaEIS", K::Text, "fValor"},
    {"SetAnoMesEIS", K::Text, "fValor"},
    {"SetEmpresaUsuEIS", K::Text, "fValor"},
    {"SetRevendaUsuEIS", K::Text, "fValor"},
    {"SetModuloEIS", K::Text, "fValor"},
    {"SetModulosEIS", K::Text, "fValor"},
    {"SetVersaoEIS", K::Text, "fValor"},
    {"SetEmpRevAutoEIS", K::Text, "fValor"},
    {"SetUsa_FordSEIS", K::Boolean, "fValor"},
    {"SetOcultoEIS", K::Boolean, "fValor"},
    {"SetLogadoEIS", K::Boolean, "fValor"},
    {"SetModificadoEIS", K::Boolean, "fValor"},
    {"SetAtualizacaoDiretaEIS", K::Boolean, "fValor"},
    {"SetConsideraMovCCustoEIS", K::Boolean, "fValor"},
    {"SetEmpresaEIS", K::Int32, "fValor"},
    {"SetRevendaEIS", K::Int32, "fValor"},
    {"SetMesEIS", K::Int32, "fValor"},
    {"SetAnoEIS", K::Int32, "fValor"},
    {"SetCaixa", K::Text, "fValor"},
    {"SetControlaECF_SC", K::Text, "fValor"},
    {"SetBancoPadrao", K::Text, "fValor"},
    {"SetMensagem_Cupom", K::Text, "fValor"},
    {"SetTextoNFiscal", K::Text, "fValor"},
    {"SetDiretorioCupomRemoto", K::Text, "fValor"},
    {"SetDiretorioRetornoTxt", K::Text, "fValor"},
    {"SetSepararNotasPecasST", K::Text, "fValor"},
    {"SetDiretorioReqHiperCard", K::Text, "fValor"},
    {"SetDiretorioRespHiperCard", K::Text, "fValor"},
    {"SetDiretorioReqGP", K::Text, "fValor"},
    {"SetDiretorioRespGP", K::Text, "fValor"},
    {"SetDiretorioReqTB", K::Text, "fValor"},
    {"SetDiretorioRespTB", K::Text, "fValor"},
    {"SetDiretorioReqSW", K::Text, "fValor"},
    {"SetDiretorioRespSW", K::Text, "fValor"},
    {"SetDiretorioBKP", K::Text, "fValor"},
    {"SetsPbDirCupons", K::Text, "fValor"},
    {"SetsPbNroLaudoPAFECF", K::Text, "fValor"},
    {"SetsPbCodigoMD5", K::Text, "fValor"},
    {"SetDiretorioXMLCupom", K::Text, "fValor"},
    {"SetsPbContatoUltimoCupom", K::Text, "fValor"},
    {"SetsPbNroUltimoCupom", K::Text, "fValor"},
    {"SetsPbTipoTranUltimoCupom", K::Text, "fValor"},
    {"SetsPbTipoOSUltimoCupom", K::Text, "fValor"},
    {"SetsPbOrigemUltimoCupom", K::Text, "fValor"},
    {"SetsPbFatOperacaoUltimoCupom", K::Text, "fValor"},
    {"SetsPbTipoNFOSUltimoCupom", K::Text, "fValor"},
    {"SetsPbOperacaoUltimoCupom", K::Text, "fValor"},
    {"SetsPbGerarCupomFiscal", K::Text, "fValor"},
    {"SetsPbCupomEmitidoOK", K::Text, "fValor"},
    {"SetsPbNroImpressoraFiscal", K::Text, "fValor"},
    {"SetsPbNroSerieImpressoraFiscal", K::Text, "fValor"},
    {"SetsPbModeloImpressoraFiscal", K::Text, "fValor"},
    {"SetspbNomeArqReq9Anexo10", K::Text, "fValor"},
    {"SetsPbNomeArqCriptografado", K::Text, "fValor"},
    {"SetsPbContatoPV", K::Text, "fValor"},
    {"SetsPbNumeroOrcamentoPV", K::Text, "fValor"},
    {"SetsPbNomeArquivoCupom", K::Text, "fValor"},
    {"SetsPbMensagemRegEsp", K::Text, "fValor"},
    {"SetspbChavePublica", K::Text, "fValor"},
    {"SetsPbChavePrivada", K::Text, "fValor"},
    {"SetPastaArquivosBlocoX", K::Text, "fValor"},
    {"SetPastaArquivosBlocoXEstoq", K::Text, "fValor"},
    {"SetPastaArquivosBlocoXLog", K::Text, "fValor"},
    {"SetVornTefPasta", K::Text, "Value"},
    {"SetVornTefPastaReq", K::Text, "Value"},
    {"SetUsaPAFECF", K::Boolean, "fValor"},
    {"SetbPbEhPafECF", K::Boolean, "fValor"},
    {"SetbPbUsaTEF", K::Boolean, "fValor"},
    {"SetbPbUsouUsaComprovanteNaoFiscalVinculado", K::Boolean, "fValor"},
    {"SetHomologTEF", K::Boolean, "fValor"},
    {"SetEntraFrenteCaixa", K::Boolean, "fValor"},
    {"SetEmiteCupomConcomitante", K::Boolean, "fValor"},
    {"SetEhEmissaoPreVendaRedZ", K::Boolean, "fValor"},
    {"SetehCupomConcomitante", K::Boolean, "fValor"},
    {"SetCondFinanc", K::Boolean, "fValor"},
    {"SetCondFatur", K::Boolean, "fValor"},
    {"SetCondChequePre", K::Boolean, "fValor"},
    {"SetCondCartao", K::Boolean, "fValor"},
    {"SetCod_Item", K::Boolean, "fValor"},
    {"SetChama_Bloqueto", K::Boolean, "fValor"},
    {"SetHiper_Card", K::Boolean, "fValor"},
    {"SetRede_Padrao", K::Boolean, "fValor"},
    {"SetTec_Ban", K::Boolean, "fValor"},
    {"SetUsa_ECF", K::Boolean, "fValor"},
    {"SetEmitir_2Via_Cupom", K::Boolean, "fValor"},
    {"SetbPbInformaMotivoRenegociacao", K::Boolean, "fValor"},
    {"SetbPbInformalOTE", K::Boolean, "fValor"},
    {"SetbPbDedicado", K::Boolean, "fValor"},
    {"SetbPbDiscado", K::Boolean, "fValor"},
    {"SetbPbConsultaCheque", K::Boolean, "fValor"},
    {"SetbPbEmiteNFCeContingencia", K::Boolean, "fValor"},
    {"SetUsaVornTef", K::Boolean, "Value"},
    {"SetImpressora", K::Int32, "fValor"},
    {"SetImpressoraUsuarioRomaneio", K::Int32, "fValor"},
    {"SetPortaECF", K::Int32, "fValor"},
    {"SetQtd_cupons_TEF", K::Int32, "fValor"},
    {"SetTempo_Atualizacao", K::Int32, "fValor"},
    {"SetTempo_Nota", K::Int32, "fValor"},
    {"SetTempo_Espera_NFe", K::Int32, "fValor"},
    {"SetiPbCodPdv", K::Int32, "fValor"},
    {"SetiPbUltTEFVinc", K::Int32, "fValor"},
    {"SetSistemaSAT", K::Int32, "fValor"},
    {"SetCodigoPDVQRVorn", K::Int32, "fValor"},
    {"SetdPbUltimoVlrNaoFiscal", K::Double, "fValor"},
    {"getVornTefPasta", K::Text, ""},
    {"getVornTefPastaReq", K::Text, ""},
    {"GetbPbUsouUsaComprovanteNaoFiscalVinculado", K::Boolean, ""},
    {"getUsaVornTef", K::Boolean, ""},
    {"GetSistemaSAT", K::Int32, ""},
    {"getCodigoPDVQRVorn", K::Int32, ""},
    {"GetdPbUltimoVlrNaoFiscal", K::Double, ""},
    {"SetNfeCertificado", K::Text, "fValor"},
    {"SetNfeTipoUtilizacao", K::Text, "fValor"},
    {"SetPathSchemaNfe", K::Text, "fValor"},
    {"SetWsIntegracaoNfe", K::Text, "fValor"},
    {"SetWsNfeCancelamento", K::Text, "fValor"},
    {"SetWsNfeConsultaProtocolo", K::Text, "fValor"},
    {"SetWsNfeEvento", K::Text, "fValor"},
    {"SetWsNfeInutilizacao", K::Text, "fValor"},
    {"SetWsNfeRecepcao", K::Text, "fValor"},
    {"SetWsNfeRetRecepcao", K::Text, "fValor"},
    {"SetWsNfeStatusServico", K::Text, "fValor"},
    {"SetWsRecepcaoDpec", K::Text, "fValor"},
    {"SetPathNfeEmitida", K::Text, "fValor"},
    {"SetWsNfeCartaCorrecao", K::Text, "fValor"},
    {"SetPasswordCertificado", K::Text, "fValor"},
    {"SetPathCertificado", K::Text, "fValor"},
    {"SetUrlMidClient", K::Text, "fValor"},
    {"SetWsNfeCancelamentoSVC", K::Text, "Value"},
    {"SetWsNfeCartaCorrecaoSVC", K::Text, "Value"},
    {"SetWsNfeConsultaProtocoloSVC", K::Text, "Value"},
    {"SetWsNfeEventoSVC", K::Text, "Value"},
    {"SetWsNfeInutilizacaoSVC", K::Text, "Value"},
    {"SetWsNfeRecepcaoSVC", K::Text, "Value"},
    {"SetWsNfeRetRecepcaoSVC", K::Text, "Value"},
    {"SetWsNfeStatusServicoSVC", K::Text, "Value"},
    {"SetTipoContingenciaNFe", K::Text, "Value"},
    {"SettxtContingenciaNFe", K::Text, "Value"},
    {"SetTipoContingenciaSVC", K::Text, "Value"},
    {"SetVersaoNfeOrigem", K::Text, "Value"},
    {"SetVersaoNfeSVC", K::Text, "Value"},
    {"SetSincroniaNfeSVC", K::Text, "Value"},
    {"SetSincroniaNfeOrigem", K::Text, "Value"},
    {"SetWsNfeDistribuicaoDFe", K::Text, "Value"},
    {"SetWsNfeDistribuicaoCTe", K::Text, "Value"},
    {"SetWsNfeManifestoDest", K::Text, "Value"},
    {"SetUsaNFCe", K::Boolean, "fValor"},
    {"SetNfeAmbiente", K::Int32, "fValor"},
    {"SetNfeCodigoUf", K::Int32, "fValor"},
    {"GetNfeCertificado", K::Text, ""},
    {"GetNfeTipoUtilizacao", K::Text, ""},
    {"GetPathSchemaNfe", K::Text, ""},
    {"GetWsIntegracaoNfe", K::Text, ""},
    {"GetWsNfeCancelamento", K::Text, ""},
    {"GetWsNfeConsultaProtocolo", K::Text, ""},
    {"GetWsNfeEvento", K::Text, ""},
    {"GetWsNfeInutilizacao", K::Text, ""},
    {"GetWsNfeRecepcao", K::Text, ""},
    {"GetWsNfeRetRecepcao", K::Text, ""},
    {"GetWsNfeStatusServico", K::Text, ""},
    {"GetWsRecepcaoDpec", K::Text, ""},
    {"GetWsNfeCartaCorrecao", K::Text, ""},
    {"GetPathNfeEmitida", K::Text, ""},
    {"GetPasswordCertificado", K::Text, ""},
    {"GetPathCertificado", K::Text, ""},
    {"GetUrlMidClient", K::Text, ""},
    {"GetWsNfeCancelamentoSVC", K::Text, ""},
    {"GetWsNfeCartaCorrecaoSVC", K::Text, ""},
    {"GetWsNfeConsultaProtocoloSVC", K::Text, ""},
    {"GetWsNfeEventoSVC", K::Text, ""},
    {"GetWsNfeInutilizacaoSVC", K::Text, ""},
    {"GetWsNfeRecepcaoSVC", K::Text, ""},
    {"GetWsNfeRetRecepcaoSVC", K::Text, ""},
    {"GetWsNfeStatusServicoSVC", K::Text, ""},
    {"GetTipoContingenciaNFe", K::Text, ""},
    {"GettxtContingenciaNFe", K::Text, ""},
    {"GetTipoContingenciaSVC", K::Text, ""},
    {"GetVersaoNfeOrigem", K::Text, ""},
    {"GetVersaoNfeSVC", K::Text, ""},
    {"GetSincroniaNfeSVC", K::Text, ""},
    {"GetSincroniaNfeOrigem", K::Text, ""},
    {"GetWsNfeDistribuicaoCTe", K::Text, ""},
    {"GetWsNfeDistribuicaoDFe", K::Text, ""},
    {"GetWsNfeManifestoDest", K::Text, ""},
    {"GetUsaNFCe", K::Boolean, ""},
    {"GetNfeAmbiente", K::Int32, ""},
    {"GetNfeCodigoUf", K::Int32, ""},
    {"SetsPbMsgOmbrilWeb", K::Text, "fValor"},
    {"SetUsuarioGWM", K::Text, "fValor"},
    {"SetSenhaGWM", K::Text, "fValor"},
    {"SetEditorPadrao", K::Text, "fValor"},
    {"SetSistema", K::Text, "fValor"},
    {"SetURL_API_VORN", K::Text, "fValor"},
    {"SetURLAzure", K::Text, "fValor"},
    {"SetNomeLogXMLPPSo", K::Text, "fValor"},
    {"SetURLVornDMS", K::Text, "fValor"},
    {"SetAPIVornDMS", K::Text, "fValor"},
    {"SetNavegadorPadrao", K::Text, "fValor"},
    {"SetIntegraICarros", K::Boolean, "fValor"},
    {"SetUsaPPSoJSON", K::Boolean, "Value"},
    {"setImprimirDireto", K::Boolean, "fValue"},
    {"SetAutenticaVornDMS", K::Boolean, "Value"},
    {"SetVisualizarOrdemCompra", K::Boolean, "fValor"},
    {"SetPosicaoForm", K::Int32, "fValor"},
    {"SetIdioma", K::Int32, "fValor"},
    {"SetPctMemoriaUsada", K::Int32, "fValor"},
    {"SetPctMaxMemoriaUsada", K::Int32, "fValor"},
    {"SetMemoriaPrograma", K::Int32, "fValor"},
    {"SetProcessID", K::Int32, "fValor"},
    {"SetMemoriaUtilizada", K::Double, "fValor"},
    {"setDataEncerramento", K::DateTime, "Value"},
    {"GetDtaCompilacao", K::Text, ""},
    {"GetURLVornDMS", K::Text, ""},
    {"GetAPIVornDMS", K::Text, ""},
    {"GetNomeLogXMLPPSo", K::Text, ""},
    {"GetUsaPPSoJSON", K::Boolean, ""},
    {"GetVisualizarOrdemCompra", K::Boolean, ""},
    {"GetMemoriaPrograma", K::Int32, ""},
    {"GetProcessID", K::Int32, ""},
    {"GetMemoriaUtilizada", K::Double, ""},
    {"getDataEncerramento", K::DateTime, ""},
};

// Only the exact prefixes "Set" and "set" count, so "setDataEncerramento" is a setter while
// "getDataEncerramento", "GetEmpresa" or a name in any other case is treated as a getter.
bool EhSetter(const QString &nome)
{
    // A name such as "SetsPbDirCupons" still counts as a setter, because only the first three
    // characters are compared.
    return nome.startsWith(QLatin1String("Set")) || nome.startsWith(QLatin1String("set"));
}

} // namespace

// The session mirror's proxy and the server's copy of the session declare
// their setters and getters from one generated list; that list holds
// exactly these methods, each with its name, direction and kind.
class TestMetodosEspelho : public QObject
{
    Q_OBJECT

private slots:
    // One row per table entry, named after the method so a failing row names it; the kind goes
    // into an int column so no metatype for TWireKind is needed, and it is compared through
    // int(...) in metodo.
    void metodo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("parametro");
        for (const TMetodoEspelho &m : kMetodos)
            QTest::newRow(m.Nome) << QString::fromLatin1(m.Nome) << int(m.Tipo)
                                  << QString::fromLatin1(m.Parametro);
    }
    // A lookup is linear over the whole list for each row, so with 340 rows and a list of equal
    // size the work is quadratic but small.
    void metodo()
    {
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        QFETCH(QString, parametro);
        // Bound by const reference to what the function returns; the test neither copies nor
        // modifies the list.
        const QList<TAssinaturaMetodo> &lista = AssinaturasAplicacaoServer();
        const auto it = std::find_if(lista.begin(), lista.end(),
                                     [&](const TAssinaturaMetodo &a) { return a.Nome == nome; });
        // QVERIFY2 returns from the row on failure, so the dereferences of it below only happen
        // when the name was found.
        QVERIFY2(it != lista.end(), qPrintable(nome + QStringLiteral(" is not declared")));
        // The branch follows the table's name, not the declaration's shape, so a method declared
        // as a getter but named like a setter fails on the parameter count.
        if (EhSetter(nome)) {
            QCOMPARE(int(it->Parametros.size()), 1);
            QCOMPARE(it->Parametros[0].Nome, parametro);
            QCOMPARE(int(it->Parametros[0].Tipo), tipo);
            // A setter's one parameter must be an input; any other direction fails the row even
            // when the name and kind match.
            QCOMPARE(it->Parametros[0].Direcao, TWireDirection::In);
            // Resultado is tested for presence here and dereferenced at the getter branch, so a
            // setter must declare no result at all.
            QVERIFY(!it->Resultado);
        } else {
            QVERIFY(it->Parametros.isEmpty());
            // A getter must declare a result before its kind is read, or the dereference below
            // would have nothing to read.
            QVERIFY(it->Resultado);
            QCOMPARE(int(*it->Resultado), tipo);
        }
    }

    // 271 setters and 69 getters, and no method besides them.
    void nenhumOutro()
    {
        // Counted from the table with the same EhSetter rule that metodo uses, so the two tests
        // agree on which rows are setters.
        int setters = 0;
        for (const TMetodoEspelho &m : kMetodos)
            setters += EhSetter(QString::fromLatin1(m.Nome)) ? 1 : 0;
        QCOMPARE(setters, 271);
        // Getters are derived as the total minus setters: 340 − 271 = 69.
        QCOMPARE(int(std::size(kMetodos)) - setters, 69);
        // Equal sizes together with every row being found mean the list has no method outside the
        // table, as long as the list's names are distinct.
        QCOMPARE(AssinaturasAplicacaoServer().size(), qsizetype(std::size(kMetodos)));
    }
};

// Registers the class through the macro from TestRegistry.h; the moc include that follows is
// needed because a Q_OBJECT class is declared in this .cpp file.
OMBRIL_TEST(TestMetodosEspelho)
#include "tst_MetodosEspelho.moc"
