#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TClientDataSet;
class TDataSet;
class TSQLDataSetVorn;
class TStringList;
class TdmGeralBDServerClient;
class TdmPecaServerClient;

// The client data module of the parts lookups, the cost and objective
// registers and the internal mail. The main window creates its one
// instance (dmGeralBD) after the general-function module; on creation it
// binds its datasets to the shared connection, makes its proxy and has the
// server create its counterpart (no version check here). After the
// connection is finished, PreparaCampos builds the persistent fields of its
// parts and mail datasets once. UI thread only.
class TdmGeralBD : public QObject
{
    Q_OBJECT
public:
    explicit TdmGeralBD(QObject *AOwner = nullptr);
    ~TdmGeralBD() override;
    TdmGeralBD(const TdmGeralBD &) = delete;
    TdmGeralBD &operator=(const TdmGeralBD &) = delete;

    // ---- Components (children of the module) ---------------------------------
    TClientDataSet *cdsRevenda = nullptr;
    TClientDataSet *cdsDetPeca = nullptr;
    TClientDataSet *cdsAlternativa = nullptr;
    TClientDataSet *cdsSelPeca = nullptr;
    TClientDataSet *cdsKitCon = nullptr;
    TClientDataSet *cdsMensagemRec = nullptr;
    TClientDataSet *cdsMensagemEnv = nullptr;
    TClientDataSet *cdsPrecoRegiao = nullptr;
    TClientDataSet *cdsObjetivoDepartamento = nullptr;
    TClientDataSet *cdscustoRentabilidade = nullptr;
    TClientDataSet *cdsCustoRentabilidadeLote = nullptr;
    TSQLDataSetVorn *sdsMensagemRec2 = nullptr;
    TSQLDataSetVorn *sdsSelPeca2 = nullptr;
    TSQLDataSetVorn *sdsItensPromo = nullptr;
    TSQLDataSetVorn *sdsAux = nullptr;

    // ---- Fields ----------------------------------------------------------------
    std::unique_ptr<TdmGeralBDServerClient> xPbGeralBDSC;
    // The persistent fields have been built.
    bool dtsspreparados = false;
    std::unique_ptr<TStringList> Promocoes;
    std::unique_ptr<TStringList> Validades;
    QString sPbDeptoPromo;
    QString sPbValorizacao;
    QString sPbUFCLiente;
    QString sPbTipoTransacao;
    int iPbIndicadorPresenca = 0;
    double dPbPctPolitica1Gar = 0, dPbPctPolitica2Gar = 0, dPbPctPolitica3Gar = 0,
           dPbPctPolitica4Gar = 0;
    bool bPbUtilizaPoliticaItem = false;
    int iPbDepartamento = 0;
    QString Origem;
    // The copy of a dataset's data taken before a delete, positioned on the
    // deleted row; made anew for every delete.
    std::unique_ptr<TClientDataSet> cdsLcDelete;

    // ---- Creation and binding --------------------------------------------------
    void DataModuleCreate(QObject *Sender);
    void SetaConexao();
    void CriaProxy();
    // Builds the persistent fields of the parts and mail datasets, once.
    void PreparaCampos();
    void cdsPadraoBeforeOpen(TDataSet *DataSet);

    // ---- Internal mail ---------------------------------------------------------------
    void cdsMensagemRecAfterOpen(TDataSet *DataSet);
    void cdsMensagemRecCalcFields(TDataSet *DataSet);
    // Audits the change ("A" or "I", table GER_MENSAGEM, key date-sender-
    // recipient); the change stays pending for the screen to apply.
    void cdsMensagemRecBeforePost(TDataSet *DataSet);
    void cdsMensagemRecBeforeDelete(TDataSet *DataSet);
    // Applies the deletion at once and audits it ("E"); a refused deletion
    // is undone.
    void cdsMensagemRecAfterDelete(TDataSet *DataSet);

    // ---- Forwarders to the server module ----------------------------------------------
    void AtualizaSelPeca(double &pGiroIdeal, double &pPrecoReal, double &pPrecoCusto,
                         double &pDisponivel, int &pPrazoEntrega, QString &pClABC123,
                         QString &pTemPromocao, int pItemEstoque, int pItemEstoqueSubstituto,
                         bool pPreco, const QString &pValorizacao, const QString &pPromocoes,
                         double pPctPolitica1Gar, double pPctPolitica2Gar, double pPctPolitica3Gar,
                         double pPctPolitica4Gar, double pValPreco, bool pUtilizaPoliticaItem,
                         int pDepartamento, double dLcPctPoliticaOrigem);
    void RetornaPercAcrePartilha(int pCFOP, const QString &pUFCliente,
                                 double &pPercAcrescimoPartilha);

    // ---- Origin price policy of parts ----------------------------------------------------
    // The parts module's server module, made by CriaProxy on the same
    // connection; the parts selection asks it for the origin price policy.
    std::unique_ptr<TdmPecaServerClient> xPbPecaSC;
    // True when the dealership applies a percentage price policy to parts
    // of that origin, with the percentage in pPercentual. Catches nothing.
    bool UtilizaPoliticaOrigemPercentual(int pEmpresa, int pRevenda, const QString &pOrigem,
                                         double &pPercentual);
    // The origin policy percentage of DataSet's current part: -1 unless the
    // dataset has an ORIGEM_PECA field and the session's dealership applies
    // a percentage policy to that origin. Without the field nothing is
    // asked of the server.
    double PctPoliticaOrigem(TDataSet *DataSet);

private:
    int iPvItemEstoque = 0;
    double dPvDisponivel = 0;
    double dPvPrecoCusto = 0;
};

// The module's one instance, set by its creation and cleared by its end.
extern TdmGeralBD *dmGeralBD;

// The field templates of PreparaCampos: statements that select no rows,
// only their columns matter.
extern const char *const SondaAlternativa;
extern const char *const SondaSelPeca;
extern const char *const SondaMensagem;
