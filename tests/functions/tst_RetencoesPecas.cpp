#include "EConvertError.h"
#include "Exception.h"
#include "FuncoesTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "TestRegistry.h"

#include <QTest>

#include <optional>

// Income tax withheld on parts, per item and over all parts of a workshop
// order, a counter sale or a contact's service requests. The rows are real
// rows of the server's database; the rate comes from the recording stand-in
// of the server classes, so its call log shows every rate look-up. Each
// figure is read as the decimal it stands for (15 significant digits) and
// compared with the hand-worked one.

namespace
{

// Items: 1 has category "PC" (identification "P") but a fiscal
// classification of type "A", which wins; 2 is of category "AC" ("A"); 3 of
// "PC" ("P") without a classification; 4 has a classification with an empty
// type, so its category's "L" counts; 5 a category of an unknown letter.
const char *const kSeed = R"SQL(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Um');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO PEC_CATEGORIA (EMPRESA, CATEGORIA, IDENTIFICACAO) VALUES (1, 'AC', 'A');
INSERT INTO PEC_CATEGORIA (EMPRESA, CATEGORIA, IDENTIFICACAO) VALUES (1, 'PC', 'P');
INSERT INTO PEC_CATEGORIA (EMPRESA, CATEGORIA, IDENTIFICACAO) VALUES (1, 'LB', 'L');
INSERT INTO PEC_CATEGORIA (EMPRESA, CATEGORIA, IDENTIFICACAO) VALUES (1, 'XX', 'X');
INSERT INTO PEC_CLASS_FISCAL (CLASSIFICACAO, COD_SEGMENTO_NCM, TIPO_CATEGORIA) VALUES ('8708', 1, 'A');
INSERT INTO PEC_CLASS_FISCAL (CLASSIFICACAO, COD_SEGMENTO_NCM, TIPO_CATEGORIA) VALUES ('2710', 1, '');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, CATEGORIA, POSICAO_FISCAL, COD_SEGMENTO_NCM)
  VALUES (1, 1, 'PC', '8708', 1);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, CATEGORIA) VALUES (1, 2, 'AC');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, CATEGORIA) VALUES (1, 3, 'PC');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, CATEGORIA, POSICAO_FISCAL, COD_SEGMENTO_NCM)
  VALUES (1, 4, 'LB', '2710', 1);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, CATEGORIA) VALUES (1, 5, 'XX');
INSERT INTO OFI_SOLICITACAO (EMPRESA, REVENDA, CONTATO, NRO_SOLICITACAO, TIPO_SERVICO_OS)
  VALUES (1, 1, 500, 1, 'M');
INSERT INTO OFI_SOLICITACAO (EMPRESA, REVENDA, CONTATO, NRO_SOLICITACAO, TIPO_SERVICO_OS)
  VALUES (1, 1, 500, 2, 'X');
-- Order 900: 22 (+5 retained) of "A", 30 of "A", 100 (+10 retained) of "P";
-- a part in situation B, a part of another kind of request and a part of
-- another order stay out.
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, VAL_FRETE, VAL_SEGURO, VAL_EMBALAGEM, VAL_ENCARGOS_FINANCEIROS,
  VAL_IPI, VAL_ICMS_DESCONTO, VAL_DESCONTO, VALOR_ICMS_RETIDO, NRO_SOLICITACAO, SITUACAO)
  VALUES (1, 1, 900, 500, 1, 1, 2, 10, 1, 0.5, 0.25, 0.25, 3, 1, 2, 5, 1, 'R');
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 900, 500, 2, 2, 1, 30, 1);
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, VALOR_ICMS_RETIDO, NRO_SOLICITACAO, SITUACAO)
  VALUES (1, 1, 900, 500, 3, 3, 4, 25, 10, 1, 'T');
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO, SITUACAO) VALUES (1, 1, 900, 500, 4, 3, 1, 1000, 1, 'B');
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 900, 500, 5, 2, 1, 500, 2);
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 901, 500, 1, 3, 1, 777, 1);
-- Counter sale 700: 40 (+4) of "A", 60 of "A", 200 (+20) of "P"; the same
-- sale number at another dealership and another sale stay out.
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL, VAL_IPI,
  VAL_FRETE, VAL_SEGURO, VAL_EMBALAGEM, VAL_ENCARGOS_FINANCEIROS, VAL_ICMS_DESCONTO,
  VALOR_ICMS_RETIDO) VALUES (1, 1, 700, 1, 40, 2, 1, 1, 1, 1, 6, 4);
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL)
  VALUES (1, 1, 700, 2, 60);
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL,
  VALOR_ICMS_RETIDO) VALUES (1, 1, 700, 3, 200, 20);
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL)
  VALUES (1, 2, 700, 3, 888);
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL)
  VALUES (1, 1, 701, 3, 999);
