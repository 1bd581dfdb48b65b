#include "TVornTabelaORM.h"

#include "DBTypes.h"
#include "DatePicker.h"
#include "EConvertError.h"
#include "EDatabaseError.h"
#include "EditNumero.h"
#include "FormatSettings.h"
#include "MessageDialogTypes.h"
#include "TCalculadora.h"
#include "TMessageDialog.h"
#include "TTabela.h"
#include "TVornEditORM.h"
#include "ValueConv.h"
#include "cxCurrencyCalcEdit.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QWidget>

namespace
{

// The property of the object's actual class named `nome`; shows the
// binding error and gives an invalid property when there is none.
QMetaProperty Propriedade(TTabela *tabela, const QString &nome)
{
    const QMetaObject *mo = tabela->metaObject();
    const int i = nome.isEmpty() ? -1 : mo->indexOfProperty(nome.toUtf8().constData());
    if (i < 0) {
        CreateMessageDialog(QStringLiteral("Campo ") + nome +
                                QStringLiteral(" da integração ORM inválido."),
                            mtError, mbOK)
            .ShowModal();
        return QMetaProperty();
    }
    return mo->property(i);
}

TValueKind KindOf(const QMetaProperty &prop)
{
    return ValueConv::KindOfVariant(QVariant(prop.metaType()));
}

bool Numerico(TValueKind kind)
{
    switch (kind) {
    case TValueKind::Int32:
    case TValueKind::Int64:
    case TValueKind::Float:
    case TValueKind::Bcd:
        return true;
    default:
        return false;
    }
}

// Conversion failures of the value layer reach the user as conversion
// errors, the same kind a mistyped number gives anywhere else.
template <class Work> auto Converte(Work &&work)
{
    try {
        return work();
    } catch (const EDatabaseError &e) {
        throw EConvertError(e.Message());
    }
}

QString LeTexto(TTabela *tabela, const QMetaProperty &prop)
{
    // An unset date reads as no text, as the date picker shows it.
    return Converte([&] { return ValueConv::ToText(prop.read(tabela)); });
}

double LeNumero(TTabela *tabela, const QMetaProperty &prop)
{
    return Converte([&] { return ValueConv::ToDouble(prop.read(tabela)); });
}

// Writes `valor` (a text, or the money edit's number) converted to the
// property's type. An empty text clears a date.
void Escreve(TTabela *tabela, const QMetaProperty &prop, const QVariant &valor)
{
    const TValueKind kind = KindOf(prop);
    if (kind == TValueKind::None)
        throw EConvertError(QStringLiteral("Tipo da propriedade %1 não suportado")
                                .arg(QString::fromLatin1(prop.name())));
    QVariant convertido;
    const bool dataVazia =
        (kind == TValueKind::Date || kind == TValueKind::DateTime || kind == TValueKind::Time) &&
        valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty();
    if (dataVazia)
        convertido = QVariant(prop.metaType());
    else
        convertido = Converte([&] { return ValueConv::ToKind(valor, kind); });
    if (!prop.write(tabela, convertido))
        throw EConvertError(QStringLiteral("Não foi possível gravar a propriedade %1")
                                .arg(QString::fromLatin1(prop.name())));
}

} // namespace

void TVornTabelaORM::Abrir(QWidget *FormAtivo, TTabela *Tabela)
{
    const QList<QWidget *> controles = FormAtivo->findChildren<QWidget *>();
    for (QWidget *w : controles) {
        if (auto *e = qobject_cast<TVornEditORM *>(w); e && e->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, e->NomeCampo); p.isValid())
                e->setText(LeTexto(Tabela, p));
        }
        if (auto *d = qobject_cast<TDatePicker *>(w); d && d->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, d->NomeCampo); p.isValid())
                d->SetText(LeTexto(Tabela, p));
        }
        if (auto *n = qobject_cast<TEditNumero *>(w); n && n->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, n->NomeCampo); p.isValid())
                n->SetText(LeTexto(Tabela, p));
        }
        if (auto *m = qobject_cast<TcxMoedaEdit *>(w); m && m->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, m->NomeCampo); p.isValid())
                m->SetValue(LeNumero(Tabela, p));
        }
    }
}

void TVornTabelaORM::Salvar(QWidget *FormAtivo, TTabela *Tabela)
{
    const QList<QWidget *> controles = FormAtivo->findChildren<QWidget *>();
    for (QWidget *w : controles) {
        if (auto *e = qobject_cast<TVornEditORM *>(w); e && e->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, e->NomeCampo); p.isValid())
                Escreve(Tabela, p, e->text());
        }
        if (auto *d = qobject_cast<TDatePicker *>(w); d && d->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, d->NomeCampo); p.isValid())
                Escreve(Tabela, p, d->Text());
        }
        if (auto *n = qobject_cast<TEditNumero *>(w); n && n->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, n->NomeCampo); p.isValid()) {
                // A mask that groups thousands ("#,##0.00") shows "1.234,50",
                // which no number reads: a number goes in without the
                // grouping, so its digits stay exact. A text property gets
                // the shown text.
                if (Numerico(KindOf(p)))
                    Escreve(Tabela, p, n->Text().remove(FormatSettings().ThousandSeparator));
                else
                    Escreve(Tabela, p, n->Text());
            }
        }
        if (auto *m = qobject_cast<TcxMoedaEdit *>(w); m && m->TabelaORM == this) {
            if (const QMetaProperty p = Propriedade(Tabela, m->NomeCampo); p.isValid()) {
                // A number goes in as the edit's value: the shown text keeps
                // "R$ " and the decimal comma and no number reads it. A text
                // property gets the shown text without thousands separators.
                if (Numerico(KindOf(p)))
                    Escreve(Tabela, p, m->Value());
                else
                    Escreve(Tabela, p, m->text().remove(u'.'));
            }
        }
    }
}
