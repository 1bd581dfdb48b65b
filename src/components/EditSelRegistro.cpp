/*
 * The record lookup control and the column list its finder uses. Entering the edit, typing and the
 * button each call Carrega. Carrega opens CommandText over DataSnap or a SQL connection, first
 * filtering out inactive rows on maintenance screens, and repacks the result into m_registros.
 * Localiza moves those rows to the typed key, and Descricao reads the label text from the current
 * row. EditExit accepts, frees or rejects the key; the button runs the finder and passes the
 * chosen key through EditExit. m_aberto and m_ultimoSql decide whether a demand reloads the rows.
 */
#include "EditSelRegistro.h"

#include "ChaveComposta.h"
#include "FiltroInativo.h"
#include "FindRegistro.h"
#include "TApplication.h"
#include "TDSProviderConnection.h"
#include "TField.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TSQLDataSet.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UVariaveis.h"
#include "ValueConv.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

// --- columns ------------------------------------------------------------------------

TCamposColumn *TCamposColumns::Add(const QString &Titulo, int Tamanho, const QString &Mascara,
                                   bool CampoChave)
{
    // The collection owns the column through a unique_ptr. The returned pointer stays valid until
    // Clear or Assign.
    TCamposColumn *c = AddCamposColumn();
    c->Titulo = Titulo;
    c->Tamanho = Tamanho;
    c->Mascara = Mascara;
    c->CampoChave = CampoChave;
    return c;
}

TCamposColumn *TCamposColumns::AddCamposColumn()
{
    m_items.push_back(std::make_unique<TCamposColumn>());
    return m_items.back().get();
}

void TCamposColumns::Assign(const TCamposColumns &other)
{
    // Without this guard, clear would destroy the source's items before they were copied.
    if (&other == this)
        return;
    m_items.clear();
    // Each column is copied, so the two collections share nothing.
    for (const auto &c : other.m_items)
        m_items.push_back(std::make_unique<TCamposColumn>(*c));
}

// --- the control -------------------------------------------------------------------

namespace
{

bool TipoTexto(TFieldType tipo)
{
    // Decides whether the key counts as text. That choice skips the digits-only check in
    // EditChange and is passed to AgrupaCamposChave.
    return tipo == ftString || tipo == ftMemo || tipo == ftWideString;
}

// Size of a result field in the in-memory copies: text fields keep theirs.
int TamanhoCampo(const TField *f)
{
    return f->DataType() == ftString || f->DataType() == ftWideString ? f->Size() : 0;
}

// The rows of a packet under other fields: value i of each row goes to
// field i, converted to that field's type.
TDataPacket Reembala(TDataPacket &&origem, const QList<TDataPacket::Field> &campos)
{
    TDataPacket p;
    // The rows are moved out of origem, not copied. Values beyond the new field count are dropped
    // by resize, and missing ones are added empty.
    p.Fields = campos;
    p.Rows = std::move(origem.Rows);
    const int n = int(campos.size());
    std::vector<int> converte;
    // Only positions that exist in both field lists are compared. A position is converted only
    // when its value kinds differ.
    for (int i = 0; i < n && i < origem.Fields.size(); ++i)
        if (ValueKindOf(origem.Fields[i].DataType) != ValueKindOf(campos[i].DataType))
            converte.push_back(i);
    for (TDataPacket::Row &r : p.Rows) {
        r.Values.resize(size_t(n));
        // Each row starts out unmodified, with no original values, so the copy has no pending
        // changes.
        r.Original.clear();
        r.Status = usUnmodified;
        for (int i : converte)
            if (r.Values[size_t(i)].isValid())
                r.Values[size_t(i)] =
                    ValueConv::ToKind(r.Values[size_t(i)], ValueKindOf(campos[i].DataType));
    }
    return p;
}

bool MudaDeControle(Qt::FocusReason Motivo)
{
    return Motivo != Qt::ActiveWindowFocusReason && Motivo != Qt::PopupFocusReason;
}

// The key edit in capitals only: whatever reaches it, typed or pasted,
// goes in upper-cased.
class TValidadorMaiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Always Acceptable; because input is changed in place, the edit holds the upper-cased
        // text.
        input = input.toUpper();
        return Acceptable;
    }
};

