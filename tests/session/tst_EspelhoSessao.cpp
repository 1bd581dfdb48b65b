/*
 * Tests how TAplicacao mirrors session property writes to a test server reached through a
 * TDBXConnection, and how it builds and sends the cdsPbAtualiza packet of changed variables. It
 * also tests how the proxy's getters and other calls travel, and the memory report. Each test
 * starts from init, which builds, in this order, the settings guard, the session environment, the
 * server, a connection from it, the application with its guard, and then the proxy. cleanup tears
 * them down in reverse. Tests read what the server received through Chamadas or Metodos, and turn
 * each AtualizaVariaveis packet into comparable rows with LinhasDoPacote.
 */
#include "AplicacaoGuard.h"
#include "DataPacketCodec.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "ServidorEspelhoTeste.h"
#include "SessaoTeste.h"
#include "SettingsGuard.h"
#include "TClientDataSet.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TField.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "UVariaveis.h"
#include "prxOmbril.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace sessaoteste;

namespace
{

// A "Name:   value kB" line of a /proc file, in kB; -1 when absent.
qint64 CampoKB(const QByteArray &texto, const QByteArray &nome)
{
    // Takes the first line that starts with the name and a colon. simplified() collapses the
    // blanks after the colon, and the first word is parsed. For example, "MemTotal:   16384 kB"
    // gives 16384. toLongLong gives 0 when that word is not a number.
    for (const QByteArray &linha : texto.split('\n'))
        if (linha.startsWith(nome + ':'))
            return linha.mid(nome.size() + 1).simplified().split(' ').value(0).toLongLong();
    return -1;
}

QByteArray LeProc(const char *caminho)
{
    QFile f(QString::fromLatin1(caminho));
    // A file that cannot be opened gives an empty array, so CampoKB then returns -1 for every
    // field.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One row of the session packet as the server receives it: the variable,
// the row kind (which value field is set) and the value.
struct LinhaPacote {
    QString variavel;
    QString tipo;
    QVariant valor;
    // Defaulted equality lets QCOMPARE compare whole lists of rows. The operator<< below lets it
    // print the rows on a mismatch.
    bool operator==(const LinhaPacote &) const = default;
};

QDebug operator<<(QDebug d, const LinhaPacote &l)
{
    return d << l.variavel << l.tipo << l.valor;
}

// For each row, the four value fields are checked in the order S, F, B, D. Each valid one appends
// its letter to tipo and overwrites valor. A row with two values set would read as, say, "SF" with
// the later value. A row with none reads as an empty tipo and an invalid QVariant, which is what
// the unknown-kind case expects.
QList<LinhaPacote> LinhasDoPacote(const TDataPacket &p)
{
    const int variavel = p.FieldIndex(QStringLiteral("VARIAVEL"));
    const QStringList campos = {"VALORS", "VALORF", "VALORB", "VALORD"};
    const QStringList tipos = {"S", "F", "B", "D"};
    QList<LinhaPacote> linhas;
    for (const TDataPacket::Row &r : p.Rows) {
        LinhaPacote l{r.Values.at(size_t(variavel)).toString(), QString(), QVariant()};
        for (int i = 0; i < campos.size(); ++i) {
            const QVariant v = r.Values.at(size_t(p.FieldIndex(campos[i])));
            if (v.isValid()) {
                l.tipo += tipos[i];
                l.valor = v;
            }
        }
        linhas << l;
    }
    return linhas;
}

} // namespace

// Property writes mirrored on the server's copy of the session, the sign-in
// packet, and the proxy's calls, against a stand-in of the server's copy on
// loopback.
class TestEspelhoSessao : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteSessao> ambiente;
    std::unique_ptr<ServidorEspelhoTeste> servidor;
    std::unique_ptr<TDBXConnection> conexao;
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TAplicacaoGuard> guarda;

