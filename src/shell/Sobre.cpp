/*
 * Shows an about window that can sit inside an MDI sub-window or stand alone. On each programmatic
 * show it fills its labels with fixed program texts, the database driver and the last script fetch
 * time read from the database, and returns to the first tab. It also rebuilds an in-memory dataset
 * that lists each module library with the version and build texts it reports through an exported
 * function. A flat button opens the release-notes address taken from the settings, and OK closes
 * the hosting sub-window or the widget itself.
 */
#include "Sobre.h"

#include "DBTypes.h"
#include "OmbrilSettings.h"
#include "TClientDataSet.h"
#include "TDataSetModel.h"
#include "TDataSource.h"
#include "TField.h"
#include "TNavegador.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// What a module library exports: its version, a second text the box does
// not show, and its build date, written as NUL-terminated UTF-8 into the
// caller's buffers of `tamanho` bytes each.
using TVersaoModulo = void (*)(char *versao, char *segundo, char *build, int tamanho);
// Size in bytes of each buffer given to a module's version function, the closing NUL included.
constexpr int kTamanhoTexto = 256;

QLabel *Rotulo(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    // Every label is centred; their texts are set later in FormShow.
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The file of a module on the library search path (the program's folder,
// then LD_LIBRARY_PATH); empty when it is nowhere.
QString ArquivoDoModulo(const QString &modulo)
{
    QStringList pastas{QCoreApplication::applicationDirPath()};
    // Empty entries of LD_LIBRARY_PATH are skipped; folders are tried in order and the first match
    // wins.
    pastas += qEnvironmentVariable("LD_LIBRARY_PATH").split(u':', Qt::SkipEmptyParts);
    // A module named M is looked for as libM.so.
    const QString arquivo = QStringLiteral("lib") + modulo + QStringLiteral(".so");
    for (const QString &pasta : pastas) {
        const QFileInfo f(QDir(pasta).filePath(arquivo));
        if (f.isFile())
            return f.absoluteFilePath();
    }
    return QString();
}

} // namespace

const QStringList &TFrmSobre::Modulos()
{
    // Built on the first call and shared by every box.
    static const QStringList m{QStringLiteral("VornDmsNfeCon"),   QStringLiteral("VornDmsNfeDb"),
                               QStringLiteral("VornDmsNfeDanfe"), QStringLiteral("VornDmsNfseCon"),
                               QStringLiteral("VornDmsNfseDb"),   QStringLiteral("VornDmsNfseImp")};
    return m;
}

QString TFrmSobre::EnderecoNotasAlteracoes()
{
    // The address comes from the settings key NotasAlteracoes, with a built-in fallback when the
    // key is not set.
    return OmbrilSetting(
        QStringLiteral("NotasAlteracoes"),
        QStringLiteral("https://documentacao.vorndms.com.br/pages/viewpage.action?pageId=1"));
}

TFrmSobre::TFrmSobre(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    // Auto-fill is needed for the white Window colour to be painted behind the child widgets.
    setAutoFillBackground(true);
    QPalette branca = palette();
    branca.setColor(QPalette::Window, Qt::white);
    setPalette(branca);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *imagens = new QVBoxLayout;
    Image1 = Rotulo(this, "Image1");
    imgVW = Rotulo(this, "imgVW");
    imgToyota = Rotulo(this, "imgToyota");
    imgVorn = Rotulo(this, "imgVorn");
    for (QLabel *l : {Image1, imgVW, imgToyota, imgVorn})
        imagens->addWidget(l);
    // Only the default image shows until FormCreate swaps in the others.
    imgVW->hide();
    imgToyota->hide();
    imgVorn->hide();
    topo->addLayout(imagens);
    auto *textos = new QVBoxLayout;
    Label4 = Rotulo(this, "Label4");
    lblDriverConexao = Rotulo(this, "lblDriverConexao");
    lblDtaComp = Rotulo(this, "lblDtaComp");
    lblVerPrograma = Rotulo(this, "lblVerPrograma");
    lblVersao = Rotulo(this, "lblVersao");
    lblUltimaBuscaScript = Rotulo(this, "lblUltimaBuscaScript");
    for (QLabel *l :
         {lblVersao, lblVerPrograma, lblDtaComp, Label4, lblDriverConexao, lblUltimaBuscaScript})
        textos->addWidget(l);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    textos->addWidget(Button1);
    topo->addLayout(textos);
    layout->addLayout(topo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabBanco = new QWidget;
    tabBanco->setObjectName(QStringLiteral("tabBanco"));
    auto *lb = new QVBoxLayout(tabBanco);
    lb->addWidget(new QLabel(
        QStringLiteral("As alterações de cada versão estão descritas nas notas de alterações."),
        tabBanco));
    btnAlteracoes = new QPushButton(QStringLiteral("Acessar Notas de Alterações"), tabBanco);
    btnAlteracoes->setObjectName(QStringLiteral("btnAlteracoes"));
    btnAlteracoes->setFlat(true);
    lb->addWidget(btnAlteracoes);
    PageControl1->addTab(tabBanco, QStringLiteral("Alterações"));

    tabModulo = new QWidget;
    tabModulo->setObjectName(QStringLiteral("tabModulo"));
    // An in-memory dataset owned by the widget feeds the read-only module table through the data
    // source and model.
    cdsModulos = new TClientDataSet(this);
    cdsModulos->setObjectName(QStringLiteral("cdsModulos"));
    dtsModulos = new TDataSource(this);
    dtsModulos->SetDataSet(cdsModulos);
    grdModulos = new QTableView(tabModulo);
    grdModulos->setObjectName(QStringLiteral("grdModulos"));
    grdModulos->setModel(new TDataSetModel(dtsModulos, grdModulos));
    grdModulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdModulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(tabModulo))->addWidget(grdModulos);
    PageControl1->addTab(tabModulo, QStringLiteral("Módulos"));
    layout->addWidget(PageControl1);

    connect(Button1, &QPushButton::clicked, this, &TFrmSobre::Button1Click);
    connect(btnAlteracoes, &QPushButton::clicked, this, &TFrmSobre::btnAlteracoesClick);
    // Runs last because it shows and hides labels created above.
    FormCreate();
}

TFrmSobre::~TFrmSobre() = default;

void TFrmSobre::FormCreate()
{
    // When both display checks pass, Image1 is hidden and all three other images show.
    if (Aplicacao->MostrarParametrosToyota()) {
        Image1->hide();
        imgToyota->show();
        imgVorn->show();
    }
    if (Aplicacao->OmbrilVW() && Aplicacao->MostrarParametrosVW()) {
        Image1->hide();
        imgVW->show();
    }
}

void TFrmSobre::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only programmatic shows refresh, so restoring a minimized window keeps the current contents.
    if (!event->spontaneous())
        FormShow();
}

