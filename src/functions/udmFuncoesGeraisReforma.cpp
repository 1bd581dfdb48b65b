/*
 * Helpers for the tax reform fields. They let the user choose a classification code from GER_CST,
 * check entered bases against what a CST allows, find a contact's customer, pick an invoice's
 * fiscal model code and read an account's value as a negative amount. The two list helpers in this
 * file serve the model choice, and ValorDaConta moves the cursor of the dataset it scans. The
 * methods do not depend on each other's calls. The SQL texts are built by joining quoted values
 * into the statement.
 */
#include "udmFuncoesGerais.h"

#include "Exception.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TStringList.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QLineEdit>

#include <optional>

namespace
{

// The value in single quotes (inner quotes doubled) occurs in the list.
bool CitadoNaLista(const QString &valor, const QString &lista)
{
    // Example: 57 becomes '57' and is found in a list that writes each code in quotes.
    return lista.contains(QuotedStr(valor));
}

// The bare text occurs in the list; an empty text is never found there.
bool TextoNaLista(const QString &valor, const QString &lista)
{
    // No quotes are added and the text is searched as a substring, so 06 is found in a list
    // containing '06'.
    return !valor.isEmpty() && lista.contains(valor);
}

// The value as a negative amount: a positive value changes its sign, any
// other stays.
double Negativo(double valor)
{
    // Example: 150 gives -150, while -20 and 0 come back unchanged.
    return valor > 0 ? -valor : valor;
}

// The row's VALOR, as a negative amount, of the row whose CODIGO is the
// account (exact, case counts); 0 when there is none.
// The account's row becomes the current one; when no row has it, the
// cursor goes back where it was, so the caller's grid does not jump to the
// last row.
double ValorDaConta(TDataSet &dados, const QString &conta)
{
    // The bookmark is taken before the scan because the scan itself moves the cursor to the end.
    const TDataSet::TBookmark onde = dados.GetBookmark();
    for (dados.First(); !dados.Eof(); dados.Next())
        if (dados.FieldByName(QStringLiteral("CODIGO"))->AsString() == conta)
            return Negativo(dados.FieldByName(QStringLiteral("VALOR"))->AsFloat());
    // An invalid bookmark is not followed, and the cursor then stays where the scan left it.
    if (dados.BookmarkValid(onde))
        dados.GotoBookmark(onde);
    return 0;
}

} // namespace

TdmFuncoesGerais::TResultArray
TdmFuncoesGerais::BuscaCOD_CLASSIF_CBSIBS(const QString &sPfImposto,
                                          const QString &sPfCOD_CLASSIF_CBSIBS_Atual,
                                          const QString &sPfFiltroGer_CST)
{
    // Slot 0 says whether a new code was chosen (S or N), slot 1 holds that code and slot 2 its
    // CST; slot 3 stays empty. The N answer comes back unchanged when the user picks nothing or
    // picks the current code again.
    TResultArray resultado{QStringLiteral("N"), QString(), QString(), QString()};
    // The selection list lives on this frame: it goes on every way out.
    TStringList selecionados;
    // sPfFiltroGer_CST is inserted as given between the tax condition and the ordering, so it must
    // be empty or begin with its own connective.
    const QString sql = QStringLiteral("select ID_CST, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB, "
                                       "DESCRICAO_CLASSIF_TRIB from GER_CST where IMPOSTO = ") +
                        QuotedStr(sPfImposto) + u' ' + sPfFiltroGer_CST +
                        QStringLiteral(" order by COD_CST, COD_CLASSIF_TRIB");
    if (!SelecionaRegistros(sql, QStringLiteral("Classif.Trib"),
                            QStringLiteral("NOTMULTSeleção de CST e Cód.Classf.Tributária"),
                            QStringLiteral("ID|3;CST|4;Descr.CST|40;Classif.Trib|7;Descrição "
                                           "Classif.Trib|40"),
                            selecionados) ||
        selecionados.Count() == 0)
        return resultado;
    // Only the first selected row is used.
    const QString escolhida = selecionados.Strings(0);
    if (escolhida.isEmpty() || escolhida == sPfCOD_CLASSIF_CBSIBS_Atual)
        return resultado;
    resultado[0] = QStringLiteral("S");
    resultado[1] = escolhida;
    // The key is the column's own text, quoted like any value: the exact
    // match finds the row.
    resultado[2] = dmConexao->ExecutaSQLString(
        QStringLiteral("select COD_CST from GER_CST where IMPOSTO = ") + QuotedStr(sPfImposto) +
        QStringLiteral(" and COD_CLASSIF_TRIB = ") + QuotedStr(escolhida));
    return resultado;
}

