/*
 * Tests the JSON conversion of the tax-calculation models. AsJSON must produce exact strings,
 * including number and date formatting and the default values of the inquiry filters.
 * AssignFromJSON fills lists of child objects the reply owns and, on a second read, replaces lists
 * that come again and keeps absent members. Bad input must throw EConvertError without changing
 * fields, and out-of-range integers are rejected by name. The error models are checked for their
 * envelope shape and for how they choose a message among language entries.
 */
#include "EConvertError.h"
#include "TestRegistry.h"
#include "uBitributacaoClasses.h"
#include "uEmpresaDesenvolvedoraClasses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QTest>

// The JSON form of the web API's models: members in declaration order,
// date-times in local "yyyy-MM-ddTHH:mm:ss.zzz", read by name onto an
// existing object.

namespace
{

// A hand-written reply of the tax calculation: every field its own value,
// in the order the service writes them.
const char *const kResposta66 =
    R"({"CstCbsIbs":1,"CodClassifIbsCbs":2,"CstIs":3,"CodClassTribIs":4,"VItemRefTrib":5.5,)"
    R"("BaseCbsIbs":6.5,"AliquotaCbs":7.5,"AliquotaEfetivaCbs":8.5,"ValorCbs":9.5,)"
    R"("ValorCbsIsento":10.5,"AliquotaIbsEstadual":11.5,"AliquotaEfetivaIbsEstadual":12.5,)"
    R"("ValorIbsEstadual":13.5,"AliquotaIbsMunicipal":14.5,"AliquotaEfetivaIbsMunicipal":15.5,)"
    R"("ValorIbsMunicipal":16.5,"ValorIbsIsento":17.5,"BaseIs":18.5,"AliquotaIs":19.5,)"
    R"("ValorIs":20.5,"ReducaoAliquotaCbs":21.5,"ReducaoAliquotaIbsMun":22.5,)"
    R"("ReducaoAliquotaIbsEst":23.5,"DiferimentoCbs":24.5,"DiferimentoIbsEstadual":25.5,)"
    R"("DiferimentoIbsMunicipal":26.5,"ValorDiferimentoCbs":27.5,)"
    R"("ValorDiferimentoIbsEstadual":28.5,"ValorDiferimentoIbsMunicipal":29.5,"CstReg":30,)"
    R"("ClassifTribReg":31,"AliquotaIbsUfReg":32.5,"TribIbsUfReg":33.5,"AliquotaIbsMunReg":34.5,)"
    R"("TribIbsMunReg":35.5,"AliquotaCbsReg":36.5,"TribCbsReg":37.5,"AliquotaIbsUfGov":38.5,)"
    R"("TribIbsUfGov":39.5,"AliquotaIbsMunGov":40.5,"TribIbsMunGov":41.5,"AliquotaCbsGov":42.5,)"
    R"("TribCbsGov":43.5,"EhSuframa":true,"EhOrgaoPublico":false,"ServidorPublico":46,)"
    R"("TipoEnteGov":47,"PercentualRedutorGov":48.5,"TipoOperGov":49,"EhZonaFranca":true,)"
    R"("EhPessoaJuridica":false,"EhNullGrupoIs":true,"EhNullGrupoRegular":false,"IdCstIs":54,)"
    R"("IdCstIbsCbs":55,"IdCstIbsCbsReg":56,"IdReferenciaCst":"ref-57","CodClassifPresumido":58,)"
    R"("PercentualCredPresIbs":59.5,"PercentualCredPresCbs":60.5,)"
    R"("BaseCalculoCredPresumido":61.5,"ValorCredPresIbs":62.5,"ValorCredPresCbs":63.5,)"
    R"("ValorEstCredIbs":64.5,"ValorEstCredCbs":65.5,"LogNFChave":"chave-66"})";

// Builds a QDateTime with no zone given, so it is local time, matching the offset-free text the
// models read and write.
QDateTime Local(int a, int m, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(a, m, d), QTime(h, mi, s, ms));
}

} // namespace

