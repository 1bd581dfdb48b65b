#include "FindRegistro.h"

#include "FiltroInativo.h"
#include "TApplication.h"
#include "TDataSetModel.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TcxGridDBColumn.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "cxDBGridTrevask.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace
{

// Name of the boolean tick field; the field definition, the grid column and every marking routine
// use this one name.
const QLatin1String kSel("Sel");

// The grid's check box posts its row as soon as it changes (through the
// model's signal), which may already have happened when the code that
// edited the row comes to post it.
void Posta(TDataSet &dados)
{
    if (dados.State() == dsEdit || dados.State() == dsInsert)
        dados.Post();
}

} // namespace

TfrmFindRegistro::TfrmFindRegistro(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("frmFindRegistro"));
    setWindowTitle(QStringLiteral("Selecione um registro"));
    resize(411, 431);

    cxdbgrdtrevaskConsulta = new TcxDBGridTrevask(this);
    cxdbgrdtrevaskConsulta->setObjectName(QStringLiteral("cxdbgrdtrevaskConsulta"));
    // The columns are made for each search, so a stored layout has nothing
    // to apply to.
    cxdbgrdtrevaskConsulta->RestauraConfig = false;
    cxgrdbtblvwConsulta = cxdbgrdtrevaskConsulta->CreateView<TcxGridDBTableView>(
        QStringLiteral("cxgrdbtblvwConsulta"));
    cxgrdbtblvwConsulta->FindPanel.DisplayMode = fpdmAlways;
    cxgrdbtblvwConsulta->OptionsCustomize.ColumnFiltering = false;
    cxgrdbtblvwConsulta->OptionsData.Inserting = false;
    cxgrdbtblvwConsulta->OptionsData.Deleting = false;
    cxgrdbtblvwConsulta->OptionsView.GroupByBox = false;
    cxgrdbtblvwConsulta->OptionsView.Indicator = true;
    cxgrdbtblvwConsulta->Styles.Header = cxdbgrdtrevaskConsulta->cxEstiloTitulo;
    cxgrdbtblvwConsulta->Styles.Content = cxdbgrdtrevaskConsulta->cxEstiloLinha;
    cxgrdbtblvwConsulta->Styles.Group = cxdbgrdtrevaskConsulta->cxEstiloGrupo;
    cxgrdbtblvwConsulta->Styles.Footer = cxdbgrdtrevaskConsulta->cxEstiloTotalTitulo;
    cxgrdbtblvwConsulta->ApplyOptions();
    cxdbgrdtrevaskConsulta->Levels()
        ->Add(QStringLiteral("cxgrdlvlConsulta"))
        ->SetGridView(cxgrdbtblvwConsulta);
    // Created before any data column, so the tick column sits at position 0 and the columns of
    // CriaCamposGrid start at 1.
    columnCheck = cxgrdbtblvwConsulta->CreateColumn(QStringLiteral("columnCheck"));
    columnCheck->SetCaption(QStringLiteral("Sel."));
    columnCheck->SetFieldName(kSel);
    columnCheck->SetWidth(29);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnMarcaTodos = new QPushButton(QStringLiteral("&Todos"), this);
    btnMarcaTodos->setObjectName(QStringLiteral("btnMarcaTodos"));
    btnMarcaTodos->setToolTip(QStringLiteral("Marca Todos os Itens"));
    btnNenhum = new QPushButton(QStringLiteral("&Nenhum"), this);
    btnNenhum->setObjectName(QStringLiteral("btnNenhum"));
    btnNenhum->setToolTip(QStringLiteral("Desmarca Todos os Itens"));
    barMsg = new QStatusBar(this);
    barMsg->setObjectName(QStringLiteral("barMsg"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnMarcaTodos);
    botoes->addWidget(btnNenhum);
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxdbgrdtrevaskConsulta, 1);
    layout->addLayout(botoes);
    layout->addWidget(barMsg);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnMarcaTodos, &QPushButton::clicked, this,
            [this] { GuardEvent([this] { btnMarcaTodosClick(); }); });
    connect(btnNenhum, &QPushButton::clicked, this,
            [this] { GuardEvent([this] { btnNenhumClick(); }); });

    cdsConsRegistro.SetName(QStringLiteral("cdsConsRegistro"));
    cdsBuscaInativo.SetName(QStringLiteral("cdsBuscaInativo"));
    cdsBuscaInativo.SetProviderName(QStringLiteral("dspBuscaInativo"));
    sdsBuscaInativo.SetName(QStringLiteral("sdsBuscaInativo"));
    // FormCreate runs last, after the view exists, since it binds the data source to the view and
    // connects to the view's model.
    FormCreate();
}

