#include "MetodosAplicacaoServer.h"
#include "MetodosFuncoesGeraisServer.h"
#include "MetodosGeralBDServer.h"
#include "MetodosGeralServer.h"
#include "MetodosServidor.h"
#include "ServerCalls.h"
#include "TDemoData.h"
#include "TServerMethod.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace
{

struct TLinha {
    QString Metodo;
    QList<TServerParam> Parametros;
};

#define OMBRIL_TESTE_LINHA(Nome, Res, seq)                                                         \
    TLinha{QStringLiteral(#Nome), OMBRIL_MS_SRV_PARAMETROS(seq)},
#define OMBRIL_TESTE_APLSRV_Set(Tipo, Nome)                                                        \
    TLinha{QStringLiteral(#Nome),                                                                  \
           {TServerParam{QStringLiteral("fValor"), OMBRIL_MS_K_##Tipo, TWireDirection::In}}},
#define OMBRIL_TESTE_APLSRV_Get(Tipo, Nome) TLinha{QStringLiteral(#Nome), {}},
#define OMBRIL_TESTE_APLSRV(Forma, Tipo, Nome, Parametro) OMBRIL_TESTE_APLSRV_##Forma(Tipo, Nome)

// Every row of every method table, by server class.
const QList<QPair<QString, QList<TLinha>>> &Tabelas()
{
    static const QList<QPair<QString, QList<TLinha>>> tabelas{
        {QStringLiteral("TdmGeralServer"), {OMBRIL_METODOS_GERAL_SERVER(OMBRIL_TESTE_LINHA)}},
        {QStringLiteral("TdmGeralBDServer"), {OMBRIL_METODOS_GERALBD_SERVER(OMBRIL_TESTE_LINHA)}},
        {QStringLiteral("TdmFuncoesGeraisServer"),
         {OMBRIL_METODOS_FUNCOESGERAIS_SERVER(OMBRIL_TESTE_LINHA)}},
        {QStringLiteral("TAplicacaoServer"),
         {OMBRIL_METODOS_APLICACAO_SERVER(OMBRIL_TESTE_APLSRV)}},
    };
    return tabelas;
}

// The methods this server serves; every other row of a table must be
// refused. A method that starts to answer must be added here on purpose.
const QSet<QString> &Servidos()
{
    static const QSet<QString> servidos = [] {
        QSet<QString> s{
            // The general data module's.
            u"TdmGeralServer.CriadmServer"_qs, u"TdmGeralServer.FechaSds"_qs,
            u"TdmGeralServer.FinalizaGeral01"_qs, u"TdmGeralServer.SetsdsMenuAfterOpen"_qs,
            u"TdmGeralServer.AtualizaVarLogin"_qs, u"TdmGeralServer.SetaLigacaoTelefonica"_qs,
            u"TdmGeralServer.MensagemErro"_qs, u"TdmGeralServer.RegistraMonitor"_qs,
            u"TdmGeralServer.MonitorAtivo"_qs, u"TdmGeralServer.ListaDLL"_qs,
            u"TdmGeralServer.BuscaProximoNumero"_qs, u"TdmGeralServer.BuscaProximoNumeroTran"_qs,
            u"TdmGeralServer.DataBD"_qs, u"TdmGeralServer.DataHoraBD"_qs,
            u"TdmGeralServer.PermissaoMenuA"_qs, u"TdmGeralServer.PermissaoFuncaoA"_qs,
            u"TdmGeralServer.PermissaoFuncao"_qs, u"TdmGeralServer.PermissaoFuncaoServer"_qs,
            u"TdmGeralServer.BuscaVendedorPorUsuario"_qs,
            u"TdmGeralServer.BuscaUsuarioPorVendedor"_qs, u"TdmGeralServer.SelQueryStr"_qs,
            u"TdmGeralServer.SelQueryInt"_qs,
            // The parts data module's.
            u"TdmGeralBDServer.CriadmServer"_qs, u"TdmGeralBDServer.FechaSds"_qs,
            // The general-function module's.
            u"TdmFuncoesGeraisServer.ExecutaDML"_qs, u"TdmFuncoesGeraisServer.CriadmServer"_qs,
            u"TdmFuncoesGeraisServer.FechaSds"_qs, u"TdmFuncoesGeraisServer.VerificaVersao"_qs,
            u"TdmFuncoesGeraisServer.PovoaUsa4CasasDecimais"_qs,
            u"TdmFuncoesGeraisServer.BuscaDescricaoFuncao"_qs,
            u"TdmFuncoesGeraisServer.BuscaMenuLiberado"_qs,
            u"TdmFuncoesGeraisServer.BuscaGrupo"_qs};
        // The session values kept on the server.
        for (const char *valor :
             {"AtendeLigacao", "bPbFormularioEhNFe", "DDDLigacaoTelefonica", "NroLigacaoTelefonica",
              "sPbSerieNFe", "sPbSerieNFeContingencia", "sPbDepartamentoPromocao"}) {
            s.insert(u"TdmGeralServer.Get"_qs + QLatin1String(valor));
            s.insert(u"TdmGeralServer.Set"_qs + QLatin1String(valor));
        }
        // The server's copy of the session serves all of its table.
        for (const TLinha &l : Tabelas().last().second)
            s.insert(u"TAplicacaoServer."_qs + l.Metodo);
        return s;
    }();
    return servidos;
}

// A plain value of each kind; a callback the client does not serve.
TWireValue ValorSimples(TWireKind kind)
{
    switch (kind) {
    case TWireKind::Text:
        return TWireValue::FromText(QString());
    case TWireKind::Int32:
        return TWireValue::FromInt32(0);
    case TWireKind::Boolean:
        return TWireValue::FromBoolean(false);
    case TWireKind::Double:
        return TWireValue::FromDouble(0);
    case TWireKind::DateTime:
        return TWireValue::FromDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    case TWireKind::CallbackId:
        return TWireValue::FromCallbackId(1);
    default:
        return TWireValue();
    }
}

} // namespace

// Every method of every table of the client's proxies, called on the
// application server over a demo database: each one answers (a served
// method, which may still report a reason of its own for plain arguments)
// or refuses with the text that names it; none answers that is not served.
class TestTabelasMetodos : public QObject
{
    Q_OBJECT

private slots:
    void everyMethodAnswersOrRefusesByName()
    {
        TServerFixture servidor;
        {
            auto db = servidor.OpenDatabase();
            QString erro;
            QVERIFY2(TDemoData::Fill(*db, &erro), qPrintable(erro));
        }
        QVERIFY(servidor.Start());
        auto canal = servidor.Connect();

        QSet<QString> vistos;
        int recusados = 0;
        for (const auto &[classe, linhas] : Tabelas()) {
            for (const TLinha &l : linhas) {
                const QString nome = classe + u'.' + l.Metodo;
                vistos.insert(nome);
                TWireMethodCall chamada;
                chamada.Method = nome;
                for (const TServerParam &p : l.Parametros)
                    chamada.Params.append(TWireParam{p.Direction, ValorSimples(p.Kind)});
                const TWireMethodAnswer resposta = canal->Call(chamada);
                const QString recusa =
                    nome + QStringLiteral(" não está disponível neste servidor de aplicação.");
                if (Servidos().contains(nome)) {
                    QVERIFY2(!resposta.Failed || resposta.ErrorText != recusa, qPrintable(nome));
                    if (classe == u"TAplicacaoServer")
                        QVERIFY2(!resposta.Failed,
                                 qPrintable(nome + u": "_qs + resposta.ErrorText));
                } else {
                    QVERIFY2(resposta.Failed,
                             qPrintable(nome + u" answered, yet is not served"_qs));
                    QCOMPARE(resposta.ErrorText, recusa);
                    ++recusados;
                }
            }
        }
        // The list of served methods names only methods of the tables.
        for (const QString &nome : Servidos())
            QVERIFY2(vistos.contains(nome), qPrintable(nome));
        QVERIFY(recusados > 0);
        QVERIFY(canal->IsOpen());
    }
};

OMBRIL_TEST(TestTabelasMetodos)
#include "tst_TabelasMetodos.moc"
