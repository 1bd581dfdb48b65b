/*
 * Builds, as text, the SQL of the vehicle stock inventory reports and the costing expressions of
 * vehicle proposals, adapting date text and concatenation to the application's database kind.
 * MontaSQL checks the screen's lists and then builds one of two statements: a past-date statement
 * that reaches each vehicle through its last valid movement up to the inventory date and groups
 * per vehicle, or a current-stock statement read straight from the vehicle records. Along the way
 * it stores on the module the order columns, the DADOS and TIPO pieces, the cost column and three
 * flags. MontaSQLQtdVeicTerceiros reads those members back and fills defaults where they are
 * empty, so it is meant to follow MontaSQL. The costing functions each return one expression that
 * sums formula lines from either the vehicle's current costing or the proposal's history.
 */
#include "udmFuncoesGerais.h"

#include "ListaSqlVeiculos.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"

#include <QRegularExpression>

#include <stdexcept>

// The SQL of the vehicle stock reports. Nothing here touches the database:
// the report runs the text. Every value from the screen enters the text
// checked (ListaSqlVeiculos) and written again.

using namespace ListaSqlVeiculos;

namespace
{

// The database kinds whose SQL text differs here; Outro gets the same text as Oracle in both
// TextoData and Junta.
enum class TBanco { SqlServer, Oracle, InterBase, Outro };

// Compares the application's database name ignoring case and surrounding blanks, so " sqlserver "
// maps to SqlServer; any name not listed gives Outro.
TBanco Banco()
{
    const QString b = Aplicacao->BancoDados().trimmed().toUpper();
    if (b == QLatin1String("SQLSERVER"))
        return TBanco::SqlServer;
    if (b == QLatin1String("ORACLE"))
        return TBanco::Oracle;
    if (b == QLatin1String("INTERBASE"))
        return TBanco::InterBase;
    return TBanco::Outro;
}

// The date text of a date column per database kind.
QString TextoData(TBanco banco, const QString &coluna)
{
    // Convert style 111 and the TO_CHAR mask both put the year first, as yyyy/mm/dd, so the
    // resulting text sorts in date order; InterBase keeps a date value through the cast.
    switch (banco) {
    case TBanco::SqlServer:
        return QStringLiteral("convert(varchar, %1, 111)").arg(coluna);
    case TBanco::InterBase:
        return QStringLiteral("CAST(%1 AS DATE)").arg(coluna);
    default:
        return QStringLiteral("TO_CHAR(%1,'YYYY/MM/DD')").arg(coluna);
    }
}

// Texts joined per database kind; a number goes into SQL Server's "+" cast.
QString Junta(TBanco banco, const QString &data, const QString &tipo, const QString &numero)
{
    // With + beside a number, SQL Server would attempt numeric addition, hence the cast of the
    // number to text; the other kinds use the standard || operator.
    if (banco == TBanco::SqlServer)
        return data + QStringLiteral(" + ") + tipo + QStringLiteral(" + CAST(") + numero +
               QStringLiteral(" AS VARCHAR(10))");
    return data + QStringLiteral("||") + tipo + QStringLiteral("||") + numero;
}

// The six key columns of an invoice line joined to its header.
QString ChaveNota(const QString &linha, const QString &capa)
{
    // Example: ChaveNota("MV", "MC") gives "MV.EMPRESA = MC.EMPRESA AND MV.REVENDA = MC.REVENDA
    // AND ..." through CONTADOR; every line-to-header join in this file is built this way.
    QStringList c;
    for (const char *k : {"EMPRESA", "REVENDA", "NUMERO_NOTA_FISCAL", "SERIE_NOTA_FISCAL",
                          "TIPO_TRANSACAO", "CONTADOR"})
        c << QStringLiteral("%1.%3 = %2.%3").arg(linha, capa, QLatin1String(k));
    return c.join(QStringLiteral(" AND "));
}

// The header alias's columns equal to the vehicle's entry invoice.
QString NotaEntrada(const QString &capa)
{
    // The text reads VV's *_NFENTRADA columns, so it only works inside a statement that has the
    // vehicle aliased VV.
    return QStringLiteral("%1.EMPRESA = VV.EMPRESA_NFENTRADA AND %1.REVENDA = VV.REVENDA_NFENTRADA "
                          "AND %1.NUMERO_NOTA_FISCAL = VV.NUMERO_NOTA_NFENTRADA "
                          "AND %1.SERIE_NOTA_FISCAL = VV.SERIE_NOTA_NFENTRADA "
                          "AND %1.TIPO_TRANSACAO = VV.TIPO_TRANSACAO_NFENTRADA "
                          "AND %1.CONTADOR = VV.CONTADOR_NFENTRADA")
        .arg(capa);
}

// The CFOP of the vehicle's line on its entry invoice.
QString SqlCfopEntrada()
{
    // MAX keeps the subquery to one value when the entry invoice has several lines for the
    // vehicle; a vehicle with no such line gets NULL.
    return QStringLiteral("(SELECT MAX(ME.CODFISCAL_OPERACAO) FROM FAT_MOVIMENTO_VEICULO ME "
                          "WHERE %1 AND ME.VEICULO = VV.VEICULO)")
        .arg(NotaEntrada(QStringLiteral("ME")));
}

// The CEST of the vehicle's fiscal classification; a vehicle without an NCM segment is matched
// with segment 1, and MAX keeps one value per vehicle.
QString SqlCest()
{
    return QStringLiteral("(SELECT MAX(PCF.CEST) FROM PEC_CLASS_FISCAL PCF "
                          "WHERE PCF.CLASSIFICACAO = VV.POSICAO_FISCAL "
                          "AND PCF.COD_SEGMENTO_NCM = COALESCE(VV.COD_SEGMENTO_NCM, 1))");
}

// Without identification the column is a one-blank literal, so both forms keep an IDENTIFICACAO
// column in the select list.
QString SqlIdentificacao(bool comIdentificacao)
{
    return comIdentificacao
               ? QStringLiteral("(SELECT MAX(OFS.IDENTIFICACAO) FROM "
                                "OFI_FICHA_SEGUIMENTO OFS WHERE OFS.CHASSI = VV.CHASSI)")
               : QStringLiteral("' '");
}

// Whether the entry invoice's payables are paid: five blanks without a
// payable, 'Pend.' while they exceed their payments, else 'Pago '. With a
// reference date (`ate`, the first day after it) only payments before `ate`
// count.
QString SqlSituacaoPagar(const QString &ate)
{
    // The payables of the entry invoice: the titles with the header's company, dealership and
    // operation.
    const QString titulos =
        QStringLiteral("FROM FAT_MOVIMENTO_CAPA MCE JOIN FIN_TITULO FI ON FI.EMPRESA = MCE.EMPRESA "
                       "AND FI.REVENDA = MCE.REVENDA AND FI.OPERACAO = MCE.OPERACAO WHERE %1")
            .arg(NotaEntrada(QStringLiteral("MCE")));
    // The same titles joined to their payments; a title with no payment adds no row here, and the
    // COALESCE below turns an empty sum into 0.
    QString pagos =
        QStringLiteral("FROM FAT_MOVIMENTO_CAPA MCE JOIN FIN_TITULO FI ON FI.EMPRESA = MCE.EMPRESA "
                       "AND FI.REVENDA = MCE.REVENDA AND FI.OPERACAO = MCE.OPERACAO "
                       "JOIN FIN_TITULO_PAGAMENTO FP ON FP.EMPRESA = FI.EMPRESA "
                       "AND FP.REVENDA = FI.REVENDA AND FP.TITULO = FI.TITULO "
                       "AND FP.DUPLICATA = FI.DUPLICATA AND FP.TIPO = FI.TIPO "
                       "AND FP.CLIENTE = FI.CLIENTE WHERE %1")
            .arg(NotaEntrada(QStringLiteral("MCE")));
    // Only the payments side takes the reference date, so the total of the titles is never cut by
    // it.
    if (!ate.isEmpty())
        pagos += QStringLiteral(" AND FP.DTA_PAGAMENTO < ") + ate;
    // Both subqueries are correlated through VV, and QString::arg fills every %1 and %2. Example:
    // titles summing 1000 with payments of 600 give 'Pend.'; payments of 1000 give 'Pago '. All
    // three labels are five characters wide.
    return QStringLiteral("CASE WHEN NOT EXISTS (SELECT 1 %1) THEN '     ' "
                          "WHEN (SELECT SUM(FI.VAL_TITULO) %1) > "
                          "(SELECT COALESCE(SUM(FP.VAL_PAGAMENTO), 0) %2) THEN 'Pend.' "
                          "ELSE 'Pago ' END")
        .arg(titulos, pagos);
}

// The accounting cost of a vehicle in the stock at a date, from its line MV
// of its last movement. `ate` is the first day after the inventory date:
// costs, freight and expenses count when dated before it.
QString SqlCustoNaData(const QString &ate, bool consideraDespesas)
{
    // Any finalized consignment movement of the vehicle in its company (modality C, series other
    // than EV). Below it is tested with EXISTS twice: once alone, and once also requiring a date
    // at or after `ate`.
    const QString consignada =
        QStringLiteral("SELECT 1 FROM FAT_MOVIMENTO_VEICULO V1 JOIN FAT_MOVIMENTO_CAPA C1 ON %1 "
                       "WHERE V1.EMPRESA = VV.EMPRESA AND V1.VEICULO = VV.VEICULO "
                       "AND C1.STATUS = 'F' AND C1.MODALIDADE = 'C' "
                       "AND C1.SERIE_NOTA_FISCAL <> 'EV'")
            .arg(ChaveNota(QStringLiteral("V1"), QStringLiteral("C1")));
    // Normal entries (TIPO E, subtype N) before `ate`. Each line counts at its cost, or at its
    // total when that cost is zero; no line gives 0.
    const QString entradas =
        QStringLiteral(
            "(SELECT COALESCE(SUM(CASE WHEN V1.VAL_CUSTO = 0 THEN V1.VAL_TOTAL "
            "ELSE V1.VAL_CUSTO END), 0) FROM FAT_MOVIMENTO_VEICULO V1 "
            "JOIN FAT_MOVIMENTO_CAPA C1 ON %1 "
            "JOIN FAT_TIPO_TRANSACAO T1 ON T1.TIPO_TRANSACAO = C1.TIPO_TRANSACAO "
            "WHERE V1.EMPRESA = VV.EMPRESA AND V1.VEICULO = VV.VEICULO AND C1.STATUS = 'F' "
            "AND T1.SUBTIPO_TRANSACAO = 'N' AND T1.TIPO = 'E' AND C1.SERIE_NOTA_FISCAL <> 'EV' "
            "AND C1.DTA_ENTRADA_SAIDA < %2)")
            .arg(ChaveNota(QStringLiteral("V1"), QStringLiteral("C1")), ate);
    // Freight notes of the vehicle in MC's company and dealership, issued before `ate`; none gives
    // 0. The text reads MC, so the outer statement must alias the header MC.
    const QString frete =
        QStringLiteral("COALESCE((SELECT SUM(NF.VAL_FRETE) FROM VEI_NOTA_FRETE NF "
                       "WHERE NF.EMPRESA = MC.EMPRESA AND NF.REVENDA = MC.REVENDA "
                       "AND NF.VEICULO = VV.VEICULO AND NF.DTA_EMISSAO < %1), 0)")
            .arg(ate);
    // The cost of a vehicle that is not under consignment.
    QString outros;
    // With expenses: MV's cost plus the expenses that compose the accounting cost and are dated
    // before `ate`, where a '-' expense adds and a '+' one subtracts. These expenses count only
    // when the vehicle's costing has an active line with incidence O and CUSTO_CONTABIL '+'.
    // Without expenses: MV's cost, or MV's total when that cost is zero.
    if (consideraDespesas)
        outros =
            QStringLiteral(
                "MV.VAL_CUSTO + COALESCE((SELECT SUM(CASE WHEN DE.SINAL = '-' THEN DP.VAL_DESPESA "
                "WHEN DE.SINAL = '+' THEN -DP.VAL_DESPESA ELSE 0 END) "
                "FROM VEI_DESPESA_VEICULO DP JOIN VEI_DESPESA DE ON DE.EMPRESA = DP.EMPRESA "
                "AND DE.DESPESA = DP.DESPESA WHERE DP.EMPRESA = VV.EMPRESA "
                "AND DP.VEICULO = VV.VEICULO AND DP.COMPOE_CUSTO_CONTABIL = 'S' "
                "AND DP.DTA_DESPESA < %1 AND EXISTS (SELECT 1 FROM VEI_VEICULO_CUSTEIO VC "
                "JOIN VEI_FORMULA_LINHA FL ON FL.EMPRESA = VC.EMPRESA AND FL.FORMULA = VC.FORMULA "
                "AND FL.LINHA = VC.LINHA WHERE VC.EMPRESA = VV.EMPRESA "
                "AND VC.VEICULO = VV.VEICULO AND FL.INCIDENCIA = 'O' "
                "AND FL.CUSTO_CONTABIL = '+' AND FL.STATUS = 'A')), 0)")
                .arg(ate);
    else
        outros =
            QStringLiteral("CASE WHEN MV.VAL_CUSTO = 0 THEN MV.VAL_TOTAL ELSE MV.VAL_CUSTO END");
    // The first match wins. A stored accounting cost equal to MV's cost is kept as it is. A
    // consigned vehicle takes its entries before `ate` when it also has a consignment movement on
    // or after `ate`, otherwise its stored cost, plus freight in both cases. Any other vehicle
    // takes `outros`. The text needs the aliases VV, MV and MC.
    return QStringLiteral(
               "CASE WHEN VV.VAL_CUSTO_CONTABIL = MV.VAL_CUSTO THEN VV.VAL_CUSTO_CONTABIL "
               "WHEN EXISTS (%1) THEN (CASE WHEN EXISTS (%1 AND C1.DTA_ENTRADA_SAIDA >= "
               "%2) THEN %3 ELSE VV.VAL_CUSTO_CONTABIL END) + %4 ELSE %5 END")
        .arg(consignada, ate, entradas, frete, outros);
}

// The brand rules of the dealership: `marcaRevenda` is a subquery giving the
// dealership's brands.
QString SqlMarcas(const QString &sPfOutrasMarcas, bool bPfRevendaBiMarca, const QString &sPfMarca,
                  const QString &marcaRevenda)
{
    // Each condition starts with " AND ", so the result is appended to a WHERE already begun; when
    // no rule applies the text stays empty.
    QString w;
    // "N" keeps only the dealership's brands; any other non-empty value keeps only brands outside
    // them; an empty value adds nothing.
    if (sPfOutrasMarcas == QLatin1String("N"))
        w += QStringLiteral(" AND VF.MARCA IN (%1)").arg(marcaRevenda);
    else if (!sPfOutrasMarcas.isEmpty())
        w += QStringLiteral(" AND VF.MARCA NOT IN (%1)").arg(marcaRevenda);
    // On a two-brand dealership, only the four values below restrict the brand; any other sPfMarca
    // adds nothing.
    if (bPfRevendaBiMarca) {
        if (sPfMarca == QLatin1String("CITR"))
            w += QStringLiteral(" AND VF.MARCA = 'CITR'");
        else if (sPfMarca == QLatin1String("CITR_OUTROS"))
            w += QStringLiteral(" AND VF.MARCA <> 'PEUG'");
        else if (sPfMarca == QLatin1String("PEUG"))
            w += QStringLiteral(" AND VF.MARCA = 'PEUG'");
        else if (sPfMarca == QLatin1String("PEUG_OUTROS"))
            w += QStringLiteral(" AND VF.MARCA <> 'CITR'");
    }
    return w;
}

// Drops every MC. and VV. prefix so the ORDER BY names the select's output columns; for example,
// "VV.EMPRESA, MC.DTA_ENTRADA_SAIDA" becomes "EMPRESA, DTA_ENTRADA_SAIDA". The argument is taken
// by value, so the caller's text is untouched.
QString TiraAliases(QString ordem)
{
    return ordem.remove(QStringLiteral("MC.")).remove(QStringLiteral("VV."));
}

// The select list of the pieces, every column each names and in their
// order; a piece left empty (no brand column, say) adds nothing. Some names
// come twice (DADOS of the entry document and of the entry-date piece, the
// company and dealership of the order columns and of the plain ones): the
// data packet gives the later one a numeric suffix, so none is lost.
QString Lista(const QStringList &pedacos)
{
    // Example: the pieces {"A", "", " B "} give "A, B". Trimming also drops pieces made only of
    // blanks, so an optional column never leaves a stray comma.
    QStringList itens;
    for (const QString &pedaco : pedacos)
        if (!pedaco.trimmed().isEmpty())
            itens << pedaco.trimmed();
    return itens.join(QStringLiteral(", "));
}

} // namespace

