/*
 * Checks the general registers' datasets against a real server. Each test function, and each data
 * row, gets a fresh TCadastrosTeste from init, so seeded rows and triggers never carry over. The
 * tests open a dataset through the fixture, type values, append, post or delete. They then look at
 * the field values, the messages gathered in t->dialogos, table counts from Conta and the audit
 * text from UltimaAuditoria. Triggers seeded with Seed make the server refuse a write, so the
 * tests can follow the error path without touching the registers' code.
 */
#include "CadastrosTeste.h"

#include "DialogResponder.h"
#include "EAbort.h"
#include "ReconcileError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TParam.h"
#include "TParams.h"
#include "TestRegistry.h"

#include <QDate>
#include <QTest>

// The general registers' own rules on a real server: the defaults of new
// and posted rows, a group's menus, the menus' refusals and the tax codes'
// database check.

class TestGeralCadastrosRegras : public QObject
{
    Q_OBJECT
    std::unique_ptr<TCadastrosTeste> t;

    // These helpers only forward to the fixture, so they are valid between init and cleanup, while
    // t holds a TCadastrosTeste.
    TdmGeral &g() { return *t->geral; }
    TClientDataSet *DataSet(const QString &nome) { return t->DataSet(nome); }
    TClientDataSet *Abre(const QString &nome, const QString &p) { return t->Abre(nome, p); }
    int Conta(const QString &sql) const { return t->Conta(sql); }
    QString UltimaAuditoria(const QString &tipo, const QString &tabela) const
    {
        return t->UltimaAuditoria(tipo, tabela);
    }

private slots:
    // Qt Test runs init before every data row as well as every function, so each row starts on a
    // freshly initialised set of registers; a failed IniciaCadastros stops that row.
    void init()
    {
        t = std::make_unique<TCadastrosTeste>();
        QVERIFY(t->IniciaCadastros());
    }
    void cleanup() { t.reset(); }
    // Each row names a dataset, the session dealership, the open parameters, and the values typed
    // after Append. It also says whether to post, and gives the field to read with its expected
    // text.
    void defaultsOfNewAndPostedRows_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<int>("revenda"); // the session's dealership (company 1)
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("valores"); // typed before the check
        QTest::addColumn<bool>("posta");      // checked after the post, else after insert
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");

