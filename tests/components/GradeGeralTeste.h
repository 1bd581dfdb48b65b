#pragma once

#include "DBGridTrevask.h"
#include "TClientDataSet.h"
#include "TColumn.h"
#include "TDataSource.h"
#include "TField.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

// A screen holding one classic grid over a client dataset of the fields
// given (texts 30 wide, the rest integers), filled with the rows given in
// field order. The grid keeps no state of its own: it has no connection.
struct TTelaGradeGeral {
    std::unique_ptr<QWidget> janela;
    TClientDataSet dados;
    TDataSource fonte;
    TDBGridTrevask *grade = nullptr;

    explicit TTelaGradeGeral(const QString &nomeGrade = QStringLiteral("DBGrid1"),
                             const QStringList &campos = {"CODIGO", "NOME", "VALOR", "EMPRESA"},
                             const QList<QVariantList> &linhas = {})
    {
        for (const QString &c : campos)
            if (c == u"CODIGO" || c == u"EMPRESA")
                dados.FieldDefs().Add(c, ftInteger);
            else
                dados.FieldDefs().Add(c, ftString, 30);
        dados.CreateDataSet();
        for (const QVariantList &l : linhas) {
            dados.Append();
            for (int i = 0; i < l.size(); ++i)
                dados.Fields(i)->SetValue(l[i]);
            dados.Post();
        }
        dados.MergeChangeLog();
        dados.First();
        fonte.SetDataSet(&dados);
        janela = std::make_unique<QWidget>();
        janela->setObjectName(QStringLiteral("frmTeste"));
        janela->resize(600, 300);
        grade = new TDBGridTrevask(janela.get());
        grade->setObjectName(nomeGrade);
        grade->GravarEstado = false;
        grade->SetDataSource(&fonte);
        // Every column 64 wide, whatever its title's width.
        for (int i = 0; i < grade->ColumnCount(); ++i)
            grade->SetColumnWidth(i, 64);
    }

    // The columns in order, each as "FIELD WIDTH TITLE".
    QStringList Colunas() const
    {
        QStringList l;
        for (int i = 0; i < grade->ColumnCount(); ++i) {
            const TColumn *c = grade->Columns(i);
            l << c->FieldName + u' ' + QString::number(c->Width) + u' ' + c->Title.Caption;
        }
        return l;
    }
};
