#include "udmFuncoesGerais.h"

#include "UAplicacao.h"
#include "prxOmbril.h"

// The NF-e service check: the server's answer, then every NF-e setting that
// the server's copy of the session holds after the check, copied into the
// local session in a fixed order. Nothing is caught: a failed getter raises
// and the settings copied before it stay copied.
bool TdmFuncoesGerais::VerificaServidoNFeTrevask(int pEmpresa, int pRevenda,
                                                 QString &PDescrStatusNFE, QString &PStatusNFE,
                                                 bool pEmissaoNfe, const QString &pTipoNota)
{
    PDescrStatusNFE.clear();
    PStatusNFE.clear();
    const bool disponivel = xPbFuncoesGeraisSC->VerificaServidoNFeTrevask(
        pEmpresa, pRevenda, PDescrStatusNFE, PStatusNFE, pEmissaoNfe, pTipoNota);

    TAplicacaoServerClient &sc = *Aplicacao->xPbAplicacaoSC;
    Aplicacao->SetNfeAmbiente(sc.GetNfeAmbiente());
    Aplicacao->SetNfeTipoUtilizacao(sc.GetNfeTipoUtilizacao());
    Aplicacao->SetWsIntegracaoNfe(sc.GetWsIntegracaoNfe());
    Aplicacao->SetPathSchemaNfe(sc.GetPathSchemaNfe());
    Aplicacao->SetNfeCodigoUf(sc.GetNfeCodigoUf());
    Aplicacao->SetNfeCertificado(sc.GetNfeCertificado());
    Aplicacao->SetPathNfeEmitida(sc.GetPathNfeEmitida());
    Aplicacao->SetPathCertificado(sc.GetPathCertificado());
    Aplicacao->SetPasswordCertificado(sc.GetPasswordCertificado());
    Aplicacao->SetUsaNFCe(sc.GetUsaNFCe());
    Aplicacao->SetUrlMidClient(sc.GetUrlMidClient());
    Aplicacao->SetTipoContingenciaNFe(sc.GetTipoContingenciaNFe());
    Aplicacao->SetVersaoNfeOrigem(sc.GetVersaoNfeOrigem());
    Aplicacao->SetSincroniaNfeOrigem(sc.GetSincroniaNfeOrigem());
    Aplicacao->SetWsRecepcaoDpec(sc.GetWsRecepcaoDpec());
    Aplicacao->SetWsNfeRecepcao(sc.GetWsNfeRecepcao());
    Aplicacao->SetWsNfeRetRecepcao(sc.GetWsNfeRetRecepcao());
    Aplicacao->SetWsNfeCancelamento(sc.GetWsNfeCancelamento());
    Aplicacao->SetWsNfeInutilizacao(sc.GetWsNfeInutilizacao());
    Aplicacao->SetWsNfeConsultaProtocolo(sc.GetWsNfeConsultaProtocolo());
    Aplicacao->SetWsNfeStatusServico(sc.GetWsNfeStatusServico());
    Aplicacao->SetWsNfeEvento(sc.GetWsNfeEvento());
    Aplicacao->SetWsNfeCartaCorrecao(sc.GetWsNfeCartaCorrecao());
    Aplicacao->SetWsNfeManifestoDest(sc.GetWsNfeManifestoDest());
    Aplicacao->SetWsNfeDistribuicaoDFe(sc.GetWsNfeDistribuicaoDFe());
    Aplicacao->SetWsNfeDistribuicaoCTe(sc.GetWsNfeDistribuicaoCTe());
    Aplicacao->SetDiretorioTxtContigencia(sc.GettxtContingenciaNFe());
    return disponivel;
}