    // The rows of the one AtualizaVariaveis call received.
    QList<LinhaPacote> PacoteEnviado(int chamada = 0)
    {
        // Only AtualizaVariaveis calls are counted, so chamada is the zero-based index among the
        // sends and ignores any setter calls in between.
        QList<TWireMethodCall> atualiza;
        for (const TWireMethodCall &c : servidor->Chamadas())
            if (c.Method == u"TAplicacaoServer.AtualizaVariaveis")
                atualiza << c;
        // When fewer sends were made, an empty list comes back, so a missing send shows up as a
        // failed comparison instead of an out-of-range access.
        if (chamada >= atualiza.size())
            return {};
        // The packet travels as the first parameter of the call and is decoded back into a
        // TDataPacket before it is read.
        return LinhasDoPacote(
            DataPacketCodec::Decode(atualiza.at(chamada).Params.at(0).Value.AsDataPacket()));
    }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        // The settings guard is created first so that the format settings are saved before
        // anything else runs, and it is released last in cleanup.
        configuracoes.emplace();
        ambiente = std::make_unique<AmbienteSessao>();
        servidor = std::make_unique<ServidorEspelhoTeste>();
        conexao = servidor->Conecta();
        aplicacao = std::make_unique<TAplicacao>();
        guarda = std::make_unique<TAplicacaoGuard>(aplicacao.get());
        // The proxy needs the connection, so it is created only after conexao exists. The guard
        // already wraps the application by then.
        aplicacao->CriaProxy(conexao.get());
    }
    void cleanup()
    {
        // Released in reverse order of init: the guard before the application it wraps, the
        // application before the connection its proxy uses, and the connection before the server
        // it came from.
        guarda.reset();
        aplicacao.reset();
        conexao.reset();
        servidor.reset();
        ambiente.reset();
        configuracoes.reset();
    }

    // JaLogou is still false, so the writes stay local. There are no calls, no rows are queued,
    // and AtualizaAplicacaoServer sends nothing. The export folder still updates the global
    // DirArquivosExportacaoPadrao.
    void antesDoLoginNadaVaiAoServidor()
    {
        aplicacao->SetEmpresa(3);
        aplicacao->SetMarca(QStringLiteral("VW"));
        aplicacao->SetDataProcessamento(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        aplicacao->SetDirArquivosExportacao(QStringLiteral("/exp/antes"));
        aplicacao->AtualizaAplicacaoServer();
        QCOMPARE(DirArquivosExportacaoPadrao, QStringLiteral("/exp/antes"));
        QCOMPARE(servidor->Chamadas().size(), 0);
        QCOMPARE(aplicacao->cdsPbAtualiza->RecordCount(), 0);
        QCOMPARE(aplicacao->Empresa(), 3);
    }

    // Each write after sign-in is one call, with the new value, also when
    // the value did not change.
    void cadaEscritaUmaChamada()
    {
        // Setting JaLogou is what switches mirroring on. The second SetEmpresa(3) still makes a
        // call even though the value is unchanged.
        aplicacao->JaLogou = true;
        aplicacao->SetEmpresa(3);
        aplicacao->SetEmpresa(3);
        const QList<TWireMethodCall> chamadas = servidor->Chamadas();
        QCOMPARE(chamadas.size(), 2);
        for (const TWireMethodCall &c : chamadas) {
            QCOMPARE(c.Method, QStringLiteral("TAplicacaoServer.SetEmpresa"));
            QCOMPARE(c.Params.size(), 1);
            QCOMPARE(c.Params.at(0).Value, TWireValue::FromInt32(3));
        }
    }

    // Each row holds a write, the method names expected in order (the "TAplicacaoServer." prefix
    // is added by the test), and the first parameter of the last call. A date at midnight goes as
    // date-only text, "05/03/2024". With a time it becomes "05/03/2024 14:30:05". A null QDateTime
    // goes as "30/12/1899". The closing date goes as a date-time value, not as text.
    void escritasEspelhadas_data()
    {
        QTest::addColumn<std::function<void(TAplicacao &)>>("escrita");
        QTest::addColumn<QStringList>("metodos");
        QTest::addColumn<TWireValue>("valor");
        using F = std::function<void(TAplicacao &)>;
        const QDateTime meiaNoite(QDate(2024, 3, 5), QTime(0, 0));
        const QDateTime comHora(QDate(2024, 3, 5), QTime(14, 30, 5));

        QTest::newRow("integer") << F([](TAplicacao &a) { a.SetRevenda(12); })
                                 << QStringList{"SetRevenda"} << TWireValue::FromInt32(12);
        QTest::newRow("text") << F([](TAplicacao &a) { a.SetNomeUsuario(QStringLiteral("Ana")); })
                              << QStringList{"SetNomeUsuario"} << TWireValue::FromText("Ana");
        QTest::newRow("double") << F([](TAplicacao &a) { a.SetVersaoOracle(19.5); })
                                << QStringList{"SetVersaoOracle"} << TWireValue::FromDouble(19.5);
        QTest::newRow("Boolean") << F([](TAplicacao &a) { a.SetMonitorSQLNaAbertura(true); })
                                 << QStringList{"SetMonitorSQLNaAbertura"}
                                 << TWireValue::FromBoolean(true);
        QTest::newRow("date at midnight as text")
            << F([meiaNoite](TAplicacao &a) { a.SetDataProcessamento(meiaNoite); })
            << QStringList{"SetDataProcessamento"} << TWireValue::FromText("05/03/2024");
        QTest::newRow("date with time as text")
            << F([comHora](TAplicacao &a) { a.SetDataProcessamento(comHora); })
            << QStringList{"SetDataProcessamento"} << TWireValue::FromText("05/03/2024 14:30:05");
        QTest::newRow("password date as text")
            << F([meiaNoite](TAplicacao &a) { a.SetDtaUltTrocaSenha(meiaNoite); })
            << QStringList{"SetDtaUltTrocaSenha"} << TWireValue::FromText("05/03/2024");
        QTest::newRow("zero date as text")
            << F([](TAplicacao &a) { a.SetDataLembrar(QDateTime()); })
            << QStringList{"SetDataLembrar"} << TWireValue::FromText("30/12/1899");
        QTest::newRow("closing date as date-time")
            << F([comHora](TAplicacao &a) { a.SetDataEncerramento(comHora); })
            << QStringList{"setDataEncerramento"} << TWireValue::FromDateTime(comHora);
        QTest::newRow("contingency folder")
            << F([](TAplicacao &a) { a.SetDiretorioTxtContigencia(QStringLiteral("/cont")); })
            << QStringList{"SettxtContingenciaNFe"} << TWireValue::FromText("/cont");
        QTest::newRow("direct printing")
            << F([](TAplicacao &a) { a.SetImprimirDireto(true); })
            << QStringList{"setImprimirDireto"} << TWireValue::FromBoolean(true);
        QTest::newRow("export folder")
            << F([](TAplicacao &a) { a.SetDirArquivosExportacao(QStringLiteral("/exp")); })
            << QStringList{"SetDirArquivosExportacao"} << TWireValue::FromText("/exp");
        // Three calls are expected, with SetOmbrilVW between SetTipoMarca and SetMarca. The value
        // checked is that of the last call, SetMarca's "VW".
        QTest::newRow("brand: OmbrilVW first, then Marca") << F([](TAplicacao &a) {
            a.SetTipoMarca(QStringLiteral("A"));
            a.SetMarca(QStringLiteral("VW"));
        }) << QStringList{"SetTipoMarca", "SetOmbrilVW", "SetMarca"}
                                                           << TWireValue::FromText("VW");
        // Marca is set to AUDI while logged out, so no call is made for it. Once logged in,
        // SetOmbrilVW(false) sends true.
        QTest::newRow("OmbrilVW False with AUDI sends True") << F([](TAplicacao &a) {
            a.JaLogou = false;
            a.SetMarca(QStringLiteral("AUDI"));
            a.JaLogou = true;
            a.SetOmbrilVW(false);
        }) << QStringList{"SetOmbrilVW"} << TWireValue::FromBoolean(true);

        // Stored only, or plain values: nothing goes to the server.
        QTest::newRow("Caixa") << F([](TAplicacao &a) { a.SetCaixa(QStringLiteral("1")); })
                               << QStringList{} << TWireValue();
        QTest::newRow("PosicaoForm")
            << F([](TAplicacao &a) { a.SetPosicaoForm(60); }) << QStringList{} << TWireValue();
        QTest::newRow("UrlMidClient")
            << F([](TAplicacao &a) { a.SetUrlMidClient(QStringLiteral("http://m")); })
            << QStringList{} << TWireValue();
        QTest::newRow("TempoLock")
            << F([](TAplicacao &a) { a.SetTempoLock(5); }) << QStringList{} << TWireValue();
        QTest::newRow("LiberadoGWM")
            << F([](TAplicacao &a) { a.SetLiberadoGWM(true); }) << QStringList{} << TWireValue();
        QTest::newRow("Bitributacao")
            << F([](TAplicacao &a) { a.SetBitributacao(true); }) << QStringList{} << TWireValue();
        QTest::newRow("RetornoCallback")
            << F([](TAplicacao &a) { a.SetRetornoCallback(QStringLiteral("{}")); }) << QStringList{}
            << TWireValue();
        QTest::newRow("DataDB") << F([](TAplicacao &a) {
            a.SetDataDB(QDateTime::currentDateTime());
        }) << QStringList{} << TWireValue();
    }
    // The prefixed names are compared as one ordered list, so both extra calls and a wrong order
    // fail.
    void escritasEspelhadas()
    {
        QFETCH(std::function<void(TAplicacao &)>, escrita);
        QFETCH(QStringList, metodos);
        QFETCH(TWireValue, valor);
        aplicacao->JaLogou = true;
        escrita(*aplicacao);
        QStringList esperados;
        for (const QString &m : metodos)
            esperados << QStringLiteral("TAplicacaoServer.") + m;
        QCOMPARE(servidor->Metodos(), esperados);
        // The value is checked only when a call is expected, because last() on an empty list of
        // calls would not be valid.
        if (!metodos.isEmpty())
            QCOMPARE(servidor->Chamadas().last().Params.at(0).Value, valor);
    }

    // A failing server call reaches the writer; the client keeps the value.
    void falhaDoServidorChegaAoChamador()
    {
        servidor->Falha(QStringLiteral("TAplicacaoServer.SetEmpresa"));
        aplicacao->JaLogou = true;
        // The server's error propagates out of the setter. The next line shows the local value had
        // already been stored.
        QVERIFY_THROWS_EXCEPTION(TDBXError, aplicacao->SetEmpresa(9));
        QCOMPARE(aplicacao->Empresa(), 9);
    }

    void semProxyNadaVaiAoServidor()
    {
        // No CriaProxy is called here, so even with JaLogou set the write stays local. An explicit
        // AtualizaAplicacaoServer, however, throws std::runtime_error.
        TAplicacao semProxy;
        semProxy.JaLogou = true;
        semProxy.SetEmpresa(4);
        QCOMPARE(semProxy.Empresa(), 4);
        QCOMPARE(servidor->Chamadas().size(), 0);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, semProxy.AtualizaAplicacaoServer());
    }

    void proxySemConexaoRecusado()
    {
        TAplicacao outra;
        // A null connection is refused with a TDBXError when the proxy is created.
        QVERIFY_THROWS_EXCEPTION(TDBXError, outra.CriaProxy(nullptr));
    }

    // A fresh session with only Usuario 7: the rows of the values that
    // differ from creation, PosicaoForm (read as 20) before Usuario.
    void pacoteDaSessaoNova()
    {
        // Usuario is set before JaLogou, so no SetUsuario call is made. Only the packet goes out.
        // Numeric values sit in VALORF as doubles, so 7 is read as 7.0.
        aplicacao->SetUsuario(7);
        aplicacao->JaLogou = true;
        aplicacao->AtualizaAplicacaoServer();
        QCOMPARE(servidor->Metodos(), QStringList{"TAplicacaoServer.AtualizaVariaveis"});
        QCOMPARE(PacoteEnviado(),
                 (QList<LinhaPacote>{{"PosicaoForm", "F", 20.0}, {"Usuario", "F", 7.0}}));
        QCOMPARE(aplicacao->cdsPbAtualiza->RecordCount(), 0);
    }

    // The expected rows do not follow the order of the setters below: NomeFantasia comes before
    // RevendaRodape, and Homologacao after Redirecionador. The packet order is fixed by the send
    // itself. ReleaseBD "3" goes as the number 3.0 in VALORF. DataProcessamento goes as a D row
    // holding the QDateTime.
    void pacoteComValores()
    {
        const QDateTime ontem(QDate::currentDate().addDays(-1), QTime(0, 0));
        aplicacao->SetRevendaRodape(QStringLiteral("Rev Centro"));
        aplicacao->SetNomeFantasia(QStringLiteral("Auto Centro"));
        aplicacao->SetHomologacao(true);
        aplicacao->SetIdioma(2);
        aplicacao->SetRedirecionador(QStringLiteral("S"));
        aplicacao->SetPctMaxMemoriaUsada(85);
        aplicacao->SetDataProcessamento(ontem);
        aplicacao->SetReleaseBD(QStringLiteral("3"));
        aplicacao->JaLogou = true;
        // Clears the server's record, so PacoteEnviado() at index 0 is this send.
        servidor->Limpa();
        aplicacao->AtualizaAplicacaoServer();
        QCOMPARE(PacoteEnviado(), (QList<LinhaPacote>{
                                      {"NomeFantasia", "S", "Auto Centro"},
                                      {"RevendaRodape", "S", "Rev Centro"},
                                      {"Redirecionador", "S", "S"},
                                      {"Homologacao", "B", true},
                                      {"Idioma", "F", 2.0},
                                      {"PosicaoForm", "F", 20.0},
                                      {"ReleaseBD", "F", 3.0},
                                      {"DataProcessamento", "D", ontem},
                                  }));
    }

    // The four rows of the default-dealership look-up go alone after the
    // full send: each send empties the packet.
    void envioSeguinteSemLinhasRepetidas()
    {
        // The first send is AtualizaVariaveis call 0. The two queued rows then go as call 1,
        // holding only those two rows.
        aplicacao->SetUsuario(7);
        aplicacao->JaLogou = true;
        aplicacao->AtualizaAplicacaoServer();
        aplicacao->LancaAtualizacao(QStringLiteral("Empresa"), QStringLiteral("F"), 1);
        aplicacao->LancaAtualizacao(QStringLiteral("Revenda"), QStringLiteral("F"), 2);
        aplicacao->EnviaAtualizacoes();
        QCOMPARE(PacoteEnviado(1),
                 (QList<LinhaPacote>{{"Empresa", "F", 1.0}, {"Revenda", "F", 2.0}}));
        QCOMPARE(aplicacao->cdsPbAtualiza->RecordCount(), 0);
    }

    void falhaNoEnvioMantemLinhas()
    {
        // With the send failing, the PosicaoForm and Usuario rows stay queued (the count of 2
        // below), so a later send still carries them.
        servidor->Falha(QStringLiteral("TAplicacaoServer.AtualizaVariaveis"));
        aplicacao->SetUsuario(7);
        aplicacao->JaLogou = true;
        QVERIFY_THROWS_EXCEPTION(TDBXError, aplicacao->AtualizaAplicacaoServer());
        QCOMPARE(aplicacao->cdsPbAtualiza->RecordCount(), 2);
    }

    // Columns: the kind passed in, the value, the kind read back and the value read back. Integers
    // become doubles. The text "12,5" reads as 12.5, and " 3 " as 3.0 with blanks trimmed. The
    // unknown kind "X" fills no value field, so LinhasDoPacote reports an empty kind and an
    // invalid value.
    void lancaAtualizacao_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("tipoLido");
        QTest::addColumn<QVariant>("esperado");
        const QDateTime quando(QDate(2024, 5, 6), QTime(7, 8, 9));
        QTest::newRow("text") << "S" << QVariant("abc") << "S" << QVariant("abc");
        QTest::newRow("number from integer") << "F" << QVariant(5) << "F" << QVariant(5.0);
        QTest::newRow("number from text") << "F" << QVariant("12,5") << "F" << QVariant(12.5);
        QTest::newRow("number from text, blanks") << "F" << QVariant(" 3 ") << "F" << QVariant(3.0);
        QTest::newRow("Boolean") << "B" << QVariant(true) << "B" << QVariant(true);
        QTest::newRow("date-time") << "D" << QVariant(quando) << "D" << QVariant(quando);
        QTest::newRow("unknown kind: no value") << "X" << QVariant("abc") << "" << QVariant();
    }
    void lancaAtualizacao()
    {
        QFETCH(QString, tipo);
        QFETCH(QVariant, valor);
        QFETCH(QString, tipoLido);
        QFETCH(QVariant, esperado);
        // The packet is read straight from cdsPbAtualiza, with nothing sent.
        aplicacao->LancaAtualizacao(QStringLiteral("V"), tipo, valor);
        QCOMPARE(LinhasDoPacote(aplicacao->cdsPbAtualiza->Data()),
                 (QList<LinhaPacote>{{"V", tipoLido, esperado}}));
    }

    void lancaAtualizacaoNumeroInvalido()
    {
        // "12.1.3" is not a number, so EConvertError is thrown. The next checks show no row is
        // left behind and the dataset is back in dsBrowse.
        QVERIFY_THROWS_EXCEPTION(EConvertError, aplicacao->LancaAtualizacao(
                                                    QStringLiteral("VersaoBD"), QStringLiteral("F"),
                                                    QStringLiteral("12.1.3")));
        QCOMPARE(aplicacao->cdsPbAtualiza->RecordCount(), 0);
        QCOMPARE(aplicacao->cdsPbAtualiza->State(), dsBrowse);
        // A VersaoBD that is not numeric makes the full send throw while the packet is being
        // built, before AtualizaVariaveis reaches the server.
        aplicacao->SetVersaoBD(QStringLiteral("versão"));
        aplicacao->JaLogou = true;
        servidor->Limpa();
        QVERIFY_THROWS_EXCEPTION(EConvertError, aplicacao->AtualizaAplicacaoServer());
        QVERIFY(!servidor->Metodos().contains("TAplicacaoServer.AtualizaVariaveis"));
    }

    void campoDoPacote()
    {
        TClientDataSet *cds = aplicacao->cdsPbAtualiza;
        QVERIFY(cds->Active());
        QVERIFY(!cds->LogChanges());
        // The field order matters: LinhasDoPacote and the S, F, B, D kinds map onto VALORS,
        // VALORF, VALORB and VALORD in this order.
        QCOMPARE(cds->FieldNames(),
                 (QStringList{"VARIAVEL", "VALORS", "VALORF", "VALORB", "VALORD"}));
        QCOMPARE(cds->FieldByName("VARIAVEL")->Size(), 50);
        QCOMPARE(cds->FieldByName("VALORS")->Size(), 1000);
        QCOMPARE(cds->FieldByName("VALORF")->DataType(), ftFloat);
        QCOMPARE(cds->FieldByName("VALORB")->DataType(), ftBoolean);
        QCOMPARE(cds->FieldByName("VALORD")->DataType(), ftDateTime);
        // The dataset's QObject parent is the application.
        QCOMPARE(cds->parent(), aplicacao.get());
    }

    // The values the server fills in come back through the getters.
    void gettersDoProxy()
    {
        // Responde sets the result the server returns for each named method.
        servidor->Responde(QStringLiteral("TAplicacaoServer.GetUsuarioOracle"),
                           TWireValue::FromText(QStringLiteral("DMS_USR")));
        servidor->Responde(QStringLiteral("TAplicacaoServer.GetNfeAmbiente"),
                           TWireValue::FromInt32(2));
        servidor->Responde(QStringLiteral("TAplicacaoServer.GetUsaNFCe"),
                           TWireValue::FromBoolean(true));
        servidor->Responde(QStringLiteral("TAplicacaoServer.GetdPbUltimoVlrNaoFiscal"),
                           TWireValue::FromDouble(10.25));
        const QDateTime fim(QDate(2024, 1, 31), QTime(23, 59, 59));
        servidor->Responde(QStringLiteral("TAplicacaoServer.getDataEncerramento"),
                           TWireValue::FromDateTime(fim));
        TAplicacaoServerClient &p = *aplicacao->xPbAplicacaoSC;
        QCOMPARE(p.GetUsuarioOracle(), QStringLiteral("DMS_USR"));
        QCOMPARE(p.GetNfeAmbiente(), 2);
        QVERIFY(p.GetUsaNFCe());
        QCOMPARE(p.GetdPbUltimoVlrNaoFiscal(), 10.25);
        QCOMPARE(p.getDataEncerramento(), fim);
        // GetNfeAmbiente is called twice and appears twice in Metodos, so each getter call goes to
        // the server and no result is reused.
        QCOMPARE(p.GetNfeAmbiente(), 2);
        QCOMPARE(servidor->Metodos(),
                 (QStringList{
                     "TAplicacaoServer.GetUsuarioOracle", "TAplicacaoServer.GetNfeAmbiente",
                     "TAplicacaoServer.GetUsaNFCe", "TAplicacaoServer.GetdPbUltimoVlrNaoFiscal",
                     "TAplicacaoServer.getDataEncerramento", "TAplicacaoServer.GetNfeAmbiente"}));
    }

    // Calls are recorded in order. ExecutaComandoWinAdm carries its two arguments as two
    // parameters, the second being "/c".
    void outrasOperacoesDoProxy()
    {
        TAplicacaoServerClient &p = *aplicacao->xPbAplicacaoSC;
        p.EncerraPID(QStringLiteral("123"));
        p.ExecutaComandoWinAdm(QStringLiteral("cmd"), QStringLiteral("/c"));
        p.SetLogMinutos(5);
        const QList<TWireMethodCall> c = servidor->Chamadas();
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].Method, QStringLiteral("TAplicacaoServer.EncerraPID"));
        QCOMPARE(c[0].Params.at(0).Value, TWireValue::FromText("123"));
        QCOMPARE(c[1].Method, QStringLiteral("TAplicacaoServer.ExecutaComandoWinAdm"));
        QCOMPARE(c[1].Params.size(), 2);
        QCOMPARE(c[1].Params.at(1).Value, TWireValue::FromText("/c"));
        QCOMPARE(c[2].Method, QStringLiteral("TAplicacaoServer.SetLogMinutos"));
        QCOMPARE(c[2].Params.at(0).Value, TWireValue::FromInt32(5));
    }

    // The figures against the kernel's own: the totals exactly, the free
    // amounts and the load within what can change between the two reads.
    void memoriaUsada()
    {
        // The report is produced first and /proc is read afterwards, hence the tolerances in the
        // table below.
        aplicacao->AtualizaMemoriaUsada(false);
        const QByteArray meminfo = LeProc("/proc/meminfo");
        // /proc gives kB; the report is in bytes, so each figure is multiplied by 1024.
        const qint64 total = CampoKB(meminfo, "MemTotal") * 1024;
        const qint64 livre = CampoKB(meminfo, "MemAvailable") * 1024;
        const qint64 swap = CampoKB(meminfo, "SwapTotal") * 1024;
        const qint64 swapLivre = CampoKB(meminfo, "SwapFree") * 1024;
        const qint64 usadoVirtual = CampoKB(LeProc("/proc/self/status"), "VmSize") * 1024;
        QVERIFY(total > 0);
        QVERIFY(usadoVirtual > 0);

        const QStringList linhas = aplicacao->StrMensagem().split(u'\n');
        QCOMPARE(linhas.size(), 7);
        const QRegularExpression carga(QStringLiteral("^Current memory load: (\\d+)%$"));
        const QRegularExpressionMatch m = carga.match(linhas[0]);
        QVERIFY2(m.hasMatch(), qPrintable(linhas[0]));
        // The expected load is the used share of the total, with integer division. For example, 16
        // GiB total and 4 GiB available gives (12 * 100) / 16 = 75. The printed value may differ
        // by up to 3 points.
        const int pct = int((total - livre) * 100 / total);
        QVERIFY2(qAbs(m.captured(1).toInt() - pct) <= 3, qPrintable(linhas[0]));
        // PctMemoriaUsada must equal the printed percentage exactly.
        QCOMPARE(aplicacao->PctMemoriaUsada(), m.captured(1).toInt());

        // A slack of 512 MB for what other processes (and this one) take or
        // free between the two reads.
        const qint64 folga = 512ll * 1024 * 1024;
        // The user address space of x86-64: 2^47 bytes.
        const qint64 espaco = 140737488355328ll;
        // Each entry holds a label, the expected byte count and the allowed difference. The paging
        // file counts RAM plus swap. Available virtual memory is the fixed address space minus
        // this process's VmSize.
        const struct {
            const char *rotulo;
            qint64 valor;
            qint64 folga;
        } esperados[] = {
            {"Total physical memory: ", total, 0},
            {"Total available physical memory: ", livre, folga},
            {"Total paging file size: ", total + swap, 0},
            {"Total available paging file memory: ", livre + swapLivre, folga},
            {"Total virtual memory: ", espaco, 0},
            {"Total available virtual memory: ", espaco - usadoVirtual, folga},
        };
        // Thousands are separated by dots, for example "16.777.216 bytes". The dots are stripped
        // below to give 16777216.
        const QRegularExpression numero(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})*) bytes$"));
        for (int i = 0; i < 6; ++i) {
            const QString &linha = linhas[i + 1];
            // The line must start with the label, and the rest after the label's length must be
            // just the number and " bytes".
            QVERIFY2(linha.startsWith(QLatin1String(esperados[i].rotulo)), qPrintable(linha));
            const QRegularExpressionMatch n =
                numero.match(linha.mid(int(qstrlen(esperados[i].rotulo))));
            QVERIFY2(n.hasMatch(), qPrintable(linha));
            const qint64 valor = n.captured(1).remove(u'.').toLongLong();
            QVERIFY2(
                qAbs(valor - esperados[i].valor) <= esperados[i].folga,
                qPrintable(linha + QStringLiteral(" / ") + QString::number(esperados[i].valor)));
        }
        // Without a name set, the log file name ends in "/logmemo.txt".
        QVERIFY(aplicacao->NomeArquivoLog().endsWith("/logmemo.txt"));

        aplicacao->SetNomeArquivoLog(QStringLiteral("/outro/log.txt"));
        aplicacao->AtualizaMemoriaUsada(true);
        // A name set beforehand survives AtualizaMemoriaUsada(true).
        QCOMPARE(aplicacao->NomeArquivoLog(), QStringLiteral("/outro/log.txt"));
    }
};

OMBRIL_TEST(TestEspelhoSessao)
#include "tst_EspelhoSessao.moc"
