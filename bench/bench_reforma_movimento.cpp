// The tax-reform movement of a 200-part invoice as the program runs it
// (InsereMovimentoImpostos: the invoice's items read through the
// in-process application server, one exchange per item with a stand-in of
// the tax service over loopback HTTPS, one row written per item and the
// header totalled, all through the server, in one transaction), against
// the same 200 exchanges with the same client followed by the very rows
// the program wrote inserted directly on SQLite in one transaction. Both
// commit. Reports the medians and their ratio. Run by hand (Release build):
//   bench_reforma_movimento [rounds]
#include "../tests/functions/FuncoesTeste.h"

#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TSqlResult.h"
#include "TlsFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace
{

// The seed inserts this many parts, and each timed run must count exactly this many service
// exchanges. Changing it therefore changes the seed and both checks together.
constexpr int kItens = 200;

// Body returned by the token route. The tax route returns kResposta for every item, so each
// exchange gets the same answer.
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
const QByteArray kResposta =
    R"({"CstCbsIbs":0,"CodClassifIbsCbs":1,"BaseCbsIbs":82,"AliquotaCbs":0.9,)"
    R"("ValorCbs":0.74,"AliquotaIbsEstadual":0.1,"ValorIbsEstadual":0.08,)"
    R"("EhNullGrupoIs":true,"EhNullGrupoRegular":true})";

// Dealership 48 past its optional start date; invoice 900 of a customer
// with a delivery address, 200 parts.
QString Semente(const QString &pasta)
{
    // %1 becomes the temporary folder, written into the dealership's file directory column. The
    // company row uses INSERT OR IGNORE, so the script still runs if that row already exists.
    QString s = QStringLiteral(R"(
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
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES (1, 48, 900, '1', 'V21', 1, 'F', 10);
)")
                    .arg(pasta);
    // Each i from 1 to kItens adds a stock part and an invoice line whose order and item are both
    // i. With 200 items the script gains 400 inserts, all with the same fiscal position, line
    // total 100 and ICMS 18.
    for (int i = 1; i <= kItens; ++i)
        s += QStringLiteral(
                 "INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, "
                 "POSICAO_FISCAL) VALUES (1, %1, 'P-%1', '87089990');\n"
                 "INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                 "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, "
                 "CODFISCAL_OPERACAO, VAL_TOTAL_NOTA_ITEM, VAL_ICMS) VALUES (1, 48, 900, '1', "
                 "'V21', 1, %1, %1, 1, 5102, 100, 18);\n")
                 .arg(i);
    return s;
}

// Table and filter without a verb. It is prefixed with "delete from " to clear this invoice's tax
// rows and with "select * from " to read them back.
const QString kLinhas = QStringLiteral(
    "FAT_MOVIMENTO_IMPOSTOS where EMPRESA = 1 and REVENDA = 48 and NUMERO_NOTA_FISCAL = 900");

} // namespace

