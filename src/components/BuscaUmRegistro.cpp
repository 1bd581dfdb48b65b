/*
 * A record picker dialog that its caller drives in a set order. CriaCampos and CriaCamposDetalhe
 * declare fields, grid columns and the SQL column each field reads, CriaDataSet builds the
 * datasets, and CriaIndice sets the key and joins the statement pieces into the search. Consulta
 * runs that search, with the typed text put in by Formata, through dmConexao's cdsAux and copies
 * the mapped columns into cdsConsRegistro; the detail rows, which each scroll filters by
 * CamposChave, go into cdsConsDetalhe. Rows are ticked in Sel in multiple selection, or copied
 * into cdsSelecionado with EscolhaSelecao. FinalizaSelecao restores the starting state.
 */
#include "BuscaUmRegistro.h"

#include "FindRegistro.h"
#include "SqlQuote.h"
#include "TApplication.h"
#include "TDataSetModel.h"
#include "TField.h"
#include "TcxGridDBColumn.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "UAplicacao.h"
#include "ValueConv.h"
#include "cxDBGridTrevask.h"
#include "udmConexao.h"

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBuscaUmRegistro *frmBuscaUmRegistro = nullptr;

namespace
{

// Name of the boolean tick field in cdsConsRegistro and of columnCheck's field; CriaCampos adds it
// first, only in multiple selection without EscolhaSelecao.
const QLatin1String kSel("Sel");

// Posts only a pending edit or insert; in any other state nothing is done.
void Posta(TDataSet &dados)
{
    if (dados.State() == dsEdit || dados.State() == dsInsert)
        dados.Post();
}

// Creates the grid into saida, with one table view named visao shown at a level named visao +
// "Nivel", and fills pai with it through a margin-less layout; returns the view.
TcxGridDBTableView *CriaGrade(QWidget *pai, const QString &grade, const QString &visao,
                              TcxDBGridTrevask *&saida)
{
    saida = new TcxDBGridTrevask(pai);
    saida->setObjectName(grade);
    // The columns are the caller's, made for each use.
    saida->RestauraConfig = false;
    auto *v = saida->CreateView<TcxGridDBTableView>(visao);
    saida->Levels()->Add(visao + QStringLiteral("Nivel"))->SetGridView(v);
    auto *layout = new QVBoxLayout(pai);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(saida);
    return v;
}

// Used for the selected and detail grids, which only display rows.
void SomenteLeitura(TcxGridDBTableView *v)
{
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsSelection.CellSelect = false;
    v->ApplyOptions();
}

// Rows of a query result under the fields of a dataset: each field with a
// source entry ("field;column") takes that column's value, converted to its
// type; the others stay null.
TDataPacket Copia(TDataPacket &&origem, TDataSet &destino, const TStringLista &entradas)
{
    // The result's fields copy destino's in order, with name, type and size; de maps each
    // destination field index to its source column, or -1 for none.
    TDataPacket p;
    std::vector<int> de(size_t(destino.FieldCount()), -1);
    for (int i = 0; i < destino.FieldCount(); ++i) {
        const TField *f = destino.Fields(i);
        TDataPacket::Field c;
        c.Name = f->FieldName();
        c.DataType = f->DataType();
        c.Size = f->Size();
        p.Fields << c;
    }
    for (int e = 0; e < entradas.Count(); ++e) {
        const QString entrada = entradas.Strings(e);
        // The destination name is what comes before the first ';'. An entry without ';' gives
        // indexOf -1, so left(-1) and mid(0) both return the whole text: "NOME" maps field NOME to
        // column NOME.
        const qsizetype ponto = entrada.indexOf(u';');
        const TField *f = destino.FindField(entrada.left(ponto));
        // Entries that name no field of destino are skipped.
        if (f)
            de[size_t(f->Index())] = origem.FieldIndex(entrada.mid(ponto + 1));
    }
    p.Rows.reserve(origem.Rows.size());
    for (TDataPacket::Row &r : origem.Rows) {
        TDataPacket::Row n;
        n.Values.resize(de.size());
        for (size_t i = 0; i < de.size(); ++i) {
            // A field left at -1 keeps the default QVariant, the null the comment above speaks of.
            if (de[i] < 0)
                continue;
            // The value is moved out of the source row, so origem is consumed.
            QVariant v = std::move(r.Values[size_t(de[i])]);
            const TValueKind alvo = ValueKindOf(p.Fields[int(i)].DataType);
            // Only valid values whose kinds differ are converted: an integer column under a string
            // field goes through ValueConv::ToKind, and a null stays invalid.
            if (v.isValid() && ValueKindOf(origem.Fields[de[i]].DataType) != alvo)
                v = ValueConv::ToKind(v, alvo);
            n.Values[i] = std::move(v);
        }
        p.Rows.push_back(std::move(n));
    }
    return p;
}

} // namespace

