/*
 * Shows a data source's dataset in a read-only grid whose columns, their order and their captions
 * all come from the given list. The view sits on a proxy over a TDataSetModel; the proxy replaces
 * the header captions and removes editing. The grid's selection and the dataset's current row
 * follow each other both ways. m_seguindo is raised while the grid copies the dataset's row, so
 * that copy is not sent back to the dataset.
 */
#include "TGradeMensagens.h"

#include "TApplication.h"
#include "TDataSetModel.h"
#include "TField.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>

namespace
{

// The grid's captions over the model's columns, looked up by field.
class TTitulosColunas : public QIdentityProxyModel
{
public:
    TTitulosColunas(TDataSetModel *modelo, const TGradeMensagens::TColunas &colunas,
                    QObject *parent)
        : QIdentityProxyModel(parent), m_modelo(modelo), m_colunas(colunas)
    {
        setSourceModel(modelo);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Field names match without regard to case and the first matching pair wins; a field not
        // in the list keeps the model's own header.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            if (const TField *campo = m_modelo->ColumnField(section))
                for (const auto &[nome, titulo] : m_colunas)
                    if (nome.compare(campo->FieldName(), Qt::CaseInsensitive) == 0)
                        return titulo;
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    TDataSetModel *m_modelo;
    TGradeMensagens::TColunas m_colunas;
};

} // namespace

TGradeMensagens::TGradeMensagens(TDataSource *source, const TColunas &colunas, QWidget *parent)
    : QTableView(parent), m_modelo(new TDataSetModel(source, this)), m_colunas(colunas)
{
    m_titulos = new TTitulosColunas(m_modelo, colunas, this);
    setModel(m_titulos);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // A reset can change the columns, so they are arranged again and the row selected again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        ArrumaColunas();
        SegueDataSet(m_modelo->CurrentRow());
    });
    connect(m_modelo, &TDataSetModel::CurrentRowChanged, this,
            [this](int linha) { SegueDataSet(linha); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // Set only while SegueDataSet moves the selection.
                if (m_seguindo || !atual.isValid())
                    return;
                GuardEvent([&] { m_modelo->SetCurrentRow(atual.row()); });
            });
    ArrumaColunas();
    SegueDataSet(m_modelo->CurrentRow());
}

void TGradeMensagens::ArrumaColunas()
{
    QHeaderView *cabecalho = horizontalHeader();
    // Every column is hidden first. Each listed field that is found is then shown and moved to the
    // next visual position, and a field not found is skipped. Example: with DE at column 1 and
    // ASSUNTO at column 3, listing ASSUNTO then DE shows column 3 first.
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        setColumnHidden(c, true);
    int posicao = 0;
    for (const auto &coluna : m_colunas) {
        const int c = m_modelo->ColumnOfField(coluna.first);
        if (c < 0)
            continue;
        setColumnHidden(c, false);
        cabecalho->moveSection(cabecalho->visualIndex(c), posicao++);
    }
}

void TGradeMensagens::SegueDataSet(int linha)
{
    m_seguindo = true;
    // A negative row clears the current index. Otherwise the leftmost visual column is used, and
    // qMax turns the -1 of an empty header into 0.
    if (linha < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(
            m_titulos->index(linha, qMax(0, horizontalHeader()->logicalIndex(0))),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_seguindo = false;
}

QString TGradeMensagens::Titulo(int posicao) const
{
    int visivel = 0;
    // Walks the header in visual order, counting only the shown columns.
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int c = horizontalHeader()->logicalIndex(v);
        if (isColumnHidden(c))
            continue;
        if (visivel++ == posicao)
            return m_titulos->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return QString();
}

QStringList TGradeMensagens::Titulos() const
{
    QStringList t;
    // Stops when Titulo answers empty, which happens past the last visible column.
    for (QString titulo = Titulo(0); !titulo.isEmpty(); titulo = Titulo(t.size()))
        t << titulo;
    return t;
}