bool SoDigitos(const QString &texto)
{
    // An empty text also returns true, so an empty key passes.
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

TEditSelRegistro::TEditSelRegistro(QWidget *AOwner)
    : QWidget(AOwner), m_registros(std::make_unique<TClientDataSet>())
{
    resize(299, 23);
    // The container never takes focus; only the edit does, and its focus events arrive through
    // eventFilter.
    setFocusPolicy(Qt::NoFocus);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtChave"));
    m_edit->setGeometry(1, 0, m_editWidth, 22);
    m_edit->setFocusPolicy(Qt::StrongFocus);
    m_edit->installEventFilter(this);
    // Created now but installed only when Open finds SomenteMaiusculas set.
    m_maiusculas = new TValidadorMaiusculas(m_edit);
    m_botao = new QPushButton(this);
    m_botao->setObjectName(QStringLiteral("btnBusca"));
    m_botao->setGeometry(45, 0, 23, 22);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblDescricao"));
    m_label->setGeometry(70, 0, 217, 22);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labelFont = font();
    m_label->setFont(m_labelFont);
    SetLabelBorderStyle(sbsSunken);
    DesenhaGlyph();

    fCaption = QStringLiteral("Selecione um Registro");
    MensagemInvalido = QStringLiteral("Registro não encontrado!");
    Tecnologia = TecnologiaPadrao;
    RemoteServer = ProviderConexaoPadrao;
    m_registros->SetName(QStringLiteral("cdsRegistros"));
    // The copy is only read and searched, so it keeps no change log.
    m_registros->SetLogChanges(false);

    connect(m_edit, &QLineEdit::textChanged, this,
            [this] { GuardEvent([this] { EditChange(); }); });
    connect(m_botao, &QPushButton::clicked, this, [this] { GuardEvent([this] { BotaoClick(); }); });
}

TEditSelRegistro::~TEditSelRegistro()
{
    // Detached first, so teardown of the child edit cannot call back into this filter.
    m_edit->removeEventFilter(this);
}

// The search glyph: a magnifying glass, 16 x 16.
void TEditSelRegistro::DesenhaGlyph()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2));
    p.setBrush(QColor(0xd8, 0xe8, 0xff));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.end();
    m_botao->setIcon(QIcon(glyph));
    m_botao->setIconSize(QSize(16, 16));
}

void TEditSelRegistro::SetEditWidth(int value)
{
    // For example, going from 42 to 60 gives 18: the button moves 18 to the right and the label
    // starts 18 later and is 18 narrower, so the right edge stays put.
    const int crescimento = value - m_editWidth;
    m_editWidth = value;
    m_edit->resize(value, m_edit->height());
    m_botao->move(m_botao->x() + crescimento, m_botao->y());
    m_label->setGeometry(m_label->x() + crescimento, m_label->y(), m_label->width() - crescimento,
                         m_label->height());
    DesenhaGlyph();
}

void TEditSelRegistro::SetEditMaxLength(int value)
{
    m_editMaxLength = value;
    // QLineEdit's own limit stands for "unlimited".
    m_edit->setMaxLength(value < 0 ? 32767 : value);
}

void TEditSelRegistro::SetLabelVisible(bool value)
{
    m_labelVisible = value;
    m_label->setVisible(value);
}

void TEditSelRegistro::SetLabelFont(const QFont &value)
{
    m_labelFont = value;
    m_label->setFont(value);
}

void TEditSelRegistro::SetEnabled(bool value)
{
    // Setting the same value does nothing.
    if (value == m_enabled)
        return;
    m_enabled = value;
    m_edit->setEnabled(value);
    m_botao->setEnabled(value);
}

