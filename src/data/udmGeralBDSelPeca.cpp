/*
 * Supplies the part-selection dataset and the stock lookups beside it. Before each open, the
 * promotions in force on the processing date are loaded into Promocoes and Validades. After open,
 * the fields get their captions and masks. For each row the calc handler adds any interstate
 * sharing surcharge to the price and lets AtualizaSelPeca fill the real price, cost, stock,
 * delivery time, ABC class and promotion flag, leaving the item and stock in iPvItemEstoque and
 * dPvDisponivel for the DISPONIVEL text handler. The dealership, alternative and kit lookups
 * instead query the stock each time a DISPONIVEL cell is drawn, and LigaEventosSelPeca has to run
 * before any of these datasets opens.
 */
#include "udmGeralBD.h"

#include "FormatFloat.h"
#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TStringList.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmGeral.h"

namespace
{

// Display masks: quantities with three decimals, money with two, and percentages with two.
const QString kQuantidade = QStringLiteral("###,###,##0.000");
const QString kValor = QStringLiteral("###,###,##0.00");
const QString kPercentual = QStringLiteral("###,##0.00");

// Sets a field's grid caption and width; the field is fetched with FieldByName, so the dataset has
// to carry it.
void Rotula(TDataSet *DataSet, const char *campo, const char *rotulo, int largura)
{
    TField *f = DataSet->FieldByName(QLatin1String(campo));
    f->SetDisplayLabel(QString::fromUtf8(rotulo));
    f->SetDisplayWidth(largura);
}

void Formata(TDataSet *DataSet, std::initializer_list<const char *> campos, const QString &formato)
{
    for (const char *campo : campos)
        DataSet->FieldByName(QLatin1String(campo))->SetDisplayFormat(formato);
}

// The availability shown by the lookups other than the selection: a
// negative stock shows as none.
QString TextoDisponivel(double disponivel)
{
    // A stock of -1,5 shows as 0,000 and a stock of 2 shows as the quantity mask gives it; the
    // zero text is a literal with a decimal comma and does not pass through the mask.
    return disponivel < 0 ? QStringLiteral("0,000") : FormatFloat(kQuantidade, disponivel);
}

// Stock available for an item, as MovimentaItem answers the DISPONIVEL movement for the BALCAO or
// OFICINA option; the last argument goes as zero.
double Disponivel(int empresa, int revenda, int item, const QString &opcao)
{
    return dmGeral->MovimentaItem(empresa, revenda, item, QStringLiteral("DISPONIVEL"), opcao, 0);
}

} // namespace

// Only the handlers attached here run on these datasets; the lookup datasets get their DISPONIVEL
// text handlers later, from their own after-open.
void TdmGeralBD::LigaEventosSelPeca()
{
    cdsSelPeca->BeforeOpen = [this](TDataSet *d) { cdsSelPecaBeforeOpen(d); };
    cdsSelPeca->AfterOpen = [this](TDataSet *d) { cdsSelPecaAfterOpen(d); };
    cdsSelPeca->OnCalcFields = [this](TDataSet *d) { cdsSelPecaCalcFields(d); };
    cdsRevenda->AfterOpen = [this](TDataSet *d) { cdsRevendaAfterOpen(d); };
    cdsAlternativa->AfterOpen = [this](TDataSet *d) { cdsAlternativaAfterOpen(d); };
    cdsKitCon->AfterOpen = [this](TDataSet *d) { cdsKitConAfterOpen(d); };
    cdsDetPeca->AfterOpen = [this](TDataSet *d) { cdsDetPecaAfterOpen(d); };
}

// Both lists are released here; the selection's before-open uses them, so the selection must not
// open after this.
void TdmGeralBD::DataModuleDestroy(QObject *)
{
    Promocoes.reset();
    Validades.reset();
}

int TdmGeralBD::ShowModalVorn()
{
    return PerguntaFormWeb(this);
}

