#pragma once

#include "DBTypes.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TSQLConnection.h"
#include "TSQLDataSet.h"
#include "TStringLista.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QStatusBar;
class TcxDBGridTrevask;
class TcxGridDBColumn;
class TcxGridDBTableView;

// The record finder: a modal window that shows rows in a grid with a find
// panel, lets the user choose one (or tick several, in multiple selection)
// and hides rows flagged inactive on maintenance screens. The caller defines
// its fields and columns, fills cdsConsRegistro, shows it, reads the current
// row or the ticks, then calls FinalizaSelecao and frees it.
class TfrmFindRegistro : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFindRegistro(QWidget *AOwner = nullptr);
    ~TfrmFindRegistro() override;

    // --- parts -----------------------------------------------------------------
    TcxDBGridTrevask *cxdbgrdtrevaskConsulta;
    TcxGridDBTableView *cxgrdbtblvwConsulta;
    TcxGridDBColumn *columnCheck;
    QStatusBar *barMsg;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnMarcaTodos;
    QPushButton *btnNenhum;
    TClientDataSet cdsConsRegistro;
    TDataSource dtsConsRegistro;
    TSQLDataSet sdsBuscaInativo;
    TClientDataSet cdsBuscaInativo;

    // --- public fields -----------------------------------------------------------
    bool EscolhaSelecao = false;
    bool TemDetalhes = false;
    bool VAbrirOrdenada = false;
    bool SelecaoMultipla = false;
    QString LinhaSELECT;
    QString LinhaJOIN;
    QString LinhaORDEM;
    QString LinhaSELECT_Detalhe;
    QString CamposSelecionados;
    QString NomeCampoSelecionados;
    QString SelecaoString;
    QString CamposChave;
    QString Tecnologia;
    QString BancoDados;
    std::unique_ptr<TStringLista> ListaCamposChave;

    // --- operations ----------------------------------------------------------------
    void CriaCamposGrid(const QString &TituloCampo, int Index);
    void CriaCampos(const QString &TNome, TFieldType TTipo, const QString &TCampoSQL, int TTamanho);
    void CriaDataSet();
    void CriaIndice(const QString &TIndice);
    void btnMarcaTodosClick();
    void btnNenhumClick();
    void cxgrdbtblvwConsultaColumn1PropertiesChange();
    void SelecionaRegistros(const QString &RegSelecionados);
    void FinalizaSelecao();
    QString VerificaColunaInativo(const QString &pCommandText);
    bool VerificaTipoTelaManutencao();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void Marca(bool valor);
    // The dataset the inactive-row queries run on, by technology.
    TDataSet &DataSetBusca(const QString &sql);

    QString m_indice;
    std::unique_ptr<TStringLista> m_campos;
    std::unique_ptr<TStringLista> m_camposSQL;
    std::unique_ptr<TStringLista> m_detalhes;
};

// Shared by the finder and the record picker, which tick rows alike.
//
// Sets "Sel" to valor on the rows that pass the view's find panel, or on
// every row when it holds no text; the rows are left on the first.
void MarcaRegistrosGrade(TcxGridDBTableView *view, TDataSet &dados, bool valor);
// Sets "Sel" on the rows named by a selection string: records separated by
// ",", values of one record by ".", double quotes ignored; a record names a
// row when each field of campos, with "." removed from its text, equals the
// value at the same place with single quotes removed. "-1" stands for
// SelecaoString; end commas are dropped, and SelecaoString then takes the
// shortened text.
void SelecionaRegistrosTexto(TDataSet &dados, const TStringLista *campos, QString &SelecaoString,
                             const QString &RegSelecionados);