// Forwards a single dealership as its decimal text to the list overload, so both overloads go
// through the same checks and build the same text.
QString TdmFuncoesGerais::MontaSQL(
    int iPfEmpresa, int iPfRevenda, int iPfSelecao, int iPfTipoVeiculo, bool bPfSituacaoPagar,
    bool bPfIdentificacao, bool bPfDatasPassadas, const QDate &tPfDataInventario,
    const QString &sPfTipoTransacao, const QString &sPfSituacoes,
    const QString &sPfCategoriaVeiculo, const QString &sPfModelos, bool bPfOrdenar,
    bool bPfSituacaoPagarReferencia, bool bPfConsideraDespesas,
    const QString &sPfCategoriaVeiculoDesconsiderar, const QString &sPfOutrasMarcas,
    const QString &sPfVeiculos, bool bPfRevendaBiMarca, const QString &sPfMarca, bool bCat42,
    bool bPfDesconsideraServicos, const QString &sPfComb, const QString &sPfFamilia)
{
    return MontaSQL(
        iPfEmpresa, QString::number(iPfRevenda), iPfSelecao, iPfTipoVeiculo, bPfSituacaoPagar,
        bPfIdentificacao, bPfDatasPassadas, tPfDataInventario, sPfTipoTransacao, sPfSituacoes,
        sPfCategoriaVeiculo, sPfModelos, bPfOrdenar, bPfSituacaoPagarReferencia,
        bPfConsideraDespesas, sPfCategoriaVeiculoDesconsiderar, sPfOutrasMarcas, sPfVeiculos,
        bPfRevendaBiMarca, sPfMarca, bCat42, bPfDesconsideraServicos, sPfComb, sPfFamilia);
}

