#include "AssinaturasMetodos.h"
#include "ServerCalls.h"
#include "TDemoData.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace
{

// Every row of every method table, by server class, as the build's
// generator reads the tables.
const QList<QPair<QString, QList<TAssinaturaMetodo>>> &Tabelas()
{
    static const QList<QPair<QString, QList<TAssinaturaMetodo>>> tabelas{
        {QStringLiteral("TdmGeralServer"), AssinaturasGeralServer()},
        {QStringLiteral("TdmGeralBDServer"), AssinaturasGeralBDServer()},
        {QStringLiteral("TdmFuncoesGeraisServer"), AssinaturasFuncoesGeraisServer()},
        {QStringLiteral("TAplicacaoServer"), AssinaturasAplicacaoServer()},
        {QStringLiteral("TdmPecaServer"), AssinaturasPecaServer()},
        // Last: its ConectaBanco with plain arguments closes the session's
        // database.
        {QStringLiteral("TdmConexaoServer"), AssinaturasConexaoServer()},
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
            u"TdmGeralServer.ValidaSenhaUsuario"_qs, u"TdmGeralServer.VerificaUltimasSenhas"_qs,
            u"TdmGeralServer.TrocaSenhaUsuario"_qs, u"TdmGeralServer.GravaHistoricoSenha"_qs,
            u"TdmGeralServer.BuscaVendedorPorUsuario"_qs,
            u"TdmGeralServer.BuscaUsuarioPorVendedor"_qs, u"TdmGeralServer.SelQueryStr"_qs,
            u"TdmGeralServer.SelQueryInt"_qs,
            // The campaign the session works on.
            u"TdmGeralServer.SetaNroCampanha"_qs, u"TdmGeralServer.BuscaNroCampanha"_qs,
            // The internal mail's.
            u"TdmGeralServer.GravaMensagem"_qs,
            // The parts data module's.
            u"TdmGeralBDServer.CriadmServer"_qs, u"TdmGeralBDServer.FechaSds"_qs,
            // The general-function module's.
            u"TdmFuncoesGeraisServer.ExecutaDML"_qs, u"TdmFuncoesGeraisServer.CriadmServer"_qs,
            u"TdmFuncoesGeraisServer.FechaSds"_qs, u"TdmFuncoesGeraisServer.VerificaVersao"_qs,
            u"TdmFuncoesGeraisServer.PovoaUsa4CasasDecimais"_qs,
            u"TdmFuncoesGeraisServer.BuscaDescricaoFuncao"_qs,
            u"TdmFuncoesGeraisServer.BuscaMenuLiberado"_qs,
            u"TdmFuncoesGeraisServer.BuscaGrupo"_qs};
        // The connection module's.
        for (const char *metodo : {"AtribuiConexao",
                                   "ConectaBanco",
                                   "HabilitaMonitor",
                                   "MostraMonitor",
                                   "EmTransacao",
                                   "SetMensagemErro",
                                   "IncluiSessaoUsuario",
                                   "RemoveSessaoAtiva",
                                   "RetornaIDSessaoUsuario",
                                   "ExecutaDML",
                                   "ExecutaDMLParam",
                                   "ExecutaSQLString",
                                   "ExecutaSQLInteger",
                                   "ExecutaSQLFloat",
                                   "IniciaTransacao",
                                   "ComitaTransacao",
                                   "RollbackTransacao",
                                   "GetMensagemErro",
                                   "VerificaAtividadeCliente",
                                   "CriadmServer",
                                   "FechaSds",
                                   "ApplyUpdatesMem",
                                   "SetChaveSdsConsulta",
                                   "ExecutaDireto",
                                   "GravaBanco"})
            s.insert(u"TdmConexaoServer."_qs + QLatin1String(metodo));
        // The session values kept on the server.
        for (const char *valor :
             {"AtendeLigacao", "bPbFormularioEhNFe", "DDDLigacaoTelefonica", "NroLigacaoTelefonica",
              "sPbSerieNFe", "sPbSerieNFeContingencia", "sPbDepartamentoPromocao"}) {
            s.insert(u"TdmGeralServer.Get"_qs + QLatin1String(valor));
            s.insert(u"TdmGeralServer.Set"_qs + QLatin1String(valor));
        }
        // The server's copy of the session serves all of its table.
        for (const TAssinaturaMetodo &m : AssinaturasAplicacaoServer())
            s.insert(u"TAplicacaoServer."_qs + m.Nome);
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

// Why a method that is not served is refused: the connection module's
// event handlers and provider interface say so; every other one is not
// available on this server.
QString Recusa(const QString &nome)
{
    static const QSet<QString> tratadores{u"DSServerModuleCreate"_qs,
                                          u"sdsPadraoBeforeOpen"_qs,
                                          u"DSServerModuleDestroy"_qs,
                                          u"dspGravaRegistroGetTableName"_qs,
                                          u"tmrSessoesTimer"_qs,
                                          u"SQLConnection1BeforeDisconnect"_qs,
                                          u"SQLConnectionAfterConnect"_qs,
                                          u"sdsPadraoAfterOpen"_qs,
                                          u"sdsConsultaAfterOpen"_qs,
                                          u"sdsAgendaAfterOpen"_qs,
                                          u"dspExecutaDMLParamDSAfterExecute"_qs,
                                          u"cdsPadraoAfterPost"_qs,
                                          u"cdsPadraoAfterCancel"_qs,
                                          u"cdsPadraoAfterDelete"_qs,
                                          u"tmrMemoriaTimer"_qs};
    static const QSet<QString> provedor{
        u"AS_ApplyUpdates"_qs, u"AS_GetRecords"_qs, u"AS_DataRequest"_qs, u"AS_GetProviderNames"_qs,
        u"AS_GetParams"_qs,    u"AS_RowRequest"_qs, u"AS_Execute"_qs};
    const QString metodo = nome.section(u'.', 1);
    if (nome.startsWith(u"TdmConexaoServer.") && tratadores.contains(metodo))
        return nome + u" é um tratador de evento interno do servidor e não pode ser chamado "
                      u"pelo cliente."_qs;
    if (nome.startsWith(u"TdmConexaoServer.") && provedor.contains(metodo))
        return nome + u" não é chamado como método: os provedores deste servidor atendem as "
                      u"requisições de provedor."_qs;
    return nome + u" não está disponível neste servidor de aplicação."_qs;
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
            for (const TAssinaturaMetodo &m : linhas) {
                const QString nome = classe + u'.' + m.Nome;
                vistos.insert(nome);
                TWireMethodCall chamada;
                chamada.Method = nome;
                for (const TAssinaturaParametro &p : m.Parametros)
                    chamada.Params.append(TWireParam{p.Direcao, ValorSimples(p.Tipo)});
                const TWireMethodAnswer resposta = canal->Call(chamada);
                const QString recusa = Recusa(nome);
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
