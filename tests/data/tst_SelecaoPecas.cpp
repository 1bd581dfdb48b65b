/*
 * TServidorGravador records every call the data module makes to application-server methods and
 * answers each from a script set with Responde. Slot overwrites one position of the parameters
 * handed back, Devolve sets the result, and unscripted positions come back as sent. Each test
 * scripts the methods it needs, reopens cdsSelPeca through AbreSelecao on the SondaSelPeca
 * template, then compares the calls read with Chamadas and Ultima, and the row's field values,
 * with its expectations. init sets default answers for origin and figures, then clears the record,
 * so each test sees only the calls its own actions cause.
 */
#include "GeralTeste.h"
#include "ServidorGravador.h"

#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TStringList.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

// The parts selection of the parts data module against the application
// server with its general classes recorded: what each row asks of the
// server, what the scripted answers make of the row, and the texts shown.

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;

// Short builders of wire values, so each expected parameter list below fits on one line.
TWireValue T(const QString &s)
{
    return TWireValue::FromText(s);
}
TWireValue I(qint32 i)
{
    return TWireValue::FromInt32(i);
}
TWireValue D(double d)
{
    return TWireValue::FromDouble(d);
}
TWireValue B(bool b)
{
    return TWireValue::FromBoolean(b);
}

// Recorded calls and scripts are keyed by class and method name, so these must match exactly the
// names the data module calls.
const QString kCFO = QStringLiteral("TdmGeralServer.RetornaCFO");
const QString kPartilha = QStringLiteral("TdmGeralBDServer.RetornaPercAcrePartilha");
const QString kAtualiza = QStringLiteral("TdmGeralBDServer.AtualizaSelPeca");
const QString kOrigem = QStringLiteral("TdmPecaServer.UtilizaPoliticaOrigemPercentual");
const QString kMovimenta = QStringLiteral("TdmGeralServer.MovimentaItem");

// Dealership 1/1 in RS; part 500 at 200,00 with sales tax code 40 and
// origin 2, stocked in the dealership; part 501 stocked too. Operation
// codes: 6102 interstate, 7102 abroad, 5102 internal. Promotions on the
// processing date 10/03/2026: 10 for the counter and the workshop, 11 for
// the workshop only; 12 has ended.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, UF) VALUES (1, 1, 'Centro', 'RS');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, UF) VALUES (1, 2, 'Norte', 'RS');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE,
    PRECO_PUBLICO_ATUAL, CODIGO_TRIBUTACAO_S, ORIGEM_PECA, ITEM_ESTOQUE_SUBSTITUTO)
    VALUES (1, 500, 'FLT-500', 'Filtro de óleo', 200, 40, 2, 499);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE,
    PRECO_PUBLICO_ATUAL, CODIGO_TRIBUTACAO_S, ORIGEM_PECA)
    VALUES (1, 501, 'FLT-501', 'Filtro de ar', 80, 40, 0);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 500);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 2, 501);
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, IDENT_DESTINO)
    VALUES (1, 1, 6102, '2');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, IDENT_DESTINO)
    VALUES (1, 1, 7102, '3');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, IDENT_DESTINO)
    VALUES (1, 1, 5102, '1');
INSERT INTO PEC_PROMOCAO (EMPRESA, REVENDA, PROMOCAO, DTA_INICIO, DTA_FIM, DEPARTAMENTOS_VALIDADE)
    VALUES (1, 1, 10, julianday('2026-03-01'), julianday('2026-03-31'), '''OFI'', ''BAL''');
INSERT INTO PEC_PROMOCAO (EMPRESA, REVENDA, PROMOCAO, DTA_INICIO, DTA_FIM, DEPARTAMENTOS_VALIDADE)
    VALUES (1, 1, 11, julianday('2026-03-10'), julianday('2026-03-10'), '''OFI''');
INSERT INTO PEC_PROMOCAO (EMPRESA, REVENDA, PROMOCAO, DTA_INICIO, DTA_FIM, DEPARTAMENTOS_VALIDADE)
    VALUES (1, 1, 12, julianday('2026-02-01'), julianday('2026-03-09'), '''BAL''');
)";