// Splits on ';' as well as ',', trims each item, strips any number of leading and trailing single
// quotes and drops empty items: "'10', '12';;13" gives 10, 12 and 13.
QStringList ItensLista(const QString &lista)
{
    QStringList itens;
    QString l = lista;
    l.replace(u';', u',');
    for (QString item : l.split(u',')) {
        item = item.trimmed();
        while (item.startsWith(u'\''))
            item.remove(0, 1);
        while (item.endsWith(u'\''))
            item.chop(1);
        item = item.trimmed();
        if (!item.isEmpty())
            itens << item;
    }
    return itens;
}

TfrmBuscaUmRegistro::TfrmBuscaUmRegistro(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("frmBuscaUmRegistro"));
    setWindowTitle(QStringLiteral("Selecione um registro"));
    resize(631, 623);

    pnlSELECAO = new QWidget(this);
    pnlSELECAO->setObjectName(QStringLiteral("pnlSELECAO"));
    lblCampoBusca = new QLabel(QStringLiteral("Seleciona"), pnlSELECAO);
    edtSeleciona = new QLineEdit(pnlSELECAO);
    edtSeleciona->setObjectName(QStringLiteral("edtSeleciona"));
    // The filter catches Enter in the search edit (see eventFilter).
    edtSeleciona->installEventFilter(this);
    SpdBuscaCli = new QToolButton(pnlSELECAO);
    SpdBuscaCli->setObjectName(QStringLiteral("SpdBuscaCli"));
    SpdBuscaCli->setToolTip(QStringLiteral("Selecionar cliente através do filtro"));
    // Enabled by edtSelecionaChange once the search text is not blank.
    SpdBuscaCli->setEnabled(false);
    auto *selecao = new QHBoxLayout(pnlSELECAO);
    selecao->addWidget(lblCampoBusca);
    selecao->addWidget(edtSeleciona, 1);
    selecao->addWidget(SpdBuscaCli);
    // Hidden until FormShow finds a CampoBUSCA to search on.
    pnlSELECAO->hide();

    pnlConsulta = new QWidget(this);
    cxgrdtvConsulta = CriaGrade(pnlConsulta, QStringLiteral("cxdbgrdtrevaskConsulta"),
                                QStringLiteral("cxgrdtvConsulta"), cxdbgrdtrevaskConsulta);
    cxgrdtvConsulta->FindPanel.DisplayMode = fpdmAlways;
    cxgrdtvConsulta->FilterRow.Visible = true;
    cxgrdtvConsulta->OptionsCustomize.ColumnFiltering = false;
    cxgrdtvConsulta->OptionsData.Inserting = false;
    cxgrdtvConsulta->OptionsData.Deleting = false;
    cxgrdtvConsulta->ApplyOptions();
    // The tick column is made once here and survives FinalizaSelecao; FormShow shows it only in
    // multiple selection.
    columnCheck = cxgrdtvConsulta->CreateColumn(QStringLiteral("columnCheck"));
    columnCheck->SetCaption(QStringLiteral("Sel."));
    columnCheck->SetFieldName(kSel);
    columnCheck->SetWidth(34);
    pnlSelecionado = new QWidget(this);
    cxgrdSelecionado = CriaGrade(pnlSelecionado, QStringLiteral("cxdbgrdtrevaskSelecionado"),
                                 QStringLiteral("cxgrdSelecionado"), cxdbgrdtrevaskSelecionado);
    SomenteLeitura(cxgrdSelecionado);
    pnlSelecionado->hide();
    pnlDetalhe = new QWidget(this);
    cxgrdDetalhe = CriaGrade(pnlDetalhe, QStringLiteral("cxdbgrdtrevaskDetalhe"),
                             QStringLiteral("cxgrdDetalhe"), cxdbgrdtrevaskDetalhe);
    SomenteLeitura(cxgrdDetalhe);
    pnlDetalhe->hide();

    PanelBotoes = new QWidget(this);
    pnlButtons = new QWidget(PanelBotoes);
    btnSelecionar = new QPushButton(QStringLiteral("Seleciona"), pnlButtons);
    btnSelecionar->setEnabled(false);
    btnRemover = new QPushButton(QStringLiteral("Remove"), pnlButtons);
    btnSelTodos = new QPushButton(QStringLiteral("Seleciona Todos"), pnlButtons);
    btnSelTodos->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Remove Todos"), pnlButtons);
    auto *linha = new QHBoxLayout(pnlButtons);
    linha->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnSelecionar, btnRemover, btnSelTodos, BitBtn2})
        linha->addWidget(b);
    PanelBotoes->setMinimumHeight(30);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnMarcaTodos = new QPushButton(QStringLiteral("&Todos"), this);
    btnMarcaTodos->setToolTip(QStringLiteral("Marca Todos os Itens"));
    btnNenhum = new QPushButton(QStringLiteral("&Nenhum"), this);
    btnNenhum->setToolTip(QStringLiteral("Desmarca Todos os Itens"));
    barMsg = new QStatusBar(this);
    // Enter in the search edit searches; no button takes it as default.
    for (QPushButton *b : {btnOk, btnCancel, btnMarcaTodos, btnNenhum, btnSelecionar, btnRemover,
                           btnSelTodos, BitBtn2})
        b->setAutoDefault(false);

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(btnMarcaTodos);
    baixo->addWidget(btnNenhum);
    baixo->addStretch();
    baixo->addWidget(btnOk);
    baixo->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlSELECAO);
    layout->addWidget(pnlConsulta, 1);
    layout->addWidget(PanelBotoes);
    layout->addWidget(pnlSelecionado, 1);
    layout->addWidget(pnlDetalhe, 1);
    layout->addLayout(baixo);
    layout->addWidget(barMsg);

    // Every handler bound here runs inside GuardEvent, as do the window's other connections.
    const auto liga = [this](QAbstractButton *b, void (TfrmBuscaUmRegistro::*f)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, f] { GuardEvent([&] { (this->*f)(); }); });
    };
    liga(SpdBuscaCli, &TfrmBuscaUmRegistro::SpdBuscaCliClick);
    liga(btnSelecionar, &TfrmBuscaUmRegistro::btnSelecionarClick);
    liga(btnSelTodos, &TfrmBuscaUmRegistro::btnSelTodosClick);
    liga(btnRemover, &TfrmBuscaUmRegistro::btnRemoverClick);
    liga(BitBtn2, &TfrmBuscaUmRegistro::BitBtn2Click);
    liga(btnMarcaTodos, &TfrmBuscaUmRegistro::btnMarcaTodosClick);
    liga(btnNenhum, &TfrmBuscaUmRegistro::btnNenhumClick);
    // accept and reject end in done, which this class overrides to do nothing while rows are being
    // collected.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSeleciona, &QLineEdit::textChanged, this,
            [this] { GuardEvent([this] { edtSelecionaChange(); }); });

    cdsConsRegistro.SetName(QStringLiteral("cdsConsRegistro"));
    cdsSelecionado.SetName(QStringLiteral("cdsSelecionado"));
    cdsConsDetalhe.SetName(QStringLiteral("cdsConsDetalhe"));
    for (TDataSet *d :
         {static_cast<TDataSet *>(&cdsConsRegistro), static_cast<TDataSet *>(&cdsSelecionado),
          static_cast<TDataSet *>(&cdsConsDetalhe)})
        d->SetLogChanges(false);
    dtsConsRegistro.SetDataSet(&cdsConsRegistro);
    dtsSelecionado.SetDataSet(&cdsSelecionado);
    dtsConDetalhe.SetDataSet(&cdsConsDetalhe);
    // Each scroll of the search rows refilters the detail rows.
    cdsConsRegistro.AfterScroll = [this](TDataSet *) { cdsConsRegistroAfterScroll(); };
    // The views are bound to their sources once, for the window's life.
    cxgrdtvConsulta->SetDataSource(&dtsConsRegistro);
    cxgrdSelecionado->SetDataSource(&dtsSelecionado);
    cxgrdDetalhe->SetDataSource(&dtsConDetalhe);
    // Any data change in the search grid's model, such as toggling a tick, posts the pending edit
    // at once.
    connect(cxgrdtvConsulta->Model(), &QAbstractItemModel::dataChanged, this,
            [this] { GuardEvent([this] { columnCheckPropertiesChange(); }); });
    FormCreate();
}