// Builds the stock statement in one of two shapes, chosen by bPfDatasPassadas. One is the
// past-date stock, reached through each vehicle's last movement up to the inventory date and
// grouped per vehicle; the other is the current stock, read straight from the vehicle records.
// Both shapes leave on the module the pieces that MontaSQLQtdVeicTerceiros reads, which is why
// that method is meant to run after this one.
QString TdmFuncoesGerais::MontaSQL(
    int iPfEmpresa, const QString &sPfRevendas, int iPfSelecao, int iPfTipoVeiculo,
    bool bPfSituacaoPagar, bool bPfIdentificacao, bool bPfDatasPassadas,
    const QDate &tPfDataInventario, const QString &sPfTipoTransacao, const QString &sPfSituacoes,
    const QString &sPfCategoriaVeiculo, const QString &sPfModelos, bool bPfOrdenar,
    bool bPfSituacaoPagarReferencia, bool bPfConsideraDespesas,
    const QString &sPfCategoriaVeiculoDesconsiderar, const QString &sPfOutrasMarcas,
    const QString &sPfVeiculos, bool bPfRevendaBiMarca, const QString &sPfMarca, bool bCat42,
    bool bPfDesconsideraServicos, const QString &sPfComb, const QString &sPfFamilia)
{
    // Every list is checked before anything of the module changes, so a
    // refused call leaves the previous pieces as they were.
    const TLista revendas = Le(sPfRevendas, QStringLiteral("revendas"));
    // The dealership list is required: an empty list, or one that Le marks as texto, throws
    // std::invalid_argument with the raw text in its message.
    if (revendas.vazia() || revendas.texto)
        throw std::invalid_argument(
            QStringLiteral("Lista de revendas inválida: [%1]").arg(sPfRevendas).toStdString());
    // The other lists may be empty; an empty list simply adds no filter below.
    const TLista tipos = Le(sPfTipoTransacao, QStringLiteral("tipos de transação"));
    const TLista situacoes = Le(sPfSituacoes, QStringLiteral("situações"));
    const TLista categorias = Le(sPfCategoriaVeiculo, QStringLiteral("categorias"));
    const TLista categoriasFora =
        Le(sPfCategoriaVeiculoDesconsiderar, QStringLiteral("categorias a desconsiderar"));
    const TLista modelos = Le(sPfModelos, QStringLiteral("modelos"));
    const TLista veiculos = Le(sPfVeiculos, QStringLiteral("veículos"));
    const TLista combustiveis = Le(sPfComb, QStringLiteral("combustíveis"));
    const TLista familias = Le(sPfFamilia, QStringLiteral("famílias"));

    // The database kind is read once per call; every date text and concatenation below follows it.
    const TBanco banco = Banco();
    const QString empresa = QString::number(iPfEmpresa);
    const QString listaRevendas = revendas.sql();
    // Movements count up to and including the inventory date, or with
    // bCat42 strictly before it. Comparing with the first day after it keeps
    // a movement booked with a time of day on that date.
    const QString ateInclusive = DataPSql(Aplicacao->BancoDados(), tPfDataInventario.addDays(1));
    // Only the movement filters take the bCat42 limit; the accounting cost and the payment
    // reference below always use ateInclusive.
    const QString limiteMovimento =
        bCat42 ? DataPSql(Aplicacao->BancoDados(), tPfDataInventario) : ateInclusive;

    // Kept on the module: MontaSQLQtdVeicTerceiros reads the expenses and identification flags
    // back when it builds its own cost and identification columns.
    bPvConsideraDespesas = bPfConsideraDespesas;
    bPvDesconsideraServicos = bPfDesconsideraServicos;
    bPvIdentificacao = bPfIdentificacao;

    // The past-date stock is keyed by the movement's company and dealership; the current stock by
    // the vehicle's company and origin dealership. These two columns lead every order in sPvOrdem.
    const QString colunas = bPfDatasPassadas ? QStringLiteral("MC.EMPRESA, MC.REVENDA, ")
                                             : QStringLiteral("VV.EMPRESA, VV.REVENDA_ORIGEM, ");
    // The same two columns again, under fixed names, so the break columns have one name in both
    // shapes.
    const QString quebra =
        bPfDatasPassadas ? QStringLiteral("MC.EMPRESA QUEBRA_EMPRESA, MC.REVENDA QUEBRA_REVENDA")
                         : QStringLiteral("VV.EMPRESA QUEBRA_EMPRESA, VV.REVENDA_ORIGEM "
                                          "QUEBRA_REVENDA");
    // A selection outside 0 to 3 orders as 0: the columns a previous call
    // left could name a form's alias this text does not have.
    switch (iPfSelecao) {
    // Selection 1 orders by chassis before vehicle number.
    case 1:
        sPvOrdem = colunas + QStringLiteral("VV.NOVO_USADO, VV.CHASSI, VV.VEICULO, "
                                            "VV.POSICAO_FISCAL, VV.COD_SEGMENTO_NCM");
        break;
    // Selection 2 orders by entry date after new/used: the movement's date in the past-date shape,
    // the vehicle's entry date otherwise.
    case 2:
        sPvOrdem = colunas + QStringLiteral("VV.NOVO_USADO, ") +
                   (bPfDatasPassadas ? QStringLiteral("MC.DTA_ENTRADA_SAIDA")
                                     : QStringLiteral("VV.DTA_ENTRADA")) +
                   QStringLiteral(", VV.CHASSI, VV.VEICULO, VV.POSICAO_FISCAL, "
                                  "VV.COD_SEGMENTO_NCM");
        break;
    // Selection 3 orders by situation first.
    case 3:
        sPvOrdem = colunas + QStringLiteral("VV.SITUACAO, VV.NOVO_USADO, VV.VEICULO, VV.CHASSI, "
                                            "VV.POSICAO_FISCAL, VV.COD_SEGMENTO_NCM");
        break;
    default:
        sPvOrdem = colunas + QStringLiteral("VV.NOVO_USADO, VV.VEICULO, VV.CHASSI, "
                                            "VV.POSICAO_FISCAL, VV.COD_SEGMENTO_NCM");
        break;
    }
    // Example: selection 0 on current stock orders by EMPRESA, REVENDA_ORIGEM, NOVO_USADO,
    // VEICULO, CHASSI, POSICAO_FISCAL, COD_SEGMENTO_NCM, CEST, where CEST is the select-list alias
    // of SqlCest.
    const QString orderBy =
        QStringLiteral(" ORDER BY ") + TiraAliases(sPvOrdem) + QStringLiteral(", CEST");

    // Date texts of the vehicle's entry and of the movement, stored on the module for the DADOS
    // columns.
    sPvDtaEntr = TextoData(banco, QStringLiteral("VV.DTA_ENTRADA"));
    sPvDtaEntrSai = TextoData(banco, QStringLiteral("MC.DTA_ENTRADA_SAIDA"));
    // Past-date DADOS is the greatest date+type+number text of the group; with year-first date
    // text, the greatest is the one with the latest date.
    sPvTipo = QStringLiteral("MAX(") +
              Junta(banco, sPvDtaEntrSai, QStringLiteral("TT.TIPO"),
                    QStringLiteral("MC.NUMERO_NOTA_FISCAL")) +
              QStringLiteral(") DADOS, TT.TIPO");
    // Current-stock DADOS is the vehicle's entry date and entry invoice number, with type E.
    sPvTipo1 = Junta(banco, sPvDtaEntr, QStringLiteral("'E'"),
                     QStringLiteral("VV.NUMERO_NOTA_NFENTRADA")) +
               QStringLiteral(" DADOS, 'E' TIPO");

    // Built only when asked for; the reference date limits the payments counted only when
    // bPfSituacaoPagarReferencia is also set.
    const QString situacaoPagar =
        bPfSituacaoPagar ? SqlSituacaoPagar(bPfSituacaoPagarReferencia ? ateInclusive : QString())
                         : QString();
    // Subtracted from the accounting cost in both shapes; it is built from VV's columns.
    const QString servicos =
        DesconsideraServicos(QStringLiteral("VV.EMPRESA"), QStringLiteral("VV.REVENDA_ORIGEM"),
                             QStringLiteral("VV.CHASSI"));
    // Empty unless the module's bPbMontaSQLMostraMarca is set; Lista then drops the empty piece,
    // and the GROUP BY adds VF.MARCA under the same flag.
    const QString marca = bPbMontaSQLMostraMarca ? QStringLiteral("VF.MARCA") : QString();

    QString sql;
    if (bPfDatasPassadas) {
        // Cleared, so that after a past-date build MontaSQLQtdVeicTerceiros adds neither a DADOS
        // column nor the entry-invoice GROUP BY columns.
        sPvDados.clear();
        sPvSQLValCustoContabilGoupBy.clear();
        // The entry CFOP reads the vehicle's entry-invoice columns, which
        // the statement does not group by: under a strict GROUP BY it must
        // stand inside an aggregate, as the cost beside it does (one
        // vehicle per group, so the maximum is the vehicle's own value).
        sPbSQLValCustoContabil =
            QStringLiteral("MAX(%1 + COALESCE(AJST.VAL_AJUSTE_POSTERIOR, 0) - %2) "
                           "VAL_CUSTO_CONTABIL, MAX(%3) CFOP_ENTRADA")
                .arg(SqlCustoNaData(ateInclusive, bPfConsideraDespesas), servicos,
                     SqlCfopEntrada());
        // Template of a countable movement: finalized, not series EV, not consignment, and dated
        // before the limit. %1 is the header alias and %2 the limit.
        const QString movimentoValido =
            QStringLiteral("%1.STATUS = 'F' AND %1.SERIE_NOTA_FISCAL <> 'EV' "
                           "AND %1.MODALIDADE <> 'C' AND %1.DTA_ENTRADA_SAIDA < %2");
        // In this grouped shape every column outside the GROUP BY stands in an aggregate,
        // SITUACAO_PAGAR included.
        sql =
            QStringLiteral("SELECT ") +
            Lista({QStringLiteral("0 INDICA_PROPRIEDADE"), sPvOrdem, quebra,
                   SqlCest() + QStringLiteral(" CEST, VV.CEST CEST_ITEM"),
                   SqlIdentificacao(bPfIdentificacao) + QStringLiteral(" IDENTIFICACAO"),
                   QStringLiteral("CAST(MO.DES_MODELO AS VARCHAR(50)) DES_MODELO, VV.FORMULA, "
                                  "VV.CATEGORIA_VEICULO, MO.MODELO"),
                   marca,
                   (bPfSituacaoPagar ? QStringLiteral("MAX(") + situacaoPagar + QStringLiteral(")")
                                     : QStringLiteral("' '")) +
                       QStringLiteral(" SITUACAO_PAGAR"),
                   sPbSQLValCustoContabil, sPvTipo});
        // One row per vehicle line on a valid movement of the company's chosen dealerships. AJST
        // adds, per vehicle, the adjustment movements (subtype A) up to the limit, where an exit
        // (TIPO S) counts plus and any other type minus.
        sql += QStringLiteral(" FROM VEI_VEICULO VV"
                              " JOIN FAT_MOVIMENTO_VEICULO MV ON MV.EMPRESA = VV.EMPRESA"
                              " AND MV.VEICULO = VV.VEICULO"
                              " JOIN FAT_MOVIMENTO_CAPA MC ON ") +
               ChaveNota(QStringLiteral("MV"), QStringLiteral("MC")) +
               QStringLiteral(" AND MC.EMPRESA = ") + empresa +
               QStringLiteral(" AND MC.REVENDA IN (") + listaRevendas + QStringLiteral(") AND ") +
               movimentoValido.arg(QStringLiteral("MC"), limiteMovimento) +
               QStringLiteral(" JOIN VEI_MODELO MO ON MO.EMPRESA = VV.EMPRESA"
                              " AND MO.MODELO = VV.MODELO"
                              " JOIN VEI_FAMILIA VF ON VF.EMPRESA = MO.EMPRESA"
                              " AND VF.FAMILIA = MO.FAMILIA"
                              " JOIN FAT_TIPO_TRANSACAO TT ON TT.TIPO_TRANSACAO = MC.TIPO_TRANSACAO"
                              " LEFT JOIN (SELECT V.EMPRESA, V.VEICULO,"
                              " SUM(CASE WHEN T.TIPO = 'S' THEN 1 ELSE -1 END * V.VAL_TOTAL)"
                              " VAL_AJUSTE_POSTERIOR FROM FAT_MOVIMENTO_VEICULO V"
                              " JOIN FAT_MOVIMENTO_CAPA C ON ") +
               ChaveNota(QStringLiteral("V"), QStringLiteral("C")) +
               QStringLiteral(" JOIN FAT_TIPO_TRANSACAO T ON T.TIPO_TRANSACAO = C.TIPO_TRANSACAO"
                              " WHERE T.SUBTIPO_TRANSACAO = 'A' AND ") +
               movimentoValido.arg(QStringLiteral("C"), limiteMovimento) +
               QStringLiteral(" GROUP BY V.EMPRESA, V.VEICULO) AJST ON AJST.EMPRESA = VV.EMPRESA"
                              " AND AJST.VEICULO = VV.VEICULO"
                              // A vehicle without a chassis record is still in stock.
                              " LEFT JOIN OFI_FICHA_SEGUIMENTO OFI ON OFI.CHASSI = VV.CHASSI");
        // Each filter below is joined with " AND " onto this company condition.
        QString w = QStringLiteral(" WHERE VV.EMPRESA = ") + empresa;
        if (!combustiveis.vazia())
            w += QStringLiteral(" AND ") + Em(QStringLiteral("OFI.COMBUSTIVEL"), combustiveis);
        if (!familias.vazia())
            w += QStringLiteral(" AND ") + Em(QStringLiteral("VF.FAMILIA"), familias);
        if (!tipos.vazia())
            w += QStringLiteral(" AND ") + Em(QStringLiteral("MC.TIPO_TRANSACAO"), tipos);
        // In this shape an explicit vehicle list overrides the situation filter; the current-stock
        // shape applies both.
        if (!situacoes.vazia() && veiculos.vazia())
            w += QStringLiteral(" AND ") + Em(QStringLiteral("VV.SITUACAO"), situacoes);
        if (!categorias.vazia())
            w += QStringLiteral(" AND ") + Em(QStringLiteral("VV.CATEGORIA_VEICULO"), categorias);
        if (!categoriasFora.vazia())
            w += QStringLiteral(" AND ") +
                 Em(QStringLiteral("VV.CATEGORIA_VEICULO"), categoriasFora, true);
        w += SqlMarcas(sPfOutrasMarcas, bPfRevendaBiMarca, sPfMarca,
                       QStringLiteral("SELECT GR2.MARCA FROM GER_REVENDA GR2 WHERE "
                                      "GR2.EMPRESA = MC.EMPRESA AND GR2.REVENDA = MC.REVENDA"));
        // Models go through EmGrupos here, but through Em in the current-stock shape.
        if (!modelos.vazia())
            w += QStringLiteral(" AND ") + EmGrupos(QStringLiteral("VV.MODELO"), modelos, 995);
        // 0 keeps new vehicles and 1 keeps used ones; any other type value adds no filter.
        if (iPfTipoVeiculo == 0)
            w += QStringLiteral(" AND VV.NOVO_USADO = 'N'");
        else if (iPfTipoVeiculo == 1)
            w += QStringLiteral(" AND VV.NOVO_USADO = 'U'");
        if (!veiculos.vazia())
            w += QStringLiteral(" AND ") + EmGrupos(QStringLiteral("VV.VEICULO"), veiculos, 900);
        // Each vehicle shows through its last movement up to the date;
        // adjustments never count as one.
        w +=
            QStringLiteral(" AND COALESCE(MC.OPERACAO_ORIGINAL, MC.OPERACAO) = "
                           "(SELECT MAX(COALESCE(MC2.OPERACAO_ORIGINAL, MC2.OPERACAO))"
                           " FROM FAT_MOVIMENTO_VEICULO MV2 JOIN FAT_MOVIMENTO_CAPA MC2 ON ") +
            ChaveNota(QStringLiteral("MV2"), QStringLiteral("MC2")) +
            QStringLiteral(" JOIN FAT_TIPO_TRANSACAO TT2 ON TT2.TIPO_TRANSACAO = MC2.TIPO_TRANSACAO"
                           " WHERE MV2.EMPRESA = VV.EMPRESA AND MV2.VEICULO = VV.VEICULO"
                           " AND MC2.EMPRESA = ") +
            empresa + QStringLiteral(" AND MC2.REVENDA IN (") + listaRevendas +
            QStringLiteral(") AND ") + movimentoValido.arg(QStringLiteral("MC2"), limiteMovimento) +
            QStringLiteral(" AND (TT2.SUBTIPO_TRANSACAO IS NULL OR TT2.SUBTIPO_TRANSACAO <> 'A')");
        // The transaction-type filter is repeated inside the subquery, so the last movement is
        // sought only among movements of those types. It must come before the closing parenthesis
        // below.
        if (!tipos.vazia())
            w += QStringLiteral(" AND ") + Em(QStringLiteral("MC2.TIPO_TRANSACAO"), tipos);
        // Closes the subquery opened by "(SELECT MAX".
        w += u')';
        // Groups by the order columns and every plain column of the select list; sPvOrdem includes
        // VV.VEICULO, so each group holds the movement rows of a single vehicle.
        sql += w + QStringLiteral(" GROUP BY ") + sPvOrdem +
               QStringLiteral(", MO.DES_MODELO, VV.EMPRESA, VV.FORMULA, TT.TIPO, VV.CEST, "
                              "VV.CATEGORIA_VEICULO, MO.MODELO") +
               (bPbMontaSQLMostraMarca ? QStringLiteral(", VF.MARCA") : QString());
    } else {
        // Current stock takes the stored accounting cost minus services, without aggregates.
        sPbSQLValCustoContabil = QStringLiteral("VV.VAL_CUSTO_CONTABIL - %1 VAL_CUSTO_CONTABIL, "
                                                "%2 CFOP_ENTRADA")
                                     .arg(servicos, SqlCfopEntrada());
        // Non-empty here, which makes MontaSQLQtdVeicTerceiros add the entry-invoice columns and
        // VV.VAL_CUSTO_CONTABIL to its GROUP BY.
        sPvSQLValCustoContabilGoupBy = sPbSQLValCustoContabil;
        // An entry without its entry invoice shows its latest transfer in.
        sPvDados =
            QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM FAT_MOVIMENTO_CAPA MCE WHERE %1) "
                           "THEN %2 ELSE (SELECT MAX(%3) FROM FAT_MOVIMENTO_VEICULO MVT "
                           "JOIN FAT_MOVIMENTO_CAPA MCT ON %4 JOIN FAT_TIPO_TRANSACAO TTT "
                           "ON TTT.TIPO_TRANSACAO = MCT.TIPO_TRANSACAO "
                           "WHERE MVT.EMPRESA = VV.EMPRESA AND MVT.VEICULO = VV.VEICULO "
                           "AND MCT.REVENDA = VV.REVENDA_ORIGEM AND MCT.STATUS = 'F' "
                           "AND TTT.TIPO = 'E' AND TTT.SUBTIPO_TRANSACAO = 'T') END) DADOS")
                .arg(NotaEntrada(QStringLiteral("MCE")),
                     Junta(banco, sPvDtaEntr, QStringLiteral("'E'"),
                           QStringLiteral("VV.NUMERO_NOTA_NFENTRADA")),
                     Junta(banco, TextoData(banco, QStringLiteral("MCT.DTA_ENTRADA_SAIDA")),
                           QStringLiteral("'E'"), QStringLiteral("MCT.NUMERO_NOTA_FISCAL")),
                     ChaveNota(QStringLiteral("MVT"), QStringLiteral("MCT")));
        // This shape has no GROUP BY: there is one row per vehicle record.
        sql = QStringLiteral("SELECT ") +
              Lista({QStringLiteral("0 INDICA_PROPRIEDADE"), sPvOrdem, quebra,
                     SqlCest() + QStringLiteral(" CEST, VV.CEST CEST_ITEM"),
                     SqlIdentificacao(bPfIdentificacao) + QStringLiteral(" IDENTIFICACAO"),
                     QStringLiteral("CAST(MO.DES_MODELO AS VARCHAR(50)) DES_MODELO, VV.FORMULA, "
                                    "VV.CATEGORIA_VEICULO, MO.MODELO"),
                     marca, sPbSQLValCustoContabil,
                     (bPfSituacaoPagar ? situacaoPagar : QStringLiteral("' '")) +
                         QStringLiteral(" SITUACAO_PAGAR"),
                     sPvDados, sPvTipo1});
        // The rows are the company's vehicles whose origin dealership is in the list.
        sql += QStringLiteral(" FROM VEI_VEICULO VV"
                              " JOIN VEI_MODELO MO ON MO.EMPRESA = VV.EMPRESA"
                              " AND MO.MODELO = VV.MODELO"
                              " JOIN VEI_FAMILIA VF ON VF.EMPRESA = MO.EMPRESA"
                              " AND VF.FAMILIA = MO.FAMILIA"
                              // A vehicle without a chassis record is still in stock.
                              " LEFT JOIN OFI_FICHA_SEGUIMENTO OFI ON OFI.CHASSI = VV.CHASSI"
                              " WHERE VV.EMPRESA = ") +
               empresa + QStringLiteral(" AND VV.REVENDA_ORIGEM IN (") + listaRevendas + u')';
        // Situations filter here even when a vehicle list is given; transaction types are not used
        // in this shape, which joins no movement.
        if (!situacoes.vazia())
            sql += QStringLiteral(" AND ") + Em(QStringLiteral("VV.SITUACAO"), situacoes);
        if (!categorias.vazia())
            sql += QStringLiteral(" AND ") + Em(QStringLiteral("VV.CATEGORIA_VEICULO"), categorias);
        if (!categoriasFora.vazia())
            sql += QStringLiteral(" AND ") +
                   Em(QStringLiteral("VV.CATEGORIA_VEICULO"), categoriasFora, true);
        if (!combustiveis.vazia())
            sql += QStringLiteral(" AND ") + Em(QStringLiteral("OFI.COMBUSTIVEL"), combustiveis);
        if (!familias.vazia())
            sql += QStringLiteral(" AND ") + Em(QStringLiteral("VF.FAMILIA"), familias);
        // There is no MC in this shape, so the brand subquery takes the company and the dealership
        // list as literals.
        sql +=
            SqlMarcas(sPfOutrasMarcas, bPfRevendaBiMarca, sPfMarca,
                      QStringLiteral("SELECT GR2.MARCA FROM GER_REVENDA GR2 WHERE "
                                     "GR2.EMPRESA = ") +
                          empresa + QStringLiteral(" AND GR2.REVENDA IN (") + listaRevendas + u')');
        if (!modelos.vazia())
            sql += QStringLiteral(" AND ") + Em(QStringLiteral("VV.MODELO"), modelos);
        if (iPfTipoVeiculo == 0)
            sql += QStringLiteral(" AND VV.NOVO_USADO = 'N'");
        else if (iPfTipoVeiculo == 1)
            sql += QStringLiteral(" AND VV.NOVO_USADO = 'U'");
        if (!veiculos.vazia())
            sql += QStringLiteral(" AND ") + EmGrupos(QStringLiteral("VV.VEICULO"), veiculos, 900);
    }
    // Ordering is optional; the alias-free names match columns the select list always carries.
    if (bPfOrdenar)
        sql += orderBy;
    return sql;
}

