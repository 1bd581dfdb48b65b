/*
 * Tests the conversion between client datasets and JSON in both directions. One part writes values
 * out: field values by type, one record, a whole dataset or only its current row, and datasets
 * held as properties of a model. The other part reads JSON arrays back into datasets, undoing
 * everything when reading fails, builds datasets from JSON with or without field definitions, and
 * parses a table message. TresLinhas builds a three-row dataset, and kAna, kBruno and kCarla are
 * the objects its rows are expected to become, with lowercase member names. Every test runs in a
 * fixed time zone and inside a settings guard, so format changes made by one test do not reach the
 * next.
 */
#include "DataSetParaJSON.h"
#include "EErroJSON.h"
#include "FormatSettings.h"
#include "FusoDoTeste.h"
#include "JSONParaDataSet.h"
#include "SettingsGuard.h"
#include "SuperRttiContext.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <optional>

namespace
{

// Wraps the text in brackets so that a bare value such as a string or a number can also be parsed,
// then returns element 0. If the text does not parse, the array is empty and at(0) gives an
// undefined value.
QJsonValue Json(const QString &texto)
{
    return QJsonDocument::fromJson("[" + texto.toUtf8() + "]").array().at(0);
}

// CODIGO integer, NOME wide string, VALOR float; rows (1, Ana, 1.5),
// (2, Bruno, 2.25), (3, Carla, null).
std::unique_ptr<TClientDataSet> TresLinhas()
{
    // The NOME size of 40 is matched by the destination dataset in idaEVolta, so the round trip
    // compares like with like.
    auto ds = std::make_unique<TClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftWideString, 40);
    ds->FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
    ds->CreateDataSet();
    const QList<QVariantList> linhas{{1, QStringLiteral("Ana"), 1.5},
                                     {2, QStringLiteral("Bruno"), 2.25},
                                     {3, QStringLiteral("Carla"), QVariant()}};
    // An invalid QVariant skips SetValue, so Carla's VALOR stays null and becomes JSON null in
    // kCarla.
    for (const QVariantList &l : linhas) {
        ds->Append();
        for (int i = 0; i < 3; ++i) {
            if (l[i].isValid())
                ds->Fields(i)->SetValue(l[i]);
        }
        ds->Post();
    }
    // Merging the change log makes the appended rows the base data, so ChangeCount starts at 0.
    // oQueNaoSeLeDeixaODataSetComoEstava relies on this to show that a failed read added nothing.
    ds->MergeChangeLog();
    return ds;
}

// Member names are the field names in lower case, in field order; numbers keep their JSON type.
const QJsonObject kAna{{"codigo", 1}, {"nome", "Ana"}, {"valor", 1.5}};
const QJsonObject kBruno{{"codigo", 2}, {"nome", "Bruno"}, {"valor", 2.25}};
const QJsonObject kCarla{{"codigo", 3}, {"nome", "Carla"}, {"valor", QJsonValue()}};

} // namespace

// A model that carries client datasets, as the selection request does.
class TComDados : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString antes MEMBER antes)
    Q_PROPERTY(TClientDataSet *dados MEMBER dados)
    Q_PROPERTY(QString depois MEMBER depois)
public:
    // antes and depois sit on either side of dados, so the tests can see which members around the
    // dataset are written and read.
    QString antes;
    // Not owned: the tests point it at datasets held by unique_ptr or on the stack, or at nothing.
    TClientDataSet *dados = nullptr;
    QString depois;
};

// A descendant of the client dataset is written as any other object.
class TDataSetDescendente : public TClientDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString Marca MEMBER Marca)
public:
    // This default value is the only content expected when the descendant is written, because it
    // goes out as a plain object and not as rows.
    QString Marca = QStringLiteral("d");
};

