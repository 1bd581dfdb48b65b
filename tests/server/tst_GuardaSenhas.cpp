#include "ServerCalls.h"
#include "ServerFixture.h"
#include "SettingsGuard.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "ZDUtils01.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// The stored passwords against a client that holds the authentication
// pair and writes its own SQL: it cannot write them, it changes one only
// by proving the current one to the server, and its wrong guesses are
// answered slowly while the right password is answered at once.

namespace
{

const QString kAtual = QStringLiteral("Segredo1");
const QString kIntrusa = QStringLiteral("Invasor.99");
const QString kDaBia = QStringLiteral("Bia.Senha2");

// Ana (7) and Bia (8) hold passwords of their own; Ana's history holds her
// current one as its newest row. No strength criterion: case is ignored.
QString Semente()
{
    return QStringLiteral(R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, CRITERIO_SEGURANCA_SENHA)
    VALUES (1, 1, 'Matriz', '0');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, SENHA, DTA_ULT_TROCA_SENHA)
    VALUES (7, 'ANA', 'Ana', '%1', julianday('2020-01-01'));
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, SENHA) VALUES (8, 'BIA', 'Bia', '%3');
INSERT INTO GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA)
    VALUES (7, julianday('2020-01-01'), '%2');
INSERT INTO GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA)
    VALUES (7, julianday('2020-02-01'), '%1');
)")
        .arg(DLL_Cript(kAtual), DLL_Cript(QStringLiteral("Antiga.1")), DLL_Cript(kDaBia));
}

TWireMethodAnswer CallGeral(TWireClientChannel &channel, const QString &method,
                            const QList<TWireValue> &in)
{
    return channel.Call(TServerFixture::MethodCall(QStringLiteral("TdmGeralServer.") + method, in));
}

TWireValue Int(qint32 v)
{
    return TWireValue::FromInt32(v);
}

bool Valida(TWireClientChannel &channel, qint32 usuario, const QString &senha)
{
    return Result(CallGeral(channel, QStringLiteral("ValidaSenhaUsuario"),
                            {Int(usuario), Text(senha)})) == TWireValue::FromBoolean(true);
}

// The least a failed answer waits, less what the two clocks may differ by.
constexpr qint64 kEsperaMinimaMs = 1000 - 50;

} // namespace

