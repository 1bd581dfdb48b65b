/*
 * Gives the suite's grid its named styles and keeps each user's layout of each view in
 * GER_GRID_USUARIO. The constructor takes the framework defaults, finds the parent form, creates
 * seven owned styles and makes a table view read-only. RestauraPadraoGrid reads the row matching
 * user, form, view and counter, and AplicaConfiguracao splits its blob into the view layout and
 * the tagged configuration text. GravaPadraoGrid writes the same blob back in a transaction of its
 * own. Paint queues, once per view, a restore that first keeps the designed layout in m_secoes,
 * which LimpaConfiguracao later puts back.
 */
#include "cxDBGridTrevask.h"

#include "EConvertError.h"
#include "Exception.h"
#include "SqlQuote.h"
#include "StrToInt.h"
#include "TApplication.h"
#include "TCustomRemoteServer.h"
#include "TDSProviderConnection.h"
#include "TField.h"
#include "TSQLConnection.h"
#include "TcxGridDBChartView.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "TcxStyle.h"
#include "UVariaveis.h"
#include "prxOmbril.h"

#include <QApplication>

namespace
{

// Mensagem picks from each pair: the second text when Idioma is 2, the first otherwise.
const char *const kMsgRestaura = "Erro ao restaurar as configurações da grade!";
const char *const kMsgRestauraEs = "¡Error al restaurar las configuraciones de la grada!";
const char *const kMsgGrava = "Erro ao gravar as configurações da grade!";
const char *const kMsgGravaEs = "¡Error al grabar las configuraciones de la grada!";
const char *const kMsgPadrao = "Erro ao restaurar a configuração padrão da grade!";
const char *const kMsgPadraoEs = "¡Error al restaurar la configuración patrón de la grada!";
const char *const kMsgLimpa = "Erro ao limpar as configurações da grade!";
const char *const kMsgLimpaEs = "¡Error al limpiar las configuraciones de la grada!";

// kProvider is set on the client dataset before every DataSnap read and write. kMarcaConfiguracao
// opens the configuration text when it is written, and is searched for when a blob is read.
const QString kProvider = QStringLiteral("dspDBGridTrevask");
const QString kMarcaConfiguracao = QStringLiteral("<CONFIGURACAO>");

// Replaces an error of the program's own exception class by one that says
// which operation failed; any other error passes unchanged.
template <class Work> auto Explica(const QString &mensagem, Work &&work)
{
    // Explica returns whatever the work returns, so GravaPadraoGrid's bool passes through. The new
    // message is the given text, a line break, then the caught message.
    try {
        return work();
    } catch (const Exception &e) {
        throw Exception(mensagem + QLatin1Char('\n') + e.Message());
    }
}

} // namespace

TcxDBGridTrevask::TcxDBGridTrevask(QWidget *owner)
    : TcxGrid(owner), m_sds(std::make_unique<TSQLDataSet>()),
      m_cds(std::make_unique<TClientDataSet>())
{
    m_sds->SetGetMetadata(false);
    // At construction the grid may have no parent yet, so RestauraPadraoGrid and GravaPadraoGrid
    // search again while NomeFormPai is still empty.
    AchaFormPai();
    TomaPadroesFramework();
    // Each style is owned by the grid, and its object name is the name of the field that holds it.
    const auto estilo = [this](const char *nome, TColor cor) {
        auto *s = new TcxStyle(this, QString::fromLatin1(nome));
        s->SetColor(cor);
        return s;
    };
    cxEstiloTitulo = estilo("cxEstiloTitulo", clDefault);
    cxEstiloGrupo = estilo("cxEstiloGrupo", clDefault);
    cxEstiloLinha = estilo("cxEstiloLinha", clDefault);
    cxEstiloTotalTitulo = estilo("cxEstiloTotalTitulo", clDefault);
    cxEstiloGraficoLegenda = estilo("cxEstiloGraficoLegenda", clDefault);
    cxEstiloZebrado = estilo("cxEstiloZebrado", TColor(0x00F2E4D7));
    cxEstiloNormal = estilo("cxEstiloNormal", clWhite);
    // Runs after the styles exist, because AjustaZebra assigns cxEstiloZebrado or cxEstiloNormal.
    ConfiguraVisaoTabela(ActiveView());
    // Binds the title, group, content and footer styles to the table view through
    // AjustaPropriedadesDefault.
    SetarVariaveisPadrao();
}