// QtTest runs each private slot in turn and calls init before it and cleanup after it. A slot
// ending in _data supplies the rows that its twin reads with QFETCH.
class TestDataSetJson : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFusoDoTeste> fuso;

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    // The "BRT3" zone is three hours behind UTC, and it is the reason date-time values elsewhere
    // expect a -03:00 suffix.
    void initTestCase() { fuso = std::make_unique<TFusoDoTeste>("BRT3"); }
    void cleanupTestCase() { fuso.reset(); }
    // A new guard for each test captures the settings as they are; resetting it in cleanup puts
    // them back.
    void init() { configuracoes.emplace(); }
    void cleanup() { configuracoes.reset(); }

    void dataParaJson()
    {
        QCOMPARE(DataParaJSON(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        // Years below 1000 are padded to four digits, so 987 becomes "0987".
        QCOMPARE(DataParaJSON(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    }

    void dataHoraParaJson_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("esperado");
        // The local time stays the same in every row; only the suffix changes. A zero offset is
        // written as Z, others as +hh:mm or -hh:mm, and a half-hour offset keeps its minutes.
        QTest::newRow("three hours behind")
            << QByteArray("BRT3") << "2024-03-05T14:07:09.023-03:00";
        QTest::newRow("UTC") << QByteArray("UTC0") << "2024-03-05T14:07:09.023Z";
        QTest::newRow("one hour ahead") << QByteArray("CET-1") << "2024-03-05T14:07:09.023+01:00";
        QTest::newRow("half hour") << QByteArray("IST-5:30") << "2024-03-05T14:07:09.023+05:30";
    }
    void dataHoraParaJson()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, esperado);
        // Holds the row's zone while the conversion runs, in place of the BRT3 zone set for the
        // whole case.
        const TFusoDoTeste outro(tz);
        QCOMPARE(DataHoraParaJSON(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 23))), esperado);
    }

    void membroPorTipoDeCampo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("temMembro");
        QTest::addColumn<QJsonValue>("esperado");
        const QDateTime quando(QDate(2024, 3, 5), QTime(14, 7, 9, 23));
        // Sixty zero bytes encode to 80 base64 characters. The expected text breaks the line with
        // CRLF after 76 of them, leaving 4 on the second line.
        const QString base64Longo = QString(76, u'A') + QStringLiteral("\r\nAAAA");

        QTest::newRow("string") << int(ftString) << 10 << QVariant("abc") << true
                                << QJsonValue("abc");
        QTest::newRow("empty string")
            << int(ftString) << 10 << QVariant("") << true << QJsonValue("");
        QTest::newRow("smallint") << int(ftSmallint) << 0 << QVariant(7) << true << QJsonValue(7);
        QTest::newRow("integer") << int(ftInteger) << 0 << QVariant(-5) << true << QJsonValue(-5);
        QTest::newRow("autoinc") << int(ftAutoInc) << 0 << QVariant(3) << true << QJsonValue(3);
        QTest::newRow("shortint") << int(ftShortint) << 0 << QVariant(-2) << true << QJsonValue(-2);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the test shows that
        // large integers are written as 64-bit integers.
        QTest::newRow("largeint") << int(ftLargeint) << 0 << QVariant(9007199254740993LL) << true
                                  << QJsonValue(qint64(9007199254740993LL));
        QTest::newRow("float") << int(ftFloat) << 0 << QVariant(1.25) << true << QJsonValue(1.25);
        QTest::newRow("single") << int(ftSingle) << 0 << QVariant(0.5) << true << QJsonValue(0.5);
        // Four decimal places: 1.23456 -> 1.2346.
        QTest::newRow("currency") << int(ftCurrency) << 0 << QVariant(1.23456) << true
                                  << QJsonValue(1.2346);
        QTest::newRow("bcd") << int(ftBCD) << 0 << QVariant::fromValue(TBcd::FromString(u"123.45"))
                             << true << QJsonValue(123.45);
        QTest::newRow("fmtbcd") << int(ftFMTBcd) << 0
                                << QVariant::fromValue(TBcd::FromString(u"-0.5")) << true
                                << QJsonValue(-0.5);
        QTest::newRow("date") << int(ftDate) << 0 << QVariant(QDate(2024, 3, 5)) << true
                              << QJsonValue("2024-03-05");
        QTest::newRow("date-time") << int(ftDateTime) << 0 << QVariant(quando) << true
                                   << QJsonValue("2024-03-05T14:07:09.023-03:00");
        // Unlike date-time, a timestamp is written with a space, without milliseconds and without
        // a zone suffix.
        QTest::newRow("timestamp") << int(ftTimeStamp) << 0 << QVariant(quando) << true
                                   << QJsonValue("2024-03-05 14:07:09");
        QTest::newRow("memo") << int(ftMemo) << 0 << QVariant("linha\r\nduas") << true
                              << QJsonValue("linha\r\nduas");
        // An empty memo or wide string is written as a single space, while an empty ftString stays
        // "".
        QTest::newRow("empty memo") << int(ftMemo) << 0 << QVariant("") << true << QJsonValue(" ");
        QTest::newRow("empty wide string")
            << int(ftWideString) << 10 << QVariant("") << true << QJsonValue(" ");
        QTest::newRow("wide memo")
            << int(ftWideMemo) << 0 << QVariant("x") << true << QJsonValue("x");
        // Blob and graphic values are written as base64 text.
        QTest::newRow("blob") << int(ftBlob) << 0 << QVariant(QByteArray("abc")) << true
                              << QJsonValue("YWJj");
        QTest::newRow("long graphic") << int(ftGraphic) << 0 << QVariant(QByteArray(60, '\0'))
                                      << true << QJsonValue(base64Longo);
        // The rows from here on have temMembro false: these field types produce no member at all,
        // not even null.
        QTest::newRow("boolean") << int(ftBoolean) << 0 << QVariant(true) << false << QJsonValue();
        QTest::newRow("time") << int(ftTime) << 0 << QVariant(QTime(1, 2)) << false << QJsonValue();
        QTest::newRow("fixed char")
            << int(ftFixedChar) << 2 << QVariant("x") << false << QJsonValue();
        QTest::newRow("guid") << int(ftGuid) << 38
                              << QVariant("{6F9619FF-8B86-D011-B42D-00C04FC964FF}") << false
                              << QJsonValue();
        QTest::newRow("word") << int(ftWord) << 0 << QVariant(9) << false << QJsonValue();
        QTest::newRow("byte") << int(ftByte) << 0 << QVariant(9) << false << QJsonValue();
        QTest::newRow("long word") << int(ftLongWord) << 0 << QVariant(9) << false << QJsonValue();
        QTest::newRow("extended") << int(ftExtended) << 0 << QVariant(1.5) << false << QJsonValue();
        QTest::newRow("bytes") << int(ftBytes) << 4 << QVariant(QByteArray("ab")) << false
                               << QJsonValue();
    }
    void membroPorTipoDeCampo()
    {
        QFETCH(int, tipo);
        QFETCH(int, tamanho);
        QFETCH(QVariant, valor);
        QFETCH(bool, temMembro);
        QFETCH(QJsonValue, esperado);
        TClientDataSet ds;
        // The field is named CAMPO, and the expected member is "campo", which shows the name is
        // lowercased.
        ds.FieldDefs().Add(QStringLiteral("CAMPO"), TFieldType(tipo), tamanho);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("CAMPO"))->SetValue(valor);
        ds.Post();

        QJsonObject linha;
        // With the third argument true, null fields are kept as JSON null; nulos shows that false
        // leaves them out.
        QCOMPARE(RegistroParaJSON(&ds, &linha, true), 1);
        if (temMembro)
            QCOMPARE(linha, (QJsonObject{{"campo", esperado}}));
        else
            QVERIFY(linha.isEmpty());
    }

    void nulos()
    {
        auto ds = TresLinhas();
        // Moves to Carla, the only row with a null VALOR.
        ds->Last();
        QJsonObject comNulos;
        QCOMPARE(RegistroParaJSON(ds.get(), &comNulos, true), 2);
        QCOMPARE(comNulos, kCarla);
        QJsonObject semNulos;
        QCOMPARE(RegistroParaJSON(ds.get(), &semNulos, false), 2);
        QVERIFY(!semNulos.contains("valor"));

        try {
            // A null target object is rejected with EErroJSON and this exact message.
            RegistroParaJSON(ds.get(), nullptr, true);
            QFAIL("no exception");
        } catch (const EErroJSON &e) {
            QCOMPARE(e.Message(), QStringLiteral("Error Message, not init JSONOject "));
        }
    }

    void todasAsLinhas()
    {
        auto ds = TresLinhas();
        // Starting on row 2 lets the test check that the conversion walks every row and then
        // restores the position and re-enables controls.
        ds->SetRecNo(2);
        QCOMPARE(DataSetParaJSONArray(ds.get()), QJsonValue(QJsonArray{kAna, kBruno, kCarla}));
        QCOMPARE(ds->RecNo(), 2);
        QVERIFY(!ds->ControlsDisabled());

        // When a name is given, the array is wrapped in an object under that name, and the text is
        // compact, with no newlines.
        const QString texto = DataSetParaJSON(ds.get(), QStringLiteral("linhas"));
        QVERIFY(!texto.contains(u'\n'));
        QCOMPARE(Json(texto),
                 QJsonValue(QJsonObject{{"linhas", QJsonArray{kAna, kBruno, kCarla}}}));
        QCOMPARE(ds->RecNo(), 2);
    }

    void somenteLinhaAtual()
    {
        auto ds = TresLinhas();
        ds->SetRecNo(2);
        // The third argument true writes only the current row; an empty name gives a bare array.
        QCOMPARE(Json(DataSetParaJSON(ds.get(), QString(), true)), QJsonValue(QJsonArray{kBruno}));
        QCOMPARE(ds->RecNo(), 2);
        QVERIFY(!ds->ControlsDisabled());
    }

    // An empty dataset still gives one object, with every field set to null, and not an empty
    // array.
    void vazioDaUmObjetoDeNulos()
    {
        auto ds = TresLinhas();
        ds->EmptyDataSet();
        QCOMPARE(DataSetParaJSONArray(ds.get()),
                 QJsonValue(QJsonArray{QJsonObject{
                     {"codigo", QJsonValue()}, {"nome", QJsonValue()}, {"valor", QJsonValue()}}}));
    }

    void campoDataSetDoModelo()
    {
        auto ds = TresLinhas();
        ds->SetRecNo(3);
        TComDados m;
        m.antes = QStringLiteral("a");
        m.dados = ds.get();
        // SomenteLinhaDataSet reaches only a dataset given directly.
        const QJsonObject j = ToJson(&m, nullptr, true).toObject();
        // A dataset held by a model is embedded as JSON text, a string, so Json parses it back. It
        // holds every row even though the current row is 3 and the flag is set.
        QVERIFY(j.value("dados").isString());
        QCOMPARE(Json(j.value("dados").toString()), QJsonValue(QJsonArray{kAna, kBruno, kCarla}));
        QCOMPARE(ds->RecNo(), 3);

        // Given directly, the same dataset with the flag set yields only the current row, Carla.
        QCOMPARE(Json(ToJson(ds.get(), nullptr, true).toString()), QJsonValue(QJsonArray{kCarla}));

        // A dataset with no fields gives the text "[{}]", and a null pointer gives JSON null.
        TClientDataSet semCampos;
        m.dados = &semCampos;
        QCOMPARE(ToJson(&m).toObject().value("dados"), QJsonValue("[{}]"));
        m.dados = nullptr;
        QCOMPARE(ToJson(&m).toObject().value("dados"), QJsonValue());

        TDataSetDescendente descendente;
        m.dados = &descendente;
        // A descendant class is written through its own properties, as an object, and not as rows.
        QCOMPARE(ToJson(&m).toObject().value("dados"), QJsonValue(QJsonObject{{"Marca", "d"}}));
    }

    void campoDataSetNaoELidoDeVolta()
    {
        auto ds = TresLinhas();
        TComDados origem;
        origem.antes = QStringLiteral("a1");
        origem.dados = ds.get();
        origem.depois = QStringLiteral("d1");
        const QJsonObject j = ToJson(&origem).toObject();

        TComDados destino;
        destino.depois = QStringLiteral("d0");
        // Reading stops at the dataset member: antes is read, dados stays null, and depois keeps
        // "d0" instead of "d1".
        FromJson(&destino, j);
        QCOMPARE(destino.antes, QStringLiteral("a1"));
        QCOMPARE(destino.dados, nullptr);
        QCOMPARE(destino.depois, QStringLiteral("d0"));
    }

    void leLinhasNoDataSet()
    {
        // Numbers keep their point whatever the decimal separator.
        QCOMPARE(FormatSettings().DecimalSeparator, QChar(u','));
        // The dataset starts with one row (CODIGO 99). The expected count of 2 shows that reading
        // replaces the existing rows.
        TClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftWideString, 20);
        ds.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        ds.FieldDefs().Add(QStringLiteral("PRECO"), ftBCD);
        ds.FieldDefs().Add(QStringLiteral("QUANDO"), ftDateTime);
        ds.FieldDefs().Add(QStringLiteral("DIA"), ftDate);
        ds.FieldDefs().Add(QStringLiteral("ATIVO"), ftBoolean);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(99);
        ds.Post();

        // Row 1 has an unknown member, "extra", which is ignored. Row 2 gives VALOR as text with a
        // comma and omits several fields. Row 3 names no field except a null NOME, so no row is
        // added for it.
        const QString texto = QStringLiteral(
            R"([{"codigo":1,"nome":"Ana","valor":12.5,"preco":0.1,)"
            R"("quando":"2024-03-05T17:07:09.023Z","dia":"2024-03-05","ativo":true,"extra":"x"},)"
            R"({"codigo":2,"nome":null,"valor":"3,25","quando":"2024-03-05T14:07:09.023-03:00"},)"
            R"({"outro":1,"nome":null}])");
        FromJson(&ds, texto);
        QCOMPARE(ds.RecordCount(), 2);
        ds.First();
        QCOMPARE(ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 1);
        QCOMPARE(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ana"));
        QCOMPARE(ds.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 12.5);
        QCOMPARE(ds.FieldByName(QStringLiteral("PRECO"))->AsBCD(), TBcd::FromString(u"0.1"));
        // 17:07:09Z is read as 14:07:09 local under the BRT3 zone, the same instant as row 2's
        // -03:00 time.
        QCOMPARE(ds.FieldByName(QStringLiteral("QUANDO"))->AsDateTime(),
                 QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 23)));
        QCOMPARE(ds.FieldByName(QStringLiteral("DIA"))->AsDateTime().date(), QDate(2024, 3, 5));
        QCOMPARE(ds.FieldByName(QStringLiteral("ATIVO"))->AsBoolean(), true);
        ds.Next();
        QCOMPARE(ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 2);
        QVERIFY(ds.FieldByName(QStringLiteral("NOME"))->IsNull());
        // The text "3,25" is read with the current comma decimal separator, giving 3.25.
        QCOMPARE(ds.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 3.25);
        QCOMPARE(ds.FieldByName(QStringLiteral("QUANDO"))->AsDateTime(),
                 QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 23)));
    }

    void idaEVolta()
    {
        auto origem = TresLinhas();
        TClientDataSet destino;
        destino.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        destino.FieldDefs().Add(QStringLiteral("NOME"), ftWideString, 40);
        destino.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        destino.CreateDataSet();
        // The text produced from one dataset reads into another with the same field definitions
        // and gives the same three rows back.
        QVERIFY(DesserializaClientDataSet(&destino, DataSetParaJSON(origem.get())));
        QCOMPARE(DataSetParaJSONArray(&destino), QJsonValue(QJsonArray{kAna, kBruno, kCarla}));
    }

    void textoVazioOuSemLinhas_data()
    {
        QTest::addColumn<QJsonValue>("json");
        // Each row is input that yields no rows: an empty array of objects, blank text, null,
        // objects naming no field, and objects holding only nulls.
        QTest::newRow("empty object array") << QJsonValue("[{}]");
        QTest::newRow("with blanks") << QJsonValue(" [ {\n} ] ");
        QTest::newRow("blank") << QJsonValue("   ");
        QTest::newRow("null") << QJsonValue();
        QTest::newRow("rows naming no field") << QJsonValue(QJsonArray{QJsonObject{{"x", 1}}});
        QTest::newRow("rows of nulls")
            << QJsonValue(QJsonArray{QJsonObject{{"codigo", QJsonValue()}}});
    }
    void textoVazioOuSemLinhas()
    {
        QFETCH(QJsonValue, json);
        auto ds = TresLinhas();
        // A filter and a pending edit are set up first to show that a successful read clears both.
        ds->SetFilter(QStringLiteral("CODIGO = 1"));
        ds->SetFiltered(true);
        ds->First();
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("mudou"));
        // Success means browse state, no filter and no rows; the edit to NOME is not kept.
        QVERIFY(DesserializaClientDataSet(ds.get(), json));
        QCOMPARE(ds->State(), dsBrowse);
        QVERIFY(!ds->Filtered());
        QVERIFY(ds->IsEmpty());
    }

    // Whatever does not read (a text that is no array of objects, a member
    // that does not fit its field in a later row) leaves the dataset as it
    // was: its rows, its filter, the row being edited; no half-built row
    // waits in insert state for a Post.
    void oQueNaoSeLeDeixaODataSetComoEstava_data()
    {
        QTest::addColumn<QJsonValue>("json");
        // The first element fits and the second does not, so the row already appended has to be
        // undone as well.
        QTest::newRow("member that does not fit")
            << Json(R"([{"codigo":7,"nome":"Davi"},{"codigo":"oito","nome":"Eva"}])");
        // A string holding an object, not an array, fails the same way.
        QTest::newRow("not an array") << QJsonValue(R"({"codigo":7})");
        QTest::newRow("element not an object") << Json(R"([{"codigo":7},5])");
    }
    void oQueNaoSeLeDeixaODataSetComoEstava()
    {
        QFETCH(QJsonValue, json);
        auto ds = TresLinhas();
        ds->SetFilter(QStringLiteral("CODIGO > 1"));
        ds->SetFiltered(true);
        ds->First();
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("mudou"));
        // Any std::exception counts as the failure, since the exception type differs by case.
        bool falhou = false;
        try {
            DesserializaClientDataSet(ds.get(), json);
        } catch (const std::exception &) {
            falhou = true;
        }
        QVERIFY(falhou);
        // The dataset is still in edit on the filtered row, so the earlier state survived the
        // failed read.
        QCOMPARE(ds->State(), dsEdit);
        QVERIFY(ds->Filtered());
        // Cancelling drops the "mudou" edit; with the filter off, a zero ChangeCount and the three
        // original rows show nothing was added.
        ds->Cancel();
        ds->SetFiltered(false);
        QCOMPARE(ds->ChangeCount(), 0);
        QCOMPARE(DataSetParaJSONArray(ds.get()), QJsonValue(QJsonArray{kAna, kBruno, kCarla}));
    }

    void naoEArray()
    {
        auto ds = TresLinhas();
        TSuperRttiContext ctx;
        QVariant valor = QVariant::fromValue(ds.get());
        // Reading into a dataset through the RTTI context needs an array; a string holding an
        // object raises EErroJSON.
        QVERIFY_THROWS_EXCEPTION(EErroJSON,
                                 ctx.FromJson(valor.metaType(), QJsonValue("{\"a\":1}"), valor));
    }

    void dataSetSemCamposNaoLeNada()
    {
        TClientDataSet ds;
        TSuperRttiContext ctx;
        QVariant valor = QVariant::fromValue(&ds);
        // A dataset with no fields reports success but takes nothing: it gets no fields and stays
        // inactive.
        QVERIFY(ctx.FromJson(valor.metaType(), Json(R"([{"a":1}])"), valor));
        QCOMPARE(ds.FieldCount(), 0);
        QVERIFY(!ds.Active());
    }

    void jsonParaDataSetSemDefinicoes()
    {
        TClientDataSet ds;
        // Without definitions the field types come from the values. The first row decides them, as
        // saldo becomes float from 1.5 even though row 2 holds 2. The names keep the JSON case.
        JSONParaDataSet(&ds,
                        QStringLiteral(R"([{"codigo":1,"nome":"Ana","saldo":1.5,)"
                                       R"("ativo":true,"extra":{"a":1}},)"
                                       R"({"codigo":2,"nome":"Bruno","saldo":2,"ativo":false}])"));
        QCOMPARE(ds.RecordCount(), 2);
        // Integers become ftLargeint, strings become wide strings of at least 255 characters,
        // booleans become ftBoolean, and an object becomes a wide memo.
        QCOMPARE(ds.FieldByName(QStringLiteral("codigo"))->DataType(), ftLargeint);
        QCOMPARE(ds.FieldByName(QStringLiteral("nome"))->DataType(), ftWideString);
        QVERIFY(ds.FieldByName(QStringLiteral("nome"))->Size() >= 255);
        QCOMPARE(ds.FieldByName(QStringLiteral("saldo"))->DataType(), ftFloat);
        QCOMPARE(ds.FieldByName(QStringLiteral("ativo"))->DataType(), ftBoolean);
        QCOMPARE(ds.FieldByName(QStringLiteral("extra"))->DataType(), ftWideMemo);
        ds.First();
        QCOMPARE(ds.FieldByName(QStringLiteral("saldo"))->AsFloat(), 1.5);
        QCOMPARE(ds.FieldByName(QStringLiteral("ativo"))->AsBoolean(), true);
        // A nested object is stored as its compact JSON text.
        QCOMPARE(ds.FieldByName(QStringLiteral("extra"))->AsString(), QStringLiteral("{\"a\":1}"));
        ds.Next();
        QCOMPARE(ds.FieldByName(QStringLiteral("codigo"))->AsLargeInt(), 2);
        QCOMPARE(ds.FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("Bruno"));
        QCOMPARE(ds.FieldByName(QStringLiteral("saldo"))->AsFloat(), 2.0);
        // A member missing from a row leaves that field null.
        QVERIFY(ds.FieldByName(QStringLiteral("extra"))->IsNull());
    }

    void jsonParaDataSetComDefinicoes()
    {
        TFieldDefs defs;
        defs.Add(QStringLiteral("CODIGO"), ftInteger);
        defs.Add(QStringLiteral("NOME"), ftString, 3);
        TClientDataSet ds;
        // With definitions, only the defined fields are created. The uppercase names match the
        // lowercase members, the unknown "x" is ignored, and the three-character string cuts
        // "Carlos" to "Car".
        JSONParaDataSet(&ds, QStringLiteral(R"([{"codigo":7,"nome":"Carlos","x":1}])"), &defs);
        QCOMPARE(ds.FieldCount(), 2);
        QCOMPARE(ds.RecordCount(), 1);
        QCOMPARE(ds.FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 7);
        QCOMPARE(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Car"));
    }

    void jsonParaDataSetTextoVazioOuInvalido()
    {
        auto ds = TresLinhas();
        // Empty text leaves the dataset untouched; an object, or an array holding a non-object,
        // raises EErroJSON.
        JSONParaDataSet(ds.get(), QString());
        QCOMPARE(ds->RecordCount(), 3);
        QCOMPARE(ds->FieldCount(), 3);
        QVERIFY_THROWS_EXCEPTION(EErroJSON, JSONParaDataSet(ds.get(), QStringLiteral("{\"a\":1}")));
        QVERIFY_THROWS_EXCEPTION(EErroJSON, JSONParaDataSet(ds.get(), QStringLiteral("[1]")));
    }

    void mensagemDeTabela()
    {
        std::unique_ptr<TClientDataSet> ds;
        QString tabela;
        QString acao = QStringLiteral("antes");
        QString where = QStringLiteral("antes");
        // The message carries the table, the action, the where clause and the rows. The function
        // creates the dataset through the unique_ptr and fills the three strings.
        MensagemJSONParaDataSet(QStringLiteral(R"({"tabela":"GER_X","acao":"I",)"
                                               R"("where":"EMPRESA = 1",)"
                                               R"("dataset":[{"nome":"João"},{"nome":"Zé"}]})"),
                                ds, tabela, acao, where);
        QCOMPARE(tabela, QStringLiteral("GER_X"));
        QCOMPARE(acao, QStringLiteral("I"));
        QCOMPARE(where, QStringLiteral("EMPRESA = 1"));
        QVERIFY(ds);
        QCOMPARE(ds->RecordCount(), 2);
        ds->First();
        // The test expects the "ã" in "João" to come back as "?".
        QCOMPARE(ds->FieldByName(QStringLiteral("nome"))->AsString(), QStringLiteral("Jo?o"));

        // A message without acao or where resets both to empty strings instead of keeping the
        // earlier values.
        MensagemJSONParaDataSet(QStringLiteral(R"({"tabela":"T","dataset":[{"a":1}]})"), ds, tabela,
                                acao, where);
        QCOMPARE(acao, QString());
        QCOMPARE(where, QString());
    }

    void mensagemSemTabelaOuSemLinhas_data()
    {
        QTest::addColumn<QString>("json");
        // Each row lacks something required: the table, the rows, or an enclosing object.
        QTest::newRow("no table") << R"({"dataset":[{"a":1}]})";
        QTest::newRow("no rows") << R"({"tabela":"T"})";
        QTest::newRow("not an object") << R"([1])";
    }
    void mensagemSemTabelaOuSemLinhas()
    {
        QFETCH(QString, json);
        std::unique_ptr<TClientDataSet> ds;
        QString tabela, acao, where;
        // Each case raises EErroJSON and leaves the unique_ptr empty, with no dataset created.
        QVERIFY_THROWS_EXCEPTION(EErroJSON, MensagemJSONParaDataSet(json, ds, tabela, acao, where));
        QVERIFY(!ds);
    }
};

OMBRIL_TEST(TestDataSetJson)
#include "tst_DataSetJson.moc"
