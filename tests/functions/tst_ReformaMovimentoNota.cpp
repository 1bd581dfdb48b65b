/*
 * Runs InsereMovimentoImpostos against a database seeded from kSemente and a loopback HTTPS server
 * that records each tax request and answers it. initTestCase loads the seed and fixes company 1,
 * dealership 48 and a processing date after that dealership's start date. init builds a fresh
 * server for each test: it routes /token to kToken, and each tax request to the head of fila or,
 * when fila is empty, to the kRespostas entry for the request's OrdemItem. The tests check the
 * JSON each request carried, the rows in FAT_MOVIMENTO_IMPOSTOS, the totals in FAT_MOVIMENTO_CAPA,
 * and how a run stops: false returns, messages, exceptions and undone rows. Each case uses its own
 * invoice numbers, and 802 is reused only by cases that leave it with no rows.
 */
#include "FuncoesTeste.h"

#include "FormatSettings.h"

#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TestRegistry.h"
#include "TlsFixture.h"
#include "udmConexao.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The tax-reform movement of a parts invoice on the real server, with a
// stand-in of the tax service on loopback (TLS) that answers each item from
// a table of replies keyed by the item's order: what each request carries,
// the rows written and the header totals.

namespace
{

// The body served on every POST to /token by the server that init builds.
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";

// Dealership 48 of company 1 is past its optional start date (production,
// outside Simples Nacional). Invoice 800 (series "1", V21, counter 1) of
// customer 10, mailed at its delivery address in Porto Alegre, holds three
// parts:
//   order 1: 200 - 10 discount + 5 freight = 195; ICMS 36 + PIS 3.30 +
//            COFINS 15.20 = 54.50; base 140.50
//   order 2: 100; ICMS 18; base 82.00
//   order 3: 50; ICMS 9 + poverty fund 1.50 = 10.50; base 39.50
// Invoice 801 has one part whose taxes (60) exceed its value (40): base 40.
const char *const kSemente = R"(
INSERT OR IGNORE INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Empresa');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, ENQUADRADO_NO_SIMPLES) VALUES (900, 'Revenda', 'N');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NFE_AMBIENTE, CLIENTE, LUCRO_PRESUMIDO,
                         COD_REGIME_TRIBUTARIO, PERMITE_ALTERAR_ENDERECO_NF, DIR_ARQUIVOS)
  VALUES (1, 48, 1, 900, 'N', 1, 'N', '%1');
INSERT INTO GER_PARAM_CORINGA (PARAMETRO, NIVEL, EMPRESA, REVENDA, VALOR)
  VALUES ('REFORMA_PROD_FACULTATIVO', 'R', 1, 48, '01/01/2026');
INSERT INTO FAT_CEP (CEP, UF, COD_MUNICIPIO) VALUES ('90000-000', 'RS', '4314902');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA, CEP_ENTREGA)
  VALUES (10, 'Cliente', 'J', 4, 1, 'RS', '90000-000');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('V21', 'S', 'V');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO,
  CALCULAICMS_NAOGRAVA_NANF, CODIGO_LIVROFISCAL, INDTOT) VALUES (1, 48, 5102, 'N', 3, 1);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, POSICAO_FISCAL) VALUES
  (1, 7, 'P-7', '87089990'), (1, 8, 'P-8', '40111000'), (1, 9, 'P-9', '84212300');
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES
  (1, 48, 800, '1', 'V21', 1, 'F', 10), (1, 48, 801, '1', 'V21', 1, 'F', 10);
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_DESCONTO, VAL_FRETE, VAL_ICMS, VAL_PIS, VAL_COFINS, VAL_FCP_OUTROS)
  VALUES
  (1, 48, 800, '1', 'V21', 1, 1, 7, 2, 5102, 200, 10, 5, 36, 3.30, 15.20, NULL),
  (1, 48, 800, '1', 'V21', 1, 2, 8, 1, 5102, 100, NULL, NULL, 18, NULL, NULL, NULL),
  (1, 48, 800, '1', 'V21', 1, 3, 9, 1, 5102, 50, NULL, NULL, 9, NULL, NULL, 1.5),
  (1, 48, 801, '1', 'V21', 1, 1, 7, 1, 5102, 40, NULL, NULL, 60, NULL, NULL, NULL);
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES
  (1, 48, 802, '1', 'V21', 1, 'F', 10), (1, 48, 805, '1', 'V21', 1, 'F', 10),
  (1, 48, 806, '1', 'V21', 1, 'F', 10), (1, 48, 807, '1', 'V21', 1, 'F', 11),
  (1, 48, 808, '1', 'V21', 1, 'F', 12);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA) VALUES
  (11, 'Sem CEP', 'F', 1, 1, 'RS'), (12, 'Exterior', 'J', 5, 1, 'EX');
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_ICMS, IMPOSTO_IMPORTACAO, VAL_IPI) VALUES
  (1, 48, 802, '1', 'V21', 1, 1, 7, 1, 5102, 100, NULL, NULL, NULL),
  (1, 48, 805, '1', 'V21', 1, 1, 7, 1, 5102, 100, NULL, NULL, NULL),
  (1, 48, 805, '1', 'V21', 1, 2, 8, 1, 5102, 100, NULL, NULL, NULL),
  (1, 48, 806, '1', 'V21', 1, 1, 7, 1, 5102, 100, NULL, NULL, NULL),
  (1, 48, 807, '1', 'V21', 1, 1, 7, 1, 5102, 100, NULL, NULL, NULL),
  (1, 48, 808, '1', 'V21', 1, 1, 7, 1, 5102, 100, 10, 20, 5);
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('D21', 'E', 'D');
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, NFE_CHAVE_ACESSO, NFE_REFERENCIAL_CHAVE_ACESSO)
  VALUES (1, 48, 790, '1', 'V21', 1, 'F', 10, 'K790', NULL),
         (1, 48, 791, '1', 'V21', 1, 'F', 10, 'K791', NULL),
         (1, 48, 803, '1', 'D21', 1, 'F', 10, NULL, 'K790'),
         (1, 48, 804, '1', 'D21', 1, 'F', 10, NULL, 'K791');
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM) VALUES
  (1, 48, 790, '1', 'V21', 1, 4, 7, 4, 5102, 400),
  (1, 48, 791, '1', 'V21', 1, 1, 7, 4, 5102, 400),
  (1, 48, 803, '1', 'D21', 1, 1, 7, 2, 5102, 200),
  (1, 48, 804, '1', 'D21', 1, 1, 7, 2, 5102, 200);
