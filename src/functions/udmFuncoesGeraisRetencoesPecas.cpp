/*
 * Computes the income tax withheld on an invoice's parts, either one part at a time or for the
 * whole of an order, counter sale or request. Both routines read the part's category type through
 * the shared cdsAux, using the category expression and joins above. They then ask BuscaAliquotaIR
 * for the customer's rate for that type. cdsAux is closed before any rate look-up runs. The
 * per-item routine adds each base into the caller's running PBaseTotalIR. The per-total routine
 * groups the rows by category and adds up the tax of each group.
 */
#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "Exception.h"
#include "SqlQuote.h"
#include "StrToInt.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"

// Income tax withheld on the parts of an invoice. The rate of a part
// depends on its category type; the server gives it in percent for the
// customer and the type.

namespace
{

// The category type of a part: the fiscal classification's type when it
// has one, else the identification of the part's category. Null, empty and
// blank all count as none: the length test is false for each in either
// database (an empty text is null in one and of length 0 in the other).
const char *const kCategoriaSql =
    "(case when length(trim(PCF.TIPO_CATEGORIA)) > 0 then PCF.TIPO_CATEGORIA "
    "else PC.IDENTIFICACAO end)";

// The part's category and fiscal classification, joined to PIE.
const char *const kJuncoesCategoria =
    " left join PEC_CATEGORIA PC on PC.EMPRESA = PIE.EMPRESA and PC.CATEGORIA = PIE.CATEGORIA"
    " left join PEC_CLASS_FISCAL PCF on PCF.CLASSIFICACAO = PIE.POSICAO_FISCAL"
    " and PCF.COD_SEGMENTO_NCM = PIE.COD_SEGMENTO_NCM";

// Maps the first character of a category type to its description, so "PX" gives "PEÇAS" just as
// "P" does. An unknown letter or an empty type returns `atual`, which leaves the caller's
// description unchanged.
QString DescricaoCategoria(const QString &categoria, const QString &atual)
{
    // An empty text gives the code 0, which no case matches, so it falls to the default.
    switch (categoria.isEmpty() ? char16_t(0) : categoria.at(0).unicode()) {
    case u'A':
        return QStringLiteral("ACESSORIO");
    case u'C':
        return QStringLiteral("COMBUSTIVEL");
    case u'L':
        return QStringLiteral("LUBRIFICANTES");
    case u'O':
        return QStringLiteral("OUTROS");
    case u'P':
        return QStringLiteral("PEÇAS");
    case u'S':
        return QStringLiteral("SERVICO");
    case u'V':
        return QStringLiteral("VEICULO");
    default:
        return atual;
    }
}

} // namespace

// Tax of one part. The category comes from the stock item row, the rate from the customer and that
// category, and the base is the part's value, plus the retained ICMS when both flags are "S".
// Example at 1.5%: value 1000 and retained 50 with both flags give base 1050, tax 15.75 and 1050
// added to PBaseTotalIR. Otherwise the base is 1000 and the tax 15. Neither tax is rounded here.
// In the second case the base is rounded to cents but the tax uses the unrounded value.
void TdmFuncoesGerais::CalcularIrPecas_PorItem(
    const QString &PEmpresa, const QString & /*PTipoNota*/, const QString &PSomaICMSRetido,
    const QString &POrgaoPublico, int PProduto, int PCliente, double PValTotal,
    double PValIcmsRetido, QString &Pcategoria, QString &PDescCategoria, double &PBaseIRItem,
    double &PBaseTotalIR, double &PValorIrItem, double & /*PSomatorioIRItem*/,
    double &PAliquotaIRItem)
{
    // The company comes as text: only an integer reaches the statement.
    const int empresa = StrToInt(PEmpresa);
    // cdsAux is shared, so it is closed before its statement is replaced and opened again.
    cdsAux->Close();
    cdsAux->SetCommandText(QStringLiteral("select %1 TIPO from PEC_ITEM_ESTOQUE PIE%2"
                                          " where PIE.EMPRESA = %3 and PIE.ITEM_ESTOQUE = %4")
                               .arg(QLatin1String(kCategoriaSql), QLatin1String(kJuncoesCategoria))
                               .arg(empresa)
                               .arg(PProduto));
    cdsAux->Open();
    // With no stock item row for the company and product, the part counts as category "P".
    Pcategoria = cdsAux->IsEmpty() ? QStringLiteral("P")
                                   : cdsAux->FieldByName(QStringLiteral("TIPO"))->AsString();
    // Closed before BuscaAliquotaIR, which per the per-total routine must not run while cdsAux is
    // open.
    cdsAux->Close();

    // The look-up gives percent; dividing here keeps PAliquotaIRItem a fraction (1.5 becomes
    // 0.015), so the products below need no further /100.
    PAliquotaIRItem = BuscaAliquotaIR(PCliente, Pcategoria) / 100;
    // Only when both the retained-ICMS flag and the public-body flag are "S" does the retained
    // ICMS join the base, both for the item and for the running total.
    if (PSomaICMSRetido == u"S" && POrgaoPublico == u"S") {
        PBaseIRItem = PValTotal + PValIcmsRetido;
        PValorIrItem = PBaseIRItem * PAliquotaIRItem;
        PBaseTotalIR += PValTotal + PValIcmsRetido;
    } else {
        PBaseIRItem = ArredondaCasas(-2, PValTotal);
        PValorIrItem = PValTotal * PAliquotaIRItem;
        PBaseTotalIR += PValTotal;
    }
    // Runs last, so the description follows the category found above.
    PDescCategoria = DescricaoCategoria(Pcategoria, PDescCategoria);
}

