/*
 * Seeds a new database with demo rows inside one write transaction, and writes nothing when
 * invoice headers already exist. TFiller is the write path: it looks each table up in the server
 * catalog, keeps only the columns the table has, gives each unset NOT NULL column a plain value of
 * its type, and runs one parameterised INSERT. FillAll writes companies, dealerships, users with
 * their grants, contacts and five invoices through FillInvoice. Fill then runs the other demo
 * fillers on the same connection and commits or rolls back the whole run at once.
 */
#include "TDemoData.h"
#include "TDemoDataCadastros.h"
#include "TDemoDataChecagens.h"
#include "TDemoDataFiscais.h"
#include "TDemoDataFolha.h"
#include "TDemoDataInativo.h"
#include "TDemoDataNFeEventos.h"
#include "TDemoDataPessoas.h"
#include "TDemoDataReferencias.h"
#include "TDemoDataReforma.h"
#include "TDemoDataSelecaoPecas.h"
#include "TDemoDataUsuarioGrid.h"
#include "TDemoDataVerificacoes.h"

#include "EServerError.h"
#include "ESqliteError.h"
#include "TServerCatalog.h"
#include "TSqliteDatabase.h"
#include "ZDUtils01.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVariant>

#include <utility>

namespace
{

using TRow = QList<QPair<QString, QVariant>>;

// A plain value for a required column the demo knows nothing of.
QVariant PlainValue(const TCatalogColumn &c)
{
    // The declared type picks the value: integer 0 for numbers, today at midnight for dates, empty
    // bytes for blobs. A text column whose reported size is 1 gets "N", and any other text column
    // gets "-".
    int size = 0;
    switch (TSqliteDatabase::TypeOfDeclared(c.DeclaredType, &size)) {
    case TSqlType::Integer:
    case TSqlType::Real:
        return qint64(0);
    case TSqlType::DateTime:
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    case TSqlType::Blob:
        return QByteArray();
    case TSqlType::Text:
        break;
    }
    return size == 1 ? QStringLiteral("N") : QStringLiteral("-");
}

class TFiller
{
public:
    explicit TFiller(TSqliteDatabase &db) : m_db(db) {}