void TEditSelRegistro::SetLabelBorderStyle(TStaticBorderStyle value)
{
    m_borderStyle = value;
    switch (value) {
    case sbsNone:
        m_label->setFrameStyle(QFrame::NoFrame);
        break;
    case sbsSingle:
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case sbsSunken:
        m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
}

void TEditSelRegistro::SetCampoChave(const QString &value)
{
    // Accents are removed so the name matches the finder's fields, which are named by accent-free
    // titles.
    m_campoChave = RemoveAcentos(value);
}

void TEditSelRegistro::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The label stretches to the control's right edge.
    m_label->resize(width() - m_label->x(), m_label->height());
}

void TEditSelRegistro::Open()
{
    // The edit keeps its text; what reaches it is upper-cased from now on.
    m_edit->setValidator(SomenteMaiusculas ? m_maiusculas : nullptr);
}

void TEditSelRegistro::Close()
{
    // With m_aberto false, the next Carrega reloads even the same statement.
    m_aberto = false;
    m_registros->Close();
}

void TEditSelRegistro::CopiaPropriedades(TEditSelRegistro *pOrigem)
{
    // A source without a statement is ignored completely.
    if (!pOrigem || pOrigem->CommandText.isEmpty())
        return;
    Connection = pOrigem->Connection;
    fFieldIndex = pOrigem->fFieldIndex;
    fFieldLabel = pOrigem->fFieldLabel;
    m_columns.Clear();
    for (int i = 0; i < pOrigem->m_columns.Count(); ++i) {
        const TCamposColumn *c = pOrigem->m_columns.Items(i);
        // Masks are not copied; the copied columns keep only title, width and key flag.
        m_columns.Add(c->Titulo, c->Tamanho, QString(), c->CampoChave);
    }
    CommandText = pOrigem->CommandText;
    // Only sets the letter case; the rows load on the next demand.
    Open();
}

bool TEditSelRegistro::PodeProcurar() const
{
    // Needs a key text, both field names, a statement and loaded rows.
    return !m_edit->text().trimmed().isEmpty() && !fFieldIndex.trimmed().isEmpty() &&
           !fFieldLabel.trimmed().isEmpty() && !CommandText.trimmed().isEmpty() && m_aberto;
}

void TEditSelRegistro::SetText(const QString &value)
{
    AtualizaLabel();
    // m_texto takes the value before any lookup, so Text holds it even when no row matches.
    m_texto = value;
    // This runs EditChange through the textChanged connection, which may load the rows before the
    // check below. For a non-text key it may also shorten the text.
    m_edit->setText(value);
    MostraLabel(QString());
    m_labelCaption.clear();
    if (PodeProcurar() && Localiza(m_edit->text())) {
        m_labelCaption = Descricao();
        MostraLabel(m_labelCaption);
    }
}

bool TEditSelRegistro::DataSnap() const
{
    return Tecnologia == QLatin1String("DATASNAP");
}

std::unique_ptr<TDataSet> TEditSelRegistro::AbreConsulta(const QString &sql,
                                                         const QString &provedor)
{
    if (DataSnap()) {
        // Goes through the application server's provider named provedor; otherwise the local
        // connection is used. The caller owns the returned dataset.
        auto cds = std::make_unique<TClientDataSet>();
        cds->SetRemoteServer(RemoteServer);
        cds->SetProviderName(provedor);
        cds->SetCommandText(sql);
        cds->Open();
        return cds;
    }
    auto sds = std::make_unique<TSQLDataSet>();
    sds->SetSQLConnection(Connection);
    sds->SetGetMetadata(false);
    sds->SetCommandText(sql);
    sds->Open();
    return sds;
}

