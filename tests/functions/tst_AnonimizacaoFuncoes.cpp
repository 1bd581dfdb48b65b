/*
 * Checks, through Qt table-driven tests, how the general-function module masks personal values.
 * RetornaAnonimizado is given only the value and the field kind: the brand and brand type it goes
 * by are set on the application object that init installs as the global Aplicacao.
 * AjustaNomeClienteLGPD takes the brand as an argument, and AjustaPlacaLGPD takes none. The
 * expected strings are the specification. An empty result means the brand drops the value, and a
 * result equal to the input means the brand leaves it as it is.
 */
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <memory>

// The masking of personal values by the dealership's brand, and the two
// older name and plate maskers.

Q_DECLARE_METATYPE(TTipoCampoAnonimizacao)

class TestAnonimizacaoFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;

private slots:
    // Every test function, and every data row of one, gets its own application object, so no row
    // sees a brand set by another.
    void init()
    {
        aplicacao = std::make_unique<TAplicacao>();
        Aplicacao = aplicacao.get();
    }
    // The global is cleared only while it still points at this test's object, so it never dangles
    // after the reset and a pointer set elsewhere is left alone.
    void cleanup()
    {
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
    }

    // For VW the brand type decides: type A masks, while type B leaves the address, the CPF and
    // the chassis as given. The other brands use an empty type.
    void retornaAnonimizado_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("tipoMarca");
        QTest::addColumn<TTipoCampoAnonimizacao>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        // The inputs keep their usual punctuation; the expected results show, brand by brand,
        // whether it is stripped or rebuilt.
        const QString cpf = QStringLiteral("123.456.789-09");
        const QString fone = QStringLiteral("(11) 91234-5678");
        const QString placa = QStringLiteral("ABC-1D23");
        const QString nome = QStringLiteral("JOÃO DA SILVA");
        const QString chassi = QStringLiteral("9BWZZZ377VT004251");
        const QString rua = QStringLiteral("Rua das Flores, 10");

        QTest::newRow("address, VW-A") << "VW"
                                       << "A" << tcaEndereco << rua << "";
        QTest::newRow("address, VW of another type") << "VW"
                                                     << "B" << tcaEndereco << rua << rua;
        QTest::newRow("address, FORD") << "FORD"
                                       << "" << tcaEndereco << rua << rua;

        // VW-A keeps only the first word, and LEAP adds the second word's initial. "JOÃO " has no
        // second word to take an initial from, so it comes back unchanged, blank included.
        QTest::newRow("name, VW-A") << "VW"
                                    << "A" << tcaNomes << nome << "JOÃO";
        QTest::newRow("name, VW-A, one word") << "VW"
                                              << "A" << tcaNomes << "JOÃO"
                                              << "JOÃO";
        QTest::newRow("name, LEAP") << "LEAP"
                                    << "" << tcaNomes << nome << "JOÃO D";
        QTest::newRow("name, LEAP, one word") << "LEAP"
                                              << "" << tcaNomes << "JOÃO"
                                              << "JOÃO";
        QTest::newRow("name, LEAP, blank last") << "LEAP"
                                                << "" << tcaNomes << "JOÃO "
                                                << "JOÃO ";
        QTest::newRow("name, FORD") << "FORD"
                                    << "" << tcaNomes << nome << nome;

        // SUZU, MITS and SUZ keep only the digits, padded on the left to eleven, and show the
        // first three, six asterisks and the last two. For example "1234-5" gives 12345, then
        // 00000012345, then "000******45". The fourteen digits of a CNPJ are cut the same way.
        QTest::newRow("CPF, SUZU") << "SUZU"
                                   << "" << tcaCPF << cpf << "123******09";
        QTest::newRow("CPF, MITS") << "MITS"
                                   << "" << tcaCPF << cpf << "123******09";
        QTest::newRow("CPF, SUZ, short number padded") << "SUZ"
                                                       << "" << tcaCPF << "1234-5"
                                                       << "000******45";
        QTest::newRow("CPF, MITS, CNPJ") << "MITS"
                                         << "" << tcaCPF << "12.345.678/0001-95"
                                         << "123******95";
        // LEAP keeps the punctuation and masks the group after the first dot and the check digits;
        // "123.45" masks what follows its dot.
        QTest::newRow("CPF, LEAP") << "LEAP"
                                   << "" << tcaCPF << cpf << "123.***.789-**";
        QTest::newRow("CPF, LEAP, short") << "LEAP"
                                          << "" << tcaCPF << "123.45"
                                          << "123.**";
        // VW-A shows only the last four digits, with X elsewhere in the punctuated layout; "12"
        // has fewer than four, so it is padded with zeros and shown as it is.
        QTest::newRow("CPF, VW-A") << "VW"
                                   << "A" << tcaCPF << cpf << "XXX.XXX.X89-09";
        QTest::newRow("CPF, VW-A, CNPJ") << "VW"
                                         << "A" << tcaCPF << "12.345.678/0001-95"
                                         << "0XX.XXX.XXX/XX01-95";
        QTest::newRow("CPF, VW-A, shorter than four") << "VW"
                                                      << "A" << tcaCPF << "12"
                                                      << "000.000.000-12";
        QTest::newRow("CPF, FORD") << "FORD"
                                   << "" << tcaCPF << cpf << cpf;
        QTest::newRow("CPF, VW of another type") << "VW"
                                                 << "B" << tcaCPF << cpf << cpf;

        // MITS drops the area code: the nine digits 912345678 become "XXX34-56XX", and the eight
        // digits 34567890 become "XX56-78XX". VW-A keeps the last four, and FORD returns the bare
        // digits without the area code.
        QTest::newRow("phone, MITS") << "MITS"
                                     << "" << tcaFoneCelular << fone << "XXX34-56XX";
        QTest::newRow("phone, MITS, 8 digits") << "MITS"
                                               << "" << tcaFoneCelular << "(11) 3456-7890"
                                               << "XX56-78XX";
        QTest::newRow("phone, VW-A") << "VW"
                                     << "A" << tcaFoneCelular << fone << "XXXXX-5678";
        QTest::newRow("phone, VW-A, 8 digits") << "VW"
                                               << "A" << tcaFoneCelular << "3456-7890"
                                               << "XXXX-7890";
        QTest::newRow("phone, FORD") << "FORD"
                                     << "" << tcaFoneCelular << fone << "912345678";
        // Inputs too short for the layout still get the mask: "12345" gives "XXX45-XX", and
        // "1234567" gives "XXXXX-67".
        QTest::newRow("phone, MITS, short") << "MITS"
                                            << "" << tcaFoneCelular << "12345"
                                            << "XXX45-XX";
        QTest::newRow("phone, VW-A, short") << "VW"
                                            << "A" << tcaFoneCelular << "1234567"
                                            << "XXXXX-67";
        // A value that already holds X marks comes back empty for each of the three brands, and so
        // does an empty phone.
        for (const char *m : {"MITS", "VW", "FORD"})
            QTest::addRow("phone already masked, %s", m)
                << m << "A" << tcaFoneCelular << "XXXXX-56XX"
                << "";
        QTest::newRow("phone, empty") << "FORD"
                                      << "" << tcaFoneCelular << ""
                                      << "";

        // Separators are dropped before counting, then the last four characters follow "***-".
        // Exactly four gives "-1D23" with no asterisks. "A-B1" leaves three characters, so all of
        // it becomes "***".
        QTest::newRow("plate, VW-A") << "VW"
                                     << "A" << tcaPlacaVeiculo << placa << "***-1D23";
        QTest::newRow("plate, LEAP with a blank") << "LEAP"
                                                  << "" << tcaPlacaVeiculo << "ABC 1234"
                                                  << "***-1234";
        QTest::newRow("plate, exactly four") << "LEAP"
                                             << "" << tcaPlacaVeiculo << "1D23"
                                             << "-1D23";
        QTest::newRow("plate, shorter than four") << "VW"
                                                  << "A" << tcaPlacaVeiculo << "A-B1"
                                                  << "***";
        QTest::newRow("plate, FORD") << "FORD"
                                     << "" << tcaPlacaVeiculo << placa << placa;

        // For a 17- or 16-character chassis the result is the first two characters, twelve
        // asterisks, characters 15 and 16, and one asterisk; 15 characters give fifteen asterisks.
        // VW leaves it as it is for either type, and FIAT drops it.
        QTest::newRow("chassis, MITS") << "MITS"
                                       << "" << tcaChassi << chassi << "9B************25*";
        QTest::newRow("chassis, SUZU, 16 characters")
            << "SUZU"
            << "" << tcaChassi << chassi.left(16) << "9B************25*";
        QTest::newRow("chassis, SUZ, shorter than 16")
            << "SUZ"
            << "" << tcaChassi << chassi.left(15) << "***************";
        QTest::newRow("chassis, VW") << "VW"
                                     << "B" << tcaChassi << chassi << chassi;
        QTest::newRow("chassis, VW-A") << "VW"
                                       << "A" << tcaChassi << chassi << chassi;
        QTest::newRow("chassis, FIAT") << "FIAT"
                                       << "" << tcaChassi << chassi << "";
    }
    void retornaAnonimizado()
    {
        QFETCH(QString, marca);
        QFETCH(QString, tipoMarca);
        QFETCH(TTipoCampoAnonimizacao, tipo);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        aplicacao->SetMarca(marca);
        aplicacao->SetTipoMarca(tipoMarca);
        QCOMPARE(TdmFuncoesGerais::RetornaAnonimizado(valor, tipo), esperado);
    }

    // AUDI keeps the first word and masks the later words, accents and digits included, in the
    // forms pinned here. MBB keeps the first word plus the last word's initial and a dot, ignoring
    // trailing blanks. FORD keeps only the first word, ignoring leading blanks.
    void ajustaNomeClienteLGPD_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("AUDI masks three letters") << "JOÃO DA SILVA"
                                                  << "AUDI"
                                                  << "JOÃO ** *";
        QTest::newRow("AUDI, one word") << "JOÃO"
                                        << "AUDI"
                                        << "JOÃO";
        QTest::newRow("AUDI, accents and digits") << "ANA É 2 B"
                                                  << "AUDI"
                                                  << "ANA É * *";
        QTest::newRow("AUDI, fewer than three maskable") << "ANA B"
                                                         << "AUDI"
                                                         << "ANA *";
        QTest::newRow("MBB") << "MARIA DA SILVA"
                             << "MBB"
                             << "MARIA S.";
        QTest::newRow("MBB, trailing blanks") << "MARIA SILVA  "
                                              << "MBB"
                                              << "MARIA S.";
        QTest::newRow("MBB, one word") << "MARIA"
                                       << "MBB"
                                       << "MARIA";
        QTest::newRow("FORD") << "MARIA DA SILVA"
                              << "FORD"
                              << "MARIA";
        QTest::newRow("FORD, leading blanks") << "  MARIA DA SILVA"
                                              << "FORD"
                                              << "MARIA";
    }
    void ajustaNomeClienteLGPD()
    {
        QFETCH(QString, nome);
        QFETCH(QString, marca);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::AjustaNomeClienteLGPD(nome, marca), esperado);
    }

    // Every character before the last four becomes an asterisk, the hyphen included ("ABC-1D23"
    // gives "****1D23"), unlike the plate masking of RetornaAnonimizado. Exactly four characters,
    // or an empty plate, come back unchanged.
    void ajustaPlacaLGPD_data()
    {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("seven characters") << "ABC1D23"
                                          << "***1D23";
        QTest::newRow("with hyphen") << "ABC-1D23"
                                     << "****1D23";
        QTest::newRow("four") << "1D23"
                              << "1D23";
        QTest::newRow("empty") << ""
                               << "";
    }
    void ajustaPlacaLGPD()
    {
        QFETCH(QString, placa);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::AjustaPlacaLGPD(placa), esperado);
    }
};

OMBRIL_TEST(TestAnonimizacaoFuncoes)
#include "tst_AnonimizacaoFuncoes.moc"
