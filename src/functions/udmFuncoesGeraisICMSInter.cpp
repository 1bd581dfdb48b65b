/*
 * Decides whether an item's sale falls under interstate ICMS sharing and, if it does, fills in the
 * rates and values. VeSeCalcICMSOperInter first zeroes its outputs. It then reads the sale's
 * separate delivery place and asks ConfereEnderecoEntrega about that place's customer. Next it
 * reads the customer, dealership, sale data and contact to choose the destination state and the
 * method. On a yes, it reads the fiscal operation's rates for that state and hands them to
 * TICMSInterestadual. Every statement runs on the one shared cdsAux, so each read closes it before
 * new command text is set, and ConfereEnderecoEntrega, which opens and closes it itself, is called
 * only between reads.
 */
#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TICMSInterestadual.h"
#include "UAplicacao.h"

// Interstate ICMS of one item sold to a final consumer: the reads that
// decide the destination state, the method and the rates, and the decision
// whether the calculation applies; the figures themselves are
// TICMSInterestadual's.

namespace
{

// Customer and fiscal-operation codes come as texts but are numbers: only
// an integer reaches the statement.
int CodigoInteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    // Blank or non-numeric text such as "12a" throws EConvertError here, before any statement is
    // built.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    return n;
}

// The first of two texts that is not blank; a null column and an empty
// text count alike.
QString PrimeiroPreenchido(const QString &a, const QString &b)
{
    // Only the test trims; the chosen text is returned as it was read.
    return a.trimmed().isEmpty() ? b : a;
}

// Blank or "ISENTO" in any letter case means no state registration, which both deciding places
// below treat as a non-contributor.
bool SemInscricao(const QString &ie)
{
    const QString t = ie.trimmed();
    return t.isEmpty() || t.compare(u"ISENTO", Qt::CaseInsensitive) == 0;
}

} // namespace

// Reads, for one customer code: its state registration, its final-consumer flag (sale data first,
// else the customer category), the sale's delivery state, and the presence indicator (sale data
// first, else the contact's form). With no row, the outputs keep what the caller passed in.
// pContribuinte_ClienteEntrega receives the registration text itself.
void TdmFuncoesGerais::ConfereEnderecoEntrega(const QString &PCliente, const QString &POrigem,
                                              int PContato, QString &pUF_ClienteEntrega,
                                              QString &pConsumidorFinal_ClienteEntrega,
                                              QString &pContribuinte_ClienteEntrega,
                                              QString &pIndicadorPresencao_ClienteEntrega)
{
    const int cliente = CodigoInteiro(PCliente);
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();
    cdsAux->Close();
    cdsAux->SetCommandText(
        QStringLiteral(
            "select PJ.INSCRICAO_ESTADUAL IE_CLIENTE_ENTREGA,"
            " FDA.CONSUMIDOR_FINAL CONSUMIDOR_FINAL_FDA, CAT.CONSUMIDOR_FINAL CONSUMIDOR_FINAL_CAT,"
            " FDA.UF_ENTREGA, FDA.INDICADOR_PRESENCA PRESENCA_FDA,"
            " FC.INDICADOR_PRESENCA PRESENCA_CONTATO"
            " from FAT_CLIENTE C"
            " join GER_REVENDA R on R.EMPRESA = %1 and R.REVENDA = %2"
            " left join FAT_PESSOA_JURIDICA PJ on PJ.CLIENTE = C.CLIENTE"
            " left join FAT_CATEGORIA_CLIENTE CAT on CAT.CATEGORIA = C.CATEGORIA"
            " left join FAT_DADO_ADICIONAL FDA on FDA.EMPRESA = R.EMPRESA"
            " and FDA.REVENDA = R.REVENDA and FDA.CONTATO = %3 and FDA.ORIGEM = %4"
            " left join CAC_CONTATO CC on CC.EMPRESA = R.EMPRESA and CC.REVENDA = R.REVENDA"
            " and CC.CONTATO = %3"
            " left join CAC_FORMA_CONTATO FC on FC.EMPRESA = CC.EMPRESA"
            " and FC.FORMA_CONTATO = CC.FORMA_CONTATO"
            " where C.CLIENTE = %5")
            .arg(empresa)
            .arg(revenda)
            .arg(PContato)
            .arg(QuotedStr(POrigem))
            .arg(cliente));
    cdsAux->Open();
    if (!cdsAux->IsEmpty()) {
        auto texto = [this](const char *campo) {
            return cdsAux->FieldByName(QLatin1String(campo))->AsString();
        };
        pContribuinte_ClienteEntrega = texto("IE_CLIENTE_ENTREGA");
        pConsumidorFinal_ClienteEntrega =
            PrimeiroPreenchido(texto("CONSUMIDOR_FINAL_FDA"), texto("CONSUMIDOR_FINAL_CAT"));
        pUF_ClienteEntrega = texto("UF_ENTREGA");
        pIndicadorPresencao_ClienteEntrega =
            PrimeiroPreenchido(texto("PRESENCA_FDA"), texto("PRESENCA_CONTATO"));
    }
    // Closed again so the calling method can set its next statement on the same dataset.
    cdsAux->Close();
}