INSERT INTO FAT_MOVIMENTO_IMPOSTOS (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORIGEM_DA_TABELA_IMPOSTOS, ORDEM_ITEM, CST_CBSIBS,
  COD_CLASSIF_CBSIBS, BASE_CBSIBS, ALIQ_CBS, VAL_CBS, ALIQ_IBS_ESTADUAL, VAL_IBS_ESTADUAL,
  CST_IS, COD_CLASSIF_IS, BASE_IS, ALIQ_IS, VAL_IS)
  VALUES (1, 48, 790, '1', 'V21', 1, 'P', 4, 0, 1, 200.02, 0.9, 10.01, 0.1, 1.02,
          0, 100001, 200.02, 1.25, 2.5);
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO,
  CALCULAICMS_NAOGRAVA_NANF, CODIGO_LIVROFISCAL, INDTOT) VALUES (1, 48, 5103, 'S', 3, 1);
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, MODALIDADE) VALUES
  (1, 48, 809, '1', 'V21', 1, 'F', 10, NULL), (1, 48, 810, '1', 'V21', 1, 'F', 10, NULL),
  (1, 48, 811, '1', 'V21', 1, 'F', 10, NULL), (1, 48, 812, '1', 'V21', 1, 'F', 10, 'F'),
  (1, 48, 813, '1', 'V21', 1, 'F', 10, 'J');
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_ICMS, VALOR_ICMS_AUX_OUTROS) VALUES
  (1, 48, 809, '1', 'V21', 1, 1, 7, 1, 5103, 100, 10, 12),
  (1, 48, 812, '1', 'V21', 1, 1, 7, 1, 5102, 100, NULL, NULL),
  (1, 48, 813, '1', 'V21', 1, 1, 7, 1, 5102, 100, NULL, NULL);
INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, CODIGO_ITEM, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_ICMS, VALOR_ICMS_AUX_OUTROS) VALUES
  (1, 48, 810, '1', 'V21', 1, 1, 'X1', 1, 5102, 40, 60, NULL),
  (1, 48, 811, '1', 'V21', 1, 1, 'X2', 1, 5103, 100, 10, 5);
INSERT INTO FAT_MOVIMENTO_IMPOSTOS (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORIGEM_DA_TABELA_IMPOSTOS, ORDEM_ITEM, CST_CBSIBS, BASE_CBSIBS,
  VAL_CBS) VALUES (1, 48, 812, '1', 'V21', 1, 'P', 1, 0, 100, 0.9);
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, NFE_REFERENCIAL_CHAVE_ACESSO)
  VALUES (1, 48, 814, '1', 'D21', 1, 'F', 10, 'K790');
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM) VALUES
  (1, 48, 814, '1', 'D21', 1, 1, 7, 4, 5102, 400),
  (1, 48, 814, '1', 'D21', 1, 2, 9, 1, 5102, 50);
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO, UTILIZA_VEICULOS,
  UTILIZA_VEICULOS_USADOS) VALUES ('E31', 'E', 'N', 'S', 'S'), ('E32', 'E', 'N', 'S', 'N');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, INDICADOR_IE, EH_MEI, PRODUTOR_RURAL, CATEGORIA,
  ENDERECO_MALA, UF_ENTREGA, CEP_ENTREGA) VALUES
  (20, 'Pessoa sem IE', 'F', 9, 'N', 'N', 1, 1, 'RS', '90000-000'),
  (21, 'MEI', 'J', 1, 'S', 'N', 1, 1, 'RS', '90000-000'),
  (22, 'Produtor rural', 'F', 9, 'N', 'S', 1, 1, 'RS', '90000-000'),
  (23, 'Empresa', 'J', 1, 'N', 'N', 1, 1, 'RS', '90000-000');
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES
  (1, 48, 820, '1', 'E31', 1, 'F', 20), (1, 48, 821, '1', 'E31', 1, 'F', 21),
  (1, 48, 822, '1', 'E31', 1, 'F', 22), (1, 48, 823, '1', 'E31', 1, 'F', 23),
  (1, 48, 824, '1', 'E32', 1, 'F', 20);
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM) VALUES
  (1, 48, 820, '1', 'E31', 1, 1, 7, 1, 5102, 100), (1, 48, 821, '1', 'E31', 1, 1, 7, 1, 5102, 100),
  (1, 48, 822, '1', 'E31', 1, 1, 7, 1, 5102, 100), (1, 48, 823, '1', 'E31', 1, 1, 7, 1, 5102, 100),
  (1, 48, 824, '1', 'E32', 1, 1, 7, 1, 5102, 100);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NFE_AMBIENTE, CLIENTE, LUCRO_PRESUMIDO,
                         COD_REGIME_TRIBUTARIO, PERMITE_ALTERAR_ENDERECO_NF, DIR_ARQUIVOS)
  VALUES (1, 47, 1, 900, 'N', 1, 'N', '%1');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES
  ('S22', 'S', 'T'), ('T21', 'E', 'T');
