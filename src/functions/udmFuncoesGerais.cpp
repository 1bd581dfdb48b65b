#include "udmFuncoesGerais.h"

#include "ReconcileError.h"
#include "SQLDataSetVorn.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TDataSnapConnection.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QCoreApplication>
#include <QFileInfo>

TdmFuncoesGerais *dmFuncoesGerais = nullptr;

QString NomeProgramaVersao()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
}

namespace
{

template <class T> T *NovoDataSet(QObject *dono, const char *nome, const char *provedor)
{
    auto *ds = new T(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetProviderName(QString::fromLatin1(provedor));
    return ds;
}

} // namespace

TdmFuncoesGerais::TdmFuncoesGerais(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("dmFuncoesGerais"));
    cdsAux = NovoDataSet<TClientDataSet>(this, "cdsAux", "dspAux");
    cdsAux2 = NovoDataSet<TClientDataSet>(this, "cdsAux2", "dspAux2");
    cdsRateio = NovoDataSet<TClientDataSet>(this, "cdsRateio", "dspRateio");
    cdsEnviaSMS = NovoDataSet<TClientDataSet>(this, "cdsEnviaSMS", "dspEnviaSMS");
    cdsEnviaSMS->Params().Add(QStringLiteral("Empresa"));
    cdsEnviaSMS->Params().Add(QStringLiteral("Revenda"));
    sdsAux = NovoDataSet<TSQLDataSetVorn>(this, "sdsAux", "dspAux");
    sdsAux2 = NovoDataSet<TSQLDataSetVorn>(this, "sdsAux2", "dspAux2");
    cdsCamposArquivo = NovoDataSet<TClientDataSet>(this, "cdsCamposArquivo", "");
    cdsParametrosRel = NovoDataSet<TClientDataSet>(this, "cdsParametrosRel", "");
    cdsRelCheckListInspecao = NovoDataSet<TClientDataSet>(this, "cdsRelCheckListInspecao", "");
    cdsPlanilhaExcel = NovoDataSet<TClientDataSet>(this, "cdsPlanilhaExcel", "");
    cdsParametrosRel->CreateField(QStringLiteral("NOME_CAMPO"), ftString, 50);
    cdsParametrosRel->CreateField(QStringLiteral("VALOR_CAMPO"), ftString, 4000);
    cdsRelCheckListInspecao->CreateField(QStringLiteral("ORDEM"), ftInteger);
    cdsRelCheckListInspecao->CreateField(QStringLiteral("DES_CHECKLIST"), ftString, 400);

    for (TClientDataSet *cds : {cdsAux, cdsRateio, cdsEnviaSMS}) {
        cds->AfterPost = [this](TDataSet *d) { cdsPadraoAfterPost(d); };
        cds->AfterCancel = [this](TDataSet *d) { cdsPadraoAfterCancel(d); };
        cds->AfterDelete = [this](TDataSet *d) { cdsPadraoAfterDelete(d); };
        cds->OnReconcileError = [this](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                       TReconcileAction &a) {
            cdsPadraoReconcileError(d, e, k, a);
        };
    }

    DataModuleCreate(this);
    // Only once the module stands: a binding that raised leaves the unit
    // variable as it was.
    if (!dmFuncoesGerais)
        dmFuncoesGerais = this;
}

TdmFuncoesGerais::~TdmFuncoesGerais()
{
    xPbFuncoesGeraisSC.reset();
    if (dmFuncoesGerais == this)
        dmFuncoesGerais = nullptr;
}

void TdmFuncoesGerais::DataModuleCreate(QObject *)
{
    bPbMontaSQLMostraMarca = false;
    FApenasConfirmaMultiSelecaoRegistros = false;
    FTextoJanela.clear();
    SetaConexao(Aplicacao);
}

void TdmFuncoesGerais::SetaConexao(QObject *)
{
    dmConexao->VinculaModulo(this, dmConexao->DSProviderdmFuncoesGerais);
    CriaProxy();
    QString versao;
    if (!xPbFuncoesGeraisSC->CriadmServer(versao)) {
        MensagemDlg(QStringLiteral("Versão da DLL ZDFuncoesGerais01.dll ") + versao +
                        QStringLiteral(" incompatível com banco versão ") + Aplicacao->VersaoBD(),
                    mtError, mbOK, 0);
        // The binding goes on; the program ends when control is back in
        // its main loop.
        TApplication::Instance()->Terminate();
    }
    FEmpresaA = -1;
    FRevendaA = QStringLiteral("-1");
}

void TdmFuncoesGerais::CriaProxy()
{
    xPbFuncoesGeraisSC =
        std::make_unique<TdmFuncoesGeraisServerClient>(dmConexao->SQLConnection->DBXConnection());
}

void TdmFuncoesGerais::PovoaUsa4CasasDecimais()
{
    xPbFuncoesGeraisSC->PovoaUsa4CasasDecimais();
}

void TdmFuncoesGerais::VerificaVersao(const QString &pVersao, const QString &pAplicacao)
{
    xPbFuncoesGeraisSC->VerificaVersao(pAplicacao.isEmpty() ? NomeProgramaVersao() : pAplicacao,
                                       pVersao);
}

void TdmFuncoesGerais::cdsPadraoAfterPost(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    if (cds && cds->ApplyUpdates(-1) > 0)
        cds->Edit();
}

void TdmFuncoesGerais::cdsPadraoAfterCancel(TDataSet *DataSet)
{
    if (DataSet->ChangeCount() > 0)
        DataSet->CancelUpdates();
}

void TdmFuncoesGerais::cdsPadraoAfterDelete(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    if (cds && cds->ApplyUpdates(-1) > 0)
        cds->CancelUpdates();
}

void TdmFuncoesGerais::cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                               TUpdateKind UpdateKind, TReconcileAction &Action)
{
    Action = TrataErroReconciliacao(DataSet, UpdateKind, E);
}

QString TdmFuncoesGerais::BuscaDescricaoFuncao(int pfFuncao)
{
    return xPbFuncoesGeraisSC->BuscaDescricaoFuncao(pfFuncao);
}

bool TdmFuncoesGerais::BuscaMenuLiberado(int PMenu, int PUsuario)
{
    return xPbFuncoesGeraisSC->BuscaMenuLiberado(PMenu, PUsuario);
}

int TdmFuncoesGerais::BuscaGrupo(int PUsuario)
{
    return xPbFuncoesGeraisSC->BuscaGrupo(PUsuario);
}

QString TdmFuncoesGerais::VerificaEmpresaRevenda(const QString &sPfCampo,
                                                 const QString &sPfEmpresaRevenda, int iPfMenu,
                                                 int iPfUsuario)
{
    return xPbFuncoesGeraisSC->VerificaEmpresaRevenda(sPfCampo, sPfEmpresaRevenda, iPfMenu,
                                                      iPfUsuario);
}

void TdmFuncoesGerais::VerificaTablespaces()
{
    xPbFuncoesGeraisSC->VerificaTablespaces(CallbackMensagemGeral);
}

void TdmFuncoesGerais::VerificaCertificados()
{
    xPbFuncoesGeraisSC->VerificaCertificados();
}