int main(int argc, char **argv)
{
    // Set only when absent and before the application object is built, so a value given by the
    // caller still wins. The offscreen platform lets QApplication start without a display.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Rounds come from the first argument, at least 1; a non-numeric argument parses as 0 and is
    // raised to 1. With the default of 9, the median is element 4 of the sorted times.
    const int rodadas = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 9;
    QTextStream out(stdout);

    QTemporaryDir pasta;
    TlsFixture tls;
    // The fixture's authority is trusted by the HTTP client before the server gets a certificate
    // from it, so loopback HTTPS is accepted. The list is cleared again at the end.
    TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls.Autoridade()});
    TServidorHttpTeste web;
    const auto par = tls.CertificadoServidor();
    web.ConfiguraTls(par.Certificado, par.Chave);
    // A zero from Inicia is treated as not started.
    if (web.Inicia() == 0) {
        out << "the tax service stand-in did not start\n";
        return 1;
    }
    web.Rota("POST", QStringLiteral("/token"), [](const TRequisicaoRecebida &) {
        TRespostaTeste r;
        r.Corpo = kToken;
        return r;
    });
    // Captured by reference. Each timed run resets it, and afterwards it must equal kItens,
    // showing that every item reached the tax route.
    int trocas = 0;
    web.Rota("POST", QStringLiteral("/api/fiscal/tributacao"),
             [&trocas](const TRequisicaoRecebida &) {
                 ++trocas;
                 TRespostaTeste r;
                 r.Corpo = kResposta;
                 return r;
             });

    TFuncoesTeste t;
    if (!t.Inicia(Semente(pasta.path()))) {
        out << "the application server did not start\n";
        return 1;
    }
    t.CriaModulos();
    Aplicacao->SetEmpresa(1);
    Aplicacao->SetRevenda(48);
    Aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    Aplicacao->SetAutenticaVornDMS(false);
    Aplicacao->SetURL_API_VORN(QString());
    // The service base URL points at the loopback server, so the program's tax calls are answered
    // by the routes above.
    Aplicacao->SetAPIVornDMS(web.UrlBase());

    const auto banco = t.Banco();
    // Run before each timed run so both start with no tax rows for the invoice.
    const auto apaga = [&] { banco->Execute(QStringLiteral("delete from ") + kLinhas); };

    const auto programa = [&] {
        QString mensagem, excecao, sqlInsert;
        bool emitiu = false;
        trocas = 0;
        QElapsedTimer c;
        c.start();
        // Chained with && so a failure skips the later steps, including the commit. Any failure,
        // or an exchange count other than kItens, ends the process.
        bool ok = t.conexao->IniciaTransacao();
        ok = ok &&
             t.funcoes->InsereMovimentoImpostos(900, QStringLiteral("1"), QStringLiteral("V21"),
                                                QStringLiteral("P"), QStringLiteral("P"), 55, 1, 0,
                                                false, true, mensagem, emitiu, sqlInsert, excecao);
        ok = ok && t.conexao->ComitaTransacao();
        const double ms = c.nsecsElapsed() / 1e6;
        if (!ok || trocas != kItens) {
            out << "the program's run failed: " << mensagem << excecao << "\n";
            std::exit(1);
        }
        return ms;
    };

    // The first run, untimed: the rows it writes are the direct run's.
    programa();
    // Rows from the untimed run are read back. Their column names build the insert statement, and
    // their values are inserted unchanged by the direct run.
    TSqlResult escritas;
    banco->Execute(QStringLiteral("select * from ") + kLinhas, {}, &escritas);
    if (escritas.Rows.size() != kItens) {
        out << "the program wrote " << escritas.Rows.size() << " rows\n";
        return 1;
    }
    QStringList colunas, marcas;
    for (const TSqlColumn &c : escritas.Columns) {
        colunas << c.Name;
        marcas << QStringLiteral("?");
    }
    const QString insercao =
        QStringLiteral("INSERT INTO FAT_MOVIMENTO_IMPOSTOS (%1) VALUES (%2)")
            .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));

    // Makes the same kItens service calls with fixed arguments, with item i passed as text and as
    // numbers. It then inserts the captured rows in one transaction. The time covers both the
    // calls and the inserts.
    const auto direto = [&] {
        trocas = 0;
        QElapsedTimer c;
        c.start();
        for (int i = 1; i <= kItens; ++i)
            t.funcoes->ChamaAPICalculoMovimentoImpostos(
                1, 48, QStringLiteral("V21"), QStringLiteral("P"), QStringLiteral("N"), 55, 10,
                QString::number(i), i, i, QStringLiteral("87089990"), 82, 0, 0, 0, 0, 0, 0, 0, 1,
                QStringLiteral("RS"), QStringLiteral("4314902"), 4);
        banco->BeginTransaction();
        for (const QVariantList &linha : escritas.Rows)
            banco->Execute(insercao, linha);
        banco->Commit();
        const double ms = c.nsecsElapsed() / 1e6;
        if (trocas != kItens) {
            out << "the direct run made " << trocas << " exchanges\n";
            std::exit(1);
        }
        return ms;
    };

    std::vector<double> programa_ms, direto_ms;
    try {
        // The two runs alternate, each after a clear, so both insert into the same empty state and
        // share the machine in turn.
        for (int r = 0; r < rodadas; ++r) {
            apaga();
            programa_ms.push_back(programa());
            apaga();
            direto_ms.push_back(direto());
        }
    } catch (const std::exception &e) {
        out << "failed: " << TextoDoErro(e) << "\n";
        return 1;
    }
    // Takes v by value and sorts the copy. With an even count it picks the upper middle, e.g. four
    // values give index 2. The vector is never empty because rodadas is at least 1.
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double mp = mediana(programa_ms), md = mediana(direto_ms);
    out << "items: " << kItens << ", service exchanges per run: " << kItens << "\n"
        << "program through the server: " << mp << " ms (median of " << rodadas << ")\n"
        << "same exchanges + same inserts direct on SQLite: " << md << " ms\n"
        << "ratio: " << mp / md << "\n";
    // Reached only on success; the earlier returns leave the trusted authorities in place.
    TCustomIdHTTP::LimpaAutoridadesConfiaveis();
    return 0;
}
