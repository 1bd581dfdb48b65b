#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TClientDataSet;
class TDataSource;
class TGradeMensagens;
class TRelatorioCorreio;

// The internal mail window ("Correio Eletrônico") of the signed-in user:
// the inbox, the sent items and the trash, the current message's text,
// and new message, reply, forward, delete, refresh, options and printing.
// A message the user visits in the inbox while its grid has the focus is
// marked read on the server at once. The window frees itself when closed
// (with the main window's sub-window that holds it). One open at a time:
// the main window shows an open one instead of making another.
class TfrmCorreio : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCorreio(QWidget *parent = nullptr);
    ~TfrmCorreio() override;

    QTabWidget *pgeCaixa = nullptr;
    TGradeMensagens *grdEntrada = nullptr;
    TGradeMensagens *grdEnviados = nullptr;
    TGradeMensagens *grdLixeira = nullptr;
    QPlainTextEdit *mmoMensagem = nullptr;
    QCheckBox *ckbTodas = nullptr;
    QPushButton *btnNova = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnResponder = nullptr;
    QPushButton *btnEncaminhar = nullptr;
    QPushButton *btnReceber = nullptr;
    QPushButton *btnImprimeEmail = nullptr;
    QPushButton *btnOpcoes = nullptr;
    QPushButton *btnFechar = nullptr;
    // The received mail (inbox and trash) and the sent mail.
    TDataSource *dtsMensagemRec = nullptr;
    TDataSource *dtsMensagemEnv = nullptr;

    // The pages of pgeCaixa, in order.
    enum TPagina { pgEntrada = 0, pgEnviados = 1, pgLixeira = 2 };

    void FormCreate();
    void FormShow();
    void btnNovaClick();
    void btnExcluirClick();
    void btnResponderClick();
    void btnEncaminharClick();
    void btnReceberClick();
    void btnImprimeEmailClick();
    void btnOpcoesClick();
    void btnFecharClick();
    void pgeCaixaChange();
    void ckbTodasClick();
    void grdEntradaDblClick();
    void dtsMensagemRecDataChange();

    // The report of the last print, as it was previewed.
    const TRelatorioCorreio *UltimoRelatorio() const { return m_relatorio.get(); }
    // The one-line-per-row data of the last print.
    TClientDataSet *cdsMensagem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString NomeUsuario(int usuario);
    // Marks the current inbox message read when the inbox grid has the
    // focus.
    void MarcaComoLida();
    // The marking itself: a new current message becomes read on the
    // server, with its audit record; a refused apply leaves the row as it
    // is stored, in browse state, and no record.
    void Marca();
    // Opens a received or sent dataset from DataIni for the signed-in user.
    void AbreMensagens(TClientDataSet *cds);
    // Sets a state field of the current row and applies it with its audit
    // record; a refused apply leaves the row as it is stored, in browse
    // state, and no record.
    void MudaSituacao(TClientDataSet *cds, const QString &campo, const QString &valor);
    // After a refused apply: every pending change of the dataset undone.
    void Desfaz(TClientDataSet *cds);
    // The signed-in user's signature: two empty lines, the name, and the
    // weekday with the date and time of now.
    QString Assinatura();
    // Reply (ENC false) or forward of the current message.
    void RespondeOuEncaminha(bool encaminha);
    // Shows a composition dialog; on a stored message, refresh and page.
    void MostraComposicao(class TfrmNovaMensagem &dialogo);
    void IndicePorCampo(TClientDataSet *cds);

    QString CampoIndice;
    bool m_marcando = false;
    std::unique_ptr<TRelatorioCorreio> m_relatorio;
};