TfrmFindRegistro::~TfrmFindRegistro() = default;

void TfrmFindRegistro::FormCreate()
{
    cdsConsRegistro.Close();
    cdsConsRegistro.FieldDefs().Clear();
    dtsConsRegistro.SetDataSet(&cdsConsRegistro);
    cxgrdbtblvwConsulta->SetDataSource(&dtsConsRegistro);
    // A check box ticked in the grid is posted at once, so that the tick
    // holds whatever the user does next.
    connect(cxgrdbtblvwConsulta->Model(), &QAbstractItemModel::dataChanged, this,
            [this] { GuardEvent([this] { cxgrdbtblvwConsultaColumn1PropertiesChange(); }); });
    // The lists are made here and freed by FinalizaSelecao, which leaves them null.
    m_campos = std::make_unique<TStringLista>();
    m_camposSQL = std::make_unique<TStringLista>();
    m_detalhes = std::make_unique<TStringLista>();
    VAbrirOrdenada = false;
    SelecaoMultipla = false;
    Tecnologia = QStringLiteral("CLIENTSERVER");
    BancoDados.clear();
    LinhaSELECT.clear();
    LinhaSELECT_Detalhe.clear();
    LinhaJOIN.clear();
    LinhaORDEM.clear();
    EscolhaSelecao = false;
}

void TfrmFindRegistro::CriaCamposGrid(const QString &TituloCampo, int Index)
{
    if (TituloCampo.isEmpty())
        return;
    cxgrdbtblvwConsulta->CreateColumn();
    // Index counts data columns only: the tick column holds position 0, so Index 0 gives column 1.
    // No column is made for an empty title, and the field name is the title with its accents
    // removed.
    TcxGridDBColumn *coluna = cxgrdbtblvwConsulta->Columns(Index + 1);
    if (!coluna)
        return;
    coluna->SetFieldName(RemoveAcentos(TituloCampo));
    coluna->SetCaption(TituloCampo);
}

void TfrmFindRegistro::CriaCampos(const QString &TNome, TFieldType TTipo, const QString &TCampoSQL,
                                  int TTamanho)
{
    // In multiple selection, unless EscolhaSelecao is set, the boolean "Sel" is defined ahead of
    // the first caller field, so it becomes field 0.
    if (SelecaoMultipla && cdsConsRegistro.FieldDefs().Count() == 0 && !EscolhaSelecao)
        cdsConsRegistro.FieldDefs().Add(kSel, ftBoolean);
    cdsConsRegistro.FieldDefs().Add(TNome, TTipo, TTamanho);
    if (!TCampoSQL.isEmpty())
        m_camposSQL->Add(TNome + QLatin1Char(';') + TCampoSQL);
}

void TfrmFindRegistro::CriaDataSet()
{
    cdsConsRegistro.SetLogChanges(false);
    cdsConsRegistro.CreateDataSet();
    // Each new dataset gets a fresh, empty key list and loses the previous selection text.
    ListaCamposChave = std::make_unique<TStringLista>();
    SelecaoString.clear();
}

void TfrmFindRegistro::CriaIndice(const QString &TIndice)
{
    cdsConsRegistro.IndexDefs().Clear();
    // The index is defined before the dataset is created, so a dataset created here is built with
    // it. A dataset that is already active is not created again.
    cdsConsRegistro.IndexDefs().Add(QStringLiteral("IDX_PRIMARIO"), TIndice,
                                    TIndexOptions(ixPrimary | ixUnique));
    if (!cdsConsRegistro.Active())
        CriaDataSet();
    m_indice = TIndice;
}