// The statement and the provider's dataset go first, then the grid.
TcxDBGridTrevask::~TcxDBGridTrevask()
{
    m_sds.reset();
    m_cds.reset();
}

void TcxDBGridTrevask::ConfiguraVisaoTabela(TcxCustomGridView *view)
{
    // Only a DB table view takes these options; a chart view or no view leaves the method at once.
    auto *t = qobject_cast<TcxGridDBTableView *>(view);
    if (!t)
        return;
    // With these options the grid is display only: no filtering, appending, deleting, editing or
    // inserting, and no group-by box, but with the row indicator shown.
    t->OptionsCustomize.ColumnFiltering = false;
    t->OptionsSelection.CellSelect = false;
    t->OptionsSelection.InvertSelect = false;
    t->OptionsView.GroupByBox = false;
    t->OptionsView.Indicator = true;
    t->OptionsData.Appending = false;
    t->OptionsData.CancelOnExit = false;
    t->OptionsData.Deleting = false;
    t->OptionsData.DeletingConfirmation = false;
    t->OptionsData.Editing = false;
    t->OptionsData.Inserting = false;
    t->ApplyOptions();
    // Puts the stored zebra flag on this view's odd rows.
    AjustaZebra(m_zebrar);
}

void TcxDBGridTrevask::TomaPadroesFramework()
{
    // Runs at the start of every restore and save, so any Tecnologia, RemoteServer or server
    // module set on the grid is replaced by the global defaults.
    Tecnologia = TecnologiaPadrao;
    RemoteServer = ProviderConexaoPadrao;
    m_servidor = ConexaoServerClientPadrao;
}

void TcxDBGridTrevask::AchaFormPai()
{
    // The nearest frame or window that holds the grid.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        // NomeFormPai gets the name of the frame or window found, while FormPai is always its
        // top-level window. With no such ancestor both stay as they were.
        if (w->isWindow() || w->inherits("TFrame")) {
            NomeFormPai = w->objectName();
            FormPai = w->window();
            return;
        }
    }
}

bool TcxDBGridTrevask::DataSnap() const
{
    // An exact, case-sensitive match; any other value, including an empty one, uses the local
    // SQLConnection.
    return Tecnologia == QLatin1String("DATASNAP");
}

QString TcxDBGridTrevask::Mensagem(const char *portugues, const char *espanhol) const
{
    // The default Idioma 1, and any value but 2, gives Portuguese.
    return QString::fromUtf8(Idioma == 2 ? espanhol : portugues);
}

QString TcxDBGridTrevask::Filtro(const QString &nomeUnit, const QString &nomeGrid) const
{
    // For example, Usuario 5 and Contador 0 give "USUARIO   = 5 ... and CONTADOR  = 0", with the
    // two names quoted by QuotedStr in between.
    return QStringLiteral("USUARIO   = %1 and NOME_UNIT = %2 and NOME_GRID = %3 and CONTADOR  = %4")
        .arg(QString::number(Usuario), QuotedStr(nomeUnit), QuotedStr(nomeGrid),
             QString::number(Contador));
}

// --- styles --------------------------------------------------------------------

void TcxDBGridTrevask::SetarVariaveisPadrao()
{
    cxEstiloTitulo->SetColor(clDefault);
    cxEstiloGrupo->SetColor(clDefault);
    cxEstiloLinha->SetColor(clDefault);
    cxEstiloTotalTitulo->SetColor(clDefault);
    // The legend style's Tag holds the chart value-caption position (0 to 4), not a colour; 0 is
    // "Não mostrar". StringConfigAuxiliar writes it as LEG-BKG-VALOR.
    cxEstiloGraficoLegenda->SetTag(0);
    // Passes false: with true, AjustaPropriedadesDefault would call back here without end.
    AjustaPropriedadesDefault(false);
}

