/*
 * Checks that the general registers of TdmGeral apply each post and each delete to the server at
 * once and write an audit record in GER_LOG_CADASTROS, with its items in GER_LOG_CADASTROS_ITENS,
 * using a TCadastrosTeste fixture rebuilt for every test. The family test runs one insert, one
 * no-op edit, one change and one delete on every register and compares the audit summary that
 * UltimaAuditoria returns. The refusal tests add raising triggers and check that the transaction
 * an apply opens has ended before a dialog or error reaches the user, and that nothing is left
 * audited. The caller-transaction tests show that a post or delete made inside a transaction the
 * caller opened stays under the caller's commit or rollback.
 */
#include "CadastrosTeste.h"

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
// change applied at once with its audit record, and the transaction that
// keeps a refused change unaudited.

class TestGeralCadastros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TCadastrosTeste> t;

    TdmGeral &g() { return *t->geral; }
    TClientDataSet *DataSet(const QString &nome) { return t->DataSet(nome); }
    TClientDataSet *Abre(const QString &nome, const QString &p) { return t->Abre(nome, p); }
    int Conta(const QString &sql) const { return t->Conta(sql); }
    // As the comparisons below read it, the summary is items of the form CAMPO:old>new@key joined
    // by '|', so an insert item has an empty old value and a delete item an empty new value.
    QString UltimaAuditoria(const QString &tipo, const QString &tabela) const
    {
        return t->UltimaAuditoria(tipo, tabela);
    }

