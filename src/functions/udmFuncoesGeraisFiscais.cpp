/*
 * Fiscal rules for invoices and tax records. Some answer from code lists or ranges held in the
 * code: CST, document model, CFOP, modality. Others query the database through the module's shared
 * auxiliary datasets (sdsAux, sdsAux2, cdsAux), closing each one before giving it new command
 * text, so any cursor a caller had open on it is lost. Values that go into SQL without quotes are
 * first checked to be digits or a plain column name. The ICMS withholding methods only pass their
 * arguments on to local calculations and return results through reference parameters.
 */
#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QRegularExpression>

namespace
{

bool SoDigitos(const QString &texto)
{
    // Matches only a nonempty run of ASCII digits, so "5102" passes while " 5102", "51a" and ""
    // fail.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// Whether the quoted value occurs in a list text such as " '01','55' ".
bool NaLista(const QString &valor, const QString &lista)
{
    // A substring test on the quoted value, so "55" is found in " '01','55' " but "5" is not,
    // because its quotes do not sit around a whole entry.
    return lista.contains(QuotedStr(valor));
}

// Whether `coluna` is a column of GER_CST as the database's catalog has it
// today (later steps of the schema add columns); only a plain name is
// looked up, so nothing but a column reaches the statement.
bool EhColunaGerCST(const QString &coluna)
{
    // A letter or underscore, then letters, digits or underscores; "VALOR" passes and "VALOR,X" is
    // refused before any query runs.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nome.match(coluna).hasMatch())
        return false;
    // The name is upper-cased to match how the catalog stores it; any count above zero means the
    // column exists.
    return dmConexao->ExecutaSQLInteger(
               QStringLiteral("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'GER_CST'"
                              " AND COLUMN_NAME = ") +
               QuotedStr(coluna.toUpper())) > 0;
}

} // namespace

bool TdmFuncoesGerais::EntraComValoresRTCNaRetaguarda(const QString &sPfModadlidade,
                                                      const QString &sPfTipoNotaCredDeb)
{
    // Modality F or J qualifies whatever the note type; E only with types 01, 05 or 07; B only
    // with 05. For example, E with 06 gives false.
    const QString &m = sPfModadlidade;
    const QString &t = sPfTipoNotaCredDeb;
    return m == QLatin1String("F") || m == QLatin1String("J") ||
           (m == QLatin1String("E") &&
            (t == QLatin1String("01") || t == QLatin1String("05") || t == QLatin1String("07"))) ||
           (m == QLatin1String("B") && t == QLatin1String("05"));
}

bool TdmFuncoesGerais::EhNDAntecipacaoPagto(int pEmpresa, int pRevenda, const QString &sPfChaveRef)
{
    // An empty key answers false without touching the database.
    if (sPfChaveRef.isEmpty())
        return false;
    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("select distinct FMC.NFE_CHAVE_ACESSO from FAT_MOVIMENTO_CAPA FMC "
                       "where FMC.NFE_CHAVE_ACESSO = %1 and FMC.EMPRESA = %2 and FMC.REVENDA = %3 "
                       "and FMC.MODALIDADE = 'E' and FMC.TIPO_NF_CREDDEB = '06'")
            .arg(QuotedStr(sPfChaveRef))
            .arg(pEmpresa)
            .arg(pRevenda));
    // True when any capture of the same company and dealer with modality E and type 06 carries the
    // key; sdsAux stays open on that result.
    sdsAux->Open();
    return !sdsAux->IsEmpty();
}