// One answer for the whole program: every lookup control asks the server
// once per menu entry. The answer is stored whether or not the menu has a
// row, so a menu without one never repeats the previous menu's answer.
bool TEditSelRegistro::TelaManutencao()
{
    // The cache is keyed by the global MenuAtivoUtils.
    if (MenuAtivoUtils == CacheTipoTelaPadrao.Menu)
        return CacheTipoTelaPadrao.Manutencao;
    CacheTipoTelaPadrao.Menu = MenuAtivoUtils;
    // Set before the query runs, so a query that throws leaves false cached for this menu.
    CacheTipoTelaPadrao.Manutencao = false;
    const auto ds = AbreConsulta(TFiltroInativo::ConsultaTipoTela(MenuAtivoUtils),
                                 QStringLiteral("dspTipoTela"));
    CacheTipoTelaPadrao.Manutencao =
        !ds->IsEmpty() && ds->FieldByName(QStringLiteral("TIPO_TELA"))->AsString() == u'M';
    return CacheTipoTelaPadrao.Manutencao;
}

QString TEditSelRegistro::AplicaFiltroInativo(const QString &sql)
{
    if (!TelaManutencao())
        return sql;
    // The control's own database, or the default when none is set.
    const QString banco = BancoDados.isEmpty() ? BancoDadosPadrao : BancoDados;
    return TFiltroInativo::Aplica(
        sql, banco, TFiltroInativo::fiControle, [this](const QString &consulta) {
            // The probe reports whether its query returns any row.
            return !AbreConsulta(consulta, QStringLiteral("dspBuscaInativo"))->IsEmpty();
        });
}

void TEditSelRegistro::Carrega()
{
    // With no statement, nothing loads and m_aberto stays as it is.
    if (CommandText.isEmpty() || (m_aberto && CommandText == m_ultimoSql))
        return;
    // Recorded before opening, so together with Abre a failed load still counts as done.
    m_ultimoSql = CommandText;
    if (Tecnologia.isEmpty()) {
        Tecnologia = TecnologiaPadrao;
        RemoteServer = ProviderConexaoPadrao;
    }
    // However it ends, the statement counts as loaded.
    struct Abre {
        bool &aberto;
        // Runs on a normal return and on an exception alike.
        ~Abre() { aberto = true; }
    } abre{m_aberto};
    const auto origem =
        AbreConsulta(AplicaFiltroInativo(CommandText), QStringLiteral("dspEditSelRegistro"));
    // One field per result field (its display name and type; texts keep
    // their size), the rows copied by position: the packet of the result
    // under those fields, loaded at once.
    QList<TDataPacket::Field> campos;
    for (int i = 0; i < origem->FieldCount(); ++i) {
        const TField *f = origem->Fields(i);
        TDataPacket::Field c;
        c.Name = f->DisplayName();
        c.DataType = f->DataType();
        c.Size = TamanhoCampo(f);
        campos << c;
    }
    m_registros->Close();
    // Field definitions are cleared so the packet's fields replace the old ones.
    m_registros->FieldDefs().Clear();
    m_registros->SetData(Reembala(origem->TakeData(), campos));
    m_chaveTipoString = TipoTexto(m_registros->FieldByName(fFieldIndex)->DataType());
    // PodeProcurar is not used here because m_aberto turns true only when Abre is destroyed, so
    // the checks are spelled out.
    if (!m_edit->text().trimmed().isEmpty() && !fFieldIndex.isEmpty() && !fFieldLabel.isEmpty() &&
        Localiza(m_edit->text())) {
        m_labelCaption = Descricao();
        MostraLabel(m_labelCaption);
    }
}

bool TEditSelRegistro::Localiza(const QString &chave)
{
    // Rows that are not loaded never match.
    if (!m_registros->Active())
        return false;
    try {
        // On success the current row moves to the key, and Descricao depends on that.
        return m_registros->Locate(fFieldIndex, chave);
    } catch (const EDatabaseError &) {
        return false; // a text that is no value of the key's type
    }
}

QString TEditSelRegistro::Descricao() const
{
    // Meaningful only right after a successful Localiza.
    return m_registros->FieldByName(fFieldLabel)->AsString();
}

