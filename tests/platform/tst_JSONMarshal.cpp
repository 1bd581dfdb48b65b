#include "JsonValueText.h"
#include "TBcd.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TJSONMarshal.h"
#include "TJSONUnMarshal.h"
#include "TSQLDataSet.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <stdexcept>

// Objects as they cross a server-method call: to JSON and back to a new
// object of the same kind.

class TestJSONMarshal : public QObject
{
    Q_OBJECT
private slots:
    void jsonValuesAsText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("texto") << "\"Peça\"";
        QTest::newRow("número") << "12.5";
        QTest::newRow("lógico") << "true";
        QTest::newRow("nulo") << "null";
        QTest::newRow("objeto") << "{\"a\":[1,2]}";
    }
    void jsonValuesAsText()
    {
        QFETCH(QString, texto);
        QCOMPARE(JsonValueToText(JsonValueFromText(texto)), texto);
    }
    void badJsonTextIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, JsonValueFromText(QStringLiteral("1, 2")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, JsonValueFromText(QStringLiteral("{")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, JsonValueFromText(QString()));
    }

    void statementDataSetKeepsTextAndTypedParameters()
    {
        TSQLDataSet sds;
        sds.setObjectName(QStringLiteral("sdsGrava"));
        sds.SetCommandText(QStringLiteral(
            "update T set N = :N, V = :V, D = :D, Q = :Q, F = :F, B = :B, Z = :Z where ID = :ID"));
        sds.Params().ParamByName(QStringLiteral("N"))->SetAsString(QStringLiteral("O'Brien ção"));
        sds.Params().ParamByName(QStringLiteral("V"))->SetAsFMTBCD(TBcd::FromString(u"1234.56"));
        sds.Params()
            .ParamByName(QStringLiteral("D"))
            ->SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 16)));
        sds.Params().ParamByName(QStringLiteral("Q"))->SetAsInteger(-7);
        sds.Params().ParamByName(QStringLiteral("F"))->SetAsFloat(0.25);
        sds.Params().ParamByName(QStringLiteral("B"))->SetAsBytes(QByteArray("\x00\xff", 2));
        sds.Params().ParamByName(QStringLiteral("Z"))->SetDataType(ftDate); // null, typed
        sds.Params().ParamByName(QStringLiteral("ID"))->SetAsLargeInt(9000000000LL);

        const QJsonValue json = TJSONMarshal().Marshal(&sds);
        QCOMPARE(json.toObject().value(QStringLiteral("type")).toString(),
                 QStringLiteral("TSQLDataSet"));
        std::unique_ptr<QObject> back = TJSONUnMarshal().Unmarshal(json);
        auto *copia = qobject_cast<TSQLDataSet *>(back.get());
        QVERIFY(copia);
        QCOMPARE(copia->objectName(), QStringLiteral("sdsGrava"));
        QCOMPARE(copia->CommandText(), sds.CommandText());
        QCOMPARE(copia->Params().Count(), 8);
        for (int i = 0; i < sds.Params().Count(); ++i) {
            const TParam *a = sds.Params()[i];
            const TParam *b = copia->Params()[i];
            QCOMPARE(b->Name(), a->Name());
            QCOMPARE(b->DataType(), a->DataType());
            QCOMPARE(b->IsNull(), a->IsNull());
            QCOMPARE(b->RawValue(), a->RawValue());
        }
    }

    void connectionLeavesItsSecretsBehind()
    {
        TDataSnapConnection conn;
        conn.setObjectName(QStringLiteral("SQLConnection"));
        conn.SetConnectionName(QStringLiteral("DATASNAPCONNECTION"));
        conn.Params().Add(QStringLiteral("HostName=servidor"));
        conn.Params().Add(QStringLiteral("Filters={\"PC1\":{\"Key\":\"segredo-da-chave\"}}"));
        conn.Params().Add(QStringLiteral("DSAuthenticationUser=VORN"));
        conn.Params().Add(QStringLiteral("DSAuthenticationPassword=senha-secreta"));
        const QString texto = JsonValueToText(TJSONMarshal().Marshal(&conn));
        QVERIFY(!texto.contains(QLatin1String("segredo-da-chave")));
        QVERIFY(!texto.contains(QLatin1String("senha-secreta")));

        std::unique_ptr<QObject> back = TJSONUnMarshal().Unmarshal(JsonValueFromText(texto));
        auto *copia = qobject_cast<TDataSnapConnection *>(back.get());
        QVERIFY(copia);
        QVERIFY(!copia->Connected());
        QCOMPARE(copia->ConnectionName(), QStringLiteral("DATASNAPCONNECTION"));
        QCOMPARE(copia->Params().Items(),
                 (QStringList{"HostName=servidor", "DSAuthenticationUser=VORN"}));
    }

    void plainObjectCarriesItsPropertiesAndType()
    {
        QObject o;
        o.setObjectName(QStringLiteral("apl"));
        o.setProperty("Empresa", 3);
        o.setProperty("Usuario", QStringLiteral("ANA"));
        std::unique_ptr<QObject> back = TJSONUnMarshal().Unmarshal(TJSONMarshal().Marshal(&o));
        QCOMPARE(back->objectName(), QStringLiteral("apl"));
        QCOMPARE(back->property("jsonType").toString(), QStringLiteral("QObject"));
        QCOMPARE(back->property("Empresa").toInt(), 3);
        QCOMPARE(back->property("Usuario").toString(), QStringLiteral("ANA"));

        QVERIFY(TJSONMarshal().Marshal(nullptr).isNull());
        QVERIFY(TJSONUnMarshal().Unmarshal(QJsonValue(QJsonValue::Null)) == nullptr);
    }

    void valuesThatAreNoMarshalledObjectAreRefused_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("texto") << "\"x\"";
        QTest::newRow("sem tipo") << "{\"fields\":{}}";
        QTest::newRow("sem campos") << "{\"type\":\"TSQLDataSet\"}";
        QTest::newRow("tipo de parâmetro desconhecido")
            << "{\"type\":\"TSQLDataSet\",\"fields\":{\"Params\":[{\"Name\":\"A\","
               "\"DataType\":\"ftNada\"}]}}";
    }
    void valuesThatAreNoMarshalledObjectAreRefused()
    {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(TDBXError, TJSONUnMarshal().Unmarshal(JsonValueFromText(texto)));
    }
};

OMBRIL_TEST(TestJSONMarshal)
#include "tst_JSONMarshal.moc"