class TestModelosBitributacaoJson : public QObject
{
    Q_OBJECT

private slots:
    // Milliseconds are always written with three digits: 0 ms becomes .000 and 250 ms becomes
    // .250.
    void anInvoiceRequestIsWrittenInDeclarationOrder()
    {
        TNFRequest_bitributacao nf;
        nf.Empresa = 1;
        nf.Revenda = 2;
        nf.NumeroNotaFiscal = 1001;
        nf.SerieNotaFiscal = QStringLiteral("U");
        nf.TipoTransacao = QStringLiteral("E21");
        nf.Contador = 3;
        nf.TipoAtendimento = QStringLiteral("B");
        nf.StatusBitributacao = QStringLiteral("P");
        nf.DataEmissaoInicio = Local(2024, 3, 5, 14, 7, 9, 0);
        nf.DataEmissaoFim = Local(2024, 3, 6, 8, 0, 1, 250);
        QCOMPARE(nf.AsJSON(),
                 QStringLiteral(R"({"Empresa":1,"Revenda":2,"NumeroNotaFiscal":1001,)"
                                R"("SerieNotaFiscal":"U","TipoTransacao":"E21","Contador":3,)"
                                R"("TipoAtendimento":"B","StatusBitributacao":"P",)"
                                R"("DataEmissaoInicio":"2024-03-05T14:07:09.000",)"
                                R"("DataEmissaoFim":"2024-03-06T08:00:01.250"})"));
    }

    // The constructor sets only Empresa and Revenda. Every other integer filter must start at -1,
    // strings empty, and both dates at 1899-12-30 midnight.
    void theInquiryFiltersStartFilteringNothing()
    {
        const TFiltrosConsultaMovimentoBiTributacao filtros(4, 7);
        QCOMPARE(filtros.AsJSON(),
                 QStringLiteral(R"({"Empresa":4,"Revenda":7,"NumeroNotaFiscal":-1,)"
                                R"("SerieNotaFiscal":"","TipoTransacao":"","Contador":-1,)"
                                R"("ItemEstoque":-1,"ItemEstoquePublico":"","ItemDescricao":"",)"
                                R"("DataInicial":"1899-12-30T00:00:00.000",)"
                                R"("DataFinal":"1899-12-30T00:00:00.000"})"));
    }

    // Codigo starts at 1, so reading 0 afterwards proves the field was really assigned.
    void aReplyFillsItsFourLists()
    {
        TRetornoBitributacao r;
        QCOMPARE(r.Codigo, 1);
        // List items may carry only some of their members: the second ItensNota item and each
        // NotasPendentes item after the first set a single field.
        r.AssignFromJSON(QStringLiteral(
            R"({"Codigo":0,"Mensagem":"ok","ItensNota":[{"ItemEstoque":10,"QuantidadeSaldo":2.5,)"
            R"("DataHoraDocumento":"2024-03-05T14:07:09.000","Status":"A"},{"ItemEstoque":11}],)"
            R"("ItensNotaEntradaReferenciada":[{"ItemEstoque":20,"AliquotaIcms":18}],)"
            R"("PermiteCancelarExcluirNota":true,"ItensComMovimentacao":[],)"
            R"("NotasPendentes":[{"NumeroNotaFiscal":77,"SerieNotaFiscal":"1",)"
            R"("DataEntradaSaida":"2024-01-02T03:04:05.006"},{"Contador":2},{"TipoNota":"E"}]})"));
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Mensagem, QStringLiteral("ok"));
        QVERIFY(r.PermiteCancelarExcluirNota);
        QCOMPARE(r.ItensNota.size(), 2);
        QCOMPARE(r.ItensNota[0]->ItemEstoque, 10);
        QCOMPARE(r.ItensNota[0]->QuantidadeSaldo, 2.5);
        QCOMPARE(r.ItensNota[0]->DataHoraDocumento, Local(2024, 3, 5, 14, 7, 9, 0));
        QCOMPARE(r.ItensNota[0]->Status, QStringLiteral("A"));
        QCOMPARE(r.ItensNota[1]->ItemEstoque, 11);
        QCOMPARE(r.ItensNotaEntradaReferenciada.size(), 1);
        QCOMPARE(r.ItensNotaEntradaReferenciada[0]->AliquotaIcms, 18.0);
        QVERIFY(r.ItensComMovimentacao.isEmpty());
        QCOMPARE(r.NotasPendentes.size(), 3);
        QCOMPARE(r.NotasPendentes[0]->NumeroNotaFiscal, 77);
        QCOMPARE(r.NotasPendentes[0]->DataEntradaSaida, Local(2024, 1, 2, 3, 4, 5, 6));
        QCOMPARE(r.NotasPendentes[1]->Contador, 2);
        QCOMPARE(r.NotasPendentes[2]->TipoNota, QStringLiteral("E"));
        // The reply owns its items.
        QCOMPARE(r.ItensNota[0]->parent(), &r);

