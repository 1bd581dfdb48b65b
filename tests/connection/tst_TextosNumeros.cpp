#include "EConvertError.h"
#include "FormatSettings.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"
#include "TrevaskUtilsGerais.h"

#include <QTest>

class TestTextos : public QObject
{
    Q_OBJECT
private slots:
    void substituiTexto_data()
    {
        QTest::addColumn<QString>("antigo");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("no overlap, left to right") << "aa"
                                                   << "b"
                                                   << "aaa"
                                                   << "ba";
        QTest::newRow("absent") << "x"
                                << "y"
                                << "abc"
                                << "abc";
        QTest::newRow("new text holds the old") << "a"
                                                << "aa"
                                                << "aba"
                                                << "aabaa";
        QTest::newRow("empty old text") << ""
                                        << "x"
                                        << "abc"
                                        << "abc";
        QTest::newRow("case-sensitive") << "A"
                                        << "b"
                                        << "aA"
                                        << "ab";
        QTest::newRow("removal") << "'"
                                 << ""
                                 << "d'Ávila'"
                                 << "dÁvila";
    }
    void substituiTexto()
    {
        QFETCH(QString, antigo);
        QFETCH(QString, novo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        SubstituiTexto(antigo, novo, texto);
        QCOMPARE(texto, esperado);
    }

    void contaOcorrencias_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("procurado");
        QTest::addColumn<int>("esperado");
        QTest::newRow("overlapping") << "aaa"
                                     << "aa" << 2;
        QTest::newRow("apart") << "abcabc"
                               << "abc" << 2;
        QTest::newRow("absent") << "abc"
                                << "x" << 0;
        QTest::newRow("case-sensitive") << "Abc"
                                        << "a" << 0;
        QTest::newRow("empty sought") << "abc"
                                      << "" << 0;
        QTest::newRow("parentheses") << "f(g(x), h(y))"
                                     << "(" << 3;
    }
    void contaOcorrencias()
    {
        QFETCH(QString, texto);
        QFETCH(QString, procurado);
        QFETCH(int, esperado);
        QCOMPARE(ContaOcorrencias(texto, procurado), esperado);
    }

