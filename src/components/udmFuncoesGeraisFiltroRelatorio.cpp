// The report's filter rows: one caption-value row per filled filter control
// of a report's panel, for the printed report to list. Defined beside the
// controls it reads, in the layer above the general-function module.

#include "udmFuncoesGerais.h"

#include "DatePicker.h"
#include "FormatSettings.h"
#include "TCheckListBox.h"
#include "TClientDataSet.h"
#include "TDBLookupComboBox.h"
#include "TDataSource.h"
#include "TEstadoControles.h"
#include "TJvDBLookupEdit.h"
#include "TRadioGroup.h"
#include "TTiposControle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace
{

const QString kNenhumItem = QStringLiteral(": Nenhum item selecionado");
const QString kLinha = QStringLiteral("\r\n");

// The control's own Visible flag: a control on a form not yet shown is
// still visible in this sense.
bool Visivel(const QWidget *w)
{
    return !w->isHidden();
}

// A check-list box: the suite's, or any list whose items carry a check
// state (as the control-state walk takes them).
bool EhListaMarcada(const QListWidget *l)
{
    if (qobject_cast<const TCheckListBox *>(l))
        return true;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::CheckStateRole).isValid())
            return true;
    return false;
}

} // namespace

// ---- Report filter rows ---------------------------------------------------------------------

void TdmFuncoesGerais::ExportaFiltro(QWidget *PForm, QWidget *PPai)
{
    cdsParametrosRel->Close();
    cdsParametrosRel->CreateDataSet();
    cdsParametrosRel->Open();
    MontaParametrosRelatorio(PForm, PPai);
}

void TdmFuncoesGerais::MontaParametrosRelatorio(QWidget *PForm, QWidget *PPai)
{
    Q_UNUSED(PForm); // the panel's controls are the form's: the walk starts at the panel
    TEstadoControles::Percorre(PPai, [this](QWidget *w) {
        const QString caption = TTiposControle::HelpKeyword(w);
        if (auto *l = qobject_cast<TDBLookupComboBox *>(w)) {
            if (!l->Text().isEmpty() && Visivel(w))
                InsereParametroRelatorio(caption, l->Text());
            return;
        }
        if (auto *l = qobject_cast<TJvDBLookupEdit *>(w)) {
            if (!l->Text().isEmpty() && Visivel(w))
                InsereParametroRelatorio(caption, l->Text());
            return;
        }
        // Other data-aware controls show a record, not a filter.
        if (QLatin1String(w->metaObject()->className()).startsWith(QLatin1String("TDB")))
            return;
        if (auto *r = qobject_cast<TRadioGroup *>(w)) {
            if (Visivel(w))
                InsereParametroRelatorio(
                    caption, r->ItemIndex() >= 0 ? r->Items().value(r->ItemIndex()) : kNenhumItem);
            return;
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->currentText().isEmpty() || !Visivel(w))
                return;
            // The selected item: text typed into an editable box that is
            // none of its items selects none.
            const int item = c->findText(c->currentText());
            InsereParametroRelatorio(caption, item >= 0 ? c->itemText(item) : kNenhumItem);
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (!e->text().isEmpty() && Visivel(w))
                InsereParametroRelatorio(caption, e->text());
            return;
        }
        if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            const QString texto = m->toPlainText().replace(u'\n', kLinha);
            if (!texto.isEmpty() && Visivel(w))
                InsereParametroRelatorio(caption, texto);
            return;
        }
        if (auto *c = qobject_cast<QCheckBox *>(w)) {
            if (Visivel(w))
                InsereParametroRelatorio(caption, c->isChecked() ? QStringLiteral("True")
                                                                 : QStringLiteral("False"));
            return;
        }
        if (auto *s = qobject_cast<QSpinBox *>(w)) {
            if (Visivel(w))
                InsereParametroRelatorio(caption, QString::number(s->value()));
            return;
        }
        if (auto *l = qobject_cast<QListWidget *>(w)) {
            if (!Visivel(w))
                return;
            if (!EhListaMarcada(l)) {
                QStringList itens;
                for (int i = 0; i < l->count(); ++i)
                    itens << l->item(i)->text();
                InsereParametroRelatorio(caption, itens.join(kLinha));
                return;
            }
            // Each row goes in before the one inserted last, so walking the
            // items from the last gives the list order: the first checked
            // item with the caption, the others under it with a blank one.
            QString anterior;
            bool achou = false;
            for (int i = l->count() - 1; i >= 0; --i) {
                if (l->item(i)->checkState() != Qt::Checked)
                    continue;
                if (achou)
                    InsereParametroRelatorio(QStringLiteral(" "), anterior);
                anterior = l->item(i)->text();
                achou = true;
            }
            if (achou)
                InsereParametroRelatorio(caption, anterior);
            return;
        }
        if (auto *d = qobject_cast<TDatePicker *>(w)) {
            if (Visivel(w))
                InsereParametroRelatorio(caption, DateTimeToStr(d->Date().startOfDay()));
            return;
        }
    });
}