// Tax of a whole document. PTipoNota picks the source: "O" a workshop order by number and service
// type, "B" a counter sale, "R" the requested parts of a contact. Company and dealership come from
// the session, not PEmpresa. PValorIrItem is written only when there are rows to tax.
void TdmFuncoesGerais::CalcularIrPecas_PorTotal(const QString & /*PEmpresa*/,
                                                const QString &PTipoNota,
                                                const QString &PTipoServicoS,
                                                const QString &PSomaICMSRetido,
                                                const QString &POrgaoPublico, int PIdentificador,
                                                int PCliente, double &PValorIrItem)
{
    // The retained ICMS is added to each row's value only in the "O" and "B" statements; "R" has
    // no such term.
    const bool somaRetido = PSomaICMSRetido == u"S" && POrgaoPublico == u"S";
    const QString categoria = QLatin1String(kCategoriaSql);
    const QString juncoes = QLatin1String(kJuncoesCategoria);
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();
    QString sql;
    // Value of a workshop part: quantity times price plus freight, insurance, packaging, financial
    // charges and IPI, less ICMS discount and discount. Rows whose SITUACAO is 'B' are left out; a
    // null SITUACAO is not 'B' and so stays.
    if (PTipoNota == u"O") {
        sql =
            QStringLiteral(
                "select %1 CATEGORIA,"
                " coalesce(OPO.QUANTIDADE, 0) * coalesce(OPO.PRECO_UNITARIO, 0)"
                " + coalesce(OPO.VAL_FRETE, 0) + coalesce(OPO.VAL_SEGURO, 0)"
                " + coalesce(OPO.VAL_EMBALAGEM, 0) + coalesce(OPO.VAL_ENCARGOS_FINANCEIROS, 0)"
                " + coalesce(OPO.VAL_IPI, 0) - coalesce(OPO.VAL_ICMS_DESCONTO, 0)"
                " - coalesce(OPO.VAL_DESCONTO, 0)%2 VALOR"
                " from OFI_PECA_OS OPO"
                " join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = OPO.EMPRESA"
                " and PIE.ITEM_ESTOQUE = OPO.ITEM_ESTOQUE"
                " join OFI_SOLICITACAO OS on OS.EMPRESA = OPO.EMPRESA and OS.REVENDA = OPO.REVENDA"
                " and OS.CONTATO = OPO.CONTATO and OS.NRO_SOLICITACAO = OPO.NRO_SOLICITACAO%3"
                " where OPO.EMPRESA = %4 and OPO.REVENDA = %5 and OPO.NRO_OS = %6"
                " and coalesce(OPO.SITUACAO, ' ') <> 'B' and OS.TIPO_SERVICO_OS = %7"
                " order by CATEGORIA")
                .arg(categoria,
                     somaRetido ? QStringLiteral(" + coalesce(OPO.VALOR_ICMS_RETIDO, 0)")
                                : QString(),
                     juncoes)
                .arg(empresa)
                .arg(revenda)
                .arg(PIdentificador)
                .arg(QuotedStr(PTipoServicoS));
    } else if (PTipoNota == u"B") {
        // PIdentificador is the counter sale's number here, and no service type filter applies.
        sql = QStringLiteral(
                  "select %1 CATEGORIA,"
                  " coalesce(PPB.VAL_TOTAL, 0) + coalesce(PPB.VAL_IPI, 0)"
                  " + coalesce(PPB.VAL_FRETE, 0) + coalesce(PPB.VAL_SEGURO, 0)"
                  " + coalesce(PPB.VAL_EMBALAGEM, 0) + coalesce(PPB.VAL_ENCARGOS_FINANCEIROS, 0)"
                  " - coalesce(PPB.VAL_ICMS_DESCONTO, 0)%2 VALOR"
                  " from PEC_PECA_BALCAO PPB"
                  " join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = PPB.EMPRESA"
                  " and PIE.ITEM_ESTOQUE = PPB.ITEM_ESTOQUE%3"
                  " where PPB.EMPRESA = %4 and PPB.REVENDA = %5 and PPB.ATENDE_BALCAO = %6"
                  " order by CATEGORIA")
                  .arg(categoria,
                       somaRetido ? QStringLiteral(" + coalesce(PPB.VALOR_ICMS_RETIDO, 0)")
                                  : QString(),
                       juncoes)
                  .arg(empresa)
                  .arg(revenda)
                  .arg(PIdentificador);
    } else if (PTipoNota == u"R") {
        // PIdentificador is the contact here. Rows are ordered by item, not category, so one
        // category may form several runs below. The total is the same, since each run uses that
        // category's rate.
        sql =
            QStringLiteral(
                "select %1 CATEGORIA,"
                " coalesce(OPS.QUANTIDADE, 0) * coalesce(OPS.PRECO_UNITARIO, 0) VALOR"
                " from OFI_PECA_SOLICITADA OPS"
                " join OFI_SOLICITACAO OS on OS.EMPRESA = OPS.EMPRESA and OS.REVENDA = OPS.REVENDA"
                " and OS.CONTATO = OPS.CONTATO and OS.NRO_SOLICITACAO = OPS.NRO_SOLICITACAO"
                " join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = OPS.EMPRESA"
                " and PIE.ITEM_ESTOQUE = OPS.ITEM_ESTOQUE%2"
                " where OPS.EMPRESA = %3 and OPS.REVENDA = %4 and OS.CONTATO = %5"
                " and OS.TIPO_SERVICO_OS = %6"
                " order by OPS.ITEM_ESTOQUE")
                .arg(categoria, juncoes)
                .arg(empresa)
                .arg(revenda)
                .arg(PIdentificador)
                .arg(QuotedStr(PTipoServicoS));
    } else {
        // Nothing to read for another kind: say so rather than open an
        // empty statement.
        throw Exception(
            QStringLiteral("Tipo de nota '%1' inválido para o cálculo do IR das peças (use O, B "
                           "ou R)")
                .arg(PTipoNota));
    }

    // Read every row first: the rate look-ups must not run while cdsAux
    // is open, as another routine may use it.
    QList<QPair<QString, double>> linhas;
    // All rows are copied out and cdsAux is closed before the loop that calls BuscaAliquotaIR.
    cdsAux->Close();
    cdsAux->SetCommandText(sql);
    cdsAux->Open();
    for (cdsAux->First(); !cdsAux->Eof(); cdsAux->Next())
        linhas.append({cdsAux->FieldByName(QStringLiteral("CATEGORIA"))->AsString(),
                       cdsAux->FieldByName(QStringLiteral("VALOR"))->AsFloat()});
    cdsAux->Close();

    double soma = 0;
    bool haSoma = false; // an earlier run has been added to soma
    QString atual;
    double valorAtual = 0;
    // Groups consecutive rows of one category and taxes each group when the next one starts.
    // Example: (A,100), (A,50), (P,200) at A 2% and P 1.5%. At i=2 the A group adds 150*2/100 = 3
    // to soma. After the loop, 200*1.5/100 = 3 is added, giving 6.
    for (int i = 0; i < linhas.size(); ++i) {
        const auto &[cat, valor] = linhas[i];
        if (i == 0 || cat == atual) {
            atual = cat;
            valorAtual += valor;
            continue;
        }
        soma += valorAtual * BuscaAliquotaIR(PCliente, atual) / 100;
        haSoma = true;
        atual = cat;
        valorAtual = valor;
    }
    // The last group is taxed only when its value is positive. With no rows, or with a single
    // non-positive group, PValorIrItem keeps whatever the caller passed in. Earlier groups are
    // added whatever their sign.
    if (!linhas.isEmpty() && valorAtual > 0)
        PValorIrItem = soma + valorAtual * BuscaAliquotaIR(PCliente, atual) / 100;
    else if (haSoma)
        // The last run has no value, but the earlier runs' tax stands.
        PValorIrItem = soma;
}
