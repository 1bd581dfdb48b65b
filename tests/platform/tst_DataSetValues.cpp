#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "SettingsGuard.h"
#include "TBcd.h"
#include "TDataSet.h"
#include "TField.h"
#include "TParams.h"
#include "TestRegistry.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QTest>

#include <limits>

class TestDataSetValues : public QObject
{
    Q_OBJECT
private slots:
    void bcdText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("plain") << "123.45" << true << "123.45"
                               << "123.45";
        QTest::newRow("trailing zeros kept") << "1.500" << true << "1.500"
                                             << "1.5";
        QTest::newRow("negative fraction") << "-0.05" << true << "-0.05"
                                           << "-0.05";
        QTest::newRow("integer") << "  42 " << true << "42"
                                 << "42";
        QTest::newRow("leading point") << ".5" << true << "0.5"
                                       << "0.5";
        QTest::newRow("zero fraction trims to integer") << "7.00" << true << "7.00"
                                                        << "7";
        QTest::newRow("38 digits") << "12345678901234567890.123456789012345678" << true
                                   << "12345678901234567890.123456789012345678"
                                   << "12345678901234567890.123456789012345678";
        QTest::newRow("39 digits") << "123456789012345678901234567890123456789" << false << "0"
                                   << "0";
        QTest::newRow("two points") << "1.2.3" << false << "0"
                                    << "0";
        QTest::newRow("letters") << "12a" << false << "0"
                                 << "0";
        QTest::newRow("sign only") << "-" << false << "0"
                                   << "0";
    }
    void bcdText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, canonical);
        QFETCH(QString, trimmed);
        bool parsed = false;
        const TBcd b = TBcd::FromString(text, &parsed);
        QCOMPARE(parsed, ok);
        QCOMPARE(b.ToString(), canonical);
        QCOMPARE(b.ToString(u'.', true), trimmed);
    }

    void bcdArithmetic()
    {
        const TBcd a = TBcd::FromString(u"0.1");
        const TBcd b = TBcd::FromString(u"0.2");
        QCOMPARE((a + b).ToString(), QStringLiteral("0.3")); // exact, unlike doubles
        QVERIFY(a + b == TBcd::FromString(u"0.30"));
        QCOMPARE((TBcd::FromString(u"1.25") * TBcd::FromString(u"-4.2")).ToString(u'.', true),
                 QStringLiteral("-5.25"));
        QCOMPARE((TBcd::FromString(u"10") - TBcd::FromString(u"0.01")).ToString(),
                 QStringLiteral("9.99"));
        QVERIFY(TBcd::FromString(u"-1") < TBcd::FromString(u"0.5"));
        QVERIFY(TBcd::FromString(u"2.5") > TBcd::FromString(u"2.49999"));
        QVERIFY(TBcd::FromString(u"-2.5") < TBcd::FromString(u"-2.49999"));
        QCOMPARE(TBcd::FromString(u"2.345").Round(2).ToString(), QStringLiteral("2.35"));
        QCOMPARE(TBcd::FromString(u"-2.345").Round(2).ToString(), QStringLiteral("-2.35"));
        QCOMPARE(TBcd::FromString(u"2.344").Round(2).ToString(), QStringLiteral("2.34"));
        QCOMPARE(TBcd::FromString(u"2.5").Round(4).ToString(), QStringLiteral("2.5000"));
        QCOMPARE(TBcd::FromDouble(0.1).ToString(), QStringLiteral("0.1"));
        QCOMPARE(TBcd::FromDouble(1234.5678, 2).ToString(), QStringLiteral("1234.57"));
        QCOMPARE(TBcd::FromDouble(1e20).ToString(), QStringLiteral("100000000000000000000"));
        QCOMPARE(TBcd::FromString(u"1234.5").ToDouble(), 1234.5);
        QCOMPARE(TBcd::FromString(u"-99.99").ToInt64(), qint64(-99));
        const TBcd big = TBcd::FromString(u"99999999999999999999999999999999999999");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, big + TBcd(1));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, big * TBcd(2));
        QVERIFY(!big.FitsInt64());
        // Inside a QVariant the number compares by value.
        QCOMPARE(QVariant::fromValue(TBcd::FromString(u"1.5")),
                 QVariant::fromValue(TBcd::FromString(u"1.50")));
    }

    void floatText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 1.5 << "1,5";
        QTest::newRow("integral") << 3.0 << "3";
        QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0,3";
        QTest::newRow("negative") << -2.25 << "-2,25";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large") << 1e20 << "1E20";
        QTest::newRow("tiny") << 0.00001 << "1E-5";
        QTest::newRow("small stays plain") << 0.0001 << "0,0001";
    }
    void floatText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ValueConv::FloatToStr(value), text);
    }

    void valueText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << "05/03/2026";
        QTest::newRow("unset date") << QVariant(QDate()) << "";
        QTest::newRow("time") << QVariant(QTime(8, 5, 9)) << "08:05:09";
        QTest::newRow("unset time") << QVariant(QTime()) << "";
        QTest::newRow("date-time")
            << QVariant(QDateTime(QDate(2026, 3, 5), QTime(8, 5, 9))) << "05/03/2026 08:05:09";
        QTest::newRow("midnight shows the date only")
            << QVariant(QDateTime(QDate(2026, 3, 5), QTime(0, 0))) << "05/03/2026";
        QTest::newRow("unset date-time") << QVariant(QDateTime()) << "";
        QTest::newRow("boolean") << QVariant(true) << "True";
    }
    void valueText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(ValueConv::ToText(value), text);
    }

    void fieldConversions()
    {
        TDataSet ds;
        auto &d = ds.FieldDefs();
        d.Add(QStringLiteral("S"), ftString, 5);
        d.Add(QStringLiteral("I"), ftInteger);
        d.Add(QStringLiteral("L"), ftLargeint);
        d.Add(QStringLiteral("F"), ftFloat);
        d.Add(QStringLiteral("C"), ftCurrency);
        d.Add(QStringLiteral("B"), ftFMTBcd, 2);
        d.Add(QStringLiteral("D"), ftDate);
        d.Add(QStringLiteral("T"), ftTime);
        d.Add(QStringLiteral("DT"), ftDateTime);
        d.Add(QStringLiteral("TS"), ftTimeStamp);
        d.Add(QStringLiteral("BO"), ftBoolean);
        d.Add(QStringLiteral("M"), ftMemo);
        d.Add(QStringLiteral("BL"), ftBlob);
        ds.CreateDataSet();
        ds.Append();
        auto f = [&ds](const char *n) { return ds.FieldByName(QString::fromLatin1(n)); };

        // Nulls read as the empty value of each accessor.
        QVERIFY(f("I")->IsNull());
        QCOMPARE(f("I")->AsInteger(), 0);
        QCOMPARE(f("F")->AsFloat(), 0.0);
        QCOMPARE(f("S")->AsString(), QString());
        QVERIFY(!f("DT")->AsDateTime().isValid());
        QVERIFY(VarIsNull(f("S")->Value()));

        f("S")->SetAsString(QStringLiteral("abcdefgh"));
        QCOMPARE(f("S")->AsString(), QStringLiteral("abcde")); // cut to Size
        f("S")->SetAsString(QString());
        QVERIFY(!f("S")->IsNull()); // an empty text stays a text

        f("I")->SetAsString(QStringLiteral(" 42 "));
        QCOMPARE(f("I")->AsInteger(), 42);
        QCOMPARE(f("I")->AsString(), QStringLiteral("42"));
        f("I")->SetAsString(QString());
        QVERIFY(f("I")->IsNull());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f("I")->SetAsString(QStringLiteral("4x")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f("I")->SetAsLargeInt(qint64(1) << 40));
        f("I")->SetAsFloat(2.5); // rounds half to even
        QCOMPARE(f("I")->AsInteger(), 2);
        f("L")->SetAsLargeInt(qint64(1) << 40);
        QCOMPARE(f("L")->AsString(), QStringLiteral("1099511627776"));

        f("F")->SetAsString(QStringLiteral("1,25"));
        QCOMPARE(f("F")->AsFloat(), 1.25);
        QCOMPARE(f("F")->AsString(), QStringLiteral("1,25"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f("F")->SetAsString(QStringLiteral("1.25")));
        QCOMPARE(f("F")->AsInteger(), 1);
        f("C")->SetAsCurrency(10.1);
        QCOMPARE(f("C")->AsCurrency(), 10.1);

        f("B")->SetAsString(QStringLiteral("12,30"));
        QCOMPARE(f("B")->AsBCD(), TBcd::FromString(u"12.3"));
        QCOMPARE(f("B")->AsString(), QStringLiteral("12,3"));
        f("B")->SetAsFloat(0.1);
        QCOMPARE(f("B")->AsBCD().ToString(), QStringLiteral("0.1"));

        f("D")->SetAsString(QStringLiteral("31/12/2024"));
        QCOMPARE(f("D")->Value(), QVariant(QDate(2024, 12, 31)));
        QCOMPARE(f("D")->AsDateTime(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f("D")->SetAsString(QStringLiteral("31/02/2024")));
        f("T")->SetAsString(QStringLiteral("13:45:07"));
        QCOMPARE(f("T")->Value(), QVariant(QTime(13, 45, 7)));
        f("DT")->SetAsString(QStringLiteral("01/02/2024 08:30"));
        QCOMPARE(f("DT")->AsDateTime(), QDateTime(QDate(2024, 2, 1), QTime(8, 30)));
        QCOMPARE(f("DT")->AsString(), QStringLiteral("01/02/2024 08:30:00"));
        f("TS")->SetAsDateTime(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        QCOMPARE(f("TS")->AsString(), QStringLiteral("01/02/2024"));
        f("TS")->SetAsString(QStringLiteral("2024-03-04T05:06:07.089"));
        QCOMPARE(f("TS")->AsDateTime(), QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7, 89)));

        f("BO")->SetAsString(QStringLiteral("true"));
        QVERIFY(f("BO")->AsBoolean());
        QCOMPARE(f("BO")->AsString(), QStringLiteral("True"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f("BO")->SetAsString(QStringLiteral("talvez")));

        f("M")->SetAsString(QStringLiteral("texto longo ção"));
        QCOMPARE(f("M")->AsString(), QStringLiteral("texto longo ção"));
        f("BL")->SetAsBytes(QByteArray("\x00\x01\xff", 3));
        QCOMPARE(f("BL")->AsBytes(), QByteArray("\x00\x01\xff", 3));

        // Values of any type go through the field's type.
        f("I")->SetValue(QStringLiteral("7"));
        QCOMPARE(f("I")->Value(), QVariant(7));
        f("I")->SetValue(VarUnassigned());
        QVERIFY(f("I")->IsNull());

        QCOMPARE(f("S")->ClassName(), QStringLiteral("TStringField"));
        QCOMPARE(f("TS")->ClassName(), QStringLiteral("TSQLTimeStampField"));
        QCOMPARE(f("BO")->ClassName(), QStringLiteral("TBooleanField"));
        QCOMPARE(f("B")->ClassName(), QStringLiteral("TFMTBCDField"));
    }

    void displayText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("float grouped") << int(ftFloat) << QVariant(1234567.891) << "###,###,##0.000"
                                       << "1.234.567,891";
        QTest::newRow("bcd two places") << int(ftFMTBcd) << QVariant(12.5) << "###,##0.00"
                                        << "12,50";
        QTest::newRow("integer as year-month") << int(ftInteger) << QVariant(202603) << "0000/00"
                                               << "2026/03";
        QTest::newRow("no format") << int(ftFloat) << QVariant(2.5) << ""
                                   << "2,5";
        QTest::newRow("null under a format") << int(ftFloat) << QVariant() << "#,##0.00"
                                             << "";
        QTest::newRow("text ignores the format") << int(ftString) << QVariant("abc") << "0.00"
                                                 << "abc";
    }
    void displayText()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("V"), TFieldType(type), type == ftString ? 10 : 2);
        ds.CreateDataSet();
        ds.Append();
        TField *v = ds.FieldByName(QStringLiteral("V"));
        v->SetValue(value);
        v->SetDisplayFormat(format);
        QCOMPARE(v->DisplayText(), shown);
    }

    void getTextHandlerReplacesTheDisplay()
    {
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("V"), ftFloat);
        ds.CreateDataSet();
        ds.Append();
        TField *v = ds.FieldByName(QStringLiteral("V"));
        v->SetDisplayFormat(QStringLiteral("0.00"));
        int calls = 0;
        v->OnGetText = [&calls](TField *f, QString &text, bool display) {
            ++calls;
            QVERIFY(display);
            QVERIFY(text.isEmpty());
            text = f->IsNull() ? QStringLiteral("nada") : QStringLiteral("<%1>").arg(f->AsFloat());
        };
        QCOMPARE(v->DisplayText(), QStringLiteral("nada"));
        v->SetAsFloat(3);
        QCOMPARE(v->DisplayText(), QStringLiteral("<3>"));
        QCOMPARE(calls, 2);
        // The stored value and its plain text are not the handler's.
        QCOMPARE(v->AsString(), QStringLiteral("3"));
        v->OnGetText = [](TField *, QString &, bool) {
            throw EDatabaseError(QStringLiteral("sem estoque"));
        };
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, v->DisplayText());
    }

    void decimalSeparatorFollowsSettings()
    {
        const TSettingsGuard guard;
        FormatSettings().DecimalSeparator = u'.';
        QCOMPARE(ValueConv::FloatToStr(1.5), QStringLiteral("1.5"));
        double d = 0;
        QVERIFY(ValueConv::TryStrToFloat(QStringLiteral("1.5"), &d));
        QCOMPARE(d, 1.5);
        QVERIFY(!ValueConv::TryStrToFloat(QStringLiteral("1,5"), &d));
    }

    void params()
    {
        TParams p;
        TParam *a = p.Add(QStringLiteral("EMPRESA"));
        a->SetAsInteger(5);
        QCOMPARE(a->DataType(), ftInteger);
        a->SetValue(QStringLiteral("7"));
        QCOMPARE(a->Value(), QVariant(7)); // keeps its type
        TParam *b = p.CreateParam(ftDateTime, QStringLiteral("DataIni"), ptInput);
        b->SetValue(QStringLiteral("01/01/1900"));
        QCOMPARE(b->AsDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        QVERIFY(VarIsNull(p.Add(QStringLiteral("X"))->Value()));
        QCOMPARE(p.ParamByName(QStringLiteral("dataini")), b);
        QVERIFY(p.FindParam(QStringLiteral("NADA")) == nullptr);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, p.ParamByName(QStringLiteral("NADA")));
        TParams copy = p;
        copy.ParamByName(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        QCOMPARE(p.ParamByName(QStringLiteral("EMPRESA"))->AsInteger(), 7);
        TParam *u = p.Add(QStringLiteral("U"));
        u->SetValue(2.5); // an untyped parameter takes the value's type
        QCOMPARE(u->DataType(), ftFloat);
    }

    void parseSQL_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two") << "select * from T where A = :A and B = :B" << QStringList{"A", "B"};
        QTest::newRow("repeated once") << "where A = :X or B = :x" << QStringList{"X"};
        QTest::newRow("in quotes") << "where H = '10:30' and N = :N" << QStringList{"N"};
        QTest::newRow("doubled quote") << "where S = 'it''s :no' and Y = :Y" << QStringList{"Y"};
        QTest::newRow("line comment")
            << "select 1 -- :no\n from T where Z = :Z" << QStringList{"Z"};
        QTest::newRow("block comment") << "select /* :no */ :SIM from dual" << QStringList{"SIM"};
        QTest::newRow("cast and assignment") << "select a::text, :P from t" << QStringList{"P"};
        QTest::newRow("in parenthesis") << "where (A = :A)" << QStringList{"A"};
        QTest::newRow("quoted identifier") << "select \":X\" from t" << QStringList{};
    }
    void parseSQL()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(TParams::ParseSQL(sql), names);
    }

    void updateFromSQLKeepsValues()
    {
        TParams p;
        p.UpdateFromSQL(QStringLiteral("where A = :A"));
        p.ParamByName(QStringLiteral("A"))->SetAsInteger(3);
        p.UpdateFromSQL(QStringLiteral("where B = :B and A = :A"));
        QCOMPARE(p.Count(), 2);
        QCOMPARE(p[0]->Name(), QStringLiteral("B"));
        QCOMPARE(p.ParamByName(QStringLiteral("A"))->AsInteger(), 3);
        p.UpdateFromSQL(QStringLiteral("select 1"));
        QCOMPARE(p.Count(), 0);
    }

    void looseComparison_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("comparable");
        QTest::newRow("int and double") << QVariant(2) << QVariant(2.5) << -1 << true;
        QTest::newRow("bcd and int")
            << QVariant::fromValue(TBcd::FromString(u"2.0")) << QVariant(2) << 0 << true;
        QTest::newRow("text number and int") << QVariant("10") << QVariant(9) << 1 << true;
        QTest::newRow("text is not a number") << QVariant("abc") << QVariant(9) << 1 << true;
        QTest::newRow("date and text")
            << QVariant(QDate(2024, 1, 2)) << QVariant("02/01/2024") << 0 << true;
        QTest::newRow("date and bad text")
            << QVariant(QDate(2024, 1, 2)) << QVariant("xx") << 0 << false;
        QTest::newRow("date and date-time")
            << QVariant(QDate(2024, 1, 2)) << QVariant(QDateTime(QDate(2024, 1, 2), QTime(10, 0)))
            << -1 << true;
        QTest::newRow("null") << VarNull() << QVariant(1) << 0 << false;
        // Floats in one total order: NaN after every number, equal to itself.
        const QVariant nan(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("NaN after a number") << nan << QVariant(5) << 1 << true;
        QTest::newRow("NaN and NaN") << nan << nan << 0 << true;
    }
    void looseComparison()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, expected);
        QFETCH(bool, comparable);
        bool ok = true;
        QCOMPARE(ValueConv::CompareLoose(a, b, false, &ok), expected);
        QCOMPARE(ok, comparable);
    }
};

OMBRIL_TEST(TestDataSetValues)
#include "tst_DataSetValues.moc"
