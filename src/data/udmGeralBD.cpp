/*
 * Builds the parts, mail and register datasets of the module, names their server providers and
 * parameters, and wires their events to this module's handlers. Once everything is wired, the
 * constructor binds the module to the shared connection, creates both server proxies and publishes
 * the instance. The first open of cdsRevenda or of either mail dataset runs PreparaCampos, which
 * builds persistent fields from three probe statements for all four prepared datasets or for none.
 * Mail changes are audited in their before-post and stored through AplicaMensagens inside one
 * transaction; deletes are copied before they happen and applied and audited afterwards.
 */
#include "udmGeralBD.h"

#include "AuditoriaCadastro.h"
#include "EDatabaseError.h"
#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TStringList.h"
#include "prxOmbril.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QList>
#include <QScopeGuard>

// Set only by the first module to finish its constructor and cleared only by that same module, so
// a second instance never replaces or clears the first.
TdmGeralBD *dmGeralBD = nullptr;

const char *const SondaAlternativa =
    "select PIA.EMPRESA, PIA.ITEM_ESTOQUE,        PIA.ITEM_ESTOQUE_REFERENCIADO,        "
    "PIA.COD_REFERENCIA_MBB,        PIE.ITEM_ESTOQUE_PUB, PIR.REVENDA,        "
    "PIE.PRECO_PUBLICO_ATUAL PRECO,        PIE.PRECO_ALTERNATIVO   from PEC_ITEM_ESTOQUE PIE,  "
    "      PEC_ITEM_ALTERNATIVO PIA  left join PEC_ITEM_REVENDA PIR ON (PIA.EMPRESA = "
    "PIR.EMPRESA AND        PIA.ITEM_ESTOQUE_REFERENCIADO = PIR.ITEM_ESTOQUE)  where "
    "PIA.EMPRESA = PIE.EMPRESA    and PIA.ITEM_ESTOQUE_REFERENCIADO = PIE.ITEM_ESTOQUE    and "
    "PIA.EMPRESA = 0    and PIA.ITEM_ESTOQUE = 0 ";

// The 'N' literal and the cast zeros give TEM_PROMOCAO, DISPONIVEL, PRECO_ACRESCIMO_PARTILHA and
// the other placeholders a typed column at a fixed place. PreparaCampos replaces the first three
// with calculated fields at those same places.
const char *const SondaSelPeca =
    "select case when PIE.DRT_MBB = 'S' then 'Sim' else 'Não' end DRT_MBB, "
    "       PIE.ITEM_ESTOQUE, PIE.ITEM_ESTOQUE_PUB, PIE.ITEM_EDICAO, PIE.DES_ITEM_ESTOQUE, "
    "       PIE.GRUPO_DESCONTO, PIE.ITEM_ESTOQUE_SUBSTITUTO, PIE.UNIDADE_MEDIDA, "
    "       PIE.UTILIZACAO_ITEM, PIE.PRECO_PUBLICO_ATUAL PRECO, PIE.PRECO_GARANTIA, "
    "       PIE.PRECO_GARANTIA_BALCAO, PIE.PRECO_BASE_GARANTIA, PIE.CLASSE_FABRICA, "
    "       PIE.PRECO_A_VISTA, PIE.GRUPO, PIE.DTA_DO_CADASTRO, PIE.QTD_EMBALAGEM, "
    "       NIE.QT_PEDIDO_MINIMO, PIE.CATEGORIA, PIE.ALIQUOTA_IPI, PIE.DTA_PRECO_ATUAL, "
    "       PIE.DEMANDA_DIARIA_GMB, PIE.ITEM_DE_FABRICA, PIE.ACRESCIMO_DESCONTO, PIE.IPI_VENDA, "
    "       PIE.FORNECEDOR, PIE.LOTE_ECONOMICO, PGR.GRUPO_DA_MONTADORA, PIE.PCT_DESCONTO_VENDA, "
    "       PGD.PCT_DESCONTO, PIE.PRECO_ALTERNATIVO, PIE.CANCEL_DISTRIB, "
    "       PIE.DTA_CANCEL_DISTRIB, PIE.SITUACAO, 'N' TEM_PROMOCAO, PIE.CANCELADO_FABRICA, "
    "       PIE.BASE_DA_TROCA, PIE.CODIGO_TRIBUTACAO_S, cast(0 as numeric(5,2)) MVA, "
    "       cast(0 as integer) NRO_DIAS, PIE.BASE_PIS, PIE.ITEM_RECON, PIE.BASE_COFINS, "
    "       PIRJ.CODIGO_ITEM_KOLBERN, PIE.LOTE_COMPRA, cast(0 as numeric(5,2)) DISPONIVEL, "
    "       cast(0 as numeric(11,2)) PRECO_ACRESCIMO_PARTILHA, "
    "       cast(0 as numeric(12,2)) QTD_PERTENCE_TERCEIROS, "
    "       cast(0 as numeric(12,2)) QTD_CLIENTE_CWS, "
    "       cast(0 as numeric(12,2)) QTD_ESTOQUE_PADRAO, "
    "       (select PIE2.ITEM_ESTOQUE_PUB from PEC_ITEM_ESTOQUE PIE2 "
    "         where PIE2.EMPRESA = PIE.EMPRESA "
    "           and PIE2.ITEM_ESTOQUE = (select min(PIA.ITEM_ESTOQUE_REFERENCIADO) "
    "                                      from PEC_ITEM_ALTERNATIVO PIA "
    "                                     where PIA.EMPRESA = PIE.EMPRESA "
    "                                       and PIA.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE)) "
    "           ITEM_PUB_REFERENCIADO, "
    "       PIE.PCT_PIS_IMPORTA, PIE.SUBSTITUIDO_VNR_FIAT, PIE.SUBSTITUIDO_CITROEN_PEUGEOT, "
    "       PIE.ORIGEM_PECA "
    "  from PEC_ITEM_ESTOQUE PIE "
    "  left join NIS_ITEM_ESTOQUE NIE "
    "    on (NIE.EMPRESA = PIE.EMPRESA and NIE.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE) "
    "  left join PEC_GRUPO_DESCONTO PGD "
    "    on (PGD.EMPRESA = PIE.EMPRESA and PGD.GRUPO_DESCONTO = PIE.GRUPO_DESCONTO) "
    "  left join PEC_GRUPO PGR on (PGR.MARCA = PIE.MARCA and PGR.GRUPO = PIE.GRUPO) "
    "  join PEC_ITEM_REVENDA PIRJ "
    "    on (PIRJ.EMPRESA = PIE.EMPRESA and PIRJ.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE) "
    " where PIE.ITEM_ESTOQUE = -1";