    // A table the catalog lacks makes the call do nothing. Row entries are matched to catalog
    // columns and written under the catalog's spelling of the name. Entries with no such column
    // are dropped.
    void Insert(const QString &tableName, const TRow &row)
    {
        const auto table = TServerCatalog::FindTable(m_db, tableName);
        if (!table)
            return;
        QStringList columns;
        QVariantList values;
        for (const auto &[name, value] : row) {
            if (const TCatalogColumn *c = table->Find(name)) {
                columns << c->Name;
                values << value;
            }
        }
        // Only NOT NULL columns the row left out get PlainValue. A column the row did set keeps
        // its value, even a null QVariant.
        for (const TCatalogColumn &c : table->Columns) {
            if (!c.NotNull || columns.contains(c.Name, Qt::CaseInsensitive))
                continue;
            columns << c.Name;
            values << PlainValue(c);
        }
        // Values bind by position in the order of `columns`. Two row entries plus one added
        // required column give VALUES (?, ?, ?).
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table->Name, columns.join(QStringLiteral(", ")),
                     QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        try {
            m_db.ExecuteNative(sql, values);
        } catch (const ESqliteError &e) {
            // The error is rethrown with the table's catalog name as context, so it shows which
            // demo table refused the row.
            throw e.WithContext(table->Name);
        }
    }

private:
    TSqliteDatabase &m_db;
};

// The first six fields form the key that every row of the invoice repeats. Client, contact and
// date go only to the header.
struct TNota {
    int Empresa, Revenda, Numero;
    QString Serie, Transacao;
    int Contador, Cliente, Contato;
    QDate Data;
};

// Writes the header and then `itens` item rows, each paired with a free-text row of the same
// ORDEM. An optional vehicle row and an optional service row follow, all under the invoice's key.
// `referida`, when given, is recorded on the header as the invoice this one refers to.
void FillInvoice(TFiller &f, const TNota &n, int itens, bool veiculo, bool servico,
                 const TNota *referida)
{
    const auto key = [&](TRow row) {
        TRow k{{QStringLiteral("EMPRESA"), n.Empresa},
               {QStringLiteral("REVENDA"), n.Revenda},
               {QStringLiteral("NUMERO_NOTA_FISCAL"), n.Numero},
               {QStringLiteral("SERIE_NOTA_FISCAL"), n.Serie},
               {QStringLiteral("TIPO_TRANSACAO"), n.Transacao},
               {QStringLiteral("CONTADOR"), n.Contador}};
        k.append(row);
        return k;
    };
    const QDateTime dia(n.Data, QTime(0, 0));
    // The invoice is issued (STATUS "F") with all three dates on its day at midnight. TOT_SERVICOS
    // is 350 only when the 350 service row below is written.
    TRow capa = key({{QStringLiteral("STATUS"), QStringLiteral("F")},
                     {QStringLiteral("CLIENTE"), n.Cliente},
                     {QStringLiteral("CONTATO"), n.Contato},
                     {QStringLiteral("OPERACAO"), 5102},
                     {QStringLiteral("MODALIDADE"), QStringLiteral("VN")},
                     {QStringLiteral("DTA_ENTRADA_SAIDA"), dia},
                     {QStringLiteral("DTA_DOCUMENTO"), dia},
                     {QStringLiteral("DTA_PROCESSAMENTO"), dia},
                     {QStringLiteral("TOT_SERVICOS"), servico ? 350.0 : 0.0}});
    if (referida) {
        // A referred series is written with blanks where the invoice's own
        // series has commas.
        QString serie = referida->Serie;
        // The parts invoice's series "U,1" is stored as "U 1".
        serie.replace(u',', u' ');
        capa.append({{QStringLiteral("NF_REFERENCIAL_NOTA"), referida->Numero},
                     {QStringLiteral("NF_REFERENCIAL_SERIE"), serie},
                     {QStringLiteral("NF_REFERENCIAL_TRANSACAO"), referida->Transacao},
                     {QStringLiteral("NF_REFERENCIAL_CONTADOR"), referida->Contador}});
    }
    f.Insert(QStringLiteral("FAT_MOVIMENTO_CAPA"), capa);
    // With three items, the rows get stock items 1001 to 1003, quantities 1 to 3 and unit prices
    // of 49.9 times the order.
    for (int i = 1; i <= itens; ++i) {
        f.Insert(QStringLiteral("FAT_MOVIMENTO_ITEM"),
                 key({{QStringLiteral("ORDEM"), i},
                      {QStringLiteral("ITEM_ESTOQUE"), 1000 + i},
                      {QStringLiteral("QUANTIDADE"), double(i)},
                      {QStringLiteral("PRECO_UNITARIO"), 49.9 * i}}));
        f.Insert(QStringLiteral("FAT_MOVIMENTO_DESC_LIVRE"),
                 key({{QStringLiteral("ORDEM"), i},
                      {QStringLiteral("CODIGO_ITEM"), QStringLiteral("ACS-%1").arg(i)},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("Acessório %1").arg(i)},
                      {QStringLiteral("QUANTIDADE"), 1.0},
                      {QStringLiteral("PRECO_UNITARIO"), 120.0}}));
    }
    if (veiculo)
        f.Insert(QStringLiteral("FAT_MOVIMENTO_VEICULO"),
                 key({{QStringLiteral("VEICULO"), 7000 + n.Numero % 1000},
                      {QStringLiteral("VAL_CUSTO"), 82000.0},
                      {QStringLiteral("VAL_VENDA"), 95500.0}}));
    if (servico)
        f.Insert(QStringLiteral("FAT_MOVIMENTO_SERVICO"),
                 key({{QStringLiteral("ORDEM"), 1},
                      {QStringLiteral("SERVICO"), 31},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("Revisão de entrega")},
                      {QStringLiteral("VAL_SERVICO"), 350.0}}));
}