TfrmBuscaUmRegistro::~TfrmBuscaUmRegistro()
{
    // The hook captures this, so it is removed here, before the member datasets are destroyed.
    cdsConsRegistro.AfterScroll = nullptr;
}

void TfrmBuscaUmRegistro::FormCreate()
{
    EstadoInicial();
    // Each picker opens a little further down and right than the last.
    if (Aplicacao)
        Aplicacao->SetPosicaoForm(Aplicacao->PosicaoForm() + 30);
}

// Resets what a caller sets before each use; cdsSelecionado and TemDetalhes are not touched here,
// and FinalizaSelecao handles those.
void TfrmBuscaUmRegistro::EstadoInicial()
{
    cdsConsRegistro.Close();
    cdsConsRegistro.FieldDefs().Clear();
    cdsConsDetalhe.Close();
    cdsConsDetalhe.FieldDefs().Clear();
    m_titulos = std::make_unique<TStringLista>();
    // m_titulos takes the captions of the columns present at this moment.
    for (int i = 0; i < cxgrdtvConsulta->ColumnCount(); ++i)
        m_titulos->Add(cxgrdtvConsulta->Columns(i)->Caption());
    m_camposSQL = std::make_unique<TStringLista>();
    m_camposDetalhe = std::make_unique<TStringLista>();
    SelecaoMultipla = false;
    EscolhaSelecao = false;
    PermiteSelTodos = false;
    VAbrirOrdenada = false;
    LinhaSELECT.clear();
    LinhaSELECT_Detalhe.clear();
    LinhaJOIN.clear();
    LinhaORDEM.clear();
    CampoBUSCA.clear();
    // Counts of the columns added by CriaCampos and CriaCamposDetalhe.
    m_posConsulta = m_posSelecionado = m_posDetalhe = 0;
}