    void extraiCampo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("first") << "a;bb;c" << 1 << "a";
        QTest::newRow("middle") << "a;bb;c" << 2 << "bb";
        QTest::newRow("last") << "a;bb;c" << 3 << "c";
        QTest::newRow("past the last") << "a;bb;c" << 4 << "";
        QTest::newRow("empty field") << "a;;c" << 2 << "";
        QTest::newRow("no separator") << "abc" << 1 << "abc";
        QTest::newRow("leading separator") << ";x" << 1 << "";
        QTest::newRow("field zero") << "a;b" << 0 << "";
    }
    void extraiCampo()
    {
        QFETCH(QString, texto);
        QFETCH(int, campo);
        QFETCH(QString, esperado);
        QCOMPARE(ExtraiCampo(texto, campo, u';'), esperado);
    }

    void completaTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("N pads with zeros in front") << "42"
                                                    << "N" << 5 << "00042";
        QTest::newRow("A pads with blanks after") << "ab"
                                                  << "A" << 4 << "ab  ";
        QTest::newRow("longer text is cut") << "abcdef"
                                            << "A" << 3 << "abc";
        QTest::newRow("longer number is cut") << "123456"
                                              << "N" << 4 << "1234";
        QTest::newRow("exact width, any kind") << "abc"
                                               << "X" << 3 << "abc";
        QTest::newRow("other kind") << "ab"
                                    << "X" << 4 << "";
        QTest::newRow("kind is case-sensitive") << "ab"
                                                << "n" << 4 << "";
        QTest::newRow("zero width") << "ab"
                                    << "N" << 0 << "";
    }
    void completaTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        QFETCH(int, tamanho);
        QFETCH(QString, esperado);
        QCOMPARE(CompletaTexto(texto, tipo, tamanho), esperado);
    }

    void aplicaMascara_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("month padded") << "7"
                                      << "00"
                                      << "07";
        QTest::newRow("negative, zeros") << "-5"
                                         << "000"
                                         << "-05";
        QTest::newRow("negative, wider") << "-12"
                                         << "00000"
                                         << "-0012";
        QTest::newRow("zeros, cut to the mask") << "123"
                                                << "00"
                                                << "12";
        QTest::newRow("zeros around a literal") << "5"
                                                << "0-0"
                                                << "0-5";
        QTest::newRow("hash fills left to right") << "1234"
                                                  << "##.##"
                                                  << "12.34";
        QTest::newRow("hash leftover positions blank") << "12"
                                                       << "##.##"
                                                       << "12.  ";
        QTest::newRow("hash drops what is left") << "123456"
                                                 << "##-##"
                                                 << "12-34";
        QTest::newRow("nines right-aligned") << "12345"
                                             << "999.99"
                                             << "123.45";
        QTest::newRow("nines short value") << "12"
                                           << "999.99"
                                           << "   .12";
        QTest::newRow("value trimmed first") << "  42 "
                                             << "9999"
                                             << "  42";
        QTest::newRow("other mask unchanged") << "AB"
                                              << "X-Y"
                                              << "X-Y";
    }
    void aplicaMascara()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(AplicaMascara(valor, mascara), esperado);
    }

    void strEhTrue_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("upper case") << "TRUE" << false;
        QTest::newRow("blank before") << " True" << false;
        QTest::newRow("empty") << "" << false;
    }
    void strEhTrue()
    {
        QFETCH(QString, texto);
        QFETCH(bool, esperado);
        QCOMPARE(StrEhTrue(texto), esperado);
    }

    void removeAcentos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("Portuguese letters") << "Ação Única"
                                            << "Acao Unica";
        QTest::newRow("all mapped lower") << "àáâãéêíóôõúç"
                                          << "aaaaeeiooouc";
        QTest::newRow("all mapped upper") << "ÀÁÂÃÉÊÍÓÔÕÚÇ"
                                          << "AAAAEEIOOOUC";
        QTest::newRow("u with diaeresis") << "Güe"
                                          << "G e";
        QTest::newRow("accents not listed") << "èìòùñ"
                                            << "     ";
        QTest::newRow("kept punctuation") << "a.b:c;d-e\\f/g[h](i)*j,k@l_m"
                                          << "a.b:c;d-e\\f/g[h](i)*j,k@l_m";
        QTest::newRow("other characters blank") << "Preço (R$) #1 €"
                                                << "Preco (R )  1  ";
    }
    void removeAcentos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        const QString resultado = RemoveAcentos(texto);
        QCOMPARE(resultado, esperado);
        QCOMPARE(resultado.size(), texto.size());
    }

    void maiusculasAcentos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("accented") << "ação"
                                  << "AÇÃO";
        QTest::newRow("ascii") << "abc123XYZ"
                               << "ABC123XYZ";
        QTest::newRow("u with diaeresis, top of range") << "ü"
                                                        << "Ü";
        QTest::newRow("y with diaeresis, past the range") << "ÿ"
                                                          << "ÿ";
        // The rule moves the whole range, the division sign included.
        QTest::newRow("division sign") << QStringLiteral("\u00F7") << QStringLiteral("\u00D7");
        QTest::newRow("beyond Latin-1") << "ŕ"
                                        << "ŕ";
    }
    void maiusculasAcentos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(MaiusculasAcentos(texto), esperado);
    }

    void ehMarcaLeap_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("aceitaFiat");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("LEAP") << "LEAP" << false << true;
        QTest::newRow("LEAP with flag") << "LEAP" << true << true;
        QTest::newRow("FIAT without flag") << "FIAT" << false << false;
        QTest::newRow("FIAT with flag") << "FIAT" << true << true;
        QTest::newRow("lower case") << "leap" << true << false;
        QTest::newRow("other brand") << "JEEP" << true << false;
    }
    void ehMarcaLeap()
    {
        QFETCH(QString, marca);
        QFETCH(bool, aceitaFiat);
        QFETCH(bool, esperado);
        QCOMPARE(EhMarcaLeap(marca, aceitaFiat), esperado);
    }
};