// PBCFCP is both input and output. It is not zeroed at the start, but it is zeroed when the
// destination differs from the state Aplicacao->UFRevenda gives; otherwise it reaches
// TICMSInterestadual as passed. There are two early returns: no customer row leaves every output
// zero and PUFCliente empty, and a no decision sets only PUFCliente.
void TdmFuncoesGerais::VeSeCalcICMSOperInter(
    const QString &PCliente, const QString &PCodCFOP, const QString &Porigem, int PContato,
    double PValorLiq, double PValIPI, QString &PUFCliente, bool &PCalcICMSOperInter,
    double &PPctParilhaICMSInter, double &PAliqICMSUFDest, double &PAliqICMSUFEnvol,
    double &PAliqICMSCombPobre, double &PValICMSPartilUFRem, double &PValICMSPartilUFDest,
    double &PValICMSCombPobreza, double &PVBCUFDest, double &PBCFCP, double &pPCT_FCP_DIFERIDO,
    double &pVAL_FCP_DIFERIDO, double &pVAL_FCP_EFETIVO, double &pVAL_ICMS_Normal)
{
    const int cliente = CodigoInteiro(PCliente);
    const int cfop = CodigoInteiro(PCodCFOP);
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();

    // Resetting first makes both early returns report no calculation, with zero values.
    PUFCliente.clear();
    PCalcICMSOperInter = false;
    PPctParilhaICMSInter = PAliqICMSUFDest = PAliqICMSUFEnvol = PAliqICMSCombPobre = 0;
    PValICMSPartilUFRem = PValICMSPartilUFDest = PValICMSCombPobreza = PVBCUFDest = 0;
    pPCT_FCP_DIFERIDO = pVAL_FCP_DIFERIDO = pVAL_FCP_EFETIVO = pVAL_ICMS_Normal = 0;

    auto texto = [this](const char *campo) {
        return cdsAux->FieldByName(QLatin1String(campo))->AsString();
    };
    auto numero = [this](const char *campo) {
        return cdsAux->FieldByName(QLatin1String(campo))->AsFloat();
    };

    // A separate place of delivery of the sale.
    cdsAux->Close();
    cdsAux->SetCommandText(
        QStringLiteral("select COD_LOCAL_ENTREGA, UF_ENTREGA from FAT_DADO_ADICIONAL"
                       " where EMPRESA = %1 and REVENDA = %2 and CONTATO = %3 and ORIGEM = %4")
            .arg(empresa)
            .arg(revenda)
            .arg(PContato)
            .arg(QuotedStr(Porigem)));
    cdsAux->Open();
    QString localEntrega, ufLocalEntrega;
    if (!cdsAux->IsEmpty()) {
        localEntrega = texto("COD_LOCAL_ENTREGA").trimmed();
        ufLocalEntrega = texto("UF_ENTREGA");
    }
    cdsAux->Close();
    // localDecide is true only when the delivery place's customer is a final consumer ("S"), has
    // no state registration and has a presence other than "1". It later swaps the destination used
    // for rates.
    bool localDecide = false;
    if (!localEntrega.isEmpty()) {
        QString uf, consumidor, inscricao, presenca;
        // Runs after the Close above because it reuses cdsAux.
        ConfereEnderecoEntrega(localEntrega, Porigem, PContato, uf, consumidor, inscricao,
                               presenca);
        localDecide = consumidor == u"S" && SemInscricao(inscricao) && presenca != u"1";
    }

    // The customer, the dealership, the sale's additional data and the
    // contact.
    cdsAux->SetCommandText(
        QStringLiteral(
            "select C.UF_ENTREGA, C.UF_COBRANCA, C.INDICADOR_IE, C.FISJUR, C.ENDERECO_MALA,"
            " PJ.INSCRICAO_ESTADUAL, CAT.CONSUMIDOR_FINAL CONSUMIDOR_FINAL_CAT,"
            " R.UF UF_REVENDA, R.PCT_PARTILHA_ICMS_INTER,"
            " R.FORMA_CALC_IMPOSTOS_NT2015_03 FORMA_REVENDA,"
            " FDA.CONSUMIDOR_FINAL CONSUMIDOR_FINAL_FDA, FDA.INDICADOR_PRESENCA PRESENCA_FDA,"
            " LE.UF_ENTREGA UF_LOCAL_ENTREGA, FC.INDICADOR_PRESENCA PRESENCA_CONTATO"
            " from FAT_CLIENTE C"
            " join GER_REVENDA R on R.EMPRESA = %1 and R.REVENDA = %2"
            " left join FAT_PESSOA_JURIDICA PJ on PJ.CLIENTE = C.CLIENTE"
            " left join FAT_CATEGORIA_CLIENTE CAT on CAT.CATEGORIA = C.CATEGORIA"
            " left join FAT_DADO_ADICIONAL FDA on FDA.EMPRESA = R.EMPRESA"
            " and FDA.REVENDA = R.REVENDA and FDA.CONTATO = %3 and FDA.ORIGEM = %4"
            " left join FAT_CLIENTE LE on LE.CLIENTE = FDA.COD_LOCAL_ENTREGA"
            " left join CAC_CONTATO CC on CC.EMPRESA = R.EMPRESA and CC.REVENDA = R.REVENDA"
            " and CC.CONTATO = %3"
            " left join CAC_FORMA_CONTATO FC on FC.EMPRESA = CC.EMPRESA"
            " and FC.FORMA_CONTATO = CC.FORMA_CONTATO"
            " where C.CLIENTE = %5")
            .arg(empresa)
            .arg(revenda)
            .arg(PContato)
            .arg(QuotedStr(Porigem))
            .arg(cliente));
    cdsAux->Open();
    // No row means no such customer, or no dealership row for the inner join; the method leaves
    // with the reset values.
    if (cdsAux->IsEmpty()) {
        cdsAux->Close();
        return;
    }
    const QString ufRevenda = texto("UF_REVENDA");
    const QString presenca = PrimeiroPreenchido(texto("PRESENCA_FDA"), texto("PRESENCA_CONTATO"));
    const QString consumidorFinal =
        PrimeiroPreenchido(texto("CONSUMIDOR_FINAL_FDA"), texto("CONSUMIDOR_FINAL_CAT"));
    const QString ufLocal = texto("UF_LOCAL_ENTREGA");
    QString ufDestino;
    // The delivery place's state wins only when it is filled, differs from the dealership's state
    // and presence is "1". Otherwise ENDERECO_MALA chooses: "1" the customer's delivery state, "2"
    // the billing state, anything else the dealership's. For example, "2" with a blank billing
    // state still ends at the dealership's state.
    if (!ufLocal.isEmpty() && ufLocal != ufRevenda && presenca == u"1") {
        ufDestino = ufLocal;
    } else {
        const QString mala = texto("ENDERECO_MALA").trimmed();
        ufDestino = mala == u"1"   ? texto("UF_ENTREGA")
                    : mala == u"2" ? texto("UF_COBRANCA")
                                   : ufRevenda;
        if (ufDestino.trimmed().isEmpty())
            ufDestino = ufRevenda;
    }
    const double partilha = numero("PCT_PARTILHA_ICMS_INTER");
    const QString formaRevenda = texto("FORMA_REVENDA");
    // A non-contributor has no registration or "ISENTO", or is a legal person (FISJUR "J") with
    // INDICADOR_IE "9".
    const bool naoContribuinte =
        SemInscricao(texto("INSCRICAO_ESTADUAL")) ||
        (texto("FISJUR") == u"J" && texto("INDICADOR_IE").trimmed() == u"9");
    // Every value needed from this row is taken above, before the dataset is closed and reused.
    cdsAux->Close();

    cdsAux->SetCommandText(
        QStringLiteral("select FORMA_CALC_IMPOSTOS_NT2015_03 from GER_ESTADO where UF = %1")
            .arg(QuotedStr(ufDestino)));
    cdsAux->Open();
    const QString formaEstado =
        cdsAux->IsEmpty() ? QString() : texto("FORMA_CALC_IMPOSTOS_NT2015_03");
    cdsAux->Close();
    // The priority is the destination state's method, then the dealership's, then "F"; a missing
    // GER_ESTADO row counts as blank.
    QString metodo = PrimeiroPreenchido(formaEstado, formaRevenda).trimmed();
    if (metodo.isEmpty())
        metodo = QStringLiteral("F");

    if (ufDestino != Aplicacao->UFRevenda())
        PBCFCP = 0;

    const bool consumidor = consumidorFinal == u"S";
    const bool metodoSP = metodo == u"S" || metodo == u"P";
    // There are three ways to calculate: a non-contributor or final consumer under any method but
    // S or P; a destination equal to the dealership's state when that state is RJ; or, under S or
    // P, a non-contributor final consumer whose presence is not "1". E.g. a registered company
    // that is not a final consumer, with destination SP from an SP dealership, does not calculate.
    const bool calcula = ((naoContribuinte || consumidor) && !metodoSP) ||
                         (ufDestino == ufRevenda && ufRevenda == u"RJ") ||
                         (naoContribuinte && consumidor && presenca != u"1" && metodoSP);
    if (!calcula) {
        PUFCliente = ufDestino;
        return;
    }
    PCalcICMSOperInter = true;
    PPctParilhaICMSInter = partilha;
    // The swap comes after the decision, so the delivery place changes the state used for rates
    // and reported in PUFCliente, but not whether to calculate.
    if (localDecide)
        ufDestino = ufLocalEntrega;

    TICMSInterestadual c;
    cdsAux->SetCommandText(
        QStringLiteral(
            "select CU.ALIQ_ICMS_UF_DESTINO, CU.ALIQ_ICMS_UF_ENVOLVI, CU.ALIQ_ICMS_COMB_POBRE,"
            " CU.PCT_BASE, CFO.ALIQ_DIFERIMENTO_ICMS"
            " from FAT_CFOP_UF CU"
            " left join FAT_CODFISCAL_OPERACAO CFO on CFO.EMPRESA = CU.EMPRESA"
            " and CFO.REVENDA = CU.REVENDA and CFO.CODFISCAL_OPERACAO = CU.CODFISCAL_OPERACAO"
            " where CU.EMPRESA = %1 and CU.REVENDA = %2 and CU.CODFISCAL_OPERACAO = %3"
            " and CU.UF = %4")
            .arg(empresa)
            .arg(revenda)
            .arg(cfop)
            .arg(QuotedStr(ufDestino)));
    cdsAux->Open();
    // With no rate row for this operation and state, c keeps the rates it was constructed with.
    if (!cdsAux->IsEmpty()) {
        c.AliqUFDest = numero("ALIQ_ICMS_UF_DESTINO");
        c.AliqUFEnvol = numero("ALIQ_ICMS_UF_ENVOLVI");
        c.AliqCombPobre = numero("ALIQ_ICMS_COMB_POBRE");
        c.PctBase = numero("PCT_BASE");
        // The deferral percentage is read only when the poverty-fund rate is positive.
        if (c.AliqCombPobre > 0)
            c.PctFCPDiferido = numero("ALIQ_DIFERIMENTO_ICMS");
    }
    cdsAux->Close();

    c.Metodo = metodo;
    c.ValorLiq = PValorLiq;
    c.ValIPI = PValIPI;
    c.PctPartilha = partilha;
    c.BCFCP = PBCFCP;
    // Every output, PBCFCP and the sharing percentage included, is copied back from c after
    // Calcula.
    c.Calcula();

    PAliqICMSUFDest = c.AliqUFDest;
    PAliqICMSUFEnvol = c.AliqUFEnvol;
    PAliqICMSCombPobre = c.AliqCombPobre;
    pPCT_FCP_DIFERIDO = c.PctFCPDiferido;
    PVBCUFDest = c.VBCUFDest;
    PValICMSPartilUFDest = c.ValICMSPartilUFDest;
    PValICMSPartilUFRem = c.ValICMSPartilUFRem;
    PValICMSCombPobreza = c.ValICMSCombPobreza;
    PBCFCP = c.BCFCP;
    pVAL_FCP_DIFERIDO = c.ValFCPDiferido;
    pVAL_FCP_EFETIVO = c.ValFCPEfetivo;
    pVAL_ICMS_Normal = c.ValICMSNormal;
    PPctParilhaICMSInter = c.PctPartilha;
    PUFCliente = ufDestino;
}