const char *const SondaMensagem = "select * from GER_MENSAGEM where DTA_MENSAGEM is null AND "
                                  "USUARIO_ORIGEM = -1 AND USUARIO_DESTINO = -1";

namespace
{

// The new dataset is a QObject child of dono, so it is destroyed together with the module. Its
// name and provider name are read as Latin-1.
template <class T> T *NovoDataSet(QObject *dono, const char *nome, const char *provedor)
{
    auto *ds = new T(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetProviderName(QString::fromLatin1(provedor));
    return ds;
}

} // namespace

TdmGeralBD::TdmGeralBD(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("dmGeralBD"));
    cdsRevenda = NovoDataSet<TClientDataSet>(this, "cdsRevenda", "dspRevenda");
    // The parameters are added by name only. The mail datasets below are the only ones here whose
    // parameters also get a type.
    cdsRevenda->Params().Add(QStringLiteral("Empresa"));
    cdsRevenda->Params().Add(QStringLiteral("Item_Estoque"));
    cdsDetPeca = NovoDataSet<TClientDataSet>(this, "cdsDetPeca", "dspDetPeca");
    for (const char *p : {"Empresa", "Revenda", "Item_Estoque"})
        cdsDetPeca->Params().Add(QLatin1String(p));
    cdsAlternativa = NovoDataSet<TClientDataSet>(this, "cdsAlternativa", "dspAlternativa");
    cdsAlternativa->Params().Add(QStringLiteral("Empresa"));
    cdsAlternativa->Params().Add(QStringLiteral("Item_Estoque"));
    cdsSelPeca = NovoDataSet<TClientDataSet>(this, "cdsSelPeca", "dspSelPeca");
    cdsKitCon = NovoDataSet<TClientDataSet>(this, "cdsKitCon", "dspKitCon");
    cdsKitCon->Params().Add(QStringLiteral("Empresa"));
    cdsKitCon->Params().Add(QStringLiteral("Kit"));
    cdsMensagemRec = NovoDataSet<TClientDataSet>(this, "cdsMensagemRec", "dspMensagemRec");
    cdsMensagemEnv = NovoDataSet<TClientDataSet>(this, "cdsMensagemEnv", "dspMensagemEnv");
    for (TClientDataSet *cds : {cdsMensagemRec, cdsMensagemEnv}) {
        // Both mail datasets are filtered by a start timestamp and a user number, so they share
        // one parameter layout.
        cds->Params().Add(QStringLiteral("DataIni"), ftTimeStamp);
        cds->Params().Add(QStringLiteral("Usuario"), ftBCD);
    }
    cdsPrecoRegiao = NovoDataSet<TClientDataSet>(this, "cdsPrecoRegiao", "");
    cdsObjetivoDepartamento =
        NovoDataSet<TClientDataSet>(this, "cdsObjetivoDepartamento", "dspObjetivoDepartamento");
    cdscustoRentabilidade =
        NovoDataSet<TClientDataSet>(this, "cdscustoRentabilidade", "dspCustoRentabilidade");
    cdsCustoRentabilidadeLote =
        NovoDataSet<TClientDataSet>(this, "cdsCustoRentabilidadeLote", "dspCustoRentabilidadeLote");
    sdsMensagemRec2 = NovoDataSet<TSQLDataSetVorn>(this, "sdsMensagemRec2", "dspMensagemRec2");
    sdsSelPeca2 = NovoDataSet<TSQLDataSetVorn>(this, "sdsSelPeca2", "dspSelPeca2");
    sdsItensPromo = NovoDataSet<TSQLDataSetVorn>(this, "sdsItensPromo", "dspItensPromo");
    sdsAux = NovoDataSet<TSQLDataSetVorn>(this, "sdsAux", "dspAux");