// Returns the first rule broken, as a message, or an empty text when every rule holds; the fourth
// amount is never read. A CST that GER_CST does not have skips its checks.
QString TdmFuncoesGerais::ConsisteBaseECodCSTReforma(double dPfBaseCbsIbs, double dPfBaseIs,
                                                     double dPfValTribCbsReg, double,
                                                     double dPfValTribIbsUfReg,
                                                     const QString &sCstCbsIbs,
                                                     const QString &sCstIs, const QString &sCstReg)
{
    // The column of the CST's first row in its tax group; nothing when the
    // table has no such CST.
    const auto indicador = [this](const QString &imposto, const QString &cst,
                                  const QString &coluna) -> std::optional<QString> {
        // sdsAux is shared, so it is closed before reuse and closed again once the value has been
        // read.
        sdsAux->Close();
        sdsAux->SetCommandText(
            QStringLiteral("select ") + coluna + QStringLiteral(" from GER_CST where IMPOSTO = ") +
            QuotedStr(imposto) + QStringLiteral(" and COD_CST = ") + QuotedStr(cst));
        sdsAux->Open();
        std::optional<QString> valor;
        if (!sdsAux->IsEmpty())
            valor = sdsAux->Fields(0)->AsString();
        sdsAux->Close();
        return valor;
    };
    const auto mensagem = [](const QString &cst, const QString &fim) {
        return QStringLiteral("O CST [") + cst + QStringLiteral("] ") + fim;
    };
    const QString ci = QStringLiteral("CI");
    const QString gibscbs = QStringLiteral("IND_GIBSCBS");

    // IND_GIBSCBS 1 requires a CBSIBS base; any other value forbids a positive one. Example: a CST
    // marked 1 with a base of 0 gives the message that it requires the base.
    if (!sCstCbsIbs.isEmpty()) {
        if (const auto ind = indicador(ci, sCstCbsIbs, gibscbs)) {
            if (*ind == QLatin1String("1") && dPfBaseCbsIbs == 0)
                return mensagem(sCstCbsIbs, QStringLiteral("exige o valor da base de CBSIBS"));
            if (*ind != QLatin1String("1") && dPfBaseCbsIbs > 0)
                return mensagem(sCstCbsIbs,
                                QStringLiteral("não permite informar valor da base de CBSIBS"));
        }
    }
    // The regular CST checks the same CBSIBS base and then both regular amounts, in that order,
    // stopping at the first one broken.
    if (!sCstReg.isEmpty()) {
        if (const auto ind = indicador(ci, sCstReg, gibscbs)) {
            if (*ind == QLatin1String("1")) {
                if (dPfBaseCbsIbs == 0)
                    return mensagem(sCstReg,
                                    QStringLiteral("exige o valor da base de CBSIBS regular"));
                if (dPfValTribCbsReg == 0)
                    return mensagem(sCstReg, QStringLiteral("exige o valor de tributação regular"));
                if (dPfValTribIbsUfReg == 0)
                    return mensagem(sCstReg,
                                    QStringLiteral("exige o valor de tributação estadual regular"));
            } else {
                if (dPfBaseCbsIbs > 0)
                    return mensagem(sCstReg, QStringLiteral("não permite informar valor da base "
                                                            "de CBSIBS regular"));
                if (dPfValTribCbsReg > 0)
                    return mensagem(
                        sCstReg,
                        QStringLiteral("não permite informar valor de tributação regular"));
                if (dPfValTribIbsUfReg > 0)
                    return mensagem(sCstReg, QStringLiteral("não permite informar valor de "
                                                            "tributação estadual regular"));
            }
        }
    }
    if (!sCstIs.isEmpty()) {
        if (const auto vbc = indicador(QStringLiteral("IS"), sCstIs, QStringLiteral("VBC_IS"))) {
            // VBC_IS is compared without regard to case, so both Sim and SIM require the IS base.
            if (vbc->toUpper() == QLatin1String("SIM")) {
                if (dPfBaseIs == 0)
                    return mensagem(sCstIs, QStringLiteral("exige o valor da base de IS"));
            } else if (dPfBaseIs > 0) {
                return mensagem(sCstIs, QStringLiteral("não permite informar valor da base de IS"));
            }
        }
    }
    return QString();
}