void TEditSelRegistro::AtualizaLabel()
{
    m_label->resize(m_label->width(), 21);
    m_label->setFont(m_labelFont);
}

void TEditSelRegistro::MostraLabel(const QString &texto)
{
    m_label->setText(texto);
}

bool TEditSelRegistro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        // Focus that goes to a popup (the edit's context menu, to paste the
        // rest of a key) or to another window comes back unchanged: the
        // user has not left the key edit, so a half-typed key is not
        // checked yet.
        if (event->type() == QEvent::FocusIn &&
            MudaDeControle(static_cast<QFocusEvent *>(event)->reason()))
            GuardEvent([this] { EditEnter(); });
        else if (event->type() == QEvent::FocusOut &&
                 MudaDeControle(static_cast<QFocusEvent *>(event)->reason()))
            GuardEvent([this] { EditExit(); });
    }
    // The event always goes on to the edit; the filter only watches.
    return QWidget::eventFilter(watched, event);
}

void TEditSelRegistro::EditEnter()
{
    if (OnBeforeFind)
        OnBeforeFind(this);
    Carrega();
}

void TEditSelRegistro::EditChange()
{
    if (OnBeforeFind)
        OnBeforeFind(this);
    // Runs on every keystroke, but returns at once when the rows are already loaded for this
    // statement.
    Carrega();
    AtualizaLabel();
    if (!PodeProcurar()) {
        MostraLabel(QString());
        return;
    }
    const QString texto = m_edit->text();
    // Commas and points are ignored for number keys. For example, "12a" fails the check and
    // becomes "12".
    if (!m_chaveTipoString && !SoDigitos(texto.trimmed().remove(u',').remove(u'.'))) {
        // Setting the shorter text runs this again, until the text is a
        // number or empty.
        m_texto = texto.left(texto.size() - 1);
        m_edit->setText(m_texto);
        return;
    }
    // The label follows each keystroke, but m_texto and m_labelCaption change only on exit.
    MostraLabel(Localiza(texto) ? Descricao() : QString());
}

void TEditSelRegistro::EditExit()
{
    AtualizaLabel();
    if (PodeProcurar()) {
        // Besides SetText, only this path and the failure branches write m_texto.
        m_texto = m_edit->text();
        if (Localiza(m_texto)) {
            m_labelCaption = Descricao();
            MostraLabel(m_labelCaption);
            // OnAfterFind fires only when the key is found.
            if (OnAfterFind)
                OnAfterFind(this);
        } else if (LiberaInvalidos) {
            m_labelCaption.clear();
            MostraLabel(QString());
        } else {
            m_labelCaption.clear();
            MostraLabel(QString());
            TMessageDialogService::Execute(
                CreateMessageDialog(MensagemInvalido, mtError, TMsgDlgButtons(mbOK)));
            m_texto.clear();
            m_edit->clear();
            // Moving focus back to the edit runs EditEnter again.
            if (m_edit->isEnabled())
                m_edit->setFocus();
        }
    } else {
        // Text becomes blank, although the edit keeps what it shows.
        m_labelCaption.clear();
        MostraLabel(QString());
        m_texto.clear();
    }
    AtualizaLabel();
}

void TEditSelRegistro::BotaoClick()
{
    if (OnBeforeFind)
        OnBeforeFind(this);
    Carrega();
    AtualizaLabel();
    // Nothing more happens when the load did not finish or the finder was cancelled.
    if (!m_aberto || !Pesquisa())
        return;
    // The chosen row's key itself: the selection text cannot carry a key
    // that holds a separator or a quote unchanged.
    m_edit->setText(m_chaveEscolhida);
    // EditExit checks the key, fills the label and fires OnAfterFind.
    EditExit();
    DesenhaGlyph();
}

