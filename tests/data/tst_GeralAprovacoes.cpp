/*
 * Exercises the general data module's approval rules and commercial lookups against a server
 * seeded from kSeed through a TVerificacoesTeste fixture. init builds and seeds a fresh fixture
 * before every test row, and cleanup destroys it, so writes made by one row never reach the next.
 * Most slots pair a *_data table with a body that calls one TdmGeral method through g() and
 * compares its result. Where the method may show a message box, a TDialogResponder answers it and
 * the boxes seen are checked by text, title, icon and buttons. Some rows also count the queries
 * the fixture saw containing a word, which proves whether a lookup reached the database at all.
 */
#include "VerificacoesTeste.h"

#include "EConvertError.h"
#include "TestRegistry.h"

#include <QTest>

// Approvals and commercial checks of the general data module against a
// real server, with the message boxes the user would see.

namespace
{

// Every expectation below refers to these keys. Contact 600, function 20, has two requests:
// request 2, refused by user 9, and request 3, approved by user 7 with values 100.0005 and 40 and
// percents 5 and 7.5. Contact 700 is still waiting (APROVADO null) and contact 800 was refused.
// Users 7, 8 and 9 carry the screen types NULL, 'L' and 'T' and the margins the margin tests read.
// The doubled quote in 'T''2' stores the type T'2.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME, DIR_FOTO_VEI) VALUES (1, 'Matriz', 'F:\fotos\veiculos');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 1, 'Centro');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 2, 'Bairro');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, TIPO_TELA_SOLICITACAO,
    PER_MARGEM_MIN_RENT_ATACADO, PER_MARGEM_MIN_RENT_VAREJO) VALUES
    (7, 'ANA', 'Ana Aprovadora', NULL, 12.5, 18),
    (8, 'BIA', 'Bia Vendedora', 'L', NULL, -3),
    (9, 'CAIO', 'Caio Balcão', 'T', 0, 22);
INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO)
    VALUES (1, 30, '30/60/90 dias');
INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, CONTATO, FUNCAO,
    CONDICAO, VAL_APROVADO, APROVADO) VALUES (1, 1, 1, 7, 500, 10, 30, 1500, 'S');
-- Contact 600: an older refusal and the latest request, approved.
INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, CONTATO, FUNCAO,
    APROVADO, VAL_SOLICITADO) VALUES (1, 1, 2, 9, 600, 20, 'N', 100);
INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, CONTATO, FUNCAO,
    APROVADO, VAL_SOLICITADO, VAL_SOLICITADO_MO, PER_SOLICITADO, PER_SOLICITADO_MO)
    VALUES (1, 1, 3, 7, 600, 20, 'S', 100.0005, 40, 5, 7.5);
-- Contact 700: waiting for Ana.
INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, CONTATO, FUNCAO,
    VAL_SOLICITADO) VALUES (1, 1, 4, 7, 700, 20, 80);
-- Contact 800: the same values, refused.
INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, CONTATO, FUNCAO,
    APROVADO, VAL_SOLICITADO) VALUES (1, 1, 5, 7, 800, 20, 'N', 80);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, BLOQUEADO_PARA_DESCONTO) VALUES
    (41, 'Bloqueado', 'S'), (42, 'Livre', 'N'), (43, 'Sem marca', NULL);
INSERT INTO GER_DEPARTAMENTO (EMPRESA, REVENDA, DEPARTAMENTO, MODALIDADE) VALUES
    (1, 1, 3, 'A'), (1, 1, 4, 'V'), (1, 2, 5, 'A');
INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, SN_UTILIZA_SERVICO_CONECTADO) VALUES
    (1, 1, 'S'), (1, 2, NULL);
INSERT INTO FAT_MAPA_TIPO_TRANSACAO (EMPRESA, REVENDA, REVENDA_ORIGEM, TIPO_TRANSACAO_ORIGEM,
    TIPO_TRANSACAO_DESTINO) VALUES (1, 2, 1, 'T1', 'E7'), (1, 2, 1, 'T''2', 'E8');
)";

} // namespace

class TestGeralAprovacoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TVerificacoesTeste> t;

    // Valid only between init and cleanup, because cleanup resets t.
    TdmGeral &g() { return *t->geral; }

private slots:
    // A failing seed stops the row here, before its body runs on a half-built database.
    void init()
    {
        t = std::make_unique<TVerificacoesTeste>();
        QVERIFY(t->IniciaVerificacoes(QString::fromUtf8(kSeed)));
    }
    // Releasing the fixture after each row lets the next init start again from kSeed alone.
    void cleanup() { t.reset(); }

    // Approval 1 holds VAL_APPROVADO 1500 for condition 30. A value equal to or below it is freed
    // with no box. A value above it is refused with a warning that quotes both values and the
    // condition; 1500.5 is shown as "1500,5". An unknown approval (99) is also refused, and its
    // warning carries empty brackets for the value and the condition.
    void autorizacaoLiberada_data()
    {
        QTest::addColumn<int>("aprovacao");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("liberada");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("equal to the approved value") << 1 << 1500.0 << true << QString();
        QTest::newRow("below it") << 1 << 999.99 << true << QString();
        QTest::newRow("above it")
            << 1 << 1500.5 << false
            << QStringLiteral("Valor selecionado [1500,5] é maior que o último valor aprovado "
                              "[1500] para a condição [30 - 30/60/90 dias].");
        QTest::newRow("an approval that does not exist")
            << 99 << 10.0 << false
            << QStringLiteral("Valor selecionado [10] é maior que o último valor aprovado [] "
                              "para a condição [].");
    }
    void autorizacaoLiberada()
    {
        QFETCH(int, aprovacao);
        QFETCH(double, valor);
        QFETCH(bool, liberada);
        QFETCH(QString, aviso);
        TDialogResponder usuario;
        QList<TCaixaVista> vistas;
        // The checks below read each box from vistas, so the responder must be armed before the
        // call that may show one.
        RespondeCom(usuario, vistas, QStringLiteral("OK"));
        QCOMPARE(g().AutorizacaoLiberada(1, 1, aprovacao, 0, valor), liberada);
        // With no expected warning, the responder must not have seen any box.
        if (aviso.isEmpty()) {
            QCOMPARE(usuario.Seen(), 0);
        } else {
            QCOMPARE(vistas.size(), 1);
            QCOMPARE(vistas[0].texto, aviso);
            QCOMPARE(vistas[0].titulo, QStringLiteral("Aviso"));
            QCOMPARE(vistas[0].icone, QMessageBox::Warning);
        }
    }

    // For contact 600 the rows show the comparison against the latest request, number 3. A zero
    // argument skips its field, so {100,0,0,0} matches even though the stored labour value is 40.
    // A value differing by 0.0005 still matches and one differing by 0.01 does not. A percent
    // differing by 0.0009 matches and one differing by 0.002 does not. With the screen check on,
    // only user 8 (type 'L') passes. Contact 700 sets the waiting flag and warns only with the
    // check on. Contact 800 (refused) and contact 900 (no row) give false.
    void solicitacaoAprovada_data()
    {
        QTest::addColumn<int>("contato");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<bool>("verificaTela");
        QTest::addColumn<bool>("aprovada");
        QTest::addColumn<bool>("aguardando");
        QTest::addColumn<QString>("aviso");
        // Only the requested value is set; the three zeros leave the labour value and both
        // percents out of the comparison.
        const QList<double> so100 = {100, 0, 0, 0};
        QTest::newRow("only the value given is compared")
            << 600 << 8 << so100 << false << true << false << QString();
        QTest::newRow("every value the same")
            << 600 << 8 << QList<double>{100, 40, 5, 7.5} << false << true << false << QString();
        QTest::newRow("100.0005 stored equals 100")
            << 600 << 8 << QList<double>{100.0005, 0, 0, 0} << false << true << false << QString();
        QTest::newRow("labour value differs")
            << 600 << 8 << QList<double>{100, 41, 0, 0} << false << false << false << QString();
        QTest::newRow("percent within a thousandth")
            << 600 << 8 << QList<double>{0, 0, 5.0009, 0} << false << true << false << QString();
        QTest::newRow("labour percent two thousandths off")
            << 600 << 8 << QList<double>{0, 0, 0, 7.502} << false << false << false << QString();
        QTest::newRow("value differs")
            << 600 << 8 << QList<double>{100.01, 0, 0, 0} << false << false << false << QString();
        QTest::newRow("approval screen user, approved")
            << 600 << 8 << so100 << true << true << false << QString();
        QTest::newRow("screen type not L")
            << 600 << 9 << so100 << true << false << false << QString();
        QTest::newRow("screen type null")
            << 600 << 7 << so100 << true << false << false << QString();
        QTest::newRow("pending request names its approver")
            << 700 << 8 << QList<double>{80, 0, 0, 0} << true << false << true
            << QStringLiteral("Solicitação já enviada para o usuário:\r\n[Ana Aprovadora].\r\n"
                              "Aguarde aprovação.");
        QTest::newRow("pending, without the screen check")
            << 700 << 9 << QList<double>{80, 0, 0, 0} << false << false << false << QString();
        QTest::newRow("same values, refused")
            << 800 << 8 << QList<double>{80, 0, 0, 0} << true << false << false << QString();
        QTest::newRow("no row") << 900 << 8 << so100 << true << false << false << QString();
        QTest::newRow("no row, nothing asked")
            << 900 << 8 << QList<double>{0, 0, 0, 0} << false << false << false << QString();
    }
    void solicitacaoAprovada()
    {
        QFETCH(int, contato);
        QFETCH(int, usuario);
        QFETCH(QList<double>, valores);
        QFETCH(bool, verificaTela);
        QFETCH(bool, aprovada);
        QFETCH(bool, aguardando);
        QFETCH(QString, aviso);
        TDialogResponder pessoa;
        QList<TCaixaVista> vistas;
        RespondeCom(pessoa, vistas, QStringLiteral("OK"));
        // Starts true: the rule must clear it.
        bool aguardandoLido = true;
        // The four values are, in order, the value, the labour value, the percent and the labour
        // percent, matching the row names in the data table. The bool passed by reference receives
        // the waiting state.
        QCOMPARE(g().SolicitacaoAprovada(1, 1, contato, 20, usuario, aguardandoLido, valores[0],
                                         valores[1], valores[2], valores[3], verificaTela),
                 aprovada);
        QCOMPARE(aguardandoLido, aguardando);
        // A box is expected exactly in the rows that give its text; every other row must show
        // none.
        QCOMPARE(vistas.size(), aviso.isEmpty() ? 0 : 1);
        if (!aviso.isEmpty()) {
            QCOMPARE(vistas[0].texto, aviso);
            QCOMPARE(vistas[0].icone, QMessageBox::Warning);
        }
    }

    void buscaUsuarioAprovacao()
    {
        // The approver is read from the given request number: request 2 of contact 600 gives user
        // 9 and request 3 gives user 7. Request 4 belongs to contact 700 only.
        QCOMPARE(g().BuscaUsuarioAprovacao(1, 1, 600, 20, 2), 9);
        QCOMPARE(g().BuscaUsuarioAprovacao(1, 1, 600, 20, 3), 7);
        // A request that does not exist has no user to convert.
        QVERIFY_THROWS_EXCEPTION(EConvertError, g().BuscaUsuarioAprovacao(1, 1, 600, 20, 4));
    }

    // A customer number of 0 or below is answered false without a query. Customer 41 ('S') is
    // blocked. 'N', a NULL flag and an unknown customer (44) all read as not blocked, but each of
    // them is queried.
    void clienteBloqueadoParaDesconto_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("bloqueado");
        QTest::addColumn<bool>("consulta");
        QTest::newRow("customer 0, no query") << 0 << false << false;
        QTest::newRow("negative, no query") << -5 << false << false;
        QTest::newRow("blocked") << 41 << true << true;
        QTest::newRow("not blocked") << 42 << false << true;
        QTest::newRow("null flag") << 43 << false << true;
        QTest::newRow("unknown customer") << 44 << false << true;
    }
    void clienteBloqueadoParaDesconto()
    {
        QFETCH(int, cliente);
        QFETCH(bool, bloqueado);
        QFETCH(bool, consulta);
        QCOMPARE(g().ValidaClienteBloqueadoParaDesconto(cliente), bloqueado);
        // The query count is read before the warning variant below runs, because that call may
        // query the same column again.
        QCOMPARE(t->Consultas(QStringLiteral("BLOQUEADO_PARA_DESCONTO")) > 0, consulta);

        // The warning form shows the text only for a blocked customer.
        TDialogResponder usuario;
        QList<TCaixaVista> vistas;
        RespondeCom(usuario, vistas, QStringLiteral("OK"));
        g().ValidaClienteBloqueadoParaDescontoAviso(cliente);
        QCOMPARE(vistas.size(), bloqueado ? 1 : 0);
        if (bloqueado) {
            // A lone \r separates the two lines of the text.
            QCOMPARE(vistas[0].texto,
                     QStringLiteral("Cliente Bloqueado Para Desconto!\rFaturamento > Manutenção "
                                    "de Clientes > Cadastro de Clientes, aba Crédito"));
            QCOMPARE(vistas[0].icone, QMessageBox::Warning);
            QCOMPARE(vistas[0].botoes, QStringList{QStringLiteral("OK")});
            // The session keeps the text shown for the web client.
            QCOMPARE(t->aplicacao->MensagemWebService(), vistas[0].texto);
        }
    }

    // User 8's NULL wholesale margin and -3 retail margin both come back as 0, as do both margins
    // of the unknown user 99.
    void margensPorUsuario_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<double>("atacado");
        QTest::addColumn<double>("varejo");
        QTest::newRow("both set") << 7 << 12.5 << 18.0;
        QTest::newRow("null and negative read as 0") << 8 << 0.0 << 0.0;
        QTest::newRow("zero and set") << 9 << 0.0 << 22.0;
        QTest::newRow("unknown user") << 99 << 0.0 << 0.0;
    }
    void margensPorUsuario()
    {
        QFETCH(int, usuario);
        QFETCH(double, atacado);
        QFETCH(double, varejo);
        // Starting both outputs at -1 means that a call leaving them untouched fails even the rows
        // that expect 0.
        double a = -1, v = -1;
        g().RentabilidadeMinAtacVarejPorUsuario(usuario, a, v);
        QCOMPARE(a, atacado);
        QCOMPARE(v, varejo);
    }

    // User 7's margins are 12.5 wholesale and 18 retail. Department 3 (modality 'A') takes the
    // wholesale margin, and department 4 ('V') takes the retail one. A department with no row
    // falls back to the retail margin, and so does department 5, whose only row is in dealership
    // 2.
    void margemPorDepartamento_data()
    {
        QTest::addColumn<int>("departamento");
        QTest::addColumn<double>("margem");
        QTest::newRow("wholesale") << 3 << 12.5;
        QTest::newRow("retail") << 4 << 18.0;
        QTest::newRow("a department without a row") << 9 << 18.0;
        // Department 5 is wholesale in another dealership only.
        QTest::newRow("another dealership's department") << 5 << 18.0;
    }
    void margemPorDepartamento()
    {
        QFETCH(int, departamento);
        QFETCH(double, margem);
        QCOMPARE(g().RentabilidadeMinUsuarioDepartamento(7, departamento), margem);
    }

    // In these rows the service is used only with brand "RENA", a new vehicle and a VEI_PARAMETRO
    // flag of 'S'. Dealership 2's NULL flag and dealership 3's missing row both give false.
    void servicoConectado_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<bool>("novo");
        QTest::addColumn<bool>("usa");
        QTest::newRow("brand, new vehicle, flag S") << "RENA" << 1 << true << true;
        QTest::newRow("used vehicle") << "RENA" << 1 << false << false;
        QTest::newRow("another brand") << "OUTRA" << 1 << true << false;
        QTest::newRow("flag null reads N") << "RENA" << 2 << true << false;
        QTest::newRow("no parameters row") << "RENA" << 3 << true << false;
    }
    void servicoConectado()
    {
        QFETCH(QString, marca);
        QFETCH(int, revenda);
        QFETCH(bool, novo);
        QFETCH(bool, usa);
        // The brand is read from the application session, not passed as an argument, so it must be
        // set before the call.
        t->aplicacao->SetMarca(marca);
        QCOMPARE(g().UtilizaServicoAutomatico(1, revenda, novo), usa);
    }

    // Dealership 1 maps to dealership 2 by origin type, and the result is the destination type, or
    // an empty string when there is no row. "T'2" finds E8, so the quote is compared as part of
    // the value. The injected text matches no row instead of matching every row.
    void tipoTransacaoMapeado_data()
    {
        QTest::addColumn<int>("origem");
        QTest::addColumn<int>("destino");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mapeado");
        QTest::newRow("mapped") << 1 << 2 << "T1"
                                << "E7";
        QTest::newRow("a quote in the type is a value") << 1 << 2 << "T'2"
                                                        << "E8";
        QTest::newRow("the other direction") << 2 << 1 << "T1"
                                             << "";
        QTest::newRow("an injected condition finds nothing") << 1 << 2 << "X' or '1'='1"
                                                             << "";
    }
    void tipoTransacaoMapeado()
    {
        QFETCH(int, origem);
        QFETCH(int, destino);
        QFETCH(QString, tipo);
        QFETCH(QString, mapeado);
        QCOMPARE(g().RetornaTipoTransacao(1, origem, destino, tipo), mapeado);
    }

    // Company 1's photo directory comes back with its backslashes as stored, and company 2's NULL
    // directory gives an empty QString. The CNPJ is whatever was set on the application just
    // before.
    void leiturasSimples()
    {
        QCOMPARE(g().ObterDirFotoVei(1), QStringLiteral("F:\\fotos\\veiculos"));
        QCOMPARE(g().ObterDirFotoVei(2), QString());
        t->aplicacao->SetCNPJ(QStringLiteral("12345678000195"));
        QCOMPARE(g().RetornaCNPJAPlicacao(), QStringLiteral("12345678000195"));
    }

    // On SQLSERVER the answer is false and no listagg query runs. On ORACLE a listagg query runs,
    // and the answer is true only while dealership rows exist.
    void usaListag_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("semRevendas");
        QTest::addColumn<bool>("usa");
        QTest::addColumn<bool>("consulta");
        QTest::newRow("SQL Server, no query") << "SQLSERVER" << false << false << false;
        QTest::newRow("ORACLE with dealerships") << "ORACLE" << false << true << true;
        QTest::newRow("ORACLE without dealerships") << "ORACLE" << true << false << true;
    }
    void usaListag()
    {
        QFETCH(QString, banco);
        QFETCH(bool, semRevendas);
        QFETCH(bool, usa);
        QFETCH(bool, consulta);
        if (semRevendas) {
            auto db = t->Banco();
            // The tables seeded with dealership keys are emptied before GER_REVENDA itself.
            db->ExecuteNative(QStringLiteral("DELETE FROM GER_DEPARTAMENTO"));
            db->ExecuteNative(QStringLiteral("DELETE FROM VEI_PARAMETRO"));
            db->ExecuteNative(QStringLiteral("DELETE FROM FAT_MAPA_TIPO_TRANSACAO"));
            db->ExecuteNative(QStringLiteral("DELETE FROM GER_REVENDA"));
        }
        t->aplicacao->SetBancoDados(banco);
        QCOMPARE(g().UsaListag(), usa);
        QCOMPARE(t->Consultas(QStringLiteral("listagg")) > 0, consulta);
    }

    // Before any set, BuscaNroCampanha returns 0 and empties the type it is passed, so "lixo"
    // becomes an empty string. After SetaNroCampanha(17, "R"), the same call returns 17 and "R".
    // The module keeps both values between the calls.
    void campanhaEmUso()
    {
        QString tipo = QStringLiteral("lixo");
        QCOMPARE(g().BuscaNroCampanha(tipo), 0);
        QCOMPARE(tipo, QString());
        g().SetaNroCampanha(17, QStringLiteral("R"));
        QCOMPARE(g().BuscaNroCampanha(tipo), 17);
        QCOMPARE(tipo, QStringLiteral("R"));
    }
};

OMBRIL_TEST(TestGeralAprovacoes)
#include "tst_GeralAprovacoes.moc"
