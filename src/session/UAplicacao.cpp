#include "UAplicacao.h"

#include "CacheParametros.h"
#include "EInOutError.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "LocalServidor.h"
#include "OmbrilSettings.h"
#include "TClientDataSet.h"
#include "TUtils.h"
#include "TextoInteiro.h"
#include "TextosGrade.h"
#include "TrevaskUtils.h"
#include "UVariaveis.h"
#include "prxOmbril.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QStringDecoder>

#include <memory>

TAplicacao *Aplicacao = nullptr;
TAplicacao::TConsultaPrimeiraLinha ConsultaPrimeiraLinhaServidor;

namespace
{

const QString kErro2001 = QStringLiteral("[Erro 2001] Não foi possível abrir o arquivo [%1].");

// Upper case for the letters a to z only, as the configuration's keywords
// were always compared.
QString MaiusculasAscii(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return r;
}

// The lines of a text file as the configuration files were always read:
// a line ends at CR LF, LF or CR; a last line without an end still counts.
// The files are UTF-8; a file that is not valid UTF-8 was written in the
// old 8-bit code page and is read as Latin-1. A file that exists but cannot
// be read raises EInOutError.
QStringList LinhasDoArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        throw EInOutError(QStringLiteral("Erro de entrada/saída ao abrir o arquivo [%1]: %2")
                              .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    }
    const QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) {
        throw EInOutError(QStringLiteral("Erro de entrada/saída ao ler o arquivo [%1]: %2")
                              .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);

    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (texto[i] == u'\r' || texto[i] == u'\n') {
            linhas << texto.mid(inicio, i - inicio);
            if (texto[i] == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        linhas << texto.mid(inicio);
    return linhas;
}

QString PrimeiraLinha(const QString &caminho)
{
    const QStringList linhas = LinhasDoArquivo(caminho);
    return linhas.isEmpty() ? QString() : linhas.first();
}

// The file of the update folder: the folder followed directly by the name
// when it already ends in a separator, else by "/" and the name.
QString ArquivoDaPasta(const QString &pasta, const QString &nome)
{
    if (pasta.endsWith(u'\\') || pasta.endsWith(u'/'))
        return pasta + nome;
    return pasta + u'/' + nome;
}

// "[MEMORIA]" of either file: a whole number of at least 10, else 85.
int PercentualMemoria(const QString &valor)
{
    const int pct = TextoParaInteiroDef(valor, 85);
    return pct < 10 ? 85 : pct;
}

} // namespace

// ---- Creation values and plain accessors ------------------------------------
// Generated from PropriedadesAplicacao.h (TAplicacaoPropriedades.cpp).

QDateTime TAplicacao::HojeSemHora()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

TUsuarioAutenticacaoFederada TAplicacao::UsuarioFederadoPadrao()
{
    return TUsuarioAutenticacaoFederada{-1, QString(), QString()};
}

// A date-time session value as the server's copy of the session takes it:
// the short date, and a blank and the long time when the time of day is not
// midnight. The zero date-time is the platform's day 0.
QString TAplicacao::DataHoraComoTexto(const QDateTime &valor)
{
    return DateTimeToStr(valor.isNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : valor);
}

bool TAplicacao::Espelhando() const
{
    return JaLogou && xPbAplicacaoSC;
}

void TAplicacao::CriaProxy(TDBXConnection *ADBXConnection)
{
    xPbAplicacaoSC = std::make_unique<TAplicacaoServerClient>(ADBXConnection);
}

QString TAplicacao::SenhaBancoPadrao()
{
    return OmbrilSetting(QString::fromLatin1(kSenhaBancoSetting), QStringLiteral("qatrelombiz"));
}

// ---- Properties with behaviour of their own -----------------------------------

int TAplicacao::PosicaoForm() const
{
    // Every screen places itself at the same offset, whatever was written.
    return 20;
}

QString TAplicacao::APIVornDMS() const
{
    return FURL_API_VORN.isEmpty() ? FAPIVornDMS : FURL_API_VORN;
}

void TAplicacao::SetMarca(const QString &Value)
{
    FMarca = Value;
    SetOmbrilVW((FMarca == u"VW" && FTipoMarca == u"A") || FMarca == u"AUDI");
    if (Espelhando())
        xPbAplicacaoSC->SetMarca(FMarca);
}

void TAplicacao::SetOmbrilVW(const bool &Value)
{
    const bool valor = Value || FMarca == u"AUDI";
    FOmbrilVW = valor;
    if (FMostrarParametrosVW) {
        // The program carries no brand icons among its resources; a missing
        // one leaves the application without an icon, which is harmless.
        QString nome;
        if (FMarca == u"AUDI")
            nome = QStringLiteral("IconWAudi");
        else if (valor)
            nome = QStringLiteral("IconVW");
        else
            nome = QStringLiteral("IconWOmbril");
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/") + nome));
    }
    if (Espelhando())
        xPbAplicacaoSC->SetOmbrilVW(FOmbrilVW);
}

void TAplicacao::SetDirArquivosExportacao(const QString &Value)
{
    FDirArquivosExportacao = Value;
    DirArquivosExportacaoPadrao = Value;
    if (Espelhando())
        xPbAplicacaoSC->SetDirArquivosExportacao(FDirArquivosExportacao);
}

// ---- Construction -----------------------------------------------------------

TAplicacao::TAplicacao(QObject *AOwner) : QObject(nullptr)
{
    Q_UNUSED(AOwner);
    JaLogou = false;
    lstServers.Clear();
    ConsultaPrimeiraLinha = [](const QString &sql) {
        if (!ConsultaPrimeiraLinhaServidor)
            throw Exception(QStringLiteral("Sem conexão com o servidor de aplicação."));
        return ConsultaPrimeiraLinhaServidor(sql);
    };

    IniciaPropriedades();

    JaCriouDM = true;
    CriaPacoteAtualizacao();

    SetMostrarParametrosVW(false);
    SetMostrarParametrosHPE(false);
    SetMostrarParametrosToyota(false);
    SetMostrarParametrosKarvel(false);
    SetPodeAtualizarIcone(true);

    TraduzTextosDevExpress();

    SetDesenvolvimento(QString());
    SetURLAzure(QString());
    FMarcaCherry.SetDelimiter(u',');
    FMarcaCherry.SetDelimitedText(QStringLiteral("CHE,CH,CHER,CAOA"));
    FMarcaHyundai.SetDelimiter(u',');
    FMarcaHyundai.SetDelimitedText(QStringLiteral("HYU,HYUN,HYD,HMB"));

    RelerParametros_GERProjeto();
}

TAplicacao::~TAplicacao()
{
    if (Aplicacao == this)
        Aplicacao = nullptr;
}

// ---- Configuration files ------------------------------------------------------

QString TAplicacao::NomeArquivoConexao()
{
    return QStringLiteral("ConexaoCliente.dat");
}

QString TAplicacao::CaminhoArquivoConexao(const QString &pasta)
{
    return pasta + u'/' + NomeArquivoConexao();
}

QString TAplicacao::CaminhoArquivoIni()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ombril.ini"));
}

