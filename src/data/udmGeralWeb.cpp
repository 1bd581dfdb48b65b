// The general data module's web side: which menus the web front end
// serves, the launch of its screens, the check of its build, and the one
// business call of the web API made from here.
#include "EConvertError.h"
#include "Exception.h"
#include "LogCadastros.h"
#include "NotaFiscalModel.h"
#include "SuperRttiContext.h"
#include "TClientDataSet.h"
#include "TInfoAplicacaoVornDMSWeb.h"
#include "TNavegador.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <iterator>

// Menus that exist only in the web front end. std::binary_search in VerificaMenuWebEAbreNavegador
// needs the entries in ascending order, and the declared size must match the count, so a new
// number goes in its sorted place with the size raised by one.
const int TdmGeral::MenusSomenteWeb[309] = {
    15020, 15030, 15040, 15060, 15065, 15080, 15104, 15115,  15120,  15151, 15152, 15160, 15165,
    15170, 15175, 15180, 15185, 15192, 15200, 15210, 15215,  15231,  15232, 15233, 15351, 15352,
    15353, 15371, 15380, 15400, 15401, 18350, 18421, 18422,  18423,  18424, 18430, 18431, 18432,
    18435, 18440, 18441, 18500, 20300, 20822, 20823, 20852,  20910,  20915, 20916, 20917, 20918,
    20920, 20924, 20925, 20930, 20942, 20946, 20950, 20960,  20965,  20971, 20973, 20975, 20980,
    20987, 20988, 20995, 20996, 30805, 30810, 30820, 30830,  30840,  30845, 30860, 30865, 30920,
    52300, 52315, 55990, 58050, 58100, 58177, 58200, 58240,  58250,  58257, 58258, 58259, 58300,
    58349, 58400, 58454, 58500, 58535, 58540, 58545, 58546,  58900,  60196, 60199, 60250, 60430,
    60491, 60710, 60720, 60740, 60750, 60753, 60755, 60756,  60785,  60790, 60795, 60799, 60811,
    60812, 60813, 60822, 60823, 60824, 60826, 60827, 60829,  60830,  60832, 60841, 60842, 60850,
    60851, 60852, 60901, 60902, 60911, 60912, 60915, 60916,  60917,  60918, 70241, 70250, 70410,
    70422, 70562, 70563, 70790, 70822, 70905, 71015, 71215,  71403,  71407, 71408, 71409, 71411,
    71412, 71415, 71416, 71417, 71420, 71430, 71436, 71437,  71438,  71443, 71445, 71450, 71455,
    71457, 71460, 71463, 71465, 71468, 71472, 71474, 71475,  71479,  71510, 71611, 82201, 82202,
    82203, 82204, 82205, 82206, 82207, 82208, 82209, 82210,  82212,  82213, 82214, 82218, 82219,
    82316, 82318, 82336, 82344, 82364, 82530, 83095, 84110,  84140,  84160, 84210, 84230, 84250,
    84260, 84345, 84346, 85310, 85320, 85325, 86210, 86220,  89010,  89015, 89020, 89030, 89040,
    89045, 89050, 89051, 89070, 89090, 89095, 89100, 89104,  89105,  89106, 89107, 89125, 89130,
    89140, 89150, 89155, 89157, 89160, 89170, 89180, 89190,  89200,  89210, 89220, 89230, 89240,
    89250, 89260, 89310, 89903, 89904, 89950, 91130, 91141,  91310,  91320, 91340, 91350, 91370,
    91380, 91610, 91620, 91900, 92300, 93500, 93930, 96130,  96245,  99005, 99010, 99020, 99022,
    99025, 99026, 99027, 99030, 99031, 99032, 99040, 99050,  99055,  99061, 99062, 99063, 99064,
    99066, 99067, 99068, 99069, 99070, 99073, 99078, 99085,  99090,  99092, 99095, 99100, 99110,
    99112, 99115, 99116, 99121, 99211, 99215, 99217, 111010, 113010, 113020};