-- Counter sale 702: 100 of "A", then a "P" run of no value.
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL)
  VALUES (1, 1, 702, 2, 100);
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL)
  VALUES (1, 1, 702, 3, 0);
-- Counter sale 703: one run of no value.
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, VAL_TOTAL)
  VALUES (1, 1, 703, 2, 0);
-- Requests of contact 500 of kind M: 2 x 5 of "A", 1 x 20 of "A", 3 x 10
-- of "P", ordered by stock item; the request of kind X stays out.
INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 500, 3, 3, 3, 10, 1);
INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 500, 1, 1, 2, 5, 1);
INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 500, 2, 2, 1, 20, 1);
INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
  QUANTIDADE, PRECO_UNITARIO, NRO_SOLICITACAO) VALUES (1, 1, 500, 4, 3, 1, 1000, 2);
)SQL";

const QString kAliquotaIR = QStringLiteral("TdmFuncoesGeraisServer.BuscaAliquotaIR");

QString Decimal(double x)
{
    return QString::number(x == 0 ? 0.0 : x, 'g', 15);
}

} // namespace

class TestRetencoesPecas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    // The categories the rate was asked for, in order, all for customer 77.
    QStringList CategoriasPedidas() const
    {
        QStringList r;
        for (const auto &c : gravador->Chamadas(kAliquotaIR)) {
            if (c.Slots.value(0) != TWireValue::FromInt32(77))
                r << QStringLiteral("<outro cliente>");
            r << c.Slots.value(1).AsText();
        }
        return r;
    }