    // Only these three datasets build the persistent fields when they open. Any other dataset
    // relies on PreparaCampos having run, or on wiring made elsewhere.
    for (TClientDataSet *cds : {cdsRevenda, cdsMensagemRec, cdsMensagemEnv})
        cds->BeforeOpen = [this](TDataSet *d) { cdsPadraoBeforeOpen(d); };
    // Both mail datasets share the handlers named after the received mail. Each handler works only
    // on the DataSet it is passed, so one body serves both.
    for (TClientDataSet *cds : {cdsMensagemRec, cdsMensagemEnv}) {
        cds->AfterOpen = [this](TDataSet *d) { cdsMensagemRecAfterOpen(d); };
        cds->OnCalcFields = [this](TDataSet *d) { cdsMensagemRecCalcFields(d); };
        cds->BeforePost = [this](TDataSet *d) { cdsMensagemRecBeforePost(d); };
        cds->BeforeDelete = [this](TDataSet *d) { cdsMensagemRecBeforeDelete(d); };
        cds->AfterDelete = [this](TDataSet *d) { cdsMensagemRecAfterDelete(d); };
    }

    LigaEventosSelPeca();
    LigaEventosRegistros();

    // Runs last because SetaConexao binds the module's datasets, and those must already exist with
    // their events wired.
    DataModuleCreate(this);
    // Only once the module stands: a binding that raised leaves the unit
    // variable as it was.
    if (!dmGeralBD)
        dmGeralBD = this;
}

TdmGeralBD::~TdmGeralBD()
{
    // Runs first, while the connection module can still roll back the transaction of an unfinished
    // register post.
    DesfazPostagemPendente();
    DataModuleDestroy(this);
    // The proxies are released only after the lists are freed and any pending post is undone.
    xPbPecaSC.reset();
    xPbGeralBDSC.reset();
    if (dmGeralBD == this)
        dmGeralBD = nullptr;
}

void TdmGeralBD::DataModuleCreate(QObject *)
{
    // Nothing happens here apart from the binding.
    SetaConexao();
}

void TdmGeralBD::SetaConexao()
{
    // Binds the module to its provider on the connection. The proxy must exist before
    // CriadmServer, because xPbGeralBDSC is empty until CriaProxy runs.
    dmConexao->VinculaModulo(this, dmConexao->DSProviderdmGeralBD);
    CriaProxy();
    xPbGeralBDSC->CriadmServer();
    // Clearing the flag makes the next open of a dataset that calls PreparaCampos build the fields
    // again. The promotion lists are replaced with new empty ones, and the policy figures and
    // cached item values go back to zero.
    dtsspreparados = false;
    Promocoes = std::make_unique<TStringList>();
    Validades = std::make_unique<TStringList>();
    sPbValorizacao.clear();
    dPbPctPolitica1Gar = dPbPctPolitica2Gar = dPbPctPolitica3Gar = dPbPctPolitica4Gar = 0;
    iPvItemEstoque = 0;
    dPvDisponivel = 0;
    dPvPrecoCusto = 0;
    bPbUtilizaPoliticaItem = false;
    iPbDepartamento = 0;
}