private slots:
    // Each test starts from the fixture's own registers, with no audit rows of earlier tests.
    void init()
    {
        t = std::make_unique<TCadastrosTeste>();
        QVERIFY(t->IniciaCadastros());
    }
    void cleanup() { t.reset(); }

    // ---- The family on every register -------------------------------------------

    void eachRegisterIsAuditedAndAppliedAtOnce_data()
    {
        // parametros and valores are NAME=value pairs separated by ';', with the numbers written
        // after '#'. primeiro is the insert's single audit item, CAMPO:>value. chave is the audit
        // key, the key values joined by '-' (printers: 1-1-7).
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
        // TEXTO is never typed at insert, so its change is audited with an empty old value.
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
        // This register opens with no parameters, and company 2 comes only from the typed values.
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
        // EMPRESA is not typed here, yet the insert item and the key expect 1, the register's
        // Empresa parameter.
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
        // In the key NUMERADOR comes before TABELA, unlike the order they are typed in.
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
        // doTipo fills only %1 with the table, leaving %2 to receive I, A or E for each step
        // below.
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
        // ChangeCount of 0 right after Post shows the insert reached the server within the post
        // itself.
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Conta(existe), 1);
        QCOMPARE(Conta(doTipo.arg(QStringLiteral("I"))), 1);
        QCOMPARE(UltimaAuditoria(QStringLiteral("I"), tabela), primeiro + u'@' + chave);

        // The screen reads the row back, with the values the database gave
        // the columns left empty.
        cds->Close();
        cds->Open();
        // For example, "EMPRESA:>1" gives the field EMPRESA and the value "1". A numeric value is
        // located as an int and "FD" as text.
        const QString campoPrimeiro = primeiro.section(u':', 0, 0);
        const QString valorPrimeiro = primeiro.section(u'>', 1);
        bool numero = false;
        const int n = valorPrimeiro.toInt(&numero);
        // Locating by EMPRESA 1 there could stop on the audit's numerator row instead of the new
        // one.
        if (dataset == u"cdsMntNumerador") // its list also holds the audit's own numerator
            QVERIFY(cds->Locate(QStringLiteral("NUMERADOR"), QStringLiteral("NUM")));
        else
            QVERIFY(cds->Locate(campoPrimeiro, numero ? QVariant(n) : QVariant(valorPrimeiro)));

        // An edit that changes nothing writes no record.
        const int antes = Conta(kTodos);
        cds->Edit();
        cds->Post();
        QCOMPARE(Conta(kTodos), antes);

        // A change: its field, old (as typed, or empty) and new.
        QString anterior;
        // For printers this gives DES_IMPRESSORA:Jato>Laser@1-1-7. A field not typed at insert
        // leaves anterior empty.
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
        // The apply must have ended its own transaction, and no dialog may have come up on any
        // step.
        QVERIFY(!t->conexao->EmTransacao());
        QCOMPARE(nenhum.Seen(), 0);
    }

    // The delete's record is of the row deleted, also where the register
    // shows its rows filtered or in another order than the server sent
    // them (by UF: AM, AP, RS, SP).
    void aDeleteIsAuditedWithTheDeletedRow_data()
    {
        // Each row expects the row that First reaches under the given filter or index. The filter
        // UF = 'SP' leaves only SP. The name index puts Amapá first, and excluding AM does not
        // change that.
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("nome");
        QTest::newRow("filtered") << "UF = 'SP'"
                                  << ""
                                  << "SP"
                                  << "São Paulo";
        // By name Amapá comes before Amazonas.
        QTest::newRow("indexed") << ""
                                 << "NOME_ESTADO"
                                 << "AP"
                                 << "Amapá";
        QTest::newRow("filtered and indexed") << "UF <> 'AM'"
                                              << "NOME_ESTADO"
                                              << "AP"
                                              << "Amapá";
    }
    void aDeleteIsAuditedWithTheDeletedRow()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, ordem);
        QFETCH(QString, uf);
        QFETCH(QString, nome);
        QVERIFY(t->servidor->Seed(
            QStringLiteral("INSERT INTO GER_ESTADO (UF, NOME_ESTADO) VALUES ('AM', 'Amazonas'), "
                           "('AP', 'Amapá'), ('SP', 'São Paulo');")));
        TDialogResponder nenhum;
        TClientDataSet *cds = Abre(QStringLiteral("cdsEstado"), QString());
        if (!filtro.isEmpty()) {
            cds->SetFilter(filtro);
            cds->SetFiltered(true);
        }
        if (!ordem.isEmpty())
            cds->SetIndexFieldNames(ordem);
        cds->First();
        QCOMPARE(cds->FieldByName("UF")->AsString(), uf);
        cds->Delete();
        QCOMPARE(cds->ChangeCount(), 0);
        // Only the deleted state is gone; of the four states three remain.
        QCOMPARE(Conta(QStringLiteral("select count(*) from GER_ESTADO where UF = '%1'").arg(uf)),
                 0);
        QCOMPARE(Conta("select count(*) from GER_ESTADO"), 3);
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS where TIPO_ALTERACAO = 'E'"), 1);
        // Sorting makes the check independent of the order in which the fields are audited.
        QStringList itens = UltimaAuditoria(QStringLiteral("E"), QStringLiteral("GER_ESTADO"))
                                .split(u'|', Qt::SkipEmptyParts);
        itens.sort();
        QCOMPARE(itens, QStringList({QStringLiteral("NOME_ESTADO:%1>@%2").arg(nome, uf),
                                     QStringLiteral("UF:%1>@%1").arg(uf)}));
        QCOMPARE(nenhum.Seen(), 0);
    }

    // ---- Refused changes ---------------------------------------------------------

    void aRefusedChangeLeavesDataAndAuditAsTheyWere_data()
    {
        // Each operation gets a trigger that raises before it, and in each case the reconcile
        // dialog is expected to show once.
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<bool>("dialogo"); // the reconcile dialog shows
        QTest::newRow("change") << "A"
                                << "BEFORE UPDATE" << true;
        QTest::newRow("insert") << "I"
                                << "BEFORE INSERT" << true;
        QTest::newRow("delete") << "E"
                                << "BEFORE DELETE" << true;
    }
    void aRefusedChangeLeavesDataAndAuditAsTheyWere()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, gatilho);
        QFETCH(bool, dialogo);
        // The trigger is created after init, so the fixture's own register rows went in
        // unhindered.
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
        // The handler records whether a transaction was still open while the dialog was up, then
        // rejects the dialog.
        usuario.Then<TReconcileErrorForm>([&](TReconcileErrorForm *f) {
            transacaoNoDialogo = t->conexao->EmTransacao();
            f->reject();
        });
        if (operacao == u"A") {
            cds->Edit();
            cds->FieldByName("DES_MARCA")->SetAsString(QStringLiteral("Outra"));
            cds->Post();
            // The refused post leaves the dataset in dsEdit, for both the change and the insert.
            QCOMPARE(cds->State(), dsEdit);
        } else if (operacao == u"I") {
            cds->Append();
            cds->FieldByName("MARCA")->SetAsString(QStringLiteral("FI"));
            cds->Post();
            QCOMPARE(cds->State(), dsEdit);
        } else {
            // The refused delete leaves the row located and nothing pending.
            cds->Delete();
            QVERIFY(cds->Locate(QStringLiteral("MARCA"), QStringLiteral("VW")));
            QCOMPARE(cds->ChangeCount(), 0);
        }
        QCOMPARE(usuario.Seen(), dialogo ? 1 : 0);
        QCOMPARE(usuario.Unexpected(), 0);
        if (dialogo)
            QVERIFY(!transacaoNoDialogo);
        QVERIFY(!t->conexao->EmTransacao());
        // The server keeps the original description and the single brand row, so the inserted FI
        // was not kept either. No audit record or item survives.
        QCOMPARE(t->Valor("select DES_MARCA from GER_MARCA where MARCA = 'VW'").toString(),
                 QStringLiteral("Volkswagen"));
        QCOMPARE(Conta("select count(*) from GER_MARCA"), 1);
        QCOMPARE(Conta(kTodos), registros);
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS_ITENS"), 0);
    }

    // A post the dataset refuses after its before-post opened the
    // transaction (a required field left empty, a key already in the
    // register) ends that transaction before the error reaches the user:
    // another station writes at once, this session starts a transaction of
    // its own, and nothing of the refused post's audit stays. Closing the
    // register afterwards changes none of that.
    void aRefusedPostLeavesNoTransactionOpen_data()
    {
        // erro is text the refusal must contain: the empty required field or the index of the
        // existing menu 100.
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("empty required field")
            << "cdsCodigoTributacao"
            << "EMPRESA=#1"
            << "EMPRESA=#1;CODIGO_TRIBUTACAO=#12;DES_CODIGO_TRIBUTACAO=Isento"
            << "TIPO_CODIGO" << false;
        QTest::newRow("empty required field, register closed")
            << "cdsCodigoTributacao"
            << "EMPRESA=#1"
            << "EMPRESA=#1;CODIGO_TRIBUTACAO=#12;DES_CODIGO_TRIBUTACAO=Isento"
            << "TIPO_CODIGO" << true;
        QTest::newRow("key taken") << "cdsMenu"
                                   << ""
                                   << "MENU=#100;DES_MENU=Outro;ATIVO=S"
                                   << "IDX_MENU" << false;
        QTest::newRow("key taken, register closed") << "cdsMenu"
                                                    << ""
                                                    << "MENU=#100;DES_MENU=Outro;ATIVO=S"
                                                    << "IDX_MENU" << true;
    }
    void aRefusedPostLeavesNoTransactionOpen()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, parametros);
        QFETCH(QString, valores);
        QFETCH(QString, erro);
        QFETCH(bool, fecha);
        TClientDataSet *cds = Abre(dataset, parametros);
        const int registros = Conta(kTodos);
        cds->Append();
        for (const auto &[campo, valor] : Pares(valores))
            cds->FieldByName(campo)->SetValue(valor);
        // The before-post has opened the transaction by the time the dataset refuses, so it must
        // already be closed on the next line.
        const QString recusa = ErroDe([&] { cds->Post(); });
        QVERIFY2(recusa.contains(erro), qPrintable(recusa));
        QVERIFY(!t->conexao->EmTransacao());
        if (fecha)
            cds->Close();

        // Another station's write finds the database free.
        auto outra = t->servidor->Connect();
        // A second connection runs an insert through the server method. Its last answer value,
        // true, reports the write went through while this session's refused post had left nothing
        // open.
        const TWireMethodAnswer escrita = outra->Call(TServerFixture::MethodCall(
            QStringLiteral("TdmConexaoServer.ExecutaDML"),
            {TWireValue::FromText(QStringLiteral("insert into GER_TIPOVIA (TIPOVIA, DES_TIPOVIA) "
                                                 "values ('AV', 'Avenida')")),
             TWireValue::FromBoolean(false)}));
        QVERIFY2(!escrita.Failed, qPrintable(escrita.ErrorText));
        QCOMPARE(escrita.Values.last(), TWireValue::FromBoolean(true));
        QCOMPARE(Conta("select count(*) from GER_TIPOVIA where TIPOVIA = 'AV'"), 1);

        // This session's own transaction starts afresh.
        QVERIFY(t->conexao->IniciaTransacao());
        QVERIFY(t->conexao->RollbackTransacao());
        QCOMPARE(Conta(kTodos), registros);
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS_ITENS"), 0);
    }

    // A post that the caller's transaction holds stays in it: the caller
    // decides, and its rollback takes the change and its record together.
    void aPostInsideTheCallersTransactionIsTheCallers()
    {
        // The post happens while the caller's transaction is open, so it must leave that
        // transaction open. The rollback then removes both the SC row and its audit record.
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

    // A delete the database refuses inside the caller's transaction undoes
    // this delete alone: the row comes back with no record of it, the
    // caller hears the database's reason, and the caller's earlier work
    // stays in its transaction, which the caller still ends.
    void aRefusedDeleteInsideTheCallersTransactionUndoesItselfAlone()
    {
        // The trigger raises a message shaped like a named check-constraint failure. The error the
        // caller gets must carry the table, that text and the constraint name.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("CREATE TRIGGER TR_RECUSA BEFORE DELETE ON GER_MARCA BEGIN SELECT "
                           "RAISE(ABORT, 'CHECK constraint failed: MARCA_EM_USO'); END;")));
        TClientDataSet *cds = Abre(QStringLiteral("cdsMarca"), QString());
        QVERIFY(cds->Locate(QStringLiteral("MARCA"), QStringLiteral("VW")));
        const int registros = Conta(kTodos);
        TDialogResponder nenhum;
        QVERIFY(t->conexao->IniciaTransacao());
        // This earlier work must survive the refused delete and be committed with the caller's own
        // commit.
        QVERIFY(t->conexao->ExecutaDML(QStringLiteral(
            "insert into GER_TIPOVIA (TIPOVIA, DES_TIPOVIA) values ('AV', 'Avenida')")));
        const QString erro = ErroDe([&] { cds->Delete(); });
        QVERIFY2(erro.contains(u"GER_MARCA") && erro.contains(u"CHECK constraint failed") &&
                     erro.contains(u"MARCA_EM_USO"),
                 qPrintable(erro));
        QCOMPARE(nenhum.Seen(), 0);
        QCOMPARE(cds->ChangeCount(), 0);
        QVERIFY(cds->Locate(QStringLiteral("MARCA"), QStringLiteral("VW")));
        QVERIFY(t->conexao->EmTransacao());
        QVERIFY(t->conexao->ComitaTransacao());
        QCOMPARE(Conta("select count(*) from GER_TIPOVIA where TIPOVIA = 'AV'"), 1);
        QCOMPARE(Conta("select count(*) from GER_MARCA"), 1);
        QCOMPARE(Conta(kTodos), registros);
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS_ITENS"), 0);
    }

    // A delete inside the caller's transaction that goes through stays in
    // it with its record: the caller's rollback takes both.
    void aDeleteInsideTheCallersTransactionIsTheCallers()
    {
        TClientDataSet *cds = Abre(QStringLiteral("cdsMarca"), QString());
        QVERIFY(cds->Locate(QStringLiteral("MARCA"), QStringLiteral("VW")));
        const int registros = Conta(kTodos);
        QVERIFY(t->conexao->IniciaTransacao());
        cds->Delete();
        QCOMPARE(cds->ChangeCount(), 0);
        QVERIFY(t->conexao->EmTransacao());
        // As the session sees it, inside its transaction.
        QCOMPARE(t->conexao->ExecutaSQLInteger(QStringLiteral("select count(*) from GER_MARCA")),
                 0);
        // The one extra record is the delete's audit, held in the same open transaction as the
        // delete and removed with it by the rollback.
        QCOMPARE(t->conexao->ExecutaSQLInteger(kTodos), registros + 1);
        QVERIFY(t->conexao->RollbackTransacao());
        QCOMPARE(Conta("select count(*) from GER_MARCA"), 1);
        QCOMPARE(Conta(kTodos), registros);
    }

    // ---- Defaults ------------------------------------------------------------------
};

OMBRIL_TEST(TestGeralCadastros)
#include "tst_GeralCadastros.moc"