int TdmFuncoesGerais::BuscaClienteTomador(int PContato)
{
    // NVL turns a contact without a customer into 0, and the guard below also maps the no-row
    // answer to 0, so only a positive code is ever returned.
    const int cliente = dmConexao->ExecutaSQLInteger(
        QStringLiteral("select NVL(CLIENTE, 0) from CAC_CONTATO where EMPRESA = %1 and REVENDA = "
                       "%2 and CONTATO = %3")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda())
            .arg(PContato));
    // No row answers -1.
    return cliente > 0 ? cliente : 0;
}

QString TdmFuncoesGerais::fRetornaModeloNF(
    const QString &sPfSERIE_NOTA_FISCAL, const QString &sPfCOD_MODELO_NF_USOFISCAL,
    const QString &sPfNFE_CHAVE_ACESSO, const QString &sPfNFSE_CHAVE_ACESSO, const QString &sPfCFOP,
    double dPfTOT_servicos, const QString &sPfChamadoDe, const QString &sPfVersaoLayOut)
{
    // The checks run in a fixed order and the first one that applies decides: the ECF series, then
    // models 65 and 59, then the lists, then the access keys, then the default.
    if (sPfSERIE_NOTA_FISCAL == QLatin1String("ECF"))
        return QStringLiteral("2D");
    QString modelo = sPfCOD_MODELO_NF_USOFISCAL;
    if (modelo == QLatin1String("65") || modelo == QLatin1String("59"))
        return modelo;
    // Example for the bookkeeping file: model 62 passes only with a layout version of at least 17
    // in text order, so 18 passes and 16 does not.
    if (sPfChamadoDe == QLatin1String("SpedFiscal")) {
        // The bookkeeping file compares the bare model with its lists, and
        // the layout version as text by character codes.
        if (TextoNaLista(modelo, QStringLiteral(" '21', '22' ")) ||
            (TextoNaLista(modelo, QStringLiteral(" '62' ")) &&
             sPfVersaoLayOut.compare(QLatin1String("17")) >= 0) ||
            TextoNaLista(modelo, QStringLiteral(" '06','28','29','66' ")))
            return modelo;
    } else if (CitadoNaLista(
                   modelo,
                   QStringLiteral(" '07','08','8B','09','10','11','26','27','57','63','67' ")) ||
               VaiParaC500(modelo, sPfCFOP) ||
               CitadoNaLista(sPfCFOP, QStringLiteral(" '1301', '1302', '1303', '1304', '2301', "
                                                     "'2302', '2303', '2304' "))) {
        // Outside the bookkeeping file, a model in the quoted list, a case VaiParaC500 accepts or
        // a CFOP from the listed set keeps the model as it is.
        return modelo;
    }
    // An NFe access key turns any model not kept above into 55.
    if (!sPfNFE_CHAVE_ACESSO.isEmpty())
        return QStringLiteral("55");
    // Only calls with no caller name treat an NFSe key or a positive service total as a service
    // invoice; after that, an empty model falls back to 01.
    if (sPfChamadoDe.isEmpty() && (!sPfNFSE_CHAVE_ACESSO.isEmpty() || dPfTOT_servicos > 0))
        return QStringLiteral("SERVICO");
    return modelo.isEmpty() ? QStringLiteral("01") : modelo;
}

double TdmFuncoesGerais::Krovan_ObtemValorContaNegativa(QObject *Sender, TDataSource *dtsValor,
                                                        const QString &sLcConta,
                                                        TClientDataSet *cdsValor)
{
    // Each later source overrides the earlier one: the edit's text, then the data source's
    // dataset, then cdsValor. A non-null cdsValor therefore decides the result, which is 0 when
    // the account is absent.
    double resultado = 0;
    try {
        if (const auto *edit = qobject_cast<QLineEdit *>(Sender))
            resultado = Negativo(ConverteStrFloat(edit->text()));
        if (dtsValor && dtsValor->DataSet())
            resultado = ValorDaConta(*dtsValor->DataSet(), sLcConta);
        if (cdsValor)
            resultado = ValorDaConta(*cdsValor, sLcConta);
    } catch (const Exception &) {
        return 0;
    }
    return resultado;
}
