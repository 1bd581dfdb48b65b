#include "AplicacaoGuard.h"
#include "SessaoTeste.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "UVariaveis.h"

#include <QSet>
#include <QTest>

#include <iterator>
#include <utility>

using namespace sessaoteste;

namespace
{

struct TLinhaTabela {
    const char *nome;
    const char *leitura;
    const char *escrita;
    const char *metodo;
};

#define OMBRIL_TESTE_LINHA(T, Nome, Padrao, Leitura, Escrita, Metodo)                              \
    TLinhaTabela{#Nome, #Leitura, #Escrita, #Metodo},
const TLinhaTabela kTabela[] = {OMBRIL_PROPRIEDADES_APLICACAO(OMBRIL_TESTE_LINHA)};
#undef OMBRIL_TESTE_LINHA

// Written by hand, property by property: how writing each property that
// does not simply mirror behaves. Stored only, never mirrored (LiberadoGWM
// among them: the server's copy of the session has no setter for it, so it
// reaches the server only in the sign-in packet):
const char *const kGuarda[] = {
    "TempoLock",
    "AbrirMenusWebNoDesktop",
    "MostrarParametrosHPE",
    "MostrarParametrosToyota",
    "MostrarParametrosKarvel",
    "MostrarAGCO",
    "NomeLogXMLPPSo",
    "LogMinutos",
    "PosicaoForm",
    "FecharAposExecucao",
    "Caixa",
    "bPbEhPafECF",
    "bPbUsaTEF",
    "bPbUsouUsaComprovanteNaoFiscalVinculado",
    "bPbInformaMotivoRenegociacao",
    "bPbInformalOTE",
    "bPbDedicado",
    "bPbDedicadoSW",
    "bPbDiscado",
    "bPbConsultaCheque",
    "Host",
    "PosicaoPorta",
    "UrlMidClient",
    "ModuloDanfe",
    "bPbEmiteNFCeContingencia",
    "AutenticaVornDMS",
    "URL_API_VORN",
    "Bitributacao",
    "DownloadDocCnpjRevenda",
    "UtilizaAutenticacaoFederada",
    "UsuarioAutenticacaoFederada",
    "Tenand_id",
    "Application_id",
    "scopo",
    "Url_Callback_Desktop",
    "Url_Callback_Web",
    "LiberadoGWM",
};
// Plain stored values without any write logic:
const char *const kSimples[] = {
    "DirArquivosWeb",
    "DirArquivosWebPadrao",
    "ConsGerencialPecas",
    "MensagemWebService",
    "AguardandoCallback",
    "RetornoCallback",
    "PilhaCallback",
    "MensagemPergunta",
    "MensagemWebConfirmacao",
    "Desenvolvimento",
    "URLAzure",
    "PodeAtualizarIcone",
    "DataDB",
};
// Read-only lists:
const char *const kNenhuma[] = {"MarcaCherry", "MarcaHyundai"};
// Mirrored with the date-time sent as text:
const char *const kEspelhaTexto[] = {"DataProcessamento", "DataLembrar",       "DataPreAgendado",
                                     "DataToleranciaPre", "DataToleranciaLem", "DtaUltTrocaSenha"};
// Mirrored after a step of their own:
const char *const kPropria[] = {"Marca", "OmbrilVW", "DirArquivosExportacao"};
// Mirrored through a server method of another name than Set and the
// property's name:
const std::pair<const char *, const char *> kOutroNome[] = {
    {"DataEncerramento", "setDataEncerramento"},
    {"DiretorioTxtContigencia", "SettxtContingenciaNFe"},
    {"ImprimirDireto", "setImprimirDireto"}};

const TLinhaTabela *Linha(const QString &nome)
{
    for (const TLinhaTabela &l : kTabela)
        if (nome == QLatin1String(l.nome))
            return &l;
    return nullptr;
}

bool EhZero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isEmpty();
    case QMetaType::Int:
        return v.toInt() == 0;
    case QMetaType::Double:
        return v.toDouble() == 0.0;
    case QMetaType::Bool:
        return !v.toBool();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return v.value<quintptr>() == 0;
    }
}

} // namespace

