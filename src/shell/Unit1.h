#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCloseEvent;
class QShowEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TClientDataSet;
class TDataSet;

// The screen the program exists for: moves one issued invoice, with every
// row that refers to it, to a new number, series, transaction type and
// counter, or gives it another contact, each in one transaction of the
// application server together with its audit record.
//
// Invariants of a run: no statement of a change is sent outside the
// transaction that the run opened, and every way out of a run that opened
// one either commits the whole change with its audit record or rolls all
// of it back. Values are carried into statements one field at a time, texts
// through QuotedStr, so a copied row holds exactly what the original held.
// The counters 99999 and 99998 park rows while the key moves and are never
// accepted as an invoice's own counter.
//
// A child window of the main window's frame; closing it frees it.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *AOwner = nullptr);
    ~TForm1() override;

    // The counters that park rows while a key moves.
    static constexpr int kContadorEstacionado = 99999;
    static constexpr int kContadorNovaCapa = 99998;

    QLineEdit *edtEmpresa;
    QLineEdit *edtRevenda;
    QLineEdit *edtNota;
    QLineEdit *edtSerie;
    QLineEdit *edtTransacao;
    QLineEdit *edtContador;
    QGroupBox *GroupBox1;
    QLineEdit *edtNovaNota;
    QLineEdit *edtNovaSerie;
    QLineEdit *edtNovaTransacao;
    QLineEdit *edtNovoContador;
    QPushButton *btnGerar;
    QPushButton *btnSair;
    QGroupBox *gpTrocaContato;
    QPushButton *btnTrocCont;
    QLineEdit *edtContato;
    QLabel *lblVersao;
    QStatusBar *bar;

    // The outcome of the last key change: true once a step of it failed.
    bool Erro = false;
    // The last key change or contact change did its work: false from the
    // start of each, true once it is committed. A run nobody watches reads
    // its outcome here, as the screen's messages do not tell a refusal from
    // the closing notice.
    bool Efetuada = false;
    qint32 iPvContatoAnt = 0;
    qint32 iPvContatoNovo = 0;

    void btnGerarClick();
    void btnTrocContClick();
    void btnSairClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The first showing centres the screen on the main window.
    void showEvent(QShowEvent *event) override;
    // The main window's resizes while the screen stays where it was put
    // (the window system maximises the main window after it has shown its
    // first child) keep it centred.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_centrada = false;
    // Where the screen was put and the main window it was centred on.
    QPoint m_posicaoCentrada;
    QPointer<QWidget> m_principal;
    // The screen's window: its child window in the main window's frame, or
    // the screen itself.
    QWidget *Janela();
    // Puts the screen's window with its centre on the main window's
    // centre, inside the frame.
    void CentralizaNaJanelaPrincipal();

    // The column names of the dataset's fields, in field order.
    static QStringList MontaCamposInsert(const TDataSet *ds);
    // The SQL literal of every field of the dataset's current row, in field
    // order: "null", a date-time literal, a number that reads back as the
    // same number, or a quoted text.
    static QStringList MontaValoresInsert(const TDataSet *ds);
    // The value list with the value of the column named `campo` (exact
    // name) replaced by `novoValor`.
    static QStringList TrocaValorCampo(const QStringList &campos, const QStringList &valores,
                                       const QString &novoValor, const QString &campo);
    // "insert into" the table, of the dataset's current row, with CONTADOR
    // replaced by `contador`.
    static QString MontaCopia(const QString &tabela, const TDataSet *ds, int contador);
    // The statements that insert `linhas` (each the value list of one row
    // for `campos`) into `tabela`, in the form the database kind `banco`
    // accepts.
    static QStringList MontaCopiasLote(const QString &banco, const QString &tabela,
                                       const QStringList &campos, const QStringList &linhas);

    // Sends one statement inside the open transaction. True when it failed:
    // the server's text has then been shown.
    bool ExecutaComando(const QString &sql);
    // A failure of the run that is not a refused statement: shown the same
    // way; sets Erro.
    void FalhaTroca(const QString &texto);
    // Runs a query of the change; false (with Erro set and the failure
    // shown) when the server does not answer it.
    bool Consulta(TClientDataSet *&ds, const QString &sql);
    // The number of rows a count query gives; -1 when it fails.
    int Conta(const QString &sql);
    // Writes the audit record of a change (mode 0: key change, 1: contact
    // change) inside the open transaction; false when the server refused
    // it.
    bool GravaLogTroca(const QString &sql, int modo);

    // The statements of a key change, run in order while Erro is false.
    void ExecutaTroca(TDataSet *capa, const QString &sqlItem, const QString &sqlDescLivre,
                      const QString &sqlVeiculo, const QString &sqlServico);
};