namespace
{

// A text as a JSON string literal.
QString LiteralJson(const QString &texto)
{
    // Serializing a one-element array lets QJsonDocument do the escaping: for the text a"b the
    // array is ["a\"b"], and cutting the first and last bytes leaves "a\"b", quotes included.
    const QByteArray arranjo = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(arranjo.mid(1, arranjo.size() - 2));
}

// The reply parsed, or EConvertError with the parser's account.
QJsonDocument LeJson(const QString &texto)
{
    // The reply is parsed as UTF-8, and any parse error raises EConvertError with Qt's description
    // appended, so callers meet one exception type for a malformed reply.
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EConvertError(QStringLiteral("Resposta inválida da API: ") + erro.errorString());
    return documento;
}

} // namespace

QString TdmGeral::AlvoExternalLogin(const QString &endereco, const QString &pathFrontend) const
{
    // The member order of the payload is the web front end's. The token
    // travels on the browser's command line, so it never carries the
    // password: the web front end signs in with the session's login only.
    QJsonObject usuario;
    // Only the login goes through QJsonObject, so only it is escaped; the password member is
    // always present and always an empty string.
    usuario.insert(QStringLiteral("login"), Aplicacao->LoginUsuario());
    usuario.insert(QStringLiteral("senha"), QString());
    // %1 and %2 take the company and dealership as bare JSON numbers. The two-argument arg then
    // fills %3 with the user object and %4 with the quoted path in one pass, so a % inside the
    // login or path is never substituted again.
    const QString json =
        QStringLiteral("{\"empresa\":%1,\"revenda\":%2,\"user\":%3,\"pathFrontend\":%4,"
                       "\"data\":null}")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda())
            .arg(QString::fromUtf8(QJsonDocument(usuario).toJson(QJsonDocument::Compact)),
                 LiteralJson(pathFrontend));
    // The JSON text goes through CodificaToken, and the result is appended as the token of the
    // externallogin hash route of the given address.
    return endereco + QStringLiteral("/#/externallogin?token=") + CodificaToken(json);
}

void TdmGeral::ConfiguracaoMicrosoftOAuth2()
{
    const QString endereco = Aplicacao->URLVornDMS();
    // The external login lands the front end on the path mnt-email-microsoft-oauth2, signed in
    // with the current session's login.
    const QString alvo = AlvoExternalLogin(endereco, QStringLiteral("mnt-email-microsoft-oauth2"));
    // Chrome's --app switch opens the target in its own app window, without the browser's tabs and
    // address bar.
    TNavegador::Atual().Abre(QStringLiteral("chrome.exe"), endereco,
                             {QStringLiteral("--app=") + alvo});
}

void TdmGeral::AbrirNavegador(const QString &pURL, const QString &pParametros)
{
    // The browser opens the address with the parameters appended, so that
    // whole text is what must be a web address.
    const QString endereco = pURL + pParametros;
    TNavegador::Atual().Abre(QStringLiteral("chrome.exe"), endereco,
                             {QStringLiteral("--app=") + endereco});
}

int TdmGeral::ShowModalVorn()
{
    // The result is whatever PerguntaFormWeb returns for this module.
    return PerguntaFormWeb(this);
}

// True means the menu was handled here: it is offered or granted for the web (and opened there
// when asked), or it is a web-only menu and the user was told so. False only when none of the
// three checks covers it.
bool TdmGeral::VerificaMenuWebEAbreNavegador(int iPfMenu, bool bPfAbreNavegador, int iPfMenuPai)
{
    // MenuDisponivelWEB runs first and records the menu's application in sPvAplicacaoWeb;
    // ForcarAberturaMenuWEB is consulted only when the web list does not offer the menu, and it
    // raises when its grants query fails.
    if (MenuDisponivelWEB(iPfMenu, iPfMenuPai) || ForcarAberturaMenuWEB(iPfMenu)) {
        if (bPfAbreNavegador)
            AbreMenuWeb(QString::number(iPfMenu), {});
        return true;
    }
    // Example: menu 15020, offered by neither source, is found in the table, so the error dialog
    // is shown and true is returned without opening anything.
    if (std::binary_search(std::begin(MenusSomenteWeb), std::end(MenusSomenteWeb), iPfMenu)) {
        MensagemDlg(QStringLiteral("Este menu só pode ser acessado através do Vorn DMS (Web).\r\n"
                                   "Contate o administrador do sistema solicitando a "
                                   "instalação/atualização."),
                    mtError, mbOK, 0);
        return true;
    }
    return false;
}

