#pragma once

#include "DBTypes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class EReconcileError;
class ILayoutTXT;
class IPelvaroAPI;
class TClientDataSet;
class TDataSet;
class TSQLDataSetVorn;
class TdmFuncoesGeraisServerClient;

// The client data module of general functions. The main window creates its
// one instance (dmFuncoesGerais) after the general data module and before
// the parts data module; on creation it binds its datasets to the shared
// connection, makes its server proxy and has the server create its
// counterpart, refusing to run against a server library of another
// version. The sign-in then asks it for the installation's four-decimal
// setting and the check of the program's version. Most of its server
// methods are reached through thin forwarders of the same names. UI thread
// only.
class TdmFuncoesGerais : public QObject
{
    Q_OBJECT
public:
    explicit TdmFuncoesGerais(QObject *AOwner = nullptr);
    ~TdmFuncoesGerais() override;
    TdmFuncoesGerais(const TdmFuncoesGerais &) = delete;
    TdmFuncoesGerais &operator=(const TdmFuncoesGerais &) = delete;

    // ---- Components (children of the module) ---------------------------------
    TClientDataSet *cdsAux = nullptr;
    TClientDataSet *cdsAux2 = nullptr;
    TClientDataSet *cdsRateio = nullptr;
    TClientDataSet *cdsEnviaSMS = nullptr;
    TSQLDataSetVorn *sdsAux = nullptr;
    TSQLDataSetVorn *sdsAux2 = nullptr;
    // In-memory datasets, no provider (their fields are made by the
    // operations that use them).
    TClientDataSet *cdsCamposArquivo = nullptr;
    TClientDataSet *cdsParametrosRel = nullptr;
    TClientDataSet *cdsRelCheckListInspecao = nullptr;
    TClientDataSet *cdsPlanilhaExcel = nullptr;

    // ---- Public fields ------------------------------------------------------------
    QString CamposTabelaMaster, CamposTabelaDetalhe;
    QString CaminhoeNomeArquivo;
    QString sPbNomeArquivo;
    bool bPbMontaSQLMostraMarca = false;
    std::function<void()> vGetFuncaoCarregaTabelaDetalhe;
    QString sPbSQLValCustoContabil;
    std::unique_ptr<TdmFuncoesGeraisServerClient> xPbFuncoesGeraisSC;

    // ---- Creation and binding ------------------------------------------------------
    void DataModuleCreate(QObject *Sender);
    // Binds every dataset to the server module, makes the proxy and has the
    // server create its module; a refused server library shows the
    // mismatch and asks the program to end. `apl` is not used.
    void SetaConexao(QObject *apl);

    // The company and dealership for which the third-party transactions
    // were last loaded (-1 and "-1" after binding).
    int EmpresaA() const { return FEmpresaA; }
    const QString &RevendaA() const { return FRevendaA; }

    // ---- Sign-in ---------------------------------------------------------------------
    void PovoaUsa4CasasDecimais();
    // Sends pAplicacao, or when it is empty the running program's file name
    // in upper case, with the version; a refused version raises with the
    // server's text.
    void VerificaVersao(const QString &pVersao, const QString &pAplicacao = QString());

    // ---- Shared dataset handlers ------------------------------------------------------
    void cdsPadraoAfterPost(TDataSet *DataSet);
    void cdsPadraoAfterCancel(TDataSet *DataSet);
    void cdsPadraoAfterDelete(TDataSet *DataSet);
    void cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                 TUpdateKind UpdateKind, TReconcileAction &Action);

    // ---- Audit and error logs (udmFuncoesGeraisLog.cpp) ------------------------------
    // The writers of LogCadastros.h, reached through the module.
    bool GravaLogAlteracao(TDataSet *DataSet, const QString &sPfTabela, const QString &sPfChave,
                           const QString &sPfTipo, int pEmpresa, int pRevenda);
    void GravaLogAlteracaoBeforePost(TDataSet *DataSet);
    void GravaLogAlteracaoAfterDelete(TDataSet *DataSet);
    bool GravaLogErro(int PUsuario, const QString &PFormulario, const QString &PEMessage,
                      const QString &PSQL, const QString &PMensagem, int PEmpresa, int PRevenda,
                      const QString &pVornDMS);

    // ---- Forwarders to the server module -------------------------------------------
    QString BuscaDescricaoFuncao(int pfFuncao);
    bool BuscaMenuLiberado(int PMenu, int PUsuario);
    QString VerificaEmpresaRevenda(const QString &sPfCampo, const QString &sPfEmpresaRevenda,
                                   int iPfMenu, int iPfUsuario);
    void VerificaTablespaces();
    void VerificaCertificados();

    // ---- Text layouts and the payroll client (udmFuncoesGeraisLayout.cpp) ---------
    std::shared_ptr<ILayoutTXT> CriaLayoutTXT(const QString &Separador);
    // The payroll movement layout: ";" and its twelve columns.
    std::shared_ptr<ILayoutTXT> CriaLayoutTXTPelvaro();
    std::shared_ptr<IPelvaroAPI> CriaPelvaroAPI();

private:
    void CriaProxy();
    // The user's group, as the server knows it.
    int BuscaGrupo(int PUsuario);

    int FEmpresaA = -1;
    QString FRevendaA = QStringLiteral("-1");
    bool FApenasConfirmaMultiSelecaoRegistros = false;
    QString FTextoJanela;
};

// The module's one instance, set by its creation and cleared by its end.
extern TdmFuncoesGerais *dmFuncoesGerais;

// The name the running program is known by at the server's version check:
// its file name without folder, in upper case.
QString NomeProgramaVersao();
