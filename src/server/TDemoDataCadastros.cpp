/*
 * Adds the demo's register rows after the main fill. It first corrects columns of the company and
 * dealership rows already written, then inserts one or a few rows into each reference table. Every
 * write is checked against the catalog first, so a schema that lacks a table or column gets fewer
 * rows instead of an error.
 */
#include "TDemoDataCadastros.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <tuple>
#include <utility>

namespace
{

// One row; nothing when the table or one of the columns is missing.
void Insere(TSqliteDatabase &db, const QString &tabela, const QStringList &colunas,
            const QVariantList &valores)
{
    // Each row is written whole or not at all: one absent column skips the entire row, unlike
    // TFiller, which drops unknown columns and fills required ones. `valores` must match `colunas`
    // in count and order, because values bind by position.
    for (const QString &c : colunas)
        if (!TServerCatalog::HasColumn(db, tabela, c))
            return;
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    db.ExecuteNative(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
        valores);
}

} // namespace

void PreencheCadastrosDemo(TSqliteDatabase &db)
{
    // Every dealership's CNPJ has right check digits.
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_REVENDA"), QStringLiteral("CNPJ")))
        db.ExecuteNative(QStringLiteral("UPDATE GER_REVENDA SET CNPJ = ? WHERE EMPRESA = ? AND "
                                        "REVENDA = ?"),
                         {QStringLiteral("44555666000181"), 2, 1});
    // Company 1 is the master; company 2 takes its dealerships' parameters.
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_EMPRESA"),
                                  QStringLiteral("EMPRESAS_DESTINO")))
        db.ExecuteNative(QStringLiteral("UPDATE GER_EMPRESA SET EMPRESA_MASTER = 'S', "
                                        "EMPRESAS_DESTINO = '2' WHERE EMPRESA = 1"));
    // This updates every dealership row. Only (1, 1) is marked as the head office, while
    // NFE_ENVIA_PDF is "S" for dealership 1 of each company: (1, 1) and (2, 1) get "S", and (1, 2)
    // gets "N".
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_REVENDA"),
                                  QStringLiteral("EMPRESA_REVENDA_MATRIZ")))
        db.ExecuteNative(QStringLiteral("UPDATE GER_REVENDA SET EMPRESA_REVENDA_MATRIZ = CASE "
                                        "WHEN EMPRESA = 1 AND REVENDA = 1 THEN 'S' ELSE 'N' END, "
                                        "NFE_ENVIA_PDF = CASE WHEN REVENDA = 1 THEN 'S' ELSE "
                                        "'N' END"));

    // Key prefix for rows kept per company and dealership. Each such row written here goes to
    // company 1, dealership 1.
    const QStringList empresaRevenda = {QStringLiteral("EMPRESA"), QStringLiteral("REVENDA")};
    Insere(db, QStringLiteral("GER_IMPRESSORA"),
           empresaRevenda +
               QStringList{QStringLiteral("IMPRESSORA"), QStringLiteral("DES_IMPRESSORA")},
           {1, 1, 1, QStringLiteral("Laser do faturamento")});
    // Four states by UF, including RS and PR, the UFs the dealership rows carry.
    for (const auto &[uf, nome] : {std::pair{"RS", "Rio Grande do Sul"}, std::pair{"PR", "Paraná"},
                                   std::pair{"SC", "Santa Catarina"}, std::pair{"SP", "São Paulo"}})
        Insere(db, QStringLiteral("GER_ESTADO"),
               {QStringLiteral("UF"), QStringLiteral("NOME_ESTADO")},
               {QLatin1String(uf), QString::fromUtf8(nome)});
    for (const auto &[via, nome] :
         {std::pair{"R", "Rua"}, std::pair{"AV", "Avenida"}, std::pair{"TV", "Travessa"}})
        Insere(db, QStringLiteral("GER_TIPOVIA"),
               {QStringLiteral("TIPOVIA"), QStringLiteral("DES_TIPOVIA")},
               {QLatin1String(via), QString::fromUtf8(nome)});
    // Three departments of company 1, dealership 1, none of them charging a fee and all sending
    // the NF-e PDF.
    for (const auto &[dep, nome] :
         {std::pair{1, "Veículos novos"}, std::pair{2, "Peças"}, std::pair{3, "Oficina"}})
        Insere(db, QStringLiteral("GER_DEPARTAMENTO"),
               empresaRevenda +
                   QStringList{QStringLiteral("DEPARTAMENTO"), QStringLiteral("DES_DEPARTAMENTO"),
                               QStringLiteral("COBRA_TAXA"), QStringLiteral("NFE_ENVIA_PDF"),
                               QStringLiteral("MODALIDADE")},
               {1, 1, dep, QString::fromUtf8(nome), QStringLiteral("N"), QStringLiteral("S"),
                QStringLiteral("V")});
    Insere(db, QStringLiteral("GER_OBSERVACAO_PADRAO"),
           empresaRevenda + QStringList{QStringLiteral("OBSERVACAO_PADRAO"),
                                        QStringLiteral("DES_OBSERVACAO"), QStringLiteral("TEXTO")},
           {1, 1, 1, QStringLiteral("Garantia"),
            QStringLiteral("Garantia de fábrica conforme manual do proprietário.")});
    // Five tax codes of company 1, each with a one-letter type.
    const struct {
        int Codigo;
        const char *Tipo, *Nome;
    } codigos[] = {{1, "E", "Entrada tributada"},
                   {2, "S", "Saída tributada"},
                   {3, "B", "Bonificação"},
                   {4, "C", "CST 000 CBS/IBS"},
                   {5, "I", "CST 000 IS"}};
    for (const auto &c : codigos)
        Insere(db, QStringLiteral("GER_CODIGO_TRIBUTACAO"),
               {QStringLiteral("EMPRESA"), QStringLiteral("CODIGO_TRIBUTACAO"),
                QStringLiteral("TIPO_CODIGO"), QStringLiteral("DES_CODIGO_TRIBUTACAO")},
               {1, c.Codigo, QLatin1String(c.Tipo), QString::fromUtf8(c.Nome)});
    // Each tuple is (document, description, type): DUP has type "C" and BOL type "P".
    for (const auto &[doc, nome, tipo] :
         {std::tuple{"DUP", "Duplicata", "C"}, std::tuple{"BOL", "Boleto a pagar", "P"}})
        Insere(db, QStringLiteral("GER_DOCUMENTO"),
               {QStringLiteral("EMPRESA"), QStringLiteral("DOCUMENTO"),
                QStringLiteral("DES_DOCUMENTO"), QStringLiteral("TIPO")},
               {1, QLatin1String(doc), QString::fromUtf8(nome), QLatin1String(tipo)});
    // One month's Simples Nacional ICMS rate of 1.25 for company 1, dealership 1.
    Insere(db, QStringLiteral("FAT_ICMS_SIMPLES_NACIONAL"),
           empresaRevenda + QStringList{QStringLiteral("ANO"), QStringLiteral("MES"),
                                        QStringLiteral("PCT_ICMS")},
           {1, 1, 2026, 1, 1.25});
    Insere(db, QStringLiteral("GER_MOTIVO"),
           empresaRevenda + QStringList{QStringLiteral("MOTIVO"), QStringLiteral("DES_MOTIVO"),
                                        QStringLiteral("TIPO_MOTIVO")},
           {1, 1, 1, QStringLiteral("Desistência do cliente"), QStringLiteral("T")});
    // NF-e server 1 is written with both CRIADO and ATIVO set to "N".
    Insere(
        db, QStringLiteral("GER_SERVIDOR_NFE"),
        {QStringLiteral("SERVIDOR_NFE"), QStringLiteral("DES_SERVIDOR"), QStringLiteral("CRIADO"),
         QStringLiteral("ATIVO")},
        {1, QStringLiteral("Servidor NF-e da matriz"), QStringLiteral("N"), QStringLiteral("N")});
    // A menu with sub-menus, one of them inactive.
    for (const auto &[menu, pai, nome, ativo] :
         {std::tuple{30, 0, "Cadastros", "S"}, std::tuple{31, 30, "Impressoras", "S"},
          std::tuple{32, 30, "Estados", "S"}, std::tuple{33, 30, "Tipos de via", "N"}})
        Insere(db, QStringLiteral("GER_MENU"),
               {QStringLiteral("MENU"), QStringLiteral("MENU_PAI"), QStringLiteral("DES_MENU"),
                QStringLiteral("ATIVO")},
               {menu, pai > 0 ? QVariant(pai) : QVariant(), QString::fromUtf8(nome),
                QLatin1String(ativo)});
}