// Builds the statement of vehicles whose last finalized movement up to the inventory date, per
// company and dealership, is one of the given third-party transactions. It reads the pieces and
// flags left on the module by a previous MontaSQL and changes some of them. The three unnamed text
// parameters are ignored.
QString TdmFuncoesGerais::MontaSQLQtdVeicTerceiros(int PEmpresa, const QString &PRevenda,
                                                   const QString &PTransaPoderTerceiros,
                                                   const QString &PDataInvVeiculo, const QString &,
                                                   const QString &, const QString &,
                                                   const QString &PIndicaPropriedade,
                                                   const QString &sPfVeiculos)
{
    const TLista revendas = Le(PRevenda, QStringLiteral("revendas"));
    if (revendas.vazia() || revendas.texto)
        throw std::invalid_argument(
            QStringLiteral("Lista de revendas inválida: [%1]").arg(PRevenda).toStdString());
    const TLista transacoes =
        Le(PTransaPoderTerceiros, QStringLiteral("transações em poder de terceiros"));
    // Unlike MontaSQL's lists, this one is required, since it is the condition that picks the
    // third-party movements.
    if (transacoes.vazia())
        throw std::invalid_argument(
            QStringLiteral("Lista de transações em poder de terceiros vazia").toStdString());
    const TLista veiculos = Le(sPfVeiculos, QStringLiteral("veículos"));
    // The property indicator is written into the select list as a number: after trimming it must
    // be an optional minus sign followed by digits, so " 007 " passes and becomes 7 below.
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    if (!inteiro.match(PIndicaPropriedade.trimmed()).hasMatch())
        throw std::invalid_argument(QStringLiteral("Indicador de propriedade inválido: [%1]")
                                        .arg(PIndicaPropriedade)
                                        .toStdString());
    // The date arrives as SQL literal text and is read back into a QDate according to the
    // database; a date that cannot be read throws.
    const QDate data = LeLiteralData(PDataInvVeiculo, Aplicacao->BancoDados());
    if (!data.isValid())
        throw std::invalid_argument(
            QStringLiteral("Data de inventário inválida: [%1]").arg(PDataInvVeiculo).toStdString());

    const TBanco banco = Banco();
    const QString indica = QString::number(PIndicaPropriedade.trimmed().toLongLong());
    const QString empresa = QString::number(PEmpresa);
    const QString listaRevendas = revendas.sql();
    // The first day after the inventory date, so movements dated on the inventory date itself
    // still count.
    const QString ate = DataPSql(Aplicacao->BancoDados(), data.addDays(1));

    QString groupBy;
    // Set only by a current-stock MontaSQL; after that build, the entry-invoice columns and the
    // stored cost join the GROUP BY.
    if (!sPvSQLValCustoContabilGoupBy.isEmpty())
        groupBy = QStringLiteral("VV.EMPRESA_NFENTRADA, VV.REVENDA_NFENTRADA, "
                                 "VV.NUMERO_NOTA_NFENTRADA, VV.TIPO_TRANSACAO_NFENTRADA, "
                                 "VV.SERIE_NOTA_NFENTRADA, VV.CONTADOR_NFENTRADA, "
                                 "VV.VAL_CUSTO_CONTABIL, ");
    // The sortable key of a movement: its date, transaction type and operation as text. The WHERE
    // compares it with the MAX of the same key to pick the last movement.
    const auto chave = [&](const QString &mc, const QString &tt) {
        switch (banco) {
        case TBanco::SqlServer:
            return QStringLiteral("convert(varchar, %1.DTA_ENTRADA_SAIDA, 111) + %2.TIPO + "
                                  "CAST(%1.OPERACAO AS VARCHAR(10)) ")
                .arg(mc, tt);
        case TBanco::InterBase:
            return QStringLiteral("CAST(%1.DTA_ENTRADA_SAIDA AS DATE)||%2.TIPO||%1.OPERACAO ")
                .arg(mc, tt);
        case TBanco::Oracle:
            // With property indicator 1 on Oracle, the key uses the processing time to the minute
            // and the operation zero-padded to ten digits, so movements with the same date order
            // by time and then by operation.
            if (indica == QLatin1String("1"))
                return QStringLiteral(
                           "TO_CHAR(%1.DTA_PROCESSAMENTO,'YYYY/MM/DD HH24:MI')||%2.TIPO||"
                           "to_char(%1.OPERACAO,'0000000000') ")
                    .arg(mc, tt);
            return QStringLiteral(
                       "TO_CHAR(%1.DTA_ENTRADA_SAIDA,'YYYY/MM/DD')||%2.TIPO||%1.OPERACAO ")
                .arg(mc, tt);
        default:
            return QString();
        }
    };
    // Defaults for a call made without a previous MontaSQL; whatever is set here stays on the
    // module.
    if (sPvOrdem.isEmpty())
        sPvOrdem = QStringLiteral("VV.NOVO_USADO, VV.VEICULO, VV.CHASSI, VV.POSICAO_FISCAL");
    if (sPvTipo.isEmpty() && sPvTipo1.isEmpty())
        sPvTipo = QStringLiteral("TT.TIPO");
    // The statement is grouped, so DADOS needs an aggregate; the prefix check keeps repeated calls
    // from wrapping it twice, and the change stays on sPvDados.
    if (!sPvDados.isEmpty() && !sPvDados.startsWith(QLatin1String(" MAX")))
        sPvDados = QStringLiteral(" MAX") + sPvDados;

    // Replaces the module's cost column with the cost at the date, using the stored expenses flag,
    // under MAX because of the grouping.
    sPbSQLValCustoContabil = QStringLiteral("MAX(%1) VAL_CUSTO_CONTABIL, MAX(%2) CFOP_ENTRADA")
                                 .arg(SqlCustoNaData(ate, bPvConsideraDespesas), SqlCfopEntrada());

    // The plain columns are listed once and used in both the select list and the GROUP BY, so the
    // two stay in step.
    const QString colunasSimples =
        QStringLiteral("MC.TIPO_TRANSACAO, MC.EMPRESA, MC.REVENDA, MC.CLIENTE, MC.OPERACAO, "
                       "MV.VAL_BASE_ICMS_RETIDO, MV.VAL_ICMS_RETIDO, MV.BC_OPER_PROPRIA, "
                       "VV.FORMULA, VV.CATEGORIA_VEICULO, MC.NUMERO_NOTA_FISCAL");
    // The indicator goes in as a constant column and SITUACAO_PAGAR is always a blank here;
    // sPvDados and sPvTipo may each add a DADOS column.
    QString sql =
        QStringLiteral("SELECT ") +
        Lista({indica + QStringLiteral(" INDICA_PROPRIEDADE"), sPvOrdem,
               QStringLiteral("MC.DTA_ENTRADA_SAIDA"), colunasSimples,
               QStringLiteral("GCT.ORIGEM ORIGEM_CST, GCT.CODIGO_CST, GCT.OPERACAO_FISCAL"),
               SqlIdentificacao(bPvIdentificacao) + QStringLiteral(" IDENTIFICACAO"),
               QStringLiteral("' ' SITUACAO_PAGAR, VV.CEST CEST_ITEM"),
               SqlCest() + QStringLiteral(" CEST"), sPbSQLValCustoContabil, sPvDados,
               QStringLiteral("CAST(MO.DES_MODELO AS VARCHAR(50)) DES_MODELO"), sPvTipo});
    // The rows are movement lines joined to their header, transaction type, vehicle, model and tax
    // code.
    sql += QStringLiteral(" FROM FAT_MOVIMENTO_VEICULO MV JOIN FAT_MOVIMENTO_CAPA MC ON ") +
           ChaveNota(QStringLiteral("MV"), QStringLiteral("MC")) +
           QStringLiteral(" JOIN FAT_TIPO_TRANSACAO TT ON TT.TIPO_TRANSACAO = MC.TIPO_TRANSACAO"
                          " JOIN VEI_VEICULO VV ON VV.EMPRESA = MV.EMPRESA"
                          " AND VV.VEICULO = MV.VEICULO"
                          " JOIN VEI_MODELO MO ON MO.EMPRESA = VV.EMPRESA AND MO.MODELO = VV.MODELO"
                          " JOIN GER_CODIGO_TRIBUTACAO GCT ON GCT.EMPRESA = VV.EMPRESA"
                          " AND GCT.CODIGO_TRIBUTACAO = VV.CODTRIBUTACAO_VEICULO");
    // A row is kept only when its key equals the greatest key among the vehicle's finalized
    // movements in the same company and dealership before `ate`, and its transaction is in the
    // third-party list. So a vehicle shows only while its last movement there is such a
    // transaction.
    sql += QStringLiteral(" WHERE MC.EMPRESA = ") + empresa +
           QStringLiteral(" AND MC.REVENDA IN (") + listaRevendas +
           QStringLiteral(") AND MC.STATUS = 'F' AND MC.DTA_ENTRADA_SAIDA < ") + ate +
           QStringLiteral(" AND ") + chave(QStringLiteral("MC"), QStringLiteral("TT")) +
           QStringLiteral("= (SELECT MAX(") + chave(QStringLiteral("FMC1"), QStringLiteral("TT1")) +
           QStringLiteral(") FROM FAT_MOVIMENTO_VEICULO FMV1 JOIN FAT_MOVIMENTO_CAPA FMC1 ON ") +
           ChaveNota(QStringLiteral("FMV1"), QStringLiteral("FMC1")) +
           QStringLiteral(" JOIN FAT_TIPO_TRANSACAO TT1 ON TT1.TIPO_TRANSACAO = FMC1.TIPO_TRANSACAO"
                          " WHERE FMV1.EMPRESA = MV.EMPRESA AND FMV1.VEICULO = MV.VEICULO"
                          " AND FMC1.EMPRESA = MC.EMPRESA AND FMC1.REVENDA = MC.REVENDA"
                          " AND FMC1.STATUS = 'F' AND FMC1.DTA_ENTRADA_SAIDA < ") +
           ate + QStringLiteral(") AND ") + Em(QStringLiteral("TT.TIPO_TRANSACAO"), transacoes);
    if (!veiculos.vazia())
        sql += QStringLiteral(" AND ") + EmGrupos(QStringLiteral("VV.VEICULO"), veiculos, 900);
    // Unlike MontaSQL, the ORDER BY keeps sPvOrdem with its aliases, naming the source columns.
    sql += QStringLiteral(" GROUP BY ") + sPvOrdem +
           QStringLiteral(", MC.DTA_ENTRADA_SAIDA, TT.TIPO, ") + groupBy + colunasSimples +
           QStringLiteral(", GCT.ORIGEM, GCT.CODIGO_CST, GCT.OPERACAO_FISCAL, VV.CEST, "
                          "MO.DES_MODELO ORDER BY ") +
           sPvOrdem;
    return sql;
}

