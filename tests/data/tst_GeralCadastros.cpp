#include "GeralTeste.h"

#include "DialogResponder.h"
#include "EAbort.h"
#include "ReconcileError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TParam.h"
#include "TParams.h"
#include "TestRegistry.h"

#include <QDate>
#include <QTest>

// The audited maintenance of the general registers on a real server: every
// change applied at once with its audit record, each register's defaults
// and refusals, and the transaction that keeps a refused change unaudited.

namespace
{

const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, NFE_ENVIA_PDF)
    VALUES (1, 1, '11222333000181', 'S');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, NFE_ENVIA_PDF)
    VALUES (1, 2, '11222333000262', 'N');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ) VALUES (2, 1, '44555666000181');
INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('VW', 'Volkswagen');
INSERT INTO GER_ESTADO (UF, NOME_ESTADO) VALUES ('RS', 'Rio Grande do Sul');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (10, 'Vendas');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (20, 'Oficina');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (8, 'BIA');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (100, 'S');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (101, 100, 'S');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (102, 100, 'N');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (200, 'S');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (300, 'S');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (400, 'S');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (401, 400, 'N');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (402, 400, 'N');
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 200, 1, 1);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 200, 1, 2);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (20, 200, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 300, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (8, 300, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (8, 300, 1, 2);
)";

// "NAME=value;NAME=value" as pairs; a value "#n" is the integer n.
QList<QPair<QString, QVariant>> Pares(const QString &texto)
{
    QList<QPair<QString, QVariant>> pares;
    for (const QString &par : texto.split(u';', Qt::SkipEmptyParts)) {
        const QString nome = par.section(u'=', 0, 0);
        const QString valor = par.section(u'=', 1);
        pares.append(
            {nome, valor.startsWith(u'#') ? QVariant(valor.mid(1).toInt()) : QVariant(valor)});
    }
    return pares;
}

const QString kTodos = QStringLiteral("select count(*) from GER_LOG_CADASTROS");

} // namespace

class TestGeralCadastros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    TdmGeral &g() { return *t->geral; }

    TClientDataSet *DataSet(const QString &nome)
    {
        auto *cds = g().findChild<TClientDataSet *>(nome);
        if (!cds)
            qFatal("no dataset %s", qPrintable(nome));
        return cds;
    }

    // The dataset opened with its parameters.
    TClientDataSet *Abre(const QString &nome, const QString &parametros)
    {
        TClientDataSet *cds = DataSet(nome);
        cds->Close();
        for (const auto &[p, v] : Pares(parametros))
            cds->Params().ParamByName(p)->SetValue(v);
        cds->Open();
        return cds;
    }

    int Conta(const QString &sql) const { return t->Valor(sql).toInt(); }

    // The items of the last audit header of that type and table, as
    // "CAMPO:anterior>atual@chave" joined by "|", in field order.
    QString UltimaAuditoria(const QString &tipo, const QString &tabela) const
    {
        return t
            ->Valor(QStringLiteral(
                        "select group_concat(CAMPO || ':' || coalesce(VALOR_ANTERIOR, '') || '>' "
                        "|| coalesce(VALOR_ATUAL, '') || '@' || CONTEUDO_CHAVE, '|') from "
                        "GER_LOG_CADASTROS_ITENS where LOG_CADASTROS = (select max(LOG_CADASTROS) "
                        "from GER_LOG_CADASTROS where TIPO_ALTERACAO = '%1' and TABELA = '%2')")
                        .arg(tipo, tabela))
            .toString();
    }