bool TdmFuncoesGerais::EnviaCBSIBSSimplesNacional(const QString &sPfEnquadradoNoSimples,
                                                  const QString &sPfLucroPresumido,
                                                  int iPfCodRegimeTributario)
{
    // Any one of these sends without reading the parameter, for example regime code 3 even when
    // the company is in the Simples.
    if (sPfEnquadradoNoSimples == QLatin1String("N") || sPfLucroPresumido == QLatin1String("S") ||
        iPfCodRegimeTributario == 3)
        return true;
    try {
        sdsAux2->Close();
        sdsAux2->SetCommandText(
            QStringLiteral("select VALOR from GER_PARAM_CORINGA "
                           "where PARAMETRO = 'ENVIA_CBSIBSIS_SIMPLES_NACIONA' and NIVEL = 'R' "
                           "and EMPRESA = %1 and REVENDA = %2")
                .arg(Aplicacao->Empresa())
                .arg(Aplicacao->Revenda()));
        // Only the R-level row for the session's company and dealer counts; a missing row or any
        // value other than "S" gives false.
        sdsAux2->Open();
        const bool envia =
            !sdsAux2->IsEmpty() &&
            sdsAux2->FieldByName(QStringLiteral("VALOR"))->AsString() == QLatin1String("S");
        sdsAux2->Close();
        return envia;
    } catch (const std::exception &) {
        // A parameter that cannot be read sends nothing.
        return false;
    }
}

QString TdmFuncoesGerais::BuscaStringNaGer_CST(const QString &sPfImposto,
                                               const QString &sPfCOD_CLASSIF_CBSIBS_Atual,
                                               const QString &sPfField)
{
    // An empty code gives an empty result with no query.
    if (sPfCOD_CLASSIF_CBSIBS_Atual.isEmpty())
        return QString();
    // The column and the code go into SQL as they stand.
    if (!SoDigitos(sPfCOD_CLASSIF_CBSIBS_Atual) || !EhColunaGerCST(sPfField))
        return QString();
    return dmConexao->ExecutaSQLString(
        QStringLiteral("SELECT ") + sPfField + QStringLiteral(" FROM GER_CST ") +
        QStringLiteral(" WHERE IMPOSTO =  ") + QuotedStr(sPfImposto) +
        QStringLiteral("   AND COD_CLASSIF_TRIB = ") + sPfCOD_CLASSIF_CBSIBS_Atual);
}

bool TdmFuncoesGerais::TestaSomarAoTotalNF(const QString &pCodCFO)
{
    // The CFOP goes into the statement without quotes, so anything but digits answers false.
    if (!SoDigitos(pCodCFO))
        return false;
    sdsAux->Close();
    // coalesce makes a null INDTOT count as 1, so such a CFOP adds to the total; a CFOP with no
    // row gives false at the next check.
    sdsAux->SetCommandText(QStringLiteral("select coalesce(INDTOT, 1) INDTOT "
                                          "from FAT_CODFISCAL_OPERACAO where EMPRESA = %1 "
                                          "and REVENDA = %2 and CODFISCAL_OPERACAO = %3")
                               .arg(Aplicacao->Empresa())
                               .arg(Aplicacao->Revenda())
                               .arg(pCodCFO));
    sdsAux->Open();
    const bool soma =
        !sdsAux->IsEmpty() && sdsAux->FieldByName(QStringLiteral("INDTOT"))->AsInteger() == 1;
    sdsAux->Close();
    return soma;
}

