#include "BancoTeste.h"
#include "CacheParametros.h"
#include "EConvertError.h"
#include "SessaoTeste.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QTest>

#include <cmath>

using namespace sessaoteste;

namespace
{

// A clock the test moves by hand; installed for the test's lifetime.
class RelogioManual
{
public:
    RelogioManual() : agora(QDate(2024, 3, 10), QTime(9, 0))
    {
        anterior = DefineRelogioCache([this] { return agora; });
    }
    ~RelogioManual() { DefineRelogioCache(std::move(anterior)); }
    RelogioManual(const RelogioManual &) = delete;
    RelogioManual &operator=(const RelogioManual &) = delete;

    void Avanca(int segundos) { agora = agora.addSecs(segundos); }

    QDateTime agora;

private:
    TRelogioCache anterior;
};

const char *kEsquema = R"(
    create table REN_PARAMETRO (EMPRESA integer, REVENDA integer, UTILIZA_AGENDA_ONLINE text);
    create table OFI_PARAMETRO (EMPRESA integer, REVENDA integer, UTILIZA_GAR_RECALL text);
    create table GER_PROJETOS (PROJETO text, ATIVO text, TIPO text, MARCA text, SITUACAO text,
                               USUARIO text, EMPRESA_REVENDA text, TIPO_MARCA text, DESCRICAO text);
    create table GER_REVENDA (EMPRESA integer, REVENDA integer, NAO_USA_CONTABILIDADE text);
    create table GER_USUARIO (USUARIO integer, POLITICA_VENDAPC text);
    create table PEC_PARAMETRO (EMPRESA integer, REVENDA integer,
        PCT_POLITICA_1 real, PCT_POLITICA_2 real, PCT_POLITICA_3 real, PCT_POLITICA_4 real,
        PCT_POLITICA1_GAR real, PCT_POLITICA2_GAR real, PCT_POLITICA3_GAR real, PCT_POLITICA4_GAR real,
        DES_POLITICA_1 text, DES_POLITICA_2 text, DES_POLITICA_3 text, DES_POLITICA_4 text);
    create table VEI_PARAMETRO (EMPRESA integer, REVENDA integer, UTILIZA_PRECO_PACOTE text,
                                UTILIZA_PRECO_EDICAO text);
    create table GER_PARAMETRO_PPS (EMPRESA integer, REVENDA integer, USA_PPSO_JSON text);
)";

// A session of company 1, dealership 2, user 5, brand VW of kind A, whose
// look-ups run on the test database written in the Oracle dialect (which
// SQLite also reads).
struct Sessao {
    AmbienteSessao ambiente;
    RelogioManual relogio;
    BancoTeste banco;
    TAplicacao aplicacao;

    Sessao()
    {
        banco.Executa(QString::fromUtf8(kEsquema));
        aplicacao.ConsultaPrimeiraLinha = banco.Consulta();
        aplicacao.SetBancoDados(QStringLiteral("ORACLE"));
        aplicacao.SetEmpresa(1);
        aplicacao.SetRevenda(2);
        aplicacao.SetUsuario(5);
        aplicacao.SetTipoMarca(QStringLiteral("A"));
        aplicacao.SetMarca(QStringLiteral("VW"));
    }
    int Consultas() const { return int(banco.enviados.size()); }
};

} // namespace

class TestCacheParametros : public QObject
{
    Q_OBJECT

private slots:
    void init() { LimpaCacheParametros(); }

    void entradaNovaSempreVencida()
    {
        RelogioManual relogio;
        TDataStore entrada;
        QCOMPARE(entrada.LastChange(), relogio.agora.addSecs(-480 * 3600));
        QVERIFY(!EntradaCacheAtual(entrada));
        QCOMPARE(entrada.GetDataAsString(), QString());
        QVERIFY(!entrada.GetDataAsBoolean());
    }