class TestNumerosDatas : public QObject
{
    Q_OBJECT
private slots:
    void converteStrFloat_data()
    {
        QTest::addColumn<QString>("separadorDecimal");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::newRow("comma: thousands points dropped") << ","
                                                         << "1.234,56" << 1234.56;
        QTest::newRow("comma: plain") << ","
                                      << "12,5" << 12.5;
        QTest::newRow("comma: negative") << ","
                                         << "-3,25" << -3.25;
        QTest::newRow("comma: a point is thousands") << ","
                                                     << "1.000" << 1000.0;
        QTest::newRow("comma: empty") << ","
                                      << "" << 0.0;
        QTest::newRow("point: thousands commas dropped") << "."
                                                         << "1,234.56" << 1234.56;
        QTest::newRow("point: plain") << "."
                                      << "12.5" << 12.5;
        QTest::newRow("point: a comma is thousands") << "."
                                                     << "1,000" << 1000.0;
        QTest::newRow("blanks around") << ","
                                       << " 7,5 " << 7.5;
    }
    void converteStrFloat()
    {
        const TSettingsGuard guard;
        QFETCH(QString, separadorDecimal);
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        FormatSettings().DecimalSeparator = separadorDecimal.at(0);
        FormatSettings().ThousandSeparator = separadorDecimal == u"," ? u'.' : u',';
        QCOMPARE(ConverteStrFloat(texto), esperado);
    }

