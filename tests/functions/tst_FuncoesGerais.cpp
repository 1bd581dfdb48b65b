/*
 * Exercises TdmFuncoesGerais against a database that init creates anew for every test, each seeded
 * with kSeed plus rows of its own. The tests cover the version check and its default program name,
 * PovoaUsa4CasasDecimais, and forwarders the server answers from its tables. Forwarders of methods
 * the server lacks must raise its text. The shared apply handlers on cdsAux and the fields of the
 * in-memory datasets are covered too. ErroDe gives the error text of a call, and an empty string
 * stands for success.
 */
#include "DialogResponder.h"
#include "FuncoesTeste.h"

#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The general-function module on a real server: the sign-in's two calls,
// its forwarders and its shared dataset handlers.

namespace
{

// T_ITEM's trigger aborts any update that sets NOME to 'recusado', which lets a test make the
// server refuse a row on demand.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME, USA_4_CASAS_DECIMAIS) VALUES (1, 'Matriz', 'S');
CREATE TABLE T_ITEM (
    ID    NUMBER(5)    NOT NULL,
    NOME  VARCHAR2(20),
    CONSTRAINT PK_T_ITEM PRIMARY KEY (ID)
);
INSERT INTO T_ITEM VALUES (1, 'um');
CREATE TRIGGER TR_T_ITEM_UPD BEFORE UPDATE ON T_ITEM WHEN NEW.NOME = 'recusado'
BEGIN SELECT RAISE(ABORT, 'nome recusado'); END;
)";

} // namespace

class TestFuncoesGerais : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    // A fresh TFuncoesTeste per test, so each one starts from its own seed and no rows carry over.
    void init() { t = std::make_unique<TFuncoesTeste>(); }
    void cleanup() { t.reset(); }

    // The seed sets a minimum build of 01/04/2026 for this program's own name only.
    void verificaVersaoSendsTheProgramsOwnNameWhenNoneIsGiven()
    {
        // A minimum build for this very program, and none for another.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed) +
                          QStringLiteral("INSERT INTO GER_VERSAO_PROGRAMA VALUES ('%1', "
                                         "'01/04/2026 - 00:00');")
                              .arg(NomeProgramaVersao())));
        // Modules are created after Inicia, so they see the seeded rows.
        t->CriaModulos();
        const QString texto =
            ErroDe([&] { f().VerificaVersao(QStringLiteral("28/03/2026 - 04:17"), QString()); });
        // A build of 28/03/2026 is older than the minimum and must be named and called
        // "desatualizada". With the one-argument call below, a build of 02/04/2026 passes.
        QVERIFY2(texto.contains(NomeProgramaVersao()) && texto.contains("desatualizada"),
                 qPrintable(texto));
        QCOMPARE(ErroDe([&] { f().VerificaVersao(QStringLiteral("02/04/2026 - 10:00")); }),
                 QString());
        // A name given is sent unchanged.
        QCOMPARE(ErroDe([&] {
                     // OUTRO.EXE has no minimum row, so even the old build raises nothing.
                     f().VerificaVersao(QStringLiteral("28/03/2026 - 04:17"),
                                        QStringLiteral("OUTRO.EXE"));
                 }),
                 QString());
    }

    void povoaUsa4CasasDecimaisCompletes()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        QCOMPARE(ErroDe([&] { f().PovoaUsa4CasasDecimais(); }), QString());
    }

    void forwardersOfServedMethodsAnswerFromTheDatabase()
    {
        QVERIFY(t->Inicia(
            QString::fromUtf8(kSeed) +
            QStringLiteral("INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);"
                           "INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');"
                           "INSERT INTO GER_MENU (MENU, DES_MENU) VALUES (100, 'Cadastros');"
                           "INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) "
                           "VALUES (7, 100, 1, 1);"
                           "INSERT INTO GER_FUNCAO VALUES (5, 'Estorno');")));
        t->CriaModulos();
        // Function 6 does not exist and gives an empty text. Menu 100 is released only to user 7,
        // so user 8 gets false.
        QCOMPARE(f().BuscaDescricaoFuncao(5), QStringLiteral("Estorno"));
        QCOMPARE(f().BuscaDescricaoFuncao(6), QString());
        QVERIFY(f().BuscaMenuLiberado(100, 7));
        QVERIFY(!f().BuscaMenuLiberado(100, 8));
    }

    // Each call must fail with a text naming TdmFuncoesGeraisServer and the method, plus "não está
    // disponível".
    void forwardersOfMethodsNotServedRaiseTheServersText()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        const struct {
            const char *metodo;
            std::function<void()> chamada;
        } casos[] = {
            {"VerificaEmpresaRevenda",
             [&] { f().VerificaEmpresaRevenda("EMPRESA", "1.1", 100, 7); }},
            {"VerificaTablespaces", [&] { f().VerificaTablespaces(); }},
            {"VerificaCertificados", [&] { f().VerificaCertificados(); }},
        };
        for (const auto &c : casos) {
            const QString texto = ErroDe(c.chamada);
            QVERIFY2(texto.contains(QStringLiteral("TdmFuncoesGeraisServer.") +
                                    QLatin1String(c.metodo)) &&
                         texto.contains(QStringLiteral("não está disponível")),
                     qPrintable(texto));
        }
    }

    // The first post is applied at once: no pending change remains and the table holds 'aceito'.
    void theSharedHandlersApplyAndKeepARefusedRowInEdit()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        TClientDataSet *aux = f().cdsAux;
        aux->SetCommandText(QStringLiteral("select ID, NOME from T_ITEM"));
        aux->Open();
        aux->Edit();
        aux->FieldByName("NOME")->SetAsString(QStringLiteral("aceito"));
        aux->Post();
        QCOMPARE(aux->ChangeCount(), 0);
        QCOMPARE(t->Valor("select NOME from T_ITEM").toString(), QStringLiteral("aceito"));

        // The trigger refuses the second post. The handler shows one dialog, answered by
        // TDialogResponder, and leaves the row in edit with the refused value so it can be
        // corrected. Cancel then restores 'aceito' and leaves no pending change.
        TDialogResponder usuario;
        aux->Edit();
        aux->FieldByName("NOME")->SetAsString(QStringLiteral("recusado"));
        aux->Post();
        QCOMPARE(usuario.Seen(), 1);
        QCOMPARE(aux->State(), dsEdit);
        QCOMPARE(aux->FieldByName("NOME")->AsString(), QStringLiteral("recusado"));
        aux->Cancel();
        QCOMPARE(aux->ChangeCount(), 0);
        QCOMPARE(aux->FieldByName("NOME")->AsString(), QStringLiteral("aceito"));
    }

    // No seed: these datasets get their fields locally, without reading any table.
    void theInMemoryDatasetsHaveTheirFields()
    {
        QVERIFY(t->Inicia());
        t->CriaModulos();
        QCOMPARE(f().cdsParametrosRel->FieldNames(), (QStringList{"NOME_CAMPO", "VALOR_CAMPO"}));
        QCOMPARE(f().cdsParametrosRel->FieldByName("VALOR_CAMPO")->Size(), 4000);
        QCOMPARE(f().cdsRelCheckListInspecao->FieldNames(),
                 (QStringList{"ORDEM", "DES_CHECKLIST"}));
        // The flag starts false.
        QVERIFY(!f().bPbMontaSQLMostraMarca);
    }
};

OMBRIL_TEST(TestFuncoesGerais)
#include "tst_FuncoesGerais.moc"