void TcxDBGridTrevask::AjustaPropriedadesDefault(bool bLcReiniciaCores)
{
    TcxCustomGridView *view = ActiveView();
    if (auto *t = qobject_cast<TcxGridDBTableView *>(view)) {
        // The reset flag applies only to table views; a chart view never resets its colours here.
        if (bLcReiniciaCores)
            SetarVariaveisPadrao();
        t->Styles.Content = cxEstiloLinha;
        t->Styles.Footer = cxEstiloTotalTitulo;
        t->Styles.Group = cxEstiloGrupo;
        t->Styles.Header = cxEstiloTitulo;
        t->ApplyStyles();
    } else if (auto *c = qobject_cast<TcxGridDBChartView *>(view)) {
        // The layout screen offers "Não mostrar", "Centro", "Base", "Topo"
        // and "Fora da Área" as 0 to 4; each diagram shows the nearest
        // position it has (a bar has no inside base: centre).
        struct Posicoes {
            TcxChartDiagramValueCaptionPosition coluna, barra;
            TcxPieDiagramValueCaptionPosition pizza;
            TcxLineDiagramValueCaptionPosition linha;
        };
        // The row is the tag and each column is a diagram kind. Tag 2 ("Base"), for example, gives
        // column inside base, bar centre, pie outside end and line below.
        static const Posicoes tabela[] = {
            {cdvcpNone, cdvcpNone, pdvcpNone, ldvcpNone},
            {cdvcpCenter, cdvcpCenter, pdvcpCenter, ldvcpCenter},
            {cdvcpInsideBase, cdvcpCenter, pdvcpOutsideEnd, ldvcpBelow},
            {cdvcpInsideEnd, cdvcpInsideEnd, pdvcpInsideEnd, ldvcpAbove},
            {cdvcpOutsideEnd, cdvcpOutsideEnd, pdvcpOutsideEndWithLeaderLines, ldvcpLeft},
        };
        const int tag = cxEstiloGraficoLegenda->Tag();
        // A tag outside 0 to 4 leaves every caption position unchanged and skips Refresh.
        if (tag >= 0 && tag < 5) {
            const Posicoes &p = tabela[tag];
            c->DiagramColumn.ValueCaptionPosition = p.coluna;
            c->DiagramBar.ValueCaptionPosition = p.barra;
            c->DiagramPie.ValueCaptionPosition = p.pizza;
            c->DiagramLine.ValueCaptionPosition = p.linha;
            // Area diagrams have no column of their own and take the line position.
            c->DiagramArea.ValueCaptionPosition = p.linha;
            c->Refresh();
        }
    }
}

void TcxDBGridTrevask::AjustaZebra(bool Value)
{
    // The flag is kept even when the active view is not a table, so ConfiguraVisaoTabela can apply
    // it to a table view later.
    m_zebrar = Value;
    if (auto *t = qobject_cast<TcxGridDBTableView *>(ActiveView())) {
        // When zebra is off, odd rows get the white cxEstiloNormal, so an earlier zebra style does
        // not stay behind.
        t->Styles.ContentOdd = Value ? cxEstiloZebrado : cxEstiloNormal;
        t->ApplyStyles();
    }
}

void TcxDBGridTrevask::SetarPadraoGraficoTrevask(TcxGridDBChartView *grafico)
{
    if (grafico) {
        grafico->Legend.Position = cppNone;
        grafico->ToolBox.Border = tbNone;
        grafico->ToolBox.CustomizeButton = true;
        grafico->ToolBox.DiagramSelector = true;
        grafico->Refresh();
    }
    // The level's tabs and the layout refresh are set even when no chart is given.
    RootLevel()->Options.DetailTabsPosition = dtpTop;
    LayoutChanged();
}

// --- configuration text ----------------------------------------------------------