bool TdmGeral::MenuDisponivelWEB(int iPfMenu, int iPfMenuPai)
{
    // Cleared first so a false result never leaves the application of an earlier menu behind.
    sPvAplicacaoWeb.clear();
    // Without a front-end address the web counts as absent, and nothing is requested.
    if (Aplicacao->URLVornDMS().isEmpty())
        return false;
    // The list is fetched once per company, dealership and user; later calls reuse it.
    CarregaMenusLiberadosWeb(iPfMenuPai);
    if (!ListaMenusVornDMS)
        return false;
    for (const TMenuUsuario *menu : std::as_const(ListaMenusVornDMS->Menus)) {
        bool ok = false;
        // Menu codes arrive as text. Surrounding blanks are allowed (" 15020 " gives 15020), but a
        // non-integer code raises EConvertError out of this method, as the loop has no catch.
        const int numero = menu->menu.trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(menu->menu));
        if (numero == iPfMenu) {
            // The first match wins, and its application name is kept for the later opening.
            sPvAplicacaoWeb = menu->aplicacao;
            return true;
        }
    }
    return false;
}

void TdmGeral::CarregaMenusLiberadosWeb(int iPfMenuPai)
{
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();
    const int usuario = Aplicacao->Usuario();
    // Changing the company, dealership or user drops the cached list. The parent menu goes only
    // into the request and is not part of this key.
    if (empresa != iPvEmpresaAnt || revenda != iPvRevendaAnt || usuario != iPvUsuarioAnt)
        ListaMenusVornDMS.reset();
    // The keys are recorded, and the list is created, before the request. A failed load therefore
    // still leaves a list, which later calls with the same keys reuse instead of asking again.
    iPvEmpresaAnt = empresa;
    iPvRevendaAnt = revenda;
    iPvUsuarioAnt = usuario;
    if (ListaMenusVornDMS)
        return;
    ListaMenusVornDMS = std::make_unique<TListaMenus>();
    try {
        QString url = Aplicacao->APIVornDMS() +
                      QStringLiteral("/Geral/Cadastros/Usuarios/MenusLiberadosWEB/?") +
                      QStringLiteral("empresa=") + QString::number(empresa) +
                      QStringLiteral("&revenda=") + QString::number(revenda) +
                      QStringLiteral("&usuario=") + QString::number(usuario);
        // A zero or negative parent means no filter.
        if (iPfMenuPai > 0)
            url += QStringLiteral("&menupai=") + QString::number(iPfMenuPai);
        const QString resposta = RequisicaoJSON(url, QStringLiteral("GET"), QString(), true, true);
        // The reply is a bare array; wrapping it as the Menus member lets the RTTI context fill
        // the list's Menus property from it.
        const QJsonDocument documento =
            LeJson(QStringLiteral("{\"Menus\":") + resposta + QStringLiteral("}"));
        // A reply of another shape (a text, a number, a null menu) is a
        // failed load, not an empty list.
        TSuperRttiContext ctx;
        QVariant lista = QVariant::fromValue<QObject *>(ListaMenusVornDMS.get());
        if (!ctx.FromJson(lista.metaType(), documento.object(), lista))
            throw EConvertError(
                QStringLiteral("Resposta inválida da API: a lista de menus não pôde ser lida."));
    } catch (const std::exception &e) {
        // Load errors are shown, not raised, so the caller goes on with whatever the list holds.
        MensagemDlg(QStringLiteral("Falha ao carregar os menus Web.") + TextoDoErro(e), mtCustom,
                    mbOK, 0);
    }
}

bool TdmGeral::ForcarAberturaMenuWEB(int iPfMenu)
{
    // Without a front-end address no grant is read and the menu is not forced.
    if (Aplicacao->URLVornDMS().isEmpty())
        return false;
    CarregaMenusWebUsuario();
    // FindKey searches the IDX_CHAVE index on MENU set up in CarregaMenusWebUsuario. Only rows
    // with privilege L were read, so any hit is a granted menu.
    return cdsPvMenuWeb->FindKey({iPfMenu});
}

