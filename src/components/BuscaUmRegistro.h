#pragma once

#include "DBTypes.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TStringLista.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class TcxDBGridTrevask;
class TcxGridDBColumn;
class TcxGridDBTableView;

// The record picker: a modal window over the rows of a query, where the user
// ticks rows (multiple selection) or chooses one, optionally searching by
// the beginning of a field's value, seeing the detail rows of the current
// row, or collecting chosen rows in a second grid. The caller builds its
// fields and SQL parts, shows it, reads the ticks, the current row or the
// collected rows, then calls FinalizaSelecao and frees it, or keeps it:
// FinalizaSelecao leaves the window as a new one, ready to be built and
// shown for another selection.
//
// The typed search text enters the statement as a quoted literal, and
// detail and pre-tick matching compare whole items (split at "," and ";",
// trimmed of blanks and single quotes), never substrings.
class TfrmBuscaUmRegistro : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBuscaUmRegistro(QWidget *AOwner = nullptr);
    ~TfrmBuscaUmRegistro() override;

    // --- parts ---------------------------------------------------------------------
    QWidget *pnlSELECAO;
    QLabel *lblCampoBusca;
    QLineEdit *edtSeleciona;
    QToolButton *SpdBuscaCli;
    QWidget *pnlConsulta;
    QWidget *pnlSelecionado;
    QWidget *pnlDetalhe;
    TcxDBGridTrevask *cxdbgrdtrevaskConsulta;
    TcxGridDBTableView *cxgrdtvConsulta;
    TcxGridDBColumn *columnCheck;
    TcxDBGridTrevask *cxdbgrdtrevaskSelecionado;
    TcxGridDBTableView *cxgrdSelecionado;
    TcxDBGridTrevask *cxdbgrdtrevaskDetalhe;
    TcxGridDBTableView *cxgrdDetalhe;
    QWidget *PanelBotoes;
    QWidget *pnlButtons;
    QPushButton *btnSelecionar;
    QPushButton *btnRemover;
    QPushButton *btnSelTodos;
    QPushButton *BitBtn2;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnMarcaTodos;
    QPushButton *btnNenhum;
    QStatusBar *barMsg;
    TClientDataSet cdsConsRegistro;
    TDataSource dtsConsRegistro;
    TClientDataSet cdsSelecionado;
    TDataSource dtsSelecionado;
    TClientDataSet cdsConsDetalhe;
    TDataSource dtsConDetalhe;

    // --- public fields ---------------------------------------------------------------
    bool EscolhaSelecao = false;
    bool PermiteSelTodos = false;
    bool TemDetalhes = false;
    bool VAbrirOrdenada = false;
    bool SelecaoMultipla = false;
    QString LinhaSELECT;
    QString LinhaJOIN;
    QString CampoBUSCA;
    QString LinhaORDEM;
    QString LinhaSELECT_Detalhe;
    QString CamposSelecionados;
    QString NomeCampoSelecionados;
    QString SelecaoString;
    QString CamposChave;
    std::unique_ptr<TStringLista> ListaCamposChave;

    // --- operations -------------------------------------------------------------------
    void CriaCampos(const QString &TNome, TFieldType TTipo, const QString &TCampoSQL, int TTamanho);
    void CriaCamposDetalhe(const QString &TNome, TFieldType TTipo, const QString &TCampoSQL,
                           int TTamanho);
    void CriaDataSet();
    void CriaIndice(const QString &TIndice);
    void SpdBuscaCliClick();
    void edtSelecionaChange();
    void btnSelecionarClick();
    void btnSelTodosClick();
    void btnRemoverClick();
    void BitBtn2Click();
    void btnMarcaTodosClick();
    void btnNenhumClick();
    void columnCheckPropertiesChange();
    void cdsConsRegistroAfterScroll();
    void SelecionaRegistros(const QString &RegSelecionados);
    void FinalizaSelecao();

    // The search statement CriaIndice assembled ("%s" takes the text).
    QString Busca() const { return m_busca; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // While "Seleciona Todos" collects, the window stays open.
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void FormCreate();
    // The fields, lists, statements and choices of a new window.
    void EstadoInicial();
    void FormShow();
    void Consulta();
    void Coleta();
    void SoMarcaEditavel();
    QString Formata(const QString &texto) const;

    QString m_indice;
    QString m_busca;
    std::unique_ptr<TStringLista> m_titulos;
    std::unique_ptr<TStringLista> m_camposSQL;
    std::unique_ptr<TStringLista> m_camposDetalhe;
    int m_posConsulta = 0;
    int m_posSelecionado = 0;
    int m_posDetalhe = 0;
    bool m_coletando = false;
};

// The unit's window, for callers that keep one.
extern TfrmBuscaUmRegistro *frmBuscaUmRegistro;

// The items of a list of names or values: split at "," and ";", each
// trimmed of blanks and single quotes, empty items left out.
QStringList ItensLista(const QString &lista);