QString TcxDBGridTrevask::ObtemTagConfiguracao(const QString &StrStream,
                                               const QString &sLcTagIni) const
{
    // Example: in "<COR-BKG-GRUPO>clRed</COR-BKG-GRUPO>" the value is "clRed". A missing tag gives
    // "0" for LEG-BKG-VALOR, so StrToInt succeeds, and "clDefault" for the colours.
    const QString abre = QLatin1Char('<') + sLcTagIni + QLatin1Char('>');
    const int i = int(StrStream.indexOf(abre));
    if (i < 0)
        return sLcTagIni == QLatin1String("LEG-BKG-VALOR") ? QStringLiteral("0")
                                                           : QStringLiteral("clDefault");
    const int inicio = i + int(abre.size());
    const int fim =
        int(StrStream.indexOf(QStringLiteral("</") + sLcTagIni + QLatin1Char('>'), inicio));
    // A tag with no closing tag takes the rest of the text.
    return fim < 0 ? StrStream.mid(inicio) : StrStream.mid(inicio, fim - inicio);
}

QString TcxDBGridTrevask::StringConfigAuxiliar() const
{
    // Each line ends in CR LF; AplicaConfiguracao chops the last pair.
    const QString crlf = QStringLiteral("\r\n");
    const auto linha = [&](const char *tag, const QString &valor) {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), valor) + crlf;
    };
    return kMarcaConfiguracao + crlf +
           linha("COR-BKG-TITULO", ColorToString(cxEstiloTitulo->Color())) +
           linha("COR-BKG-GRUPO", ColorToString(cxEstiloGrupo->Color())) +
           linha("COR-BKG-LINHA", ColorToString(cxEstiloLinha->Color())) +
           linha("COR-BKG-TOTTITULO", ColorToString(cxEstiloTotalTitulo->Color())) +
           linha("LEG-BKG-VALOR", QString::number(cxEstiloGraficoLegenda->Tag())) +
           QStringLiteral("</CONFIGURACAO>") + crlf;
}

void TcxDBGridTrevask::AfterRestoreConf(QObject *Sender)
{
    // Does nothing when no handler is assigned; Sender is passed through unchanged.
    if (AfterRestore)
        AfterRestore(Sender);
}

// --- restoring --------------------------------------------------------------------------

void TcxDBGridTrevask::RestauraVisao(TcxCustomGridView *view, const QByteArray &layout)
{
    // Columns the layout does not name stay hidden.
    if (auto *t = qobject_cast<TcxGridDBTableView *>(view))
        t->HideAllColumns();
    // RestoreFromStream works on the view that is passed in, which for AplicaConfiguracao is
    // always the active one.
    view->RestoreFromStream(layout);
}

void TcxDBGridTrevask::AplicaConfiguracao(const QByteArray &blob)
{
    // The layout text holds no "<", so the first marker is the
    // configuration text's own.
    const int marca = int(blob.indexOf(kMarcaConfiguracao.toLatin1()));
    // Without the marker the whole blob is layout, and the colours stay at the defaults that
    // SetarVariaveisPadrao sets below.
    const QByteArray layout = marca < 0 ? blob : blob.left(marca);
    // Everything is read before anything changes: a bad text leaves the
    // grid as it was.
    TColor titulo = clDefault, total = clDefault, grupo = clDefault, linha = clDefault;
    int legenda = 0;
    if (marca >= 0) {
        // Latin-1 matches the toLatin1 used when GravaPadraoGrid builds the blob.
        QString texto = QString::fromLatin1(blob.mid(marca));
        // Removes the CR LF after "</CONFIGURACAO>".
        texto.chop(2);
        titulo = StringToColor(ObtemTagConfiguracao(texto, QStringLiteral("COR-BKG-TITULO")));
        total = StringToColor(ObtemTagConfiguracao(texto, QStringLiteral("COR-BKG-TOTTITULO")));
        grupo = StringToColor(ObtemTagConfiguracao(texto, QStringLiteral("COR-BKG-GRUPO")));
        linha = StringToColor(ObtemTagConfiguracao(texto, QStringLiteral("COR-BKG-LINHA")));
        legenda = StrToInt(ObtemTagConfiguracao(texto, QStringLiteral("LEG-BKG-VALOR")));
    }
    // Also puts the legend tag back to 0 when the blob has no configuration text.
    SetarVariaveisPadrao();
    if (marca >= 0) {
        cxEstiloTitulo->SetColor(titulo);
        cxEstiloTotalTitulo->SetColor(total);
        cxEstiloGrupo->SetColor(grupo);
        cxEstiloLinha->SetColor(linha);
        cxEstiloGraficoLegenda->SetTag(legenda);
        // Binds the newly read colours; without a marker SetarVariaveisPadrao has already bound
        // the defaults.
        AjustaPropriedadesDefault(false);
    }
    RestauraVisao(ActiveView(), layout);
}

