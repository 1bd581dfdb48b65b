/*
 * Builds the text-layout and API objects that the general-function module hands out, each behind
 * its interface and held by a shared pointer. Each call makes a new instance. The fixed Pelvaro
 * layout is built through the generic CriaLayoutTXT factory, so any change to how TLayoutTxt is
 * created reaches it too.
 */
#include "udmFuncoesGerais.h"

#include "TLayoutTxt.h"
#include "TPelvaroAPI.h"

std::shared_ptr<ILayoutTXT> TdmFuncoesGerais::CriaLayoutTXT(const QString &Separador)
{
    return std::make_shared<TLayoutTxt>(Separador);
}

std::shared_ptr<ILayoutTXT> TdmFuncoesGerais::CriaLayoutTXTPelvaro()
{
    // Twelve columns are chained below in call order, each with a label, a field name, a width and
    // a fourth string, which is empty for four of them. AddColuna returns a reference, so only the
    // first call goes through the pointer.
    auto layout = CriaLayoutTXT(QStringLiteral(";"));
    layout
        ->AddColuna(QStringLiteral("Número de Matrícula"), QStringLiteral("USUARIO"), 10,
                    QStringLiteral("0"))
        .AddColuna(QStringLiteral("Código da Empresa"), QStringLiteral("EMPRESA"), 3,
                   QStringLiteral("0"))
        .AddColuna(QStringLiteral("Número da Filial"), QStringLiteral("REVENDA"), 4,
                   QStringLiteral("0"))
        .AddColuna(QStringLiteral("Tipo de Pessoa"), QStringLiteral("TP_PESSOA"), 2,
                   QStringLiteral("M"))
        .AddColuna(QStringLiteral("Código da Folha de Pagto."), QStringLiteral("COD_PGTO"), 4,
                   QStringLiteral("0"))
        .AddColuna(QStringLiteral("Competência"), QStringLiteral("COMPETENCIA"), 6,
                   QStringLiteral("0"))
        .AddColuna(QStringLiteral("Código da Rubrica"), QStringLiteral("VERBA"), 4,
                   QStringLiteral("0"))
        .AddColuna(QStringLiteral("Data do Lançamento"), QStringLiteral("DT_LANCAMENTO"), 10,
                   QString())
        .AddColuna(QStringLiteral("Código da Lotação"), QStringLiteral("COD_LOTACAO"), 17,
                   QStringLiteral("X"))
        .AddColuna(QStringLiteral("Código do Centro de Custo"), QStringLiteral("COD_CENTRO_CUSTO"),
                   17, QString())
        .AddColuna(QStringLiteral("Campo de Referência"), QStringLiteral("CP_REFERENCIA"), 18,
                   QString())
        .AddColuna(QStringLiteral("Campo de Valor"), QStringLiteral("VALOR_COMISSAO"), 18,
                   QString());
    return layout;
}

std::shared_ptr<IPelvaroAPI> TdmFuncoesGerais::CriaPelvaroAPI()
{
    // No state is kept here: each call yields a separate API object.
    return std::make_shared<TPelvaroAPI>();
}