// The selection of one part of the dealership.
const QString kSoPeca500 = QStringLiteral("where PIE.ITEM_ESTOQUE = 500");

} // namespace

// gravador is declared before t, so both cleanup and the member destructors release the data
// module before the recorder it talks to.
class TestSelecaoPecas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TGeralTeste> t;

    TdmGeralBD &bd() { return *t->geralBD; }
    TClientDataSet *sel() { return bd().cdsSelPeca; }

    // The selection opened on the parts the condition picks.
    void AbreSelecao(const QString &condicao = kSoPeca500)
    {
        // Closing first makes Open run the query again, so each call recalculates the rows and
        // repeats their server calls.
        sel()->Close();
        // The template's condition on item -1 is swapped for the test's. The text must match
        // exactly; otherwise the replacement does nothing and the selection stays on item -1.
        sel()->SetCommandText(
            QString::fromUtf8(SondaSelPeca)
                .replace(QStringLiteral("where PIE.ITEM_ESTOQUE = -1"), condicao));
        sel()->Open();
    }

    // The figures the server hands back for every part.
    void RespondeFiguras(double disponivel = 8)
    {
        // Positions 0 to 6 come back as GIRO_IDEAL, PRECO_REAL, PRC_CUSTO, DISPONIVEL,
        // PRAZO_ENTREGA, CL_ABC123 and TEM_PROMOCAO, which is how theServerFiguresFillTheRow reads
        // them.
        gravador->Responde(kAtualiza, TRoteiro()
                                          .Slot(0, D(1.5))
                                          .Slot(1, D(250))
                                          .Slot(2, D(120))
                                          .Slot(3, D(disponivel))
                                          .Slot(4, I(3))
                                          .Slot(5, T(u"A1"_qs))
                                          .Slot(6, T(u"S"_qs)));
    }