void TdmGeralBD::CriaProxy()
{
    // Both proxies use the same DBX connection. Assigning a new one frees the proxy it replaces.
    xPbGeralBDSC =
        std::make_unique<TdmGeralBDServerClient>(dmConexao->SQLConnection->DBXConnection());
    xPbPecaSC = std::make_unique<TdmPecaServerClient>(dmConexao->SQLConnection->DBXConnection());
}

void TdmGeralBD::PreparaCampos()
{
    // After one successful build, each later open returns here at once.
    if (dtsspreparados)
        return;
    TdmGeral *g = dmGeral;
    // All four datasets get their fields or none does: a probe that fails
    // half-way (a lost connection, a server error) would otherwise leave
    // fields behind that the next attempt finds again ("Nome de campo
    // duplicado") for the rest of the session.
    TClientDataSet *const preparados[] = {cdsAlternativa, cdsSelPeca, cdsMensagemRec,
                                          cdsMensagemEnv};
    // Records, for each prepared dataset and in the order of preparados, the fields it already
    // had. The guard then removes only the fields this call added.
    QList<QList<TField *>> antes;
    for (TClientDataSet *cds : preparados) {
        QList<TField *> campos;
        for (int i = 0; i < cds->FieldCount(); ++i)
            campos << cds->Fields(i);
        antes << campos;
    }
    // Runs on any exception before dismiss. Each dataset's fields are walked from last to first,
    // so removing one never shifts a field still to be checked. For example, with 5 fields of
    // which 2 existed before, indices 4, 3 and 2 are removed.
    auto desfaz = qScopeGuard([&] {
        for (qsizetype d = 0; d < antes.size(); ++d) {
            TClientDataSet *cds = preparados[d];
            for (int i = cds->FieldCount() - 1; i >= 0; --i) {
                if (!antes[d].contains(cds->Fields(i)))
                    cds->RemoveField(cds->Fields(i));
            }
        }
    });
    // cdsAlternativa gets the template columns and then a calculated DISPONIVEL whose text comes
    // from its own OnGetText handler.
    g->PreparaCamposSds(QString::fromUtf8(SondaAlternativa), cdsAlternativa, false);
    g->IncluiCampoFloatCalculado(cdsAlternativa, QStringLiteral("DISPONIVEL"),
                                 QStringLiteral("###,###,##0.00"), QStringLiteral("Disponível"), 2);
    cdsAlternativa->FieldByName(QStringLiteral("DISPONIVEL"))->OnGetText =
        [this](TField *f, QString &t, bool d) { cdsAlternativaDISPONIVELGetText(f, t, d); };

    g->PreparaCamposSds(QString::fromUtf8(SondaSelPeca), cdsSelPeca, false);
    // The calculation writes the promotion flag, the availability and the
    // sharing surcharge of every row, and a dataset refuses writes to its
    // stored columns while it calculates: these three become calculated
    // fields in the template's places (the packet's zeros stay unread).
    const struct {
        const char *nome;
        bool texto;
    } calculados[] = {
        {"TEM_PROMOCAO", true}, {"DISPONIVEL", false}, {"PRECO_ACRESCIMO_PARTILHA", false}};
    for (const auto &c : calculados) {
        const QString nome = QLatin1String(c.nome);
        TField *dado = cdsSelPeca->FieldByName(nome);
        // The index is read before the removal. If DISPONIVEL sat at index 50, the fields after it
        // shift down and its replacement is appended at the end; SetIndex(50) then moves it back
        // to the same place.
        const int posicao = dado->Index();
        cdsSelPeca->RemoveField(dado);
        if (c.texto)
            g->IncluiCampoStringCalculado(cdsSelPeca, nome, nome, 1);
        else
            g->IncluiCampoFloatCalculado(cdsSelPeca, nome, QString(), nome, 2);
        cdsSelPeca->FieldByName(nome)->SetIndex(posicao);
    }
    // These calculated fields are appended after every template column and carry their own display
    // formats and labels.
    g->IncluiCampoFloatCalculado(cdsSelPeca, QStringLiteral("PRECO_REAL"),
                                 QStringLiteral("###,###,##0.00"), QStringLiteral("Preço Real"), 2);
    g->IncluiCampoFloatCalculado(cdsSelPeca, QStringLiteral("PRC_CUSTO"),
                                 QStringLiteral("###,###,##0.00"), QStringLiteral("Preço Custo"),
                                 2);
    g->IncluiCampoFloatCalculado(cdsSelPeca, QStringLiteral("GIRO_IDEAL"),
                                 QStringLiteral("###,##0.00"), QStringLiteral("Giro"), 2);
    g->IncluiCampoFloatCalculado(cdsSelPeca, QStringLiteral("PRAZO_ENTREGA"),
                                 QStringLiteral("#####0"), QStringLiteral("Prazo"), 2);
    g->IncluiCampoStringCalculado(cdsSelPeca, QStringLiteral("CL_ABC123"), QStringLiteral("CL"), 2);
    // PRC_CUSTO's text is produced by its handler rather than by the format alone.
    cdsSelPeca->FieldByName(QStringLiteral("PRC_CUSTO"))->OnGetText =
        [this](TField *f, QString &t, bool d) { cdsSelPecaPRC_CUSTOGetText(f, t, d); };

    // The two mail datasets share the probe, still open for the second.
    g->PreparaCamposSds(QString::fromUtf8(SondaMensagem), cdsMensagemRec, false);
    // LIDA is filled in by cdsMensagemRecCalcFields. ENVIADOPOR below shows the LOGIN of the user
    // in the general module's user dataset whose USUARIO matches USUARIO_ORIGEM.
    g->IncluiCampoStringCalculado(cdsMensagemRec, QStringLiteral("LIDA"), QStringLiteral("Lida"),
                                  1);
    g->IncluiCampoStringLookUp(cdsMensagemRec, g->cdsUsuarioCon, QStringLiteral("ENVIADOPOR"),
                               QStringLiteral("De"), QStringLiteral("USUARIO_ORIGEM"),
                               QStringLiteral("USUARIO"), QStringLiteral("LOGIN"), 15);
    g->PreparaCamposSds(QString::fromUtf8(SondaMensagem), cdsMensagemEnv, true);
    g->IncluiCampoStringCalculado(cdsMensagemEnv, QStringLiteral("LIDA"), QStringLiteral("Lida"),
                                  1);
    // The sent-mail dataset looks up the recipient, through USUARIO_DESTINO, instead of the
    // sender.
    g->IncluiCampoStringLookUp(cdsMensagemEnv, g->cdsUsuarioCon, QStringLiteral("ENVIADOPARA"),
                               QStringLiteral("Para"), QStringLiteral("USUARIO_DESTINO"),
                               QStringLiteral("USUARIO"), QStringLiteral("LOGIN"), 15);
    // The guard is dismissed, and the flag set, only after all four datasets are complete. A
    // failure leaves the flag false, so the next open starts again from the earlier fields.
    desfaz.dismiss();
    dtsspreparados = true;
}