INSERT INTO VEI_VEICULO (VEICULO, EMPRESA, POSICAO_FISCAL) VALUES
  (501, 1, '87032310'), (502, 1, '87032310');
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, NFE_CHAVE_ACESSO, NFE_REFERENCIAL_CHAVE_ACESSO,
  NF_AJUSTE_ESTORNO) VALUES
  (1, 48, 792, '1', 'V21', 1, 'F', 10, 'K792', NULL, NULL),
  (1, 48, 830, '1', 'D21', 1, 'F', 10, NULL, 'K792', NULL),
  (1, 47, 840, '1', 'S22', 1, 'F', 10, 'K840', NULL, NULL),
  (1, 48, 841, '1', 'T21', 1, 'F', 10, 'K840', NULL, NULL),
  (1, 48, 795, '1', 'V21', 1, 'F', 10, 'K795', NULL, NULL),
  (1, 48, 850, '1', 'V21', 1, 'F', 10, NULL, 'K795', 'S'),
  (1, 48, 851, '1', 'V21', 1, 'F', 10, NULL, 'K795', 'N');
INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, VEICULO, ORDEM, CODFISCAL_OPERACAO, VAL_TOTAL) VALUES
  (1, 48, 792, '1', 'V21', 1, 501, 1, 5102, 100000),
  (1, 48, 792, '1', 'V21', 1, 502, 2, 5102, 200000),
  (1, 48, 830, '1', 'D21', 1, 502, 1, 5102, 200000);
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO,
  CALCULAICMS_NAOGRAVA_NANF, CODIGO_LIVROFISCAL, INDTOT) VALUES (1, 47, 5102, 'N', 3, 1);
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM) VALUES
  (1, 47, 840, '1', 'S22', 1, 1, 7, 3, 5102, 300),
  (1, 48, 841, '1', 'T21', 1, 1, 7, 3, 5102, 300),
  (1, 48, 795, '1', 'V21', 1, 1, 7, 5, 5102, 500),
  (1, 48, 850, '1', 'V21', 1, 1, 7, 2, 5102, 200),
  (1, 48, 851, '1', 'V21', 1, 1, 7, 2, 5102, 200);
INSERT INTO FAT_MOVIMENTO_IMPOSTOS (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORIGEM_DA_TABELA_IMPOSTOS, ORDEM_VEICULO, ORDEM_ITEM, CST_CBSIBS,
  BASE_CBSIBS, VAL_CBS, VAL_IBS_ESTADUAL) VALUES
  (1, 48, 792, '1', 'V21', 1, 'V', 1, NULL, 0, 1000, 9, 1),
  (1, 48, 792, '1', 'V21', 1, 'V', 2, NULL, 0, 2000, 18, 2),
  (1, 47, 840, '1', 'S22', 1, 'P', NULL, 1, 0, 300, 2.7, 0.3),
  (1, 48, 795, '1', 'V21', 1, 'P', NULL, 1, 0, 500, 4.5, 0.5);
CREATE TRIGGER TRG_RECUSA_SEGUNDA BEFORE INSERT ON FAT_MOVIMENTO_IMPOSTOS
  WHEN NEW.NUMERO_NOTA_FISCAL = 805 AND NEW.ORDEM_ITEM = 2
  BEGIN SELECT RAISE(ABORT, 'Segunda linha recusada pelo teste'); END;
CREATE TRIGGER TRG_RECUSA_CAPA BEFORE UPDATE ON FAT_MOVIMENTO_CAPA
  WHEN OLD.NUMERO_NOTA_FISCAL = 806
  BEGIN SELECT RAISE(ABORT, 'Capa recusada pelo teste'); END;
)";

// The service's replies by item order: figures the service hands back,
// taken as they come.
const QHash<int, QByteArray> kRespostas{
    {1, R"({"CstCbsIbs":0,"CodClassifIbsCbs":1,"BaseCbsIbs":140.5,"AliquotaCbs":0.9,)"
        R"("ValorCbs":1.26,"AliquotaIbsEstadual":0.1,"ValorIbsEstadual":0.14,)"
        R"("EhNullGrupoIs":true,"EhNullGrupoRegular":true})"},
    {2, R"({"CstCbsIbs":0,"CodClassifIbsCbs":1,"BaseCbsIbs":82,"AliquotaCbs":0.9,)"
        R"("ValorCbs":0.74,"AliquotaIbsEstadual":0.1,"ValorIbsEstadual":0.08,)"
        R"("EhNullGrupoIs":true,"EhNullGrupoRegular":true})"},
    {3, R"({"CstCbsIbs":0,"CodClassifIbsCbs":1,"BaseCbsIbs":39.5,"AliquotaCbs":0.9,)"
        R"("ValorCbs":0.36,"AliquotaIbsEstadual":0.1,"ValorIbsEstadual":0.04,)"
        R"("EhNullGrupoIs":true,"EhNullGrupoRegular":true})"}};

} // namespace

