/*
 * Checks the duplicate supplier-invoice query of the general data module against a scripted
 * server. Each test clears the recorder and builds a fresh verification fixture wired to the
 * recorder's registry, seeded so that only user 7 holds function 456. It then scripts the server's
 * boolean answer and output slots and the button the user will press. Finally it compares the
 * call's result, the three input slots the server received, the copied-back outputs and the one
 * dialog shown, if any, with the data row.
 */
#include "ServidorGravador.h"
#include "VerificacoesTeste.h"

#include "TestRegistry.h"

#include <QTest>

// The duplicate supplier invoice check: the server tells whether the number
// and series exist for the supplier (its rule stays the server's, so a
// recording stand-in answers here), the module asks or warns the user.

namespace
{

// User 7 holds function 456 and so is asked whether to go on; user 8 lacks it and can only be
// warned.
const char *const kSeed = R"(
INSERT INTO GER_FUNCAO (FUNCAO) VALUES (456);
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA'), (8, 'BIA');
INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (456, 7);
)";

const QString kMetodo = QStringLiteral("TdmGeralServer.ExisteNFMesmaNumeracaoSerieFornecedor");

// The %1 is filled with ". Prosseguir?" for the question and left empty for the plain warning; the
// number, series, supplier and company/dealership quoted in it are the output slots 3 to 6
// scripted in the test body.
const QString kTexto = QStringLiteral(
    "Nota Fiscal/Série já foi digitada para o mesmo fornecedor(CNPJ/CPF).\r\n"
    "Nota Fiscal [8812 - 2]\r\n"
    "Fornecedor  [4455]\r\n"
    "Empresa/Revenda [1/2] %1\r\n"
    "\r\n"
    "Não será possível cadastrar a nova nota\r\n"
    "O usuário deve possuir a função 456 para incluir uma nova nota com a mesma numeração.");

} // namespace

class TestGeralNotaFornecedor : public QObject
{
    Q_OBJECT
    TServidorGravador gravador;
    std::unique_ptr<TVerificacoesTeste> t;

    TdmGeral &g() { return *t->geral; }

private slots:
    void init()
    {
        // Cleared before the fixture is built, so that Ultima only sees calls made by the current
        // test.
        gravador.Limpa();
        t = std::make_unique<TVerificacoesTeste>();
        QVERIFY(t->IniciaVerificacoes(QString::fromUtf8(kSeed), gravador.Registro()));
    }
    void cleanup() { t.reset(); }

    void existingInvoice_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("recusada");
        QTest::addColumn<QString>("texto");
        // When the server finds nothing, no dialog appears and the call answers false, meaning the
        // invoice is not refused.
        QTest::newRow("not found") << false << 7 << "" << false << QString();
        QTest::newRow("function 456, Yes: may be entered")
            << true << 7 << "Yes" << false << kTexto.arg(". Prosseguir?");
        QTest::newRow("function 456, No: refused")
            << true << 7 << "No" << true << kTexto.arg(". Prosseguir?");
        // The "OK" button marks the warning row: the body then checks for a single OK button and a
        // warning icon instead of Yes/No.
        QTest::newRow("without the function: warned and refused")
            << true << 8 << "OK" << true << kTexto.arg(QString());
    }
    void existingInvoice()
    {
        QFETCH(bool, existe);
        QFETCH(int, usuario);
        QFETCH(QString, botao);
        QFETCH(bool, recusada);
        QFETCH(QString, texto);
        t->aplicacao->SetUsuario(usuario);
        TServidorGravador::TRoteiro roteiro;
        // Slots 3 to 6 are what the server fills in; they are scripted only when it reports a
        // duplicate, because only then does the message quote them.
        roteiro.Resultado = TWireValue::FromBoolean(existe);
        if (existe)
            roteiro.Slots = {{3, TWireValue::FromText(QStringLiteral("8812"))},
                             {4, TWireValue::FromText(QStringLiteral("2"))},
                             {5, TWireValue::FromText(QStringLiteral("4455"))},
                             {6, TWireValue::FromText(QStringLiteral("1/2"))}};
        gravador.Responde(kMetodo, roteiro);

        TDialogResponder pessoa;
        QList<TCaixaVista> vistas;
        RespondeCom(pessoa, vistas, botao);
        // Started as "x" so that equality with the scripted slots proves the outputs were
        // overwritten.
        QString nro = QStringLiteral("x"), serie = QStringLiteral("x"),
                fornecedor = QStringLiteral("x");
        QCOMPARE(g().ExisteNFMesmaNumeracaoSerieFornecedor(
                     QStringLiteral("8812"), QStringLiteral("2"), QStringLiteral("11444777000161"),
                     nro, serie, fornecedor),
                 recusada);

        // What the server was asked, and what it filled in.
        const auto chamada = gravador.Ultima(kMetodo);
        QVERIFY(chamada);
        // Slots 0 to 2 carry the arguments as sent: number, series and the supplier's CNPJ/CPF.
        QCOMPARE(chamada->Slots.value(0).AsText(), QStringLiteral("8812"));
        QCOMPARE(chamada->Slots.value(1).AsText(), QStringLiteral("2"));
        QCOMPARE(chamada->Slots.value(2).AsText(), QStringLiteral("11444777000161"));
        if (existe) {
            QCOMPARE(nro, QStringLiteral("8812"));
            QCOMPARE(serie, QStringLiteral("2"));
            QCOMPARE(fornecedor, QStringLiteral("4455"));
        }

        // A row with an empty expected text expects no dialog at all, so the remaining checks stop
        // there.
        QCOMPARE(vistas.size(), texto.isEmpty() ? 0 : 1);
        if (texto.isEmpty())
            return;
        QCOMPARE(vistas[0].texto, texto);
        if (botao == u"OK") {
            QCOMPARE(vistas[0].icone, QMessageBox::Warning);
            QCOMPARE(vistas[0].botoes, QStringList{QStringLiteral("OK")});
        } else {
            QCOMPARE(vistas[0].icone, QMessageBox::Question);
            QCOMPARE(vistas[0].botoes, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
            // A hurried Enter does not let the invoice in.
            QCOMPARE(vistas[0].padrao, QStringLiteral("No"));
        }
    }
};

OMBRIL_TEST(TestGeralNotaFornecedor)
#include "tst_GeralNotaFornecedor.moc"
