#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDataSource;

// The error window "Aviso de Erro": shows one error to the user (the form
// where it happened, when, and the message) and records it as a row of
// GER_LOG_ERRO through its data source, which is bound to the general data
// module's error-log dataset. The general data module creates it for one
// error, has it record and fill itself, shows it modally and frees it.
//
// A fixed-size dialog without border icons, centred on the screen; OK is
// the active control and closes it with the OK result.
class TfrmMsgErro : public QDialog
{
    Q_OBJECT
public:
    // The data source is bound to the general data module's cdsLogErro when
    // that module exists.
    explicit TfrmMsgErro(QWidget *AOwner = nullptr);
    ~TfrmMsgErro() override;

    // Inserts one GER_LOG_ERRO row through the data source's dataset (user,
    // date and time, form, message, SQL text, exception text, company,
    // dealership, and "N" in VORN_DMS) and fills the window: the form in
    // labFormulario, the date and time in labDataErro, the message in the
    // memo. Sending the posted row to the database is the dataset's own
    // after-post handling; its failures reach the caller. Raises
    // EDatabaseError when the data source has no client dataset.
    void GravaLogErro(const QString &PForm, const QString &PMens, const QString &PSQL,
                      const QString &PEmesage, int PUsuario, int PEmpresa, int PRevenda,
                      const QDateTime &PDataHora);

    QLabel *imgIcone;
    QLabel *lblForm;
    QLabel *lblData;
    QLabel *labFormulario;
    QLabel *labDataErro;
    QPlainTextEdit *memoLog;
    QPushButton *btnOK;
    QFrame *pnlRodape;
    QLabel *lblRodape;
    TDataSource *dtsLogErro;

protected:
    void showEvent(QShowEvent *event) override;
};

// The window of the error being shown, set by whoever creates it; null
// otherwise.
extern TfrmMsgErro *frmMsgErro;
