/*
 * Writes one tax movement row per invoice item into FAT_MOVIMENTO_IMPOSTOS from a tax service
 * response, rewrites the government-group columns of such a row, rolls the rows of an invoice up
 * into its header in FAT_MOVIMENTO_CAPA, and decides whether the reform rules apply to the current
 * company and branch. The helpers in the anonymous namespace turn values into SQL literals:
 * numbers always with '.', non-positive numbers or empty texts as a bare null, and texts quoted.
 * Every statement goes through Executa, which throws on refusal. The item, update and header
 * methods find their rows through the same invoice key condition. sdsAux and cdsAux2 are shared
 * datasets, so each method closes them before reusing them.
 */
#include "udmFuncoesGerais.h"

#include "Exception.h"
#include "FormatFloat.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "UAplicacao.h"
#include "uEmpresaDesenvolvedoraClasses.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QStringList>

#include <exception>
#include <stdexcept>

namespace
{

// Statements are read by the database, never by the user: "." separates the
// decimals whatever the process's settings say, and those settings are left
// alone.
const TFormatSettings &FormatoSQL()
{
    // Built once on first use and shared by every call. The thousand separator only matters to
    // formats that group digits, and none of the formats here do.
    static const TFormatSettings fs = [] {
        TFormatSettings f;
        f.DecimalSeparator = u'.';
        f.ThousandSeparator = u',';
        return f;
    }();
    return fs;
}

// Written unquoted, so the column receives SQL null. It is also one of the two values accepted for
// the used movable good indicator.
const QString kNull = QStringLiteral("null");

// The value with exactly that many decimals, rounded half away from zero on
// its decimal value.
QString Decimais(double valor, int casas)
{
    // casas indexes this table, so it must be 0 to 4; callers pass 2, 3 and 4. For example,
    // Decimais(12.3456, 2) gives "12.35" and Decimais(7, 4) gives "7.0000".
    static const QString formatos[] = {QStringLiteral("0"), QStringLiteral("0.0"),
                                       QStringLiteral("0.00"), QStringLiteral("0.000"),
                                       QStringLiteral("0.0000")};
    return FormatFloat(formatos[casas], valor, FormatoSQL());
}

QString Dec2(double valor)
{
    return Decimais(valor, 2);
}
// Zero and negatives both become null. Dec2SePositivo(0) gives "null" and Dec2SePositivo(3.1)
// gives "3.10".
QString Dec2SePositivo(double valor)
{
    return valor > 0 ? Dec2(valor) : kNull;
}
QString Dec4SePositivo(double valor)
{
    return valor > 0 ? Decimais(valor, 4) : kNull;
}
// Used for ids and codes, where 0 or a negative value becomes null rather than the number.
QString IntSePositivo(int valor)
{
    return valor > 0 ? QString::number(valor) : kNull;
}
// An empty text becomes a bare null; any other text goes through QuotedStr.
QString TextoOuNull(const QString &valor)
{
    return valor.isEmpty() ? kNull : QuotedStr(valor);
}

// The general form: up to 15 significant digits, no trailing zeros, an
// exponent only where 15 digits cannot hold the magnitude.
QString Geral(double valor)
{
    // Used for the header, where the sums are written as read and not rounded to a fixed number of
    // decimals.
    return FloatToStr(valor, FormatoSQL());
}

QString Campo(TDataSet *ds, const char *nome)
{
    return ds->FieldByName(QLatin1String(nome))->AsString();
}
double Valor(TDataSet *ds, const char *nome)
{
    return ds->FieldByName(QLatin1String(nome))->AsFloat();
}
QString Inteiro(TDataSet *ds, const char *nome)
{
    // Read as a 64-bit integer, so keys print with no decimals.
    return QString::number(ds->FieldByName(QLatin1String(nome))->AsLargeInt());
}

// The order column that identifies the item's row for its origin; empty for
// an origin that has none.
QString ColunaOrdem(const QString &origem)
{
    // B and P share ORDEM_ITEM. Any origin not listed gets an empty name, which leaves all four
    // order columns null on insert and drops the order filter on update.
    if (origem == u"B" || origem == u"P")
        return QStringLiteral("ORDEM_ITEM");
    if (origem == u"S")
        return QStringLiteral("ORDEM_SERVICO");
    if (origem == u"D")
        return QStringLiteral("ORDEM_DESC_LIVRE");
    if (origem == u"V")
        return QStringLiteral("ORDEM_VEICULO");
    return QString();
}

// The value the item's taxes refer to. Without a services total on the
// invoice the tax service's own reference value stands; with one the value
// is rebuilt from the item's own amounts.
double ValorReferencia(TDataSet *item, const TResponse_GeraMovimentoImpostos &r)
{
    // Example: with TOT_SERVICOS at 0 the result is r.VItemRefTrib. Otherwise VALOR_ITEM 100,
    // VAL_IPI 10, VAL_ICMS_RETIDO 5 and VAL_FCP_ST 1 give 116. SOMA_PIS_COFINS 'S' with 2 and 3
    // raises it to 121, and ICMSDESONERADO_DESCONTADONOTA 'S' with 4 lowers it to 117.
    if (Valor(item, "TOT_SERVICOS") <= 0)
        return r.VItemRefTrib;
    double valor = Valor(item, "VALOR_ITEM") + Valor(item, "VAL_IPI") +
                   Valor(item, "VAL_ICMS_RETIDO") + Valor(item, "VAL_FCP_ST");
    if (Campo(item, "SOMA_PIS_COFINS") == u"S")
        valor += Valor(item, "VAL_PIS_ST") + Valor(item, "VAL_COFINS_ST");
    if (Campo(item, "ICMSDESONERADO_DESCONTADONOTA") == u"S")
        valor -= Valor(item, "VAL_ICMS_COMO_DESCONTO");
    return valor;
}

// Gives "1" when the classification code is either of two listed values, the fiscal book code is
// either of two listed codes, or INDTOT is 0. Otherwise it gives "0". The result is written
// unquoted.
QString IndicadorDoacao(TDataSet *item, const TResponse_GeraMovimentoImpostos &r)
{
    const QString cfop = Campo(item, "CODIGO_LIVROFISCAL");
    const bool doacao = r.CodClassifIbsCbs == 410003 || r.CodClassifIbsCbs == 410026 ||
                        cfop == u"5910" || cfop == u"6910" ||
                        item->FieldByName(QStringLiteral("INDTOT"))->AsInteger() == 0;
    return doacao ? QStringLiteral("1") : QStringLiteral("0");
}

// Sends the statement in the caller's transaction; a refusal raises the
// server's text.
void Executa(const QString &sql)
{
    // There is no rollback here; undoing the work is left to whoever catches the exception.
    if (!dmConexao->ExecutaDML(sql))
        throw Exception(dmConexao->GetMensagemErro());
}

// The invoice key as the condition of a statement.
QString OndeNota(qint64 empresa, qint64 revenda, qint64 numero, const QString &serie,
                 const QString &transacao, qint64 contador)
{
    // Numbers are printed and texts quoted. The header select and update both use this condition,
    // so the sums and the row they land in share one key.
    return QStringLiteral(" where EMPRESA = %1 and REVENDA = %2 and NUMERO_NOTA_FISCAL = %3 and "
                          "SERIE_NOTA_FISCAL = %4 and TIPO_TRANSACAO = %5 and CONTADOR = %6")
        .arg(QString::number(empresa), QString::number(revenda), QString::number(numero),
             QuotedStr(serie), QuotedStr(transacao), QString::number(contador));
}

// The 17 header totals from BASE_CBSIBS to VAL_TRIBCBS_GOV, in statement
// order; each is the sum of the same column of the rows.
const char *const kSomasCapa[] = {"BASE_CBSIBS",
                                  "VAL_IBS_MUNICIPAL",
                                  "VAL_IBS_ESTADUAL",
                                  "VAL_CBS",
                                  "VAL_IBS_ISENTO",
                                  "VAL_CBS_ISENTO",
                                  "BASE_IS",
                                  "VAL_IS",
                                  "VDIFCBS",
                                  "VDIFIBSUF",
                                  "VDIFIBSMUN",
                                  "VAL_TRIBIBSUF_REG",
                                  "VAL_TRIBIBSMUN_REG",
                                  "VAL_TRIBCBS_REG",
                                  "VAL_TRIBIBSMUN_GOV",
                                  "VAL_TRIBIBSUF_GOV",
                                  "VAL_TRIBCBS_GOV"};
// The totals written after the government data, same names on both sides.
const char *const kSomasFinais[] = {
    "VAL_IBS",        "BASE_CRED_PRESUMIDO", "VALOR_CRED_PRES_IBS", "VALOR_CRED_PRES_CBS",
    "VAL_CBSESTCRED", "VAL_IBSESTCRED"};

} // namespace