// PreparaCampos runs first, then both lists are emptied so that each open rebuilds them from the
// database.
void TdmGeralBD::cdsSelPecaBeforeOpen(TDataSet *)
{
    PreparaCampos();
    Promocoes->Clear();
    Validades->Clear();
    const QString data = DataPSql(Aplicacao->BancoDados(), Aplicacao->DataProcessamento().date());
    sdsItensPromo->Close();
    // The processing date fills %3 twice: a promotion counts when it starts on or before that date
    // and ends on or after it.
    sdsItensPromo->SetCommandText(
        QStringLiteral("select PROMOCAO, DEPARTAMENTOS_VALIDADE   from PEC_PROMOCAO  where "
                       "EMPRESA = %1   and REVENDA = %2   and DTA_INICIO <= %3   and DTA_FIM >= %3")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda())
            .arg(data));
    sdsItensPromo->Open();
    // Validades gets S or N for every promotion in query order, but Promocoes only gets the valid
    // ones, so the two lists do not line up by index: three promotions with the second one invalid
    // give S, N, S against two entries.
    for (sdsItensPromo->First(); !sdsItensPromo->Eof(); sdsItensPromo->Next()) {
        const bool valida = dmGeral->EncontrouCampo(
            sdsItensPromo->FieldByName(QStringLiteral("DEPARTAMENTOS_VALIDADE"))->AsString(),
            sPbDeptoPromo);
        Validades->Add(valida ? QStringLiteral("S") : QStringLiteral("N"));
        if (valida)
            Promocoes->Add(sdsItensPromo->FieldByName(QStringLiteral("PROMOCAO"))->AsString());
    }
    // Closed so that the calc handler can reuse sdsItensPromo for its fiscal-code query.
    sdsItensPromo->Close();
}

void TdmGeralBD::cdsSelPecaAfterOpen(TDataSet *DataSet)
{
    Rotula(DataSet, "ITEM_ESTOQUE_PUB", "Item Estoque", 22);
    Rotula(DataSet, "DES_ITEM_ESTOQUE", "Descrição", 40);
    Rotula(DataSet, "UNIDADE_MEDIDA", "UM", 3);
    Rotula(DataSet, "PRECO", "Preço", 15);
    Formata(DataSet, {"PRECO"}, kValor);
    // PRECO_REAL gets the same caption and money mask as PRECO, but only when the dataset carries
    // it.
    if (DataSet->FindField(QStringLiteral("PRECO_REAL"))) {
        Rotula(DataSet, "PRECO_REAL", "Preço", 15);
        Formata(DataSet, {"PRECO_REAL"}, kValor);
    }
    Rotula(DataSet, "ITEM_ESTOQUE_SUBSTITUTO", "Substituto", 10);
    Rotula(DataSet, "ITEM_PUB_REFERENCIADO", "Item Alternativo", 22);
    // PRECO_ALTERNATIVO, MVA and PRECO_ACRESCIMO_PARTILHA take the percentage mask along with the
    // two discounts.
    Formata(DataSet, {"DISPONIVEL", "PRECO_GARANTIA", "PRECO_A_VISTA"}, kValor);
    Formata(DataSet,
            {"PCT_DESCONTO", "PCT_DESCONTO_VENDA", "PRECO_ALTERNATIVO", "MVA",
             "PRECO_ACRESCIMO_PARTILHA"},
            kPercentual);
}

