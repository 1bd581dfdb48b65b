/*
 * Checks the received-mail and sent-mail datasets of TdmGeralBD against a server seeded through
 * TGeralTeste. init seeds three users and four messages for user 7, plus a trigger that aborts
 * deleting any message titled 'Presa'. It then creates the modules and opens the general module's
 * user dataset before any message dataset is read. Abre reopens a dataset with one fixed start
 * date and a user, so the message older than that date is left out. The tests cover the computed
 * columns, deletions applied and audited at once, edits audited but left pending, a refused delete
 * that restores its row, and a server call that is refused.
 */
#include "DialogResponder.h"
#include "GeralTeste.h"

#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The parts data module's internal-mail datasets on a real server.

namespace
{

// For user 7 there is a new message from user 8, a read one from user 9, an older read one from
// user 9 that falls before Abre's start date, and one message sent to user 9. The trigger only
// fires once a test renames a row to 'Presa'.
const char *const kSeed = R"(
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (8, 'BIA');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (9, 'CAIO');
INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, SITUACAO)
    VALUES (julianday('2026-03-02 10:00:00'), 8, 7, 'Nova', 'N');
INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, SITUACAO)
    VALUES (julianday('2026-03-01 09:00:00'), 9, 7, 'Lida', 'L');
INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, SITUACAO)
    VALUES (julianday('2026-02-01 09:00:00'), 9, 7, 'Antiga', 'L');
INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, SITUACAO)
    VALUES (julianday('2026-03-03 08:00:00'), 7, 9, 'Enviada', 'N');
CREATE TRIGGER TR_MENSAGEM_DEL BEFORE DELETE ON GER_MENSAGEM WHEN OLD.ASSUNTO = 'Presa'
BEGIN SELECT RAISE(ABORT, 'mensagem presa'); END;
)";

} // namespace