// Returns the id as text, ready to be placed in the statement.
QString TdmFuncoesGerais::BuscaIdMovImp()
{
    // Rows written without the numerator may already hold the next
    // numbers: those are skipped, the numerator moving past them.
    for (;;) {
        // Each pass takes a new number from the numerator for this table and column. A number is
        // only returned once a select finds no row holding it, so the loop runs until a free
        // number appears.
        const int numero = dmGeral->BuscaProximoNumeroTran(dmConexao->SQLConnection, 1, 1,
                                                           QStringLiteral("FAT_MOVIMENTO_IMPOSTOS"),
                                                           QStringLiteral("ID_MOV_IMP"), 1);
        const QString id = QString::number(numero);
        cdsAux2->Close();
        cdsAux2->SetCommandText(
            QStringLiteral("select ID_MOV_IMP from FAT_MOVIMENTO_IMPOSTOS where ID_MOV_IMP = ") +
            id);
        cdsAux2->Open();
        // A non-empty result means a row already holds this id.
        const bool usado = !cdsAux2->IsEmpty();
        cdsAux2->Close();
        if (!usado)
            return id;
    }
}

// Builds and runs the insert for one item. sPfSQLInsert receives the statement text before it is
// run, so the caller holds it even when the server refuses it.
void TdmFuncoesGerais::GravaMovimentoImpostos(TDataSet *DataSet,
                                              const TResponse_GeraMovimentoImpostos &Retorno,
                                              const QString &sPfOrigem, QString &sPfSQLInsert)
{
    const TResponse_GeraMovimentoImpostos &r = Retorno;
    TDataSet *const item = DataSet;
    // The id is fetched before any column is read from the item.
    const QString id = BuscaIdMovImp();
    const QString ordem = Inteiro(item, "ORDEM");
    const QString coluna = ColunaOrdem(sPfOrigem);
    // Only the order column matching the origin gets the item's ORDEM; the other three get null.
    // For origin "S", ORDEM_SERVICO holds ORDEM and the rest are null. For an unknown origin all
    // four are null.
    const auto ordemSe = [&](const char *nome) {
        return coluna == QLatin1String(nome) ? ordem : kNull;
    };

    // Column and value side by side, in the order of the statement.
    const QList<std::pair<const char *, QString>> linha = {
        {"ID_MOV_IMP", id},
        {"EMPRESA", Inteiro(item, "EMPRESA")},
        {"REVENDA", Inteiro(item, "REVENDA")},
        {"NUMERO_NOTA_FISCAL", Inteiro(item, "NUMERO_NOTA_FISCAL")},
        {"SERIE_NOTA_FISCAL", QuotedStr(Campo(item, "SERIE_NOTA_FISCAL"))},
        {"TIPO_TRANSACAO", QuotedStr(Campo(item, "TIPO_TRANSACAO"))},
        {"CONTADOR", Inteiro(item, "CONTADOR")},
        {"ORIGEM_DA_TABELA_IMPOSTOS", QuotedStr(sPfOrigem)},
        {"ORDEM_ITEM", ordemSe("ORDEM_ITEM")},
        {"ORDEM_SERVICO", ordemSe("ORDEM_SERVICO")},
        {"ORDEM_DESC_LIVRE", ordemSe("ORDEM_DESC_LIVRE")},
        {"ORDEM_VEICULO", ordemSe("ORDEM_VEICULO")},
        {"ENTRADA_SAIDA", QuotedStr(Campo(item, "TIPO"))},
        {"SUBTIPO_TRANSACAO", QuotedStr(Campo(item, "SUBTIPO_TRANSACAO"))},
        {"CST_CBSIBS", QString::number(r.CstCbsIbs)},
        {"CST_IS", r.EhNullGrupoIs ? kNull : QString::number(r.CstIs)},
        {"COD_CLASSIF_CBSIBS", QString::number(r.CodClassifIbsCbs)},
        {"COD_CLASSIF_IS", r.EhNullGrupoIs ? kNull : QString::number(r.CodClassTribIs)},
        {"BASE_CBSIBS", Dec2(r.BaseCbsIbs)},
        {"ALIQ_IBS_MUNICIPAL", Decimais(r.AliquotaIbsMunicipal, 3)},
        {"VAL_IBS_MUNICIPAL", Dec2(r.ValorIbsMunicipal)},
        {"ALIQ_IBS_ESTADUAL", Dec2(r.AliquotaIbsEstadual)},
        {"VAL_IBS_ESTADUAL", Dec2(r.ValorIbsEstadual)},
        {"ALIQ_CBS", Dec2(r.AliquotaCbs)},
        {"VAL_CBS", Dec2(r.ValorCbs)},
        {"VAL_IBS_ISENTO", Dec2(r.ValorIbsIsento)},
        {"VAL_CBS_ISENTO", Dec2(r.ValorCbsIsento)},
        {"BASE_IS", Dec2SePositivo(r.BaseIs)},
        {"ALIQ_IS", Dec2SePositivo(r.AliquotaIs)},
        {"VAL_IS", Dec2SePositivo(r.ValorIs)},
        {"REDALIQ_CBS", Dec2SePositivo(r.ReducaoAliquotaCbs)},
        {"REDALIQ_IBS_MUN", Dec2SePositivo(r.ReducaoAliquotaIbsMun)},
        {"REDALIQ_IBS_EST", Dec2SePositivo(r.ReducaoAliquotaIbsEst)},
        {"PDIFCBS", Dec2SePositivo(r.DiferimentoCbs)},
        {"VDIFCBS", Dec2SePositivo(r.ValorDiferimentoCbs)},
        {"PDIFIBSUF", Dec2SePositivo(r.DiferimentoIbsEstadual)},
        {"VDIFIBSUF", Dec2SePositivo(r.ValorDiferimentoIbsEstadual)},
        {"PDIFIBSMUN", Dec2SePositivo(r.DiferimentoIbsMunicipal)},
        {"VDIFIBSMUN", Dec2SePositivo(r.ValorDiferimentoIbsMunicipal)},
        {"PALIQEFET_CBS", Dec4SePositivo(r.AliquotaEfetivaCbs)},
        {"PALIQEFET_IBS_UF", Dec4SePositivo(r.AliquotaEfetivaIbsEstadual)},
        {"PALIQEFET_IBS_MUN", Dec4SePositivo(r.AliquotaEfetivaIbsMunicipal)},
        {"CST_REG", r.EhNullGrupoRegular ? kNull : QString::number(r.CstReg)},
        {"CLASSTRIB_REG", r.EhNullGrupoRegular ? kNull : QString::number(r.ClassifTribReg)},
        {"ALIQIBSUF_REG", Dec2SePositivo(r.AliquotaIbsUfReg)},
        {"VAL_TRIBIBSUF_REG", Dec2SePositivo(r.TribIbsUfReg)},
        {"ALIQIBSMUN_REG", Dec2SePositivo(r.AliquotaIbsMunReg)},
        {"VAL_TRIBIBSMUN_REG", Dec2SePositivo(r.TribIbsMunReg)},
        {"ALIQCBS_REG", Dec2SePositivo(r.AliquotaCbsReg)},
        {"VAL_TRIBCBS_REG", Dec2SePositivo(r.TribCbsReg)},
        {"ALIQIBSUF_GOV", Dec2SePositivo(r.AliquotaIbsUfGov)},
        {"VAL_TRIBIBSUF_GOV", Dec2SePositivo(r.TribIbsUfGov)},
        {"ALIQIBSMUN_GOV", Dec2SePositivo(r.AliquotaIbsMunGov)},
        {"VAL_TRIBIBSMUN_GOV", Dec2SePositivo(r.TribIbsMunGov)},
        {"ALIQCBS_GOV", Dec2SePositivo(r.AliquotaCbsGov)},
        {"VAL_TRIBCBS_GOV", Dec2SePositivo(r.TribCbsGov)},
        {"ID_CST_IS", IntSePositivo(r.IdCstIs)},
        {"ID_CST_IBSCBS", IntSePositivo(r.IdCstIbsCbs)},
        {"ID_CST_REGULAR", IntSePositivo(r.IdCstIbsCbsReg)},
        {"ID_REFERENCIA_CST", TextoOuNull(r.IdReferenciaCst)},
        {"VAL_IBS", Dec2(r.ValorIbsEstadual + r.ValorIbsMunicipal)},
        {"VAL_VITEM_REF_TRIB", Dec2(ValorReferencia(item, r))},
        {"COD_CLASSIF_PRESUMIDO", IntSePositivo(r.CodClassifPresumido)},
        {"BASE_CRED_PRESUMIDO", Dec2(r.BaseCalculoCredPresumido)},
        {"PERC_CRED_PRES_IBS", Dec2(r.PercentualCredPresIbs)},
        {"VALOR_CRED_PRES_IBS", Dec2(r.ValorCredPresIbs)},
        {"PERC_CRED_PRES_CBS", Dec2(r.PercentualCredPresCbs)},
        {"VALOR_CRED_PRES_CBS", Dec2(r.ValorCredPresCbs)},
        {"VAL_CBSESTCRED", Dec2(r.ValorEstCredCbs)},
        {"VAL_IBSESTCRED", Dec2(r.ValorEstCredIbs)},
        {"NF_ENTRADA_ESTORNO", TextoOuNull(r.LogNFChave)},
        {"IND_DOACAO", IndicadorDoacao(item, r)},
    };
    // Each value in the list is already a SQL literal. Keeping each name beside its value keeps
    // the two lists aligned, so a column is added or removed with one entry. ALIQ_IBS_MUNICIPAL is
    // the only rate kept to three decimals, and the PALIQEFET rates keep four. VAL_IBS is the
    // state plus the municipal value, rounded after summing.
    QStringList colunas, valores;
    for (const auto &[nome, valor] : linha) {
        colunas << QLatin1String(nome);
        valores << valor;
    }
    // Example shape: "INSERT INTO FAT_MOVIMENTO_IMPOSTOS ( ID_MOV_IMP, EMPRESA, ... ) VALUES
    // (15,1,...)".
    sPfSQLInsert = QStringLiteral("INSERT INTO FAT_MOVIMENTO_IMPOSTOS ( ") +
                   colunas.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES  ") + u'(' +
                   valores.join(u',') + u')';
    // Nothing is caught here, so a refusal propagates to the caller.
    Executa(sPfSQLInsert);
}

