/*
 * Tests the parts-with-two-taxations routines of the general functions module. They run against a
 * recording application server, a seeded SQLite database and a local double-taxation web service.
 * Each test gets a fresh temporary working directory, a recorder, a TFuncoesTeste seeded with
 * kLinhas and wired to the recorder's registry, and the service, all built in init and torn down
 * in reverse in cleanup. The tests call the module through f() and then check four things: the
 * lowering calls the recorder kept under kSubtrai, the rows left in the database, the JSON bodies
 * the service received, and the dialogs collected by the fixture. Several tests run inside a
 * caller's transaction to show that a failed step undoes only its own writes.
 */
#include "FuncoesTeste.h"

#include "../connection/JanelasErroTeste.h"
#include "EConvertError.h"
#include "EZeroDivide.h"
#include "Exception.h"
#include "ServicoBitributacaoTeste.h"
#include "ServidorGravador.h"
#include "TClientDataSet.h"
#include "TestRegistry.h"
#include "uBitributacaoClasses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Parts with two taxations against the application server on loopback
// (its general module recorded, so the balance the server would lower is
// seen as the call that reached it), a real SQLite file and a TLS stand-in
// of the web API's double-taxation service.

namespace
{

// Name under which the recorder files the balance-lowering calls. Chamadas(kSubtrai) lists them in
// call order. Responde with an empty TRoteiro lets them succeed, and TRoteiro().Falha(text) makes
// each one fail with that text.
const QString kSubtrai = QStringLiteral("TdmGeralServer.SubtraiQuantidadePecPecaDuasTributacoes");

// Item 40 of company 1 with two incoming lines of dealership 1: invoice
// 501 (the older, balance 3) and invoice 502 (balance 8).
const char *const kLinhas =
    "INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB)"
    " VALUES (1, 40, 'FILTRO-40');\n"
    "INSERT INTO PEC_PECA_DUAS_TRIBUTACOES (EMPRESA, REVENDA, ITEM_ESTOQUE,"
    " DATA_HORA_ENTRADA_SAIDA, OPERACAO_ENTRADA_SAIDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,"
    " TIPO_TRANSACAO, CONTADOR, ORDEM_ITEM_NF, NFE_CHAVE_ACESSO, CODTRIBUTACAO_ITEM,"
    " CODFISCAL_OPERACAO, QTDE_NOTA, QTDE_SALDO, STATUS) VALUES"
    " (1, 1, 40, julianday('2026-03-02 10:00:00'), 'E', 502, 'U', 'E21', 2, 1, 'K502', 60, 1403,"
    " 8, 8, 'F'),"
    " (1, 1, 40, julianday('2026-03-01 09:00:00'), 'E', 501, 'U', 'E21', 1, 3, 'K501', 60, 1403,"
    " 3, 3, 'F'),"
    " (1, 1, 40, julianday('2026-02-01 09:00:00'), 'E', 500, 'U', 'E21', 1, 1, 'K500', 60, 1403,"
    " 4, 0, 'F');\n";

} // namespace

// Fixture for one double-taxation test at a time. init rebuilds every member before each test
// function and data row, so no rows, recorded calls or dialogs carry over between tests.
class TestPecasDuasTributacoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    // Gives the module (funcoes), the connection (conexao) and the collected dialogs. It is built
    // after gravador because its Inicia needs the recorder's registry.
    std::unique_ptr<TFuncoesTeste> t;
    // Local double-taxation service. It keeps each request it receives, and the tests set the
    // reply through Resposta.
    std::unique_ptr<TServicoBitributacaoTeste> servico;
    // Working directory from before init. cleanup restores it before the temporary directory is
    // deleted.
    QString pastaAnterior;
    // Each test runs with this directory as the process's current directory, so anything written
    // to relative paths stays within the test.
    std::unique_ptr<QTemporaryDir> pasta;

    // Valid only between init and cleanup, because it dereferences t->funcoes.
    TdmFuncoesGerais &f() { return *t->funcoes; }

    // Runs a script of one or more statements on the test database to seed rows that kLinhas
    // lacks, such as numerators, ties and counter services.
    void Executa(const QString &sql)
    {
        auto db = t->Banco();
        db->ExecuteScript(sql);
    }
    // Reads the first value of a query as an int. The tests use it for counts and for single key
    // columns.
    int Conta(const QString &sql) { return t->Valor(sql).toInt(); }
    // What a caller wrote in its transaction before the step.
    static QString TrabalhoDoChamador()
    {
        // The seed has no FAT_TIPO_TRANSACAO rows, so after the step a count of 1 on that table
        // shows the caller's work survived, and 0 shows it was rolled back.
        return u"insert into FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, SUBTIPO_TRANSACAO,"
               " UTILIZA_OFICINA) values ('V99', 'V', 'N')"_qs;
    }

    // The recorded lowering: the line's key, the item, its order and the
    // quantity, as one text.
    static QString Subtracao(const TServidorGravador::TChamada &c)
    {
        // Each slot is printed by its wire kind. Doubles use QString::number, so 3.0 gives "3" and
        // 2.5 gives "2.5". Texts are kept as they are, and everything else is read as Int32.
        QStringList s;
        for (const TWireValue &v : c.Slots)
            s << (v.Kind() == TWireKind::Double ? QString::number(v.AsDouble())
                  : v.Kind() == TWireKind::Text ? v.AsText()
                                                : QString::number(v.AsInt32()));
        // Example: a lowering of 2 on invoice 501 becomes "1|1|501|U|E21|1|40|3|2". The fields are
        // company, dealership, invoice, series, transaction type, counter, item, order and
        // quantity.
        return s.join(u'|');
    }

    // Fixed request key: company 1, dealership 1, contact 900, document 77, request 2. The tie,
    // estimate and numerator rows the tests seed use the same key. tipo "O" works on an order and
    // "R" on an estimate. lancamento 0 makes the module find or take the entry number itself.
    std::unique_ptr<TNFRequest_Bitrib_Oficina> Requisicao(const QString &tipo, int lancamento)
    {
        auto r = std::make_unique<TNFRequest_Bitrib_Oficina>();
        r->Empresa = 1;
        r->Revenda = 1;
        r->Contato = 900;
        r->NroDocumento = 77;
        r->NroSolicitacao = 2;
        r->NroLancamento = lancamento;
        r->TipoAtendimento = tipo;
        return r;
    }