bool TEditSelRegistro::Pesquisa()
{
    auto finder = std::make_unique<TfrmFindRegistro>(this);
    finder->setWindowTitle(fCaption);
    finder->SelecaoMultipla = false;

    const int campos = m_registros->FieldCount();
    // Items the columns lack take the result field's name, with no width
    // and no mask.
    QStringList titulos;
    QList<int> tamanhos;
    QStringList mascaras;
    QString chave;
    for (int i = 0; i < campos; ++i) {
        const TCamposColumn *c = i < m_columns.Count() ? m_columns.Items(i) : nullptr;
        titulos << (c ? c->Titulo : m_registros->Fields(i)->FieldName());
        tamanhos << (c ? c->Tamanho : 0);
        mascaras << (c ? c->Mascara : QString());
    }
    // The first column flagged as key wins.
    for (int i = 0; i < m_columns.Count(); ++i)
        if (m_columns.Items(i)->CampoChave) {
            chave = m_columns.Items(i)->Titulo;
            break;
        }
    // Without a flagged column the key is the key field's column.
    if (chave.isEmpty())
        if (TField *f = m_registros->FindField(fFieldIndex))
            chave = titulos.value(f->Index());
    // The accents are removed here, matching the finder's field names.
    SetCampoChave(chave);

    for (int i = 0; i < campos; ++i)
        finder->CriaCamposGrid(titulos[i], i);
    for (int i = 0; i < campos; ++i) {
        const TField *f = m_registros->Fields(i);
        finder->CriaCampos(RemoveAcentos(titulos[i]),
                           mascaras[i].isEmpty() ? f->DataType() : ftFloat, QString(),
                           TamanhoCampo(f));
    }
    finder->CriaDataSet();
    TClientDataSet &destino = finder->cdsConsRegistro;
    // The rows go in at once, as a packet under the finder's fields.
    QList<TDataPacket::Field> definidos;
    // The field list comes from the finder's own dataset, so the packet matches what CriaDataSet
    // built.
    for (int i = 0; i < destino.FieldCount(); ++i) {
        const TField *f = destino.Fields(i);
        TDataPacket::Field c;
        c.Name = f->FieldName();
        c.DataType = f->DataType();
        c.Size = f->Size();
        definidos << c;
    }
    destino.SetData(Reembala(m_registros->Data(), definidos));
    for (int i = 0; i < campos; ++i) {
        TField *f = destino.FieldByName(RemoveAcentos(titulos[i]));
        if (tamanhos[i] > 0)
            f->SetDisplayWidth(tamanhos[i]);
        if (!mascaras[i].isEmpty())
            f->SetDisplayFormat(mascaras[i]);
    }
    if (!m_campoChave.isEmpty())
        destino.SetIndexFieldNames(m_campoChave);
    destino.First();
    if (!m_edit->text().trimmed().isEmpty() && !m_campoChave.isEmpty()) {
        try {
            // Starts the finder on the row of the typed key when there is one.
            destino.Locate(m_campoChave, m_edit->text());
        } catch (const EDatabaseError &) {
            // a text that is no value of the key's type: stay on the first
        }
    }

    bool confirmado = false;
    // A key is taken only on OK, with rows present and a key named.
    if (finder->exec() == QDialog::Accepted && !destino.IsEmpty() && !m_campoChave.isEmpty()) {
        QStringList partes;
        // Each key field is read from the chosen row. For example, key "COD;SERIE" gives its two
        // values joined with kSeparadorChave.
        for (const QString &nome : m_campoChave.split(u';'))
            partes << destino.FieldByName(nome)->AsString();
        m_chaveEscolhida = partes.join(QLatin1String(kSeparadorChave));
        DescSelecionados.clear();
        // Selecionados is built from the single chosen key.
        Selecionados = AgrupaCamposChave({m_chaveEscolhida}, SeparadorRegistro, m_chaveTipoString,
                                         SeparadorCampo);
        confirmado = true;
    }
    // Runs whether or not the search was confirmed.
    finder->FinalizaSelecao();
    return confirmado;
}