        // The department rows share these parameters, so only the session dealership changes
        // between them. With revenda 1 NFE_ENVIA_PDF comes out S and with 2 it comes out N. With
        // 9, for which the fixture has no dealership row, it falls back to N.
        const QString dep = QStringLiteral("EMPRESA=#1;REVENDA=#1");
        QTest::newRow("department: no fee")
            << "cdsDepartamento" << 1 << dep << "" << false << "COBRA_TAXA"
            << "N";
        QTest::newRow("department: PDF as the dealership's S")
            << "cdsDepartamento" << 1 << dep << "" << false << "NFE_ENVIA_PDF"
            << "S";
        QTest::newRow("department: PDF as the dealership's N")
            << "cdsDepartamento" << 2 << dep << "" << false << "NFE_ENVIA_PDF"
            << "N";
        QTest::newRow("department: PDF N without the dealership's row")
            << "cdsDepartamento" << 9 << dep << "" << false << "NFE_ENVIA_PDF"
            << "N";
        QTest::newRow("register of departments: PDF")
            << "cdsCadDepartamento" << 1 << dep << "" << false << "NFE_ENVIA_PDF"
            << "S";
        // MODALIDADE is left empty here and only the post fills it with V; the next row types A
        // and expects A back, so the default never overwrites a typed value.
        QTest::newRow("register of departments: retail when left empty")
            << "cdsCadDepartamento" << 1 << dep << "EMPRESA=#1;REVENDA=#1;DEPARTAMENTO=#4" << true
            << "MODALIDADE"
            << "V";
        QTest::newRow("register of departments: a typed modality stays")
            << "cdsCadDepartamento" << 1 << dep
            << "EMPRESA=#1;REVENDA=#1;DEPARTAMENTO=#4;MODALIDADE=A" << true << "MODALIDADE"
            << "A";
        QTest::newRow("department query: no fee")
            << "cdsConDepartamento" << 1 << dep << "" << false << "COBRA_TAXA"
            << "N";
        // The parameter says company 2 but the field expects 1, so the new row takes the session's
        // company rather than the open parameter.
        QTest::newRow("document: the session's company") << "cdsDocumento" << 1 << "Empresa=#2"
                                                         << "" << false << "EMPRESA"
                                                         << "1";
        QTest::newRow("document: receivable") << "cdsDocumento" << 1 << "Empresa=#1"
                                              << "" << false << "TIPO"
                                              << "C";
        QTest::newRow("reason") << "cdsMotivo" << 1 << "Empresa=#1;Revenda=#1"
                                << "" << false << "TIPO_MOTIVO"
                                << "T";
        QTest::newRow("second reason list") << "cdsMotivo1" << 1 << "Empresa=#1;Revenda=#1"
                                            << "" << false << "TIPO_MOTIVO"
                                            << "T";
        QTest::newRow("NF-e server: not created") << "cdsServidorNFe" << 1 << ""
                                                  << "" << false << "CRIADO"
                                                  << "N";
        QTest::newRow("NF-e server: not active") << "cdsServidorNFe" << 1 << ""
                                                 << "" << false << "ATIVO"
                                                 << "N";
        const QString rom = QStringLiteral("Empresa=#1;Revenda=#2;Usuario=#7");
        QTest::newRow("packing list: company")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO_ROMANEIO=#8" << true << "EMPRESA"
            << "1";
        QTest::newRow("packing list: dealership")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO_ROMANEIO=#8" << true << "REVENDA"
            << "2";
        QTest::newRow("packing list: user")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO_ROMANEIO=#8" << true << "USUARIO"
            << "7";
        // The parameter gives user 7 but the typed USUARIO 8 survives the post, so the parameter
        // only fills an empty field.
        QTest::newRow("packing list: a typed user stays")
            << "cdsRomaneioUsuario" << 1 << rom << "USUARIO=#8;USUARIO_ROMANEIO=#7" << true
            << "USUARIO"
            << "8";
        const QString apr = QStringLiteral("Empresa=#1;Revenda=#2;Aprovacao=#30");
        QTest::newRow("approval: number") << "cdsAprovacao" << 1 << apr << "" << true << "APROVACAO"
                                          << "30";
        QTest::newRow("approval: dealership")
            << "cdsAprovacao" << 1 << apr << "" << true << "REVENDA"
            << "2";
        // The value hoje is not compared as text: the test method turns it into today's date at
        // midnight.
        QTest::newRow("approval: included today")
            << "cdsAprovacao" << 1 << apr << "" << true << "DTA_INCLUSAO"
            << "hoje";
        QTest::newRow("approvals list: company from its own parameter")
            << "cdsAprovacoes" << 1 << "Empresa=#1;Revenda=#2;UsuarioAprovador=#7;Status=P"
            << "APROVACAO=#31;USUARIO_APROV=#7;STATUS=P" << true << "EMPRESA"
            << "1";
        QTest::newRow("approvals list: no number parameter, the typed one stays")
            << "cdsAprovacoes" << 1 << "Empresa=#1;Revenda=#2;UsuarioAprovador=#7;Status=P"
            << "APROVACAO=#31;USUARIO_APROV=#7;STATUS=P" << true << "APROVACAO"
            << "31";
        QTest::newRow("approval query: dealership from its own parameter")
            << "cdsConAprovacao" << 1 << "Empresa=#1;Revenda=#2;UsuarioAprovador=#7"
            << "APROVACAO=#32;USUARIO_APROV=#7" << true << "REVENDA"
            << "2";
        QTest::newRow("approval maintenance: number")
            << "cdsMntAprovacao" << 1 << "Empresa=#1;Revenda=#1;Aprovacao=#33"
            << "" << true << "APROVACAO"
            << "33";
        // An empty expectation means DTA_INCLUSAO reads as an empty string after the post: this
        // dataset stamps no inclusion date, unlike cdsAprovacao above.
        QTest::newRow("approval maintenance: no date of its own")
            << "cdsMntAprovacao" << 1 << "Empresa=#1;Revenda=#1;Aprovacao=#34"
            << "" << true << "DTA_INCLUSAO"
            << "";
    }
    void defaultsOfNewAndPostedRows()
    {
        QFETCH(QString, dataset);
        QFETCH(int, revenda);
        QFETCH(QString, parametros);
        QFETCH(QString, valores);
        QFETCH(bool, posta);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        // The dealership is set before the dataset opens, so the defaults applied on Append
        // already see it.
        t->aplicacao->SetRevenda(revenda);
        TClientDataSet *cds = Abre(dataset, parametros);
        // The day is read on both sides of the stamp: midnight may pass between.
        const QDate antes = QDate::currentDate();
        cds->Append();
        // For the insert-only rows, valores is empty and nothing is typed before the check.
        for (const auto &[nome, valor] : Pares(valores))
            cds->FieldByName(nome)->SetValue(valor);
        if (posta) {
            cds->Post();
            // A change count of zero right after Post shows the row went to the server at once,
            // not left pending in the change log.
            QCOMPARE(cds->ChangeCount(), 0); // applied
        }
        const QDate depois = QDate::currentDate();
        const TField *f = cds->FieldByName(campo);
        // The stamp must be a date with no time part, equal to midnight of the day read before or
        // after the post.
        if (esperado == u"hoje") {
            const QDateTime dia = f->AsDateTime();
            QVERIFY2(dia == QDateTime(antes, QTime(0, 0)) || dia == QDateTime(depois, QTime(0, 0)),
                     qPrintable(dia.toString(Qt::ISODateWithMs)));
        } else
            QCOMPARE(f->AsString(), esperado);
        // None of these defaults may raise a message.
        QCOMPARE(t->dialogos.size(), 0);
    }

    // cdsGrupoMenu follows the current row of cdsGrupo. Group 20 shows one menu and group 10 shows
    // two, and an appended menu takes GRUPO 10 from the current group.
    void aGroupsMenusFollowTheGroup()
    {
        TClientDataSet *grupos = Abre(QStringLiteral("cdsGrupo"), QString());
        QVERIFY(grupos->Locate(QStringLiteral("GRUPO"), 20));
        TClientDataSet *menus = DataSet(QStringLiteral("cdsGrupoMenu"));
        QVERIFY(menus->Active());
        QCOMPARE(menus->RecordCount(), 1);
        QVERIFY(grupos->Locate(QStringLiteral("GRUPO"), 10));
        QCOMPARE(menus->RecordCount(), 2);
        menus->Append();
        QCOMPARE(menus->FieldByName("GRUPO")->AsInteger(), 10);

        // Opened alone, it opens the groups and takes the current one.
        menus->Cancel();
        // The menus are closed before the groups, so the next Open starts with no active master
        // and must open it itself.
        menus->Close();
        grupos->Close();
        menus->Open();
        QVERIFY(grupos->Active());
        // The detail's GRUPO parameter must equal the group row the freshly opened master lands
        // on.
        QCOMPARE(menus->Params().ParamByName("GRUPO")->Value().toInt(),
                 grupos->FieldByName("GRUPO")->AsInteger());
    }

    // Both datasets that show a user number must give it a display width of 7.
    void userNumbersShowSevenWide()
    {
        TClientDataSet *entrega = Abre(QStringLiteral("cdsUsuarioConfirmacaoEntrega"), QString());
        QCOMPARE(entrega->FieldByName("USUARIO")->DisplayWidth(), 7);
        TClientDataSet *usuario = Abre(QStringLiteral("cdsUsuario"), QStringLiteral("Login=ANA"));
        QCOMPARE(usuario->FieldByName("USUARIO")->DisplayWidth(), 7);
    }

    // ---- Menus -----------------------------------------------------------------------

    void menuRefusals_data()
    {
        // Menu 100 has two sub-menus, only one of them active. Delete counts both, so its warning
        // says [2], while deactivation counts only active ones and says [1].
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("exclui"); // delete, else deactivate
        QTest::addColumn<QString>("aviso");
        QTest::newRow("delete: sub-menus")
            << 100 << true << "Este item de menu possui [2] sub-menus. Impossível excluir.";
        QTest::newRow("delete: groups") << 200 << true
                                        << "Este item de menu está liberado para [2] Grupos de "
                                           "Usuários. Impossível excluir.";
        QTest::newRow("delete: users")
            << 300 << true
            << "Este item de menu está liberado para [2] Usuários. Impossível excluir.";
        QTest::newRow("deactivate: an active sub-menu")
            << 100 << false << "Este item de menu possui [1] sub-menus. Impossível Desativá-lo";
        // An empty warning means the action must succeed. Menu 400 has only inactive sub-menus,
        // and menu 102 has nothing depending on it.
        QTest::newRow("deactivate: every sub-menu inactive") << 400 << false << "";
        QTest::newRow("delete: nothing depends on it") << 102 << true << "";
    }
    void menuRefusals()
    {
        QFETCH(int, menu);
        QFETCH(bool, exclui);
        QFETCH(QString, aviso);
        TClientDataSet *cds = Abre(QStringLiteral("cdsMenu"), QString());
        QVERIFY(cds->Locate(QStringLiteral("MENU"), menu));
        // The active-row count is read before the attempt so a refusal can be shown to leave it
        // unchanged.
        const QString linha = QStringLiteral("select count(*) from GER_MENU where MENU = %1 and "
                                             "ATIVO = 'S'")
                                  .arg(menu);
        const int ativo = Conta(linha);
        bool abortou = false;
        // A refusal shows its warning and then raises EAbort, which stops the Delete or Post
        // before anything reaches the server.
        try {
            if (exclui) {
                cds->Delete();
            } else {
                cds->Edit();
                cds->FieldByName("ATIVO")->SetAsString(QStringLiteral("N"));
                cds->Post();
            }
        } catch (const EAbort &) {
            abortou = true;
        }
        QCOMPARE(abortou, !aviso.isEmpty());
        if (aviso.isEmpty()) {
            QCOMPARE(t->dialogos.size(), 0);
            // After success the row is gone on delete and still there on deactivation. Exactly one
            // log row is written, typed E for a deletion and A for a change.
            QCOMPARE(
                Conta(QStringLiteral("select count(*) from GER_MENU where MENU = %1").arg(menu)),
                exclui ? 0 : 1);
            QCOMPARE(Conta(QStringLiteral("select count(*) from GER_LOG_CADASTROS where "
                                          "TABELA = 'GER_MENU' and TIPO_ALTERACAO = '%1'")
                               .arg(exclui ? QStringLiteral("E") : QStringLiteral("A"))),
                     1);
            // Only menu 400 reaches this branch with a deactivation, so the expected audit text
            // names it.
            if (!exclui)
                QCOMPARE(UltimaAuditoria(QStringLiteral("A"), QStringLiteral("GER_MENU")),
                         QStringLiteral("ATIVO:S>N@400"));
            return;
        }
        // A refusal shows exactly one dialog, a warning whose text is the row's aviso.
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Text, aviso);
        QCOMPARE(t->dialogos.first().Kind, mtWarning);
        // The row stays, in the dataset and the table; a refused
        // deactivation is cancelled.
        QCOMPARE(cds->State(), dsBrowse);
        QCOMPARE(cds->FieldByName("MENU")->AsInteger(), menu);
        QCOMPARE(cds->FieldByName("ATIVO")->AsString(), QStringLiteral("S"));
        QCOMPARE(Conta(linha), ativo);
        // The count from kTodos must be zero after a refusal.
        QCOMPARE(Conta(kTodos), 0);
    }

    // ---- Tax codes -------------------------------------------------------------------

    void aTaxCodeCheckErrorAsksForTheScript_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<bool>("script");
        // The rows vary the case of the word check to show the match ignores case. The fourth
        // row's message has no check in it and must take the other path.
        QTest::newRow("CHECK") << "cdsCodigoTributacao"
                               << "CHECK constraint failed: X" << true;
        QTest::newRow("check in lower case, outgoing list")
            << "cdsCodigoTributacaoSai"
            << "violou a regra check do tipo" << true;
        QTest::newRow("Check in mixed case, CBS/IBS list") << "cdsCSTCBSIBS"
                                                           << "Check falhou" << true;
        QTest::newRow("any other error") << "cdsCodigoTributacaoBonif"
                                         << "codigo recusado" << false;
    }
    void aTaxCodeCheckErrorAsksForTheScript()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, erro);
        QFETCH(bool, script);
        // The trigger aborts every insert into GER_CODIGO_TRIBUTACAO with the row's text, so each
        // of the four datasets is refused on Post with that server message.
        QVERIFY(t->servidor->Seed(QStringLiteral("CREATE TRIGGER TR_RECUSA BEFORE INSERT ON "
                                                 "GER_CODIGO_TRIBUTACAO BEGIN SELECT "
                                                 "RAISE(ABORT, '%1'); END;")
                                      .arg(erro)));
        // cdsCSTCBSIBS is opened with no parameters; the others get the company.
        TClientDataSet *cds =
            Abre(dataset, dataset == u"cdsCSTCBSIBS" ? QString() : QStringLiteral("EMPRESA=#1"));
        // Any modal dialog raised during the test is rejected at once, and Seen counts how many
        // came up.
        TDialogResponder usuario;
        usuario.Always([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        cds->Append();
        cds->FieldByName("EMPRESA")->SetAsInteger(1);
        cds->FieldByName("CODIGO_TRIBUTACAO")->SetAsInteger(50);
        cds->FieldByName("TIPO_CODIGO")->SetAsString(QStringLiteral("S"));
        cds->Post();
        // A check error is reported through t->dialogos as an error asking for the script, and no
        // modal dialog is raised. Any other error raises exactly one modal dialog and records
        // nothing in t->dialogos.
        QCOMPARE(usuario.Seen(), script ? 0 : 1);
        QCOMPARE(t->dialogos.size(), script ? 1 : 0);
        if (script) {
            QCOMPARE(t->dialogos.first().Text,
                     QStringLiteral("Execute o scrip complementar da versão 2.07."));
            QCOMPARE(t->dialogos.first().Kind, mtError);
        }
        // After the refused post the dataset stays in edit with the typed row, so the user can
        // correct it. The table remains empty.
        QCOMPARE(cds->State(), dsEdit);
        QCOMPARE(Conta("select count(*) from GER_CODIGO_TRIBUTACAO"), 0);
        QCOMPARE(Conta(kTodos), 0);
    }

    // A deletion the database refuses is shown as a refused post is: a
    // tax code's CHECK asks for the script (the reconcile dialog for other
    // errors is covered with the other registers); the row comes back, in
    // the database and in the dataset, with no audit record.
    void aRefusedDeleteIsShown_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("script");
        QTest::newRow("CHECK") << "cdsCodigoTributacao"
                               << "CHECK constraint failed: X"
                               << "E" << true;
    }
    void aRefusedDeleteIsShown()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, erro);
        QFETCH(QString, tipo);
        QFETCH(bool, script);
        // The seed puts in code 50 with TIPO_CODIGO from the tipo column and a trigger that aborts
        // its deletion with erro.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("INSERT INTO GER_CODIGO_TRIBUTACAO (EMPRESA, CODIGO_TRIBUTACAO,"
                           " TIPO_CODIGO) VALUES (1, 50, '%2');"
                           "CREATE TRIGGER TR_RECUSA BEFORE DELETE ON GER_CODIGO_TRIBUTACAO"
                           " BEGIN SELECT RAISE(ABORT, '%1'); END;")
                .arg(erro, tipo)));
        TClientDataSet *cds = Abre(dataset, QStringLiteral("EMPRESA=#1"));
        QVERIFY(cds->Locate(QStringLiteral("CODIGO_TRIBUTACAO"), 50, {}));
        bool emTransacao = true;
        TDialogResponder usuario;
        // The handler records whether a transaction was still open when the dialog appeared. The
        // non-script path requires it to be closed by then.
        usuario.Always([&](QWidget *w) {
            emTransacao = t->conexao->EmTransacao();
            static_cast<QDialog *>(w)->reject();
        });
        // Dialogs recorded while opening are dropped so the counts below refer to the Delete
        // alone.
        t->dialogos.clear();
        cds->Delete();
        QCOMPARE(usuario.Seen(), script ? 0 : 1);
        QCOMPARE(t->dialogos.size(), script ? 1 : 0);
        if (script)
            QCOMPARE(t->dialogos.first().Text,
                     QStringLiteral("Execute o scrip complementar da versão 2.07."));
        else
            QVERIFY(!emTransacao);
        // Whichever path is taken, no transaction may remain open. The change log is empty again
        // and the row is back in the dataset and in the table.
        QVERIFY(!t->conexao->EmTransacao());
        QCOMPARE(cds->ChangeCount(), 0);
        QVERIFY(cds->Locate(QStringLiteral("CODIGO_TRIBUTACAO"), 50, {}));
        QCOMPARE(Conta("select count(*) from GER_CODIGO_TRIBUTACAO"), 1);
        QCOMPARE(Conta(kTodos), 0);
    }
};

OMBRIL_TEST(TestGeralCadastrosRegras)
#include "tst_GeralCadastrosRegras.moc"