private slots:
    // Limpa clears only the recorded calls, not the scripts, so the answers set here stay in force
    // for every test that does not replace them.
    void init()
    {
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed), gravador->Registro()));
        t->CriaModulos();
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetUFRevenda(u"RS"_qs);
        Aplicacao->SetCodigo_do_Cliente(321);
        Aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // By default the origin policy applies and hands back 7.5 in position 3, the value later
        // sent to AtualizaSelPeca in position 19.
        gravador->Responde(kOrigem, TRoteiro().Slot(3, D(7.5)).Devolve(B(true)));
        RespondeFiguras();
        gravador->Limpa();
    }
    void cleanup()
    {
        t.reset();
        gravador.reset();
    }

    // Worked rows: a price of 200 with 5 % becomes 210, and with 10 % becomes 220; the result is
    // sent in position 16 and stored as the surcharge. A customer in RS, or presence 1, asks for
    // neither CFO nor sharing. An internal destination (5102, IDENT_DESTINO 1) or no code (-1)
    // asks for the CFO but not the sharing, and 0 % asks for both but leaves 200. When the origin
    // answers false, -1 is sent in position 19.
    void theCalculatedRowAsksForTheSharingSurcharge_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<int>("presenca");
        QTest::addColumn<int>("cfo");
        QTest::addColumn<double>("percentual");
        QTest::addColumn<bool>("origem");
        QTest::addColumn<int>("chamadasCFO");
        QTest::addColumn<int>("chamadasPartilha");
        QTest::addColumn<double>("precoEnviado");
        QTest::addColumn<double>("acrescimo");
        QTest::addColumn<double>("origemEnviada");
        QTest::newRow("own state")
            << "RS" << 2 << 6102 << 5.0 << true << 0 << 0 << 200.0 << 0.0 << 7.5;
        QTest::newRow("other state, presence 1")
            << "SC" << 1 << 6102 << 5.0 << true << 0 << 0 << 200.0 << 0.0 << 7.5;
        QTest::newRow("presence 2, 5 %")
            << "SC" << 2 << 6102 << 5.0 << true << 1 << 1 << 210.0 << 210.0 << 7.5;
        QTest::newRow("presence 9, abroad, 10 %")
            << "EX" << 9 << 7102 << 10.0 << true << 1 << 1 << 220.0 << 220.0 << 7.5;
        QTest::newRow("presence 3, no percentage")
            << "SC" << 3 << 6102 << 0.0 << true << 1 << 1 << 200.0 << 0.0 << 7.5;
        QTest::newRow("internal destination")
            << "SC" << 2 << 5102 << 5.0 << true << 1 << 0 << 200.0 << 0.0 << 7.5;
        QTest::newRow("no operation code")
            << "SC" << 2 << -1 << 5.0 << true << 1 << 0 << 200.0 << 0.0 << 7.5;
        QTest::newRow("origin answered false")
            << "RS" << 1 << 6102 << 5.0 << false << 0 << 0 << 200.0 << 0.0 << -1.0;
    }
    void theCalculatedRowAsksForTheSharingSurcharge()
    {
        QFETCH(QString, uf);
        QFETCH(int, presenca);
        QFETCH(int, cfo);
        QFETCH(double, percentual);
        QFETCH(bool, origem);
        QFETCH(int, chamadasCFO);
        QFETCH(int, chamadasPartilha);
        QFETCH(double, precoEnviado);
        QFETCH(double, acrescimo);
        QFETCH(double, origemEnviada);
        // These scripts replace init's for all three methods, the origin's included, so each data
        // row sets its own answer.
        gravador->Responde(kCFO, TRoteiro().Devolve(I(cfo)));
        gravador->Responde(kPartilha, TRoteiro().Slot(2, D(percentual)));
        gravador->Responde(kOrigem, TRoteiro().Slot(3, D(7.5)).Devolve(B(origem)));
        // The data module's public fields are read by the calculation that AbreSelecao triggers,
        // so they must be set before it.
        bd().sPbUFCLiente = uf;
        bd().iPbIndicadorPresenca = presenca;
        bd().sPbTipoTransacao = u"V21"_qs;

        AbreSelecao();

        QCOMPARE(sel()->RecordCount(), 1);
        QCOMPARE(gravador->Chamadas(kCFO).size(), chamadasCFO);
        if (chamadasCFO > 0) {
            const auto c = gravador->Chamadas(kCFO).first();
            // The CFO is asked with company, dealership, customer state, transaction, customer 321
            // and the part's tax code 40, followed by fixed values.
            const QList<TWireValue> esperados{I(1),         I(1),  T(uf),      T(u"V21"_qs),
                                              I(321),       I(40), T(u"P"_qs), T(QString()),
                                              T(QString()), I(0),  D(0)};
            QCOMPARE(c.Slots.mid(0, esperados.size()), esperados);
        }
        QCOMPARE(gravador->Chamadas(kPartilha).size(), chamadasPartilha);
        if (chamadasPartilha > 0) {
            const auto c = gravador->Chamadas(kPartilha).first();
            QCOMPARE(c.Slots.mid(0, 2), (QList<TWireValue>{I(cfo), T(uf)}));
        }
        // Stays zero unless the sharing was asked and answered with a percentage.
        QCOMPARE(sel()->FieldByName("PRECO_ACRESCIMO_PARTILHA")->AsFloat(), acrescimo);
        const auto figuras = gravador->Ultima(kAtualiza);
        QVERIFY(figuras);
        // Position 16 carries the price with any surcharge; position 19 carries the origin
        // percentage.
        QCOMPARE(figuras->Slots[16], D(precoEnviado));
        QCOMPARE(figuras->Slots[19], D(origemEnviada));
        // The origin is asked with the part's own.
        QCOMPARE(gravador->Ultima(kOrigem)->Slots.mid(0, 4),
                 (QList<TWireValue>{I(1), I(1), T(u"2"_qs), D(-1)}));
    }

    // Beyond the first eleven positions, 12 to 15 carry the guarantee policy percentages (1 and 4
    // here, with the two between them zero), 17 whether the item's policy applies, and 18 the
    // department. Positions 11 and 16 are checked by other tests.
    void theServerFiguresFillTheRow()
    {
        bd().sPbValorizacao = u"M"_qs;
        bd().dPbPctPolitica1Gar = 1;
        bd().dPbPctPolitica4Gar = 4;
        bd().bPbUtilizaPoliticaItem = true;
        bd().iPbDepartamento = 6;
        AbreSelecao();
        const auto c = gravador->Ultima(kAtualiza);
        QVERIFY(c);
        // Seven values start from nothing; then the part, its substitute,
        // "the dataset has a price" as false, and the screen's settings.
        QCOMPARE(c->Slots.mid(0, 11),
                 (QList<TWireValue>{D(0), D(0), D(0), D(0), I(0), T(QString()), T(QString()),
                                    I(500), I(499), B(false), T(u"M"_qs)}));
        QCOMPARE(c->Slots.mid(12, 4), (QList<TWireValue>{D(1), D(0), D(0), D(4)}));
        QCOMPARE(c->Slots.mid(17, 2), (QList<TWireValue>{B(true), I(6)}));
        // AsString uses the comma decimal, so 1.5 reads as 1,5.
        const QStringList esperado{"1,5", "250", "120", "8", "3", "A1", "S"};
        QStringList lidos;
        for (const char *campo : {"GIRO_IDEAL", "PRECO_REAL", "PRC_CUSTO", "DISPONIVEL",
                                  "PRAZO_ENTREGA", "CL_ABC123", "TEM_PROMOCAO"})
            lidos << sel()->FieldByName(QLatin1String(campo))->AsString();
        QCOMPARE(lidos, esperado);
        // Labels and formats of the open.
        QCOMPARE(sel()->FieldByName("PRECO_REAL")->DisplayLabel(), u"Preço"_qs);
        QCOMPARE(sel()->FieldByName("ITEM_PUB_REFERENCIADO")->DisplayWidth(), 22);
        QCOMPARE(sel()->FieldByName("PRECO_REAL")->DisplayText(), u"250,00"_qs);
        QCOMPARE(sel()->FieldByName("PRC_CUSTO")->DisplayText(), u"120,00"_qs);
    }

    void aPartLeftWithoutAvailabilityShowsNoneOfThePrevious()
    {
        // Part 500 is answered with 8 in stock; then the server hands the
        // availability back as it came: part 501 must start from none, not
        // from the part before it.
        AbreSelecao();
        QCOMPARE(sel()->FieldByName("DISPONIVEL")->AsFloat(), 8.0);
        // Replacing the script keeps only position 1, so every other figure comes back exactly as
        // the module sent it.
        gravador->Responde(kAtualiza, TRoteiro().Slot(1, D(99)));
        gravador->Limpa();
        AbreSelecao(u"where PIE.ITEM_ESTOQUE = 501"_qs);
        QCOMPARE(sel()->RecordCount(), 1);
        // The module sends 0 in position 3 for the new part rather than the previous part's 8, and
        // that 0 is what comes back.
        QCOMPARE(gravador->Ultima(kAtualiza)->Slots[3], D(0));
        QCOMPARE(sel()->FieldByName("DISPONIVEL")->AsFloat(), 0.0);
        QCOMPARE(sel()->FieldByName("PRECO_REAL")->AsFloat(), 99.0);
    }

    // On 10/03/2026, promotion 10 (1 to 31 March, OFI and BAL) and promotion 11 (that day only,
    // OFI) are in force; 12 ended on 9 March and never appears. Validades holds one S or N per
    // promotion in force, in the order 10, 11, and Promocoes keeps only the S ones.
    void onlyPromotionsOfTheDepartmentCount_data()
    {
        QTest::addColumn<QString>("departamento");
        QTest::addColumn<QStringList>("validades");
        QTest::addColumn<QStringList>("promocoes");
        QTest::newRow("counter") << "BAL" << QStringList{"S", "N"} << QStringList{"10"};
        QTest::newRow("workshop") << "OFI" << QStringList{"S", "S"} << QStringList{"10", "11"};
        QTest::newRow("none named") << "VEI" << QStringList{"N", "N"} << QStringList{};
    }
    void onlyPromotionsOfTheDepartmentCount()
    {
        QFETCH(QString, departamento);
        QFETCH(QStringList, validades);
        QFETCH(QStringList, promocoes);
        bd().sPbDeptoPromo = departamento;
        AbreSelecao();
        QStringList v, p;
        for (int i = 0; i < bd().Validades->Count(); ++i)
            v << bd().Validades->Strings(i);
        for (int i = 0; i < bd().Promocoes->Count(); ++i)
            p << bd().Promocoes->Strings(i);
        QCOMPARE(v, validades);
        QCOMPARE(p, promocoes);
        // The valid ones reach the server, one a line.
        const QString enviadas = gravador->Ultima(kAtualiza)->Slots[11].AsText();
        // The split accepts both CRLF and LF line ends and drops empty lines, so a trailing line
        // break adds no entry.
        QCOMPARE(enviadas.split(QRegularExpression(u"\\r?\\n"_qs), Qt::SkipEmptyParts), promocoes);
    }

    // Menus 70200, 70730 and 70780 ask for the stock as OFICINA; any other menu, including 0 and
    // the neighbouring 70201, asks as BALCAO.
    void theRowJustCalculatedShowsItsAvailabilityOnce_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("opcao");
        QTest::newRow("counter") << 0 << "BALCAO";
        QTest::newRow("workshop 70200") << 70200 << "OFICINA";
        QTest::newRow("workshop 70730") << 70730 << "OFICINA";
        QTest::newRow("workshop 70780") << 70780 << "OFICINA";
        QTest::newRow("another menu") << 70201 << "BALCAO";
    }
    void theRowJustCalculatedShowsItsAvailabilityOnce()
    {
        QFETCH(int, menu);
        QFETCH(QString, opcao);
        Aplicacao->SetUltimoMenuChamado(menu);
        gravador->Responde(kMovimenta, TRoteiro().Devolve(D(1234.5)));
        AbreSelecao();
        TField *disponivel = sel()->FieldByName("DISPONIVEL");
        disponivel->OnGetText = [this](TField *f, QString &s, bool d) {
            bd().cdsSelPecaDISPONIVELGetText(f, s, d);
        };
        gravador->Limpa();
        // The first text after the calculation shows the stored 8 with three decimals and makes no
        // call. Only the next one asks MovimentaItem and shows its answer, 1234.5 as 1.234,500.
        QCOMPARE(disponivel->DisplayText(), u"8,000"_qs);
        QVERIFY(gravador->Chamadas(kMovimenta).isEmpty());
        QCOMPARE(disponivel->DisplayText(), u"1.234,500"_qs);
        const auto c = gravador->Chamadas(kMovimenta);
        QCOMPARE(c.size(), 1);
        // Positions 1 to 6 are company, dealership, part, the field asked for, the department
        // option and 0.
        QCOMPARE(c.first().Slots.mid(1, 6),
                 (QList<TWireValue>{I(1), I(1), I(500), T(u"DISPONIVEL"_qs), T(opcao), D(0)}));
    }

    // cdsRevenda's stock text shows a negative answer as zero, and each display asks MovimentaItem
    // once, as BALCAO here.
    void lookupTextsClampNegativeStock_data()
    {
        QTest::addColumn<double>("resposta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("negative") << -3.0 << "0,000";
        QTest::newRow("zero") << 0.0 << "0,000";
        QTest::newRow("positive") << 2.5 << "2,500";
    }
    void lookupTextsClampNegativeStock()
    {
        QFETCH(double, resposta);
        QFETCH(QString, texto);
        gravador->Responde(kMovimenta, TRoteiro().Devolve(D(resposta)));
        // Part 500 is stocked only in dealership 1, so the dataset holds exactly one row.
        bd().cdsRevenda->Params().ParamByName("Empresa")->SetAsInteger(1);
        bd().cdsRevenda->Params().ParamByName("Item_Estoque")->SetAsInteger(500);
        bd().cdsRevenda->Open();
        QCOMPARE(bd().cdsRevenda->RecordCount(), 1);
        gravador->Limpa();
        QCOMPARE(bd().cdsRevenda->FieldByName("DISPONIVEL")->DisplayText(), texto);
        const auto c = gravador->Chamadas(kMovimenta);
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.first().Slots.mid(1, 5),
                 (QList<TWireValue>{I(1), I(1), I(500), T(u"DISPONIVEL"_qs), T(u"BALCAO"_qs)}));
    }

    // The cost comes from position 2 of the figures' answer and shows with two decimals and
    // grouping; a negative cost shows as 0,00.
    void costTextClampsToZero_data()
    {
        QTest::addColumn<double>("custo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("negative") << -1.0 << "0,00";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("grouped") << 1234.5 << "1.234,50";
    }
    void costTextClampsToZero()
    {
        QFETCH(double, custo);
        QFETCH(QString, texto);
        gravador->Responde(kAtualiza, TRoteiro().Slot(2, D(custo)));
        AbreSelecao();
        QCOMPARE(sel()->FieldByName("PRC_CUSTO")->DisplayText(), texto);
    }

    // No answer is scripted for MovimentaItem in this test, so the second text's call is refused,
    // and the error text that reaches ErroDe must name the method.
    void aServerErrorInTheTextReachesTheCaller()
    {
        // MovimentaItem keeps this server's refusal.
        AbreSelecao();
        TField *disponivel = sel()->FieldByName("DISPONIVEL");
        disponivel->OnGetText = [this](TField *f, QString &s, bool d) {
            bd().cdsSelPecaDISPONIVELGetText(f, s, d);
        };
        // The first text shows the stored value without a call; only the second reaches the
        // server.
        disponivel->DisplayText(); // the stored one
        const QString erro = ErroDe([&] { disponivel->DisplayText(); });
        QVERIFY2(erro.contains(u"MovimentaItem"_qs), qPrintable(erro));
    }

    // dtsspreparados marks the fields as built, so a second PreparaCampos changes neither the
    // names nor the counts of any dataset.
    void fieldsAreBuiltOnce()
    {
        bd().PreparaCampos();
        QVERIFY(bd().dtsspreparados);
        const QStringList campos = sel()->FieldNames();
        const int alternativa = bd().cdsAlternativa->FieldCount();
        bd().PreparaCampos();
        QCOMPARE(sel()->FieldNames(), campos);
        QCOMPARE(bd().cdsAlternativa->FieldCount(), alternativa);
        // The template's columns, then the five calculated ones.
        QCOMPARE(
            campos.mid(campos.size() - 5),
            (QStringList{"PRECO_REAL", "PRC_CUSTO", "GIRO_IDEAL", "PRAZO_ENTREGA", "CL_ABC123"}));
        QCOMPARE(campos.indexOf(u"TEM_PROMOCAO"_qs), 35);
        QCOMPARE(sel()->FieldByName("DISPONIVEL")->FieldKind(), fkCalculated);
    }

    // A probe that fails half-way leaves no field behind: the next attempt
    // builds every dataset's fields whole, with no duplicate name.
    void aFailedPreparationBuildsNothing()
    {
        // Nothing has prepared the fields yet in this test, so the first PreparaCampos below is
        // the one that fails.
        QVERIFY(!bd().dtsspreparados);
        const int alternativa = bd().cdsAlternativa->FieldCount();
        const int selecao = sel()->FieldCount();
        const int recebidas = bd().cdsMensagemRec->FieldCount();
        // The mail datasets' probe is the third: the first two stand.
        t->Banco()->ExecuteScript(u"ALTER TABLE GER_MENSAGEM RENAME TO GER_MENSAGEM_FORA"_qs);
        QVERIFY_THROWS_EXCEPTION(std::exception, bd().PreparaCampos());
        QVERIFY(!bd().dtsspreparados);
        QCOMPARE(bd().cdsAlternativa->FieldCount(), alternativa);
        QCOMPARE(sel()->FieldCount(), selecao);
        QCOMPARE(bd().cdsMensagemRec->FieldCount(), recebidas);

        // With the table restored, a full build succeeds and adds the fields of every dataset,
        // including those probed before the failure.
        t->Banco()->ExecuteScript(u"ALTER TABLE GER_MENSAGEM_FORA RENAME TO GER_MENSAGEM"_qs);
        bd().PreparaCampos();
        QVERIFY(bd().dtsspreparados);
        QVERIFY(bd().cdsAlternativa->FindField(u"DISPONIVEL"_qs));
        QVERIFY(sel()->FindField(u"CL_ABC123"_qs));
        QVERIFY(bd().cdsMensagemRec->FindField(u"LIDA"_qs));
        QVERIFY(bd().cdsMensagemEnv->FindField(u"ENVIADOPARA"_qs));
    }
};

OMBRIL_TEST(TestSelecaoPecas)
#include "tst_SelecaoPecas.moc"