// The session object's properties: what exists, the creation values and the
// few properties whose reading or writing does more than store.
class TestPropriedadesAplicacao : public QObject
{
    Q_OBJECT

private slots:
    // How writing a property behaves (the kind of its setter) and the
    // server method that mirrors it ("_" for none).
    void escrita_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<QString>("metodo");
        for (const char *p : kGuarda)
            QTest::newRow(p) << p << "Guarda"
                             << "_";
        for (const char *p : kSimples)
            QTest::newRow(p) << p << "Simples"
                             << "_";
        for (const char *p : kNenhuma)
            QTest::newRow(p) << p << "Nenhuma"
                             << "_";
        for (const char *p : kEspelhaTexto)
            QTest::newRow(p) << p << "EspelhaTexto" << QStringLiteral("Set") + QLatin1String(p);
        for (const char *p : kPropria)
            QTest::newRow(p) << p << "Propria" << QStringLiteral("Set") + QLatin1String(p);
        for (const auto &[p, metodo] : kOutroNome)
            QTest::newRow(p) << p << "Espelha" << metodo;
        // A few of the plainly mirrored ones; APIVornDMS reads on its own
        // but writes as the others.
        for (const char *p : {"Empresa", "Revenda", "Usuario", "LoginUsuario", "APIVornDMS"})
            QTest::newRow(p) << p << "Espelha" << QStringLiteral("Set") + QLatin1String(p);
    }
    void escrita()
    {
        QFETCH(QString, propriedade);
        QFETCH(QString, escrita);
        QFETCH(QString, metodo);
        const TLinhaTabela *l = Linha(propriedade);
        QVERIFY2(l, qPrintable(propriedade + QStringLiteral(" is not a property")));
        QCOMPARE(QString::fromLatin1(l->escrita), escrita);
        QCOMPARE(QString::fromLatin1(l->metodo), metodo);
    }

    // 305 properties, each named once; every property not named above
    // mirrors through Set and its name.
    void asOutrasEspelham()
    {
        QSet<QString> excecoes;
        for (const char *p : kGuarda)
            excecoes.insert(QLatin1String(p));
        for (const char *p : kSimples)
            excecoes.insert(QLatin1String(p));
        for (const char *p : kNenhuma)
            excecoes.insert(QLatin1String(p));
        for (const char *p : kEspelhaTexto)
            excecoes.insert(QLatin1String(p));
        for (const char *p : kPropria)
            excecoes.insert(QLatin1String(p));
        for (const auto &[p, metodo] : kOutroNome)
            excecoes.insert(QLatin1String(p));

        QSet<QString> nomes;
        for (const TLinhaTabela &l : kTabela) {
            const QString nome = QString::fromLatin1(l.nome);
            nomes.insert(nome);
            if (excecoes.contains(nome))
                continue;
            QVERIFY2(QByteArray(l.escrita) == "Espelha", qPrintable(nome));
            QCOMPARE(QString::fromLatin1(l.metodo), QStringLiteral("Set") + nome);
        }
        QCOMPARE(int(std::size(kTabela)), 305);
        QCOMPARE(nomes.size(), 305);
        QVERIFY(nomes.contains(excecoes));
    }

    void valoresIniciais_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QVariant>("esperado");
        QTest::newRow("DataProcessamento")
            << "DataProcessamento" << QVariant(QDateTime(QDate::currentDate(), QTime(0, 0)));
        QTest::newRow("PosicaoForm reads 20") << "PosicaoForm" << QVariant(20);
        QTest::newRow("PctMaxMemoriaUsada") << "PctMaxMemoriaUsada" << QVariant(85);
        QTest::newRow("Idioma") << "Idioma" << QVariant(1);
        QTest::newRow("RevendaMontadora") << "RevendaMontadora" << QVariant("N");
        QTest::newRow("Redirecionador") << "Redirecionador" << QVariant("N");
        QTest::newRow("UsuarioOracle") << "UsuarioOracle" << QVariant("Trevask");
        QTest::newRow("TempoLock") << "TempoLock" << QVariant(-1);
        QTest::newRow("CaixaUsuarioRevenda") << "CaixaUsuarioRevenda" << QVariant(-1);
        QTest::newRow("ImpressoraUsuarioRomaneio") << "ImpressoraUsuarioRomaneio" << QVariant(-1);
        QTest::newRow("VersaoOracle") << "VersaoOracle" << QVariant(12.0);
        QTest::newRow("ReleaseBD") << "ReleaseBD" << QVariant("0");
        QTest::newRow("VersaoEIS") << "VersaoEIS" << QVariant("7.0");
        QTest::newRow("SenhadoBanco") << "SenhadoBanco" << QVariant("qatrelombiz");
        QTest::newRow("DirArquivosWebPadrao")
            << "DirArquivosWebPadrao" << QVariant("DocumentosWeb\\");
        QTest::newRow("UsuarioAutenticacaoFederada")
            << "UsuarioAutenticacaoFederada" << QVariant(QVariantList{-1, QString(), QString()});
        QTest::newRow("PodeAtualizarIcone") << "PodeAtualizarIcone" << QVariant(true);
        QTest::newRow("MarcaCherry")
            << "MarcaCherry" << QVariant(QStringList{"CHE", "CH", "CHER", "CAOA"});
        QTest::newRow("MarcaHyundai")
            << "MarcaHyundai" << QVariant(QStringList{"HYU", "HYUN", "HYD", "HMB"});
    }
    void valoresIniciais()
    {
        QFETCH(QString, propriedade);
        QFETCH(QVariant, esperado);
        AmbienteSessao ambiente;
        const QDate antes = QDate::currentDate();
        TAplicacao aplicacao;
        const QVariant valor = Propriedade(aplicacao, propriedade);
        // A date of today is the day of the creation, which midnight may
        // have moved since the rows were made.
        if (esperado.typeId() == QMetaType::QDateTime &&
            esperado.toDateTime().date() != QDate::currentDate()) {
            QVERIFY2(valor == QVariant(QDateTime(antes, QTime(0, 0))) ||
                         valor == QVariant(QDateTime(QDate::currentDate(), QTime(0, 0))),
                     qPrintable(valor.toString()));
            return;
        }
        QCOMPARE(valor, esperado);
    }

    // Every property outside the table above starts as zero, False or the
    // empty text; the public fields as the constructor leaves them.
    void demaisValoresIniciaisZerados()
    {
        AmbienteSessao ambiente;
        const QSet<QString> naoZero = {"DataProcessamento",
                                       "PosicaoForm",
                                       "PctMaxMemoriaUsada",
                                       "Idioma",
                                       "RevendaMontadora",
                                       "Redirecionador",
                                       "UsuarioOracle",
                                       "TempoLock",
                                       "CaixaUsuarioRevenda",
                                       "ImpressoraUsuarioRomaneio",
                                       "VersaoOracle",
                                       "ReleaseBD",
                                       "VersaoEIS",
                                       "SenhadoBanco",
                                       "DirArquivosWebPadrao",
                                       "UsuarioAutenticacaoFederada",
                                       "PodeAtualizarIcone",
                                       "MarcaCherry",
                                       "MarcaHyundai"};
        TAplicacao aplicacao;
        int verificadas = 0;
        for (const TLinhaTabela &l : kTabela) {
            const QString nome = QString::fromLatin1(l.nome);
            if (naoZero.contains(nome))
                continue;
            const QVariant v = Propriedade(aplicacao, nome);
            QVERIFY2(EhZero(v), qPrintable(nome + " = " + v.toString()));
            ++verificadas;
        }
        QCOMPARE(verificadas, 305 - naoZero.size());
        QVERIFY(!aplicacao.JaLogou);
        QVERIFY(aplicacao.JaCriouDM);
        QCOMPARE(aplicacao.lstServers.Count(), 0);
    }

    // The built-in database password is a setting with the same default.
    void senhaDoBancoPorConfiguracao()
    {
        AmbienteSessao ambiente;
        QVERIFY(EscreveArquivo(ambiente.Caminho("ombril.conf"),
                               "[BancoDados]\nSenhaPadrao=outraSenha\n"));
        TAplicacao aplicacao;
        QCOMPARE(aplicacao.SenhadoBanco(), QStringLiteral("outraSenha"));
        QCOMPARE(TAplicacao::InicialSenhadoBanco(), QStringLiteral("outraSenha"));
    }

    void posicaoFormSempreVinte()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetPosicaoForm(60);
        QCOMPARE(aplicacao.PosicaoForm(), 20);
    }

    void apiVornDMSPrefereUrlApi()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetAPIVornDMS(QStringLiteral("https://api.propria"));
        QCOMPARE(aplicacao.APIVornDMS(), QStringLiteral("https://api.propria"));
        aplicacao.SetURL_API_VORN(QStringLiteral("https://api.configurada"));
        QCOMPARE(aplicacao.APIVornDMS(), QStringLiteral("https://api.configurada"));
        aplicacao.SetURL_API_VORN(QString());
        QCOMPARE(aplicacao.APIVornDMS(), QStringLiteral("https://api.propria"));
    }

    void pastaExportacaoCopiadaParaPadrao()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetDirArquivosExportacao(QStringLiteral("/exp/rev1"));
        QCOMPARE(DirArquivosExportacaoPadrao, QStringLiteral("/exp/rev1"));
        QCOMPARE(aplicacao.DirArquivosExportacao(), QStringLiteral("/exp/rev1"));
    }

    // Writing Marca derives OmbrilVW from the exact texts.
    void marcaDefineOmbrilVW_data()
    {
        QTest::addColumn<QString>("tipoMarca");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("VW cars") << "A"
                                 << "VW" << true;
        QTest::newRow("VW trucks") << "C"
                                   << "VW" << false;
        QTest::newRow("AUDI trucks") << "C"
                                     << "AUDI" << true;
        QTest::newRow("AUDI no kind") << ""
                                      << "AUDI" << true;
        QTest::newRow("lower-case vw") << "A"
                                       << "vw" << false;
        QTest::newRow("VW with blanks") << "A"
                                        << " VW " << false;
        QTest::newRow("FIAT cars") << "A"
                                   << "FIAT" << false;
    }
    void marcaDefineOmbrilVW()
    {
        QFETCH(QString, tipoMarca);
        QFETCH(QString, marca);
        QFETCH(bool, esperado);
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetOmbrilVW(!esperado);
        aplicacao.SetTipoMarca(tipoMarca);
        aplicacao.SetMarca(marca);
        QCOMPARE(aplicacao.Marca(), marca);
        QCOMPARE(aplicacao.OmbrilVW(), esperado);
    }

    void ombrilVWFalsoComAudi()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetMarca(QStringLiteral("AUDI"));
        aplicacao.SetOmbrilVW(false);
        QVERIFY(aplicacao.OmbrilVW());
        aplicacao.SetMarca(QStringLiteral("GM"));
        QVERIFY(!aplicacao.OmbrilVW());
    }

    void listasDeMarcasAlteraveis()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.MarcaHyundai().Add(QStringLiteral("HY2"));
        QCOMPARE(aplicacao.MarcaHyundai().Count(), 5);
        QCOMPARE(aplicacao.MarcaHyundai().Delimiter(), QChar(u','));
        QCOMPARE(aplicacao.MarcaCherry().IndexOf(QStringLiteral("CAOA")), 3);
    }

    void usuarioFederadoCopiado()
    {
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        TUsuarioAutenticacaoFederada u{12, QStringLiteral("ana"), QStringLiteral("x")};
        aplicacao.SetUsuarioAutenticacaoFederada(u);
        u.Login = QStringLiteral("outro");
        QCOMPARE(aplicacao.UsuarioAutenticacaoFederada(),
                 (TUsuarioAutenticacaoFederada{12, QStringLiteral("ana"), QStringLiteral("x")}));
    }

    // Deleting the session object clears the global that points at it.
    void globalLimpoAoDestruir()
    {
        AmbienteSessao ambiente;
        // Whatever happens below, the global is put back as it was.
        const TAplicacaoGuard guarda(Aplicacao);
        {
            TAplicacao aplicacao;
            Aplicacao = &aplicacao;
        }
        QVERIFY(Aplicacao == nullptr);
        TAplicacao outra;
        TAplicacao *anterior = &outra;
        Aplicacao = anterior;
        {
            TAplicacao segunda;
        }
        QCOMPARE(Aplicacao, anterior);
        Aplicacao = nullptr;
    }
};