        // Read again onto the same object: missing members stay, a list
        // that comes again is replaced.
        r.AssignFromJSON(QStringLiteral(R"({"ItensNota":[{"ItemEstoque":12}]})"));
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.ItensNota.size(), 1);
        QCOMPARE(r.ItensNota[0]->ItemEstoque, 12);
        QCOMPARE(r.NotasPendentes.size(), 3);
        // Counting children of the item type shows that the two replaced ItensNota items no longer
        // belong to the reply, not just that they left the list. If they were still children, the
        // count would be at least three.
        QCOMPARE(r.findChildren<TPecPecaDuasTributacoes *>().size(), 2);
    }

    // One row for each kind of mismatch: a top level that is not an object, text that does not
    // parse, a string or a fraction for an integer, a date not in the model's format, and a scalar
    // where a list belongs.
    void whatIsNotAReplyIsRefused_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("array") << QStringLiteral("[1,2]");
        QTest::newRow("not JSON") << QStringLiteral("Falha");
        QTest::newRow("text for an integer") << QStringLiteral(R"({"Codigo":"0"})");
        QTest::newRow("fraction for an integer") << QStringLiteral(R"({"Codigo":0.5})");
        QTest::newRow("bad date") << QStringLiteral(
            R"({"ItensNota":[{"DataHoraDocumento":"5/3"}]})");
        QTest::newRow("number for a list") << QStringLiteral(R"({"NotasPendentes":3})");
    }
    void whatIsNotAReplyIsRefused()
    {
        QFETCH(QString, json);
        TRetornoBitributacao r;
        // Each row must throw EConvertError, not silently leave defaults in place.
        QVERIFY_THROWS_EXCEPTION(EConvertError, r.AssignFromJSON(json));
    }

    // A number no integer field can hold is refused by its range, naming the
    // field, before any conversion; the field keeps its value.
    void aNumberBeyondTheIntegerRangeIsRefusedByName_data()
    {
        QTest::addColumn<QString>("numero");
        // The first two rows are one past each end of the 32-bit range. The others also exceed 64
        // bits, so the range check cannot depend on a 64-bit integer conversion succeeding first.
        QTest::newRow("one past the largest") << "2147483648";
        QTest::newRow("one below the smallest") << "-2147483649";
        QTest::newRow("beyond 64 bits") << "9300000000000000000";
        QTest::newRow("huge") << "1e300";
        QTest::newRow("huge negative") << "-1e300";
    }
    void aNumberBeyondTheIntegerRangeIsRefusedByName()
    {
        QFETCH(QString, numero);
        TRetornoBitributacao r;
        // Codigo is set to 7 so the test can see that the refused read left it untouched.
        r.Codigo = 7;
        QString erro;
        try {
            r.AssignFromJSON(QStringLiteral(R"({"Codigo":%1})").arg(numero));
        } catch (const EConvertError &e) {
            erro = e.Message();
        }
        QVERIFY2(erro.contains(QStringLiteral("fora do intervalo do campo Codigo")),
                 qPrintable(erro));
        QCOMPARE(r.Codigo, 7);

        // The limits themselves are integers like any other.
        r.AssignFromJSON(QStringLiteral(R"({"Codigo":2147483647})"));
        QCOMPARE(r.Codigo, 2147483647);
        r.AssignFromJSON(QStringLiteral(R"({"Codigo":-2147483648})"));
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int before it
        // is negated.
        QCOMPARE(r.Codigo, -2147483647 - 1);
    }

    void theTaxReplyIsReadByNameAndWrittenBackInOrder()
    {
        TResponse_GeraMovimentoImpostos r;
        r.AssignFromJSON(QString::fromLatin1(kResposta66));
        // The same text is parsed by QJsonDocument to serve as the reference, so every key and
        // value is checked against an independent reading.
        const QJsonObject esperado = QJsonDocument::fromJson(QByteArray(kResposta66)).object();
        QCOMPARE(esperado.size(), 66);
        const QMetaObject *mo = r.metaObject();
        // Subtracting QObject's own properties leaves the model's count, so the model has exactly
        // the 66 members of the reply and none beyond them.
        QCOMPARE(mo->propertyCount() - QObject::staticMetaObject.propertyCount(), 66);
        for (auto it = esperado.constBegin(); it != esperado.constEnd(); ++it) {
            // Each JSON key is used directly as the property name, so property names must match
            // the keys character for character.
            const QVariant valor = r.property(it.key().toLatin1().constData());
            QVERIFY2(valor.isValid(), qPrintable(it.key()));
            // Converting the property back to a QJsonValue checks both type and value: 1 must stay
            // an integer and true a boolean.
            QCOMPARE(QJsonValue::fromVariant(valor), it.value());
        }
        // Exact string equality also checks formatting: 5.5 stays 5.5, integers have no decimal
        // point, and keys keep the reply's order.
        QCOMPARE(r.AsJSON(), QString::fromLatin1(kResposta66));
    }

    void aTaxRequestHasItsTwentyFourFieldsInOrder()
    {
        TRequest_RetornaMovimentoImpostos q;
        q.Empresa = 1;
        q.Revenda = 2;
        q.OrigemDaTabelaImpostos = QStringLiteral("NF");
        q.RealizaGravacao = QStringLiteral("S");
        q.Contato = 5;
        q.DataMovimentacao = Local(2026, 1, 15, 0, 0, 0, 0);
        q.CodigoCliente = 7;
        q.UFCliente = QStringLiteral("RS");
        q.CodMunicipioCliente = QStringLiteral("4314902");
        q.CategoriaCliente = 10;
        q.VeiculoServico = QStringLiteral("P");
        q.NCM = QStringLiteral("87089990");
        q.ItemEstoque = 13;
        q.BaseCalculo = 1234.56;
        q.TipoTransacao = QStringLiteral("P21");
        q.PropostaVeiculo = 16;
        q.NegociacaoVeiculo = 17;
        q.OrdemItem = 18;
        q.NroOs = 19;
        q.NroLancamento = 20;
        q.NroSolicitacao = 21;
        q.NroLancamentoSol = 22;
        // NBSServico is a floating field, and 1.0102 must come out as written, with no rounding or
        // extra digits.
        q.NBSServico = 1.0102;
        q.Quantidade = 3;
        QCOMPARE(
            q.AsJSON(),
            QStringLiteral(
                R"({"Empresa":1,"Revenda":2,"OrigemDaTabelaImpostos":"NF","RealizaGravacao":"S",)"
                R"("Contato":5,"DataMovimentacao":"2026-01-15T00:00:00.000","CodigoCliente":7,)"
                R"("UFCliente":"RS","CodMunicipioCliente":"4314902","CategoriaCliente":10,)"
                R"("VeiculoServico":"P","NCM":"87089990","ItemEstoque":13,"BaseCalculo":1234.56,)"
                R"("TipoTransacao":"P21","PropostaVeiculo":16,"NegociacaoVeiculo":17,)"
                R"("OrdemItem":18,"NroOs":19,"NroLancamento":20,"NroSolicitacao":21,)"
                R"("NroLancamentoSol":22,"NBSServico":1.0102,"Quantidade":3})"));
    }

    // error is dereferenced right after construction, so the envelope creates its nested object
    // itself.
    void theErrorEnvelopeHasItsShape()
    {
        TBitributacaoError e;
        e.error->code = QStringLiteral("500");
        e.error->_message = QStringLiteral("Falha");
        // Unset members still appear: _type as 0 and languages as an empty array.
        QCOMPARE(e.AsJSON(), QStringLiteral(R"({"error":{"code":"500","_message":"Falha",)"
                                            R"("_type":0,"languages":[]}})"));
        // This read carries no code or _message, and the output below still holds "500" and
        // "Falha", so nested members absent from the JSON keep their values.
        e.AssignFromJSON(QStringLiteral(
            R"({"error":{"_type":3,"languages":[{"tag":"en","description":"Failure"}]}})"));
        QCOMPARE(e.error->_type, 3);
        QCOMPARE(e.error->languages.size(), 1);
        // AsJSON(true) indents by two spaces per level and puts a space after each colon.
        QCOMPARE(e.AsJSON(true),
                 QStringLiteral("{\n  \"error\": {\n    \"code\": \"500\",\n    \"_message\": "
                                "\"Falha\",\n    \"_type\": 3,\n    \"languages\": [\n      {\n "
                                "       \"tag\": \"en\",\n        \"description\": \"Failure\"\n"
                                "      }\n    ]\n  }\n}"));
    }

    // The rows cover no languages, only another tag, tags matched in any case, the last match
    // winning, an empty last match falling back to _message rather than to an earlier match, and a
    // bare "pt" not matching.
    void theMessageIsTheLastPortugueseOne_data()
    {
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("none") << QStringLiteral("[]") << QStringLiteral("geral");
        QTest::newRow("other language only")
            << QStringLiteral(R"([{"tag":"en","description":"Failure"}])")
            << QStringLiteral("geral");
        QTest::newRow("pt-BR")
            << QStringLiteral(
                   R"([{"tag":"en","description":"Failure"},{"tag":"pt-BR","description":"Falha"}])")
            << QStringLiteral("Falha");
        QTest::newRow("any case, last wins")
            << QStringLiteral(
                   R"([{"tag":"PT-br","description":"Primeira"},)"
                   R"({"tag":"en","description":"x"},{"tag":"pt-br","description":"Última"}])")
            << QStringLiteral("Última");
        QTest::newRow("last pt-BR empty")
            << QStringLiteral(R"([{"tag":"pt-BR","description":"Primeira"},)"
                              R"({"tag":"pt-BR","description":""}])")
            << QStringLiteral("geral");
        QTest::newRow("pt only") << QStringLiteral(R"([{"tag":"pt","description":"Falha"}])")
                                 << QStringLiteral("geral");
    }
    void theMessageIsTheLastPortugueseOne()
    {
        QFETCH(QString, languages);
        QFETCH(QString, esperada);
        // Both error models read the same JSON and must choose the message the same way. "geral"
        // in _message is the fallback whenever no pt-BR description applies.
        const QString json =
            QStringLiteral(R"({"_message":"geral","languages":%1})").arg(languages);
        TBitributacaoErrorModel bitributacao;
        bitributacao.AssignFromJSON(json);
        QCOMPARE(bitributacao.RetornaMensagemErro(), esperada);
        TMovimentoImpostosErrorModel impostos;
        impostos.AssignFromJSON(json);
        QCOMPARE(impostos.RetornaMensagemErro(), esperada);
    }
};

OMBRIL_TEST(TestModelosBitributacaoJson)
#include "tst_ModelosBitributacaoJson.moc"