class TestReformaMovimentoNota : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    // Built after the server's certificate authority is trusted, and reset before that trust is
    // cleared.
    std::unique_ptr<TFuncoesTeste> t;
    // Rebuilt in init and destroyed in cleanup, so the routes, and the handler that captures this,
    // never carry over from one test to the next.
    std::unique_ptr<TServidorHttpTeste> web;
    // Its path fills %1 in the seed as DIR_ARQUIVOS of dealerships 48 and 47, so it must be valid
    // before the seed is loaded.
    QTemporaryDir pasta;
    // The JSON body of each POST to the tax route, in the order received. Cleared in init, so its
    // size counts the service calls of the current test alone.
    QList<QJsonObject> pedidos;
    // Replies handed out in turn before the table by order is used.
    QList<QByteArray> fila;

    // Counts rows of company 1, dealership 48 only. Invoice 840, kept in dealership 47, is
    // therefore never counted.
    int Linhas(int nota)
    {
        // The number is read back as text and converted with toInt, so an empty result also reads
        // as 0.
        return Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS where EMPRESA = 1 "
                                    "and REVENDA = 48 and NUMERO_NOTA_FISCAL = %1")
                         .arg(nota))
            .toInt();
    }

    // Single values are read as text. The queries format numbers with SQLite printf, so
    // comparisons use '.' whatever the process's decimal format is.
    QString Valor(const QString &sql) { return dmConexao->ExecutaSQLString(sql); }

    // Writes a V21 invoice with item and detail type "P" and contact 55; the tests expect that
    // contact back as Contato in every request.
    bool Insere(int nota, QString &mensagem, QString &excecao)
    {
        bool emitiu = false;
        QString sqlInsert;
        return t->funcoes->InsereMovimentoImpostos(nota, QStringLiteral("1"), QStringLiteral("V21"),
                                                   QStringLiteral("P"), QStringLiteral("P"), 55, 1,
                                                   0, false, true, mensagem, emitiu, sqlInsert,
                                                   excecao, 0, 0, 0, 0);
    }

