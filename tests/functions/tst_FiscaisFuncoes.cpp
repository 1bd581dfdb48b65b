#include "FuncoesTeste.h"

#include "EConvertError.h"
#include "TestRegistry.h"

#include <QTest>

// The fiscal predicates and codes: the pure rules by tables of cases, and
// the ones that read the database on the real server.

namespace
{

const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 3);
INSERT INTO GER_PARAM_CORINGA VALUES ('ENVIA_CBSIBSIS_SIMPLES_NACIONA', 'R', 1, 1, 'S');
INSERT INTO GER_PARAM_CORINGA VALUES ('ENVIA_CBSIBSIS_SIMPLES_NACIONA', 'R', 1, 2, 'N');
INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB, DESCRICAO_CLASSIF_TRIB) VALUES (1, 'CBS', '000', 'Tributada integralmente', 1, 'Classificacao um');
INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB, DESCRICAO_CLASSIF_TRIB) VALUES (2, 'IBS', '200', 'Aliquota reduzida', 200001, 'Reducao de 60%');
UPDATE GER_CST SET IND_GIBSCBS = 'S' WHERE ID_CST = 2;
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, DES_CODFISCAL, INDTOT) VALUES (1, 1, 5102, 'Venda', 1);
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, DES_CODFISCAL, INDTOT) VALUES (1, 1, 5949, 'Remessa', 0);
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, DES_CODFISCAL, INDTOT) VALUES (1, 1, 5405, 'Sem indicador', NULL);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (1, 'Produtor', 'F', 'S', 'N', 1);
INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF, INSCRICAO_ESTADUAL) VALUES (1, 1, '123');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (2, 'Empresa', 'J', 'N', 'N', 2);
INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) VALUES (2, 2, '456');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (3, 'Contribuinte', 'J', 'N', 'N', 1);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (4, 'Pessoa com indicador', 'F', 'N', 'N', 2);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (5, 'Pessoa sem indicador', 'F', 'N', 'N', NULL);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (6, 'Produtor sem indicador', 'F', 'S', 'N', NULL);
INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF, INSCRICAO_ESTADUAL) VALUES (6, 6, '789');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (7, 'Nao contribuinte', 'J', 'N', 'N', 9);
INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) VALUES (7, 7, '999');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (8, 'Empresa sem IE', 'J', 'N', 'N', 2);
INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) VALUES (8, 8, '');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, PRODUTOR_RURAL, PRODUTOR_RURAL_SEM_CONTRA_NOTA, INDICADOR_IE)
    VALUES (9, 'Produtor nao contribuinte', 'F', 'S', 'N', 9);
INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF, INSCRICAO_ESTADUAL) VALUES (9, 9, '321');
INSERT INTO GER_DADOS_PAF_ECF VALUES ('SP', 'md5-sp');
INSERT INTO GER_DADOS_PAF_ECF VALUES ('MG', 'md5-mg');
)";

} // namespace

class TestFiscaisFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSeed)));
    }
    void cleanupTestCase() { t.reset(); }

    // The simple retained ICMS through the module: the tax on the
    // substitution base less the own operation's tax, never the reverse.
    void calculaValorICMSRetidoOP_data()
    {
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("baseOperacaoPropria");
        QTest::addColumn<double>("valorTotalItem");
        QTest::addColumn<double>("margem");
        QTest::addColumn<double>("aliquota");
        QTest::addColumn<double>("baseF");
        QTest::addColumn<double>("retido");
        QTest::addColumn<double>("operacaoPropria");
        // Own 12% of 1000 = 120; base 1.3 x 1000 = 1300; 12% of it (156) - 120.
        QTest::newRow("one item") << 1.0 << 1000.0 << 1000.0 << 30.0 << 12.0 << 1300.0 << 36.0
                                  << 120.0;
        // Own 18% of 200 = 36; base 1.4 x 100 x 2 = 280; 18% of it (50.40) - 36.
        QTest::newRow("two units")
            << 2.0 << 100.0 << 200.0 << 40.0 << 18.0 << 280.0 << 14.4 << 36.0;
    }
    void calculaValorICMSRetidoOP()
    {
        QFETCH(double, quantidade);
        QFETCH(double, baseOperacaoPropria);
        QFETCH(double, valorTotalItem);
        QFETCH(double, margem);
        QFETCH(double, aliquota);
        QFETCH(double, baseF);
        QFETCH(double, retido);
        QFETCH(double, operacaoPropria);
        double b = -1, r = -1, op = -1;
        f().CalculaValorICMSRetidoOP(quantidade, baseOperacaoPropria, valorTotalItem, margem,
                                     aliquota, b, r, op);
        QCOMPARE(b, baseF);
        QCOMPARE(r, retido);
        QCOMPARE(op, operacaoPropria);
    }

    void entraComValoresRTCNaRetaguarda_data()
    {
        QTest::addColumn<QString>("modalidade");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("F") << "F"
                           << "" << true;
        QTest::newRow("J, anything") << "J"
                                     << "99" << true;
        for (const char *tipo : {"01", "05", "07"})
            QTest::addRow("E %s", tipo) << "E" << tipo << true;
        QTest::newRow("E 06") << "E"
                              << "06" << false;
        QTest::newRow("B 05") << "B"
                              << "05" << true;
        QTest::newRow("B 01") << "B"
                              << "01" << false;
        QTest::newRow("N 05") << "N"
                              << "05" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void entraComValoresRTCNaRetaguarda()
    {
        QFETCH(QString, modalidade);
        QFETCH(QString, tipo);
        QFETCH(bool, esperado);
        QCOMPARE(TdmFuncoesGerais::EntraComValoresRTCNaRetaguarda(modalidade, tipo), esperado);
    }

    void retornaBlocoPisCofins_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("bloco");
        QTest::newRow("SERVICO") << "SERVICO"
                                 << "5102"
                                 << "A100";
        QTest::newRow("55") << "55"
                            << "1252"
                            << "C100";
        QTest::newRow("65") << "65"
                            << ""
                            << "C100";
        QTest::newRow("57") << "57"
                            << "5102"
                            << "D100";
        QTest::newRow("C500 by model") << "06"
                                       << "5102"
                                       << "C500";
        QTest::newRow("C500 by CFOP") << "99"
                                      << "2254"
                                      << "C500";
        QTest::newRow("99 with 1301") << "99"
                                      << "1301"
                                      << "D500";
        QTest::newRow("99 with 5102") << "99"
                                      << "5102"
                                      << "F";
        QTest::newRow("part of a listed model") << "5"
                                                << ""
                                                << "F";
    }
    void retornaBlocoPisCofins()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, cfop);
        QFETCH(QString, bloco);
        QCOMPARE(TdmFuncoesGerais::RetornaBlocoPisCofins(modelo, cfop), bloco);
    }

    void vaiParaC500()
    {
        QVERIFY(TdmFuncoesGerais::VaiParaC500("55", "1252"));
        QVERIFY(TdmFuncoesGerais::VaiParaC500("06", "5102"));
        QVERIFY(!TdmFuncoesGerais::VaiParaC500("55", "5102"));
    }

    void retornaNatBCCreditoPISCOFINSPorRegra_data()
    {
        QTest::addColumn<QString>("cst");
        QTest::addColumn<QString>("natureza");
        QTest::newRow("70") << "70"
                            << "13";
        QTest::newRow("50") << "50"
                            << "03";
        QTest::newRow("56") << "56"
                            << "03";
        QTest::newRow("57") << "57"
                            << "";
        QTest::newRow("60") << "60"
                            << "03";
        QTest::newRow("66") << "66"
                            << "03";
        QTest::newRow("67") << "67"
                            << "";
        QTest::newRow("01") << "01"
                            << "";
    }
    void retornaNatBCCreditoPISCOFINSPorRegra()
    {
        QFETCH(QString, cst);
        QFETCH(QString, natureza);
        QCOMPARE(TdmFuncoesGerais::RetornaNatBCCreditoPISCOFINSPorRegra(cst), natureza);
    }
    void retornaNatBCCreditoPISCOFINSPorRegraRefusesAWord()
    {
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 TdmFuncoesGerais::RetornaNatBCCreditoPISCOFINSPorRegra("CST"));
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 TdmFuncoesGerais::RetornaNatBCCreditoPISCOFINSPorRegra(""));
    }

    void defineNumeroNota_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("9 digits") << "123456789"
                                  << "123456789";
        QTest::newRow("10 digits") << "1234567890"
                                   << "234567890";
        QTest::newRow("12 digits") << "001234567890"
                                   << "234567890";
        QTest::newRow("short") << "42"
                               << "42";
    }
    void defineNumeroNota()
    {
        QFETCH(QString, numero);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::DefineNumeroNota(numero), esperado);
    }

    void clienteAptoParaDifal_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("apto");
        QTest::newRow("rural producer with registration") << 1 << true;
        QTest::newRow("company with registration") << 2 << true;
        QTest::newRow("indicator 1") << 3 << true;
        QTest::newRow("person with an indicator") << 4 << true;
        QTest::newRow("person without indicator") << 5 << false;
        QTest::newRow("producer, null indicator read as 0") << 6 << true;
        QTest::newRow("company not a taxpayer") << 7 << false;
        QTest::newRow("company with empty registration") << 8 << false;
        QTest::newRow("producer not a taxpayer") << 9 << false;
        QTest::newRow("no customer") << 99 << false;
    }
    void clienteAptoParaDifal()
    {
        QFETCH(int, cliente);
        QFETCH(bool, apto);
        QCOMPARE(f().ClienteAptoParaDifal(cliente), apto);
    }

    void retornaCodigoMD5()
    {
        t->aplicacao->SetUFRevenda(QStringLiteral("MG"));
        QCOMPARE(f().RetornaCodigoMD5(), QStringLiteral("md5-mg"));
        t->aplicacao->SetUFRevenda(QStringLiteral("RJ"));
        QCOMPARE(f().RetornaCodigoMD5(), QStringLiteral("md5-sp"));
        auto db = t->Banco();
        db->Execute(QStringLiteral("DELETE FROM GER_DADOS_PAF_ECF WHERE UF = 'SP'"), {});
        QCOMPARE(f().RetornaCodigoMD5(), QString());
    }

    void testaSomarAoTotalNF_data()
    {
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<bool>("soma");
        QTest::newRow("indicator 1") << "5102" << true;
        QTest::newRow("indicator 0") << "5949" << false;
        QTest::newRow("null indicator") << "5405" << true;
        QTest::newRow("no row") << "6102" << false;
        QTest::newRow("quote") << "5102' or '1'='1" << false;
        QTest::newRow("word") << "VENDA" << false;
        QTest::newRow("condition") << "5949 or 1=1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void testaSomarAoTotalNF()
    {
        QFETCH(QString, cfop);
        QFETCH(bool, soma);
        QCOMPARE(f().TestaSomarAoTotalNF(cfop), soma);
    }

    void buscaStringNaGer_CST_data()
    {
        QTest::addColumn<QString>("imposto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("description") << "IBS"
                                     << "200001"
                                     << "DESCRICAO_CLASSIF_TRIB"
                                     << "Reducao de 60%";
        QTest::newRow("code with leading zeros") << "CBS"
                                                 << "000001"
                                                 << "COD_CST"
                                                 << "000";
        QTest::newRow("other tax") << "CBS"
                                   << "200001"
                                   << "COD_CST"
                                   << "";
        QTest::newRow("empty code") << "CBS"
                                    << ""
                                    << "COD_CST"
                                    << "";
        QTest::newRow("quote in the code") << "CBS"
                                           << "1' or '1'='1"
                                           << "COD_CST"
                                           << "";
        QTest::newRow("word as code") << "CBS"
                                      << "UM"
                                      << "COD_CST"
                                      << "";
        QTest::newRow("column a later schema step added") << "IBS"
                                                          << "200001"
                                                          << "IND_GIBSCBS"
                                                          << "S";
        QTest::newRow("column in lower case") << "IBS"
                                              << "200001"
                                              << "ind_gibscbs"
                                              << "S";
        QTest::newRow("column not of the table") << "CBS"
                                                 << "1"
                                                 << "SENHA"
                                                 << "";
        QTest::newRow("expression as column") << "CBS"
                                              << "1"
                                              << "(select max(LOGIN) from GER_USUARIO)"
                                              << "";
        QTest::newRow("quote in the tax") << "CBS' or '1'='1"
                                          << "1"
                                          << "COD_CST"
                                          << "";
    }
    void buscaStringNaGer_CST()
    {
        QFETCH(QString, imposto);
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        QCOMPARE(f().BuscaStringNaGer_CST(imposto, codigo, campo), esperado);
    }

    void enviaCBSIBSSimplesNacional_data()
    {
        QTest::addColumn<QString>("simples");
        QTest::addColumn<QString>("presumido");
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<bool>("envia");
        QTest::newRow("outside the regime") << "N"
                                            << "N" << 1 << 2 << true;
        QTest::newRow("presumed profit") << "S"
                                         << "S" << 1 << 2 << true;
        QTest::newRow("regime 3") << "S"
                                  << "N" << 3 << 2 << true;
        QTest::newRow("parameter S") << "S"
                                     << "N" << 1 << 1 << true;
        QTest::newRow("parameter N") << "S"
                                     << "N" << 1 << 2 << false;
        QTest::newRow("parameter missing") << "S"
                                           << "N" << 1 << 3 << false;
    }
    void enviaCBSIBSSimplesNacional()
    {
        QFETCH(QString, simples);
        QFETCH(QString, presumido);
        QFETCH(int, regime);
        QFETCH(int, revenda);
        QFETCH(bool, envia);
        t->aplicacao->SetRevenda(revenda);
        QCOMPARE(f().EnviaCBSIBSSimplesNacional(simples, presumido, regime), envia);
        t->aplicacao->SetRevenda(1);
    }

    // Runs last: the parameter table goes away under the server.
    void enviaCBSIBSSimplesNacionalIsFalseWhenTheQueryFails()
    {
        auto db = t->Banco();
        db->Execute(QStringLiteral("ALTER TABLE GER_PARAM_CORINGA RENAME TO GER_PARAM_CORINGA_X"),
                    {});
        QVERIFY(!f().EnviaCBSIBSSimplesNacional("S", "N", 1));
        // Outside the regime no query is needed.
        QVERIFY(f().EnviaCBSIBSSimplesNacional("N", "N", 1));
    }
};

OMBRIL_TEST(TestFiscaisFuncoes)
#include "tst_FiscaisFuncoes.moc"