// Brand codes and brand kinds.
class TestMarcas : public QObject
{
    Q_OBJECT

private slots:
    void getMarca_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("esperado");
        QTest::newRow("empty") << "" << int(tmNone);
        QTest::newRow("unknown") << "FORD" << int(tmNone);
        QTest::newRow("FIAT") << "FIAT" << int(tmFiat);
        QTest::newRow("LEAP") << "LEAP" << int(tmFiat);
        QTest::newRow("MBB") << "MBB" << int(tmMercedes);
        QTest::newRow("GM") << "GM" << int(tmGM);
        QTest::newRow("HYUN") << "HYUN" << int(tmHyundai);
        QTest::newRow("HYU has none") << "HYU" << int(tmNone);
        QTest::newRow("NISS") << "NISS" << int(tmNissan);
        QTest::newRow("NIS") << "NIS" << int(tmNissan);
        QTest::newRow("TOYO") << "TOYO" << int(tmToyota);
        QTest::newRow("AUDI") << "AUDI" << int(tmAudi);
        QTest::newRow("JEEP") << "JEEP" << int(tmJeep);
        QTest::newRow("CHRY") << "CHRY" << int(tmChrysler);
        QTest::newRow("VW") << "VW" << int(tmVolkswagen);
        QTest::newRow("vw with blanks") << "  vw " << int(tmVolkswagen);
        QTest::newRow("VW with tab and line end") << "\tVW\r\n" << int(tmVolkswagen);
        QTest::newRow("BYD") << "BYD" << int(tmBYD);
        QTest::newRow("CHER") << "CHER" << int(tmCHER);
        QTest::newRow("CH") << "CH" << int(tmCH);
        QTest::newRow("CAOA") << "CAOA" << int(tmCAOA);
        QTest::newRow("CHE") << "CHE" << int(tmCHE);
        QTest::newRow("blank inside") << "V W" << int(tmNone);
    }
    void getMarca()
    {
        QFETCH(QString, marca);
        QFETCH(int, esperado);
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetMarca(marca);
        QCOMPARE(int(aplicacao.Get_Marca()), esperado);
    }

    void getTipoMarca_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("esperado");
        QTest::newRow("Q") << "Q" << int(ttmMaquinas);
        QTest::newRow("A") << "A" << int(ttmAutomoveis);
        QTest::newRow("a with blanks") << " a " << int(ttmAutomoveis);
        QTest::newRow("C") << "C" << int(ttmCaminhoes);
        QTest::newRow("M") << "M" << int(ttmMotos);
        QTest::newRow("T") << "T" << int(ttmTratores);
        QTest::newRow("P") << "P" << int(ttmPostos);
        QTest::newRow("X") << "X" << int(ttmNone);
        QTest::newRow("empty") << "" << int(ttmNone);
        QTest::newRow("AA") << "AA" << int(ttmNone);
    }
    void getTipoMarca()
    {
        QFETCH(QString, tipo);
        QFETCH(int, esperado);
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetTipoMarca(tipo);
        QCOMPARE(int(aplicacao.Get_TipoMarca()), esperado);
        QVERIFY(aplicacao.Get_TipoMarca(TTipoMarca(esperado)));
        QCOMPARE(aplicacao.Get_TipoMarca(ttmNone), esperado == ttmNone);
    }

    void getMarcaComTipo_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("perguntaMarca");
        QTest::addColumn<int>("perguntaTipo");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("any, any") << "FORD"
                                  << "Z" << int(tmNone) << int(ttmNone) << true;
        QTest::newRow("VW cars asked VW cars")
            << "vw "
            << "a" << int(tmVolkswagen) << int(ttmAutomoveis) << true;
        QTest::newRow("VW trucks asked VW cars")
            << "VW"
            << "C" << int(tmVolkswagen) << int(ttmAutomoveis) << false;
        QTest::newRow("GM cars asked VW cars")
            << "GM"
            << "A" << int(tmVolkswagen) << int(ttmAutomoveis) << false;
        QTest::newRow("VW trucks asked VW any kind")
            << "VW"
            << "C" << int(tmVolkswagen) << int(ttmNone) << true;
        QTest::newRow("GM trucks asked any brand trucks")
            << "GM"
            << "C" << int(tmNone) << int(ttmCaminhoes) << true;
    }
    void getMarcaComTipo()
    {
        QFETCH(QString, marca);
        QFETCH(QString, tipo);
        QFETCH(int, perguntaMarca);
        QFETCH(int, perguntaTipo);
        QFETCH(bool, esperado);
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetTipoMarca(tipo);
        aplicacao.SetMarca(marca);
        QCOMPARE(aplicacao.Get_Marca(TMarca(perguntaMarca), TTipoMarca(perguntaTipo)), esperado);
    }

    void tabelaAGCO_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("tabela");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("FEND D_IN") << "FEND" << int(tttTabelaDIn) << "FEN_D_IN";
        QTest::newRow("MASS D_IN") << "MASS" << int(tttTabelaDIn) << "MAS_D_IN";
        QTest::newRow("FEND parameters") << "FEND" << int(tttTabelaParametro) << "AGC_PARAMETRO";
        QTest::newRow("FEND XML") << "FEND" << int(tttTabelaXML) << "FEN_XML";
        QTest::newRow("VALT XML") << "VALT" << int(tttTabelaXML) << "MAS_XML";
        QTest::newRow("empty XML") << "" << int(tttTabelaXML) << "MAS_XML";
        QTest::newRow("lower-case fend XML") << "fend" << int(tttTabelaXML) << "MAS_XML";
    }
    void tabelaAGCO()
    {
        QFETCH(QString, marca);
        QFETCH(int, tabela);
        QFETCH(QString, esperado);
        AmbienteSessao ambiente;
        TAplicacao aplicacao;
        aplicacao.SetMarca(marca);
        QCOMPARE(aplicacao.TabelaAGCO(TTipoTabela(tabela)), esperado);
    }
};

OMBRIL_TEST(TestPropriedadesAplicacao)
OMBRIL_TEST(TestMarcas)
#include "tst_PropriedadesAplicacao.moc"