void TfrmBuscaUmRegistro::CriaCampos(const QString &TNome, TFieldType TTipo,
                                     const QString &TCampoSQL, int TTamanho)
{
    // Sel goes in only while the definitions are still empty, so SelecaoMultipla and
    // EscolhaSelecao must be set before the first CriaCampos call for Sel to become field 0.
    if (SelecaoMultipla && cdsConsRegistro.FieldDefs().Count() == 0 && !EscolhaSelecao)
        cdsConsRegistro.FieldDefs().Add(kSel, ftBoolean);
    cdsConsRegistro.FieldDefs().Add(TNome, TTipo, TTamanho);
    if (EscolhaSelecao) {
        cdsSelecionado.FieldDefs().Add(TNome, TTipo, TTamanho);
        TcxGridDBColumn *c = cxgrdSelecionado->CreateColumn();
        c->SetCaption(TNome);
        c->SetFieldName(TNome);
        ++m_posSelecionado;
    }
    TcxGridDBColumn *c = cxgrdtvConsulta->CreateColumn();
    c->SetCaption(TNome);
    c->SetFieldName(TNome);
    ++m_posConsulta;
    // A field given no SQL column gets no entry: Consulta leaves it null and Coleta does not copy
    // it.
    if (!TCampoSQL.isEmpty())
        m_camposSQL->Add(TNome + u';' + TCampoSQL);
}

void TfrmBuscaUmRegistro::CriaCamposDetalhe(const QString &TNome, TFieldType TTipo,
                                            const QString &TCampoSQL, int TTamanho)
{
    cdsConsDetalhe.FieldDefs().Add(TNome, TTipo, TTamanho);
    TcxGridDBColumn *c = cxgrdDetalhe->CreateColumn();
    c->SetCaption(TNome);
    c->SetFieldName(TNome);
    ++m_posDetalhe;
    if (!TCampoSQL.isEmpty())
        m_camposDetalhe->Add(TNome + u';' + TCampoSQL);
}

// Must follow the CriaCampos calls. Recreating cdsConsRegistro drops earlier rows, but
// cdsSelecionado is created only when inactive, so rows already collected survive a new search.
void TfrmBuscaUmRegistro::CriaDataSet()
{
    cdsConsRegistro.Close();
    cdsConsRegistro.CreateDataSet();
    if (TemDetalhes) {
        cdsConsDetalhe.Close();
        cdsConsDetalhe.CreateDataSet();
    }
    if (EscolhaSelecao && !cdsSelecionado.Active())
        cdsSelecionado.CreateDataSet();
    // A new search starts with an empty key list and an empty selection text.
    ListaCamposChave = std::make_unique<TStringLista>();
    SelecaoString.clear();
}

