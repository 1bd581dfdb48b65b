#include "ProvedoresCadastrosGerais.h"

namespace
{

// The five tax-code lists share one table, told apart by TIPO_CODIGO.
QString CodigosTributacao(const char *tipo, bool porEmpresa)
{
    return QStringLiteral("select * from GER_CODIGO_TRIBUTACAO where TIPO_CODIGO = '%1'%2 "
                          "order by EMPRESA, CODIGO_TRIBUTACAO")
        .arg(QLatin1String(tipo),
             porEmpresa ? QStringLiteral(" and EMPRESA = :EMPRESA") : QString());
}

} // namespace

QList<QPair<QString, QString>> ProvedoresCadastrosGerais()
{
    const QString departamentos =
        QStringLiteral("select * from GER_DEPARTAMENTO where EMPRESA = :EMPRESA "
                       "and REVENDA = :REVENDA order by DEPARTAMENTO");
    const QString marcas = QStringLiteral("select * from GER_MARCA order by MARCA");
    const QString motivos = QStringLiteral("select * from GER_MOTIVO where EMPRESA = :Empresa "
                                           "and REVENDA = :Revenda order by MOTIVO");
    const QString aprovacao = QStringLiteral("select * from GER_APROVACAO where EMPRESA = :Empresa "
                                             "and REVENDA = :Revenda and APROVACAO = :Aprovacao");
    return {
        {QStringLiteral("Impressora"),
         QStringLiteral("select * from GER_IMPRESSORA where EMPRESA = :Empresa "
                        "and REVENDA = :Revenda order by IMPRESSORA")},
        {QStringLiteral("Marca"), marcas},
        {QStringLiteral("MarcaCumpas"), marcas},
        {QStringLiteral("Estado"), QStringLiteral("select * from GER_ESTADO order by UF")},
        {QStringLiteral("TipoVia"), QStringLiteral("select * from GER_TIPOVIA order by TIPOVIA")},
        {QStringLiteral("Departamento"), departamentos},
        {QStringLiteral("CadDepartamento"), departamentos},
        {QStringLiteral("ConDepartamento"), departamentos},
        {QStringLiteral("ObservacaoPadrao"),
         QStringLiteral("select * from GER_OBSERVACAO_PADRAO where EMPRESA = :EMPRESA "
                        "and REVENDA = :REVENDA order by OBSERVACAO_PADRAO")},
        {QStringLiteral("CodigoTributacao"), CodigosTributacao("E", true)},
        {QStringLiteral("CodigoTributacaoSai"), CodigosTributacao("S", true)},
        {QStringLiteral("CodigoTributacaoBonif"), CodigosTributacao("B", true)},
        {QStringLiteral("CSTCBSIBS"), CodigosTributacao("C", false)},
        {QStringLiteral("CSTIS"), CodigosTributacao("I", false)},
        {QStringLiteral("Documento"), QStringLiteral("select * from GER_DOCUMENTO where EMPRESA = "
                                                     ":Empresa order by DOCUMENTO")},
        {QStringLiteral("ICMSSimplesNac"),
         QStringLiteral("select * from FAT_ICMS_SIMPLES_NACIONAL where EMPRESA = :empresa "
                        "and REVENDA = :revenda order by ANO, MES")},
        {QStringLiteral("Grupo"), QStringLiteral("select * from GER_GRUPO order by GRUPO")},
        {QStringLiteral("GrupoMenu"),
         QStringLiteral("select * from GER_GRUPO_MENU where GRUPO = :GRUPO order by MENU")},
        {QStringLiteral("Motivo"), motivos},
        {QStringLiteral("Motivo1"), motivos},
        {QStringLiteral("RomaneioUsuario"),
         QStringLiteral("select * from GER_ROMANEIO_USUARIO where EMPRESA = :Empresa "
                        "and REVENDA = :Revenda and USUARIO = :Usuario")},
        {QStringLiteral("Aprovacao"), aprovacao},
        {QStringLiteral("MntAprovacao"), aprovacao},
        {QStringLiteral("Aprovacoes"),
         QStringLiteral("select * from GER_APROVACAO where EMPRESA = :Empresa "
                        "and REVENDA = :Revenda and USUARIO_APROV = :UsuarioAprovador "
                        "and STATUS = :Status order by APROVACAO")},
        {QStringLiteral("ConAprovacao"),
         QStringLiteral("select * from GER_APROVACAO where EMPRESA = :Empresa "
                        "and REVENDA = :Revenda and USUARIO_APROV = :UsuarioAprovador "
                        "order by APROVACAO")},
        {QStringLiteral("ServidorNFe"),
         QStringLiteral("select * from GER_SERVIDOR_NFE order by SERVIDOR_NFE")},
        {QStringLiteral("RevendaAtual"),
         QStringLiteral("select * from GER_REVENDA where EMPRESA = :Empresa "
                        "and REVENDA = :Revenda")},
        // The management-information links: the client sends its command.
        {QStringLiteral("RevendaEIS"), QString()},
        {QStringLiteral("UsuarioConfirmacaoEntrega"),
         QStringLiteral("select USUARIO, NOME from GER_USUARIO order by USUARIO")},
    };
}