void TdmGeral::CarregaMenusWebUsuario()
{
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();
    const int usuario = Aplicacao->Usuario();
    // The grants are read for one company and dealership, so they are kept
    // for those as well as for the user.
    if (empresa != iPvEmpresaMenuWeb || revenda != iPvRevendaMenuWeb ||
        usuario != iPvUsuarioMenuWeb)
        cdsPvMenuWeb.reset();
    // A dataset kept for the same keys is reused without querying.
    if (cdsPvMenuWeb)
        return;
    TClientDataSet *cds = nullptr;
    // The three keys are integers turned into text, so only digits enter the statement. On failure
    // the connection's message is raised and the cache stays empty, so the next call tries again.
    if (!dmConexao->RetornaDataset(
            cds, QStringLiteral("select MENU, PRIVILEGIO from GER_USUARIO_MENU where EMPRESA = ") +
                     QString::number(empresa) + QStringLiteral(" and   REVENDA = ") +
                     QString::number(revenda) + QStringLiteral(" and   USUARIO = ") +
                     QString::number(usuario) + QStringLiteral(" and   PRIVILEGIO = 'L' ") +
                     QStringLiteral(" order by MENU")))
        throw Exception(dmConexao->GetMensagemErro());
    // Held here so the dataset is freed if setting up the index throws; ownership moves to the
    // member only after every step succeeded.
    std::unique_ptr<TClientDataSet> dados(cds);
    dados->IndexDefs().Clear();
    dados->IndexDefs().Add(QStringLiteral("IDX_CHAVE"), QStringLiteral("MENU"));
    dados->SetIndexName(QStringLiteral("IDX_CHAVE"));
    cdsPvMenuWeb = std::move(dados);
    // The keys are stored last, only after a successful load.
    iPvEmpresaMenuWeb = empresa;
    iPvRevendaMenuWeb = revenda;
    iPvUsuarioMenuWeb = usuario;
}

bool TdmGeral::VornDMSWebDesatualizado()
{
    try {
        const QString resposta =
            RequisicaoJSON(Aplicacao->APIVornDMS() + QStringLiteral("/Geral/InfoAplicacao/Obter"),
                           QStringLiteral("GET"), QString(), true, true);
        TInfoAplicacaoVornDMSWeb info;
        // FromJson fills the info object from the parsed reply; an unparsable reply raises
        // EConvertError into the catch below.
        FromJson(&info, LeJson(resposta).object());
        const QString versao = info.versaoBuildAplicacao;
        bool okAno = false, okMes = false, okDia = false;
        // The first eight characters are read as year, month and day. Each part must parse, and
        // together they must form a real date, or EConvertError is raised.
        const QDate build(versao.mid(0, 4).toInt(&okAno), versao.mid(4, 2).toInt(&okMes),
                          versao.mid(6, 2).toInt(&okDia));
        if (!okAno || !okMes || !okDia || !build.isValid())
            throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(versao.left(8)));
        // Only the date part of the application's clock is compared. For a build on day D, today
        // D+10 gives false and D+11 gives true.
        const QDate hoje = Aplicacao->DataHora(false, true).date();
        // Build date plus 240 hours before today: a build exactly ten days
        // old is still current.
        return build.addDays(10) < hoje;
    } catch (const std::exception &e) {
        // Any failure is logged and answered with false, so an unreachable API or an unreadable
        // version never reports the web front end as outdated.
        GravaLogErro(Aplicacao->Usuario(), QStringLiteral("udmGeral"), TextoDoErro(e), QString(),
                     QStringLiteral("Não foi possível verificar a versão do Vorn DMS Web na "
                                    "abertura do programa."),
                     Aplicacao->Empresa(), Aplicacao->Revenda(), QStringLiteral("N"));
        return false;
    }
}

bool TdmGeral::CancelaNotaEntradaLoteXml(const NotaFiscalModel &request)
{
    try {
        // The request is written through ToJson as compact JSON and sent as the POST body.
        const QString corpo = QString::fromUtf8(
            QJsonDocument(ToJson(&request).toObject()).toJson(QJsonDocument::Compact));
        const QString resposta = RequisicaoJSON(
            Aplicacao->APIVornDMS() +
                QStringLiteral(
                    "/Pecas/Transacoes/Entradas/EntradaLoteXmlNfe/NotaCanceladaExcluidaSistema"),
            QStringLiteral("POST"), corpo, true, true);
        // Success is judged from the reply text alone: any reply containing the word true counts,
        // whatever its shape.
        return resposta.contains(QLatin1String("true"));
    } catch (const std::exception &) {
        // Any std::exception, from serializing or from the request, becomes false.
        return false;
    }
}