void TfrmBuscaUmRegistro::CriaIndice(const QString &TIndice)
{
    // TIndice lists the key fields separated by ';', the form in which Coleta splits it.
    const TIndexOptions opcoes(ixPrimary | ixUnique);
    cdsConsRegistro.IndexDefs().Clear();
    cdsConsRegistro.IndexDefs().Add(QStringLiteral("IDX_PRIMARIO"), TIndice, opcoes);
    if (!cdsConsRegistro.Active())
        cdsConsRegistro.CreateDataSet();
    if (TemDetalhes && !cdsConsDetalhe.Active())
        cdsConsDetalhe.CreateDataSet();
    if (EscolhaSelecao) {
        cdsSelecionado.IndexDefs().Clear();
        cdsSelecionado.IndexDefs().Add(QStringLiteral("IDX_PRIMARIO"), TIndice, opcoes);
        if (!cdsSelecionado.Active())
            cdsSelecionado.CreateDataSet();
    }
    // The search is the caller's pieces joined with no separators added. With LinhaSELECT "SELECT
    // * FROM CLI", no join and CampoBUSCA "NOME", it becomes "SELECT * FROM CLI WHERE NOME LIKE
    // '%s'". With a join the condition is added with AND, so the join text must carry the WHERE
    // itself. Without LinhaSELECT, m_busca keeps its previous value.
    if (!LinhaSELECT.isEmpty()) {
        m_busca = LinhaSELECT;
        if (!LinhaJOIN.isEmpty())
            m_busca += LinhaJOIN;
        if (!CampoBUSCA.isEmpty())
            m_busca +=
                (LinhaJOIN.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral("   AND ")) +
                CampoBUSCA + QStringLiteral(" LIKE '%s'");
        if (!LinhaORDEM.isEmpty())
            m_busca += LinhaORDEM;
    }
    m_indice = TIndice;
}