class TestGeralBD : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    TdmGeralBD &bd() { return *t->geralBD; }

    // Closing first makes the reopen run the query with the new parameter values.
    void Abre(TClientDataSet *cds, int usuario)
    {
        cds->Close();
        cds->Params().ParamByName("DataIni")->SetAsDateTime(
            QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        cds->Params().ParamByName("Usuario")->SetAsInteger(usuario);
        cds->Open();
    }

private slots:
    void init()
    {
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        t->geral->cdsUsuarioCon->Open();
    }
    void cleanup() { t.reset(); }

    // LIDA is derived from SITUACAO: 'N' reads N and 'L' reads S. ENVIADOPOR is the sender's
    // login. dtsspreparados is false until the first open prepares the fields.
    void theInboxShowsWhatWasReadAndWhoSentIt()
    {
        // Opening builds the fields first when start-up has not.
        QVERIFY(!bd().dtsspreparados);
        Abre(bd().cdsMensagemRec, 7);
        QVERIFY(bd().dtsspreparados);
        QCOMPARE(bd().cdsMensagemRec->RecordCount(), 2);
        QCOMPARE(bd().cdsMensagemRec->FieldByName("ASSUNTO")->DisplayLabel(),
                 QStringLiteral("Assunto"));
        QCOMPARE(bd().cdsMensagemRec->FieldByName("DTA_MENSAGEM")->DisplayLabel(),
                 QStringLiteral("Data/Hora"));
        QStringList linhas;
        for (bd().cdsMensagemRec->First(); !bd().cdsMensagemRec->Eof(); bd().cdsMensagemRec->Next())
            linhas << bd().cdsMensagemRec->FieldByName("ASSUNTO")->AsString() + u'/' +
                          bd().cdsMensagemRec->FieldByName("LIDA")->AsString() + u'/' +
                          bd().cdsMensagemRec->FieldByName("ENVIADOPOR")->AsString();
        // Newest first; a new message ("N") is unread.
        QCOMPARE(linhas, (QStringList{"Nova/N/BIA", "Lida/S/CAIO"}));
    }

    void theSentBoxShowsTheRecipient()
    {
        Abre(bd().cdsMensagemEnv, 7);
        QCOMPARE(bd().cdsMensagemEnv->RecordCount(), 1);
        QCOMPARE(bd().cdsMensagemEnv->FieldByName("ENVIADOPARA")->AsString(),
                 QStringLiteral("CAIO"));
        QCOMPARE(bd().cdsMensagemEnv->FieldByName("LIDA")->AsString(), QStringLiteral("N"));
        QCOMPARE(bd().cdsMensagemEnv->FieldByName("ASSUNTO")->DisplayLabel(),
                 QStringLiteral("Assunto"));
    }

    // The deletion reaches the server inside Delete itself, so ChangeCount stays 0 and user 7's
    // three rows drop to two. The audit key is the message's timestamp, origin user and
    // destination user joined by dashes, ending here in "-8-7".
    void aDeletedMessageIsRemovedOnTheServerAtOnce()
    {
        Abre(bd().cdsMensagemRec, 7);
        bd().cdsMensagemRec->First();
        bd().cdsMensagemRec->Delete();
        QCOMPARE(bd().cdsMensagemRec->ChangeCount(), 0);
        QCOMPARE(t->Valor("select count(*) from GER_MENSAGEM where USUARIO_DESTINO = 7").toInt(),
                 2);
        // The copy taken before the delete holds the deleted row, and the
        // deletion is audited under its key.
        QVERIFY(bd().cdsLcDelete);
        QCOMPARE(bd().cdsLcDelete->FieldByName("ASSUNTO")->AsString(), QStringLiteral("Nova"));
        QCOMPARE(
            t->Valor("select TIPO_ALTERACAO || '/' || TABELA from GER_LOG_CADASTROS").toString(),
            QStringLiteral("E/GER_MENSAGEM"));
        QCOMPARE(t->Valor("select distinct CONTEUDO_CHAVE from GER_LOG_CADASTROS_ITENS").toString(),
                 QStringLiteral("02/03/2026 10:00:00-8-7"));
        QCOMPARE(t->Valor("select VALOR_ANTERIOR from GER_LOG_CADASTROS_ITENS where CAMPO = "
                          "'ASSUNTO'")
                     .toString(),
                 QStringLiteral("Nova"));
    }

    // Unlike a delete, the edit stays as one pending change. The audit is already written,
    // recording SITUACAO going from N to L under the same key, and LIDA follows the new SITUACAO
    // to S.
    void aChangedMessageIsAuditedAndLeftPending()
    {
        Abre(bd().cdsMensagemRec, 7);
        bd().cdsMensagemRec->First();
        bd().cdsMensagemRec->Edit();
        bd().cdsMensagemRec->FieldByName("SITUACAO")->SetAsString(QStringLiteral("L"));
        bd().cdsMensagemRec->Post();
        // The screen applies it; the audit is written already.
        QCOMPARE(bd().cdsMensagemRec->ChangeCount(), 1);
        QCOMPARE(bd().cdsMensagemRec->FieldByName("LIDA")->AsString(), QStringLiteral("S"));
        QCOMPARE(t->Valor("select TIPO_ALTERACAO from GER_LOG_CADASTROS").toString(),
                 QStringLiteral("A"));
        QCOMPARE(t->Valor("select CAMPO || ':' || VALOR_ANTERIOR || '>' || VALOR_ATUAL || '@' || "
                          "CONTEUDO_CHAVE from GER_LOG_CADASTROS_ITENS")
                     .toString(),
                 QStringLiteral("SITUACAO:N>L@02/03/2026 10:00:00-8-7"));
    }

    void aRefusedDeleteBringsTheMessageBack()
    {
        // Only the read message newer than the cutoff is renamed, so the trigger aborts deleting
        // the "Lida" row. In newest-first order that row is the one Last reaches.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("UPDATE GER_MENSAGEM SET ASSUNTO = 'Presa' WHERE SITUACAO = 'L' "
                           "AND DTA_MENSAGEM > julianday('2026-02-15');")));
        Abre(bd().cdsMensagemRec, 7);
        TDialogResponder usuario;
        bd().cdsMensagemRec->Last();
        bd().cdsMensagemRec->Delete();
        // These datasets have no reconcile dialog of their own.
        QCOMPARE(usuario.Seen(), 0);
        // The refused row is back, with nothing pending, and the server still holds all three of
        // user 7's rows.
        QCOMPARE(bd().cdsMensagemRec->RecordCount(), 2);
        QCOMPARE(bd().cdsMensagemRec->ChangeCount(), 0);
        QCOMPARE(t->Valor("select count(*) from GER_MENSAGEM where USUARIO_DESTINO = 7").toInt(),
                 3);
        // Nothing is audited for a deletion that did not happen.
        QCOMPARE(t->Valor("select count(*) from GER_LOG_CADASTROS").toInt(), 0);
    }

    // The server refuses this call; the text ErroDe returns must name the refused server method.
    // Each output starts at a distinct value, so any write-back would show.
    void partsFiguresAreNotServedHere()
    {
        double giro = 1, preco = 2, custo = 3, disponivel = 4;
        int prazo = 5;
        QString abc = QStringLiteral("A"), promocao = QStringLiteral("N");
        const QString texto = ErroDe([&] {
            bd().AtualizaSelPeca(giro, preco, custo, disponivel, prazo, abc, promocao, 10, 0, true,
                                 QString(), QString(), 0, 0, 0, 0, 200, false, 1, -1);
        });
        QVERIFY2(texto.contains(QStringLiteral("TdmGeralBDServer.AtualizaSelPeca")),
                 qPrintable(texto));
        // Nothing read back from a refused call.
        QCOMPARE(giro, 1.0);
        QCOMPARE(prazo, 5);
    }
};

OMBRIL_TEST(TestGeralBD)
#include "tst_GeralBD.moc"