void FillAll(TFiller &f)
{
    const QDateTime agora = QDateTime(QDate::currentDate(), QTime(0, 0));
    // The transaction types the demo invoices are issued under.
    for (const auto &[tipo, descricao] :
         {std::pair{"V21", "Venda de veículo"}, std::pair{"S21", "Venda de serviço"},
          std::pair{"P21", "Venda de peças"}, std::pair{"E11", "Devolução de venda"}})
        f.Insert(QStringLiteral("FAT_TIPO_TRANSACAO"),
                 {{QStringLiteral("TIPO_TRANSACAO"), QString::fromLatin1(tipo)},
                  {QStringLiteral("DES_TIPO_TRANSACAO"), QString::fromUtf8(descricao)}});
    f.Insert(QStringLiteral("GER_EMPRESA"),
             {{QStringLiteral("EMPRESA"), 1},
              {QStringLiteral("NOME"), QStringLiteral("Grupo Demonstração")},
              {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Grupo Demonstração Ltda")}});
    f.Insert(QStringLiteral("GER_EMPRESA"),
             {{QStringLiteral("EMPRESA"), 2},
              {QStringLiteral("NOME"), QStringLiteral("Auto Sul")},
              {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Auto Sul Veículos S.A.")}});
    const struct {
        int Empresa, Revenda;
        const char *Nome, *Uf, *Cnpj;
    } revendas[] = {{1, 1, "Matriz Porto Alegre", "RS", "11222333000181"},
                    {1, 2, "Filial Caxias do Sul", "RS", "11222333000262"},
                    {2, 1, "Auto Sul Curitiba", "PR", "44555666000199"}};
    for (const auto &r : revendas)
        f.Insert(QStringLiteral("GER_REVENDA"),
                 {{QStringLiteral("EMPRESA"), r.Empresa},
                  {QStringLiteral("REVENDA"), r.Revenda},
                  {QStringLiteral("NOME_FANTASIA"), QString::fromUtf8(r.Nome)},
                  {QStringLiteral("RAZAO_SOCIAL"), QString::fromUtf8(r.Nome)},
                  {QStringLiteral("UF"), QLatin1String(r.Uf)},
                  {QStringLiteral("CNPJ"), QLatin1String(r.Cnpj)}});

    f.Insert(QStringLiteral("GER_GRUPO"),
             {{QStringLiteral("GRUPO"), 1},
              {QStringLiteral("DES_GRUPO"), QStringLiteral("Faturamento")}});
    // All demo users share this one stored value: SenhaDemo passed through DLL_Cript.
    const QString senha = DLL_Cript(QString::fromLatin1(TDemoData::SenhaDemo));
    // Group, salesman and department 0: none.
    const struct {
        int Usuario;
        const char *Login, *Nome, *Gerente;
        int Grupo, Vendedor, Departamento;
    } usuarios[] = {{1, "ADMIN", "Administrador", "S", 0, 0, 0},
                    {2, "FATURISTA", "Faturista da Matriz", "N", 1, 0, 1},
                    {3, "GERENTE", "Gerente da Filial", "S", 0, 12, 2}};
    // Code 0 becomes a null value, so GRUPO, VENDEDOR or DEPARTAMENTO is written as NULL rather
    // than 0.
    const auto nenhum = [](int n) { return n > 0 ? QVariant(n) : QVariant(); };
    for (const auto &u : usuarios) {
        f.Insert(QStringLiteral("GER_USUARIO"),
                 {{QStringLiteral("USUARIO"), u.Usuario},
                  {QStringLiteral("LOGIN"), QLatin1String(u.Login)},
                  {QStringLiteral("NOME"), QString::fromUtf8(u.Nome)},
                  {QStringLiteral("SENHA"), senha},
                  {QStringLiteral("ATIVO"), QStringLiteral("S")},
                  {QStringLiteral("BLOQUEADO"), QStringLiteral("N")},
                  {QStringLiteral("GERENTE"), QLatin1String(u.Gerente)},
                  {QStringLiteral("STATUS"), QStringLiteral("A")},
                  {QStringLiteral("GRUPO"), nenhum(u.Grupo)},
                  {QStringLiteral("DTA_ULT_TROCA_SENHA"), agora}});
        // Each user gets company 1, dealership 1 as its default (PADRAO "S").
        f.Insert(QStringLiteral("GER_USUARIO_REVENDA"),
                 {{QStringLiteral("EMPRESA"), 1},
                  {QStringLiteral("REVENDA"), 1},
                  {QStringLiteral("USUARIO"), u.Usuario},
                  {QStringLiteral("PADRAO"), QStringLiteral("S")},
                  {QStringLiteral("VENDEDOR"), nenhum(u.Vendedor)},
                  {QStringLiteral("DEPARTAMENTO"), nenhum(u.Departamento)}});
    }
    // Menus: the billing group may open the invoice renumbering at the
    // head office; the manager holds both menus there and the billing one
    // at the branch.
    f.Insert(QStringLiteral("GER_MENU"),
             {{QStringLiteral("MENU"), 10},
              {QStringLiteral("DES_MENU"), QStringLiteral("Faturamento")}});
    f.Insert(QStringLiteral("GER_MENU"),
             {{QStringLiteral("MENU"), 11},
              {QStringLiteral("MENU_PAI"), 10},
              {QStringLiteral("DES_MENU"), QStringLiteral("Troca Número, Série, Contador, "
                                                          "Transação e Contato da NF")}});
    // Grants menu `m` at company 1, dealership `revenda`, to the group or user whose `codigo` goes
    // into column `quem` of `tabela`.
    const auto menu = [&f](const char *tabela, const char *quem, int codigo, int m, int revenda) {
        f.Insert(QLatin1String(tabela), {{QLatin1String(quem), codigo},
                                         {QStringLiteral("MENU"), m},
                                         {QStringLiteral("EMPRESA"), 1},
                                         {QStringLiteral("REVENDA"), revenda}});
    };
    // Group 1 gets menu 11 at dealership 1. User 3 gets menus 10 and 11 there and menu 10 at
    // dealership 2.
    menu("GER_GRUPO_MENU", "GRUPO", 1, 11, 1);
    menu("GER_USUARIO_MENU", "USUARIO", 3, 10, 1);
    menu("GER_USUARIO_MENU", "USUARIO", 3, 11, 1);
    menu("GER_USUARIO_MENU", "USUARIO", 3, 10, 2);
    // Functions: the biller may change an issued invoice; the manager may
    // also cancel one.
    f.Insert(QStringLiteral("GER_FUNCAO"),
             {{QStringLiteral("FUNCAO"), 1},
              {QStringLiteral("DES_FUNCAO"), QStringLiteral("Alterar nota fiscal emitida")}});
    f.Insert(QStringLiteral("GER_FUNCAO"),
             {{QStringLiteral("FUNCAO"), 2},
              {QStringLiteral("DES_FUNCAO"), QStringLiteral("Cancelar nota fiscal")}});
    // The pairs are (function, user): user 2 may change invoices, and user 3 may change and cancel
    // them.
    for (const auto &[funcao, usuario] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
        f.Insert(QStringLiteral("GER_FUNCAO_USUARIO"),
                 {{QStringLiteral("FUNCAO"), funcao}, {QStringLiteral("USUARIO"), usuario}});

    // Contacts 1 and 2 belong to client 501, and 3 and 4 to client 502. The invoices below pair
    // clients and contacts the same way.
    for (int contato = 1; contato <= 4; ++contato)
        f.Insert(QStringLiteral("CAC_CONTATO"),
                 {{QStringLiteral("EMPRESA"), 1},
                  {QStringLiteral("REVENDA"), 1},
                  {QStringLiteral("CONTATO"), contato},
                  {QStringLiteral("CLIENTE"), contato <= 2 ? 501 : 502},
                  {QStringLiteral("NOME"), QStringLiteral("Contato %1").arg(contato)}});

    // Dates count back from today, so each fill gives invoices from the last ten days. The branch
    // invoice, at dealership 2 for client 601, passes contact 0, and no contact row 0 is written.
    const QDate hoje = QDate::currentDate();
    const TNota venda{1, 1,   1001, QStringLiteral("1"), QStringLiteral("V21"),
                      1, 501, 1,    hoje.addDays(-10)};
    const TNota servico{1, 1,   1002, QStringLiteral("1"), QStringLiteral("S21"),
                        1, 502, 3,    hoje.addDays(-7)};
    const TNota pecas{1, 1,   1003, QStringLiteral("U,1"), QStringLiteral("P21"),
                      2, 501, 2,    hoje.addDays(-3)};
    const TNota devolucao{1, 1,   1004, QStringLiteral("1"), QStringLiteral("E11"),
                          1, 501, 1,    hoje.addDays(-1)};
    const TNota filial{1, 2,   2001, QStringLiteral("2"), QStringLiteral("V21"),
                       1, 601, 0,    hoje.addDays(-5)};
    FillInvoice(f, venda, 2, true, false, nullptr);
    FillInvoice(f, servico, 1, false, true, nullptr);
    FillInvoice(f, pecas, 3, false, false, nullptr);
    // The return refers to the parts invoice, whose series holds a comma.
    FillInvoice(f, devolucao, 1, false, false, &pecas);
    FillInvoice(f, filial, 1, true, true, nullptr);
}

} // namespace

// BEGIN IMMEDIATE takes the write lock before the count, so no other writer can add invoices
// between the check and the fill. COMMIT also runs when nothing was filled, to close the
// transaction opened here.
bool TDemoData::Fill(TSqliteDatabase &db, QString *error)
{
    try {
        db.ExecuteNative(QStringLiteral("BEGIN IMMEDIATE"));
        TSqlResult r;
        db.ExecuteNative(QStringLiteral("SELECT count(*) FROM FAT_MOVIMENTO_CAPA"), {}, &r);
        // An empty result reads as 0 through value()'s defaults.
        if (r.Rows.value(0).value(0).toLongLong() == 0) {
            TFiller f(db);
            // FillAll must come first, because PreencheCadastrosDemo updates company and
            // dealership rows that FillAll writes. FillLogin and FillCorreio send their rows
            // through the same TFiller and so share its column matching and defaults. The other
            // fillers write directly.
            FillAll(f);
            FillDemoPessoas(db);
            TDemoData::FillLogin(db, [&f](const QString &t, const TRow &r) { f.Insert(t, r); });
            TDemoData::FillCorreio(db, [&f](const QString &t, const TRow &r) { f.Insert(t, r); });
            PreencheReferenciasDemo(db);
            PreencheDemoFolha(db);
            PreencheDemoVerificacoes(db);
            PreencheDemoInativo(db);
            PreencheCadastrosDemo(db);
            PreencheDemoChecagens(db);
            PreencheDemoUsuarioGrid(db);
            PreencheDemoNFeEventos(db);
            PreencheDemoFiscais(db);
            PreencheDemoSelecaoPecas(db);
            PreencheDemoReforma(db);
        }
        db.ExecuteNative(QStringLiteral("COMMIT"));
        return true;
    } catch (const EServerError &e) {
        // The failure that ended the fill is the one reported.
        try {
            // Rolls back only when a transaction is open. An error from the ROLLBACK itself is
            // swallowed, so the message returned is the one that ended the fill.
            if (db.InTransaction())
                db.ExecuteNative(QStringLiteral("ROLLBACK"));
        } catch (const ESqliteError &) {
        }
        if (error)
            *error = e.Message();
        return false;
    }
}