// "%s" takes the typed text followed by "%" with its quotes doubled (the
// statement puts it between quotes); "%%" stands for "%".
QString TfrmBuscaUmRegistro::Formata(const QString &texto) const
{
    // Example: typed D'AVILA gives the literal 'D''AVILA%', and without its outer quotes D''AVILA%
    // replaces %s, so '%s' becomes 'D''AVILA%'. A '%' followed by anything else, or at the end, is
    // copied unchanged.
    const QString literal = QuotedStr(texto + u'%');
    const QString valor = literal.mid(1, literal.size() - 2);
    QString r;
    for (qsizetype i = 0; i < m_busca.size(); ++i) {
        const QChar c = m_busca.at(i);
        if (c == u'%' && i + 1 < m_busca.size()) {
            const QChar d = m_busca.at(i + 1);
            if (d == u'%' || d == u's') {
                r += d == u'%' ? QString(u'%') : valor;
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

void TfrmBuscaUmRegistro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for run FormShow, not those the window system sends.
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TfrmBuscaUmRegistro::FormShow()
{
    // Captions are read again here, since CriaCampos adds columns after EstadoInicial first read
    // them.
    m_titulos->Clear();
    for (int i = 0; i < cxgrdtvConsulta->ColumnCount(); ++i)
        m_titulos->Add(cxgrdtvConsulta->Columns(i)->Caption());
    // A search field forces single selection, and this comes before the lines that show or hide
    // the multiple-selection controls.
    if (!CampoBUSCA.isEmpty())
        SelecaoMultipla = false;
    // The mark-all buttons and the tick column appear only in multiple selection, where
    // PanelBotoes with its per-row buttons is hidden.
    btnMarcaTodos->setVisible(SelecaoMultipla);
    btnNenhum->setVisible(SelecaoMultipla);
    columnCheck->SetVisible(SelecaoMultipla);
    PanelBotoes->setVisible(!SelecaoMultipla);
    if (TemDetalhes) {
        pnlDetalhe->show();
        pnlSelecionado->hide();
    }
    // With a search field the user types and searches; without one the rows are fetched at once.
    if (!LinhaSELECT.isEmpty()) {
        if (!CampoBUSCA.isEmpty()) {
            pnlSELECAO->show();
            edtSeleciona->setFocus();
        } else {
            Consulta();
        }
    }
    // This runs after the detail block, so with both EscolhaSelecao and TemDetalhes set, the
    // selected-rows panel is the one shown.
    if (EscolhaSelecao) {
        pnlDetalhe->hide();
        pnlSelecionado->show();
        // pnlButtons gets a fixed width, the wider one when the select-all and remove-all buttons
        // are shown, and is centred in PanelBotoes.
        pnlButtons->setFixedWidth(PermiteSelTodos ? 441 : 210);
        btnSelTodos->setVisible(PermiteSelTodos);
        BitBtn2->setVisible(PermiteSelTodos);
        pnlButtons->move((PanelBotoes->width() - pnlButtons->width()) / 2, 0);
    }
    // Rows a caller filled itself may have a null Sel; each of those is set to false.
    if (SelecaoMultipla && cdsConsRegistro.Active()) {
        cdsConsRegistro.DisableControls();
        TField *sel = cdsConsRegistro.FieldByName(kSel);
        for (cdsConsRegistro.First(); !cdsConsRegistro.Eof(); cdsConsRegistro.Next())
            if (sel->IsNull()) {
                cdsConsRegistro.Edit();
                sel->SetAsBoolean(false);
                Posta(cdsConsRegistro);
            }
        cdsConsRegistro.EnableControls();
    }
    if (cdsConsRegistro.Active()) {
        SoMarcaEditavel();
        cdsConsRegistro.First();
    }
    // Centres the window on its screen's available area.
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmBuscaUmRegistro::SpdBuscaCliClick()
{
    Consulta();
}

void TfrmBuscaUmRegistro::Consulta()
{
    cdsConsRegistro.DisableControls();
    cdsConsDetalhe.DisableControls();
    // Retoma re-enables both datasets on every way out, including the empty-result return and any
    // exception.
    struct Retoma {
        TDataSet &a, &b;
        ~Retoma()
        {
            a.EnableControls();
            b.EnableControls();
        }
    } retoma{cdsConsRegistro, cdsConsDetalhe};
    // CriaDataSet empties the previous rows before the new search.
    CriaDataSet();
    TClientDataSet *aux = dmConexao->cdsAux;
    aux->Close();
    aux->SetCommandText(Formata(edtSeleciona->text()));
    aux->Open();
    // No rows: a warning is shown, and cdsConsRegistro stays open and empty with the buttons
    // unchanged.
    if (aux->IsEmpty()) {
        MensagemDialogo(QStringLiteral("Nenhum registro foi encontrado para as opções informadas."),
                        mtWarning, TMsgDlgButtons(mbOK), 0);
        return;
    }
    // The packet is taken from cdsAux and then consumed by Copia.
    TDataPacket origem = aux->TakeData();
    // Pre-ticked rows: the text of NomeCampoSelecionados is one of the
    // items of CamposSelecionados.
    std::vector<bool> marcadas(origem.Rows.size(), false);
    // Example: with CamposSelecionados "'10','12'", a row whose NomeCampoSelecionados column is 12
    // gives the text "12", which is in the list, so the row starts ticked.
    const int marcador = origem.FieldIndex(NomeCampoSelecionados);
    if (SelecaoMultipla && marcador >= 0 && !CamposSelecionados.isEmpty()) {
        const QStringList itens = ItensLista(CamposSelecionados);
        for (size_t i = 0; i < origem.Rows.size(); ++i) {
            const QVariant &v = origem.Rows[i].Values[size_t(marcador)];
            marcadas[i] = v.isValid() && itens.contains(ValueConv::ToText(v));
        }
    }
    TDataPacket linhas = Copia(std::move(origem), cdsConsRegistro, *m_camposSQL);
    // Sel has no source entry, so Copia leaves it null; the ticks are written into the packet
    // afterwards.
    const int sel = cdsConsRegistro.FieldDefs().IndexOf(kSel);
    if (sel >= 0)
        for (size_t i = 0; i < linhas.Rows.size(); ++i)
            if (marcadas[i])
                linhas.Rows[i].Values[size_t(sel)] = true;
    cdsConsRegistro.SetData(std::move(linhas));
    cdsConsRegistro.First();
    btnSelecionar->setEnabled(true);
    btnSelTodos->setEnabled(true);
    // The detail statement runs once, unfiltered and without the search text;
    // cdsConsRegistroAfterScroll then narrows it to the current row.
    if (TemDetalhes) {
        aux->Close();
        aux->SetCommandText(LinhaSELECT_Detalhe);
        aux->Open();
        cdsConsDetalhe.SetData(Copia(aux->TakeData(), cdsConsDetalhe, *m_camposDetalhe));
        cdsConsRegistroAfterScroll();
    }
    SoMarcaEditavel();
}

// In the grid only the tick column is edited, and only in multiple
// selection. Run on show as well as after each search, because a caller
// may fill the rows itself and never search.
void TfrmBuscaUmRegistro::SoMarcaEditavel()
{
    for (int i = 0; i < cdsConsRegistro.FieldCount(); ++i) {
        TField *f = cdsConsRegistro.Fields(i);
        f->SetReadOnly(!(SelecaoMultipla && f->FieldName() == kSel));
    }
}

void TfrmBuscaUmRegistro::edtSelecionaChange()
{
    // Text made only of spaces counts as blank and disables the search button.
    SpdBuscaCli->setEnabled(!edtSeleciona->text().trimmed().isEmpty());
}

bool TfrmBuscaUmRegistro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSeleciona && event->type() == QEvent::KeyPress) {
        // Enter in the search edit is always consumed. It triggers the search only while the
        // search panel is shown, the text is not blank and the edit has focus, and click() goes
        // through the same handler as the mouse.
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (pnlSELECAO->isVisible() && !edtSeleciona->text().trimmed().isEmpty() &&
                edtSeleciona->hasFocus())
                SpdBuscaCli->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the current search row into cdsSelecionado unless a row with the same key is already
// there.
void TfrmBuscaUmRegistro::Coleta()
{
    if (!cdsConsRegistro.Active() || cdsConsRegistro.IsEmpty() || !cdsSelecionado.Active())
        return;
    // The key "EMPRESA;CODIGO" looks up a list of two values, while a single key field passes its
    // value alone. Without an index every call appends, so repeats are possible.
    if (!m_indice.isEmpty()) {
        QVariantList chave;
        for (const QString &campo : m_indice.split(u';'))
            chave << cdsConsRegistro.FieldByName(campo)->Value();
        const QVariant valores = chave.size() == 1 ? chave.constFirst() : QVariant(chave);
        if (cdsSelecionado.Locate(m_indice, valores))
            return;
    }
    cdsSelecionado.Append();
    // Only fields that have an SQL entry and also exist in cdsSelecionado are copied.
    for (int e = 0; e < m_camposSQL->Count(); ++e) {
        const QString campo = m_camposSQL->Strings(e).section(u';', 0, 0);
        if (TField *destino = cdsSelecionado.FindField(campo))
            destino->SetValue(cdsConsRegistro.FieldByName(campo)->Value());
    }
    cdsSelecionado.Post();
}

void TfrmBuscaUmRegistro::btnSelecionarClick()
{
    Coleta();
}

void TfrmBuscaUmRegistro::btnSelTodosClick()
{
    const int linhas = cdsConsRegistro.Active() ? cdsConsRegistro.RecordCount() : 0;
    // Confirmation is asked from 100 rows up; answering No leaves everything as it was.
    if (linhas > 99 &&
        MensagemDialogo(QStringLiteral("A Consulta atual tem %1 registros. Selecionar todos eles é "
                                       "uma operação que pode ser demorada.\r\nContinuar mesmo "
                                       "assim?")
                            .arg(linhas),
                        mtWarning, TMsgDlgButtons(mbYes | mbNo), 0) == mrNo)
        return;
    // The window takes no input until every row is collected; it keeps
    // painting meanwhile.
    setEnabled(false);
    m_coletando = true;
    // Reabilita clears m_coletando and re-enables the window on every way out, exceptions
    // included.
    struct Reabilita {
        TfrmBuscaUmRegistro *w;
        ~Reabilita()
        {
            w->m_coletando = false;
            w->setEnabled(true);
        }
    } reabilita{this};
    for (cdsConsRegistro.First(); !cdsConsRegistro.Eof(); cdsConsRegistro.Next()) {
        Coleta();
        // Events other than user input are handled between rows, which is why closeEvent and done
        // check m_coletando.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TfrmBuscaUmRegistro::closeEvent(QCloseEvent *event)
{
    // While rows are being collected, a close request is ignored and the loop continues.
    if (m_coletando)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TfrmBuscaUmRegistro::done(int r)
{
    // While rows are being collected, accept and reject do nothing and the dialog stays open.
    if (!m_coletando)
        QDialog::done(r);
}

void TfrmBuscaUmRegistro::btnRemoverClick()
{
    // Removes the current row of the selected grid.
    if (cdsSelecionado.Active() && !cdsSelecionado.IsEmpty())
        cdsSelecionado.Delete();
}

void TfrmBuscaUmRegistro::BitBtn2Click()
{
    if (cdsSelecionado.Active())
        cdsSelecionado.EmptyDataSet();
}

void TfrmBuscaUmRegistro::btnMarcaTodosClick()
{
    MarcaRegistrosGrade(cxgrdtvConsulta, cdsConsRegistro, true);
}

void TfrmBuscaUmRegistro::btnNenhumClick()
{
    MarcaRegistrosGrade(cxgrdtvConsulta, cdsConsRegistro, false);
}

void TfrmBuscaUmRegistro::columnCheckPropertiesChange()
{
    // Posts a tick as soon as it changes, so the change is in the dataset before the cursor moves.
    if (cdsConsRegistro.State() == dsEdit && cdsConsRegistro.Modified())
        cdsConsRegistro.Post();
}

void TfrmBuscaUmRegistro::cdsConsRegistroAfterScroll()
{
    if (!TemDetalhes || !cdsConsDetalhe.Active())
        return;
    // The filter is cleared first, so with no current master row every detail row shows.
    cdsConsDetalhe.SetFiltered(false);
    cdsConsDetalhe.SetFilter(QString());
    if (!cdsConsRegistro.Active() || cdsConsRegistro.IsEmpty())
        return;
    // Example: CamposChave "EMPRESA,CODIGO" with integer EMPRESA 1 and text CODIGO A7 gives
    // "EMPRESA = 1 AND CODIGO = 'A7'". Names match case-insensitively and follow cdsConsRegistro's
    // field order, and when no field matches, the detail is left unfiltered.
    const QStringList chaves = ItensLista(CamposChave);
    QStringList condicoes;
    for (int i = 0; i < cdsConsRegistro.FieldCount(); ++i) {
        const TField *f = cdsConsRegistro.Fields(i);
        if (!chaves.contains(f->FieldName(), Qt::CaseInsensitive))
            continue;
        const bool inteiro = ValueKindOf(f->DataType()) == TValueKind::Int32 ||
                             ValueKindOf(f->DataType()) == TValueKind::Int64;
        condicoes << f->FieldName() + QStringLiteral(" = ") +
                         (inteiro ? QString::number(f->AsLargeInt()) : QuotedStr(f->AsString()));
    }
    const QString filtro = condicoes.join(QStringLiteral(" AND "));
    cdsConsDetalhe.SetFilter(filtro);
    cdsConsDetalhe.SetFiltered(!filtro.isEmpty());
}

void TfrmBuscaUmRegistro::SelecionaRegistros(const QString &RegSelecionados)
{
    // Works on the key list and the selection text that CriaDataSet resets.
    SelecionaRegistrosTexto(cdsConsRegistro, ListaCamposChave.get(), SelecaoString,
                            RegSelecionados);
}

void TfrmBuscaUmRegistro::FinalizaSelecao()
{
    // The datasets are closed before their columns and definitions are removed.
    cdsConsRegistro.Close();
    cdsConsDetalhe.Close();
    cdsSelecionado.Close();
    // A caller may keep the window for its next selection: it is left as a
    // new one, without the fields, columns, statements and choices of this
    // one, and its lists start empty again.
    for (TcxGridDBTableView *v : {cxgrdtvConsulta, cxgrdSelecionado, cxgrdDetalhe})
        for (int i = v->ColumnCount() - 1; i >= 0; --i)
            if (v->Columns(i) != columnCheck)
                v->DeleteColumn(v->Columns(i));
    // EstadoInicial leaves cdsSelecionado's definitions alone, so they are cleared here.
    cdsSelecionado.FieldDefs().Clear();
    for (TDataSet *d :
         {static_cast<TDataSet *>(&cdsConsRegistro), static_cast<TDataSet *>(&cdsSelecionado),
          static_cast<TDataSet *>(&cdsConsDetalhe)})
        d->IndexDefs().Clear();
    cdsConsDetalhe.SetFiltered(false);
    cdsConsDetalhe.SetFilter(QString());
    cxgrdtvConsulta->SetFindText(QString());
    // EstadoInicial runs after the columns are gone, so m_titulos holds only the tick column's
    // caption.
    EstadoInicial();
    TemDetalhes = false;
    CamposSelecionados.clear();
    NomeCampoSelecionados.clear();
    CamposChave.clear();
    SelecaoString.clear();
    ListaCamposChave.reset();
    m_indice.clear();
    m_busca.clear();
    edtSeleciona->clear();
    pnlSELECAO->hide();
    pnlSelecionado->hide();
    pnlDetalhe->hide();
    btnSelecionar->setEnabled(false);
    btnSelTodos->setEnabled(false);
    // Undoes the fixed width that FormShow set for EscolhaSelecao.
    pnlButtons->setMinimumWidth(0);
    pnlButtons->setMaximumWidth(QWIDGETSIZE_MAX);
    btnSelTodos->show();
    BitBtn2->show();
}