class TestGuardaSenhas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    QVariant Banco(const QString &sql) const
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, sql);
    }
    QString SenhaGuardada(qint32 usuario) const
    {
        return Banco(
                   QStringLiteral("select SENHA from GER_USUARIO where USUARIO = %1").arg(usuario))
            .toString();
    }
    int Linhas(const QString &sql) const { return Banco(sql).toInt(); }
    // Every row of the users (with its row id) and of their history, as
    // one text.
    QString Estado() const
    {
        return Banco(QStringLiteral(
                         "select (select group_concat(L, ';') from (select rowid || ',' || "
                         "USUARIO || ',' || LOGIN || ',' || ifnull(NOME, '') || ',' || "
                         "ifnull(SENHA, '') as L from GER_USUARIO order by USUARIO)) || ' | ' "
                         "|| (select "
                         "group_concat(L, ';') from (select USUARIO || ',' || DTA_SENHA || "
                         "',' || ifnull(SENHA, '') as L from GER_USUARIO_HISTORICO order by "
                         "USUARIO, DTA_SENHA))"))
            .toString();
    }
    int LogCount(const QString &part) const
    {
        const QStringList lines = m_fixture->LogLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const QString &l) { return l.contains(part); }));
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(Semente()));
        QVERIFY(m_fixture->Start());
    }
    void cleanup() { m_fixture.reset(); }

    // Every way a client's statement could store a password of its own,
    // or carry a stored one to another user (a row moved onto another
    // number or login, a row put in place of another), or rewrite the
    // history the password policy reads, is refused with the reason,
    // through each road a statement takes; nothing changes, every user
    // still signs in with their own password, and the session goes on.
    void aClientCannotWriteAStoredPassword_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("motivo");
        const QString c = DLL_Cript(kIntrusa);
        const QString senha = QStringLiteral("SENHA de GER_USUARIO");
        const QString identidade = QStringLiteral("USUARIO e LOGIN de GER_USUARIO");
        const QString linha = QStringLiteral("ROWID de GER_USUARIO");
        const QString substitui = QStringLiteral("forma que substitua linhas");
        const QString historico = QStringLiteral("histórico de senhas (GER_USUARIO_HISTORICO)");
        const struct {
            const char *Nome;
            QString Sql;
            QString Motivo;
        } formas[] = {
            {"update", QStringLiteral("update GER_USUARIO set SENHA = '%1' where USUARIO = 7"),
             senha},
            {"update in lower case",
             QStringLiteral("update ger_usuario set senha = '%1' where usuario = 7"), senha},
            {"update among other columns",
             QStringLiteral("update GER_USUARIO set NOME = 'Ana', SENHA = '%1', "
                            "DTA_ULT_TROCA_SENHA = sysdate where USUARIO = 7"),
             senha},
            {"update of every user", QStringLiteral("update GER_USUARIO set SENHA = '%1'"), senha},
            {"update from a query",
             QStringLiteral("update GER_USUARIO set SENHA = (select '%1' from DUAL) "
                            "where USUARIO = 7"),
             senha},
            {"insert of a new user",
             QStringLiteral("insert into GER_USUARIO (USUARIO, LOGIN, NOME, SENHA) "
                            "values (20, 'EVA', 'Eva', '%1')"),
             senha},
            {"insert from a query",
             QStringLiteral("insert into GER_USUARIO (USUARIO, LOGIN, NOME, SENHA) "
                            "select 21, 'EVA', 'Eva', '%1' from DUAL"),
             senha},
            {"insert or replace",
             QStringLiteral("insert or replace into GER_USUARIO (USUARIO, LOGIN, NOME, SENHA) "
                            "values (7, 'ANA', 'Ana', '%1')"),
             substitui},
            {"replace",
             QStringLiteral("replace into GER_USUARIO (USUARIO, LOGIN, NOME, SENHA) "
                            "values (7, 'ANA', 'Ana', '%1')"),
             substitui},
            {"upsert",
             QStringLiteral("insert into GER_USUARIO (USUARIO, LOGIN, NOME) values (7, 'ANA', "
                            "'Ana') on conflict (USUARIO) do update set SENHA = '%1'"),
             substitui},
            // Bia's row, with the password she knows, onto Ana's number:
            // the conflict deletes Ana's row.
            {"row moved onto another user",
             QStringLiteral("update or replace GER_USUARIO set USUARIO = 7, LOGIN = 'ANA' "
                            "where USUARIO = 8"),
             identidade},
            {"number changed",
             QStringLiteral("update GER_USUARIO set USUARIO = 9 where USUARIO = 8"), identidade},
            {"login changed",
             QStringLiteral("update GER_USUARIO set LOGIN = 'ANA2' where LOGIN = "
                            "'ANA'"),
             identidade},
            // The row id, however it is spelt, stays with its user.
            {"row id changed",
             QStringLiteral("update GER_USUARIO set rowid = 999 where USUARIO = 8"), linha},
            {"oid changed", QStringLiteral("update GER_USUARIO set OID = 999 where USUARIO = 8"),
             linha},
            {"_rowid_ changed",
             QStringLiteral("update GER_USUARIO set _rowid_ = _rowid_ + 100 where USUARIO = 8"),
             linha},
            {"row id among other columns",
             QStringLiteral("update GER_USUARIO set NOME = 'Bia', [rowid] = 999 where "
                            "USUARIO = 8"),
             linha},
            // A key written with another value is a move, its own beside it
            // or not.
            {"number changed with the login kept",
             QStringLiteral("update GER_USUARIO set USUARIO = 9, LOGIN = 'BIA' where "
                            "USUARIO = 8"),
             identidade},
            {"login changed with the number kept",
             QStringLiteral("update GER_USUARIO set USUARIO = USUARIO, LOGIN = 'ANA2' where "
                            "USUARIO = 7"),
             identidade},
            {"number of every user kept but one",
             QStringLiteral("update GER_USUARIO set USUARIO = case USUARIO when 8 then 9 else "
                            "USUARIO end"),
             identidade},
            // SQLite reads a text in a table's place as the table's name.
            {"update of the users named by a text",
             QStringLiteral("update 'GER_USUARIO' set SENHA = '%1' where USUARIO = 7"), senha},
            {"insert into the users named by a text after its schema",
             QStringLiteral("insert into main.'GER_USUARIO' (USUARIO, LOGIN, NOME, SENHA) "
                            "values (22, 'EVA', 'Eva', '%1')"),
             senha},
            {"replace into the users named by texts",
             QStringLiteral("replace into 'main'.'GER_USUARIO' (USUARIO, LOGIN, NOME) "
                            "values (7, 'ANA', 'Ana')"),
             substitui},
            {"number changed in the users named by a text",
             QStringLiteral("update 'GER_USUARIO' set USUARIO = 9 where USUARIO = 8"), identidade},
            {"history positional insert named by a text",
             QStringLiteral("insert into 'GER_USUARIO_HISTORICO' values (7, sysdate, '%1')"),
             historico},
            {"history delete named by a text after its schema",
             QStringLiteral("delete from main.'GER_USUARIO_HISTORICO' where USUARIO = 7"),
             historico},
            {"number from a query",
             QStringLiteral("update GER_USUARIO set (NOME, USUARIO) = (select 'Bia', 9 from "
                            "DUAL) where USUARIO = 8"),
             identidade},
            {"update or replace of another column",
             QStringLiteral("update or replace GER_USUARIO set NOME = 'Ana' where USUARIO = 7"),
             substitui},
            {"insert or replace without a password",
             QStringLiteral("insert or replace into GER_USUARIO (USUARIO, LOGIN, NOME) "
                            "values (7, 'ANA', 'Ana')"),
             substitui},
            {"replace taking a login",
             QStringLiteral("replace into GER_USUARIO (USUARIO, LOGIN, NOME) "
                            "values (20, 'BIA', 'Eva')"),
             substitui},
            {"replace after a WITH",
             QStringLiteral("with N as (select 7 U from DUAL) insert or replace into "
                            "GER_USUARIO (USUARIO, LOGIN, NOME) select U, 'ANA', 'Ana' from N"),
             substitui},
            {"comment inside the conflict clause",
             QStringLiteral("insert or/* x */replace into GER_USUARIO (USUARIO, LOGIN, NOME) "
                            "values (7, 'ANA', 'Ana')"),
             substitui},
            {"upsert of another column",
             QStringLiteral("insert into GER_USUARIO (USUARIO, LOGIN, NOME) values (7, 'ANA', "
                            "'Ana') on conflict (USUARIO) do update set NOME = 'Outra'"),
             substitui},
            {"upsert moving a login",
             QStringLiteral("insert into GER_USUARIO (USUARIO, LOGIN, NOME) values (20, 'BIA', "
                            "'Eva') on conflict (LOGIN) do update set USUARIO = 20"),
             substitui},
            {"history update",
             QStringLiteral("update GER_USUARIO_HISTORICO set SENHA = '%1' where USUARIO = 7"),
             historico},
            {"history insert",
             QStringLiteral("insert into GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA) "
                            "values (7, sysdate, '%1')"),
             historico},
            {"history positional insert",
             QStringLiteral("insert into GER_USUARIO_HISTORICO values (7, sysdate, '%1')"),
             historico},
            {"history insert without a password",
             QStringLiteral("insert into GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA) "
                            "values (7, sysdate)"),
             historico},
            // The reuse check reads the newest rows: older ones made
            // older, or gone, pass again.
            {"history delete",
             QStringLiteral("delete from GER_USUARIO_HISTORICO where USUARIO = 7"), historico},
            {"history dates moved",
             QStringLiteral("update GER_USUARIO_HISTORICO set DTA_SENHA = DTA_SENHA - 1000 "
                            "where USUARIO = 7"),
             historico},
        };
        for (const auto &f : formas)
            for (const char *metodo : {"ExecutaDML", "ExecutaDML clone", "ExecutaDireto"})
                QTest::addRow("%s, %s", f.Nome, metodo)
                    << QString::fromLatin1(metodo) << (f.Sql.contains(u"%1") ? f.Sql.arg(c) : f.Sql)
                    << f.Motivo;
    }

    void aClientCannotWriteAStoredPassword()
    {
        QFETCH(QString, metodo);
        QFETCH(QString, sql);
        QFETCH(QString, motivo);
        auto channel = m_fixture->Connect();
        const QString antes = Estado();
        TWireMethodAnswer a;
        if (metodo == u"ExecutaDireto")
            a = CallConexao(*channel, metodo, {Text(sql)});
        else
            a = CallConexao(*channel, QStringLiteral("ExecutaDML"),
                            {Text(sql), TWireValue::FromBoolean(metodo.endsWith(u"clone"))});
        if (a.Failed)
            QVERIFY2(a.ErrorText.contains(motivo), qPrintable(a.ErrorText));
        else {
            QCOMPARE(a.Values.last(), TWireValue::FromBoolean(false));
            const QString texto = MensagemErro(*channel);
            QVERIFY2(texto.contains(motivo), qPrintable(texto));
        }
        QCOMPARE(Estado(), antes);
        QCOMPARE(SenhaGuardada(7), DLL_Cript(kAtual));
        QCOMPARE(SenhaGuardada(8), DLL_Cript(kDaBia));
        QVERIFY(Valida(*channel, 7, kAtual));
        QVERIFY(Valida(*channel, 8, kDaBia));
        // The session goes on, and what touches no password still runs.
        QVERIFY(Dml(*channel, QStringLiteral("update GER_USUARIO set NOME = 'Ana Maria' "
                                             "where USUARIO = 7")));
        QVERIFY(Dml(*channel, QStringLiteral("insert into GER_USUARIO (USUARIO, LOGIN, NOME) "
                                             "values (30, 'ZE', 'Ze')")));
        QCOMPARE(Banco(QStringLiteral("select NOME from GER_USUARIO where USUARIO = 7")),
                 QVariant(QStringLiteral("Ana Maria")));
    }

    // What the client writes of the users' rows itself goes on: the
    // statements of the sign-in, of the end of a session and of the
    // password form, a REPLACE that is the text function, a new user and
    // a user's removal.
    void theClientsOwnWritesOfUsersRun_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("esperado");
        const struct {
            const char *Nome;
            const char *Sql;
            const char *Consulta;
            const char *Esperado;
        } formas[] = {
            {"address cleared at the end of a session",
             "update ger_usuario  set IP = null  where usuario = 7 and   IP = '10.0.0.7'",
             "select count(*) from GER_USUARIO where IP is null", "1"},
            {"first access done",
             " update ger_usuario  set ALTERA_SENHA_PRIMEIRO_ACESSO ='N' where usuario = 7",
             "select ALTERA_SENHA_PRIMEIRO_ACESSO from GER_USUARIO where USUARIO = 7", "N"},
            {"the text function replace",
             "update GER_USUARIO set NOME = replace(NOME, 'a', 'e') where USUARIO = 7",
             "select NOME from GER_USUARIO where USUARIO = 7", "Ane"},
            {"new user", "insert into GER_USUARIO (USUARIO, LOGIN, NOME) values (31, 'LIA', 'Lia')",
             "select LOGIN from GER_USUARIO where USUARIO = 31", "LIA"},
            {"user without history removed", "delete from GER_USUARIO where USUARIO = 8",
             "select count(*) from GER_USUARIO", "1"},
            // A row written back whole carries its number and login with the
            // values they hold: no move.
            {"number and login written with their own values",
             "update GER_USUARIO set USUARIO = 7, LOGIN = 'ANA', NOME = 'Ana Paula' where "
             "USUARIO = 7",
             "select NOME from GER_USUARIO where USUARIO = 7", "Ana Paula"},
            {"every number written with its own value",
             "update GER_USUARIO set USUARIO = USUARIO, INTERVALO_MSG = 5",
             "select sum(INTERVALO_MSG) from GER_USUARIO", "10"},
        };
        for (const auto &f : formas)
            for (const char *metodo : {"ExecutaDML", "ExecutaDireto"})
                QTest::addRow("%s, %s", f.Nome, metodo)
                    << QString::fromLatin1(metodo) << QString::fromUtf8(f.Sql)
                    << QString::fromUtf8(f.Consulta) << QString::fromUtf8(f.Esperado);
    }

    void theClientsOwnWritesOfUsersRun()
    {
        QFETCH(QString, metodo);
        QFETCH(QString, sql);
        QFETCH(QString, consulta);
        QFETCH(QString, esperado);
        {
            auto db = m_fixture->OpenDatabase();
            db->Execute(QStringLiteral("update GER_USUARIO set IP = '10.0.0.7'"));
        }
        auto channel = m_fixture->Connect();
        TWireMethodAnswer a;
        if (metodo == u"ExecutaDireto")
            a = CallConexao(*channel, metodo, {Text(sql)});
        else
            a = CallConexao(*channel, metodo, {Text(sql), TWireValue::FromBoolean(false)});
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        if (metodo == u"ExecutaDML")
            QVERIFY2(a.Values.last() == TWireValue::FromBoolean(true),
                     qPrintable(MensagemErro(*channel)));
        QCOMPARE(Banco(consulta).toString(), esperado);
        QVERIFY(Valida(*channel, 7, kAtual));
    }

    // GravaBanco writes a user's row with every column it is given, its
    // number and login among them with the values they hold; the password
    // stays. A message that would move the number is refused with the
    // reason, and nothing moves.
    void gravaBancoWritesAUserRowWithItsOwnKey()
    {
        auto channel = m_fixture->Connect();
        TWireMethodAnswer a = CallConexao(
            *channel, QStringLiteral("GravaBanco"),
            {Text(QStringLiteral(R"({"tabela":"GER_USUARIO","acao":"A","dataset":[{"USUARIO":8,)"
                                 R"("LOGIN":"BIA","NOME":"Bia Souza","INTERVALO_MSG":3}]})"))});
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QCOMPARE(Banco(QStringLiteral("select NOME || '/' || INTERVALO_MSG from GER_USUARIO "
                                      "where USUARIO = 8"))
                     .toString(),
                 QStringLiteral("Bia Souza/3"));
        QCOMPARE(SenhaGuardada(8), DLL_Cript(kDaBia));
        QVERIFY(Valida(*channel, 8, kDaBia));

        const QString antes = Estado();
        a = CallConexao(
            *channel, QStringLiteral("GravaBanco"),
            {Text(QStringLiteral(R"({"tabela":"GER_USUARIO","where":"LOGIN","acao":"A",)"
                                 R"("dataset":[{"USUARIO":9,"LOGIN":"BIA","NOME":"Outra"}]})"))});
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(QStringLiteral("USUARIO e LOGIN de GER_USUARIO")),
                 qPrintable(a.ErrorText));
        QCOMPARE(Estado(), antes);
        QVERIFY(Valida(*channel, 8, kDaBia));
    }

    // The change proves the current password (case ignored without a
    // criterion) and stores the new one, its day and its history row;
    // with a wrong current password nothing moves.
    void theServerChangesAPasswordItHasChecked()
    {
        auto channel = m_fixture->Connect();
        const QString nova = DLL_Cript(QStringLiteral("Nova.Senha9"));
        const QString antes = SenhaGuardada(7);
        QCOMPARE(Result(CallGeral(*channel, QStringLiteral("TrocaSenhaUsuario"),
                                  {Int(7), Text(QStringLiteral("Errada")), Text(nova)})),
                 TWireValue::FromBoolean(false));
        QCOMPARE(SenhaGuardada(7), antes);
        QCOMPARE(Linhas(QStringLiteral("select count(*) from GER_USUARIO_HISTORICO where "
                                       "USUARIO = 7")),
                 2);
        // The day is read on both sides of the change: midnight may pass
        // between.
        const QString diaAntes = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(Result(CallGeral(*channel, QStringLiteral("TrocaSenhaUsuario"),
                                  {Int(7), Text(kAtual.toUpper()), Text(nova)})),
                 TWireValue::FromBoolean(true));
        const QString diaDepois = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(SenhaGuardada(7), nova);
        QCOMPARE(SenhaGuardada(8), DLL_Cript(kDaBia));
        const QString dia = Banco(QStringLiteral("select date(DTA_ULT_TROCA_SENHA) from "
                                                 "GER_USUARIO where USUARIO = 7"))
                                .toString();
        QVERIFY2(dia == diaAntes || dia == diaDepois, qPrintable(dia));
        QCOMPARE(Linhas(QStringLiteral("select count(*) from GER_USUARIO_HISTORICO where "
                                       "USUARIO = 7 and SENHA = '%1'")
                            .arg(nova)),
                 1);
        QVERIFY(Valida(*channel, 7, QStringLiteral("Nova.Senha9")));
        QVERIFY(!Valida(*channel, 7, kAtual));
    }

    // A new password that this server's key does not decipher (ciphered by
    // a station with another [Seguranca] ChaveSenha) is refused with the
    // reason, and nothing moves: stored, it would keep the user out.
    void aPasswordTheServerCannotReadIsNotStored_data()
    {
        QTest::addColumn<QString>("nova");
        QString outraChave;
        {
            const TSettingsGuard guarda;
            QTemporaryDir pasta;
            QVERIFY(pasta.isValid());
            const QString conf = pasta.filePath(QStringLiteral("ombril.conf"));
            QFile arquivo(conf);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write("[Seguranca]\nChaveSenha=\"a chave de outra estacao\"\n");
            arquivo.close();
            SetOmbrilSettingsFile(conf);
            outraChave = DLL_Cript(QStringLiteral("Nova.Senha9"));
        }
        QVERIFY(!outraChave.isEmpty());
        QVERIFY(outraChave != DLL_Cript(QStringLiteral("Nova.Senha9")));
        QTest::newRow("another station's key") << outraChave;
        QTest::newRow("plain text") << QStringLiteral("Nova.Senha9");
        QTest::newRow("empty") << QString();
    }
    void aPasswordTheServerCannotReadIsNotStored()
    {
        QFETCH(QString, nova);
        auto channel = m_fixture->Connect();
        const QString antes = Estado();
        const TWireMethodAnswer resposta = CallGeral(*channel, QStringLiteral("TrocaSenhaUsuario"),
                                                     {Int(7), Text(kAtual), Text(nova)});
        QVERIFY(resposta.Failed);
        QVERIFY2(resposta.ErrorText.contains(QLatin1String("[Seguranca] ChaveSenha")),
                 qPrintable(resposta.ErrorText));
        QVERIFY2(resposta.ErrorText.contains(QLatin1String("A senha atual continua valendo")),
                 qPrintable(resposta.ErrorText));
        QCOMPARE(Estado(), antes);
        QCOMPARE(LogCount(QStringLiteral("não foi cifrada com a chave de senhas deste servidor")),
                 1);
        // The session goes on, and the user still signs in as before.
        QVERIFY(Valida(*channel, 7, kAtual));
        const QString propria = DLL_Cript(QStringLiteral("Nova.Senha9"));
        QCOMPARE(Result(CallGeral(*channel, QStringLiteral("TrocaSenhaUsuario"),
                                  {Int(7), Text(kAtual), Text(propria)})),
                 TWireValue::FromBoolean(true));
        QCOMPARE(SenhaGuardada(7), propria);
    }

    // The history records the password the user holds, and nothing else.
    void theHistoryRecordsOnlyTheHeldPassword()
    {
        auto channel = m_fixture->Connect();
        const QString conta =
            QStringLiteral("select count(*) from GER_USUARIO_HISTORICO where USUARIO = 8");
        QVERIFY(!CallGeral(*channel, QStringLiteral("GravaHistoricoSenha"),
                           {Int(8), Text(DLL_Cript(kIntrusa))})
                     .Failed);
        QCOMPARE(Linhas(conta), 0);
        QVERIFY(!CallGeral(*channel, QStringLiteral("GravaHistoricoSenha"),
                           {Int(8), Text(DLL_Cript(kDaBia))})
                     .Failed);
        QCOMPARE(Linhas(conta), 1);
    }

    // Each answer that tells a guess was wrong waits its turn, on one
    // connection whichever user it tries.
    void wrongGuessesAreAnsweredSlowly_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("usuario");
        QTest::newRow("sign-in check") << "ValidaSenhaUsuario" << 7;
        QTest::newRow("sign-in check of another user") << "ValidaSenhaUsuario" << 8;
        QTest::newRow("unknown user") << "ValidaSenhaUsuario" << 99;
        // The newest history row is the current password: "none matched"
        // is a wrong guess of it.
        QTest::newRow("history check") << "VerificaUltimasSenhas" << 7;
        QTest::newRow("change with a wrong current password") << "TrocaSenhaUsuario" << 7;
        QTest::newRow("history of a password not held") << "GravaHistoricoSenha" << 7;
    }

    void wrongGuessesAreAnsweredSlowly()
    {
        QFETCH(QString, metodo);
        QFETCH(int, usuario);
        const QString cifra = DLL_Cript(kIntrusa);
        QList<TWireValue> argumentos{Int(usuario)};
        TWireValue resposta = TWireValue::FromBoolean(false);
        if (metodo == u"ValidaSenhaUsuario") {
            argumentos << Text(kIntrusa);
        } else if (metodo == u"VerificaUltimasSenhas") {
            argumentos << Int(3) << Text(cifra);
            resposta = TWireValue::FromBoolean(true);
        } else if (metodo == u"TrocaSenhaUsuario") {
            argumentos << Text(kIntrusa) << Text(cifra);
        } else {
            argumentos << Text(cifra);
            resposta = TWireValue();
        }
        auto channel = m_fixture->Connect();
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            QCOMPARE(Result(CallGeral(*channel, metodo, argumentos)), resposta);
            QVERIFY2(
                relogio.elapsed() >= kEsperaMinimaMs,
                qPrintable(
                    QStringLiteral("%1 answered after %2 ms").arg(metodo).arg(relogio.elapsed())));
        }
        QCOMPARE(SenhaGuardada(7), DLL_Cript(kAtual));
        QCOMPARE(Linhas(QStringLiteral("select count(*) from GER_USUARIO_HISTORICO")), 2);
    }

    // Guesses from many connections at one user queue a second apart,
    // while the user's right password is answered at once, and so is the
    // history check of the session that typed it.
    void guessesQueueButTheUserGetsIn()
    {
        constexpr int kGuessers = 5;
        auto usuario = m_fixture->Connect();

        QElapsedTimer relogio;
        relogio.start();
        std::atomic<int> respondidas{0};
        std::vector<qint64> quando(kGuessers, 0);
        std::vector<int> falsas(kGuessers, 0);
        std::vector<std::thread> threads;
        for (int i = 0; i < kGuessers; ++i)
            threads.emplace_back([&, i] {
                // A channel lives on the thread that uses it.
                try {
                    auto canal = m_fixture->Connect();
                    falsas[size_t(i)] = Valida(*canal, 7, kIntrusa) ? 0 : 1;
                } catch (const EWireError &) {
                }
                quando[size_t(i)] = relogio.elapsed();
                ++respondidas;
            });
        const QString falha = QStringLiteral("ValidaSenhaUsuario: a senha não confere para o "
                                             "usuário 7");
        const bool naFila = WaitFor([&] { return LogCount(falha) == kGuessers; }, 30000);
        bool entrou = false;
        bool historico = false;
        int antesDeEntrar = -1;
        if (naFila) {
            entrou = Valida(*usuario, 7, kAtual.toLower());
            historico = Result(CallGeral(*usuario, QStringLiteral("VerificaUltimasSenhas"),
                                         {Int(7), Int(3), Text(DLL_Cript(kIntrusa))})) ==
                        TWireValue::FromBoolean(true);
            antesDeEntrar = respondidas;
        }
        for (std::thread &t : threads)
            t.join();
        QVERIFY2(naFila, qPrintable(m_fixture->LogLines().join(u'\n')));
        QVERIFY(entrou);
        QVERIFY(historico);
        // The queue was five seconds long; the user went through it.
        QVERIFY2(antesDeEntrar < kGuessers, qPrintable(QString::number(antesDeEntrar)));
        QVERIFY(std::all_of(falsas.begin(), falsas.end(), [](int f) { return f == 1; }));
        std::sort(quando.begin(), quando.end());
        for (int i = 0; i < kGuessers; ++i)
            QVERIFY2(
                quando[size_t(i)] >= (i + 1) * kEsperaMinimaMs,
                qPrintable(
                    QStringLiteral("answer %1 after %2 ms").arg(i + 1).arg(quando[size_t(i)])));
    }
};

OMBRIL_TEST(TestGuardaSenhas)
#include "tst_GuardaSenhas.moc"