void TdmGeralBD::cdsPadraoBeforeOpen(TDataSet *)
{
    // Called on every open of the bound datasets. After the first build, the flag makes this
    // cheap.
    PreparaCampos();
}

void TdmGeralBD::cdsMensagemRecAfterOpen(TDataSet *DataSet)
{
    // The labels are set after the open because the fields exist by then.
    DataSet->FieldByName(QStringLiteral("ASSUNTO"))->SetDisplayLabel(QStringLiteral("Assunto"));
    DataSet->FieldByName(QStringLiteral("DTA_MENSAGEM"))
        ->SetDisplayLabel(QStringLiteral("Data/Hora"));
}

void TdmGeralBD::cdsMensagemRecCalcFields(TDataSet *DataSet)
{
    // Only a SITUACAO of exactly "N" counts as unread. Any other value, including an empty one,
    // shows LIDA as "S".
    const bool nova = DataSet->FieldByName(QStringLiteral("SITUACAO"))->AsString() == u"N";
    DataSet->FieldByName(QStringLiteral("LIDA"))
        ->SetAsString(nova ? QStringLiteral("N") : QStringLiteral("S"));
}

namespace
{

// The audit key of a mail row, in this order, is used for both posts and deletes.
const QStringList kChaveMensagem{QStringLiteral("DTA_MENSAGEM"), QStringLiteral("USUARIO_ORIGEM"),
                                 QStringLiteral("USUARIO_DESTINO")};

} // namespace

void TdmGeralBD::cdsMensagemRecBeforePost(TDataSet *DataSet)
{
    // Audited here, into the transaction AplicaMensagens holds around the
    // posts and their apply.
    AuditaGravacao(DataSet, QStringLiteral("GER_MENSAGEM"), kChaveMensagem);
}