namespace
{

// A costing sum of `valor` over the lines that `linhas` selects, of the
// vehicle's current costing (V) or the proposal's frozen one (P).
QString SomaCusteio(const QString &tabela, const QString &onde, const QString &valor,
                    const QString &linhas)
{
    // VEI_VEICULO_CUSTEIO joins the formula on its EMPRESA, and the history table on
    // EMPRESA_VEICULO; COALESCE makes an empty set of lines give 0.
    return QStringLiteral("COALESCE((SELECT SUM(VVC.%1) FROM %2 VVC JOIN VEI_FORMULA_LINHA VFL "
                          "ON VFL.EMPRESA = VVC.%3 AND VFL.FORMULA = VVC.FORMULA "
                          "AND VFL.LINHA = VVC.LINHA WHERE %4 AND %5), 0)")
        .arg(valor, tabela,
             tabela == QLatin1String("VEI_VEICULO_CUSTEIO") ? QStringLiteral("EMPRESA")
                                                            : QStringLiteral("EMPRESA_VEICULO"),
             onde, linhas);
}

// The expression takes the vehicle's current costing while proposal P has no costing calculation
// date, and the proposal's history otherwise. Each side is the sum of `valor` over the `mais`
// lines minus the sum over the `menos` lines.
QString ExpressaoCusteio(const QString &P, const QString &V, const QString &valor,
                         const QString &mais, const QString &menos)
{
    // Both aliases are written into the text, so each must pass NomeSql or the call throws
    // std::invalid_argument.
    for (const QString &a : {P, V})
        if (!NomeSql(a))
            throw std::invalid_argument(
                QStringLiteral("Apelido de tabela inválido: [%1]").arg(a).toStdString());
    const QString atual =
        QStringLiteral("VVC.EMPRESA = %1.EMPRESA AND VVC.VEICULO = %1.VEICULO").arg(V);
    // The history rows are keyed by the vehicle and by the proposal's company, dealership and
    // number.
    const QString historico =
        QStringLiteral("VVC.EMPRESA_VEICULO = %1.EMPRESA_VEICULO AND VVC.VEICULO = %1.VEICULO "
                       "AND VVC.EMPRESA = %1.EMPRESA AND VVC.REVENDA = %1.REVENDA "
                       "AND VVC.PROPOSTA = %1.PROPOSTA")
            .arg(P);
    const auto custeio = [&](const QString &tabela, const QString &onde) {
        return QStringLiteral("(") + SomaCusteio(tabela, onde, valor, mais) +
               QStringLiteral(" - ") + SomaCusteio(tabela, onde, valor, menos) +
               QStringLiteral(")");
    };
    // Example: current lines of 50000 and 2000 under `mais` and of 1500 under `menos` give 50500
    // while DTA_CALCULO_CUSTEIO is null.
    return QStringLiteral("(CASE WHEN %1.DTA_CALCULO_CUSTEIO IS NULL THEN %2 ELSE %3 END)")
        .arg(P, custeio(QStringLiteral("VEI_VEICULO_CUSTEIO"), atual),
             custeio(QStringLiteral("VEI_VEICULO_CUSTEIO_HISTORICO"), historico));
}

// Active lines that add to the total cost, plus base lines (type B) with incidence "(" or ")".
const QString kCustoTotalMais =
    QStringLiteral("VFL.STATUS = 'A' AND (VFL.CUSTO_TOTAL = '+' OR (VFL.TIPO_LINHA = 'B' "
                   "AND VFL.INCIDENCIA IN ('(', ')')))");
// Active lines that subtract from the total cost.
const QString kCustoTotalMenos = QStringLiteral("VFL.STATUS = 'A' AND VFL.CUSTO_TOTAL = '-'");

} // namespace