// Runs for each row that the grid computes. The cost, the item and the stock are written to
// members rather than locals, because the text handlers read them back afterwards.
void TdmGeralBD::cdsSelPecaCalcFields(TDataSet *DataSet)
{
    dPvPrecoCusto = 0;
    double dLcPctPartilha = 0;
    iPvItemEstoque = DataSet->FieldByName(QStringLiteral("ITEM_ESTOQUE"))->AsInteger();
    const TField *campoPreco = DataSet->FindField(QStringLiteral("PRECO"));
    // A dataset without PRECO starts from a price of 0 and tells AtualizaSelPeca so through
    // campoPreco == nullptr.
    double dLcPreco = campoPreco ? campoPreco->AsFloat() : 0;

    const int presenca = iPbIndicadorPresenca;
    // The sharing surcharge is looked up only for a client outside the dealership's state whose
    // presence indicator is 2, 3 or 9.
    if (sPbUFCLiente != Aplicacao->UFRevenda() &&
        (presenca == 2 || presenca == 3 || presenca == 9)) {
        const int cfo = dmGeral->RetornaCFO(
            Aplicacao->Empresa(), Aplicacao->Revenda(), sPbUFCLiente, sPbTipoTransacao,
            Aplicacao->Codigo_do_Cliente(),
            DataSet->FieldByName(QStringLiteral("CODIGO_TRIBUTACAO_S"))->AsInteger(), u'P',
            QString(), QString(), 0, 0);
        // sdsItensPromo, free again after the before-open, serves the IDENT_DESTINO lookup; when
        // the query gives no row, the destination stays empty.
        sdsItensPromo->Close();
        sdsItensPromo->SetCommandText(
            QStringLiteral("select IDENT_DESTINO   from FAT_CODFISCAL_OPERACAO  where EMPRESA = "
                           "%1   and REVENDA = %2   and CODFISCAL_OPERACAO = %3")
                .arg(Aplicacao->Empresa())
                .arg(Aplicacao->Revenda())
                .arg(cfo));
        sdsItensPromo->Open();
        const QString destino =
            sdsItensPromo->IsEmpty()
                ? QString()
                : sdsItensPromo->FieldByName(QStringLiteral("IDENT_DESTINO"))->AsString();
        sdsItensPromo->Close();
        // A fiscal code of -1, or a destination other than 2 or 3, leaves the price untouched; a
        // percentage of zero or less does the same.
        if (cfo != -1 && (destino == u"2" || destino == u"3")) {
            RetornaPercAcrePartilha(cfo, sPbUFCLiente, dLcPctPartilha);
            if (dLcPctPartilha > 0) {
                // With a price of 100,00 and 12 percent the price becomes 112,00; that value goes
                // both into PRECO_ACRESCIMO_PARTILHA and, as dLcPreco, into AtualizaSelPeca.
                dLcPreco = dLcPreco + dLcPreco * dLcPctPartilha / 100;
                DataSet->FieldByName(QStringLiteral("PRECO_ACRESCIMO_PARTILHA"))
                    ->SetAsFloat(dLcPreco);
            }
        }
    }

    const double dLcPctPoliticaOrigem = PctPoliticaOrigem(DataSet);

    double dLcGiroIdeal = 0, dLcPrecoReal = 0;
    int iLcPrazoEntrega = 0;
    QString sLcClABC123, sLcTemPromocao;
    // Every row starts from no stock: an answer that leaves the value alone
    // must not show the previous part's.
    dPvDisponivel = 0;
    // AtualizaSelPeca fills the first seven arguments; only the promotions found valid before open
    // reach it, through Promocoes->Text().
    AtualizaSelPeca(dLcGiroIdeal, dLcPrecoReal, dPvPrecoCusto, dPvDisponivel, iLcPrazoEntrega,
                    sLcClABC123, sLcTemPromocao, iPvItemEstoque,
                    DataSet->FieldByName(QStringLiteral("ITEM_ESTOQUE_SUBSTITUTO"))->AsInteger(),
                    campoPreco == nullptr, sPbValorizacao, Promocoes->Text(), dPbPctPolitica1Gar,
                    dPbPctPolitica2Gar, dPbPctPolitica3Gar, dPbPctPolitica4Gar, dLcPreco,
                    bPbUtilizaPoliticaItem, iPbDepartamento, dLcPctPoliticaOrigem);

    DataSet->FieldByName(QStringLiteral("GIRO_IDEAL"))->SetAsFloat(dLcGiroIdeal);
    // The delivery time is an integer stored through SetAsFloat.
    DataSet->FieldByName(QStringLiteral("PRAZO_ENTREGA"))->SetAsFloat(iLcPrazoEntrega);
    DataSet->FieldByName(QStringLiteral("CL_ABC123"))->SetAsString(sLcClABC123);
    DataSet->FieldByName(QStringLiteral("PRECO_REAL"))->SetAsFloat(dLcPrecoReal);
    DataSet->FieldByName(QStringLiteral("TEM_PROMOCAO"))->SetAsString(sLcTemPromocao);
    DataSet->FieldByName(QStringLiteral("DISPONIVEL"))->SetAsFloat(dPvDisponivel);
    // PRC_CUSTO is optional; its text shows 0,00 whenever the cost is not positive.
    if (TField *custo = DataSet->FindField(QStringLiteral("PRC_CUSTO")))
        custo->SetAsFloat(dPvPrecoCusto);
}

