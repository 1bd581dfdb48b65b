/*
 * Adapts this area's grid and date picker to the interfaces the general data module works with,
 * and installs three factories into TControlesGeral's static hooks. Each adapter only forwards
 * calls to the wrapped control and keeps a raw pointer to it, so it must not outlive that control.
 * The export-file hook runs the folder window modally and answers its file edit's text, or nothing
 * when the window is cancelled.
 */
#include "TControlesGeralRegistro.h"

#include "BuscaDiretorioExportacao.h"
#include "DBGridTrevask.h"
#include "DatePicker.h"
#include "TControlesGeral.h"
#include "TDataSource.h"

#include <QLineEdit>

namespace
{

// The suite's grid as the general data module sees it. A hidden column is
// one the view hides.
class TGradeColunasTrevask : public IGradeColunas
{
public:
    // Holds the grid without owning it; the grid must stay alive for as long as the adapter is
    // used.
    explicit TGradeColunasTrevask(TDBGridTrevask *grade) : m_grade(grade) {}

    QString Nome() const override { return m_grade->objectName(); }
    int ColunaCount() const override { return m_grade->ColumnCount(); }
    QString CampoColuna(int indice) const override { return m_grade->Columns(indice)->FieldName; }
    QString TituloColuna(int indice) const override
    {
        return m_grade->Columns(indice)->Title.Caption;
    }
    void SetTituloColuna(int indice, const QString &titulo) override
    {
        m_grade->SetColumnTitle(indice, titulo);
    }
    int LarguraColuna(int indice) const override { return m_grade->Columns(indice)->Width; }
    void SetLarguraColuna(int indice, int largura) override
    {
        m_grade->SetColumnWidth(indice, largura);
    }
    void MoveColuna(int de, int para) override { m_grade->MoveColumn(de, para); }
    // Visibility is read from the grid's view through isColumnHidden, not from the column, since
    // TColumn itself carries no visible flag.
    bool ColunaVisivel(int indice) const override { return !m_grade->isColumnHidden(indice); }
    int ColunasFixas() const override { return m_grade->FixedCols(); }
    void SetColunasFixas(int quantidade) override { m_grade->SetFixedCols(quantidade); }
    TDataSet *DataSet() const override { return m_grade->DataSet(); }

private:
    TDBGridTrevask *m_grade;
};

class TControleDataPicker : public IControleData
{
public:
    // Like the grid adapter, it keeps a raw pointer and forwards every call to the date control.
    explicit TControleDataPicker(TDatePicker *data) : m_data(data) {}

    QString EditText() const override { return m_data->EditText(); }
    int Tag() const override { return m_data->Tag(); }
    void SetTag(int valor) override { m_data->SetTag(valor); }
    // The typing happens in the inner edit.
    void Foca() override { m_data->Edit()->setFocus(); }

private:
    TDatePicker *m_data;
};

} // namespace

void RegistraControlesGeral()
{
    // Each call makes a fresh adapter owned by the caller; assigning the hook again replaces the
    // previous factory.
    TControlesGeral::AdaptaGrade = [](TDBGridTrevask *grade) -> std::unique_ptr<IGradeColunas> {
        return std::make_unique<TGradeColunasTrevask>(grade);
    };
    TControlesGeral::AdaptaData = [](TDatePicker *data) -> std::unique_ptr<IControleData> {
        return std::make_unique<TControleDataPicker>(data);
    };
    // Cancelling the window gives nullopt; accepting gives the edit's text as it stands, which may
    // be empty.
    TControlesGeral::BuscaArquivoExportacao = []() -> std::optional<QString> {
        TfrmBuscaDiretorioExportacao janela;
        if (janela.exec() != QDialog::Accepted)
            return std::nullopt;
        return janela.edtArquivo->text();
    };
}
