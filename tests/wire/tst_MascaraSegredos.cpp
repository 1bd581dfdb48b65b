/*
 * Checks, through QTest data tables, that MascaraSegredos replaces the value paired with a secret
 * name by '*****' and leaves everything else untouched. The cases cover SQL statements, server
 * call traces, JSON members and name=value text. It also checks that NomeSecreto tells secret
 * names from ordinary ones. Each row gives one input and its expected result to a single comparing
 * slot, so a new case needs only a new row.
 */
#include "MascaraSegredos.h"
#include "TestRegistry.h"

#include <QTest>

// The one list of secret names at work on the texts both programs trace
// and log.
class TestMascaraSegredos : public QObject
{
    Q_OBJECT

private slots:
    void passwordsMasked_data()
    {
        // Each row pairs the raw text with the exact string expected back. Any character changed
        // outside the masked literal fails the row.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("equality") << "update GER_USUARIO set SENHA = 'abc' where USUARIO = 1"
                                  << "update GER_USUARIO set SENHA = '*****' where USUARIO = 1";
        // A doubled quote inside the literal is part of the value. 'x''y' must become a single
        // '*****', not '*****''*****'.
        QTest::newRow("no blanks, lower case") << "where senha='x''y' and A = 'b'"
                                               << "where senha='*****' and A = 'b'";
        // A column whose name only contains the secret word still counts as secret. The comparison
        // operator here is <>, not =.
        QTest::newRow("column name holding it")
            << "select 1 from GER_USUARIO where SENHA_ANTERIOR <> 'velha'"
            << "select 1 from GER_USUARIO where SENHA_ANTERIOR <> '*****'";
        // The masked literal is the argument of a function applied to the secret column. The
        // function call itself stays.
        QTest::newRow("inside a function") << "set SENHA = UPPER('abc')"
                                           << "set SENHA = UPPER('*****')";
        // The literal may stand on the left of the comparison, with the secret column on the
        // right.
        QTest::newRow("literal first") << "where 'abc' = SENHA"
                                       << "where '*****' = SENHA";
        // In an insert, the secret column is the third of the list, so the third value is masked.
        // 'Ana, a' holds a comma inside quotes, which must not shift the count of values.
        QTest::newRow("insert")
            << "insert into GER_USUARIO (USUARIO, NOME, SENHA) values (1, 'Ana, a', 'segredo')"
            << "insert into GER_USUARIO (USUARIO, NOME, SENHA) values (1, 'Ana, a', '*****')";
        // The commas inside NVL(1, 2) must not count as separators between values. SENHA_NOVA is
        // the second column, so 'x' is masked and 'y' is kept.
        QTest::newRow("insert with a function among the values")
            << "insert into T (A, SENHA_NOVA, B) values (NVL(1, 2), 'x', 'y')"
            << "insert into T (A, SENHA_NOVA, B) values (NVL(1, 2), '*****', 'y')";
        // A setter whose name contains the secret word has its quoted argument masked, even though
        // the argument holds blanks.
        QTest::newRow("method named after it") << "TAplicacaoServer.SetSenhadoBanco('minha senha')"
                                               << "TAplicacaoServer.SetSenhadoBanco('*****')";
        // Provider parameters written in brackets as NAME='value' are masked by name.
        QTest::newRow("provider parameter")
            << "TdmConexaoServer.dspAux GetPacket: select 1 [SENHA='x']"
            << "TdmConexaoServer.dspAux GetPacket: select 1 [SENHA='*****']";
        // A JSON member with a secret key has its string value masked. The other members keep
        // theirs.
        QTest::newRow("json member")
            << R"(TdmConexaoServer.GravaBanco('{"SENHA":"abc","NOME":"n"}'))"
            << R"(TdmConexaoServer.GravaBanco('{"SENHA":"*****","NOME":"n"}'))";
        // SQL carried inside a quoted call argument uses doubled quotes. The mask keeps that
        // quoting, giving ''*****''.
        QTest::newRow("call carrying an insert")
            << "TdmConexaoServer.ExecutaDML('insert into T (A, SENHA) values (1, ''seg'')', False)"
            << "TdmConexaoServer.ExecutaDML('insert into T (A, SENHA) values (1, ''*****'')', "
               "False)";
        // At this nesting, 'a''''b' is one value holding a quote. The whole run is replaced while
        // the following where clause stays as it was.
        QTest::newRow("call carrying an update with quotes in the password")
            << "TdmConexaoServer.ExecutaDML('update T set SENHA = ''a''''b'' where X = ''y''', "
               "False)"
            << "TdmConexaoServer.ExecutaDML('update T set SENHA = ''*****'' where X = ''y''', "
               "False)";
        // A JSON argument whose CommandText holds SQL has the SQL's secret literal masked inside
        // the JSON string.
        QTest::newRow("call with a JSON argument")
            << R"(TdmConexaoServer.ExecutaDMLParam({"CommandText":"update T set SENHA = 'x', A = 1"}))"
            << R"(TdmConexaoServer.ExecutaDMLParam({"CommandText":"update T set SENHA = '*****', A = 1"}))";
        // Every name of the shared list, not only those holding SENHA.
        QTest::newRow("certificate password setter")
            << "TAplicacaoServer.SetPasswordCertificado('c3rt')"
            << "TAplicacaoServer.SetPasswordCertificado('*****')";
        // The private key setter is secret, but the public key setter in the next row is not.
        QTest::newRow("private key setter") << "TAplicacaoServer.SetsPbChavePrivada('-----BEGIN')"
                                            << "TAplicacaoServer.SetsPbChavePrivada('*****')";
        QTest::newRow("public key setter is not secret")
            << "TAplicacaoServer.SetspbChavePublica('-----BEGIN')"
            << "TAplicacaoServer.SetspbChavePublica('-----BEGIN')";
        // Both ACCESS_TOKEN and TOKEN_ID count as secret names, so both literals are masked.
        QTest::newRow("token column") << "update T set ACCESS_TOKEN = 'tk' where TOKEN_ID <> 'a'"
                                      << "update T set ACCESS_TOKEN = '*****' where TOKEN_ID <> "
                                         "'*****'";
        // Only string values are masked: expires_in keeps its number, while access_token and
        // token_type are both treated as secret.
        QTest::newRow("token JSON member")
            << R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})"
            << R"({"access_token":"*****","expires_in":3600,"token_type":"*****"})";
        // CHAVE_PRIVADA is secret but plain CHAVE is not, so only the second value of the three is
        // masked.
        QTest::newRow("insert of a private key")
            << "insert into T (ID, CHAVE_PRIVADA, CHAVE) values (1, 'k', 'v')"
            << "insert into T (ID, CHAVE_PRIVADA, CHAVE) values (1, '*****', 'v')";
        // In name=value text the value runs up to the semicolon, and HostName stays readable.
        QTest::newRow("name=value pair") << "DSAuthenticationPassword=abc; HostName=h"
                                         << "DSAuthenticationPassword=*****; HostName=h";
        // The Key member of a filter entry holds the cipher key and is masked like any other
        // secret member.
        QTest::newRow("cipher key of the filters") << R"(Filters={"PC1":{"Key":"chave123"}})"
                                                   << R"(Filters={"PC1":{"Key":"*****"}})";
        QTest::newRow("provider parameter with a secret name")
            << "TdmConexaoServer.dspAux GetPacket: select 1 [PASSWORD='x', NOME='y']"
            << "TdmConexaoServer.dspAux GetPacket: select 1 [PASSWORD='*****', NOME='y']";
        // The call may sit in the middle of a log line. Only its first, quoted argument is masked,
        // and NOME('n') later on the line is left alone.
        QTest::newRow("call quoted inside a log line")
            << "sessão 1: TAplicacaoServer.SetSenhaGWM('x''y', 2) falhou; NOME('n')"
            << "sessão 1: TAplicacaoServer.SetSenhaGWM('*****', 2) falhou; NOME('n')";
        // A secret word in a table name does not make that table's values secret.
        QTest::newRow("table named after a secret")
            << "insert into T_SENHA (A, B) values ('a', 'b')"
            << "insert into T_SENHA (A, B) values ('a', 'b')";
        // Text with no secret name comes back unchanged.
        QTest::newRow("nothing to mask") << "select NOME from GER_USUARIO where USUARIO = 'ANA'"
                                         << "select NOME from GER_USUARIO where USUARIO = 'ANA'";
    }
    void passwordsMasked()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // MascaraSegredos must give exactly the expected string for each row above.
        QCOMPARE(MascaraSegredos(texto), esperado);
    }

    // Names are judged whole or by known pattern, not by containing a secret word. Key is secret
    // but KeyFields is not, and AutenticacaoTalmora is secret while UtilizaTalmora is not.
    void secretNames_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("secreto");
        QTest::newRow("SENHA") << "SENHA" << true;
        QTest::newRow("SetSenhaGWM") << "SetSenhaGWM" << true;
        QTest::newRow("DSAuthenticationPassword") << "DSAuthenticationPassword" << true;
        QTest::newRow("access_token") << "access_token" << true;
        QTest::newRow("PRIVATE_KEY") << "PRIVATE_KEY" << true;
        QTest::newRow("client_secret") << "client_secret" << true;
        QTest::newRow("Authorization") << "Authorization" << true;
        QTest::newRow("filter Key") << "Key" << true;
        QTest::newRow("pPasswordCertificado") << "pPasswordCertificado" << true;
        QTest::newRow("pSecretKey") << "pSecretKey" << true;
        QTest::newRow("pToken") << "pToken" << true;
        QTest::newRow("AutenticacaoTalmora") << "AutenticacaoTalmora" << true;
        QTest::newRow("UtilizaTalmora") << "UtilizaTalmora" << false;
        QTest::newRow("KeyFields") << "KeyFields" << false;
        QTest::newRow("SetChaveSdsConsulta") << "SetChaveSdsConsulta" << false;
        QTest::newRow("CodUser") << "CodUser" << false;
        QTest::newRow("NOME") << "NOME" << false;
    }
    void secretNames()
    {
        QFETCH(QString, nome);
        QFETCH(bool, secreto);
        // NomeSecreto must give exactly the listed verdict for each name.
        QCOMPARE(NomeSecreto(nome), secreto);
    }
};

// Registers the class with the test runner declared in TestRegistry.h.
OMBRIL_TEST(TestMascaraSegredos)
#include "tst_MascaraSegredos.moc"