private slots:
    void init()
    {
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
    }
    void cleanup() { t.reset(); }

    // ---- The family on every register -------------------------------------------

    void eachRegisterIsAuditedAndAppliedAtOnce_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("valores");  // the new row, as the user types it
        QTest::addColumn<QString>("primeiro"); // the insert's one item
        QTest::addColumn<QString>("campo");    // the field a change changes
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("onde"); // the row in its table

        QTest::newRow("printers") << "cdsImpressora"
                                  << "Empresa=#1;Revenda=#1"
                                  << "GER_IMPRESSORA"
                                  << "EMPRESA=#1;REVENDA=#1;IMPRESSORA=#7;DES_IMPRESSORA=Jato"
                                  << "EMPRESA:>1"
                                  << "DES_IMPRESSORA"
                                  << "Laser"
                                  << "1-1-7"
                                  << "EMPRESA = 1 and REVENDA = 1 and IMPRESSORA = 7";
        QTest::newRow("brands") << "cdsMarca"
                                << ""
                                << "GER_MARCA"
                                << "MARCA=FD;DES_MARCA=Ford"
                                << "MARCA:>FD"
                                << "DES_MARCA"
                                << "Ford Motor"
                                << "FD"
                                << "MARCA = 'FD'";
        QTest::newRow("brands of the second list (shared handlers)") << "cdsMarcaCumpas"
                                                                     << ""
                                                                     << "GER_MARCA"
                                                                     << "MARCA=CU;DES_MARCA=Cummins"
                                                                     << "MARCA:>CU"
                                                                     << "DES_MARCA"
                                                                     << "Cummins Inc"
                                                                     << "CU"
                                                                     << "MARCA = 'CU'";
        QTest::newRow("states") << "cdsEstado"
                                << ""
                                << "GER_ESTADO"
                                << "UF=MG;NOME_ESTADO=Minas"
                                << "UF:>MG"
                                << "NOME_ESTADO"
                                << "Minas Gerais"
                                << "MG"
                                << "UF = 'MG'";
        QTest::newRow("street types") << "cdsTipoVia"
                                      << ""
                                      << "GER_TIPOVIA"
                                      << "TIPOVIA=AL;DES_TIPOVIA=Alameda"
                                      << "TIPOVIA:>AL"
                                      << "DES_TIPOVIA"
                                      << "Alameda nova"
                                      << "AL"
                                      << "TIPOVIA = 'AL'";
        QTest::newRow("departments")
            << "cdsDepartamento"
            << "EMPRESA=#1;REVENDA=#1"
            << "GER_DEPARTAMENTO"
            << "EMPRESA=#1;REVENDA=#1;DEPARTAMENTO=#9;DES_DEPARTAMENTO=Seminovos"
            << "EMPRESA:>1"
            << "DES_DEPARTAMENTO"
            << "Usados"
            << "1-1-9"
            << "EMPRESA = 1 and REVENDA = 1 and DEPARTAMENTO = 9";
        QTest::newRow("standard observations")
            << "cdsObservacaoPadrao"
            << "EMPRESA=#1;REVENDA=#1"
            << "GER_OBSERVACAO_PADRAO"
            << "EMPRESA=#1;REVENDA=#1;OBSERVACAO_PADRAO=#5;DES_OBSERVACAO=Frete"
            << "EMPRESA:>1"
            << "TEXTO"
            << "Frete por conta do cliente"
            << "1-1-5"
            << "EMPRESA = 1 and REVENDA = 1 and OBSERVACAO_PADRAO = 5";
        QTest::newRow("tax codes") << "cdsCodigoTributacao"
                                   << "EMPRESA=#1"
                                   << "GER_CODIGO_TRIBUTACAO"
                                   << "EMPRESA=#1;CODIGO_TRIBUTACAO=#11;TIPO_CODIGO=E"
                                   << "EMPRESA:>1"
                                   << "DES_CODIGO_TRIBUTACAO"
                                   << "Isento"
                                   << "1-11"
                                   << "EMPRESA = 1 and CODIGO_TRIBUTACAO = 11";
        QTest::newRow("IS tax codes (shared handlers)")
            << "cdsCSTIS"
            << ""
            << "GER_CODIGO_TRIBUTACAO"
            << "EMPRESA=#2;CODIGO_TRIBUTACAO=#15;TIPO_CODIGO=I"
            << "EMPRESA:>2"
            << "CST"
            << "000"
            << "2-15"
            << "EMPRESA = 2 and CODIGO_TRIBUTACAO = 15";
        QTest::newRow("documents") << "cdsDocumento"
                                   << "Empresa=#1"
                                   << "GER_DOCUMENTO"
                                   << "DOCUMENTO=CHQ;DES_DOCUMENTO=Cheque"
                                   << "EMPRESA:>1"
                                   << "DES_DOCUMENTO"
                                   << "Cheque pré"
                                   << "1-CHQ"
                                   << "EMPRESA = 1 and DOCUMENTO = 'CHQ'";
        QTest::newRow("Simples Nacional ICMS")
            << "cdsICMSSimplesNac"
            << "empresa=#1;revenda=#1"
            << "FAT_ICMS_SIMPLES_NACIONAL"
            << "EMPRESA=#1;REVENDA=#1;ANO=#2026;MES=#2;PCT_ICMS=#1"
            << "EMPRESA:>1"
            << "PCT_ICMS"
            << "2"
            << "1-1-2026-2"
            << "EMPRESA = 1 and REVENDA = 1 and ANO = 2026 and MES = 2";
        QTest::newRow("menus") << "cdsMenu"
                               << ""
                               << "GER_MENU"
                               << "MENU=#900;DES_MENU=Relatórios;ATIVO=S"
                               << "MENU:>900"
                               << "DES_MENU"
                               << "Relatórios gerais"
                               << "900"
                               << "MENU = 900";
        QTest::newRow("companies") << "cdsEmpresa"
                                   << ""
                                   << "GER_EMPRESA"
                                   << "EMPRESA=#7;NOME=Sete"
                                   << "EMPRESA:>7"
                                   << "NOME"
                                   << "Sete Veículos"
                                   << "7"
                                   << "EMPRESA = 7";
        QTest::newRow("the current dealership") << "cdsRevendaAtual"
                                                << "Empresa=#1;Revenda=#3"
                                                << "GER_REVENDA"
                                                << "EMPRESA=#1;REVENDA=#3;NOME_FANTASIA=Loja 3"
                                                << "EMPRESA:>1"
                                                << "NOME_FANTASIA"
                                                << "Loja três"
                                                << "1-3"
                                                << "EMPRESA = 1 and REVENDA = 3";
        QTest::newRow("numerators") << "cdsMntNumerador"
                                    << "Empresa=#1;Revenda=#1"
                                    << "GER_NUMERADOR"
                                    << "EMPRESA=#1;REVENDA=#1;TABELA=T_SEM;NUMERADOR=NUM;"
                                       "PROXIMO_NUMERO=#10"
                                    << "EMPRESA:>1"
                                    << "PROXIMO_NUMERO"
                                    << "20"
                                    << "1-1-NUM-T_SEM"
                                    << "NUMERADOR = 'NUM'";
    }
    void eachRegisterIsAuditedAndAppliedAtOnce()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, parametros);
        QFETCH(QString, tabela);
        QFETCH(QString, valores);
        QFETCH(QString, primeiro);
        QFETCH(QString, campo);
        QFETCH(QString, novo);
        QFETCH(QString, chave);
        QFETCH(QString, onde);
        const QString existe = QStringLiteral("select count(*) from %1 where %2").arg(tabela, onde);
        const QString doTipo =
            QStringLiteral("select count(*) from GER_LOG_CADASTROS where TABELA = '%1' and "
                           "TIPO_ALTERACAO = '%2'")
                .arg(tabela);

        // No dialog may come up: one would be a refused apply.
        TDialogResponder nenhum;

        // Insert: one item, the first field with a value.
        TClientDataSet *cds = Abre(dataset, parametros);
        cds->Append();
        for (const auto &[nome, valor] : Pares(valores))
            cds->FieldByName(nome)->SetValue(valor);
        cds->Post();
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Conta(existe), 1);
        QCOMPARE(Conta(doTipo.arg(QStringLiteral("I"))), 1);
        QCOMPARE(UltimaAuditoria(QStringLiteral("I"), tabela), primeiro + u'@' + chave);

        // The screen reads the row back, with the values the database gave
        // the columns left empty.
        cds->Close();
        cds->Open();
        const QString campoPrimeiro = primeiro.section(u':', 0, 0);
        const QString valorPrimeiro = primeiro.section(u'>', 1);
        bool numero = false;
        const int n = valorPrimeiro.toInt(&numero);
        QVERIFY(cds->Locate(campoPrimeiro, numero ? QVariant(n) : QVariant(valorPrimeiro)));

        // An edit that changes nothing writes no record.
        const int antes = Conta(kTodos);
        cds->Edit();
        cds->Post();
        QCOMPARE(Conta(kTodos), antes);

        // A change: its field, old (as typed, or empty) and new.
        QString anterior;
        for (const auto &[nome, valor] : Pares(valores))
            if (nome == campo)
                anterior = valor.toString();
        cds->Edit();
        cds->FieldByName(campo)->SetAsString(novo);
        cds->Post();
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Conta(doTipo.arg(QStringLiteral("A"))), 1);
        QCOMPARE(UltimaAuditoria(QStringLiteral("A"), tabela),
                 campo + u':' + anterior + u'>' + novo + u'@' + chave);

        // A delete: every field that had a value, keyed from the copy.
        cds->Delete();
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Conta(existe), 0);
        QCOMPARE(Conta(doTipo.arg(QStringLiteral("E"))), 1);
        const QString excluidos = UltimaAuditoria(QStringLiteral("E"), tabela);
        const QStringList itens = excluidos.split(u'|');
        QVERIFY2(
            itens.contains(campoPrimeiro + u':' + valorPrimeiro + QStringLiteral(">@") + chave),
            qPrintable(excluidos));
        QVERIFY2(itens.contains(campo + u':' + novo + QStringLiteral(">@") + chave),
                 qPrintable(excluidos));
        QVERIFY(!t->conexao->EmTransacao());
        QCOMPARE(nenhum.Seen(), 0);
    }

    // ---- Refused changes ---------------------------------------------------------

    void aRefusedChangeLeavesDataAndAuditAsTheyWere_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<bool>("dialogo"); // the reconcile dialog shows
        QTest::newRow("change") << "A"
                                << "BEFORE UPDATE" << true;
        QTest::newRow("insert") << "I"
                                << "BEFORE INSERT" << true;
        QTest::newRow("delete") << "E"
                                << "BEFORE DELETE" << false;
    }
    void aRefusedChangeLeavesDataAndAuditAsTheyWere()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, gatilho);
        QFETCH(bool, dialogo);
        QVERIFY(t->servidor->Seed(
            QStringLiteral("CREATE TRIGGER TR_RECUSA %1 ON GER_MARCA BEGIN SELECT "
                           "RAISE(ABORT, 'marca recusada'); END;")
                .arg(gatilho)));
        TClientDataSet *cds = Abre(QStringLiteral("cdsMarca"), QString());
        QVERIFY(cds->Locate(QStringLiteral("MARCA"), QStringLiteral("VW")));
        const int registros = Conta(kTodos);

        // The dialog finds the transaction already ended.
        bool transacaoNoDialogo = true;
        TDialogResponder usuario;
        usuario.Then<TReconcileErrorForm>([&](TReconcileErrorForm *f) {
            transacaoNoDialogo = t->conexao->EmTransacao();
            f->reject();
        });
        if (operacao == u"A") {
            cds->Edit();
            cds->FieldByName("DES_MARCA")->SetAsString(QStringLiteral("Outra"));
            cds->Post();
            QCOMPARE(cds->State(), dsEdit);
        } else if (operacao == u"I") {
            cds->Append();
            cds->FieldByName("MARCA")->SetAsString(QStringLiteral("FI"));
            cds->Post();
            QCOMPARE(cds->State(), dsEdit);
        } else {
            cds->Delete();
            QVERIFY(cds->Locate(QStringLiteral("MARCA"), QStringLiteral("VW")));
            QCOMPARE(cds->ChangeCount(), 0);
        }
        QCOMPARE(usuario.Seen(), dialogo ? 1 : 0);
        QCOMPARE(usuario.Unexpected(), 0);
        if (dialogo)
            QVERIFY(!transacaoNoDialogo);
        QVERIFY(!t->conexao->EmTransacao());
        QCOMPARE(t->Valor("select DES_MARCA from GER_MARCA where MARCA = 'VW'").toString(),
                 QStringLiteral("Volkswagen"));
        QCOMPARE(Conta("select count(*) from GER_MARCA"), 1);
        QCOMPARE(Conta(kTodos), registros);
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS_ITENS"), 0);
    }

    // A post that the caller's transaction holds stays in it: the caller
    // decides, and its rollback takes the change and its record together.
    void aPostInsideTheCallersTransactionIsTheCallers()
    {
        TClientDataSet *cds = Abre(QStringLiteral("cdsEstado"), QString());
        QVERIFY(t->conexao->IniciaTransacao());
        cds->Append();
        cds->FieldByName("UF")->SetAsString(QStringLiteral("SC"));
        cds->Post();
        QVERIFY(t->conexao->EmTransacao());
        QVERIFY(t->conexao->RollbackTransacao());
        QCOMPARE(Conta("select count(*) from GER_ESTADO where UF = 'SC'"), 0);
        QCOMPARE(Conta(kTodos), 0);
    }

    // ---- Defaults ------------------------------------------------------------------

    void defaultsOfNewAndPostedRows_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<int>("revenda"); // the session's dealership (company 1)
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("valores"); // typed before the check
        QTest::addColumn<bool>("posta");      // checked after the post, else after insert
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");

        const QString dep = QStringLiteral("EMPRESA=#1;REVENDA=#1");
        QTest::newRow("department: no fee")
            << "cdsDepartamento" << 1 << dep << "" << false << "COBRA_TAXA"
            << "N";
        QTest::newRow("department: PDF as the dealership's S")
            << "cdsDepartamento" << 1 << dep << "" << false << "NFE_ENVIA_PDF"
            << "S";
        QTest::newRow("department: PDF as the dealership's N")
            << "cdsDepartamento" << 2 << dep << "" << false << "NFE_ENVIA_PDF"
            << "N";
        QTest::newRow("department: PDF N without the dealership's row")
            << "cdsDepartamento" << 9 << dep << "" << false << "NFE_ENVIA_PDF"
            << "N";
        QTest::newRow("register of departments: PDF")
            << "cdsCadDepartamento" << 1 << dep << "" << false << "NFE_ENVIA_PDF"
            << "S";
        QTest::newRow("register of departments: retail when left empty")
            << "cdsCadDepartamento" << 1 << dep << "EMPRESA=#1;REVENDA=#1;DEPARTAMENTO=#4" << true
            << "MODALIDADE"
            << "V";
        QTest::newRow("register of departments: a typed modality stays")
            << "cdsCadDepartamento" << 1 << dep
            << "EMPRESA=#1;REVENDA=#1;DEPARTAMENTO=#4;MODALIDADE=A" << true << "MODALIDADE"
            << "A";
        QTest::newRow("department query: no fee")
            << "cdsConDepartamento" << 1 << dep << "" << false << "COBRA_TAXA"
            << "N";
        QTest::newRow("document: the session's company") << "cdsDocumento" << 1 << "Empresa=#2"
                                                         << "" << false << "EMPRESA"
                                                         << "1";
        QTest::newRow("document: receivable") << "cdsDocumento" << 1 << "Empresa=#1"
                                              << "" << false << "TIPO"
                                              << "C";
        QTest::newRow("reason") << "cdsMotivo" << 1 << "Empresa=#1;Revenda=#1"
                                << "" << false << "TIPO_MOTIVO"
                                << "T";
        QTest::newRow("second reason list") << "cdsMotivo1" << 1 << "Empresa=#1;Revenda=#1"
                                            << "" << false << "TIPO_MOTIVO"
                                            << "T";
        QTest::newRow("NF-e server: not created") << "cdsServidorNFe" << 1 << ""
                                                  << "" << false << "CRIADO"
                                                  << "N";
        QTest::newRow("NF-e server: not active") << "cdsServidorNFe" << 1 << ""
                                                 << "" << false << "ATIVO"
                                                 << "N";
        const QString rom = QStringLiteral("Empresa=#1;Revenda=#2;Usuario=#7");
        QTest::newRow("packing list: company")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO_ROMANEIO=#8" << true << "EMPRESA"
            << "1";
        QTest::newRow("packing list: dealership")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO_ROMANEIO=#8" << true << "REVENDA"
            << "2";
        QTest::newRow("packing list: user")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO_ROMANEIO=#8" << true << "USUARIO"
            << "7";
        QTest::newRow("packing list: a typed user stays")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO=#8;USUARIO_ROMANEIO=#7" << true
            << "USUARIO"
            << "8";
        const QString apr = QStringLiteral("Empresa=#1;Revenda=#2;Aprovacao=#30");
        QTest::newRow("approval: number") << "cdsAprovacao" << 1 << apr << "" << true << "APROVACAO"
                                          << "30";
        QTest::newRow("approval: dealership")
            << "cdsAprovacao" << 1 << apr << "" << true << "REVENDA"
            << "2";
        QTest::newRow("approval: included today")
            << "cdsAprovacao" << 1 << apr << "" << true << "DTA_INCLUSAO"
            << "hoje";
        QTest::newRow("approvals list: company from its own parameter")
            << "cdsAprovacoes" << 1 << "Empresa=#1;Revenda=#2;UsuarioAprovador=#7;Status=P"
            << "APROVACAO=#31;USUARIO_APROV=#7;STATUS=P" << true << "EMPRESA"
            << "1";
        QTest::newRow("approvals list: no number parameter, the typed one stays")
            << "cdsAprovacoes" << 1 << "Empresa=#1;Revenda=#2;UsuarioAprovador=#7;Status=P"
            << "APROVACAO=#31;USUARIO_APROV=#7;STATUS=P" << true << "APROVACAO"
            << "31";
        QTest::newRow("approval query: dealership from its own parameter")
            << "cdsConAprovacao" << 1 << "Empresa=#1;Revenda=#2;UsuarioAprovador=#7"
            << "APROVACAO=#32;USUARIO_APROV=#7" << true << "REVENDA"
            << "2";
        QTest::newRow("approval maintenance: number")
            << "cdsMntAprovacao" << 1 << "Empresa=#1;Revenda=#1;Aprovacao=#33"
            << "" << true << "APROVACAO"
            << "33";
        QTest::newRow("approval maintenance: no date of its own")
            << "cdsMntAprovacao" << 1 << "Empresa=#1;Revenda=#1;Aprovacao=#34"
            << "" << true << "DTA_INCLUSAO"
            << "";
    }
    void defaultsOfNewAndPostedRows()
    {
        QFETCH(QString, dataset);
        QFETCH(int, revenda);
        QFETCH(QString, parametros);
        QFETCH(QString, valores);
        QFETCH(bool, posta);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        t->aplicacao->SetRevenda(revenda);
        TClientDataSet *cds = Abre(dataset, parametros);
        cds->Append();
        for (const auto &[nome, valor] : Pares(valores))
            cds->FieldByName(nome)->SetValue(valor);
        if (posta) {
            cds->Post();
            QCOMPARE(cds->ChangeCount(), 0); // applied
        }
        const TField *f = cds->FieldByName(campo);
        if (esperado == u"hoje")
            QCOMPARE(f->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        else
            QCOMPARE(f->AsString(), esperado);
        QCOMPARE(t->dialogos.size(), 0);
    }

    void aGroupsMenusFollowTheGroup()
    {
        TClientDataSet *grupos = Abre(QStringLiteral("cdsGrupo"), QString());
        QVERIFY(grupos->Locate(QStringLiteral("GRUPO"), 20));
        TClientDataSet *menus = DataSet(QStringLiteral("cdsGrupoMenu"));
        QVERIFY(menus->Active());
        QCOMPARE(menus->RecordCount(), 1);
        QVERIFY(grupos->Locate(QStringLiteral("GRUPO"), 10));
        QCOMPARE(menus->RecordCount(), 2);
        menus->Append();
        QCOMPARE(menus->FieldByName("GRUPO")->AsInteger(), 10);

        // Opened alone, it opens the groups and takes the current one.
        menus->Cancel();
        menus->Close();
        grupos->Close();
        menus->Open();
        QVERIFY(grupos->Active());
        QCOMPARE(menus->Params().ParamByName("GRUPO")->Value().toInt(),
                 grupos->FieldByName("GRUPO")->AsInteger());
    }

    void userNumbersShowSevenWide()
    {
        TClientDataSet *entrega = Abre(QStringLiteral("cdsUsuarioConfirmacaoEntrega"), QString());
        QCOMPARE(entrega->FieldByName("USUARIO")->DisplayWidth(), 7);
        TClientDataSet *usuario = Abre(QStringLiteral("cdsUsuario"), QStringLiteral("Login=ANA"));
        QCOMPARE(usuario->FieldByName("USUARIO")->DisplayWidth(), 7);
    }

    // ---- Menus -----------------------------------------------------------------------

    void menuRefusals_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("exclui"); // delete, else deactivate
        QTest::addColumn<QString>("aviso");
        QTest::newRow("delete: sub-menus")
            << 100 << true << "Este item de menu possui [2] sub-menus. Impossível excluir.";
        QTest::newRow("delete: groups") << 200 << true
                                        << "Este item de menu está liberado para [2] Grupos de "
                                           "Usuários. Impossível excluir.";
        QTest::newRow("delete: users")
            << 300 << true
            << "Este item de menu está liberado para [2] Usuários. Impossível excluir.";
        QTest::newRow("deactivate: an active sub-menu")
            << 100 << false << "Este item de menu possui [1] sub-menus. Impossível Desativá-lo";
        QTest::newRow("deactivate: every sub-menu inactive") << 400 << false << "";
        QTest::newRow("delete: nothing depends on it") << 102 << true << "";
    }
    void menuRefusals()
    {
        QFETCH(int, menu);
        QFETCH(bool, exclui);
        QFETCH(QString, aviso);
        TClientDataSet *cds = Abre(QStringLiteral("cdsMenu"), QString());
        QVERIFY(cds->Locate(QStringLiteral("MENU"), menu));
        const QString linha = QStringLiteral("select count(*) from GER_MENU where MENU = %1 and "
                                             "ATIVO = 'S'")
                                  .arg(menu);
        const int ativo = Conta(linha);
        bool abortou = false;
        try {
            if (exclui) {
                cds->Delete();
            } else {
                cds->Edit();
                cds->FieldByName("ATIVO")->SetAsString(QStringLiteral("N"));
                cds->Post();
            }
        } catch (const EAbort &) {
            abortou = true;
        }
        QCOMPARE(abortou, !aviso.isEmpty());
        if (aviso.isEmpty()) {
            QCOMPARE(t->dialogos.size(), 0);
            QCOMPARE(
                Conta(QStringLiteral("select count(*) from GER_MENU where MENU = %1").arg(menu)),
                exclui ? 0 : 1);
            QCOMPARE(Conta(QStringLiteral("select count(*) from GER_LOG_CADASTROS where "
                                          "TABELA = 'GER_MENU' and TIPO_ALTERACAO = '%1'")
                               .arg(exclui ? QStringLiteral("E") : QStringLiteral("A"))),
                     1);
            if (!exclui)
                QCOMPARE(UltimaAuditoria(QStringLiteral("A"), QStringLiteral("GER_MENU")),
                         QStringLiteral("ATIVO:S>N@400"));
            return;
        }
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Text, aviso);
        QCOMPARE(t->dialogos.first().Kind, mtWarning);
        // The row stays, in the dataset and the table; a refused
        // deactivation is cancelled.
        QCOMPARE(cds->State(), dsBrowse);
        QCOMPARE(cds->FieldByName("MENU")->AsInteger(), menu);
        QCOMPARE(cds->FieldByName("ATIVO")->AsString(), QStringLiteral("S"));
        QCOMPARE(Conta(linha), ativo);
        QCOMPARE(Conta(kTodos), 0);
    }

    // ---- Tax codes -------------------------------------------------------------------

    void aTaxCodeCheckErrorAsksForTheScript_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<bool>("script");
        QTest::newRow("CHECK") << "cdsCodigoTributacao"
                               << "CHECK constraint failed: X" << true;
        QTest::newRow("check in lower case, outgoing list")
            << "cdsCodigoTributacaoSai"
            << "violou a regra check do tipo" << true;
        QTest::newRow("Check in mixed case, CBS/IBS list") << "cdsCSTCBSIBS"
                                                           << "Check falhou" << true;
        QTest::newRow("any other error") << "cdsCodigoTributacaoBonif"
                                         << "codigo recusado" << false;
    }
    void aTaxCodeCheckErrorAsksForTheScript()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, erro);
        QFETCH(bool, script);
        QVERIFY(t->servidor->Seed(QStringLiteral("CREATE TRIGGER TR_RECUSA BEFORE INSERT ON "
                                                 "GER_CODIGO_TRIBUTACAO BEGIN SELECT "
                                                 "RAISE(ABORT, '%1'); END;")
                                      .arg(erro)));
        TClientDataSet *cds =
            Abre(dataset, dataset == u"cdsCSTCBSIBS" ? QString() : QStringLiteral("EMPRESA=#1"));
        TDialogResponder usuario;
        usuario.Always([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        cds->Append();
        cds->FieldByName("EMPRESA")->SetAsInteger(1);
        cds->FieldByName("CODIGO_TRIBUTACAO")->SetAsInteger(50);
        cds->FieldByName("TIPO_CODIGO")->SetAsString(QStringLiteral("S"));
        cds->Post();
        QCOMPARE(usuario.Seen(), script ? 0 : 1);
        QCOMPARE(t->dialogos.size(), script ? 1 : 0);
        if (script) {
            QCOMPARE(t->dialogos.first().Text,
                     QStringLiteral("Execute o scrip complementar da versão 2.07."));
            QCOMPARE(t->dialogos.first().Kind, mtError);
        }
        QCOMPARE(cds->State(), dsEdit);
        QCOMPARE(Conta("select count(*) from GER_CODIGO_TRIBUTACAO"), 0);
        QCOMPARE(Conta(kTodos), 0);
    }
};

OMBRIL_TEST(TestGeralCadastros)
#include "tst_GeralCadastros.moc"