void TAplicacao::ReportaErroArquivo(const QString &mensagem)
{
    if (FOcultoEIS)
        GravaLinhaArquivo(QStringLiteral("logeis.txt"), mensagem);
    else
        MensagemDlg(mensagem, mtError, TMsgDlgButtons(mbOK), 0);
}

bool TAplicacao::AbriArqIni()
{
    const QString caminho = CaminhoArquivoIni();
    if (QFileInfo::exists(caminho)) {
        SetLocalServidor(PrimeiraLinha(caminho));
        return true;
    }

    auto dialogo = std::make_unique<TfrmLocalServidor>();
    if (dialogo->exec() == QDialog::Accepted) {
        SetLocalServidor(dialogo->edtLocalServidor->text());
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw EInOutError(QStringLiteral("Erro de entrada/saída ao gravar o arquivo [%1]: %2")
                                  .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
        }
        arquivo.write(FLocalServidor.toUtf8() + "\r\n");
        return true;
    }

    ReportaErroArquivo(kErro2001.arg(QDir::toNativeSeparators(caminho)));
    return false;
}

void TAplicacao::LeLinhaConexaoCliente(const QString &linha)
{
    if (linha.left(2) == u"//")
        return;

    // The value is the text after the first "=" (the whole line when it has
    // none), cut to the length the key allows; it is not trimmed.
    const qsizetype igual = linha.indexOf(u'=');
    const auto valor = [&](qsizetype corte) { return linha.mid(igual + 1, corte); };
    const auto tem = [&](const char *chave) { return linha.contains(QLatin1String(chave)); };

    if (tem("[BANCODADOS]"))
        SetBancoDados(valor(20));
    if (tem("[DATABASE]") && FDataBase.isEmpty())
        SetDataBase(valor(100));
    if (tem("[ESPELHADO]") && FEspelhado.isEmpty())
        SetEspelhado(valor(100));
    if (tem("[DESENVOLVIMENTO]") && FDesenvolvimento.isEmpty())
        SetDesenvolvimento(valor(100));
    if (tem("[URL_AZURE]") && FURLAzure.isEmpty())
        SetURLAzure(valor(150));
    if (tem("[AutenticaVornDMS]"))
        SetAutenticaVornDMS(StrEhTrue(valor(150)));
    if (tem("[URL_API_VORN]"))
        SetURL_API_VORN(valor(150));
    if (tem("[DATABASE]=AUXILIAR:")) {
        // "[DATABASE]=AUXILIAR:" host ":" port: the redirection service.
        const QString endereco = linha.mid(linha.indexOf(u':') + 1, 100);
        const qsizetype doisPontos = endereco.indexOf(u':');
        SetDataBase(doisPontos < 0 ? QString() : endereco.left(doisPontos));
        SetPorta(endereco.mid(doisPontos + 1, 100).trimmed());
    }
    if (tem("[DATABASE]="))
        lstServers.Add(valor(150));
    if (tem("[REDIRECIONADOR]"))
        SetRedirecionador(valor(100));
    if (tem("[USUARIO_ORACLE]"))
        SetUsuarioOracle(valor(100));
    if (tem("[TEMPO_LOCK]"))
        SetTempoLock(TextoParaInteiroDef(valor(100), -1));
    if (tem("[LOGINPADRAO]"))
        SetLoginPadrao(valor(100));
    if (tem("[SENHAPADRAO]"))
        SetSenhaPadrao(valor(100));
    if (tem("[DIRATUALIZACAO]"))
        SetDirAtualizacao(valor(100));
    if (tem("[DIRATUALIZACAOSCRIPT]"))
        SetDirAtualizacaoScript(valor(100));
    if (tem("[EDITOR]"))
        SetEditorPadrao(valor(100));
    if (tem("[USUARIOPADRAOFIREBIRD]"))
        SetUsuarioPadraoFirebird(MaiusculasAscii(valor(3).trimmed()) != u"NAO");
    if (tem("[MODULO_DANFE]"))
        SetModuloDanfe(valor(100));
    if (tem("[MEMORIA]"))
        SetPctMaxMemoriaUsada(PercentualMemoria(valor(100)));
    if (tem("[IDIOMA]")) {
        // A language that is no whole number keeps the start-up going in
        // Portuguese instead of ending it with a conversion error.
        SetIdioma(TextoParaInteiroDef(valor(100).trimmed(), InicialIdioma()));
    }
    if (tem("[NAVEGADOR]"))
        SetNavegadorPadrao(valor(100));
}