bool TcxDBGridTrevask::RestauraPadraoGrid()
{
    TomaPadroesFramework();
    if (NomeFormPai.isEmpty())
        AchaFormPai();
    // Restoring needs a server or connection that is already connected; otherwise it returns false
    // without touching the grid or firing AfterRestore.
    if (DataSnap() ? !(RemoteServer && RemoteServer->Connected())
                   : !(SQLConnection && SQLConnection->Connected()))
        return false;
    TcxCustomGridView *view = ActiveView();
    if (!view)
        return false;
    // If an Exception escapes, it carries the restore message and AfterRestoreConf is skipped.
    Explica(Mensagem(kMsgRestaura, kMsgRestauraEs), [&] {
        // Both names are upper-cased because GravaPadraoGrid stores them that way.
        const QString sql = QStringLiteral("select CONFIGURACAO from GER_GRID_USUARIO where ") +
                            Filtro(NomeFormPai.toUpper(), view->Name().toUpper());
        TDataSet *ds = nullptr;
        if (DataSnap()) {
            m_cds->Close();
            m_cds->SetRemoteServer(RemoteServer);
            m_cds->SetProviderName(kProvider);
            m_cds->Params().Clear();
            m_cds->SetCommandText(sql);
            ds = m_cds.get();
        } else {
            m_sds->Close();
            m_sds->SetSQLConnection(SQLConnection);
            m_sds->Params().Clear();
            m_sds->SetCommandText(sql);
            ds = m_sds.get();
        }
        ds->Open();
        // Only the first row is read. With no row the grid stays as it is, yet true is returned
        // and AfterRestore still fires.
        const bool achou = !ds->IsEmpty();
        const QByteArray blob =
            achou ? ds->FieldByName(QStringLiteral("CONFIGURACAO"))->AsBytes() : QByteArray();
        // The dataset is closed before the layout is applied, so it is already closed if applying
        // throws.
        ds->Close();
        if (achou)
            AplicaConfiguracao(blob);
    });
    AfterRestoreConf(this);
    return true;
}

// --- saving -------------------------------------------------------------------------------

