/*
 * Builds SQL text, without running it, for the lists of companies, dealerships and brands a user
 * may pick on a menu, and checks one menu permission with a warning. Each list builder first asks
 * UsuarioRestrito: a restricted user gets only the dealerships granted to them for that menu,
 * through the join that DeConcessoes writes, while anyone else gets every row of GER_REVENDA. Only
 * UsuarioRestrito consults anything beyond the arguments, through BuscaGrupo. Callers run the
 * returned text and read its columns in the order selected.
 */
#include "udmFuncoesGerais.h"

#include "SqlQuote.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmGeral.h"

namespace
{

// The grants of the user on the menu, each with its dealership (GR);
// `extra` goes into the join condition.
QString DeConcessoes(int PMenu, int PUsuario, const QString &extra = QString())
{
    // The multi-argument arg fills %1, %2 and %3 in one pass, so a percent sign inside `extra` is
    // left as it stands. `extra` lands in the join condition, so it narrows which dealerships join
    // the grants. With it empty, the condition ends after REVENDA.
    return QStringLiteral("  from GER_USUARIO_MENU GMU\n"
                          " inner join GER_REVENDA GR on GR.EMPRESA = GMU.EMPRESA\n"
                          "                          and GR.REVENDA = GMU.REVENDA%3\n"
                          " where GMU.USUARIO = %1\n"
                          "   and GMU.MENU = %2\n")
        .arg(QString::number(PUsuario), QString::number(PMenu), extra);
}

} // namespace

// Restricted means BuscaGrupo gives a non-zero group, so group 0 reads as unrestricted.
bool TdmFuncoesGerais::UsuarioRestrito(int PUsuario)
{
    // User 0 is never restricted, so the server is not asked for a group.
    return PUsuario != 0 && BuscaGrupo(PUsuario) != 0;
}

QString TdmFuncoesGerais::BuscaEmpresaRevendaUsuario(int PMenu, int PUsuario)
{
    if (UsuarioRestrito(PUsuario))
        return QStringLiteral("select GR.EMPRESA, GR.REVENDA, GR.NOME_FANTASIA\n") +
               DeConcessoes(PMenu, PUsuario) + QStringLiteral(" order by GR.EMPRESA, GR.REVENDA");
    return QStringLiteral("select EMPRESA, REVENDA, NOME_FANTASIA\n"
                          "  from GER_REVENDA\n"
                          " order by EMPRESA, REVENDA");
}

QString TdmFuncoesGerais::BuscaEmpresaRevendaUsuarioVendedorPadrao(int PMenu, int PUsuario)
{
    // The exists clause also requires the user's GER_USUARIO_REVENDA row for that dealership to
    // carry VISUALIZAR_VENDEDORES = 'S'. The arg on the trailing literal fills only its own %1,
    // since DeConcessoes has already filled its placeholders. Unrestricted users get every
    // dealership, whatever that flag says.
    if (UsuarioRestrito(PUsuario))
        return QStringLiteral("select GR.EMPRESA, GR.REVENDA, GR.NOME_FANTASIA\n") +
               DeConcessoes(PMenu, PUsuario) +
               QStringLiteral("   and exists (select 1 from GER_USUARIO_REVENDA GUR\n"
                              "                where GUR.EMPRESA = GR.EMPRESA\n"
                              "                  and GUR.REVENDA = GR.REVENDA\n"
                              "                  and GUR.USUARIO = %1\n"
                              "                  and GUR.VISUALIZAR_VENDEDORES = 'S')\n"
                              " order by GR.EMPRESA, GR.REVENDA")
                   .arg(PUsuario);
    return QStringLiteral("select EMPRESA, REVENDA, NOME_FANTASIA\n"
                          "  from GER_REVENDA\n"
                          " order by EMPRESA, REVENDA");
}

QString TdmFuncoesGerais::BuscaRevendaUsuario(int PMenu, int PUsuario)
{
    // The company comes from the running application, so both branches list dealerships of that
    // one company only, and EMPRESA in the order by never varies.
    const QString empresa = QString::number(Aplicacao->Empresa());
    if (UsuarioRestrito(PUsuario))
        return QStringLiteral("select GR.REVENDA, GR.NOME_FANTASIA\n") +
               DeConcessoes(PMenu, PUsuario) +
               QStringLiteral("   and GR.EMPRESA = %1\n"
                              " order by GR.EMPRESA, GR.REVENDA")
                   .arg(empresa);
    return QStringLiteral("select REVENDA, NOME_FANTASIA\n"
                          "  from GER_REVENDA\n"
                          " where EMPRESA = %1\n"
                          " order by EMPRESA, REVENDA")
        .arg(empresa);
}

