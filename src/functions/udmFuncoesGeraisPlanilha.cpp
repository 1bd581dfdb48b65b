/*
 * Builds and fills in-memory datasets for reports: a keyed list of spreadsheet cells with their
 * formatting, rows of report filter captions and values, and a grid of diagnostic codes per
 * vehicle system. It also maps a part category letter to its label. CriaDatasetPlanilhaExcel must
 * run before GravaDatasetPlanilhaExcel, which adds one cell per call to the dataset built there.
 * The other methods work on the datasets they are given or on cdsParametrosRel.
 */
#include "udmFuncoesGerais.h"

#include "TClientDataSet.h"
#include "TField.h"

// The spreadsheet cell list, the report's filter rows, the diagnostic-code
// grid and the part category names: the helpers of the report family that
// need nothing of the components.

void TdmFuncoesGerais::CriaDatasetPlanilhaExcel()
{
    // The definitions can only be replaced on a closed dataset, so one left open by an earlier
    // report is closed, and its rows go with it.
    if (cdsPlanilhaExcel->Active())
        cdsPlanilhaExcel->Close();
    cdsPlanilhaExcel->ClearFields();
    TFieldDefs &d = cdsPlanilhaExcel->FieldDefs();
    d.Clear();
    d.Add(QStringLiteral("WORKSHEET"), ftString, 100);
    d.Add(QStringLiteral("CELULA"), ftString, 10);
    d.Add(QStringLiteral("VALOR"), ftString, 500);
    d.Add(QStringLiteral("ALINHAMENTO"), ftString, 3);
    d.Add(QStringLiteral("COR"), ftInteger);
    d.Add(QStringLiteral("NEGRITO"), ftBoolean);
    d.Add(QStringLiteral("NOME_FONTE"), ftString, 50);
    d.Add(QStringLiteral("TAMANHO_FONTE"), ftInteger);
    d.Add(QStringLiteral("COR_FONTE"), ftInteger);
    d.Add(QStringLiteral("BORDA"), ftBoolean);
    d.Add(QStringLiteral("MERGE"), ftBoolean);
    d.Add(QStringLiteral("VERSAO_PLANILHA"), ftString, 10);
    cdsPlanilhaExcel->IndexDefs().Clear();
    // The primary unique key on sheet plus cell makes a second value for the same cell fail at
    // Post, rather than letting two rows hold one cell; GravaDatasetPlanilhaExcel handles that
    // failure.
    cdsPlanilhaExcel->IndexDefs().Add(QStringLiteral("CHAVE"), QStringLiteral("WORKSHEET;CELULA"),
                                      ixPrimary | ixUnique);
    // With the key as the active index, the rows stay ordered by sheet and then by cell.
    cdsPlanilhaExcel->SetIndexName(QStringLiteral("CHAVE"));
    cdsPlanilhaExcel->CreateDataSet();
}

void TdmFuncoesGerais::GravaDatasetPlanilhaExcel(const QString &PWorkSheet, const QString &PCelula,
                                                 const QString &PValor, const QString &PAlinhamento,
                                                 int PCor, bool PNegrito, const QString &PNomeFonte,
                                                 int PTamanhoFonte, int PCorFonte, bool PBorda,
                                                 bool PMerge, const QString &PVersaoPlanilha)
{
    // Every field is looked up by the names CriaDatasetPlanilhaExcel defined, so that dataset must
    // exist before the first call.
    TClientDataSet *c = cdsPlanilhaExcel;
    c->Insert();
    try {
        c->FieldByName(QStringLiteral("WORKSHEET"))->SetAsString(PWorkSheet);
        c->FieldByName(QStringLiteral("CELULA"))->SetAsString(PCelula);
        c->FieldByName(QStringLiteral("VALOR"))->SetAsString(PValor);
        c->FieldByName(QStringLiteral("ALINHAMENTO"))->SetAsString(PAlinhamento);
        c->FieldByName(QStringLiteral("COR"))->SetAsInteger(PCor);
        c->FieldByName(QStringLiteral("NEGRITO"))->SetAsBoolean(PNegrito);
        c->FieldByName(QStringLiteral("NOME_FONTE"))->SetAsString(PNomeFonte);
        c->FieldByName(QStringLiteral("TAMANHO_FONTE"))->SetAsInteger(PTamanhoFonte);
        c->FieldByName(QStringLiteral("COR_FONTE"))->SetAsInteger(PCorFonte);
        c->FieldByName(QStringLiteral("BORDA"))->SetAsBoolean(PBorda);
        c->FieldByName(QStringLiteral("MERGE"))->SetAsBoolean(PMerge);
        c->FieldByName(QStringLiteral("VERSAO_PLANILHA"))->SetAsString(PVersaoPlanilha);
        c->Post();
    } catch (...) {
        // A refused row left in insert state would be posted again, and
        // refused again, by the next call's Insert: every later cell would
        // be lost. The refused row goes; the error still reaches the caller.
        c->Cancel();
        throw;
    }
}

