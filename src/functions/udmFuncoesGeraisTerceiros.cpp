/*
 * Builds the SQL text of two parts-stock reports: parts held for third parties, and the
 * dealership's parts held by third parties. Filtros checks every caller argument once into a
 * TFiltros, throwing std::invalid_argument on bad input before any text is built. Each builder
 * then writes its branches as lambdas over those filters and the shared join and column helpers,
 * and unites them. MontaSQLQtdPecasTerceiros keeps in member fields the list of transactions that
 * move no stock, with the company, dealership and session it was read for. It reads the list again
 * through ObtemTransacoesNaoConsiderar only when one of them changes.
 */
#include "udmFuncoesGerais.h"

#include "SqlQuote.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QDate>
#include <QRegularExpression>

#include <stdexcept>

// The statements of the parts inventory reports for stock held for and by
// third parties. Lists and dates arrive as SQL text from the report
// screens, so each is read back and written again (numbers as numbers,
// brands through QuotedStr, dates only when they are date literals of the
// session's database kind): nothing a caller passes reaches the statement
// unchecked except PAnoeMesTabela, which is program text by contract.

namespace
{

// [[noreturn]] lets ClausulaNumeros end inside its catch with no return after it; every refusal
// surfaces as std::invalid_argument carrying the message.
[[noreturn]] void Recusa(const QString &motivo)
{
    throw std::invalid_argument(motivo.toStdString());
}

// "<coluna> in (...)" of a list of whole numbers; an empty list or a piece
// that is no number is refused.
QString ClausulaNumeros(const QString &coluna, const QString &lista, const QString &oQue)
{
    // A blank list is refused before the clause builder sees it.
    if (lista.trimmed().isEmpty())
        Recusa(QStringLiteral("Lista de %1 vazia.").arg(oQue));
    try {
        // Any std::invalid_argument from the builder becomes a refusal naming the whole list;
        // other exceptions pass through unchanged.
        return MontaClausulaListaOperador(coluna, lista, QStringLiteral("in"), 0, false);
    } catch (const std::invalid_argument &) {
        Recusa(QStringLiteral("Lista de %1 inválida: [%2]").arg(oQue, lista));
    }
}

// The text of a date literal of the session's database kind, trimmed;
// empty stays empty; anything else is refused.
QString LiteralData(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return t;
    // The literal form depends on the session's database: Oracle only when the application object
    // exists and its database name, trimmed, equals ORACLE in any case.
    const bool oracle =
        Aplicacao && Aplicacao->BancoDados().trimmed().compare(u"ORACLE", Qt::CaseInsensitive) == 0;
    // Oracle form: TO_DATE('DD/MM/YYYY','DD/MM/YYYY'), optionally with " HH:MM:SS" in the text and
    // " HH24:MI:SS" in the format. Each optional part is matched on its own, so the agreement test
    // below is needed.
    static const QRegularExpression reOracle(
        QStringLiteral("^TO_DATE\\('(\\d{2})/(\\d{2})/(\\d{4})(?: (\\d{2}):(\\d{2}):(\\d{2}))?',"
                       "'DD/MM/YYYY(?: HH24:MI:SS)?'\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Other databases: a quoted year, month and day, each hyphen optional on its own, with an
    // optional "T" and time.
    static const QRegularExpression reOutro(
        QStringLiteral("^'(\\d{4})-?(\\d{2})-?(\\d{2})(?:T(\\d{2}):(\\d{2}):(\\d{2}))?'$"));
    const QRegularExpressionMatch m = (oracle ? reOracle : reOutro).match(t);
    bool ok = m.hasMatch();
    if (ok) {
        // The capture groups differ by form: Oracle captures day first and year third, the other
        // form year first and day third; the month is group 2 in both.
        const int dia = m.captured(oracle ? 1 : 3).toInt();
        const int mes = m.captured(2).toInt();
        const int ano = m.captured(oracle ? 3 : 1).toInt();
        // The time and the format must agree: both present or both absent.
        const bool comHora = !m.captured(4).isEmpty();
        // A time in the text with no HH24 in the format, or HH24 with no time, matches the pattern
        // but is refused here.
        if (oracle && comHora != t.contains(u"HH24", Qt::CaseInsensitive))
            ok = false;
        // The pattern takes any two digits, so hour 24 or minute 60 would pass it; these bounds
        // refuse them.
        if (comHora && (m.captured(4).toInt() > 23 || m.captured(5).toInt() > 59 ||
                        m.captured(6).toInt() > 59))
            ok = false;
        // QDate rejects what the digits alone allow: month 13, day 00, or day 31 of month 02.
        ok = ok && QDate(ano, mes, dia).isValid();
    }
    if (!ok)
        Recusa(QStringLiteral("Data inválida em filtro SQL: [%1]").arg(texto));
    // Returns the trimmed literal, while the refusal message quotes the text as given.
    return t;
}

// The item-per-dealership table with its alias PIR; empty gives the
// dealership's own table.
QString TabelaPIR(const QString &PTabela)
{
    // A blank table name gives the default table. Any other name must be a single identifier,
    // optionally with a prefix before a dot, followed by the alias PIR in any case.
    if (PTabela.trimmed().isEmpty())
        return QStringLiteral(" PEC_ITEM_REVENDA PIR ");
    static const QRegularExpression re(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_$#]*(?:\\.[A-Za-z_][A-Za-z0-9_$#]*)?\\s+PIR\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!re.match(PTabela).hasMatch())
        Recusa(QStringLiteral("Tabela inválida em filtro SQL: [%1]").arg(PTabela));
    // Padded on both sides because the callers insert it between "left join" and "on" with no
    // blanks of their own ("left join%1on").
    return u' ' + PTabela.trimmed() + u' ';
}

// The checked arguments every branch shares.
struct TFiltros {
    QString empresa;      // the company, written as a number
    QString revendas;     // "<col> in (...)" builder input, already checked
    // Kept as given and rebuilt into a clause on each use, against the column the branch needs.
    QString revendaLista; // the dealership list as given, checked
    QString dataInicial;  // literal or empty
    QString dataFinal;    // literal or empty
    QString grupos, marcas;
    QString tabela; // " <table> PIR "
    // Concatenated as is, straight after the dealership condition, so it has to bring its own
    // leading connective.
    QString anoMes; // program text, empty with the default table
    // An item below 1 means no exact item; 0 in pItem or uItem means no lower or upper bound.
    int item = 0, pItem = 0, uItem = 0;
    QString pecas;

    // Both dates are needed for a date range. One date alone counts as none here, though some
    // branches still use the final date by itself.
    bool ComDatas() const { return !dataInicial.isEmpty() && !dataFinal.isEmpty(); }

    QString Revendas(const QString &coluna) const
    {
        // Builds the clause anew on each call. Filtros makes one probe call, so a bad list has
        // already been refused by then and later calls do not throw.
        return ClausulaNumeros(coluna, revendaLista, QStringLiteral("revendas"));
    }

    // The exact item or the item list on `coluna`.
    QString Itens(const QString &coluna) const
    {
        QString s;
        // The exact item and the list can both apply; they are joined with "and", so a row must
        // satisfy both.
        if (item >= 1)
            s += QStringLiteral(" and %1 = %2").arg(coluna).arg(item);
        if (!pecas.trimmed().isEmpty())
            s += QStringLiteral(" and (") + MontaClausulaIn(coluna, pecas, 900, false) + u')';
        return s;
    }

    // Group and brand lists (when groups are given) and the item range, on
    // the item row `pie` and the item column `coluna`.
    QString GruposMarcasFaixa(const QString &pie, const QString &coluna) const
    {
        QString s;
        // Brands are only filtered together with groups: brands given without groups are ignored.
        if (!grupos.trimmed().isEmpty()) {
            s += QStringLiteral(" and ") +
                 ClausulaNumeros(pie + QStringLiteral(".GRUPO"), grupos, QStringLiteral("grupos"));
            if (!marcas.trimmed().isEmpty())
                s += QStringLiteral(" and ") +
                     MontaClausulaListaOperador(pie + QStringLiteral(".MARCA"), marcas,
                                                QStringLiteral("in"), 0, true);
        }
        // Each bound stands alone. With pItem 100 and uItem 0 the result is " and <coluna> >=
        // 100".
        if (pItem != 0)
            s += QStringLiteral(" and %1 >= %2").arg(coluna).arg(pItem);
        if (uItem != 0)
            s += QStringLiteral(" and %1 <= %2").arg(coluna).arg(uItem);
        return s;
    }
};

// Checks each argument once, in order: company, dealership list, dates, groups, table and item
// list. A bad one throws before any statement is built. The calls on the columns "R", "G" and "I"
// only probe the lists; their results are discarded.
TFiltros Filtros(int pEmpresa, const QString &pRevenda, int pItemEstoque,
                 const QString &pDataInicial, const QString &pDataFinal, const QString &PGrupos,
                 const QString &PMarcas, int PPItem, int PUItem, const QString &PTabela,
                 const QString &PAnoeMesTabela, const QString &sPfPecas)
{
    TFiltros f;
    f.empresa = QString::number(pEmpresa);
    f.revendaLista = pRevenda;
    // The probe's result is dropped; only its throwing matters.
    f.Revendas(QStringLiteral("R")); // refuses a bad list now
    f.dataInicial = LiteralData(pDataInicial);
    f.dataFinal = LiteralData(pDataFinal);
    f.grupos = PGrupos;
    f.marcas = PMarcas;
    if (!PGrupos.trimmed().isEmpty())
        ClausulaNumeros(QStringLiteral("G"), PGrupos, QStringLiteral("grupos"));
    f.tabela = TabelaPIR(PTabela);
    // The period condition belongs to a caller-given history table.
    f.anoMes = PTabela.trimmed().isEmpty() ? QString() : PAnoeMesTabela;
    f.item = pItemEstoque;
    f.pItem = PPItem;
    f.uItem = PUItem;
    f.pecas = sPfPecas;
    if (!sPfPecas.trimmed().isEmpty())
        MontaClausulaIn(QStringLiteral("I"), sPfPecas, 900, false);
    return f;
}

// An invoice header FMC joined to its lines `a` on the six key columns.
QString ChavesNota(const QString &a, const QString &c = QStringLiteral("FMC"))
{
    // %1 is the lines' alias and %2 the header's. ChavesNota("FMI3", "FMC3") gives "FMC3.EMPRESA =
    // FMI3.EMPRESA and FMC3.REVENDA = FMI3.REVENDA ..." for all six columns.
    return QStringLiteral("%2.EMPRESA = %1.EMPRESA and %2.REVENDA = %1.REVENDA "
                          "and %2.NUMERO_NOTA_FISCAL = %1.NUMERO_NOTA_FISCAL "
                          "and %2.SERIE_NOTA_FISCAL = %1.SERIE_NOTA_FISCAL "
                          "and %2.TIPO_TRANSACAO = %1.TIPO_TRANSACAO "
                          "and %2.CONTADOR = %1.CONTADOR")
        .arg(a, c);
}

// Goods of third parties ('P', 'R') or a simple shipment without stock
// movement ('N' with a fiscal operation flagged SIMPLES_REMESSA_FCA).
const char *const kRegraTransacao =
    "   and (FTT.SUBTIPO_TRANSACAO in ('P','R') or "
    "(FTT.SUBTIPO_TRANSACAO = 'N' and CFO.SIMPLES_REMESSA_FCA = 'S'))\n";

// The item's columns shared by the branches of the held-by-third-parties
// statement, from the item row `pie`.
QString ColunasItemTerceiros(const QString &pie)
{
    // One list of item columns, so every branch that uses it selects the same columns in the same
    // order.
    return QStringLiteral("%1.ITEM_ESTOQUE_PUB, %1.ITEM_EDICAO, %1.DES_ITEM_ESTOQUE, "
                          "%1.UNIDADE_MEDIDA, %1.POSICAO_FISCAL, %1.COD_EAN_GTIN, "
                          "%1.COD_EAN_TRIB_GTIN")
        .arg(pie);
}

} // namespace

// Reads the blank-separated transaction list of the session's company and dealership and returns
// it as a comma-separated list of quoted values. A blank or missing parameter gives an empty text,
// and the caller then adds no branch for it.
QString TdmFuncoesGerais::ObtemTransacoesNaoConsiderar()
{
    const QString valor = dmConexao->ExecutaSQLString(
        QStringLiteral("select TRANSACOES_NAO_MOVIMENTA from PEC_PARAMETRO "
                       "where EMPRESA = %1 and REVENDA = %2")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda()));
    QStringList palavras;
    // One field more than there are blanks: "A  B" has two blanks, so it gives three fields, the
    // middle one empty.
    const int campos = int(valor.count(u' ')) + 1;
    for (int i = 1; i <= campos; ++i) {
        const QString palavra = ExtraiCampo(valor, i, u' ');
        // Words become SQL text values, so they go through the quoting
        // helper; runs of blanks give no empty words.
        if (!palavra.isEmpty())
            palavras << QuotedStr(palavra);
    }
    // The result goes straight into "in (...)"; with no words it is empty.
    return palavras.join(u',');
}

// Rows of parts held for third parties: finished invoice lines, and with PBalcao also the
// free-description lines of counter invoices, appended with union all. pMostrarPT "P" turns the
// items branch into a list of open entries. Each entry then shows only its quantity not yet given
// back, and the group, brand and range filters apply only in that mode.
QString TdmFuncoesGerais::MontaSQLQtdPecasPertenceTerceiros(
    int pEmpresa, const QString &pRevenda, int pItemEstoque, const QString &pDataInicial,
    const QString &pDataFinal, const QString &pMostrarPT, const QString &PGrupos,
    const QString &PMarcas, int PPItem, int PUItem, const QString &PTabela,
    const QString &PAnoeMesTabela, const QString &sPfPecas, bool PBalcao)
{
    const TFiltros f = Filtros(pEmpresa, pRevenda, pItemEstoque, pDataInicial, pDataFinal, PGrupos,
                               PMarcas, PPItem, PUItem, PTabela, PAnoeMesTabela, sPfPecas);
    const bool pt = pMostrarPT == u"P";
    // Exits carry a negative quantity and entries a positive one, so summing a part's rows nets
    // its movements.
    const QString assinada =
        QStringLiteral("(case when FTT.TIPO = 'S' then -%1.QUANTIDADE else %1.QUANTIDADE end)");
    // What exits of goods of third parties have already given back of this
    // entry's item.
    const QString devolvida =
        QStringLiteral(
            "coalesce((select sum(FMI3.QUANTIDADE)\n"
            "            from FAT_MOVIMENTO_CAPA FMC3\n"
            "           inner join FAT_MOVIMENTO_ITEM FMI3 on %1\n"
            "           inner join FAT_TIPO_TRANSACAO FTT3 on FTT3.TIPO_TRANSACAO = "
            "FMC3.TIPO_TRANSACAO\n"
            "           where FMC3.EMPRESA = FMC.EMPRESA and FMC3.REVENDA = FMC.REVENDA\n"
            "             and FMI3.ITEM_ESTOQUE = FMI.ITEM_ESTOQUE\n"
            "             and FMC3.STATUS = 'F' and FTT3.TIPO = 'S'\n"
            "             and FTT3.SUBTIPO_TRANSACAO in ('P','R')\n"
            "             and FMC3.FATOPERACAO_ORIGINAL_PT = FMC.FATOPERACAO), 0)")
            .arg(ChavesNota(QStringLiteral("FMI3"), QStringLiteral("FMC3")));
    // Both branches come from one template, so their column lists, duplicate names included, line
    // up for union all. Only the alias of the lines (FMI or FMDL) and of the item row (PIE or
    // PIE2) differ. In the counter branch PEDIDO is null and the fourth quantity column stays
    // signed, even in "P" mode.
    const auto ramo = [&](bool balcao) {
        const QString a = balcao ? QStringLiteral("FMDL") : QStringLiteral("FMI");
        const QString pie = balcao ? QStringLiteral("PIE2") : QStringLiteral("PIE");
        const QString q = assinada.arg(a);
        QString s =
            QStringLiteral(
                "select FMC.DTA_ENTRADA_SAIDA, FMC.EMPRESA, FMC.REVENDA, FMC.NUMERO_NOTA_FISCAL,\n"
                "       FMC.TIPO_TRANSACAO, FMC.DTA_DOCUMENTO, %1 PEDIDO, %2 QUANTIDADE,\n"
                "       FMC.SERIE_NOTA_FISCAL, %3.ITEM_ESTOQUE, FMC.TIPO_TRANSACAO,\n"
                "       PIR.BASE_ICMS_RETIDO, PIR.VAL_ICMS_RETIDO, %4 QUANTIDADE, FTT.TIPO,\n"
                "       %2 QUANTIDADE_TOTAL, FCL.NOME, %3.MARCA, %3.GRUPO, %3.UNIDADE_MEDIDA,\n"
                "       cast(GRP.DES_GRUPO as varchar(50)) DES_GRUPO, FMC.NUMERO_NOTA_FISCAL,\n"
                "       FCL.CLIENTE, %5, %6.VAL_TOTAL_NOTA_ITEM, 0 CLIENTE_NF,\n"
                "       (select PCF.CEST from PEC_CLASS_FISCAL PCF\n"
                "         where PCF.CLASSIFICACAO = %3.POSICAO_FISCAL\n"
                "           and PCF.COD_SEGMENTO_NCM = %3.COD_SEGMENTO_NCM) CEST,\n"
                "       %3.CEST CEST_ITEM, GCT.ORIGEM ORIGEM_CST, GCT.CODIGO_CST,\n"
                "       GCT.SUBSTITUICAO, GCT.OPERACAO_FISCAL, FMC.REVENDA\n")
                .arg(balcao ? QStringLiteral("null") : QStringLiteral("FMI.PEDIDO"), q, pie,
                     pt && !balcao ? QStringLiteral("(FMI.QUANTIDADE - ") + devolvida + u')' : q,
                     ColunasItemTerceiros(pie), a);
        s += QStringLiteral("  from FAT_MOVIMENTO_CAPA FMC\n") +
             (balcao ? QStringLiteral(" inner join FAT_MOVIMENTO_DESC_LIVRE FMDL on ")
                     : QStringLiteral(" inner join FAT_MOVIMENTO_ITEM FMI on ")) +
             ChavesNota(a) +
             QStringLiteral("\n inner join FAT_TIPO_TRANSACAO FTT on FTT.TIPO_TRANSACAO = "
                            "FMC.TIPO_TRANSACAO\n");
        // Counter lines name the part by its public code, so the item row is matched on
        // ITEM_ESTOQUE_PUB. Invoice lines use the internal item number.
        if (balcao)
            s += QStringLiteral(" inner join PEC_ITEM_ESTOQUE PIE2 on PIE2.EMPRESA = FMDL.EMPRESA "
                                "and PIE2.ITEM_ESTOQUE_PUB = FMDL.CODIGO_ITEM\n");
        else
            s += QStringLiteral(" inner join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = FMI.EMPRESA "
                                "and PIE.ITEM_ESTOQUE = FMI.ITEM_ESTOQUE\n");
        // PIR is looked up on the lines' company and dealership and the item row's number. The
        // customer join is inner, so a line whose customer row is missing drops out.
        s +=
            QStringLiteral(
                "  left join%1on PIR.EMPRESA = %2.EMPRESA and PIR.REVENDA = %2.REVENDA "
                "and PIR.ITEM_ESTOQUE = %3.ITEM_ESTOQUE\n"
                // A part without a group description or a tax code is still
                // a part held for a third party: as in the statement of the
                // parts in third parties' hands, both are looked up only.
                "  left join PEC_GRUPO GRP on GRP.MARCA = %3.MARCA and GRP.GRUPO = %3.GRUPO\n"
                " inner join FAT_CLIENTE FCL on FCL.CLIENTE = FMC.CLIENTE\n"
                "  left join GER_CODIGO_TRIBUTACAO GCT on GCT.EMPRESA = %2.EMPRESA "
                "and GCT.CODIGO_TRIBUTACAO = %3.CODIGO_TRIBUTACAO_S\n"
                "  left join FAT_CODFISCAL_OPERACAO CFO on CFO.EMPRESA = %2.EMPRESA "
                "and CFO.REVENDA = %2.REVENDA and CFO.CODFISCAL_OPERACAO = %2.CODFISCAL_OPERACAO\n")
                .arg(f.tabela, a, pie);
        // Only finished invoices; the period text follows the dealership clause directly.
        s += QStringLiteral(" where FMC.EMPRESA = %1\n   and %2\n   and FMC.STATUS = 'F'")
                 .arg(f.empresa, f.Revendas(QStringLiteral("FMC.REVENDA"))) +
             f.anoMes + u'\n';
        // The counter branch keeps exits only; the items branch keeps only invoices that feed the
        // fiscal books.
        if (balcao)
            s += QStringLiteral("   and FTT.TIPO = 'S'\n");
        else
            s += QStringLiteral("   and FMC.INTEGRACAO_LIVRO_FISCAL = 'S'\n");
        s += QLatin1String(kRegraTransacao);
        s += f.Itens(pie + QStringLiteral(".ITEM_ESTOQUE"));
        // Only the final date bounds the rows, inclusive of that instant, so a part's movements up
        // to then all count. The initial date merely has to be present.
        if (f.ComDatas())
            s += QStringLiteral(" and FMC.DTA_ENTRADA_SAIDA <= ") + f.dataFinal;
        // In "P" mode the items branch keeps only entries not yet fully returned: with 10 entered
        // and 4 already given back, 4 < 10 holds and the row shows 6.
        if (pt) {
            if (!balcao)
                s += QStringLiteral("\n   and FTT.TIPO = 'E' and ") + devolvida +
                     QStringLiteral(" < FMI.QUANTIDADE");
            s += f.GruposMarcasFaixa(pie, pie + QStringLiteral(".ITEM_ESTOQUE"));
        }
        return s + u'\n';
    };
    // The counter branch is added only on request; "order by 1" sorts by the first column, the
    // movement date.
    QString sql = ramo(false);
    if (PBalcao)
        sql += QStringLiteral(" union all\n") + ramo(true);
    return sql + QStringLiteral(" order by 1");
}

// The dealership's parts in third parties' hands, as a union of branches that all share one column
// order. The branches are workshop parts sent on remittance invoices, exits listed in the
// parameter as moving no stock, transfers when asked for, and the warehouse stock of PAno/PMes.
// Being a plain union, it drops duplicate rows.
QString TdmFuncoesGerais::MontaSQLQtdPecasTerceiros(
    int pEmpresa, const QString &pRevenda, int pItemEstoque, const QString &pDataInicial,
    const QString &pDataFinal, const QString &PGrupos, const QString &PMarcas,
    const QString &PTabela, const QString &PAnoeMesTabela, int PAno, int PMes,
    bool PConsideraTransfTerceiros, int PPItem, int PUItem, const QString &sPfPecas)
{
    const TFiltros f = Filtros(pEmpresa, pRevenda, pItemEstoque, pDataInicial, pDataFinal, PGrupos,
                               PMarcas, PPItem, PUItem, PTabela, PAnoeMesTabela, sPfPecas);
    // The list is read for the session's company and dealership, so a
    // change of either, as well as of the arguments, reloads it.
    if (pEmpresa != FEmpresaA || pRevenda != FRevendaA || Aplicacao->Empresa() != FEmpresaSessaoA ||
        Aplicacao->Revenda() != FRevendaSessaoA) {
        // The member fields record what the list was read for, so the next call with the same
        // company, dealership and session skips the query.
        sPvTransacoes_Fora = ObtemTransacoesNaoConsiderar();
        FEmpresaA = pEmpresa;
        FRevendaA = pRevenda;
        FEmpresaSessaoA = Aplicacao->Empresa();
        FRevendaSessaoA = Aplicacao->Revenda();
    }

    // Shared pieces of every branch: the item columns, the closing item columns ending in the one
    // aliased CEST_ITEM, and the PIR, tax-code and fiscal-class joins.
    const QString itemPlano = ColunasItemTerceiros(QStringLiteral("PIE"));
    const QString fimItem =
        QStringLiteral("PIE.GRUPO, PIE.MARCA, GCT.SUBSTITUICAO, PCF.CEST, PIE.CEST");
    // %2 is the alias of the branch's own rows, whose company, dealership and item meet PIR. The
    // tax code and fiscal class always come from PIE.
    const QString juncoesItem =
        QStringLiteral("  left join%1on PIR.EMPRESA = %2.EMPRESA and PIR.REVENDA = %2.REVENDA "
                       "and PIR.ITEM_ESTOQUE = %2.ITEM_ESTOQUE\n"
                       "  left join GER_CODIGO_TRIBUTACAO GCT on GCT.EMPRESA = PIE.EMPRESA "
                       "and GCT.CODIGO_TRIBUTACAO = PIE.CODIGO_TRIBUTACAO_S\n"
                       "  left join PEC_CLASS_FISCAL PCF on PCF.CLASSIFICACAO = PIE.POSICAO_FISCAL "
                       "and PCF.COD_SEGMENTO_NCM = PIE.COD_SEGMENTO_NCM\n");
    // Evaluated at once on PIE.ITEM_ESTOQUE. Unlike the held-for-third-parties report, the group,
    // brand and range filters apply to every branch here.
    const QString filtrosItem = [&](const QString &coluna) {
        return f.Itens(coluna) + f.GruposMarcasFaixa(QStringLiteral("PIE"), coluna);
    }(QStringLiteral("PIE.ITEM_ESTOQUE"));

    // A part sent to the customer counts until a finished invoice of the
    // returning contact, dated up to the final date, brought it back.
    const QString naoRetornada =
        QStringLiteral("   and not exists (select 1 from FAT_MOVIMENTO_CAPA FMCR\n"
                       "                    where FMCR.EMPRESA = POS.EMPRESA\n"
                       "                      and FMCR.REVENDA = POS.REVENDA\n"
                       "                      and FMCR.CONTATO = POS.CONTATO_NF_RETORNO\n"
                       "                      and FMCR.STATUS = 'F'\n"
                       "                      and FMCR.DTA_ENTRADA_SAIDA <= %1)\n")
            .arg(f.dataFinal);
    // Workshop order parts whose remittance invoice, found by POS.CONTATO_NF_REMESSA, feeds the
    // fiscal books. The customer shown is the attendance contact's; CLIENTE_NF is the invoice's.
    // Quantities and values are summed per item, order, transaction, customer and invoice.
    const auto oficina = [&](const QString &periodo) {
        return QStringLiteral(
                   "select POS.ITEM_ESTOQUE, cast(POS.NRO_OS as varchar(7)) NRO_OS, "
                   "FMC.TIPO_TRANSACAO,\n"
                   "       sum(POS.QUANTIDADE) QUANTIDADE, sum(PIR.BASE_ICMS_RETIDO) "
                   "BASE_ICMS_RETIDO,\n"
                   "       sum(PIR.VAL_ICMS_RETIDO) VAL_ICMS_RETIDO, FCL.NOME, "
                   "FMC.DTA_ENTRADA_SAIDA,\n"
                   "       FMC.NUMERO_NOTA_FISCAL, FCL.CLIENTE, %1,\n"
                   "       sum(POS.PRECO_UNITARIO * POS.QUANTIDADE) VAL_TOTAL_NOTA_ITEM,\n"
                   "       FMC.CLIENTE CLIENTE_NF, %2 CEST_ITEM\n"
                   "  from OFI_PECA_OS POS\n"
                   " inner join OFI_ORDEM_SERVICO OOS on OOS.EMPRESA = POS.EMPRESA "
                   "and OOS.REVENDA = POS.REVENDA and OOS.NRO_OS = POS.NRO_OS\n"
                   " inner join OFI_ATENDIMENTO OAT on OAT.EMPRESA = OOS.EMPRESA "
                   "and OAT.REVENDA = OOS.REVENDA and OAT.CONTATO = OOS.CONTATO\n"
                   " inner join CAC_CONTATO CON on CON.EMPRESA = OAT.EMPRESA "
                   "and CON.REVENDA = OAT.REVENDA and CON.CONTATO = OAT.CONTATO\n"
                   " inner join FAT_CLIENTE FCL on FCL.CLIENTE = CON.CLIENTE\n"
                   " inner join FAT_MOVIMENTO_CAPA FMC on FMC.EMPRESA = POS.EMPRESA "
                   "and FMC.REVENDA = POS.REVENDA and FMC.CONTATO = POS.CONTATO_NF_REMESSA\n"
                   " inner join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = POS.EMPRESA "
                   "and PIE.ITEM_ESTOQUE = POS.ITEM_ESTOQUE\n")
                   .arg(itemPlano, fimItem) +
               juncoesItem.arg(f.tabela, QStringLiteral("POS")) +
               QStringLiteral(" where POS.EMPRESA = %1\n   and %2")
                   .arg(f.empresa, f.Revendas(QStringLiteral("POS.REVENDA"))) +
               f.anoMes + QStringLiteral("\n   and FMC.INTEGRACAO_LIVRO_FISCAL = 'S'\n") + periodo +
               filtrosItem +
               QStringLiteral("\n group by POS.ITEM_ESTOQUE, POS.NRO_OS, FMC.TIPO_TRANSACAO, "
                              "FCL.NOME, FMC.DTA_ENTRADA_SAIDA, FMC.NUMERO_NOTA_FISCAL, "
                              "FCL.CLIENTE, %1, FMC.CLIENTE, %2\n")
                   .arg(itemPlano, fimItem);
    };

    // Exits of the dealership's own parts that moved no stock or were
    // transferred, not sent with a workshop order and not reversed.
    const auto saidas = [&](const QString &regra) {
        // NRO_OS is empty and CLIENTE_NF is 0 here, keeping the columns in line with the workshop
        // branch. Whether the invoice must feed the fiscal books is left to `regra`.
        return QStringLiteral(
                   "select FMI.ITEM_ESTOQUE, '' NRO_OS, FMC.TIPO_TRANSACAO,\n"
                   "       sum(FMI.QUANTIDADE) QUANTIDADE, sum(PIR.BASE_ICMS_RETIDO) "
                   "BASE_ICMS_RETIDO,\n"
                   "       sum(PIR.VAL_ICMS_RETIDO) VAL_ICMS_RETIDO, FCL.NOME, "
                   "FMC.DTA_ENTRADA_SAIDA,\n"
                   "       FMC.NUMERO_NOTA_FISCAL, FCL.CLIENTE, %1,\n"
                   "       sum(FMI.VAL_TOTAL_NOTA_ITEM) VAL_TOTAL_NOTA_ITEM, 0 CLIENTE_NF, "
                   "%2 CEST_ITEM\n"
                   "  from FAT_MOVIMENTO_CAPA FMC\n"
                   " inner join FAT_MOVIMENTO_ITEM FMI on %3\n"
                   " inner join FAT_TIPO_TRANSACAO FTT on FTT.TIPO_TRANSACAO = "
                   "FMC.TIPO_TRANSACAO\n"
                   " inner join FAT_CLIENTE FCL on FCL.CLIENTE = FMC.CLIENTE\n"
                   " inner join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = FMI.EMPRESA "
                   "and PIE.ITEM_ESTOQUE = FMI.ITEM_ESTOQUE\n")
                   .arg(itemPlano, fimItem, ChavesNota(QStringLiteral("FMI"))) +
               juncoesItem.arg(f.tabela, QStringLiteral("FMI")) +
               QStringLiteral(" where FMC.EMPRESA = %1\n   and %2\n   and FMC.STATUS = 'F'")
                   .arg(f.empresa, f.Revendas(QStringLiteral("FMC.REVENDA"))) +
               f.anoMes + QStringLiteral("\n   and FTT.TIPO = 'S'\n") + regra +
               // Exits dated before the final date: one dated at the final
               // instant itself is not counted.
               (f.dataFinal.isEmpty()
                    ? QString()
                    : QStringLiteral("   and FMC.DTA_ENTRADA_SAIDA < ") + f.dataFinal + u'\n') +
               QStringLiteral(
                   "   and not exists (select 1 from OFI_PECA_OS POS2\n"
                   "                    where POS2.EMPRESA = FMC.EMPRESA\n"
                   "                      and POS2.REVENDA = FMC.REVENDA\n"
                   "                      and POS2.CONTATO_NF_REMESSA = FMC.CONTATO)\n"
                   "   and not exists (select 1 from FAT_MOVIMENTO_CAPA FMC2\n"
                   "                    where FMC2.EMPRESA = FMC.EMPRESA\n"
                   "                      and FMC2.FATOPERACAO_ORIGINAL = FMC.FATOPERACAO)") +
               filtrosItem +
               QStringLiteral("\n group by FMI.ITEM_ESTOQUE, FMC.TIPO_TRANSACAO, FCL.NOME, "
                              "FMC.DTA_ENTRADA_SAIDA, FMC.NUMERO_NOTA_FISCAL, FCL.CLIENTE, %1, "
                              "%2\n")
                   .arg(itemPlano, fimItem);
    };

    QString sql;
    // With both dates, remittances inside the period and before it both count, provided no return
    // was finished by the final date. Together they cover every remittance up to the final date.
    // The return test uses the final date, which is present only on this path.
    if (f.ComDatas()) {
        sql = oficina(QStringLiteral("   and FMC.DTA_ENTRADA_SAIDA >= %1\n"
                                     "   and FMC.DTA_ENTRADA_SAIDA <= %2\n")
                          .arg(f.dataInicial, f.dataFinal) +
                      naoRetornada);
        sql += QStringLiteral(" union\n") +
               oficina(QStringLiteral("   and FMC.DTA_ENTRADA_SAIDA < %1\n").arg(f.dataInicial) +
                       naoRetornada);
    } else {
        // Without both dates there is no period or return test: only workshop parts whose SITUACAO
        // is 'T' count.
        sql = oficina(QStringLiteral("   and POS.SITUACAO = 'T'\n"));
    }
    // The exits that move no stock count only when they feed the fiscal
    // books; a transfer counts whether it does or not.
    if (!sPvTransacoes_Fora.isEmpty())
        sql += QStringLiteral(" union\n") +
               saidas(QStringLiteral("   and FMC.INTEGRACAO_LIVRO_FISCAL = 'S'\n"
                                     "   and FMC.TIPO_TRANSACAO in (%1)\n")
                          .arg(sPvTransacoes_Fora));
    // Transfers are exits of subtype 'S', counted whether or not they feed the fiscal books.
    if (PConsideraTransfTerceiros)
        sql += QStringLiteral(" union\n") +
               saidas(QStringLiteral("   and FTT.SUBTIPO_TRANSACAO = 'S'\n"));
    // Warehouse stock is always included, for the year and month given, with the final date as its
    // date or null without one. The quantity is taken from the row as is and is part of the
    // grouping. The value is PIR.VAL_ESTOQUE, null when PIR has no row.
    sql +=
        QStringLiteral(
            " union\n"
            "select PIA.ITEM_ESTOQUE, '' NRO_OS, '' TIPO_TRANSACAO, PIA.QUANTIDADE QUANTIDADE,\n"
            "       sum(PIR.BASE_ICMS_RETIDO) BASE_ICMS_RETIDO, sum(PIR.VAL_ICMS_RETIDO) "
            "VAL_ICMS_RETIDO,\n"
            "       FCL.NOME, %1 DTA_ENTRADA_SAIDA, 0 NUMERO_NOTA_FISCAL, FCL.CLIENTE, %2,\n"
            "       PIR.VAL_ESTOQUE VAL_TOTAL_NOTA_ITEM, PIA.CLIENTE_ARMAZEM CLIENTE_NF, "
            "%3 CEST_ITEM\n"
            "  from PEC_ITEM_ARMAZEM PIA\n"
            " inner join FAT_CLIENTE FCL on FCL.CLIENTE = PIA.CLIENTE_ARMAZEM\n"
            " inner join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = PIA.EMPRESA "
            "and PIE.ITEM_ESTOQUE = PIA.ITEM_ESTOQUE\n")
            .arg(f.dataFinal.isEmpty() ? QStringLiteral("null") : f.dataFinal, itemPlano, fimItem) +
        juncoesItem.arg(f.tabela, QStringLiteral("PIA")) +
        QStringLiteral(" where PIA.EMPRESA = %1\n   and %2\n   and PIA.ANO = %3\n"
                       "   and PIA.MES = %4")
            .arg(f.empresa, f.Revendas(QStringLiteral("PIA.REVENDA")), QString::number(PAno),
                 QString::number(PMes)) +
        f.anoMes + filtrosItem +
        QStringLiteral("\n group by PIA.ITEM_ESTOQUE, PIA.QUANTIDADE, FCL.NOME, FCL.CLIENTE, "
                       "%1, PIR.VAL_ESTOQUE, PIA.CLIENTE_ARMAZEM, %2\n")
            .arg(itemPlano, fimItem);
    // Sorted by the first column, the item number.
    return sql + QStringLiteral(" order by 1");
}