// Total cost at historical values.
QString TdmFuncoesGerais::MontaSQLValorCustoHistorico(const QString &vcr_proposta,
                                                      const QString &vcr_veiculo)
{
    return ExpressaoCusteio(vcr_proposta, vcr_veiculo, QStringLiteral("VAL_HISTORICO"),
                            kCustoTotalMais, kCustoTotalMenos);
}

// Total cost at present values, over the same lines as the historical cost.
QString TdmFuncoesGerais::MontaSQLValorCustoPresente(const QString &vcr_proposta,
                                                     const QString &vcr_veiculo)
{
    return ExpressaoCusteio(vcr_proposta, vcr_veiculo, QStringLiteral("VAL_PRESENTE"),
                            kCustoTotalMais, kCustoTotalMenos);
}

// Gross profit: present values of the active lines marked "+" or "-" for gross profit.
QString TdmFuncoesGerais::MontaSQLValorLucroBruto(const QString &vcr_proposta,
                                                  const QString &vcr_veiculo)
{
    return ExpressaoCusteio(vcr_proposta, vcr_veiculo, QStringLiteral("VAL_PRESENTE"),
                            QStringLiteral("VFL.STATUS = 'A' AND VFL.LUCRO_BRUTO = '+'"),
                            QStringLiteral("VFL.STATUS = 'A' AND VFL.LUCRO_BRUTO = '-'"));
}

