#pragma once

#include "DBTypes.h"
#include "TClientDataSet.h"
#include "TCustomRemoteServer.h"
#include "TSQLConnection.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QValidator;
class TEditSelRegistro;
class TfrmFindRegistro;

// One column of the lookup's finder, in the order of the statement's result
// fields: its title (which, without accents, also names the finder's
// field), display width in characters (0 keeps the default), display format
// (a column with one becomes a floating-point column) and whether it is the
// key of the finder's rows.
class TCamposColumn
{
public:
    QString Titulo;
    int Tamanho = 0;
    QString Mascara;
    bool CampoChave = false;
};

// The finder's columns of a lookup control, owned by the control.
class TCamposColumns
{
public:
    explicit TCamposColumns(TEditSelRegistro *owner) : m_owner(owner) {}

    TCamposColumn *Add(const QString &Titulo, int Tamanho, const QString &Mascara, bool CampoChave);
    TCamposColumn *AddCamposColumn();
    int Count() const { return int(m_items.size()); }
    TCamposColumn *Items(int index) const { return m_items.at(size_t(index)).get(); }
    void Clear() { m_items.clear(); }
    void Assign(const TCamposColumns &other);
    // The control the collection belongs to.
    TEditSelRegistro *GetOwner() const { return m_owner; }

private:
    TEditSelRegistro *m_owner;
    std::vector<std::unique_ptr<TCamposColumn>> m_items;
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

// The record lookup control: a key edit, a search button and a description
// label. It loads every row of a SELECT (CommandText) into its own
// in-memory copy, on demand (entering the edit, typing, the button), through
// the application server's "dspEditSelRegistro" or a local connection,
// after hiding the rows flagged inactive on maintenance screens; it checks a
// typed key against that copy, shows the row's description beside it, and
// lets the user pick a row in the finder.
//
// Invariants: the copy is reloaded only after Close or a change of
// CommandText (a failed load counts as loaded, so the same statement is not
// tried again); the accepted key (Text) is one the rows hold, or blank, or
// any key when LiberaInvalidos.
class TEditSelRegistro : public QWidget
{
    Q_OBJECT
    // Read by the JSON form of model objects.
    Q_PROPERTY(QString fListaRegsitros MEMBER fListaRegsitros)
    Q_PROPERTY(QString fCaption MEMBER fCaption)
    Q_PROPERTY(QString fFieldIndex MEMBER fFieldIndex)
    Q_PROPERTY(QString fFieldLabel MEMBER fFieldLabel)
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TEditSelRegistro(QWidget *AOwner = nullptr);
    ~TEditSelRegistro() override;

    // --- published properties ------------------------------------------------
    QPointer<TSQLConnection> Connection;
    QString Caption() const { return fCaption; }
    void SetCaption(const QString &value) { fCaption = value; }
    QString CommandText;
    TCamposColumns &Columns() { return m_columns; }
    void SetColumns(const TCamposColumns &value) { m_columns.Assign(value); }
    int EditWidth() const { return m_editWidth; }
    void SetEditWidth(int value);
    int EditMaxLength() const { return m_editMaxLength; }
    void SetEditMaxLength(int value);
    QString Text() const { return m_texto; }
    void SetText(const QString &value);
    bool LabelVisible() const { return m_labelVisible; }
    void SetLabelVisible(bool value);
    QString LabelCaption() const { return m_labelCaption; }
    QFont LabelFont() const { return m_labelFont; }
    void SetLabelFont(const QFont &value);
    QString MensagemInvalido;
    QString FieldIndex() const { return fFieldIndex; }
    void SetFieldIndex(const QString &value) { fFieldIndex = value; }
    QString FieldLabel() const { return fFieldLabel; }
    void SetFieldLabel(const QString &value) { fFieldLabel = value; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    TStaticBorderStyle LabelBorderStyle() const { return m_borderStyle; }
    void SetLabelBorderStyle(TStaticBorderStyle value);
    QString Tecnologia;
    QString BancoDados;
    bool SomenteMaiusculas = false;
    QPointer<TCustomRemoteServer> RemoteServer;
    TNotifyEvent OnBeforeFind;
    TNotifyEvent OnAfterFind;
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool value) { setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus); }
    int TabOrder = -1;
    QString CampoChave() const { return m_campoChave; }
    void SetCampoChave(const QString &value);

    // --- public properties ---------------------------------------------------
    QString Selecionados;
    QString DescSelecionados;
    bool LiberaInvalidos = false;

    // --- operations ----------------------------------------------------------
    // Sets the edit's letter case; loads nothing.
    void Open();
    // The next demand loads the rows again.
    void Close();
    void CopiaPropriedades(TEditSelRegistro *pOrigem);

    // The parts, for the screens that place the control and for tests.
    QLineEdit *Edit() const { return m_edit; }
    QPushButton *Botao() const { return m_botao; }
    QLabel *Rotulo() const { return m_label; }
    // The in-memory rows.
    TClientDataSet *Registros() const { return m_registros.get(); }
    bool ChaveTipoString() const { return m_chaveTipoString; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EditEnter();
    void EditChange();
    void EditExit();
    void BotaoClick();
    // Loads the rows when they are not loaded for CommandText yet.
    void Carrega();
    QString AplicaFiltroInativo(const QString &sql);
    bool TelaManutencao();
    // Opens a statement through the control's technology.
    std::unique_ptr<TDataSet> AbreConsulta(const QString &sql, const QString &provedor);
    bool DataSnap() const;
    // Positions the rows on the key; false when it is not there.
    bool Localiza(const QString &chave);
    QString Descricao() const;
    void AtualizaLabel();
    void MostraLabel(const QString &texto);
    // Runs the finder; true on OK.
    bool Pesquisa();
    bool PodeProcurar() const;
    void DesenhaGlyph();

    QLineEdit *m_edit;
    QPushButton *m_botao;
    QLabel *m_label;
    std::unique_ptr<TClientDataSet> m_registros;
    TCamposColumns m_columns{this};

    QString fListaRegsitros;
    QString fCaption;
    QString fFieldIndex;
    QString fFieldLabel;

    int m_editWidth = 42;
    int m_editMaxLength = -1;
    bool m_labelVisible = true;
    QString m_labelCaption;
    QFont m_labelFont;
    bool m_enabled = true;
    TStaticBorderStyle m_borderStyle = sbsSunken;
    QString m_campoChave;

    bool m_aberto = false;
    QString m_ultimoSql;
    bool m_chaveTipoString = false;
    const QString SeparadorCampo = QStringLiteral(";");
    const QString SeparadorRegistro = QStringLiteral(",");
    QString m_texto;
    QString m_descricao;
    // The key of the row chosen in the last confirmed search.
    QString m_chaveEscolhida;
    // Upper-cases what reaches the key edit, once Open finds
    // SomenteMaiusculas set; owned by the edit.
    QValidator *m_maiusculas;
};