bool TAplicacao::AbriArqDat()
{
    const QString caminho = CaminhoArquivoConexao(FLocalServidor);
    bool resultado = false;
    if (QFileInfo::exists(caminho)) {
        const QStringList linhas = LinhasDoArquivo(caminho);
        SetUsuarioPadraoFirebird(true);
        SetPorta(QString());
        SetDataBase(QString());
        SetEspelhado(QString());
        for (const QString &linha : linhas)
            LeLinhaConexaoCliente(linha);
        if (FPorta.isEmpty())
            SetPorta(QStringLiteral("211"));
        resultado = true;
    } else {
        ReportaErroArquivo(kErro2001.arg(QDir::toNativeSeparators(caminho)));
    }

    LeArquivosAtualizacao();
    return resultado;
}

void TAplicacao::LeArquivosAtualizacao()
{
    if (FDirAtualizacao.isEmpty())
        return;

    const QString senha = ArquivoDaPasta(FDirAtualizacao, QStringLiteral("senhabd.dat"));
    if (QFileInfo::exists(senha))
        SetSenhadoBanco(DesembaralhaTexto(PrimeiraLinha(senha)));

    const QString memoria = ArquivoDaPasta(FDirAtualizacao, QStringLiteral("memoria.txt"));
    if (QFileInfo::exists(memoria)) {
        const QString linha = PrimeiraLinha(memoria);
        if (linha.contains(QLatin1String("[MEMORIA]")))
            SetPctMaxMemoriaUsada(PercentualMemoria(linha.mid(linha.indexOf(u'=') + 1, 100)));
    }
}

