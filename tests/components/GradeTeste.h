/*
 * Builds a window for grid tests in which one grid gets a data-bound table view and a level for
 * each name given. All the views share one data source over an in-memory dataset. The dataset is
 * filled and placed on its first row before any view is bound to it. Coluna then looks up a
 * designed column by the view's position in the list of names and by its field name.
 */
#pragma once

#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "cxDBGridTrevask.h"

#include <QWidget>

#include <memory>

// A form "FrmPedidos" holding a grid with one table view per name given,
// each on a level of its own, over a dataset of four orders:
// (1, "ANA", 10), (2, "BIA", 20), (3, "CAIO", 30), (12, "DUDA", 5).
// Designed columns of each view: CODIGO (60), NOME (100), VALOR (80;
// display format "#,##0.00").
struct TTelaGrade {
    // Owns the window. The grid is created as its child, so the raw pointer in grade is only valid
    // while janela is alive.
    std::unique_ptr<QWidget> janela;
    TDataSet dados;
    TDataSource fonte;
    TcxDBGridTrevask *grade = nullptr;
    // Views kept in the same order as the names passed in, which is the index Coluna expects.
    QList<TcxGridDBTableView *> visoes;

    explicit TTelaGrade(const QStringList &nomes = {QStringLiteral("tvPedidos")})
    {
        dados.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        dados.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        dados.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        dados.CreateDataSet();
        const QVariantList linhas[] = {
            {1, "ANA", 10.0}, {2, "BIA", 20.0}, {3, "CAIO", 30.0}, {12, "DUDA", 5.0}};
        for (const QVariantList &l : linhas) {
            dados.Append();
            for (int i = 0; i < 3; ++i)
                dados.Fields(i)->SetValue(l[i]);
            dados.Post();
        }
        // Merging the change log makes the four appended rows the dataset's loaded content instead
        // of pending inserts.
        dados.MergeChangeLog();
        dados.FieldByName(QStringLiteral("VALOR"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        // Puts the cursor back on the first row (CODIGO 1) before the views are bound, since
        // appending leaves it on the last row.
        dados.First();
        fonte.SetDataSet(&dados);

        janela = std::make_unique<QWidget>();
        janela->setObjectName(QStringLiteral("FrmPedidos"));
        janela->resize(500, 300);
        grade = new TcxDBGridTrevask(janela.get());
        grade->setGeometry(0, 0, 500, 300);
        for (const QString &nome : nomes) {
            auto *v = grade->CreateView<TcxGridDBTableView>(nome);
            v->SetDataSource(&fonte);
            const struct {
                const char *campo;
                int largura;
            } colunas[] = {{"CODIGO", 60}, {"NOME", 100}, {"VALOR", 80}};
            for (const auto &c : colunas) {
                // Column names join the view name and the field, for example "tvPedidosCODIGO", so
                // they stay distinct when several views are built.
                TcxGridDBColumn *col = v->CreateColumn(nome + QLatin1String(c.campo));
                col->SetFieldName(QLatin1String(c.campo));
                col->SetWidth(c.largura);
            }
            // Each view gets its own level, named "nv" plus the view name, for example
            // "nvtvPedidos".
            grade->Levels()->Add(QStringLiteral("nv") + nome)->SetGridView(v);
            visoes << v;
        }
    }

    TcxGridDBColumn *Coluna(int visao, const char *campo) const
    {
        // visao must be a valid index into visoes, that is, below the number of names passed to
        // the constructor.
        return visoes[visao]->ColumnByFieldName(QLatin1String(campo));
    }
};