    void entradaGuardaValor()
    {
        RelogioManual relogio;
        TDataStore entrada;
        QVERIFY(entrada.SetData(true).GetDataAsBoolean());
        QCOMPARE(entrada.GetDataAsString(), QStringLiteral("T"));
        QCOMPARE(entrada.LastChange(), relogio.agora);
        QCOMPARE(entrada.SetData(false).GetDataAsString(), QStringLiteral("F"));
        QCOMPARE(entrada.SetData(QStringLiteral("T")).GetDataAsBoolean(), true);
        QCOMPARE(entrada.SetData(QStringLiteral("S")).GetDataAsBoolean(), false);
    }

    // Fresh while now <= the last change + 900 s.
    void validadeNovecentosSegundos()
    {
        RelogioManual relogio;
        TDataStore entrada;
        entrada.SetData(true);
        relogio.Avanca(900);
        QVERIFY(EntradaCacheAtual(entrada));
        relogio.Avanca(1);
        QVERIFY(!EntradaCacheAtual(entrada));
    }

    void registraChave()
    {
        Sessao s;
        QVERIFY(s.aplicacao.RegistraChaveCache(QStringLiteral("X")));
        QVERIFY(!s.aplicacao.RegistraChaveCache(QStringLiteral("X")));
        QVERIFY(CacheParametros().value(QStringLiteral("PGER")).contains(QStringLiteral("X")));
        s.aplicacao.RelerParametros_GERProjeto();
        QVERIFY(CacheParametros().isEmpty());
        QVERIFY(s.aplicacao.RegistraChaveCache(QStringLiteral("X")));
    }