QString TAplicacao::BuscaCnpjBase(const QString &PCNPJ)
{
    const QString cnpj = PCNPJ.trimmed();
    if (cnpj.size() <= 6)
        return QString();
    return cnpj.left(cnpj.size() - 6);
}

// ---- Brand codes --------------------------------------------------------------

namespace
{

// Blanks and control characters off both ends, letters a to z in capitals.
QString NormalizaCodigo(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 0x20)
        --fim;
    return MaiusculasAscii(texto.mid(inicio, fim - inicio));
}

} // namespace

TMarca TAplicacao::Get_Marca() const
{
    const QString marca = NormalizaCodigo(FMarca);
    if (EhMarcaLeap(marca, true))
        return tmFiat;
    static const std::pair<const char *, TMarca> codigos[] = {
        {"MBB", tmMercedes},  {"GM", tmGM},         {"HYUN", tmHyundai}, {"NISS", tmNissan},
        {"NIS", tmNissan},    {"TOYO", tmToyota},   {"AUDI", tmAudi},    {"JEEP", tmJeep},
        {"CHRY", tmChrysler}, {"VW", tmVolkswagen}, {"BYD", tmBYD},      {"CHER", tmCHER},
        {"CH", tmCH},         {"CAOA", tmCAOA},     {"CHE", tmCHE},
    };
    for (const auto &[codigo, valor] : codigos) {
        if (marca == QLatin1String(codigo))
            return valor;
    }
    return tmNone;
}

TTipoMarca TAplicacao::Get_TipoMarca() const
{
    const QString tipo = NormalizaCodigo(FTipoMarca);
    static const std::pair<const char *, TTipoMarca> letras[] = {
        {"Q", ttmMaquinas}, {"A", ttmAutomoveis}, {"C", ttmCaminhoes},
        {"M", ttmMotos},    {"T", ttmTratores},   {"P", ttmPostos},
    };
    for (const auto &[letra, valor] : letras) {
        if (tipo == QLatin1String(letra))
            return valor;
    }
    return ttmNone;
}

bool TAplicacao::Get_Marca(TMarca AMarca, TTipoMarca ATipoMarca) const
{
    return (AMarca == tmNone || Get_Marca() == AMarca) &&
           (ATipoMarca == ttmNone || Get_TipoMarca() == ATipoMarca);
}

bool TAplicacao::Get_TipoMarca(TTipoMarca ATipoMarca) const
{
    return Get_TipoMarca() == ATipoMarca;
}

QString TAplicacao::TabelaAGCO(TTipoTabela ATipoTabela) const
{
    const bool fendt = FMarca == u"FEND";
    switch (ATipoTabela) {
    case tttTabelaDIn:
        return TUtils::Iif(fendt, QStringLiteral("FEN_D_IN"), QStringLiteral("MAS_D_IN"));
    case tttTabelaParametro:
        return QStringLiteral("AGC_PARAMETRO");
    case tttTabelaXML:
        return TUtils::Iif(fendt, QStringLiteral("FEN_XML"), QStringLiteral("MAS_XML"));
    }
    return QString();
}

// ---- Message dialog ---------------------------------------------------------------

int MensagemDialogo(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    const int resultado = MensagemDlg(Msg, DlgType, Buttons, HelpCtx);
    if (Aplicacao)
        Aplicacao->SetMensagemWebService(Msg);
    return resultado;
}
