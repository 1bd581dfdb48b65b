#pragma once

#include "TClientDataSet.h"
#include "TField.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows a statement gives on the server, through a dataset of the
// general-function module, each as the texts of the named columns: "null"
// for a null, numbers in plain form ("201", "55.94"), other values as text.
inline QList<QStringList> LinhasConsulta(TClientDataSet *cds, const QString &sql,
                                         const QStringList &colunas)
{
    cds->Close();
    cds->SetCommandText(sql);
    cds->Open();
    QList<QStringList> linhas;
    for (cds->First(); !cds->Eof(); cds->Next()) {
        QStringList linha;
        for (const QString &c : colunas) {
            TField *f = cds->FieldByName(c);
            if (f->IsNull())
                linha << QStringLiteral("null");
            else if (f->DataType() == ftString || f->DataType() == ftMemo ||
                     f->DataType() == ftWideString || f->DataType() == ftDateTime)
                linha << f->AsString();
            else
                linha << QString::number(f->AsFloat(), 'g', 15);
        }
        linhas << linha;
    }
    cds->Close();
    return linhas;
}