int TdmGeralBD::AplicaMensagens(TClientDataSet *cds, const std::function<void()> &posta)
{
    // The method opens its own transaction only when none is active. Otherwise the caller's
    // transaction is used and is never committed or rolled back here.
    const bool propria = !dmConexao->EmTransacao();
    if (propria && !dmConexao->IniciaTransacao())
        throw EDatabaseError(dmConexao->GetMensagemErro());
    // Tracks whether this call still owns an open transaction, which makes desfaz run only once.
    // Both the reconcile wrapper and the failure paths can call it.
    bool aberta = propria;
    const auto desfaz = [&] {
        if (!aberta)
            return;
        aberta = false;
        // The rollback is skipped when the connection no longer reports a transaction.
        if (dmConexao->EmTransacao())
            dmConexao->RollbackTransacao();
    };
    // A refused row ends the transaction before its handler runs: no user
    // waits on a dialog while the transaction holds the database's write
    // lock, and the records go with the refused change.
    TClientDataSet::TReconcileErrorEvent reconcilia = cds->OnReconcileError;
    // The caller's reconcile handler is put back on every exit, including exceptions.
    const auto devolve = qScopeGuard([&] { cds->OnReconcileError = reconcilia; });
    cds->OnReconcileError = [&](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                TReconcileAction &a) {
        desfaz();
        if (reconcilia)
            reconcilia(d, e, k, a);
    };
    int erros = 0;
    try {
        posta();
        // The apply runs inside the same transaction as the audit rows that posta's posts wrote.
        erros = cds->ApplyUpdates(0);
    } catch (...) {
        desfaz();
        throw;
    }
    // With refused rows, a still-open transaction is rolled back here. The wrapper has usually
    // done so already, which leaves aberta false. The refusal count is returned.
    if (erros > 0) {
        desfaz();
        return erros;
    }
    // Commits only a transaction this call opened; a commit that fails raises EDatabaseError.
    if (aberta) {
        aberta = false;
        if (!dmConexao->ComitaTransacao())
            throw EDatabaseError(dmConexao->GetMensagemErro());
    }
    return 0;
}

void TdmGeralBD::cdsMensagemRecBeforeDelete(TDataSet *DataSet)
{
    // The copy is taken before the row disappears. cdsLcDelete is one slot shared by every dataset
    // of the module, so each delete replaces the previous copy.
    cdsLcDelete = CopiaParaExclusao(DataSet);
}

void TdmGeralBD::cdsMensagemRecAfterDelete(TDataSet *DataSet)
{
    // The copy taken in the before-delete supplies the deleted row's key values to the audit.
    AplicaEAuditaExclusao(DataSet, cdsLcDelete.get(), QStringLiteral("GER_MENSAGEM"),
                          kChaveMensagem);
}

void TdmGeralBD::AtualizaSelPeca(double &pGiroIdeal, double &pPrecoReal, double &pPrecoCusto,
                                 double &pDisponivel, int &pPrazoEntrega, QString &pClABC123,
                                 QString &pTemPromocao, int pItemEstoque,
                                 int pItemEstoqueSubstituto, bool pPreco,
                                 const QString &pValorizacao, const QString &pPromocoes,
                                 double pPctPolitica1Gar, double pPctPolitica2Gar,
                                 double pPctPolitica3Gar, double pPctPolitica4Gar, double pValPreco,
                                 bool pUtilizaPoliticaItem, int pDepartamento,
                                 double dLcPctPoliticaOrigem)
{
    // The server fills the reference parameters (giro, prices, availability, term, class and
    // promotion flag) for the item given.
    xPbGeralBDSC->AtualizaSelPeca(pGiroIdeal, pPrecoReal, pPrecoCusto, pDisponivel, pPrazoEntrega,
                                  pClABC123, pTemPromocao, pItemEstoque, pItemEstoqueSubstituto,
                                  pPreco, pValorizacao, pPromocoes, pPctPolitica1Gar,
                                  pPctPolitica2Gar, pPctPolitica3Gar, pPctPolitica4Gar, pValPreco,
                                  pUtilizaPoliticaItem, pDepartamento, dLcPctPoliticaOrigem);
}

void TdmGeralBD::RetornaPercAcrePartilha(int pCFOP, const QString &pUFCliente,
                                         double &pPercAcrescimoPartilha)
{
    // The server writes the sharing surcharge percentage for the CFOP and the client's state into
    // pPercAcrescimoPartilha.
    xPbGeralBDSC->RetornaPercAcrePartilha(pCFOP, pUFCliente, pPercAcrescimoPartilha);
}