// Management profit: contribution-margin lines at present values, excluding line types B and C.
// There is no STATUS condition here, so lines of any status count.
QString TdmFuncoesGerais::MontaSQLValorLucroGerencial(const QString &vcr_proposta,
                                                      const QString &vcr_veiculo)
{
    return ExpressaoCusteio(
        vcr_proposta, vcr_veiculo, QStringLiteral("VAL_PRESENTE"),
        QStringLiteral("VFL.MARGEM_CONTRIBUICAO = '+' AND VFL.TIPO_LINHA NOT IN ('B', 'C')"),
        QStringLiteral("VFL.MARGEM_CONTRIBUICAO = '-' AND VFL.TIPO_LINHA NOT IN ('B', 'C')"));
}

// Checks both aliases as ExpressaoCusteio does; the proposal's value is used first, then the
// vehicle's, then 0.
QString TdmFuncoesGerais::MontaSQLValorPresenteVenda(const QString &vcr_proposta,
                                                     const QString &vcr_veiculo)
{
    for (const QString &a : {vcr_proposta, vcr_veiculo})
        if (!NomeSql(a))
            throw std::invalid_argument(
                QStringLiteral("Apelido de tabela inválido: [%1]").arg(a).toStdString());
    return QStringLiteral("COALESCE(%1.VAL_PRESENTE_VENDA, %2.VAL_PRESENTE_VENDA, 0)")
        .arg(vcr_proposta, vcr_veiculo);
}