void TfrmFindRegistro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only for a show that code asks for; a show sent by the window system, such as
    // a restore from minimized, does not repeat it.
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TfrmFindRegistro::FormShow()
{
    m_campos->Clear();
    // Field names of every column, the tick column included.
    for (int i = 0; i < cxgrdbtblvwConsulta->ColumnCount(); ++i)
        m_campos->Add(cxgrdbtblvwConsulta->Columns(i)->FieldName());
    if (VAbrirOrdenada && cdsConsRegistro.Active() && cdsConsRegistro.FieldCount() > 0)
        cdsConsRegistro.SetIndexFieldNames(cdsConsRegistro.Fields(0)->FieldName());
    // In the grid only the tick column is edited, and only in multiple
    // selection. The fields become read-only here, once the caller has
    // filled the rows, since a read-only field refuses the code's writes too.
    if (cdsConsRegistro.Active())
        for (int i = 0; i < cdsConsRegistro.FieldCount(); ++i) {
            TField *f = cdsConsRegistro.Fields(i);
            f->SetReadOnly(!(SelecaoMultipla && f->FieldName() == kSel));
        }
    btnMarcaTodos->setVisible(SelecaoMultipla);
    btnNenhum->setVisible(SelecaoMultipla);
    columnCheck->SetVisible(SelecaoMultipla);
    cxgrdbtblvwConsulta->ColumnsChanged();
    if (cdsConsRegistro.Active())
        cdsConsRegistro.First();
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void MarcaRegistrosGrade(TcxGridDBTableView *view, TDataSet &dados, bool valor)
{
    if (!dados.Active())
        return;
    TField *sel = dados.FieldByName(kSel);
    const auto marca = [&] {
        dados.Edit();
        sel->SetAsBoolean(valor);
        Posta(dados);
    };
    if (!view->FindText().isEmpty()) {
        // With text in the find panel, only the rows the panel shows are marked. Their indices are
        // read from the view first, skipping negative data rows. Each is then reached in the
        // dataset by record number, which counts from 1, hence r + 1.
        QList<int> registros;
        for (int i = 0; i < view->ShownRowCount(); ++i)
            if (view->DataRowOf(i) >= 0)
                registros << view->DataRowOf(i);
        dados.DisableControls();
        try {
            for (int r : registros) {
                dados.SetRecNo(r + 1);
                marca();
            }
            dados.First();
        } catch (...) {
            dados.EnableControls();
            throw;
        }
        dados.EnableControls();
        return;
    }
    dados.DisableControls();
    try {
        if (valor) {
            // Walking back from the last row ends at Bof on the first row. With rows 1 to 3 it
            // marks 3, 2 and 1, then Prior on row 1 sets Bof and leaves row 1 current.
            for (dados.Last(); !dados.Bof(); dados.Prior())
                marca();
        } else {
            for (dados.First(); !dados.Eof(); dados.Next())
                marca();
            // The forward walk ends at Eof past the last row, so First brings the cursor back.
            dados.First();
        }
    } catch (...) {
        dados.EnableControls();
        throw;
    }
    dados.EnableControls();
}

void TfrmFindRegistro::btnMarcaTodosClick()
{
    MarcaRegistrosGrade(cxgrdbtblvwConsulta, cdsConsRegistro, true);
}

void TfrmFindRegistro::btnNenhumClick()
{
    MarcaRegistrosGrade(cxgrdbtblvwConsulta, cdsConsRegistro, false);
}

void TfrmFindRegistro::cxgrdbtblvwConsultaColumn1PropertiesChange()
{
    // Only an edit that changed the row is posted; an unchanged edit or an insert is left as it
    // is.
    if (cdsConsRegistro.State() == dsEdit && cdsConsRegistro.Modified())
        cdsConsRegistro.Post();
}

void SelecionaRegistrosTexto(TDataSet &dados, const TStringLista *campos, QString &SelecaoString,
                             const QString &RegSelecionados)
{
    // Example: ",12.'A',7.'B'," is cut to "12.'A',7.'B'", which is also written back to
    // SelecaoString. Its records are then "12.'A'" and "7.'B'".
    QString texto = RegSelecionados == QLatin1String("-1") ? SelecaoString : RegSelecionados;
    if (texto.isEmpty())
        return;
    bool cortado = false;
    if (texto.startsWith(u',')) {
        texto.remove(0, 1);
        cortado = true;
    }
    if (texto.endsWith(u',')) {
        texto.chop(1);
        cortado = true;
    }
    if (cortado)
        SelecaoString = texto;
    QStringList registros;
    for (const QString &r : texto.split(u','))
        registros << QString(r).remove(u'"').trimmed();
    // The records are read, and SelecaoString shortened, even when the dataset is closed.
    if (!dados.Active())
        return;
    TField *sel = dados.FieldByName(kSel);
    for (dados.First(); !dados.Eof(); dados.Next()) {
        for (const QString &registro : registros) {
            QStringList valores;
            for (const QString &v : registro.split(u'.'))
                valores << QString(v).remove(u'"').trimmed();
            bool confere = true;
            // With campos null or empty, confere stays true and every row is ticked. A record with
            // fewer values than fields compares the remaining fields with an empty string.
            for (int i = 0; campos && i < campos->Count() && confere; ++i) {
                // Dots are removed from the field text because "." separates values. A field
                // holding "1.250" thus matches the value 1250.
                const QString campo =
                    dados.FieldByName(campos->Strings(i))->AsString().remove(u'.');
                confere = campo == QString(valores.value(i)).remove(u'\'');
            }
            // Each record is checked against each row, so a row named by two records is ticked
            // twice.
            if (confere) {
                dados.Edit();
                sel->SetAsBoolean(true);
                Posta(dados);
            }
        }
    }
}

void TfrmFindRegistro::SelecionaRegistros(const QString &RegSelecionados)
{
    // ListaCamposChave is made by CriaDataSet; before that it is null, and every row matches.
    SelecionaRegistrosTexto(cdsConsRegistro, ListaCamposChave.get(), SelecaoString,
                            RegSelecionados);
}

void TfrmFindRegistro::FinalizaSelecao()
{
    cdsConsRegistro.Close();
    m_campos.reset();
    m_camposSQL.reset();
    m_detalhes.reset();
}

TDataSet &TfrmFindRegistro::DataSetBusca(const QString &sql)
{
    // Each branch reuses one dataset, closing it before opening the next query, so the caller must
    // read and close it before asking for another.
    if (Tecnologia == QLatin1String("DATASNAP")) {
        cdsBuscaInativo.Close();
        cdsBuscaInativo.SetCommandText(sql);
        cdsBuscaInativo.Open();
        return cdsBuscaInativo;
    }
    sdsBuscaInativo.Close();
    sdsBuscaInativo.SetCommandText(sql);
    sdsBuscaInativo.Open();
    return sdsBuscaInativo;
}

bool TfrmFindRegistro::VerificaTipoTelaManutencao()
{
    // The MOBILE technology never counts as a maintenance screen and runs no query.
    if (Tecnologia == QLatin1String("MOBILE"))
        return false;
    TDataSet &ds = DataSetBusca(TFiltroInativo::ConsultaTipoTela(MenuAtivoUtils));
    // The screen counts as maintenance only when the first row's TIPO_TELA is exactly "M"; a menu
    // with no row gives false.
    const bool manutencao =
        !ds.IsEmpty() && ds.FieldByName(QStringLiteral("TIPO_TELA"))->AsString() == u'M';
    ds.Close();
    return manutencao;
}

QString TfrmFindRegistro::VerificaColunaInativo(const QString &pCommandText)
{
    if (!VerificaTipoTelaManutencao())
        return pCommandText;
    QString banco = BancoDados;
    // Without a kind, the connection's driver names it; a connection that
    // names none leaves the statement as it is.
    if (banco.isEmpty())
        if (auto *c = qobject_cast<TDataSnapConnection *>(sdsBuscaInativo.SQLConnection()))
            banco = c->DriverName();
    // The lambda runs each catalog query on the same search dataset; a table has the column when
    // its query gives any row. Query errors reach the caller of this method.
    return TFiltroInativo::Aplica(pCommandText, banco, TFiltroInativo::fiLocalizador,
                                  [this](const QString &consulta) {
                                      TDataSet &ds = DataSetBusca(consulta);
                                      const bool tem = !ds.IsEmpty();
                                      ds.Close();
                                      return tem;
                                  });
}