void TdmFuncoesGerais::InsereParametroRelatorio(const QString &pCaption, const QString &pValor)
{
    // A filter without a caption is not listed; an empty value is still written for a captioned
    // one.
    if (pCaption.isEmpty())
        return;
    cdsParametrosRel->Insert();
    cdsParametrosRel->FieldByName(QStringLiteral("NOME_CAMPO"))->SetAsString(pCaption);
    cdsParametrosRel->FieldByName(QStringLiteral("VALOR_CAMPO"))->SetAsString(pValor);
    cdsParametrosRel->Post();
}

void TdmFuncoesGerais::CarregaGridDTC(TClientDataSet *dPfCdsGrid, TClientDataSet *dPfCdsFonte,
                                      bool bPfCriarLinhas)
{
    // With bPfCriarLinhas the grid is rebuilt with one row per system, numbered 1 to 7 in kTipos
    // order, so a source TIPO_DTC of 4 lands on the Carroceria row.
    if (bPfCriarLinhas) {
        static const char *const kTipos[] = {"Motor & Câmbio (PCM) - KOEO",
                                             "Motor & Câmbio (PCM) - KOEC",
                                             "Motor & Câmbio (PCM) - KOER",
                                             "Carroceria",
                                             "Chassis",
                                             "Comunicação",
                                             "Outros"};
        dPfCdsGrid->Close();
        dPfCdsGrid->CreateDataSet();
        dPfCdsGrid->SetIndexFieldNames(QStringLiteral("TIPO_DTC"));
        int tipo = 1;
        for (const char *descricao : kTipos) {
            dPfCdsGrid->Append();
            dPfCdsGrid->Fields(0)->SetAsInteger(tipo++);
            dPfCdsGrid->Fields(1)->SetAsString(QString::fromUtf8(descricao));
            // Columns 2 to 7 are the six code columns; the FieldCount bound keeps a grid with
            // fewer columns from being addressed past its end.
            for (int i = 2; i < 8 && i < dPfCdsGrid->FieldCount(); ++i)
                dPfCdsGrid->Fields(i)->SetAsString(QString());
            dPfCdsGrid->Post();
        }
    }
    // The source is read from where its cursor stands, not from its first row, and is left at Eof.
    // A row whose TIPO_DTC has no grid row is skipped, and a second source row of the same type
    // overwrites the first one's codes.
    for (; !dPfCdsFonte->Eof(); dPfCdsFonte->Next()) {
        const QVariant tipo = dPfCdsFonte->FieldByName(QStringLiteral("TIPO_DTC"))->Value();
        if (!dPfCdsGrid->Locate(QStringLiteral("TIPO_DTC"), tipo))
            continue;
        dPfCdsGrid->Edit();
        for (int i = 1; i <= 6; ++i)
            dPfCdsGrid->FieldByName(QStringLiteral("DTC%1").arg(i))
                ->SetAsString(
                    dPfCdsFonte->FieldByName(QStringLiteral("COD_DTC_%1").arg(i))->AsString());
        dPfCdsGrid->Post();
    }
    // Leaves the grid on its first row for display.
    dPfCdsGrid->First();
}

QString TdmFuncoesGerais::PegaDescricaoCategoria(const QString &pTipoCategPeca)
{
    // Only the first character counts and case matters: Peça gives Peças, while p or an empty text
    // gives Item.
    const char16_t c = pTipoCategPeca.isEmpty() ? u'\0' : pTipoCategPeca.at(0).unicode();
    switch (c) {
    case u'A':
        return QStringLiteral("Acessórios");
    case u'C':
        return QStringLiteral("Combustíveis");
    case u'L':
        return QStringLiteral("Lubrificantes");
    case u'O':
        return QStringLiteral("Outros");
    case u'P':
        return QStringLiteral("Peças");
    case u'S':
        return QStringLiteral("Serviços");
    case u'V':
        return QStringLiteral("Veículos");
    default:
        return QStringLiteral("Item");
    }
}