// Rewrites the government-group columns and the reference value of rows already written for this
// item. The statement is left in sPfSQLInsert before it runs.
void TdmFuncoesGerais::AtualizaGrupoGovernoImpostos(TDataSet *DataSet,
                                                    const TResponse_GeraMovimentoImpostos &Retorno,
                                                    const QString &sPfOrigem, QString &sPfSQLInsert)
{
    const TResponse_GeraMovimentoImpostos &r = Retorno;
    TDataSet *const item = DataSet;
    // Unlike the insert, these values go through Dec2 even when zero or negative, so 0 is stored
    // as 0.00 rather than null. The reference value is rebuilt by the same rule the insert uses.
    QString sql = QStringLiteral("update FAT_MOVIMENTO_IMPOSTOS set ALIQIBSUF_GOV = %1, "
                                 "VAL_TRIBIBSUF_GOV = %2, ALIQIBSMUN_GOV = %3, "
                                 "VAL_TRIBIBSMUN_GOV = %4, ALIQCBS_GOV = %5, "
                                 "VAL_TRIBCBS_GOV = %6, VAL_VITEM_REF_TRIB = %7")
                      .arg(Dec2(r.AliquotaIbsUfGov), Dec2(r.TribIbsUfGov),
                           Dec2(r.AliquotaIbsMunGov), Dec2(r.TribIbsMunGov), Dec2(r.AliquotaCbsGov),
                           Dec2(r.TribCbsGov), Dec2(ValorReferencia(item, r)));
    sql += OndeNota(item->FieldByName(QStringLiteral("EMPRESA"))->AsLargeInt(),
                    item->FieldByName(QStringLiteral("REVENDA"))->AsLargeInt(),
                    item->FieldByName(QStringLiteral("NUMERO_NOTA_FISCAL"))->AsLargeInt(),
                    Campo(item, "SERIE_NOTA_FISCAL"), Campo(item, "TIPO_TRANSACAO"),
                    item->FieldByName(QStringLiteral("CONTADOR"))->AsLargeInt());
    // The origin filter keeps rows of other origins on the same invoice untouched.
    sql += QStringLiteral(" and ORIGEM_DA_TABELA_IMPOSTOS = ") + QuotedStr(sPfOrigem);
    // For an origin ColunaOrdem does not know, no order filter is added, and the update reaches
    // every row of that invoice and origin.
    if (const QString coluna = ColunaOrdem(sPfOrigem); !coluna.isEmpty())
        sql += QStringLiteral(" and %1 = %2").arg(coluna, Inteiro(item, "ORDEM"));
    sPfSQLInsert = sql;
    Executa(sPfSQLInsert);
}