bool TcxDBGridTrevask::GravaPadraoGrid(bool bLcSomenteUpdate)
{
    TomaPadroesFramework();
    if (NomeFormPai.isEmpty())
        AchaFormPai();
    TcxCustomGridView *view = ActiveView();
    if (!view)
        return false;
    const QString u = NomeFormPai.toUpper();
    const QString g = view->Name().toUpper();
    // Counter 0 is the default layout, described with the localized text; any other counter is
    // described by the grid name.
    const QString d = Contador == 0 ? Mensagem("CONFIGURAÇÃO PADRÃO", "CONFIGURACIÓN PATRÓN") : g;

    // DataSnap needs the server module, SQLConnection and a connected RemoteServer; the local path
    // needs only an assigned SQLConnection, which it opens below.
    if (DataSnap() ? !(m_servidor && SQLConnection && RemoteServer && RemoteServer->Connected())
                   : !SQLConnection)
        return false;
    // The delete and the insert run in one transaction of their own, so a
    // failed insert keeps the old layout. Inside the caller's transaction
    // the grid writes nothing: committing or rolling back is not its call.
    if (DataSnap() ? m_servidor->EmTransacao() : SQLConnection->InTransaction())
        return false;

    // The lambda's true becomes the method's result; errors come back with the save message.
    return Explica(Mensagem(kMsgGrava, kMsgGravaEs), [&] {
        QByteArray blob;
        view->StoreToStream(blob);
        // The blob is the layout text followed by the configuration text, the format that
        // AplicaConfiguracao splits.
        blob += StringConfigAuxiliar().toLatin1();

        const QString filtro = Filtro(u, g);
        const QString update =
            QStringLiteral("update GER_GRID_USUARIO set CONFIGURACAO = :CONFIGURACAO  where ") +
            filtro;
        const QString remove = QStringLiteral("delete from GER_GRID_USUARIO where ") + filtro;
        const QString insert = QStringLiteral(
            "insert into GER_GRID_USUARIO (USUARIO, NOME_UNIT, NOME_GRID, CONFIGURACAO, CONTADOR, "
            "DES_CONFIGURACAO) values (:USUARIO, :NOMEUNIT, :NOMEGRID, :CONFIGURACAO, :CONTADOR, "
            ":DESCONF)");
        // The statement's markers are its parameters; each gets its value.
        const auto parametros = [&](TParams &p) {
            // Parameters that a statement does not name are skipped: the update uses only
            // CONFIGURACAO, the delete uses none, and the insert uses all six.
            const auto poe = [&p](const char *nome, TFieldType tipo) {
                TParam *x = p.FindParam(QLatin1String(nome));
                if (x)
                    x->SetDataType(tipo);
                return x;
            };
            if (TParam *x = poe("USUARIO", ftInteger))
                x->SetAsInteger(Usuario);
            if (TParam *x = poe("NOMEUNIT", ftString))
                x->SetAsString(u);
            if (TParam *x = poe("NOMEGRID", ftString))
                x->SetAsString(g);
            if (TParam *x = poe("CONFIGURACAO", ftBlob))
                x->SetAsBlob(blob);
            if (TParam *x = poe("CONTADOR", ftInteger))
                x->SetAsInteger(Contador);
            if (TParam *x = poe("DESCONF", ftString))
                x->SetAsString(d);
        };

        if (!DataSnap()) {
            const auto executa = [&](const QString &sql) {
                m_sds->Close();
                m_sds->SetSQLConnection(SQLConnection);
                m_sds->Params().Clear();
                m_sds->SetCommandText(sql);
                parametros(m_sds->Params());
                m_sds->ExecSQL();
            };
            // Statements open the connection when they run; the
            // transaction needs it open before them.
            if (!SQLConnection->Connected())
                SQLConnection->Open();
            SQLConnection->StartTransaction();
            try {
                // With bLcSomenteUpdate only the matching row's CONFIGURACAO is rewritten;
                // otherwise delete then insert replaces the whole row, description included.
                if (bLcSomenteUpdate) {
                    executa(update);
                } else {
                    executa(remove);
                    executa(insert);
                }
                SQLConnection->Commit();
            } catch (...) {
                // Rolls back, then rethrows so that Explica can add the save message.
                SQLConnection->Rollback();
                throw;
            }
            return true;
        }

        const auto provedor = [&](const QString &sql) {
            m_cds->Close();
            m_cds->SetRemoteServer(RemoteServer);
            m_cds->SetProviderName(kProvider);
            m_cds->Params().Clear();
            m_cds->SetCommandText(sql);
            parametros(m_cds->Params());
            m_cds->Execute();
        };
        // A refused start throws the server's message before any statement runs, outside the try,
        // so no rollback follows.
        if (!m_servidor->IniciaTransacao())
            throw Exception(m_servidor->GetMensagemErro());
        try {
            if (bLcSomenteUpdate) {
                // The update goes through the provider, inside the server transaction that was
                // opened above.
                provedor(update);
            } else {
                // A delete the server refused would let the insert fail on
                // the key or leave two layouts: it is a failure too.
                if (!m_servidor->ExecutaDML(remove, false))
                    throw Exception(m_servidor->GetMensagemErro());
                provedor(insert);
            }
            if (!m_servidor->ComitaTransacao())
                throw Exception(m_servidor->GetMensagemErro());
        } catch (...) {
            // Whatever the rollback returns, the first error is rethrown.
            m_servidor->RollbackTransacao();
            throw;
        }
        return true;
    });
}

// --- first paint and the designed layout -------------------------------------------------