private slots:
    void init()
    {
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSeed), gravador->Registro()));
        gravador->Limpa();
        // Every category gets 1.5 %.
        gravador->Responde(kAliquotaIR,
                           TServidorGravador::TRoteiro().Devolve(TWireValue::FromDouble(1.5)));
    }
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    void perItem_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("somaRetido");
        QTest::addColumn<QString>("orgaoPublico");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<double>("baseItem");
        QTest::addColumn<double>("baseTotal"); // from 10
        QTest::addColumn<double>("imposto");

        // 100.004 x 0.015 = 1.50006, not rounded; the item's base is
        // rounded to cents, the total's is not.
        QTest::newRow("não encontrado") << 99 << u"S"_qs << u"N"_qs << 100.004 << u"P"_qs
                                        << u"PEÇAS"_qs << 100.0 << 110.004 << 1.50006;
        QTest::newRow("tipo da classificação") << 1 << u"N"_qs << u"N"_qs << 200.0 << u"A"_qs
                                               << u"ACESSORIO"_qs << 200.0 << 210.0 << 3.0;
        QTest::newRow("classificação sem tipo") << 4 << u"N"_qs << u"S"_qs << 80.0 << u"L"_qs
                                                << u"LUBRIFICANTES"_qs << 80.0 << 90.0 << 1.2;
        QTest::newRow("identificação da categoria") << 2 << u"N"_qs << u"N"_qs << 10.0 << u"A"_qs
                                                    << u"ACESSORIO"_qs << 10.0 << 20.0 << 0.15;
        // A letter without a description keeps the caller's.
        QTest::newRow("letra desconhecida")
            << 5 << u"N"_qs << u"N"_qs << 10.0 << u"X"_qs << u"anterior"_qs << 10.0 << 20.0 << 0.15;
        // Retained ICMS to a public body: (100.004 + 10) x 0.015 = 1.65006.
        QTest::newRow("ICMS retido, órgão público") << 3 << u"S"_qs << u"S"_qs << 100.004 << u"P"_qs
                                                    << u"PEÇAS"_qs << 110.004 << 120.004 << 1.65006;
    }
    void perItem()
    {
        QFETCH(int, item);
        QFETCH(QString, somaRetido);
        QFETCH(QString, orgaoPublico);
        QFETCH(double, valor);
        QFETCH(QString, categoria);
        QFETCH(QString, descricao);
        QFETCH(double, baseItem);
        QFETCH(double, baseTotal);
        QFETCH(double, imposto);
        QString cat = u"?"_qs, desc = u"anterior"_qs;
        double base = -1, total = 10, ir = -1, somatorio = 7, aliquota = -1;
        f().CalcularIrPecas_PorItem(u"1"_qs, u"Q"_qs, somaRetido, orgaoPublico, item, 77, valor, 10,
                                    cat, desc, base, total, ir, somatorio, aliquota);
        QCOMPARE(cat, categoria);
        QCOMPARE(desc, descricao);
        QCOMPARE(Decimal(base), Decimal(baseItem));
        QCOMPARE(Decimal(total), Decimal(baseTotal));
        QCOMPARE(Decimal(ir), Decimal(imposto));
        QCOMPARE(aliquota, 0.015);
        QCOMPARE(somatorio, 7.0);
        QCOMPARE(CategoriasPedidas(), QStringList{categoria});
    }

    // The company is read as an integer; any other text stops before the
    // item is read or the rate asked.
    void perItemRefusesACompanyThatIsNoInteger()
    {
        QString cat, desc;
        double base = 0, total = 0, ir = 5, somatorio = 0, aliquota = 0;
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 f().CalcularIrPecas_PorItem(u"1 or 1=1"_qs, u"Q"_qs, u"N"_qs,
                                                             u"N"_qs, 1, 77, 10, 0, cat, desc, base,
                                                             total, ir, somatorio, aliquota));
        QCOMPARE(ir, 5.0);
        QVERIFY(gravador->Chamadas(kAliquotaIR).isEmpty());
    }

    void perTotal_data()
    {
        QTest::addColumn<QString>("tipoNota");
        QTest::addColumn<int>("identificador");
        QTest::addColumn<QString>("somaRetido");
        QTest::addColumn<QString>("orgaoPublico");
        QTest::addColumn<double>("imposto"); // 99 passed in
        QTest::addColumn<QStringList>("categorias");

        const QStringList ap{u"A"_qs, u"P"_qs};
        // (22 + 30) x 1.5 % + 100 x 1.5 % = 0.78 + 1.5.
        QTest::newRow("O") << u"O"_qs << 900 << u"N"_qs << u"S"_qs << 2.28 << ap;
        // (27 + 30) x 1.5 % + 110 x 1.5 % = 0.855 + 1.65.
        QTest::newRow("O, ICMS retido") << u"O"_qs << 900 << u"S"_qs << u"S"_qs << 2.505 << ap;
        // (40 + 60) x 1.5 % + 200 x 1.5 % = 1.5 + 3.
        QTest::newRow("B") << u"B"_qs << 700 << u"S"_qs << u"N"_qs << 4.5 << ap;
        // (44 + 60) x 1.5 % + 220 x 1.5 % = 1.56 + 3.3.
        QTest::newRow("B, ICMS retido") << u"B"_qs << 700 << u"S"_qs << u"S"_qs << 4.86 << ap;
        // (10 + 20) x 1.5 % + 30 x 1.5 %; no retained ICMS in requests.
        QTest::newRow("R") << u"R"_qs << 500 << u"S"_qs << u"S"_qs << 0.9 << ap;
        // The last run has no value: the first run's 1.5 stands.
        QTest::newRow("última categoria sem valor")
            << u"B"_qs << 702 << u"N"_qs << u"N"_qs << 1.5 << QStringList{u"A"_qs};
        // No run with a value, or no rows: the caller's value stays.
        QTest::newRow("sem valor") << u"B"_qs << 703 << u"N"_qs << u"N"_qs << 99.0 << QStringList{};
        QTest::newRow("sem peças") << u"O"_qs << 123 << u"N"_qs << u"N"_qs << 99.0 << QStringList{};
    }
    void perTotal()
    {
        QFETCH(QString, tipoNota);
        QFETCH(int, identificador);
        QFETCH(QString, somaRetido);
        QFETCH(QString, orgaoPublico);
        QFETCH(double, imposto);
        QFETCH(QStringList, categorias);
        double ir = 99;
        f().CalcularIrPecas_PorTotal(u"9"_qs, tipoNota, u"M"_qs, somaRetido, orgaoPublico,
                                     identificador, 77, ir);
        QCOMPARE(Decimal(ir), Decimal(imposto));
        // One rate look-up per run of one category.
        QCOMPARE(CategoriasPedidas(), categorias);
    }

    // The kind of request is a text that goes into the statement as a
    // quoted value, so a quote in it finds nothing instead of ending it.
    void perTotalQuotesTheServiceKind()
    {
        double ir = 99;
        f().CalcularIrPecas_PorTotal(u"1"_qs, u"R"_qs, u"M' or '1'='1"_qs, u"N"_qs, u"N"_qs, 500,
                                     77, ir);
        QCOMPARE(ir, 99.0);
        QVERIFY(gravador->Chamadas(kAliquotaIR).isEmpty());
    }

    void perTotalRefusesAnUnknownKindOfDocument()
    {
        double ir = 99;
        const QString erro = ErroDe([&] {
            f().CalcularIrPecas_PorTotal(u"1"_qs, u"Z"_qs, u"M"_qs, u"N"_qs, u"N"_qs, 900, 77, ir);
        });
        QVERIFY2(erro.contains(u"'Z'"), qPrintable(erro));
        QCOMPARE(ir, 99.0);
        QVERIFY(gravador->Chamadas(kAliquotaIR).isEmpty());
    }
};

OMBRIL_TEST(TestRetencoesPecas)
#include "tst_RetencoesPecas.moc"