    void converteStrFloatRefusesNonNumbers_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("letters") << "abc";
        QTest::newRow("two decimal commas") << "1,2,3";
        QTest::newRow("trailing text") << "12,5kg";
    }
    void converteStrFloatRefusesNonNumbers()
    {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(EConvertError, ConverteStrFloat(texto));
    }

    void arredondaCasas_data()
    {
        QTest::addColumn<int>("expoente");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        // 2.675 is held just below the half; the bias of 0.000001 cents lifts it.
        QTest::newRow("third decimal 5 goes up") << -2 << 2.675 << 2.68;
        QTest::newRow("2.665 goes up too") << -2 << 2.665 << 2.67;
        QTest::newRow("0.125 goes up") << -2 << 0.125 << 0.13;
        QTest::newRow("below the half") << -2 << 1.234 << 1.23;
        QTest::newRow("above the half") << -2 << 1.236 << 1.24;
        QTest::newRow("bias lifts negative halves towards zero") << -2 << -2.675 << -2.67;
        QTest::newRow("three decimals") << -3 << 1.0005 << 1.001;
        QTest::newRow("whole units") << 0 << 2.5 << 3.0;
        QTest::newRow("tens") << 1 << 25.0 << 30.0;
        QTest::newRow("tens below the half") << 1 << 24.0 << 20.0;
    }
    void arredondaCasas()
    {
        QFETCH(int, expoente);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(ArredondaCasas(expoente, valor), esperado);
    }

    void truncaCasas_data()
    {
        QTest::addColumn<int>("casas");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("cuts") << 2 << 12.3456 << 12.34;
        QTest::newRow("binary noise below") << 2 << 1.29 << 1.29;
        QTest::newRow("1.15 held below") << 2 << 1.15 << 1.15;
        QTest::newRow("nines cut") << 2 << 1.999 << 1.99;
        // Rounded at the third decimal first: 0.9996 reads 1.000, cut 1.00.
        QTest::newRow("extra decimal carries") << 2 << 2.9996 << 3.0;
        QTest::newRow("no decimals") << 0 << 7.9 << 7.0;
        QTest::newRow("whole number") << 2 << 5.0 << 5.0;
        QTest::newRow("three decimals") << 3 << 0.0015 << 0.001;
        QTest::newRow("negative cut towards zero") << 2 << -1.239 << -1.23;
    }
    void truncaCasas()
    {
        QFETCH(int, casas);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(TruncaCasas(casas, valor), esperado);
    }

    void truncaCasasIgnoresDecimalSeparator()
    {
        const TSettingsGuard guard;
        FormatSettings().DecimalSeparator = u'.';
        QCOMPARE(TruncaCasas(2, 12.3456), 12.34);
        FormatSettings().DecimalSeparator = u',';
        QCOMPARE(TruncaCasas(2, 12.3456), 12.34);
    }

    void nomeDiaSemana_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("esperado");
        // 03/03/2024 was a Sunday.
        QTest::newRow("Sunday, Portuguese") << 1 << QDate(2024, 3, 3) << "Domingo";
        QTest::newRow("Sunday, Spanish") << 2 << QDate(2024, 3, 3) << "Domingo";
        QTest::newRow("Monday") << 1 << QDate(2024, 3, 4) << "Segunda";
        QTest::newRow("Lunes") << 2 << QDate(2024, 3, 4) << "Lunes";
        QTest::newRow("Tuesday") << 1 << QDate(2024, 3, 5) << "Terça";
        QTest::newRow("Martes") << 2 << QDate(2024, 3, 5) << "Martes";
        QTest::newRow("Wednesday") << 1 << QDate(2024, 3, 6) << "Quarta";
        QTest::newRow("Miércoles") << 2 << QDate(2024, 3, 6) << "Miércoles";
        QTest::newRow("Thursday") << 1 << QDate(2024, 3, 7) << "Quinta";
        QTest::newRow("Jueves") << 2 << QDate(2024, 3, 7) << "Jueves";
        QTest::newRow("Friday") << 1 << QDate(2024, 3, 8) << "Sexta";
        QTest::newRow("Viernes") << 2 << QDate(2024, 3, 8) << "Viernes";
        QTest::newRow("Saturday") << 1 << QDate(2024, 3, 9) << "Sábado";
        QTest::newRow("Sábado") << 2 << QDate(2024, 3, 9) << "Sábado";
        // 30/12/1899, day 0, was a Saturday; 1/1/1800 a Wednesday.
        QTest::newRow("day zero") << 1 << QDate(1899, 12, 30) << "Sábado";
        QTest::newRow("before day zero") << 1 << QDate(1800, 1, 1) << "Quarta";
    }
    void nomeDiaSemana()
    {
        QFETCH(int, idioma);
        QFETCH(QDate, data);
        QFETCH(QString, esperado);
        QString texto = QStringLiteral("antes");
        QCOMPARE(NomeDiaSemana(idioma, texto, QDateTime(data, QTime(23, 59))), esperado);
        QCOMPARE(texto, esperado);
    }

    void nomeDiaSemanaOutroIdioma()
    {
        QString texto = QStringLiteral("antes");
        QCOMPARE(NomeDiaSemana(3, texto, QDateTime(QDate(2024, 3, 3), QTime(0, 0))),
                 QStringLiteral("antes"));
        QCOMPARE(texto, QStringLiteral("antes"));
    }

    void primeiroDiaMes()
    {
        const QDateTime data(QDate(2024, 3, 15), QTime(13, 45, 10));
        QCOMPARE(PrimeiroDiaMes(data), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QCOMPARE(PrimeiroDiaMes(QDateTime(QDate(2023, 12, 1), QTime(0, 0))),
                 QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
        QVERIFY(!PrimeiroDiaMes(QDateTime()).isValid());
    }
};

OMBRIL_TEST(TestTextos)
OMBRIL_TEST(TestNumerosDatas)
#include "tst_TextosNumeros.moc"