void TcxDBGridTrevask::Paint()
{
    // Clearing RestauraConfig stops all first-paint restores.
    if (!RestauraConfig)
        return;
    TcxCustomGridView *view = ActiveView();
    if (!view)
        return;
    const QString nome = view->Name();
    // A view is skipped once it is restored, while its restore is queued, or after its restore has
    // failed.
    if (m_restauradas.contains(QLatin1Char('<') + nome + QLatin1Char('>')) ||
        m_pendentes.contains(nome) || m_falharam.contains(nome))
        return;
    // Never inside the paint event: the restore changes the view (which
    // paints again) and may show an error dialog.
    m_pendentes.insert(nome);
    QMetaObject::invokeMethod(
        this, [this, nome] { RestauraAposPintura(nome); }, Qt::QueuedConnection);
}

void TcxDBGridTrevask::RestauraAposPintura(const QString &visao)
{
    // Removed first, so that an early return below lets a later paint queue the view again.
    m_pendentes.remove(visao);
    TcxCustomGridView *view = ActiveView();
    if (!RestauraConfig || !view || view->Name() != visao)
        return; // another view came up meanwhile; its own paint asks for it
    // When GuardEvent reports a failure, the view goes into m_falharam and Paint never queues it
    // again.
    if (!GuardEvent([this] { RestauraConfiguracaoPadrao(); }))
        m_falharam.insert(visao);
}

void TcxDBGridTrevask::RestauraConfiguracaoPadrao()
{
    Explica(Mensagem(kMsgPadrao, kMsgPadraoEs), [&] {
        TcxCustomGridView *view = ActiveView();
        if (!view)
            return;
        const QString nome = view->Name();
        const QString token = QLatin1Char('<') + nome + QLatin1Char('>');
        if (m_restauradas.contains(token))
            return;
        const QString inicio = QStringLiteral("<INICIO-") + nome + QLatin1Char('>');
        // The designed layout is kept once per view name, before the user's layout replaces it;
        // m_secoes grows by "<INICIO-name>layout<FIM-name>" for each view.
        if (!m_secoes.contains(inicio)) {
            QByteArray desenho;
            view->StoreToStream(desenho);
            m_secoes += inicio + QString::fromUtf8(desenho) + QStringLiteral("<FIM-") + nome +
                        QLatin1Char('>');
        }
        // The counter is forced to 0 to load the default layout, and the caller's value comes back
        // even when the restore throws.
        const int anterior = Contador;
        Contador = 0;
        try {
            RestauraPadraoGrid();
        } catch (...) {
            Contador = anterior;
            throw;
        }
        Contador = anterior;
        // Marks the view even when RestauraPadraoGrid returned false for lack of a connection, so
        // a later paint does not try again.
        m_restauradas += token;
    });
}

void TcxDBGridTrevask::LimpaConfiguracao()
{
    Explica(Mensagem(kMsgLimpa, kMsgLimpaEs), [&] {
        TcxCustomGridView *view = ActiveView();
        if (!view)
            return;
        const QString nome = view->Name();
        // Only a view whose first-paint restore has finished can be cleared.
        if (!m_restauradas.contains(QLatin1Char('<') + nome + QLatin1Char('>')))
            return;
        const QString inicio = QStringLiteral("<INICIO-") + nome + QLatin1Char('>');
        const int i = int(m_secoes.indexOf(inicio));
        if (i < 0)
            return;
        const int a = i + int(inicio.size());
        const int f = int(m_secoes.indexOf(QStringLiteral("<FIM-") + nome + QLatin1Char('>'), a));
        // With no closing mark, mid with -1 takes the rest of the text; toUtf8 undoes the fromUtf8
        // used when the section was stored.
        RestauraVisao(view, m_secoes.mid(a, f < 0 ? -1 : f - a).toUtf8());
        // The styles are reset directly rather than through SetarVariaveisPadrao, so only a table
        // view re-applies them; a chart's caption positions are not set again here.
        cxEstiloTitulo->SetColor(clDefault);
        cxEstiloGrupo->SetColor(clDefault);
        cxEstiloLinha->SetColor(clDefault);
        cxEstiloTotalTitulo->SetColor(clDefault);
        cxEstiloGraficoLegenda->SetTag(0);
        if (auto *t = qobject_cast<TcxGridDBTableView *>(view))
            t->ApplyStyles();
    });
}