// Writes the sums of the invoice's tax rows, together with the government and regime flags passed
// in, into the invoice header. It returns false, with a message in sPfMsgException, when the work
// inside the try block fails.
bool TdmFuncoesGerais::AtualizarImpostosNaCapaDaNF(
    int iPfNumeroNota, int iPfServidorPublico, int iPfTipoEnteGov, int iPfTipoOperGov,
    int iPfContadorNota, const QString &sPfSerieNota, const QString &sPfTipoTransacao,
    double dPfPercentualRedutorGov, bool bPfEhSuframa, bool bPfEhOrgaoPublico, bool bPfEhZonaFranca,
    QString &sPfMsgException, int iPfEmpresa, int iPfRevenda, const QString &sPfIndBemMovelUsado)
{
    // Written into the statement as it stands, so only its two known
    // values may pass.
    if (sPfIndBemMovelUsado != kNull && sPfIndBemMovelUsado != u"1")
        throw std::invalid_argument(QStringLiteral("Indicador de bem móvel usado inválido: [%1]")
                                        .arg(sPfIndBemMovelUsado)
                                        .toStdString());
    // Returns the quoted literal 'S' or 'N'.
    const auto simNao = [](bool b) { return b ? QStringLiteral("'S'") : QStringLiteral("'N'"); };
    // Returns null for values out of range. entre(5, 1, 4) gives "null" and entre(0, 0, 4) gives
    // "0".
    const auto entre = [](int v, int de, int ate) {
        return v >= de && v <= ate ? QString::number(v) : kNull;
    };
    // Built once and used by both the select and the update.
    const QString onde = OndeNota(iPfEmpresa, iPfRevenda, iPfNumeroNota, sPfSerieNota,
                                  sPfTipoTransacao, iPfContadorNota);
    // The indicator check above throws out of the method. Only failures from here on are turned
    // into false.
    try {
        QStringList somas;
        // The select lists the 17 header sums, then the item reference sum, then the six final
        // sums. Each is aliased to its own column name so FieldByName finds it.
        for (const char *c : kSomasCapa)
            somas << QStringLiteral("sum(%1) %1").arg(QLatin1String(c));
        somas << QStringLiteral("sum(VAL_VITEM_REF_TRIB) VAL_VITEM_REF_TRIB");
        for (const char *c : kSomasFinais)
            somas << QStringLiteral("sum(%1) %1").arg(QLatin1String(c));
        sdsAux->Close();
        sdsAux->SetCommandText(QStringLiteral("select ") + somas.join(QStringLiteral(", ")) +
                               QStringLiteral(" from FAT_MOVIMENTO_IMPOSTOS") + onde);
        sdsAux->Open();
        // A sum over no rows is null and counts as 0.
        const auto soma = [this](const char *c) {
            // Geral writes the sum unrounded.
            return Geral(sdsAux->FieldByName(QLatin1String(c))->AsFloat());
        };
        QStringList sets;
        for (const char *c : kSomasCapa)
            sets << QStringLiteral("%1 = %2").arg(QLatin1String(c), soma(c));
        // The only total whose header column name differs from the row column it sums.
        sets << QStringLiteral("VAL_VNFTOT_REF_TRIB = ") + soma("VAL_VITEM_REF_TRIB");
        sets << QStringLiteral("TIPO_ENTIDADE_GOVERNO = ") + entre(iPfTipoEnteGov, 1, 4);
        sets << QStringLiteral("EH_SUFRAMA = ") + simNao(bPfEhSuframa);
        sets << QStringLiteral("EH_ZONA_FRANCA = ") + simNao(bPfEhZonaFranca);
        sets << QStringLiteral("EH_ORGAO_PUBLICO = ") + simNao(bPfEhOrgaoPublico);
        sets << QStringLiteral("TIPO_OPERACAO_GOVERNO = ") + entre(iPfTipoOperGov, 1, 2);
        // The reduction percentage is written as given, with no range check.
        sets << QStringLiteral("PCT_REDUCAO_GOVERNO = ") + Geral(dPfPercentualRedutorGov);
        sets << QStringLiteral("SERVIDOR_PUBLICO = ") + entre(iPfServidorPublico, 0, 4);
        // Written bare, so the column receives either null or 1.
        sets << QStringLiteral("IND_BEM_MOVEL_USADO = ") + sPfIndBemMovelUsado;
        for (const char *c : kSomasFinais)
            sets << QStringLiteral("%1 = %2").arg(QLatin1String(c), soma(c));
        // Closed once the sums are read, before the update runs.
        sdsAux->Close();
        Executa(QStringLiteral("update FAT_MOVIMENTO_CAPA set ") + sets.join(QStringLiteral(", ")) +
                onde);
        return true;
    } catch (const std::exception &) {
        // The dataset is closed, the connection is asked to roll back, and the server's text is
        // replaced by a fixed message.
        sdsAux->Close();
        dmConexao->RollbackTransacao();
        sPfMsgException = QStringLiteral("[Erro 2133] Erro ao gravar a capa da nota fiscal.");
        return false;
    }
}

