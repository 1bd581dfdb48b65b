#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSource;

// The About box ("Sobre"): the program's version and build date, the
// connection driver, when the database last looked for updates, the
// change notes in the browser, and the versions of the fiscal-document
// module libraries found on the library search path. A child window of the
// main window's frame; closing it frees it.
class TFrmSobre : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget *parent = nullptr);
    ~TFrmSobre() override;

    QLabel *Image1 = nullptr;
    QLabel *imgVW = nullptr;
    QLabel *imgToyota = nullptr;
    QLabel *imgVorn = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblDriverConexao = nullptr;
    QLabel *lblDtaComp = nullptr;
    QLabel *lblVerPrograma = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lblUltimaBuscaScript = nullptr;
    QPushButton *Button1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabBanco = nullptr;
    QWidget *tabModulo = nullptr;
    QPushButton *btnAlteracoes = nullptr;
    QTableView *grdModulos = nullptr;
    TClientDataSet *cdsModulos = nullptr;
    TDataSource *dtsModulos = nullptr;

    // The module libraries, in the order the grid lists them.
    static const QStringList &Modulos();
    // The address of the change-notes page (setting "NotasAlteracoes").
    static QString EnderecoNotasAlteracoes();

    void FormShow();
    void Button1Click();
    void btnAlteracoesClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void LimpaModulos();
    void CarregaVersoesModulos();
};