void TFrmSobre::FormShow()
{
    lblVerPrograma->setText(QStringLiteral("Programa versão: 5.19"));
    lblVersao->setText(QStringLiteral("Vorn DMS"));
    lblDtaComp->setText(QStringLiteral("Data de compilação: 28/03/2026 - 04:17"));
    lblDriverConexao->setText(QStringLiteral("Driver da conexão: ") + Aplicacao->DriverBanco());

    const QString expressao =
        Aplicacao->BancoDados() == u"ORACLE"
            ? QStringLiteral("TO_CHAR(ULTIMA_BUSCA_SCRIPT, 'DD/MM/YYYY HH24:MI:SS') ULTIMA_BUSCA")
            : QStringLiteral("convert(varchar, ULTIMA_BUSCA_SCRIPT, 103) + ' ' + "
                             "convert(varchar, ULTIMA_BUSCA_SCRIPT, 108) ULTIMA_BUSCA");
    // The query reads the GER_EMPRESA row of company 1, and its text result follows the caption.
    lblUltimaBuscaScript->setText(
        QStringLiteral("Última busca atualização BD: ") +
        dmConexao->ExecutaSQLString(QStringLiteral("select ") + expressao +
                                    QStringLiteral(" from GER_EMPRESA ") +
                                    QStringLiteral(" where EMPRESA = 1")));

    Label4->setText(QStringLiteral("Aplicativo 3 camadas"));
    // Each show returns to the changes tab.
    PageControl1->setCurrentWidget(tabBanco);
    // Cleared before loading so repeated shows do not pile up duplicate rows.
    LimpaModulos();
    CarregaVersoesModulos();
    if (Aplicacao->MostrarParametrosToyota())
        lblVersao->setText(QStringLiteral("Vorn DMS"));
}

void TFrmSobre::LimpaModulos()
{
    cdsModulos->Close();
    // Field definitions are rebuilt from scratch as three string fields of 20 characters, then an
    // empty dataset is created.
    cdsModulos->FieldDefs().Clear();
    for (const char *campo : {"MODULO", "VERSAO", "DTA_BUILD"})
        cdsModulos->FieldDefs().Add(QLatin1String(campo), ftString, 20);
    cdsModulos->CreateDataSet();
}

void TFrmSobre::CarregaVersoesModulos()
{
    for (const QString &modulo : Modulos()) {
        QString versao, build;
        const QString arquivo = ArquivoDoModulo(modulo);
        // A module that is not found keeps empty version and build texts; one found without the
        // VersaoModulo export, or one that fails to load, shows ND.
        if (!arquivo.isEmpty()) {
            // The library stays loaded: nothing unloads it here.
            QLibrary biblioteca(arquivo);
            auto funcao = reinterpret_cast<TVersaoModulo>(biblioteca.resolve("VersaoModulo"));
            if (funcao) {
                // Zero-filled buffers make any text the function leaves unwritten read as empty;
                // fromUtf8 stops at the first NUL, and the second text is ignored.
                QByteArray v(kTamanhoTexto, '\0'), s(kTamanhoTexto, '\0'), b(kTamanhoTexto, '\0');
                funcao(v.data(), s.data(), b.data(), kTamanhoTexto);
                versao = QString::fromUtf8(v.constData());
                build = QString::fromUtf8(b.constData());
            } else {
                versao = build = QStringLiteral("ND");
            }
        }
        // Each module gets one row, whether it was found or not.
        cdsModulos->Append();
        cdsModulos->FieldByName(QStringLiteral("MODULO"))
            ->SetAsString(modulo + QStringLiteral(".dll"));
        cdsModulos->FieldByName(QStringLiteral("VERSAO"))->SetAsString(versao);
        cdsModulos->FieldByName(QStringLiteral("DTA_BUILD"))->SetAsString(build);
        cdsModulos->Post();
    }
    // Leaves the grid cursor on the first module.
    cdsModulos->First();
}

void TFrmSobre::Button1Click()
{
    // Hosted in an MDI sub-window, the frame is closed rather than only this widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void TFrmSobre::btnAlteracoesClick()
{
    const QString endereco = EnderecoNotasAlteracoes();
    // xdg-open hands the address to the desktop's default handler; the address is passed as its
    // single argument.
    TNavegador::Atual().Abre(QStringLiteral("xdg-open"), endereco, {endereco});
}

void TFrmSobre::closeEvent(QCloseEvent *event)
{
    // The frame made this window's sub-window free itself on close, so
    // the next 999000 makes a new box.
    cdsModulos->Close();
    QWidget::closeEvent(event);
}