    // The first question reads the database; within 900 s the answer comes
    // from memory (even when the database changed); after 901 s it is read
    // again.
    void parametroEmCache_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("agenda");
        QTest::newRow("UtilizaAgendaOnline") << "REN_PARAMETRO"
                                             << "UTILIZA_AGENDA_ONLINE" << true;
        QTest::newRow("ParOfi_UtilizaGarRecall") << "OFI_PARAMETRO"
                                                 << "UTILIZA_GAR_RECALL" << false;
    }
    void parametroEmCache()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(bool, agenda);
        Sessao s;
        auto pergunta = [&] {
            return agenda ? s.aplicacao.UtilizaAgendaOnline()
                          : s.aplicacao.ParOfi_UtilizaGarRecall();
        };
        s.banco.Executa(QStringLiteral("insert into %1 values (1, 2, 'S')").arg(tabela));

        QVERIFY(pergunta());
        QCOMPARE(s.Consultas(), 1);
        s.banco.Executa(QStringLiteral("update %1 set %2 = 'N'").arg(tabela, coluna));
        s.relogio.Avanca(600);
        QVERIFY(pergunta());
        s.relogio.Avanca(300); // 900 s after the answer was stored
        QVERIFY(pergunta());
        QCOMPARE(s.Consultas(), 1);
        s.relogio.Avanca(1);
        QVERIFY(!pergunta());
        QCOMPARE(s.Consultas(), 2);
        // The new answer is dated when it was read.
        s.relogio.Avanca(900);
        QVERIFY(!pergunta());
        QCOMPARE(s.Consultas(), 2);
    }

    void parametroSemLinhaEhFalso()
    {
        Sessao s;
        QVERIFY(!s.aplicacao.UtilizaAgendaOnline());
        QCOMPARE(s.banco.enviados.first(),
                 QStringLiteral("SELECT rn.UTILIZA_AGENDA_ONLINE FROM REN_PARAMETRO rn WHERE "
                                "rn.EMPRESA = 1 AND rn.REVENDA = 2"));
    }

    // The answer belongs to the company and dealership it was read for.
    void trocaDeRevendaLeDeNovo()
    {
        Sessao s;
        s.banco.Executa("insert into REN_PARAMETRO values (1, 2, 'S'), (1, 3, 'N')");
        QVERIFY(s.aplicacao.UtilizaAgendaOnline());
        s.aplicacao.SetRevenda(3);
        QVERIFY(!s.aplicacao.UtilizaAgendaOnline());
        QCOMPARE(s.Consultas(), 2);
        s.aplicacao.SetRevenda(2);
        QVERIFY(s.aplicacao.UtilizaAgendaOnline());
        QCOMPARE(s.Consultas(), 2);
    }

    void relerParametrosEsvaziaCache()
    {
        Sessao s;
        s.banco.Executa("insert into REN_PARAMETRO values (1, 2, 'S')");
        QVERIFY(s.aplicacao.UtilizaAgendaOnline());
        s.banco.Executa("update REN_PARAMETRO set UTILIZA_AGENDA_ONLINE = 'N'");
        s.aplicacao.RelerParametros_GERProjeto();
        QVERIFY(!s.aplicacao.UtilizaAgendaOnline());
        QCOMPARE(s.Consultas(), 2);
    }

    // A failed read reaches the caller and stores no answer.
    void falhaDeLeituraNaoGuarda()
    {
        Sessao s;
        s.banco.Executa("drop table REN_PARAMETRO");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.aplicacao.UtilizaAgendaOnline());
        s.banco.Executa("create table REN_PARAMETRO (EMPRESA integer, REVENDA integer, "
                        "UTILIZA_AGENDA_ONLINE text)");
        s.banco.Executa("insert into REN_PARAMETRO values (1, 2, 'S')");
        QVERIFY(s.aplicacao.UtilizaAgendaOnline());
        QCOMPARE(s.Consultas(), 2);
    }

    void semConexaoFalha()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, aplicacao.UtilizaAgendaOnline());
    }

    // A project switch: (row of GER_PROJETOS, question, expected answer).
    // The session is user 5, company 1, dealership 2, brand VW of kind A.
    void projetoAtivo_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<bool>("esperado");

        QTest::newRow("any row: GerProjetos true") << "'P649','S','X','FORD','Z','','','',''"
                                                   << "GerProjetos" << true;
        QTest::newRow("inactive row: GerProjetos false") << "'P649','N','P','VW','L','','','',''"
                                                         << "GerProjetos" << false;
        QTest::newRow("other project") << "'P650','S','P','VW','L','','','',''"
                                       << "GerProjetos" << false;
        QTest::newRow("type P, brand, released") << "'P649','S','P','VW','L','','','',''"
                                                 << "TipoP" << true;
        QTest::newRow("type P, situation H") << "'P649','S','P','VW','H','','','',''"
                                             << "TipoP" << true;
        QTest::newRow("type P, situation H, released only") << "'P649','S','P','VW','H','','','',''"
                                                            << "Liberado" << false;
        QTest::newRow("type P, situation L, released only") << "'P649','S','P','VW','L','','','',''"
                                                            << "Liberado" << true;
        QTest::newRow("type P, situation X") << "'P649','S','P','VW','X','','','',''"
                                             << "TipoP" << false;
        QTest::newRow("type X asked P") << "'P649','S','X','VW','L','','','',''"
                                        << "TipoP" << false;
        QTest::newRow("brand among others") << "'P649','S','P','GM,VW,FIAT','L','','','',''"
                                            << "TipoP" << true;
        QTest::newRow("brand missing") << "'P649','S','P','GM,FIAT','L','','','',''"
                                       << "TipoP" << false;
        QTest::newRow("no brand listed, all brands") << "'P649','S','P','','L','','','',''"
                                                     << "TodasMarcas" << true;
        QTest::newRow("no brand listed") << "'P649','S','P','','L','','','',''"
                                         << "TipoP" << false;
        QTest::newRow("brand inside a longer code") << "'P649','S','P','VWX','L','','','',''"
                                                    << "TipoP" << false;
        QTest::newRow("user listed") << "'P649','S','P','VW','L','3,5','','',''"
                                     << "TipoP" << true;
        QTest::newRow("user not listed") << "'P649','S','P','VW','L','3,55','','',''"
                                         << "TipoP" << false;
        QTest::newRow("GerProjetos: only code and ATIVO count")
            << "'P649','S','X','GM','Z','15','9.9','Q',''"
            << "GerProjetos" << true;
        QTest::newRow("pair listed") << "'P649','S','P','VW','L','','1.1,1.2','',''"
                                     << "TipoP" << true;
        QTest::newRow("pair reversed") << "'P649','S','P','VW','L','','2.1','',''"
                                       << "TipoP" << false;
        QTest::newRow("brand kind X") << "'P649','S','P','VW','L','','','X',''"
                                      << "TipoP" << true;
        QTest::newRow("brand kind listed") << "'P649','S','P','VW','L','','','C,A',''"
                                           << "TipoP" << true;
        QTest::newRow("brand kind not listed") << "'P649','S','P','VW','L','','','C,Q',''"
                                               << "TipoP" << false;
    }
    void projetoAtivo()
    {
        QFETCH(QString, linha);
        QFETCH(QString, pergunta);
        QFETCH(bool, esperado);
        Sessao s;
        s.banco.Executa("insert into GER_PROJETOS (PROJETO, ATIVO, TIPO, MARCA, SITUACAO, USUARIO, "
                        "EMPRESA_REVENDA, TIPO_MARCA, DESCRICAO) values (" +
                        linha + ")");
        bool resposta = false;
        if (pergunta == u"GerProjetos")
            resposta = s.aplicacao.ProjetoAtivo_GerProjetos(QStringLiteral("P649"));
        else if (pergunta == u"TipoP")
            resposta = s.aplicacao.UtilizaGrupoEconomico();
        else if (pergunta == u"Liberado")
            resposta = s.aplicacao.ProjetoAtivo_GerProjeto(QStringLiteral("P649"), QString(), false,
                                                           true, QStringLiteral("P"), false);
        else
            resposta = s.aplicacao.ProjetoAtivo_GerProjeto(QStringLiteral("P649"), QString(), true,
                                                           false, QStringLiteral("P"), false);
        QCOMPARE(resposta, esperado);
        QCOMPARE(s.Consultas(), 1);
    }

    // Lists are matched item by item, never as a substring or a pattern.
    void itensInteiros_data()
    {
        QTest::addColumn<QString>("usuarios");
        QTest::addColumn<QString>("pares");
        QTest::addColumn<QString>("tipos");
        QTest::addColumn<QString>("marcas");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("esperado");

        QTest::newRow("all blank") << ""
                                   << ""
                                   << ""
                                   << "" << 7 << 1 << 1 << "A"
                                   << "VW" << true;
        QTest::newRow("only blanks") << "  "
                                     << " "
                                     << " "
                                     << " " << 7 << 1 << 1 << "A"
                                     << "VW" << true;
        QTest::newRow("user 5 in 5,75") << "5,75"
                                        << ""
                                        << ""
                                        << "" << 5 << 1 << 1 << "A"
                                        << "VW" << true;
        QTest::newRow("user 75 in 5,75") << "5,75"
                                         << ""
                                         << ""
                                         << "" << 75 << 1 << 1 << "A"
                                         << "VW" << true;
        QTest::newRow("user 7 not in 5,75") << "5,75"
                                            << ""
                                            << ""
                                            << "" << 7 << 1 << 1 << "A"
                                            << "VW" << false;
        QTest::newRow("user 2 not in 12,30") << "12,30"
                                             << ""
                                             << ""
                                             << "" << 2 << 1 << 1 << "A"
                                             << "VW" << false;
        QTest::newRow("blanks around items") << " 5 , 75 "
                                             << ""
                                             << ""
                                             << "" << 75 << 1 << 1 << "A"
                                             << "VW" << true;
        QTest::newRow("pair 1.2 in 1.1,1.2") << ""
                                             << "1.1,1.2"
                                             << ""
                                             << "" << 5 << 1 << 2 << "A"
                                             << "VW" << true;
        QTest::newRow("pair 2.1 not in 1.1,1.2") << ""
                                                 << "1.1,1.2"
                                                 << ""
                                                 << "" << 5 << 2 << 1 << "A"
                                                 << "VW" << false;
        QTest::newRow("pair 1.2 not in 11.2") << ""
                                              << "11.2"
                                              << ""
                                              << "" << 5 << 1 << 2 << "A"
                                              << "VW" << false;
        QTest::newRow("pair 1.2 not in 1.21") << ""
                                              << "1.21"
                                              << ""
                                              << "" << 5 << 1 << 2 << "A"
                                              << "VW" << false;
        QTest::newRow("point is no wildcard") << ""
                                              << "1x2"
                                              << ""
                                              << "" << 5 << 1 << 2 << "A"
                                              << "VW" << false;
        QTest::newRow("quoted pairs") << ""
                                      << "\"1.2\",\"3.4\""
                                      << ""
                                      << "" << 5 << 3 << 4 << "A"
                                      << "VW" << true;
        QTest::newRow("kind X lets all through") << ""
                                                 << ""
                                                 << "X"
                                                 << "" << 5 << 1 << 1 << "Q"
                                                 << "VW" << true;
        QTest::newRow("kind A in C,A") << ""
                                       << ""
                                       << "C,A"
                                       << "" << 5 << 1 << 1 << "A"
                                       << "VW" << true;
        QTest::newRow("kind A not in CA") << ""
                                          << ""
                                          << "CA"
                                          << "" << 5 << 1 << 1 << "A"
                                          << "VW" << false;
        QTest::newRow("kind compared exactly") << ""
                                               << ""
                                               << "a"
                                               << "" << 5 << 1 << 1 << "A"
                                               << "VW" << false;
        QTest::newRow("brand VW in GM,VW") << ""
                                           << ""
                                           << ""
                                           << "GM,VW" << 5 << 1 << 1 << "A"
                                           << "VW" << true;
        QTest::newRow("brand AUD not in AUDI") << ""
                                               << ""
                                               << ""
                                               << "AUDI" << 5 << 1 << 1 << "A"
                                               << "AUD" << false;
        QTest::newRow("brand pattern characters") << ""
                                                  << ""
                                                  << ""
                                                  << "V.W" << 5 << 1 << 1 << "A"
                                                  << "VxW" << false;
        QTest::newRow("empty brand not in a list") << ""
                                                   << ""
                                                   << ""
                                                   << "VW" << 5 << 1 << 1 << "A"
                                                   << "" << false;
        QTest::newRow("every test must pass") << "5"
                                              << "1.2"
                                              << "A"
                                              << "GM" << 5 << 1 << 2 << "A"
                                              << "VW" << false;
    }
    void itensInteiros()
    {
        QFETCH(QString, usuarios);
        QFETCH(QString, pares);
        QFETCH(QString, tipos);
        QFETCH(QString, marcas);
        QFETCH(int, usuario);
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        QFETCH(QString, tipo);
        QFETCH(QString, marca);
        QFETCH(bool, esperado);
        QCOMPARE(LinhaProjetoLiberada(usuarios, pares, tipos, marcas, usuario, empresa, revenda,
                                      tipo, marca),
                 esperado);
    }

    // Only the first row returned decides.
    void primeiraLinhaDecide()
    {
        Sessao s;
        s.banco.Executa("insert into GER_PROJETOS (PROJETO, ATIVO, TIPO, MARCA, SITUACAO, USUARIO) "
                        "values ('P1','S','P','VW','L','9'), ('P1','S','P','VW','L','5')");
        QVERIFY(!s.aplicacao.ProjetoAtivo_GerProjeto(QStringLiteral("P1"), QString(), false, false,
                                                     QStringLiteral("P"), false));
    }

    // Questions with other filters, or from another user, have entries of
    // their own; the same question within 900 s is answered from memory.
    void chaveComFiltrosESessao()
    {
        Sessao s;
        s.banco.Executa("insert into GER_PROJETOS (PROJETO, ATIVO, TIPO, MARCA, SITUACAO, USUARIO) "
                        "values ('P649','S','X','VW','L','5')");
        QVERIFY(s.aplicacao.ProjetoAtivo_GerProjetos(QStringLiteral("P649")));
        QVERIFY(!s.aplicacao.UtilizaGrupoEconomico());
        QCOMPARE(s.Consultas(), 2);
        QVERIFY(s.aplicacao.ProjetoAtivo_GerProjetos(QStringLiteral("P649")));
        QVERIFY(!s.aplicacao.UtilizaGrupoEconomico());
        QCOMPARE(s.Consultas(), 2);

        s.banco.Executa("update GER_PROJETOS set TIPO = 'P'");
        s.aplicacao.SetUsuario(7);
        QVERIFY(!s.aplicacao.UtilizaGrupoEconomico());
        QCOMPARE(s.Consultas(), 3);
        s.aplicacao.SetUsuario(5);
        QVERIFY(!s.aplicacao.UtilizaGrupoEconomico()); // still the stored answer
        QCOMPARE(s.Consultas(), 3);
        s.relogio.Avanca(901);
        QVERIFY(s.aplicacao.UtilizaGrupoEconomico());
        QCOMPARE(s.Consultas(), 4);
    }

    void textoDaConsultaDoProjeto_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("esperado");
        const QString inicio = QStringLiteral(
            "SELECT USUARIO, EMPRESA_REVENDA, TIPO_MARCA, MARCA, SITUACAO, DESCRICAO FROM "
            "GER_PROJETOS WHERE      PROJETO = 'P649' AND ATIVO   = 'S'  AND TIPO = 'P' ");
        QTest::newRow("Oracle")
            << "ORACLE"
            << " VW "
            << inicio + " AND (INSTR(',' || MARCA || ',', ',VW,') > 0) AND SITUACAO IN('H','L')";
        QTest::newRow("SQL Server")
            << "SQLSERVER"
            << "VW"
            << inicio + " AND (CHARINDEX(',VW,', ',' + MARCA + ',') > 0) AND SITUACAO IN('H','L')";
        QTest::newRow("quote in the brand stays inside the literal")
            << "ORACLE"
            << "V'W"
            << inicio + " AND (INSTR(',' || MARCA || ',', ',V''W,') > 0) AND SITUACAO IN('H','L')";
    }
    void textoDaConsultaDoProjeto()
    {
        QFETCH(QString, banco);
        QFETCH(QString, marca);
        QFETCH(QString, esperado);
        AmbienteSessao ambiente;
        RelogioManual relogio;
        TAplicacao aplicacao;
        QStringList enviados;
        aplicacao.ConsultaPrimeiraLinha = [&](const QString &sql) {
            enviados << sql;
            return std::optional<QVariantMap>();
        };
        aplicacao.SetBancoDados(banco);
        aplicacao.SetMarca(marca);
        QVERIFY(!aplicacao.UtilizaGrupoEconomico());
        QCOMPARE(enviados, QStringList{esperado});
    }

    void codigoDoProjetoCitado()
    {
        Sessao s;
        s.banco.Executa("insert into GER_PROJETOS (PROJETO, ATIVO) values ('P''1','S')");
        QVERIFY(s.aplicacao.ProjetoAtivo_GerProjetos(QStringLiteral("P'1")));
    }

    void statusGerProjetos_data()
    {
        QTest::addColumn<QString>("projeto");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<QString>("nomeLog");
        QTest::newRow("P537 on") << "P537" << true << "ILS_PPSVW_XML_RWIL";
        QTest::newRow("P537 off") << "P537" << false << "ILS_PPSVW_XML";
        QTest::newRow("other on") << "P538" << true << "ILS_PPSVW_XML";
    }
    void statusGerProjetos()
    {
        QFETCH(QString, projeto);
        QFETCH(bool, ativo);
        QFETCH(QString, nomeLog);
        Sessao s;
        s.banco.Executa(
            QStringLiteral("insert into GER_PROJETOS (PROJETO, ATIVO) values ('%1','%2')")
                .arg(projeto, ativo ? "S" : "N"));
        QCOMPARE(s.aplicacao.ProjetoAtivo_StatusGerProjetos(projeto), ativo);
        QCOMPARE(s.aplicacao.NomeLogXMLPPSo(), nomeLog);
    }

    // The second condition is asked only when the first holds; the two
    // questions that swallow errors answer False instead.
    void perguntasCompostas()
    {
        Sessao s;
        QVERIFY(!s.aplicacao.UtilizaReagendamentoRenault());
        QCOMPARE(s.Consultas(), 1);
        s.banco.Executa("insert into GER_PROJETOS (PROJETO, ATIVO, TIPO, MARCA, SITUACAO) values "
                        "('P519','S','P','VW','L'), ('P639','S','P','VW','L')");
        s.banco.Executa("insert into REN_PARAMETRO values (1, 2, 'S')");
        s.aplicacao.RelerParametros_GERProjeto();
        QVERIFY(s.aplicacao.UtilizaReagendamentoRenault());
        QVERIFY(!s.aplicacao.UtilizaGarantiaRemessaPertencenteTerceiro());
        s.banco.Executa("insert into OFI_PARAMETRO values (1, 2, 'S')");
        s.aplicacao.RelerParametros_GERProjeto();
        QVERIFY(s.aplicacao.UtilizaGarantiaRemessaPertencenteTerceiro());

        s.banco.Executa("drop table OFI_PARAMETRO");
        s.banco.Executa("drop table GER_PROJETOS");
        s.aplicacao.RelerParametros_GERProjeto();
        QVERIFY(!s.aplicacao.UtilizaGarantiaRemessaPertencenteTerceiro());
        QVERIFY(!s.aplicacao.UtilizaLeadsNok());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.aplicacao.UtilizaServiceBoxPSA());
    }

    void naoUsaContabilidade()
    {
        Sessao s;
        QVERIFY(!s.aplicacao.NaoUsaContabilidade());
        QVERIFY(!s.aplicacao.NaoUsaContabilidade());
        QCOMPARE(s.Consultas(), 2); // no row: asked again
        s.banco.Executa("insert into GER_REVENDA values (1, 2, 'S'), (1, 3, 'N')");
        QVERIFY(s.aplicacao.NaoUsaContabilidade());
        s.banco.Executa("update GER_REVENDA set NAO_USA_CONTABILIDADE = 'N'");
        QVERIFY(s.aplicacao.NaoUsaContabilidade());
        QCOMPARE(s.Consultas(), 3);
        s.aplicacao.SetRevenda(3);
        QVERIFY(!s.aplicacao.NaoUsaContabilidade());
        QCOMPARE(s.Consultas(), 4);
    }

    void verificaPolitica_data()
    {
        QTest::addColumn<QString>("pctPoliticas");
        QTest::addColumn<QString>("politicaUnica");
        QTest::addColumn<int>("atualAntes");
        QTest::addColumn<bool>("usa");
        QTest::addColumn<int>("atual");
        QTest::addColumn<double>("politica2");
        QTest::newRow("policy 2 at 5%, no single policy") << "0,5,0,0,0,0,0,0"
                                                          << "" << 0 << true << 0 << 0.05;
        QTest::newRow("policy 2 at 5%, single policy 3") << "0,5,0,0,0,0,0,0"
                                                         << "3" << 0 << true << 3 << 0.05;
        QTest::newRow("all zero, single policy 2") << "0,0,0,0,0,0,0,0"
                                                   << "2" << 0 << false << 0 << 0.0;
        QTest::newRow("only a guarantee percentage") << "0,0,0,0,0,0,7,0"
                                                     << "" << 0 << true << 0 << 0.0;
        QTest::newRow("negative percentage counts") << "0,-2,0,0,0,0,0,0"
                                                    << "" << 0 << true << 0 << -0.02;
        QTest::newRow("current policy kept") << "10,0,0,0,0,0,0,0"
                                             << "" << 4 << true << 4 << 0.0;
        QTest::newRow("current policy out of range") << "10,0,0,0,0,0,0,0"
                                                     << "" << 5 << true << 0 << 0.0;
    }
    void verificaPolitica()
    {
        QFETCH(QString, pctPoliticas);
        QFETCH(QString, politicaUnica);
        QFETCH(int, atualAntes);
        QFETCH(bool, usa);
        QFETCH(int, atual);
        QFETCH(double, politica2);
        Sessao s;
        s.banco.Executa(QStringLiteral("insert into GER_USUARIO values (5, %1)")
                            .arg(politicaUnica.isEmpty() ? "null" : "'" + politicaUnica + "'"));
        s.banco.Executa(
            QStringLiteral("insert into PEC_PARAMETRO values (1, 2, %1, 'a', 'b', 'c', 'd')")
                .arg(pctPoliticas));
        s.aplicacao.SetPolitica_Atual(atualAntes);
        s.aplicacao.VerificaPolitica();
        QCOMPARE(s.aplicacao.Usa_Politica_Preco(), usa);
        QCOMPARE(s.aplicacao.Politica_Atual(), atual);
        QVERIFY(std::fabs(s.aplicacao.Politica_2() - politica2) < 1e-12);
        QCOMPARE(s.aplicacao.Politica_Unica(), politicaUnica);
        QCOMPARE(s.aplicacao.Des_Politica_1(), QStringLiteral("a"));
        QCOMPARE(s.aplicacao.Des_Politica_4(), QStringLiteral("d"));
    }

    void verificaPoliticaSemParametros()
    {
        Sessao s;
        s.aplicacao.SetPolitica_1(3.0);
        s.aplicacao.SetDes_Politica_1(QStringLiteral("velha"));
        s.aplicacao.SetUsa_Politica_Preco(true);
        s.aplicacao.SetPolitica_Atual(2);
        s.aplicacao.VerificaPolitica();
        QCOMPARE(s.aplicacao.Politica_1(), 0.0);
        QCOMPARE(s.aplicacao.Des_Politica_1(), QString());
        QVERIFY(!s.aplicacao.Usa_Politica_Preco());
        QCOMPARE(s.aplicacao.Politica_Atual(), 0);
    }

    void verificaPoliticaUnicaInvalida()
    {
        Sessao s;
        s.banco.Executa("insert into GER_USUARIO values (5, 'A')");
        s.banco.Executa("insert into PEC_PARAMETRO values (1, 2, 1,0,0,0,0,0,0,0, '','','','')");
        QVERIFY_THROWS_EXCEPTION(EConvertError, s.aplicacao.VerificaPolitica());
    }

    void verificaParametrosVeiculos()
    {
        Sessao s;
        s.aplicacao.SetUsa_Preco_Pacote(true);
        s.aplicacao.SetUsa_Preco_Edicao(true);
        s.aplicacao.VerificaParametrosVeiculos();
        QVERIFY(!s.aplicacao.Usa_Preco_Pacote());
        QVERIFY(!s.aplicacao.Usa_Preco_Edicao());
        s.banco.Executa("insert into VEI_PARAMETRO values (1, 2, 'S', 'N')");
        s.aplicacao.VerificaParametrosVeiculos();
        QVERIFY(s.aplicacao.Usa_Preco_Pacote());
        QVERIFY(!s.aplicacao.Usa_Preco_Edicao());
    }

    void verificaUsaPPSoJSON()
    {
        Sessao s;
        s.aplicacao.SetUsaPPSoJSON(true);
        s.aplicacao.VerificaUsaPPSoJSON();
        QVERIFY(!s.aplicacao.UsaPPSoJSON());
        s.banco.Executa("insert into GER_PARAMETRO_PPS values (1, 2, 'S')");
        s.aplicacao.VerificaUsaPPSoJSON();
        QVERIFY(s.aplicacao.UsaPPSoJSON());
    }
};

OMBRIL_TEST(TestCacheParametros)
#include "tst_CacheParametros.moc"