QString TdmFuncoesGerais::BuscaEmpresaUsuario(int PMenu, int PUsuario)
{
    // distinct folds the dealerships of one company into one row only while they share the same
    // RAZAO_SOCIAL. A company whose dealerships differ there appears once per name.
    if (UsuarioRestrito(PUsuario))
        return QStringLiteral("select distinct GR.EMPRESA, GR.RAZAO_SOCIAL\n") +
               DeConcessoes(PMenu, PUsuario) + QStringLiteral(" order by GR.EMPRESA");
    return QStringLiteral("select distinct EMPRESA, RAZAO_SOCIAL\n"
                          "  from GER_REVENDA\n"
                          " order by EMPRESA");
}

QString TdmFuncoesGerais::BuscaMarcaUsuario(int PMenu, int PUsuario)
{
    // The join is written out here rather than through DeConcessoes because it adds GER_MARCA.
    // Being an inner join, it drops a dealership whose brand has no GER_MARCA row.
    if (UsuarioRestrito(PUsuario))
        return QStringLiteral("select distinct GR.MARCA, M.NOME_MARCA\n"
                              "  from GER_USUARIO_MENU GMU\n"
                              " inner join GER_REVENDA GR on GR.EMPRESA = GMU.EMPRESA\n"
                              "                          and GR.REVENDA = GMU.REVENDA\n"
                              " inner join GER_MARCA M on M.MARCA = GR.MARCA\n"
                              " where GMU.USUARIO = %1\n"
                              "   and GMU.MENU = %2\n"
                              " order by GR.MARCA")
            .arg(QString::number(PUsuario), QString::number(PMenu));
    return QStringLiteral("select distinct GR.MARCA, M.NOME_MARCA\n"
                          "  from GER_REVENDA GR\n"
                          " inner join GER_MARCA M on M.MARCA = GR.MARCA\n"
                          " order by GR.MARCA");
}

QString TdmFuncoesGerais::BuscaRevendaMarcaUsuario(int PMenu, int PUsuario, const QString &PMarca,
                                                   const QString &PSelecao)
{
    // With selection "N", user and menu are ignored and PMarca is handed to
    // MontaClausulaListaOperador as a list, together with the other arguments as they stand.
    if (PSelecao == u"N")
        return QStringLiteral("select EMPRESA, REVENDA, NOME_FANTASIA   from GER_REVENDA where ") +
               MontaClausulaListaOperador(QStringLiteral("MARCA"), PMarca, QStringLiteral("in"),
                                          995, true) +
               QStringLiteral(" order by EMPRESA, REVENDA");
    // Here PMarca is a single brand. It is quoted with QuotedStr and placed in the join condition,
    // its leading newline keeping it under the other join line.
    if (UsuarioRestrito(PUsuario))
        return QStringLiteral("select GR.EMPRESA, GR.REVENDA, GR.NOME_FANTASIA\n") +
               DeConcessoes(PMenu, PUsuario,
                            QStringLiteral("\n                          and GR.MARCA = ") +
                                QuotedStr(PMarca)) +
               QStringLiteral(" order by GR.EMPRESA, GR.REVENDA");
    return QStringLiteral("select EMPRESA, REVENDA, NOME_FANTASIA\n"
                          "  from GER_REVENDA\n"
                          " where MARCA = %1\n"
                          " order by EMPRESA, REVENDA")
        .arg(QuotedStr(PMarca));
}

bool TdmFuncoesGerais::PermissaoMenuLancamentos(int Menu, int Empresa, int Revenda, qint64 Titulo,
                                                const QString &Duplicata, const QString &txtTipo,
                                                const QString &txtCaminho,
                                                const QString &txtTipoOrig)
{
    // When permitted it returns at once without a message. The remaining parameters only shape the
    // warning.
    if (dmGeral->PermissaoMenu(Menu, Empresa, Revenda))
        return true;
    // With Titulo 123, Duplicata "A", Empresa 1 and Revenda 2, the text reads "[123-A] da revenda
    // 1.2".
    MensagemDlg(QStringLiteral("Para consultar o %1 [%2-%3] da revenda %4.%5 é necessário ter "
                               "permissão no menu Financeiro > Lançamentos > %6 na revenda do %7.")
                    .arg(txtTipo, QString::number(Titulo), Duplicata, QString::number(Empresa),
                         QString::number(Revenda), txtCaminho, txtTipoOrig),
                mtWarning, mbOK, 0);
    return false;
}