bool TdmFuncoesGerais::ClienteAptoParaDifal(int PCliente)
{
    sdsAux2->Close();
    sdsAux2->SetCommandText(
        QStringLiteral("select CL.CLIENTE, CL.FISJUR, CL.PRODUTOR_RURAL, "
                       "CL.PRODUTOR_RURAL_SEM_CONTRA_NOTA, CL.INDICADOR_IE, "
                       "PF.INSCRICAO_ESTADUAL IE_PRODUTOR, PJ.INSCRICAO_ESTADUAL IE_JURIDICO, "
                       "PJ.INDICADOR_INSCRICAO_ESTADUAL INDICADOR_JURIDICO "
                       "from FAT_CLIENTE CL "
                       "left join FAT_PESSOA_FISICA PF on PF.CLIENTE = CL.CLIENTE "
                       "left join FAT_PESSOA_JURIDICA PJ on PJ.CLIENTE = CL.CLIENTE "
                       "where CL.CLIENTE = %1")
            .arg(PCliente));
    sdsAux2->Open();
    // An unknown client is never eligible.
    if (sdsAux2->IsEmpty()) {
        sdsAux2->Close();
        return false;
    }
    auto campo = [this](const char *nome) { return sdsAux2->FieldByName(QLatin1String(nome)); };
    const QString fisjur = campo("FISJUR")->AsString();
    TField *indicador = campo("INDICADOR_IE");
    // A null indicator reads as 0.
    const int ie = indicador->AsInteger();
    const QString ieProdutor = campo("IE_PRODUTOR")->AsString();
    const QString ieJuridico = campo("IE_JURIDICO")->AsString();
    // Any one case qualifies. F producer with a state registration, J with a registration,
    // indicator 1 for anyone, or F with a non-null indicator other than 9. For example, J with
    // indicator 2 and registration "123" gives true. Indicator 9 blocks every case except none,
    // because 9 fails all four.
    const bool apto = (fisjur == QLatin1String("F") &&
                       campo("PRODUTOR_RURAL")->AsString() == QLatin1String("S") &&
                       !ieProdutor.isEmpty() && ie != 9) ||
                      (fisjur == QLatin1String("J") && ie != 9 && !ieJuridico.isEmpty()) ||
                      ie == 1 || (fisjur == QLatin1String("F") && !indicador->IsNull() && ie != 9);
    sdsAux2->Close();
    return apto;
}

QString TdmFuncoesGerais::RetornaNatBCCreditoPISCOFINSPorRegra(const QString &sPfCST)
{
    // Compared before parsing, so only the exact text "70" gives "13"; " 70" parses to 70, falls
    // outside both ranges and gives an empty string.
    if (sPfCST == QLatin1String("70"))
        return QStringLiteral("13");
    bool ok = false;
    // Surrounding spaces are trimmed before parsing; text that is not an integer, including an
    // empty string, raises EConvertError.
    const int cst = sPfCST.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(sPfCST));
    // CST 50–56 and 60–66 give "03", and every other integer gives an empty string.
    if ((cst >= 50 && cst <= 56) || (cst >= 60 && cst <= 66))
        return QStringLiteral("03");
    return QString();
}

bool TdmFuncoesGerais::VaiParaC500(const QString &sPfModelo, const QString &sPfCFOP)
{
    // Either list alone is enough: a listed CFOP with any model, or a listed model with any CFOP.
    return NaLista(sPfCFOP,
                   QStringLiteral(
                       " '1251', '1252', '1253', '1254', '2251', '2252', '2253', '2254' ")) ||
           NaLista(sPfModelo, QStringLiteral(" '06','28','29','66' "));
}

QString TdmFuncoesGerais::RetornaBlocoPisCofins(const QString &sPfModeloDoc, const QString &sPfCFOP)
{
    // The checks run in order and the first match wins, so model "55" with CFOP "1252" gives C100,
    // not C500. Anything unmatched falls to "F".
    if (sPfModeloDoc == QLatin1String("SERVICO"))
        return QStringLiteral("A100");
    if (NaLista(sPfModeloDoc, QStringLiteral(" '01','1B','04','55','65' ")))
        return QStringLiteral("C100");
    if (VaiParaC500(sPfModeloDoc, sPfCFOP))
        return QStringLiteral("C500");
    if (NaLista(sPfModeloDoc,
                QStringLiteral(" '07','08','8B','09','10','11','26','27','57','63','67' ")))
        return QStringLiteral("D100");
    if (NaLista(sPfCFOP,
                QStringLiteral(" '1301', '1302', '1303', '1304', '2301', '2302', '2303', '2304' ")))
        return QStringLiteral("D500");
    return QStringLiteral("F");
}