private slots:
    void initTestCase()
    {
        // Checked first, because the seed text takes the folder's path.
        QVERIFY(pasta.isValid());
        tls = std::make_unique<TlsFixture>();
        // The client must trust the authority before any TLS server built from it is reached in
        // init.
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        t = std::make_unique<TFuncoesTeste>();
        // The folder path replaces %1 in the seed before the seed is loaded.
        QVERIFY(t->Inicia(QString::fromUtf8(kSemente).arg(pasta.path())));
        t->CriaModulos();
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(48);
        // 10 March 2026 is after REFORMA_PROD_FACULTATIVO, 01/01/2026, of dealership 48, so the
        // reform applies to the tests that run there.
        Aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Aplicacao->SetAutenticaVornDMS(false);
        Aplicacao->SetURL_API_VORN(QString());
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of setup: the functions object goes first, then the
        // trusted authority, then the fixture that made it.
        t.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }
    void init()
    {
        // The process's own pt_BR format (',' separator) stays in force.
        ResetFormatSettings();
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        // A zero from Inicia fails the test before any route is set.
        QVERIFY(web->Inicia() != 0);
        Aplicacao->SetAPIVornDMS(web->UrlBase());
        web->Rota("POST", QStringLiteral("/token"), [](const TRequisicaoRecebida &) {
            TRespostaTeste r;
            r.Corpo = kToken;
            return r;
        });
        pedidos.clear();
        // Every request body is recorded before a reply is chosen, so pedidos also counts requests
        // whose reply makes the call stop.
        web->Rota(
            "POST", QStringLiteral("/api/fiscal/tributacao"), [this](const TRequisicaoRecebida &r) {
                const QJsonObject pedido = QJsonDocument::fromJson(r.Corpo).object();
                pedidos << pedido;
                TRespostaTeste s;
                // Queued replies are used first, in turn; after that the reply is the kRespostas
                // entry for OrdemItem. An order with no entry gets an empty body.
                s.Corpo = !fila.isEmpty() ? fila.takeFirst()
                                          : kRespostas.value(pedido.value(u"OrdemItem").toInt());
                return s;
            });
        // Cleared after the routes are set and before the test body runs, so no request can arrive
        // in between.
        fila.clear();
        t->dialogos.clear();
    }
    void cleanup()
    {
        web.reset();
        // Checked after each test, so any call that changes the process's decimal separator and
        // leaves it changed fails the test that made it.
        QCOMPARE(FormatSettings().DecimalSeparator, QChar(u','));
    }

    void aPartsInvoiceGetsOneRowPerItemAndItsTotals()
    {
        QString mensagem, excecao;
        // Invoice 800 has three parts and no queued replies, so each item's reply comes from
        // kRespostas by its order.
        QVERIFY(Insere(800, mensagem, excecao));
        QCOMPARE(mensagem, QString());
        QCOMPARE(excecao, QString());
        // Each request: the item's base, NCM and the place of delivery.
        const QList<QVariantList> esperados{{1, 7, 140.5, "87089990", 2.0},
                                            {2, 8, 82.0, "40111000", 1.0},
                                            {3, 9, 39.5, "84212300", 1.0}};
        // The counts are compared first, so the loop never indexes esperados past its end.
        QCOMPARE(pedidos.size(), esperados.size());
        for (int i = 0; i < pedidos.size(); ++i) {
            const QJsonObject &p = pedidos[i];
            QCOMPARE(p.value(u"OrdemItem").toInt(), esperados[i][0].toInt());
            QCOMPARE(p.value(u"ItemEstoque").toInt(), esperados[i][1].toInt());
            QCOMPARE(p.value(u"BaseCalculo").toDouble(), esperados[i][2].toDouble());
            QCOMPARE(p.value(u"NCM").toString(), esperados[i][3].toString());
            QCOMPARE(p.value(u"Quantidade").toDouble(), esperados[i][4].toDouble());
            QCOMPARE(p.value(u"UFCliente").toString(), QStringLiteral("RS"));
            QCOMPARE(p.value(u"CodMunicipioCliente").toString(), QStringLiteral("4314902"));
            QCOMPARE(p.value(u"CategoriaCliente").toInt(), 4);
            QCOMPARE(p.value(u"CodigoCliente").toInt(), 10);
            // The requests ask for no recording of the result, and each carries the contact 55
            // passed in by Insere.
            QCOMPARE(p.value(u"RealizaGravacao").toString(), QStringLiteral("N"));
            QCOMPARE(p.value(u"Contato").toInt(), 55);
        }
        const QString chave = QStringLiteral(
            "EMPRESA = 1 AND REVENDA = 48 AND NUMERO_NOTA_FISCAL = 800 AND SERIE_NOTA_FISCAL = "
            "'1' AND TIPO_TRANSACAO = 'V21' AND CONTADOR = 1");
        // The rows are sorted by ORDEM_ITEM inside the subquery, so group_concat joins them in
        // item order.
        QCOMPARE(
            Valor(QStringLiteral("select group_concat(printf('%d:%.2f:%.2f', ORDEM_ITEM, VAL_CBS, "
                                 "BASE_CBSIBS), ' ') from (select * from "
                                 "FAT_MOVIMENTO_IMPOSTOS where %1 order by ORDEM_ITEM)")
                      .arg(chave)),
            QStringLiteral("1:1.26:140.50 2:0.74:82.00 3:0.36:39.50"));
        // 1.26 + 0.74 + 0.36 = 2.36; 140.50 + 82 + 39.50 = 262; IBS state
        // 0.14 + 0.08 + 0.04 = 0.26.
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f %.2f %.2f', VAL_CBS, BASE_CBSIBS, "
                                      "VAL_IBS_ESTADUAL) from FAT_MOVIMENTO_CAPA where %1")
                           .arg(chave)),
                 QStringLiteral("2.36 262.00 0.26"));
    }

    void anItemWorthLessThanItsTaxesIsTaxedOnItsValue()
    {
        QString mensagem, excecao;
        // Item value 40 less ICMS 60 comes to -20, so a part falls back to its value, 40. Only the
        // request's base is checked here.
        Insere(801, mensagem, excecao);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos[0].value(u"BaseCalculo").toDouble(), 40.0);
    }

    // The base of an item: value less its taxes less the ICMS computed but
    // not written on the invoice; below zero, the taxes for a free-text
    // line and the value otherwise.
    void baseDoItem_data()
    {
        QTest::addColumn<int>("nota");
        QTest::addColumn<QString>("tipoItem");
        QTest::addColumn<double>("base");
        // CFOP 5103 has CALCULAICMS_NAOGRAVA_NANF = 'S', so VALOR_ICMS_AUX_OUTROS (12) is
        // subtracted along with ICMS.
        QTest::newRow("part, ICMS not written: 100 - 10 - 12") << 809 << "P" << 78.0;
        // The line comes from FAT_MOVIMENTO_DESC_LIVRE: 40 - 60 is below zero, so for free text
        // the base is the taxes, 60.
        QTest::newRow("free text worth less than its taxes: 60") << 810 << "L" << 60.0;
        QTest::newRow("free text, ICMS not written: 100 - 10 - 5") << 811 << "L" << 85.0;
    }
    void baseDoItem()
    {
        QFETCH(int, nota);
        QFETCH(QString, tipoItem);
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        // Every one of these invoices has a single line of order 1, so its reply is the kRespostas
        // entry with ValorCbs 1.26.
        QVERIFY(t->funcoes->InsereMovimentoImpostos(
            nota, QStringLiteral("1"), QStringLiteral("V21"), tipoItem, QStringLiteral("D"), 55, 1,
            0, false, true, mensagem, emitiu, sqlInsert, excecao));
        QCOMPARE(pedidos.size(), 1);
        QTEST(pedidos[0].value(u"BaseCalculo").toDouble(), "base");
        // Written under the process's ',' format, the statement still
        // separates decimals with '.'.
        QVERIFY2(sqlInsert.contains(QStringLiteral("1.26")), qPrintable(sqlInsert));
    }

    // Taxes entered in the back office: modality "F" updates the existing
    // row's government group and the header takes operation type 2; other
    // such modalities write nothing for the item.
    void backOffice_data()
    {
        QTest::addColumn<int>("nota");
        QTest::addColumn<QString>("tipoOperacao");
        QTest::addColumn<int>("linhas");
        // Invoice 812 already has a row for order 1, and after the call it still has exactly one,
        // so the row is updated in place rather than a second one added.
        QTest::newRow("modality F") << 812 << "2" << 1;
        // Invoice 813 has no row beforehand and none afterwards. coalesce turns a missing
        // TIPO_OPERACAO_GOVERNO into "0".
        QTest::newRow("modality J") << 813 << "0" << 0;
    }
    void backOffice()
    {
        QFETCH(int, nota);
        QString mensagem, excecao;
        QVERIFY(Insere(nota, mensagem, excecao));
        QCOMPARE(excecao, QString());
        QTEST(Linhas(nota), "linhas");
        // coalesce makes a header never given an operation type compare as "0".
        QTEST(Valor(QStringLiteral("select coalesce(TIPO_OPERACAO_GOVERNO, 0) from "
                                   "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = %1")
                        .arg(nota)),
              "tipoOperacao");
    }

    // A dealership the reform does not reach yet: nothing asked or written,
    // the parts invoice may be issued.
    void aDealershipNotReachedWritesNothing()
    {
        // The seed has no start date for dealership 49, and the trailing arguments 1, 48, 1, 48
        // are passed unchanged.
        Aplicacao->SetRevenda(49);
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        const bool ok = t->funcoes->InsereMovimentoImpostos(
            800, QStringLiteral("1"), QStringLiteral("V21"), QStringLiteral("P"),
            QStringLiteral("P"), 55, 1, 0, false, true, mensagem, emitiu, sqlInsert, excecao, 1, 48,
            1, 48);
        // Restored before any QVERIFY, because a failing check returns at once and would otherwise
        // leave later tests running on dealership 49.
        Aplicacao->SetRevenda(48);
        QVERIFY(ok);
        // A true emitiu with no request made is the case described above the test.
        QVERIFY(emitiu);
        QCOMPARE(pedidos.size(), 0);
    }

    // Return of 2 of the 4 units of invoice 790's line: CBS, IBS and their
    // base halved (10.01 -> 5.01, 1.02 -> 0.51, 200.02 -> 100.01), IS and
    // the rates as they were; no service call.
    void aReturnTakesTheReferencedRowInProportion()
    {
        QString mensagem, excecao;
        bool emitiu = false;
        QString sqlInsert;
        // Return 803 refers to key K790. That invoice's only line is order 4 with 4 units, while
        // the returned line is order 1 with 2, so the row is found even though the two orders
        // differ.
        QVERIFY(t->funcoes->InsereMovimentoImpostos(
            803, QStringLiteral("1"), QStringLiteral("D21"), QStringLiteral("P"),
            QStringLiteral("P"), 55, 1, 0, false, true, mensagem, emitiu, sqlInsert, excecao));
        QCOMPARE(excecao, QString());
        QCOMPARE(pedidos.size(), 0);
        // Half of 10.01 is 5.005, which prints as 5.01. The rates (0.90, 0.10) and the whole IS
        // group (2.50, 200.02, 1.25) are copied unchanged.
        QCOMPARE(Valor(QStringLiteral(
                     "select printf('%.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f', VAL_CBS, "
                     "VAL_IBS_ESTADUAL, BASE_CBSIBS, ALIQ_CBS, ALIQ_IBS_ESTADUAL, VAL_IS, BASE_IS, "
                     "ALIQ_IS) from FAT_MOVIMENTO_IMPOSTOS where NUMERO_NOTA_FISCAL = 803")),
                 QStringLiteral("5.01 0.51 100.01 0.90 0.10 2.50 200.02 1.25"));
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f', VAL_CBS) from FAT_MOVIMENTO_CAPA "
                                      "where NUMERO_NOTA_FISCAL = 803")),
                 QStringLiteral("5.01"));
    }

    // The referenced invoice has no reform rows: nothing written, True.
    void aReturnWithoutReferencedRowsWritesNothing()
    {
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        QVERIFY(t->funcoes->InsereMovimentoImpostos(
            804, QStringLiteral("1"), QStringLiteral("D21"), QStringLiteral("P"),
            QStringLiteral("P"), 55, 1, 0, false, true, mensagem, emitiu, sqlInsert, excecao));
        // K791's invoice has no row in FAT_MOVIMENTO_IMPOSTOS, so nothing is copied and the
        // header's VAL_CBS stays empty.
        QCOMPARE(Linhas(804), 0);
        QVERIFY(Valor(QStringLiteral("select VAL_CBS from FAT_MOVIMENTO_CAPA where "
                                     "NUMERO_NOTA_FISCAL = 804"))
                    .isEmpty());
        QCOMPARE(pedidos.size(), 0);
    }

    // The first returned line has its referenced row (all 4 units: 10.01),
    // the second none: the written row still reaches the header.
    void aReturnStoppedMidwayStillTotalsItsHeader()
    {
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        QVERIFY(t->funcoes->InsereMovimentoImpostos(
            814, QStringLiteral("1"), QStringLiteral("D21"), QStringLiteral("P"),
            QStringLiteral("P"), 55, 1, 0, false, true, mensagem, emitiu, sqlInsert, excecao));
        QCOMPARE(Linhas(814), 1);
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f', VAL_CBS) from FAT_MOVIMENTO_CAPA "
                                      "where NUMERO_NOTA_FISCAL = 814")),
                 QStringLiteral("10.01"));
    }

    // Rows copied from the invoice a line refers to, without asking the
    // service: a returned vehicle takes its own vehicle's row, not the other
    // vehicle's of the same invoice; an incoming transfer looks its own
    // access key up in the sending dealership (47); an adjustment invoice
    // takes 2 of the 5 units' row (4.50 -> 1.80, 0.50 -> 0.20, 500 -> 200);
    // without the adjustment flag the same line asks the service (order 1's
    // reply).
    void copiaReferenciada_data()
    {
        QTest::addColumn<int>("nota");
        QTest::addColumn<QString>("transacao");
        QTest::addColumn<QString>("tipoItem");
        QTest::addColumn<int>("revendaOrigem");
        QTest::addColumn<int>("pedidosEsperados");
        QTest::addColumn<QString>("valores");
        // Invoice 792 carries vehicle 501 at order 1 and vehicle 502 at order 2. The return's line
        // is order 1 with vehicle 502, so the expected 18.00 row shows the match is made by
        // vehicle, not by order.
        QTest::newRow("returned vehicle 502 of two") << 830 << "D21"
                                                     << "V" << 48 << 0 << "18.00 2.00 2000.00";
        // The transfer's own key K840 is found on invoice 840 of dealership 47, which the last
        // argument names. All 3 of its units are taken, so the values are copied whole.
        QTest::newRow("incoming transfer") << 841 << "T21"
                                           << "P" << 47 << 0 << "2.70 0.30 300.00";
        // NF_AJUSTE_ESTORNO 'S' with 2 of K795's 5 units gives a factor of 0.4: 4.50 becomes 1.80,
        // 0.50 becomes 0.20 and 500 becomes 200.
        QTest::newRow("adjustment, 2 of 5 units") << 850 << "V21"
                                                  << "P" << 48 << 0 << "1.80 0.20 200.00";
        // With NF_AJUSTE_ESTORNO 'N' the same reference is ignored: one request is made, and order
        // 1's reply from kRespostas is written.
        QTest::newRow("referring sale, not an adjustment") << 851 << "V21"
                                                           << "P" << 48 << 1 << "1.26 0.14 140.50";
    }
    void copiaReferenciada()
    {
        QFETCH(int, nota);
        QFETCH(QString, transacao);
        QFETCH(QString, tipoItem);
        QFETCH(int, revendaOrigem);
        QFETCH(QString, valores);
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        // The item type is passed twice, so vehicle lines are sent as "V" in both places.
        QVERIFY(t->funcoes->InsereMovimentoImpostos(
            nota, QStringLiteral("1"), transacao, tipoItem, tipoItem, 55, 1, 0, false, true,
            mensagem, emitiu, sqlInsert, excecao, 1, 48, 1, revendaOrigem));
        QCOMPARE(excecao, QString());
        QCOMPARE(mensagem, QString());
        // pedidos.size() is a qsizetype, and QTEST needs the exact type of the int column, hence
        // the cast.
        QTEST(int(pedidos.size()), "pedidosEsperados");
        QCOMPARE(Linhas(nota), 1);
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f %.2f %.2f', VAL_CBS, VAL_IBS_ESTADUAL, "
                                      "BASE_CBSIBS) from FAT_MOVIMENTO_IMPOSTOS where EMPRESA = 1 "
                                      "and REVENDA = 48 and NUMERO_NOTA_FISCAL = %1")
                           .arg(nota)),
                 valores);
        // The header takes the one row's CBS.
        QCOMPARE(Valor(QStringLiteral("select printf('%.2f', VAL_CBS) from FAT_MOVIMENTO_CAPA "
                                      "where EMPRESA = 1 and REVENDA = 48 and "
                                      "NUMERO_NOTA_FISCAL = %1")
                           .arg(nota)),
                 valores.section(u' ', 0, 0));
    }

    // A used movable good: bought by a dealership in used vehicles from an
    // individual without state registration or a micro-entrepreneur that is
    // no rural producer.
    void bemMovelUsado_data()
    {
        QTest::addColumn<int>("nota");
        QTest::addColumn<QString>("transacao");
        QTest::addColumn<QString>("indicador");
        // Customer 20 is an individual with indicator 9, not MEI and not a rural producer, buying
        // through E31, whose type uses used vehicles.
        QTest::newRow("individual without registration") << 820 << "E31"
                                                         << "1";
        QTest::newRow("micro-entrepreneur") << 821 << "E31"
                                            << "1";
        // Customer 22 is a rural producer, so the indicator stays unset even though it has no
        // state registration.
        QTest::newRow("rural producer") << 822 << "E31"
                                        << "null";
        QTest::newRow("other company") << 823 << "E31"
                                       << "null";
        // E32 does not use used vehicles, so even customer 20 leaves the indicator unset.
        QTest::newRow("dealership without used vehicles") << 824 << "E32"
                                                          << "null";
    }
    void bemMovelUsado()
    {
        QFETCH(int, nota);
        QFETCH(QString, transacao);
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        QVERIFY(t->funcoes->InsereMovimentoImpostos(
            nota, QStringLiteral("1"), transacao, QStringLiteral("P"), QStringLiteral("P"), 55, 1,
            0, false, true, mensagem, emitiu, sqlInsert, excecao));
        QCOMPARE(excecao, QString());
        // coalesce turns NULL into the text "null", so an unset indicator can be told apart from a
        // stored value.
        QTEST(Valor(QStringLiteral("select coalesce(IND_BEM_MOVEL_USADO, 'null') from "
                                   "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = %1")
                        .arg(nota)),
              "indicador");
    }

    void stops_data()
    {
        QTest::addColumn<int>("nota");
        QTest::addColumn<QList<QByteArray>>("respostas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("excecao");
        QTest::addColumn<int>("pedidosEsperados");
        // A plain-text reply that is not JSON: the call returns false with no message and no
        // exception, after one request.
        QTest::newRow("error reply")
            << 802 << QList<QByteArray>{"Erro: CST não configurado"} << QString() << QString() << 1;
        QTest::newRow("no reference reply")
            << 802 << QList<QByteArray>{"Nenhuma referência encontrada"} << QString() << QString()
            << 1;
        // The reply has CstCbsIbs 400 on a parts invoice, so the text shown is returned in
        // mensagem and nothing is written.
        QTest::newRow("CST 400 outside a service invoice")
            << 802 << QList<QByteArray>{R"({"CstCbsIbs":400,"ValorCbs":1})"}
            << QStringLiteral("O CST CBS/IBS = 400, só poderá ser utilizado em notas fiscais de "
                              "Serviço!\r\nReconfigure-o pelo Configurador da Reforma "
                              "Tributária e emita a nota novamente!")
            << QString() << 1;
        // Customer 11 is in RS and has no postcode, so the call stops before any request is made.
        QTest::newRow("domestic customer without municipality")
            << 807 << QList<QByteArray>{}
            << QStringLiteral("Cliente não possui CEP\r\nAtualize o cadastro do cliente e emita "
                              "a nota novamente!")
            << QString() << 0;
        // The seed's trigger aborts the insert of order 2. Both requests are made, and the
        // exception text contains the trigger's message.
        QTest::newRow("second row refused: first undone")
            << 805 << QList<QByteArray>{} << QString()
            << QStringLiteral("Segunda linha recusada pelo teste") << 2;
    }
    void stops()
    {
        QFETCH(int, nota);
        QFETCH(QList<QByteArray>, respostas);
        QFETCH(QString, excecao);
        // Each row's replies are served in turn, and an empty list falls back to kRespostas.
        fila = respostas;
        QVERIFY(t->conexao->IniciaTransacao());
        // mensagem starts as "antes", so a row expecting an empty message also proves that the
        // call cleared it.
        QString mensagem = QStringLiteral("antes"), msgExcecao;
        const bool ok = Insere(nota, mensagem, msgExcecao);
        // Commits only if the call left the transaction open, so that zero rows afterwards shows
        // nothing was left pending to be committed.
        if (t->conexao->EmTransacao())
            QVERIFY(t->conexao->ComitaTransacao());
        QVERIFY(!ok);
        QTEST(mensagem, "mensagem");
        if (excecao.isEmpty())
            QCOMPARE(msgExcecao, QString());
        else
            QVERIFY2(msgExcecao.contains(excecao), qPrintable(msgExcecao));
        QTEST(int(pedidos.size()), "pedidosEsperados");
        // Under every stop, including a refusal after the first row was inserted, no row remains
        // for the invoice.
        QCOMPARE(Linhas(nota), 0);
    }

    void aRefusedHeaderReturnsFalse()
    {
        QVERIFY(t->conexao->IniciaTransacao());
        QString mensagem, excecao;
        // The seed's trigger aborts any update of header 806. The call returns false with error
        // 2133 in excecao.
        QVERIFY(!Insere(806, mensagem, excecao));
        QCOMPARE(excecao, QStringLiteral("[Erro 2133] Erro ao gravar a capa da nota fiscal."));
        // The transaction opened here is already closed when the call returns.
        QVERIFY(!t->conexao->EmTransacao());
        QCOMPARE(Linhas(806), 0);
    }

    void anEmptyReplyRaisesWithTheLog()
    {
        // A single empty body, served to invoice 802's only request.
        fila = {QByteArray()};
        QString mensagem, excecao;
        try {
            Insere(802, mensagem, excecao);
            // Reached only if the call returns instead of throwing.
            QFAIL("no exception");
        } catch (const std::exception &e) {
            // The message must match exactly, including the double space before "dos", and it ends
            // with the path that RetornaFileLogImpostos reports.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("[Erro 3801] Problemas no recebimento da resposta do retorno "
                                    "do Cálculo  dos impostos CBS / IBS/ IS! Para mais detalhes, "
                                    "veja no arquivo de log: ") +
                         t->funcoes->RetornaFileLogImpostos());
        }
        QCOMPARE(Linhas(802), 0);
    }

    // A foreign customer: no municipality asked for; the first call's IS
    // (3) is added to the imported-item value for the second call: base
    // (100 + 20 import tax + 3) - (10 ICMS + 5 IPI) = 108; the row keeps the
    // first IS and base (100 - 10 = 90).
    void aForeignCustomerIsAskedTwice()
    {
        // Two replies queued for the foreign customer's two requests. The first carries IS 3 and
        // base 90; the second carries base 108 and CBS 0.97.
        fila = {R"({"CstCbsIbs":0,"CstIs":0,"BaseIs":90,"AliquotaIs":3.3333,"ValorIs":3,)"
                R"("ValorCbs":0.5,"EhNullGrupoRegular":true})",
                R"({"CstCbsIbs":0,"CstIs":0,"BaseIs":108,"AliquotaIs":5,"ValorIs":7,)"
                R"("BaseCbsIbs":108,"ValorCbs":0.97,"EhNullGrupoRegular":true})"};
        QString mensagem, excecao;
        QVERIFY(Insere(808, mensagem, excecao));
        QCOMPARE(mensagem, QString());
        QCOMPARE(pedidos.size(), 2);
        // First request: value 100 less ICMS 10 gives 90. IPI and import tax are not in this base.
        QCOMPARE(pedidos[0].value(u"BaseCalculo").toDouble(), 90.0);
        QCOMPARE(pedidos[1].value(u"BaseCalculo").toDouble(), 108.0);
        QCOMPARE(pedidos[1].value(u"UFCliente").toString(), QStringLiteral("EX"));
        // The row mixes the two replies: IS 3 and base 90 from the first, CBS 0.97 from the
        // second.
        QCOMPARE(
            Valor(QStringLiteral("select printf('%.2f %.2f %.2f', VAL_IS, BASE_IS, VAL_CBS) from "
                                 "FAT_MOVIMENTO_IMPOSTOS where EMPRESA = 1 and REVENDA = 48 "
                                 "and NUMERO_NOTA_FISCAL = 808")),
            QStringLiteral("3.00 90.00 0.97"));
    }
};

OMBRIL_TEST(TestReformaMovimentoNota)
#include "tst_ReformaMovimentoNota.moc"