// When the row being drawn holds the item the last calc handled, the cached stock serves once and
// iPvItemEstoque drops to 0, so a later drawing of that row queries again. Otherwise menus 70200,
// 70730 and 70780 ask for the OFICINA stock, and any other menu asks for BALCAO. Here a negative
// stock shows as it is, unlike in the other lookups.
void TdmGeralBD::cdsSelPecaDISPONIVELGetText(TField *Sender, QString &Text, bool)
{
    const int item = Sender->DataSet()->FieldByName(QStringLiteral("ITEM_ESTOQUE"))->AsInteger();
    if (item == iPvItemEstoque) {
        Text = FormatFloat(kQuantidade, dPvDisponivel);
        iPvItemEstoque = 0;
        return;
    }
    const int menu = Aplicacao->UltimoMenuChamado();
    const QString opcao = menu == 70200 || menu == 70730 || menu == 70780
                              ? QStringLiteral("OFICINA")
                              : QStringLiteral("BALCAO");
    Text = FormatFloat(kQuantidade,
                       Disponivel(Aplicacao->Empresa(), Aplicacao->Revenda(), item, opcao));
}

void TdmGeralBD::cdsSelPecaPRC_CUSTOGetText(TField *Sender, QString &Text, bool)
{
    const double custo = Sender->AsFloat();
    // A cost of zero or below shows as the literal 0,00.
    Text = custo > 0 ? FormatFloat(kValor, custo) : QStringLiteral("0,00");
}

// The text handler is attached only when the opened dataset has a DISPONIVEL field.
void TdmGeralBD::cdsRevendaAfterOpen(TDataSet *DataSet)
{
    if (TField *f = DataSet->FindField(QStringLiteral("DISPONIVEL")))
        f->OnGetText = [this](TField *s, QString &t, bool d) {
            cdsRevendaDISPONIVELGetText(s, t, d);
        };
}

void TdmGeralBD::cdsRevendaDISPONIVELGetText(TField *Sender, QString &Text, bool)
{
    const TDataSet *ds = Sender->DataSet();
    Text = TextoDisponivel(Disponivel(ds->FieldByName(QStringLiteral("EMPRESA"))->AsInteger(),
                                      ds->FieldByName(QStringLiteral("REVENDA"))->AsInteger(),
                                      ds->FieldByName(QStringLiteral("ITEM_ESTOQUE"))->AsInteger(),
                                      QStringLiteral("BALCAO")));
}

void TdmGeralBD::cdsAlternativaAfterOpen(TDataSet *DataSet)
{
    if (TField *f = DataSet->FindField(QStringLiteral("DISPONIVEL")))
        f->OnGetText = [this](TField *s, QString &t, bool d) {
            cdsAlternativaDISPONIVELGetText(s, t, d);
        };
}

void TdmGeralBD::cdsAlternativaDISPONIVELGetText(TField *Sender, QString &Text, bool)
{
    const TDataSet *ds = Sender->DataSet();
    // Alternative parts ask for the stock of the referenced item, not of the row's ITEM_ESTOQUE.
    Text = TextoDisponivel(
        Disponivel(ds->FieldByName(QStringLiteral("EMPRESA"))->AsInteger(),
                   ds->FieldByName(QStringLiteral("REVENDA"))->AsInteger(),
                   ds->FieldByName(QStringLiteral("ITEM_ESTOQUE_REFERENCIADO"))->AsInteger(),
                   QStringLiteral("BALCAO")));
}

void TdmGeralBD::cdsKitConAfterOpen(TDataSet *DataSet)
{
    if (TField *f = DataSet->FindField(QStringLiteral("DISPONIVEL")))
        f->OnGetText = [this](TField *s, QString &t, bool d) {
            cdsKitConDISPONIVELGetText(s, t, d);
        };
}

void TdmGeralBD::cdsKitConDISPONIVELGetText(TField *Sender, QString &Text, bool)
{
    const TDataSet *ds = Sender->DataSet();
    // Kits take the company from the row but the dealership from the session.
    Text = TextoDisponivel(Disponivel(
        ds->FieldByName(QStringLiteral("PK_EMPRESA"))->AsInteger(), Aplicacao->Revenda(),
        ds->FieldByName(QStringLiteral("IE_ITEM_ESTOQUE"))->AsInteger(), QStringLiteral("BALCAO")));
}

void TdmGeralBD::cdsDetPecaAfterOpen(TDataSet *DataSet)
{
    // These quantities take the two-decimal money mask, not kQuantidade.
    Formata(DataSet, {"QTD_PERTENCE_TERCEIROS", "QTD_ENTREGA_FUTURA", "QTD_VENDA_FUTURA"}, kValor);
}