private slots:
    // Order matters here. The directory switch comes before anything is created. The recorder
    // comes before t, which is seeded with kLinhas through it. The company, dealership and user
    // are set to match the seeded rows before the service starts.
    void init()
    {
        pasta = std::make_unique<QTemporaryDir>();
        pastaAnterior = QDir::currentPath();
        // If the switch fails, the test stops here, before any file can be written to the previous
        // directory.
        QVERIFY(QDir::setCurrent(pasta->path()));
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        // Seeds company 1's item 40 and its three incoming lines. Invoice 500 is the oldest but
        // has a zero balance, so the tests expect 501 to be chosen as the oldest line with stock.
        QVERIFY(t->Inicia(QLatin1String(kLinhas), gravador->Registro()));
        t->CriaModulos();
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetUsuario(7);
        servico = std::make_unique<TServicoBitributacaoTeste>();
        QVERIFY(servico->Inicia());
        // The balances are the server's rule: here they are only recorded.
        gravador->Responde(kSubtrai, TServidorGravador::TRoteiro());
        // Drops the calls made while the modules started, so each test counts only the calls it
        // caused.
        gravador->Limpa();
        t->dialogos.clear();
    }
    // Tears down in reverse order of creation. The service and module go before the recorder they
    // talk to, and the working directory is restored before the temporary directory is removed.
    void cleanup()
    {
        servico.reset();
        t.reset();
        gravador.reset();
        QDir::setCurrent(pastaAnterior);
        pasta.reset();
    }

    // Maps the transaction type's row to the service kind sent. Subtype 'A' gives "A" whatever the
    // workshop flag. Subtype 'V' with the workshop flag 'S' gives "O". No subtype and no workshop
    // gives "P", as does a type with no row at all.
    void theInvoiceGoesWithItsKindOfService_data()
    {
        QTest::addColumn<QString>("tipoTransacao");
        QTest::addColumn<QString>("linha"); // the type's row; empty: none
        QTest::addColumn<QString>("esperado");
        QTest::newRow("subtype A, workshop") << "V21"
                                             << "'V21', 'A', 'S'"
                                             << "A";
        QTest::newRow("subtype A, no workshop") << "V21"
                                                << "'V21', 'A', 'N'"
                                                << "A";
        QTest::newRow("workshop") << "V22"
                                  << "'V22', 'V', 'S'"
                                  << "O";
        QTest::newRow("parts") << "V23"
                               << "'V23', null, 'N'"
                               << "P";
        // The apostrophe in this type must still reach the request body unchanged, because the
        // test compares TipoTransacao with it.
        QTest::newRow("unknown type") << "X'9" << QString() << "P";
    }
    // One call to ChamaGravaNotaPecPecaDuasTributacoes must produce exactly one request to the
    // service route. The request carries company 1, dealership 3, invoice 1234, series U, the type
    // and counter 5, plus the derived kind. A Codigo of 0 in the reply must raise no dialog.
    void theInvoiceGoesWithItsKindOfService()
    {
        QFETCH(QString, tipoTransacao);
        QFETCH(QString, linha);
        QFETCH(QString, esperado);
        // The type row is inserted only for rows that give one. The "unknown type" row leaves the
        // table empty.
        if (!linha.isEmpty())
            Executa(QStringLiteral("INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO,"
                                   " SUBTIPO_TRANSACAO, UTILIZA_OFICINA) VALUES (%1)")
                        .arg(linha));
        // Codigo 0 marks a recorded invoice, so any dialog seen afterwards would be a failure of
        // this test.
        servico->Resposta.Corpo = R"({"Codigo":0,"Mensagem":"Nota gravada"})";

        f().ChamaGravaNotaPecPecaDuasTributacoes(1, 3, 1234, u"U"_qs, tipoTransacao, 5);

        // Filters the requests the service kept by route name. Requests to other routes do not
        // count.
        const auto enviados = servico->Recebidas(u"GravaNotaPecPecaDuasTributacoes"_qs);
        QCOMPARE(enviados.size(), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(enviados.first().Corpo).object();
        QCOMPARE(corpo.value(u"TipoAtendimento"_qs).toString(), esperado);
        QCOMPARE(corpo.value(u"Empresa"_qs).toInt(), 1);
        QCOMPARE(corpo.value(u"Revenda"_qs).toInt(), 3);
        // Read as a double because the invoice number arrives as a JSON number.
        QCOMPARE(corpo.value(u"NumeroNotaFiscal"_qs).toDouble(), 1234.0);
        QCOMPARE(corpo.value(u"SerieNotaFiscal"_qs).toString(), u"U"_qs);
        QCOMPARE(corpo.value(u"TipoTransacao"_qs).toString(), tipoTransacao);
        QCOMPARE(corpo.value(u"Contador"_qs).toInt(), 5);
        QVERIFY(t->dialogos.isEmpty());
    }

    // Only a reply with a nonzero Codigo and a non-empty Mensagem shows a dialog. An empty
    // message, a Codigo of 0 and an HTTP 500 with a plain-text body all leave the dialog list
    // empty.
    void aRefusalWithAMessageIsShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("mensagem"); // empty: no dialog
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"Codigo":2,"Mensagem":"Nota sem itens"})") << "Nota sem itens";
        QTest::newRow("refused without a message")
            << 200 << QByteArray(R"({"Codigo":2,"Mensagem":""})") << QString();
        QTest::newRow("recorded") << 200 << QByteArray(R"({"Codigo":0,"Mensagem":"ok"})")
                                  << QString();
        QTest::newRow("failed request") << 500 << QByteArray("Falha interna") << QString();
    }
    // The status and body set here are what the service returns to the single call made below.
    void aRefusalWithAMessageIsShown()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(QString, mensagem);
        servico->Resposta.Status = status;
        servico->Resposta.Corpo = resposta;
        f().ChamaGravaNotaPecPecaDuasTributacoes(1, 1, 10, u"U"_qs, u"V21"_qs, 1);
        // Rows with no expected message only check that nothing was shown.
        if (mensagem.isEmpty()) {
            QVERIFY(t->dialogos.isEmpty());
            return;
        }
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtWarning);
        // The warning is the fixed text, then the service's log path, then " - " and CRLF, then
        // the service's message. Example: "...arquivo de log: <log> - \r\nNota sem itens".
        QCOMPARE(t->dialogos.first().Text,
                 u"Ocorreu algum erro na inclusão da tabela da BiTributação!\r\n"
                 "Veja detalhes no arquivo de log: "_qs +
                     servico->Log() + u" - \r\n"_qs + mensagem);
    }

    // The returned quantity is the order's request capped at the chosen line's balance. Asking for
    // 2 against 501's balance of 3 gives 2, and asking for 5 gives 3.
    void anOrderIsTiedOnceToTheOldestLine_data()
    {
        QTest::addColumn<double>("pedida");
        QTest::addColumn<double>("atada");
        QTest::newRow("2 of a line of 3") << 2.0 << 2.0;
        QTest::newRow("5 against a line of 3") << 5.0 << 3.0;
    }
    // The order entry is tied to invoice 501. 502 is newer, and 500 has no balance. One row is
    // written to OFI_PECA_OS_MAISTRIB with 501's key, access key, taxation code and fiscal
    // operation, and the tied quantity is lowered once.
    void anOrderIsTiedOnceToTheOldestLine()
    {
        QFETCH(double, pedida);
        QFETCH(double, atada);
        auto r = Requisicao(u"O"_qs, 4);
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, pedida), atada);
        QCOMPARE(Conta(u"select count(*) from OFI_PECA_OS_MAISTRIB where EMPRESA = 1"
                       " and REVENDA = 1 and NRO_OS = 77 and CONTATO = 900"
                       " and NRO_SOLICITACAO = 2 and NRO_LANCAMENTO = 4"
                       " and NUMERO_NOTA_FISCAL_E = 501 and SERIE_NOTA_FISCAL_E = 'U'"
                       " and TIPO_TRANSACAO_E = 'E21' and CONTADOR_E = 1 and ORDEM_ITEM_NF_E = 3"
                       " and NFE_CHAVE_ACESSO_E = 'K501' and CODTRIBUTACAO_ITEM_E = 60"
                       " and CODFISCAL_OPERACAO_E = 1403"_qs),
                 1);
        const auto chamadas = gravador->Chamadas(kSubtrai);
        QCOMPARE(chamadas.size(), 1);
        // Example for the second row: "1|1|501|U|E21|1|40|3|3", which lowers 3 of 501's 3.
        QCOMPARE(Subtracao(chamadas.first()), u"1|1|501|U|E21|1|40|3|"_qs + QString::number(atada));

        // The repeat finds the tie: nothing more written, but the oldest
        // line gives its quantity again and is lowered again.
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, pedida), atada);
        // Counts the whole table, not just entry 4, so a duplicate tie on any key would show up.
        QCOMPARE(Conta(u"select count(*) from OFI_PECA_OS_MAISTRIB"_qs), 1);
        QCOMPARE(gravador->Chamadas(kSubtrai).size(), 2);
        QCOMPARE(Subtracao(gravador->Chamadas(kSubtrai).last()),
                 u"1|1|501|U|E21|1|40|3|"_qs + QString::number(atada));
    }

    // A lowering the server refuses leaves no tie behind, and the next call
    // ties and lowers both. Inside the caller's transaction only this step
    // is undone: the caller's earlier work stays, and the caller commits it.
    void aFailedLoweringLeavesNoTie_data()
    {
        QTest::addColumn<bool>("emTransacao");
        QTest::newRow("on its own") << false;
        QTest::newRow("inside the caller's transaction") << true;
    }
    // The refused lowering must raise an Exception and remove the tie written before it. The test
    // then checks that the caller's transaction is still open and that nothing was tied.
    void aFailedLoweringLeavesNoTie()
    {
        QFETCH(bool, emTransacao);
        gravador->Responde(kSubtrai, TServidorGravador::TRoteiro().Falha(u"saldo bloqueado"_qs));
        auto r = Requisicao(u"O"_qs, 4);
        if (emTransacao) {
            // Opens the caller's transaction and writes its V99 row before the step, so the test
            // can check that this row survives.
            QVERIFY(t->conexao->IniciaTransacao());
            QVERIFY(t->conexao->ExecutaDML(TrabalhoDoChamador()));
        }
        // The recorder's failure reaches the caller as an Exception from GravaOficinaMaisTrib.
        QVERIFY_THROWS_EXCEPTION(Exception, f().GravaOficinaMaisTrib(r.get(), 40, 2));
        if (emTransacao) {
            // The caller's transaction is the caller's to end.
            QVERIFY(t->conexao->EmTransacao());
            QVERIFY(t->conexao->ComitaTransacao());
            QCOMPARE(Conta(u"select count(*) from FAT_TIPO_TRANSACAO"_qs), 1);
        }
        // After the commit, or when there was no transaction at all, no transaction may be left
        // open by the step.
        QVERIFY(!t->conexao->EmTransacao());
        // The tie must be gone, because a leftover row would make the next call treat the entry as
        // already tied.
        QCOMPARE(Conta(u"select count(*) from OFI_PECA_OS_MAISTRIB"_qs), 0);

        // The next call ties and lowers both.
        gravador->Responde(kSubtrai, TServidorGravador::TRoteiro());
        // Now the tie is written and the lowering succeeds, with the same quantity as the refused
        // attempt: 2 of 501's 3.
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, 2), 2.0);
        QCOMPARE(Conta(u"select count(*) from OFI_PECA_OS_MAISTRIB"_qs), 1);
        QCOMPARE(Subtracao(gravador->Chamadas(kSubtrai).last()), u"1|1|501|U|E21|1|40|3|2"_qs);
    }

    // For an estimate, a line already used by another entry of the same estimate is skipped. Entry
    // 2 is therefore tied to 502, and its 10 is capped at 502's balance of 8.
    void anEstimateTiesTheFirstLineNotInUse()
    {
        // Entry 1 of the estimate's requested part already draws on
        // invoice 501; entry 2 is new.
        Executa(u"INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO,"
                " ITEM_ESTOQUE, QUANTIDADE, NRO_SOLICITACAO, SITUACAO) VALUES"
                " (1, 1, 900, 1, 40, 1, 2, 1)"_qs);
        // This row ties entry 1 of estimate 77 (contact 900, request 2) to 501, order 3, which
        // makes 501 count as in use.
        Executa(u"INSERT INTO OFI_ORCAMENTO_MAISTRIB (EMPRESA, REVENDA, NRO_ORCAMENTO,"
                " NRO_LANCAMENTO, CONTATO, NRO_SOLICITACAO, EMPRESA_NOTA_FISCAL_E,"
                " REVENDA_NOTA_FISCAL_E, NUMERO_NOTA_FISCAL_E, SERIE_NOTA_FISCAL_E,"
                " TIPO_TRANSACAO_E, CONTADOR_E, ORDEM_ITEM_NF_E) VALUES"
                " (1, 1, 77, 1, 900, 2, 1, 1, 501, 'U', 'E21', 1, 3)"_qs);
        auto r = Requisicao(u"R"_qs, 2);
        // Asking for 10 against invoice 502 returns its balance of 8.
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, 10), 8.0);
        // Confirms the new tie of entry 2 points at 502, not at the older 501.
        QCOMPARE(Conta(u"select NUMERO_NOTA_FISCAL_E from OFI_ORCAMENTO_MAISTRIB"
                       " where NRO_LANCAMENTO = 2"_qs),
                 502);
        // Already tied: the requested quantity, nothing inserted.
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, 6), 6.0);
        // Entry 1 is already tied, so 2.5 comes back uncapped, and no row is added.
        r->NroLancamento = 1;
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, 2.5), 2.5);
        // Only the seeded tie of entry 1 and the new tie of entry 2 exist.
        QCOMPARE(Conta(u"select count(*) from OFI_ORCAMENTO_MAISTRIB"_qs), 2);
        // Estimates lower no balance.
        QVERIFY(gravador->Chamadas(kSubtrai).isEmpty());
    }

    // Inside the caller's transaction the number is taken in it: the
    // numerator commits or rolls back with the caller's rows.
    void aNewEntryNumberComesFromTheNumerator_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("numerador");
        QTest::addColumn<QString>("transacao"); // empty: none; else how the caller ends it
        const QString os = u"OFI_PECA_OS_MAISTRIB"_qs, orcamento = u"OFI_ORCAMENTO_MAISTRIB"_qs;
        QTest::newRow("order") << "O" << os << "OFI_PECA_OS" << QString();
        QTest::newRow("estimate") << "R" << orcamento << orcamento << QString();
        QTest::newRow("order, caller commits") << "O" << os << "OFI_PECA_OS"
                                               << "commit";
        QTest::newRow("estimate, caller commits") << "R" << orcamento << orcamento << "commit";
        QTest::newRow("order, caller rolls back") << "O" << os << "OFI_PECA_OS"
                                                  << "rollback";
        QTest::newRow("estimate, caller rolls back") << "R" << orcamento << orcamento << "rollback";
    }
    // With entry 0, the module takes number 12 from the numerator, ties entry 12 and moves the
    // numerator to 13. A rollback by the caller must remove both the tie and the increment.
    void aNewEntryNumberComesFromTheNumerator()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tabela);
        QFETCH(QString, numerador);
        QFETCH(QString, transacao);
        // PROXIMO_NUMERO 12 is the number the new entry must get.
        Executa(u"INSERT INTO GER_NUMERADOR (EMPRESA, REVENDA, TABELA, NUMERADOR, PROXIMO_NUMERO)"
                " VALUES (1, 1, '%1', '77', 12)"_qs.arg(numerador));
        auto r = Requisicao(tipo, 0);
        if (!transacao.isEmpty()) {
            QVERIFY(t->conexao->IniciaTransacao());
            QVERIFY(t->conexao->ExecutaDML(TrabalhoDoChamador()));
        }
        // Turns an Exception from the step into a test failure that carries the exception's
        // message.
        try {
            QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 40, 1), 1.0);
        } catch (const Exception &e) {
            QFAIL(qPrintable(e.Message()));
        }
        const bool desfeita = transacao == u"rollback";
        if (!transacao.isEmpty()) {
            // The caller's transaction is the caller's to end.
            QVERIFY(t->conexao->EmTransacao());
            // Whichever way the caller ends its transaction, that result must decide the fate of
            // the V99 row.
            QVERIFY(desfeita ? t->conexao->RollbackTransacao() : t->conexao->ComitaTransacao());
            QCOMPARE(Conta(u"select count(*) from FAT_TIPO_TRANSACAO"_qs), desfeita ? 0 : 1);
        }
        // Entry 12 exists only when nothing was rolled back.
        QCOMPARE(Conta(u"select count(*) from %1 where NRO_LANCAMENTO = 12"_qs.arg(tabela)),
                 desfeita ? 0 : 1);
        // 13 shows the number was taken. 12 after a rollback shows the increment was made inside
        // the caller's transaction.
        QCOMPARE(Conta(u"select PROXIMO_NUMERO from GER_NUMERADOR where EMPRESA = 1"
                       " and REVENDA = 1 and TABELA = '%1' and NUMERADOR = '77'"_qs.arg(numerador)),
                 desfeita ? 12 : 13);
    }

    // A failed lowering of an order with a new entry number, inside the
    // caller's transaction: the tie goes, the caller's work and the number
    // taken stay, and the caller commits them.
    void aFailedLoweringWithANewEntryNumberUndoesOnlyItsStep()
    {
        // The numerator starts at 12 for order 77, as in the test above.
        Executa(u"INSERT INTO GER_NUMERADOR (EMPRESA, REVENDA, TABELA, NUMERADOR, PROXIMO_NUMERO)"
                " VALUES (1, 1, 'OFI_PECA_OS', '77', 12)"_qs);
        gravador->Responde(kSubtrai, TServidorGravador::TRoteiro().Falha(u"saldo bloqueado"_qs));
        auto r = Requisicao(u"O"_qs, 0);
        QVERIFY(t->conexao->IniciaTransacao());
        QVERIFY(t->conexao->ExecutaDML(TrabalhoDoChamador()));
        try {
            // Entry 0 makes the step take a number before the lowering is refused.
            f().GravaOficinaMaisTrib(r.get(), 40, 2);
            QFAIL("a refused lowering was not reported");
        } catch (const Exception &e) {
            // The exception's message must carry the text the server failed with.
            QVERIFY2(e.Message().contains(u"saldo bloqueado"_qs), qPrintable(e.Message()));
        }
        // The failed step must leave the caller's transaction open for the caller to end.
        QVERIFY(t->conexao->EmTransacao());
        QVERIFY(t->conexao->ComitaTransacao());
        QCOMPARE(Conta(u"select count(*) from FAT_TIPO_TRANSACAO"_qs), 1);
        // The tie is undone, even though the transaction is later committed.
        QCOMPARE(Conta(u"select count(*) from OFI_PECA_OS_MAISTRIB"_qs), 0);
        // The number already taken is kept: the numerator is at 13 although no tie uses entry 12.
        QCOMPARE(Conta(u"select PROXIMO_NUMERO from GER_NUMERADOR where TABELA = 'OFI_PECA_OS'"_qs),
                 13);
    }

    // Item 41 has no incoming line. The step returns 0, writes no tie and asks for no lowering.
    void noLineTiesNothing()
    {
        auto r = Requisicao(u"O"_qs, 3);
        QCOMPARE(f().GravaOficinaMaisTrib(r.get(), 41, 2), 0.0);
        QCOMPARE(Conta(u"select count(*) from OFI_PECA_OS_MAISTRIB"_qs), 0);
        QVERIFY(gravador->Chamadas(kSubtrai).isEmpty());
    }

    // With NroLancamento 0, ChamaGravaOSPecPecaDuasTributacoes finds the order's requested part
    // for item 40 (entry 6, quantity 2). It writes that entry back into the request and ties it.
    void theRequestedPartOfAnOrderIsTied()
    {
        Executa(
            u"INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO,"
            " ITEM_ESTOQUE, QUANTIDADE, NRO_SOLICITACAO) VALUES (1, 1, 77, 900, 6, 40, 2, 2)"_qs);
        auto r = Requisicao(u"O"_qs, 0);
        f().ChamaGravaOSPecPecaDuasTributacoes(r.get());
        QCOMPARE(r->NroLancamento, 6);
        QCOMPARE(Conta(u"select NRO_LANCAMENTO from OFI_PECA_OS_MAISTRIB"_qs), 6);
        QCOMPARE(gravador->Chamadas(kSubtrai).size(), 1);
        // Slot 8 is the quantity, the ninth field in the format Subtracao prints.
        QCOMPARE(gravador->Chamadas(kSubtrai).first().Slots.value(8).AsDouble(), 2.0);
    }

    // Option "S" lowers the line, and "E" writes only the reference. Without a command text, the
    // oldest line with stock (501) is used and the quantity is capped at its 3. A command text
    // picks the line itself, and here 9 comes back uncapped against 502's balance of 8. Item 41,
    // which has no line, returns 100000 and writes no reference.
    void anInvoiceItemRefersToItsLine_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("pedida");
        QTest::addColumn<double>("resultado");
        QTest::addColumn<QString>("subtracao"); // empty: none
        QTest::newRow("oldest line, within its balance")
            << QString() << "S" << 40 << 2.0 << 2.0 << "1|1|501|U|E21|1|40|3|2";
        QTest::newRow("oldest line, above its balance")
            << QString() << "S" << 40 << 5.0 << 3.0 << "1|1|501|U|E21|1|40|3|3";
        QTest::newRow("option E") << QString() << "E" << 40 << 2.0 << 2.0 << QString();
        QTest::newRow("command text")
            << "select * from PEC_PECA_DUAS_TRIBUTACOES where NUMERO_NOTA_FISCAL = 502"
            << "S" << 40 << 9.0 << 9.0 << "1|1|502|U|E21|2|40|1|9";
        // The command may return only the key and order columns and still give the same result as
        // selecting every column.
        QTest::newRow("command text with the line's key and order only")
            << "select EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO,"
               " CONTADOR, ORDEM_ITEM_NF from PEC_PECA_DUAS_TRIBUTACOES"
               " where NUMERO_NOTA_FISCAL = 502"
            << "S" << 40 << 9.0 << 9.0 << "1|1|502|U|E21|2|40|1|9";
        QTest::newRow("no line") << QString() << "S" << 41 << 2.0 << 100000.0 << QString();
    }
    // The invoice item is company 1, dealership 1, invoice 8001, series "1", type V21, counter 4
    // and order 2. Its reference row must point at the chosen line's key, item and order.
    void anInvoiceItemRefersToItsLine()
    {
        QFETCH(QString, comando);
        QFETCH(QString, opcao);
        QFETCH(int, item);
        QFETCH(double, pedida);
        QFETCH(double, resultado);
        QFETCH(QString, subtracao);
        TNFRequest_bitributacao n;
        n.Empresa = 1;
        n.Revenda = 1;
        n.NumeroNotaFiscal = 8001;
        n.SerieNotaFiscal = u"1"_qs;
        n.TipoTransacao = u"V21"_qs;
        n.Contador = 4;
        // The arguments are the request, item, order 2, requested quantity, a null argument, the
        // command text and the option.
        QCOMPARE(f().GravaFatMovimentoItemReferencia(&n, item, 2, pedida, nullptr, comando, opcao),
                 resultado);
        const auto chamadas = gravador->Chamadas(kSubtrai);
        if (subtracao.isEmpty()) {
            QVERIFY(chamadas.isEmpty());
        } else {
            QCOMPARE(chamadas.size(), 1);
            QCOMPARE(Subtracao(chamadas.first()), subtracao);
        }
        // The no-line row ends here with no reference row written.
        if (resultado == 100000) {
            QCOMPARE(Conta(u"select count(*) from FAT_MOVIMENTO_ITEM_REFERENCIA"_qs), 0);
            return;
        }
        // The first eight fields of the recorded lowering are the referenced line. For example,
        // "1|1|502|U|E21|2|40|1|9" gives "1|1|502|U|E21|2|40|1". Option E has no lowering, so
        // 501's fields are written out by hand.
        const QString ref =
            subtracao.isEmpty() ? u"1|1|501|U|E21|1|40|3"_qs : subtracao.section(u'|', 0, 7);
        // The select concatenates the invoice item's key and order with the REF_ columns. With
        // 501, the expected text is "1|1|8001|1|V21|4|2|1|1|501|U|E21|1|40|3".
        QCOMPARE(t->Valor(u"select EMPRESA || '|' || REVENDA || '|' || NUMERO_NOTA_FISCAL || '|'"
                          " || SERIE_NOTA_FISCAL || '|' || TIPO_TRANSACAO || '|' || CONTADOR"
                          " || '|' || ORDEM || '|' || REF_EMPRESA || '|' || REF_REVENDA || '|'"
                          " || REF_NUMERO_NOTA_FISCAL || '|' || REF_SERIE_NOTA_FISCAL || '|'"
                          " || REF_TIPO_TRANSACAO || '|' || REF_CONTADOR || '|' || REF_ITEM_NF"
                          " || '|' || REF_ORDEM from FAT_MOVIMENTO_ITEM_REFERENCIA"_qs)
                     .toString(),
                 u"1|1|8001|1|V21|4|2|"_qs + ref);
    }

    // An invoice item's reference and the lowering of its line stand or
    // fall together: a refused lowering leaves no reference, so the next
    // call does not collide with it and lowers the balance. Inside the
    // caller's transaction only this step is undone.
    void aFailedLoweringLeavesNoReference_data()
    {
        QTest::addColumn<bool>("emTransacao");
        QTest::newRow("on its own") << false;
        QTest::newRow("inside the caller's transaction") << true;
    }
    // Same pattern as the failed order tie, but for invoice-item references with option "S" on
    // 501.
    void aFailedLoweringLeavesNoReference()
    {
        QFETCH(bool, emTransacao);
        gravador->Responde(kSubtrai, TServidorGravador::TRoteiro().Falha(u"saldo bloqueado"_qs));
        TNFRequest_bitributacao n;
        n.Empresa = 1;
        n.Revenda = 1;
        n.NumeroNotaFiscal = 8001;
        n.SerieNotaFiscal = u"1"_qs;
        n.TipoTransacao = u"V21"_qs;
        n.Contador = 4;
        if (emTransacao) {
            QVERIFY(t->conexao->IniciaTransacao());
            QVERIFY(t->conexao->ExecutaDML(TrabalhoDoChamador()));
        }
        try {
            // Item 40, order 2 and a request of 2 with no command text, so 501 is chosen and its
            // lowering is refused.
            f().GravaFatMovimentoItemReferencia(&n, 40, 2, 2, nullptr, QString(), u"S"_qs);
            QFAIL("a refused lowering was not reported");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(u"saldo bloqueado"_qs), qPrintable(e.Message()));
        }
        if (emTransacao) {
            QVERIFY(t->conexao->EmTransacao());
            QVERIFY(t->conexao->ComitaTransacao());
            QCOMPARE(Conta(u"select count(*) from FAT_TIPO_TRANSACAO"_qs), 1);
        }
        // Whether run on its own or after the caller's commit, no transaction may remain open.
        QVERIFY(!t->conexao->EmTransacao());
        // No reference may remain. Otherwise the retry below would collide with it.
        QCOMPARE(Conta(u"select count(*) from FAT_MOVIMENTO_ITEM_REFERENCIA"_qs), 0);

        // The recorder accepts lowerings again for the retry.
        gravador->Responde(kSubtrai, TServidorGravador::TRoteiro());
        // The retry writes the reference and lowers 2 of 501's 3.
        QCOMPARE(f().GravaFatMovimentoItemReferencia(&n, 40, 2, 2, nullptr, QString(), u"S"_qs),
                 2.0);
        QCOMPARE(Conta(u"select count(*) from FAT_MOVIMENTO_ITEM_REFERENCIA"_qs), 1);
        QCOMPARE(Subtracao(gravador->Chamadas(kSubtrai).last()), u"1|1|501|U|E21|1|40|3|2"_qs);
    }

    void theCashClosingGivesBackEachRowWhole_data()
    {
        QTest::addColumn<bool>("emTransacao");
        QTest::newRow("on its own") << false;
        QTest::newRow("inside the caller's transaction") << true;
    }
    // Pending counter services of the given register and day are removed one at a time. Each
    // removed row's quantity goes back to its line's balance in the same step, so a row whose
    // deletion fails keeps both the row and the balance. The failure is reported once through the
    // error window. The other rows are still processed, whether or not the caller holds a
    // transaction.
    void theCashClosingGivesBackEachRowWhole()
    {
        // Both rows expect the same end state. Inside a transaction, the failed row's undo must
        // not roll back the rows already given back.
        QFETCH(bool, emTransacao);
        // Three counter services of 2 March at register 3, not sent to the
        // cash front, each drawing on one line; the removal of service 12
        // fails.
        Executa(
            u"INSERT INTO FAT_FRENTE_CAIXA (EMPRESA, REVENDA, CAIXA) VALUES (1, 1, 3), (1, 1, 4);"
            "INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, DTA_CONTATO) VALUES"
            " (1, 1, 11, 1, julianday('2026-03-02')), (1, 1, 12, 1, julianday('2026-03-02')),"
            " (1, 1, 13, 1, julianday('2026-03-02')), (1, 1, 14, 1, julianday('2026-03-03'));"
            "INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE,"
            " QUANTIDADE, SITUACAO, EMPRESA_NOTA_FISCAL_E, REVENDA_NOTA_FISCAL_E,"
            " NUMERO_NOTA_FISCAL_E, SERIE_NOTA_FISCAL_E, TIPO_TRANSACAO_E, CONTADOR_E,"
            " ORDEM_ITEM_NF_E) VALUES"
            " (1, 1, 11, 40, 1.5, 'N', 1, 1, 501, 'U', 'E21', 1, 3),"
            " (1, 1, 12, 40, 2, 'N', 1, 1, 502, 'U', 'E21', 2, 1),"
            " (1, 1, 13, 40, 4, 'N', 1, 1, 500, 'U', 'E21', 1, 1),"
            " (1, 1, 14, 40, 7, 'N', 1, 1, 500, 'U', 'E21', 1, 1);"
            "CREATE TRIGGER FALHA_BALCAO BEFORE DELETE ON PEC_PECA_BALCAO"
            " WHEN OLD.ATENDE_BALCAO = 12 BEGIN SELECT RAISE(ABORT, 'balcao preso'); END;"_qs);
        // Collects the error windows shown during the call, as "title|text" strings, for the
        // checks below.
        JanelasErroTeste usuario;
        if (emTransacao)
            QVERIFY(t->conexao->IniciaTransacao());
        // The register is passed as text and the date as a TO_DATE expression in text.
        f().VerificaAtendemintosBalcaoPendentes(u"3"_qs, u"TO_DATE('02/03/2026','DD/MM/YYYY')"_qs);
        if (emTransacao)
            QVERIFY(t->conexao->ComitaTransacao());
        // Waits until one window has been shown and fails if none appears.
        QVERIFY(usuario.Espera(1));
        QCOMPARE(usuario.vistas.size(), 1);
        QVERIFY2(usuario.vistas.first().startsWith(u"Encerramento do Caixa|"_qs),
                 qPrintable(usuario.vistas.first()));
        QVERIFY2(usuario.vistas.first().contains(
                     u"Erro deletar os Atendimentos de Balcão, da tabela PEC_PECA_BALCAO, que não "
                     "foram enviados ao Frente de Caixa!"_qs),
                 qPrintable(usuario.vistas.first()));

        // 501: 3 + 1.5; 500: 0 + 4 (service 14 is of another day); 502
        // keeps 8, and its service stays pending.
        QCOMPARE(t->Valor(u"select QTDE_SALDO from PEC_PECA_DUAS_TRIBUTACOES"
                          " where NUMERO_NOTA_FISCAL = 501"_qs)
                     .toDouble(),
                 4.5);
        // Invoice 500 started at 0, so service 13's 4 gives a balance of 4. Service 14 draws on
        // the same line but is not counted.
        QCOMPARE(t->Valor(u"select QTDE_SALDO from PEC_PECA_DUAS_TRIBUTACOES"
                          " where NUMERO_NOTA_FISCAL = 500"_qs)
                     .toDouble(),
                 4.0);
        // Service 12's row survived the trigger, so 502 keeps its 8 and nothing is given back
        // twice.
        QCOMPARE(t->Valor(u"select QTDE_SALDO from PEC_PECA_DUAS_TRIBUTACOES"
                          " where NUMERO_NOTA_FISCAL = 502"_qs)
                     .toDouble(),
                 8.0);
        // Sorted before concatenation, so the result reads "12,14": the failed row and the other
        // day's row.
        QCOMPARE(t->Valor(u"select group_concat(ATENDE_BALCAO) from (select ATENDE_BALCAO"
                          " from PEC_PECA_BALCAO order by 1)"_qs)
                     .toString(),
                 u"12,14"_qs);
    }

    // Each row adds something that is neither a plain register number nor the TO_DATE form: a
    // trailing condition after the register or the date, or a date given as a quoted string.
    void theCashClosingRefusesWhatIsNoNumberOrDate_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("data");
        QTest::newRow("register with SQL") << "3 or 1=1"
                                           << "TO_DATE('02/03/2026','DD/MM/YYYY')";
        QTest::newRow("date with SQL") << "3"
                                       << "TO_DATE('02/03/2026','DD/MM/YYYY') or 1=1";
        QTest::newRow("date of another kind") << "3"
                                              << "'20260302'";
    }
    // Only EConvertError counts as a refusal. Any other exception escapes and fails the test, and
    // so does a call that returns normally.
    void theCashClosingRefusesWhatIsNoNumberOrDate()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, data);
        bool recusou = false;
        try {
            f().VerificaAtendemintosBalcaoPendentes(caixa, data);
        } catch (const EConvertError &) {
            recusou = true;
        }
        QVERIFY(recusou);
    }

    // Each shared value is valor times duasTrib divided by movimento, printed with two decimals
    // and no thousands separator. Examples: 10 × 1 / 4 gives "2.50", 4500 × 2 / 3 gives "3000.00",
    // and 10 × 1 / 3 gives "3.33". A negative value gives "0.00", and a zero quantity raises
    // EZeroDivide.
    void theDoublyTaxedShareOfAnItem_data()
    {
        QTest::addColumn<double>("movimento");
        QTest::addColumn<double>("duasTrib");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado"); // empty: raises
        QTest::newRow("4 units, 1 doubly taxed") << 4.0 << 1.0 << 10.0 << "2.50";
        QTest::newRow("negative") << 4.0 << 1.0 << -10.0 << "0.00";
        QTest::newRow("no thousands separator") << 3.0 << 2.0 << 4500.0 << "3000.00";
        QTest::newRow("rounded to cents") << 3.0 << 1.0 << 10.0 << "3.33";
        QTest::newRow("zero quantity") << 0.0 << 1.0 << 10.0 << QString();
    }
    // The sixteen output strings start as "antes". A division failure must leave them all
    // untouched, and success must fill every one.
    void theDoublyTaxedShareOfAnItem()
    {
        QFETCH(double, movimento);
        QFETCH(double, duasTrib);
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        // One entry per output parameter, in call order, s[0] to s[15].
        QList<QString> s(16, u"antes"_qs);
        // After the two quantities come sixteen numbers. Position 1 is 12.5 and position 6 is 18,
        // and every other position is valor, so one check covers all the shared outputs.
        const auto chama = [&] {
            f().GeraCamposParaTabelaDetalhe(
                movimento, duasTrib, valor, 12.5, valor, valor, valor, valor, 18, valor, valor,
                valor, valor, valor, valor, valor, valor, valor, s[0], s[1], s[2], s[3], s[4], s[5],
                s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]);
        };
        if (esperado.isEmpty()) {
            bool dividiu = false;
            try {
                chama();
            } catch (const EZeroDivide &) {
                dividiu = true;
            }
            QVERIFY(dividiu);
            // The exception must come before any output is written.
            QCOMPARE(s, QList<QString>(16, u"antes"_qs));
            return;
        }
        chama();
        // The two rates are taken as they are; the fourteen values share.
        QList<QString> e(16, esperado);
        // The rate at position 1 comes back only formatted to two decimals, not shared.
        e[1] = u"12.50"_qs;
        // Likewise the rate at position 6: 18 becomes "18.00".
        e[6] = u"18.00"_qs;
        QCOMPARE(s, e);
    }
};

// Passes the class to the registry macro from TestRegistry.h. The .moc include below is needed
// because this .cpp file declares a Q_OBJECT class.
OMBRIL_TEST(TestPecasDuasTributacoes)
#include "tst_PecasDuasTributacoes.moc"