QString TdmFuncoesGerais::RetornaCodigoMD5()
{
    // Tries the dealer's state first and then "SP", returning the first CODIGO_MD5 found. When the
    // dealer is in SP, the same query runs twice.
    for (const QString &uf : {Aplicacao->UFRevenda(), QStringLiteral("SP")}) {
        cdsAux->Close();
        cdsAux->SetCommandText(
            QStringLiteral("select CODIGO_MD5 from GER_DADOS_PAF_ECF where UF = %1")
                .arg(QuotedStr(uf)));
        cdsAux->Open();
        if (!cdsAux->IsEmpty()) {
            const QString codigo = cdsAux->FieldByName(QStringLiteral("CODIGO_MD5"))->AsString();
            cdsAux->Close();
            return codigo;
        }
    }
    // Reached only when neither state has a row; the result is then an empty string.
    cdsAux->Close();
    return QString();
}

QString TdmFuncoesGerais::DefineNumeroNota(const QString &sPfNumeroNF)
{
    // Ten or more characters keep the last nine, so "1234567890" becomes "234567890"; nine or
    // fewer are returned as they stand.
    return sPfNumeroNF.size() < 10 ? sPfNumeroNF : sPfNumeroNF.right(9);
}

// Every argument is passed on in order, with the session's dealer state added after PValFCP;
// results come back only through the reference parameters.
void TdmFuncoesGerais::CalculaValorICMSRetido(
    const QString &PPara_ICMS_Retido, double Quantidade, double Valor_IPI, double Pct_Margem_Lucro,
    double Base_ICMS_Retido, double Valor_Total_Item, double Aliquota_ICMS, double Aliq_ICMS_Retido,
    double ICMS_Interestadual, double &BaseF_ICMS_Retido, double &Valor_ICMS_Retido,
    double &Valor_ICMS_Operacao_Propria, double &PValFCP, const QString &PSuframa,
    double ValTotItemICMSNormal, double PPctCargaTribMedia, bool PUtilizaSuframaNordeste,
    const QString &PSomaIPIICMSCalcST, double PctBaseICMSRetido, const QString &PUFCliente,
    double PPctFECP, double PAliqFCPST, bool PbFCPCompoeICMSSTDIFAL, const QString &PEhOrgaoPublico,
    bool PbSomaICMSSTBasePCC, double PValICMSComoDesconto, int PNroOS,
    const QString &PConsumidorFinal)
{
    // A local calculation with the session's state in its place, never the
    // server method of the same name.
    CalculaICMSRetido(PPara_ICMS_Retido, Quantidade, Valor_IPI, Pct_Margem_Lucro, Base_ICMS_Retido,
                      Valor_Total_Item, Aliquota_ICMS, Aliq_ICMS_Retido, ICMS_Interestadual,
                      BaseF_ICMS_Retido, Valor_ICMS_Retido, Valor_ICMS_Operacao_Propria, PValFCP,
                      Aplicacao->UFRevenda(), PSuframa, ValTotItemICMSNormal, PPctCargaTribMedia,
                      PUtilizaSuframaNordeste, PSomaIPIICMSCalcST, PctBaseICMSRetido, PUFCliente,
                      PPctFECP, PAliqFCPST, PbFCPCompoeICMSSTDIFAL, PEhOrgaoPublico,
                      PbSomaICMSSTBasePCC, PValICMSComoDesconto, PNroOS, PConsumidorFinal);
}

void TdmFuncoesGerais::CalculaValorICMSRetidoOP(double quantidade,
                                                double Base_ICMS_Operacao_Propria,
                                                double Valor_Total_Item, double Pct_Margem_Lucro,
                                                double Aliquota_ICMS_Ret, double &Basef_ICMS_Retido,
                                                double &Valor_ICMS_Retido,
                                                double &Valor_ICMS_Operacao_Propria)
{
    // A straight pass-through; the base, withheld value and own-operation value are written
    // through the three reference parameters.
    CalculaICMSRetidoSimples(quantidade, Base_ICMS_Operacao_Propria, Valor_Total_Item,
                             Pct_Margem_Lucro, Aliquota_ICMS_Ret, Basef_ICMS_Retido,
                             Valor_ICMS_Retido, Valor_ICMS_Operacao_Propria);
}