// Returns false when the regime check refuses. Otherwise it compares the processing date with a
// start date chosen from parameter rows.
bool TdmFuncoesGerais::ConsiderarReformaTributaria2025()
{
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();
    bool producao = false;
    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("select R.NFE_AMBIENTE, R.CLIENTE, R.LUCRO_PRESUMIDO, "
                       "R.COD_REGIME_TRIBUTARIO, C.ENQUADRADO_NO_SIMPLES from GER_REVENDA R "
                       "inner join FAT_CLIENTE C on C.CLIENTE = R.CLIENTE "
                       "where R.EMPRESA = %1 and R.REVENDA = %2")
            .arg(empresa)
            .arg(revenda));
    // Reads one row for the current company and branch. With no row, producao stays false and the
    // regime check is skipped.
    sdsAux->Open();
    if (!sdsAux->IsEmpty()) {
        const QString simples =
            sdsAux->FieldByName(QStringLiteral("ENQUADRADO_NO_SIMPLES"))->AsString();
        const QString presumido =
            sdsAux->FieldByName(QStringLiteral("LUCRO_PRESUMIDO"))->AsString();
        const int regime =
            sdsAux->FieldByName(QStringLiteral("COD_REGIME_TRIBUTARIO"))->AsInteger();
        // An NFE_AMBIENTE of 1 selects the PROD parameter names; any other value selects HOM.
        producao = sdsAux->FieldByName(QStringLiteral("NFE_AMBIENTE"))->AsInteger() == 1;
        sdsAux->Close();
        // A refusal from the regime check ends the method before any date is read.
        if (!EnviaCBSIBSSimplesNacional(simples, presumido, regime))
            return false;
    }
    // Also reached when the row was missing, so the dataset is left closed either way.
    sdsAux->Close();

    // The start date of a parameter row; invalid when there is none or it
    // cannot be read.
    const auto inicio = [this](const QString &parametro, const QString &condicao) {
        try {
            sdsAux->Close();
            sdsAux->SetCommandText(QStringLiteral("select VALOR from GER_PARAM_CORINGA where "
                                                  "PARAMETRO = %1")
                                       .arg(QuotedStr(parametro)) +
                                   condicao);
            // Any std::exception from the query or the date conversion yields an invalid date,
            // which counts as no parameter.
            sdsAux->Open();
            const QDateTime valor =
                sdsAux->IsEmpty() ? QDateTime()
                                  : sdsAux->FieldByName(QStringLiteral("VALOR"))->AsDateTime();
            sdsAux->Close();
            return valor;
        } catch (const std::exception &) {
            sdsAux->Close();
            return QDateTime();
        }
    };
    const QDateTime hoje = Aplicacao->DataProcessamento();
    // The optional date is looked up for this company and branch at level 'R'.
    const QDateTime facultativo =
        inicio(producao ? QStringLiteral("REFORMA_PROD_FACULTATIVO")
                        : QStringLiteral("REFORMA_HOM_FACULTATIVO"),
               QStringLiteral(" and NIVEL = 'R' and EMPRESA = %1 and REVENDA = %2")
                   .arg(empresa)
                   .arg(revenda));
    // A valid optional date decides on its own. If it is later than the processing date the result
    // is false, even when the obligatory date has already passed.
    if (facultativo.isValid())
        return hoje >= facultativo;
    // The obligatory date is looked up at level 'B' with no company filter. When neither date is
    // set the result is false.
    const QDateTime obrigatorio = inicio(producao ? QStringLiteral("REFORMA_PROD_OBRIGATORIO")
                                                  : QStringLiteral("REFORMA_HOM_OBRIGATORIO"),
                                         QStringLiteral(" and NIVEL = 'B'"));
    return obrigatorio.isValid() && hoje >= obrigatorio;
}
