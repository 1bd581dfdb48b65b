#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TClientDataSet;
class TDataSet;
class TField;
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
    // recipient); the change stays pending for the screen to apply, which
    // does it through AplicaMensagens so that the record goes with it.
    void cdsMensagemRecBeforePost(TDataSet *DataSet);
    // The mail's posts and their apply in one server transaction (its own,
    // unless the caller holds one), with the audit records the posts write:
    // `posta` appends or edits and posts the rows of `cds`, then all of its
    // changes are applied, all or none. When the apply refuses a row the
    // transaction is undone before the dataset's reconcile handler runs, so
    // no record stays of a change that was not stored, and the refused
    // changes stay in the change log for the caller; gives the number of
    // refused rows. Anything `posta` or the apply raises undoes the
    // transaction and reaches the caller. In the caller's transaction
    // nothing is committed or undone here: a refusal is the caller's to undo.
    int AplicaMensagens(TClientDataSet *cds, const std::function<void()> &posta);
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

    // ---- Parts selection and lookups (udmGeralBDSelPeca.cpp) ------------------------
    // Frees the promotion lists.
    void DataModuleDestroy(QObject *Sender);
    // Relays the module to the web client as a form question; its answer.
    int ShowModalVorn();
    // Rebuilds Promocoes and Validades from the promotions current on the
    // session's processing date.
    void cdsSelPecaBeforeOpen(TDataSet *DataSet);
    void cdsSelPecaAfterOpen(TDataSet *DataSet);
    // Per row: the interstate sharing surcharge, the origin policy and the
    // server's figures of the part. Server errors reach the caller.
    void cdsSelPecaCalcFields(TDataSet *DataSet);
    // The row just calculated shows its stored availability once; any other
    // display asks the server.
    void cdsSelPecaDISPONIVELGetText(TField *Sender, QString &Text, bool DisplayText);
    void cdsSelPecaPRC_CUSTOGetText(TField *Sender, QString &Text, bool DisplayText);
    void cdsRevendaAfterOpen(TDataSet *DataSet);
    void cdsRevendaDISPONIVELGetText(TField *Sender, QString &Text, bool DisplayText);
    void cdsAlternativaAfterOpen(TDataSet *DataSet);
    void cdsAlternativaDISPONIVELGetText(TField *Sender, QString &Text, bool DisplayText);
    void cdsKitConAfterOpen(TDataSet *DataSet);
    void cdsKitConDISPONIVELGetText(TField *Sender, QString &Text, bool DisplayText);
    void cdsDetPecaAfterOpen(TDataSet *DataSet);

    // ---- Cost, lot-cost and objective registers (udmGeralBDRegistros.cpp) ---------------
    // A row without its key is refused silently; otherwise the change is
    // audited in a transaction that the after-post ends with the apply, so
    // the record and the change stand or fall together.
    void cdscustoRentabilidadeAfterOpen(TDataSet *DataSet);
    void cdscustoRentabilidadeBeforePost(TDataSet *DataSet);
    void cdscustoRentabilidadeAfterPost(TDataSet *DataSet);
    void cdscustoRentabilidadeAfterCancel(TDataSet *DataSet);
    void cdscustoRentabilidadeBeforeDelete(TDataSet *DataSet);
    void cdscustoRentabilidadeAfterDelete(TDataSet *DataSet);
    void cdsCustoRentabilidadeLoteAfterOpen(TDataSet *DataSet);
    void cdsCustoRentabilidadeLoteBeforePost(TDataSet *DataSet);
    void cdsCustoRentabilidadeLoteAfterPost(TDataSet *DataSet);
    void cdsCustoRentabilidadeLoteAfterCancel(TDataSet *DataSet);
    void cdsCustoRentabilidadeLoteBeforeDelete(TDataSet *DataSet);
    void cdsCustoRentabilidadeLoteAfterDelete(TDataSet *DataSet);
    void cdsObjetivoDepartamentoAfterOpen(TDataSet *DataSet);
    void cdsObjetivoDepartamentoBeforePost(TDataSet *DataSet);
    void cdsObjetivoDepartamentoAfterPost(TDataSet *DataSet);
    void cdsObjetivoDepartamentoAfterCancel(TDataSet *DataSet);
    void cdsObjetivoDepartamentoBeforeDelete(TDataSet *DataSet);
    void cdsObjetivoDepartamentoAfterDelete(TDataSet *DataSet);

private:
    void LigaEventosSelPeca();
    void LigaEventosRegistros();
    // The register family: key check and audit, apply, undo.
    void RegistroBeforePost(TDataSet *DataSet, const QString &tabela, const QStringList &chave);
    void RegistroAfterPost(TDataSet *DataSet);
    void RegistroAfterCancel(TDataSet *DataSet);
    void RegistroAfterDelete(TDataSet *DataSet, const QString &tabela, const QStringList &chave);
    // Rolls back the transaction of a post that never reached its after-post.
    void DesfazPostagemPendente();
    // The same, only when that register's post holds the transaction.
    void DesfazPostagemDe(TDataSet *DataSet);
    // The register whose post holds a transaction of its own; null when none.
    TDataSet *FPostagemEmTransacao = nullptr;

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
