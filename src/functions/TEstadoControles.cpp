#include "TEstadoControles.h"

#include "EConvertError.h"
#include "FormatSettings.h"
#include "TCheckListBox.h"
#include "TDBLookupComboBox.h"
#include "TJvDBLookupEdit.h"
#include "TRadioGroup.h"
#include "TTextoEstado.h"
#include "TTiposControle.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

namespace
{

std::vector<TEstadoControles::TAcessoData> &Acessos()
{
    static std::vector<TEstadoControles::TAcessoData> a;
    return a;
}

const TEstadoControles::TAcessoData *AcessoDe(const QObject *w)
{
    for (const auto &a : Acessos())
        if (w->inherits(a.Classe))
            return &a;
    return nullptr;
}

const QString kFim = QStringLiteral(";;");
const QString kSeparador = QStringLiteral("||");
const QString kLinha = QStringLiteral("\r\n");

// Data-aware controls show a field of a dataset: the dataset keeps that
// value, not the settings text.
bool EhDataAware(const QObject *w)
{
    return QLatin1String(w->metaObject()->className()).startsWith(QLatin1String("TDB"));
}

// The lookup combo box is the one data-aware kind the text keeps: it
// holds a key of its own choice, not a field of a dataset.
bool Guardado(const QObject *w)
{
    return !EhDataAware(w) || qobject_cast<const TDBLookupComboBox *>(w);
}

bool EhMesAno(const QObject *w)
{
    return w->inherits("TCustomMesAnoEdit");
}

// The lookup edit stands for its row's key, not for the text it shows. The
// calculator edits (the money edit among them) hold a number, not a text,
// and are not edits of the kind the text keeps.
QLineEdit *Edit(QWidget *w)
{
    auto *e = qobject_cast<QLineEdit *>(w);
    return e && !qobject_cast<TJvDBLookupEdit *>(e) && !e->inherits("TcxCustomCalcEdit") ? e
                                                                                         : nullptr;
}

// The lookup combo box holds a key, not a position: it is a kind of its own
// (and not data-aware in the sense above, although its class name says so).
QComboBox *Combo(QWidget *w)
{
    auto *c = qobject_cast<QComboBox *>(w);
    return c && !EhDataAware(c) && !EhMesAno(c) ? c : nullptr;
}

// The record lookup lives in the components layer, which registers it.
bool EhSelRegistro(const QWidget *w)
{
    return TTiposControle::Tipo(w) == TTipoControle::EditSelRegistro;
}

QString Chave(const TDBLookupComboBox *l)
{
    const QVariant chave = l->KeyValue();
    return VarIsNull(chave) || !chave.isValid() ? QString() : chave.toString();
}

QListWidget *Lista(QWidget *w)
{
    return qobject_cast<QListWidget *>(w);
}

// Items of a check-list box carry a check state; a list box's carry none.
bool EhListaMarcada(const QListWidget *l)
{
    if (qobject_cast<const TCheckListBox *>(l))
        return true;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::CheckStateRole).isValid())
            return true;
    return false;
}

QString Bool(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

void Entrada(QString &config, const QString &nome, const QString &valor)
{
    config += nome + kSeparador + valor + kFim;
}

QString NomeItem(const QListWidget *l, int i, TEstadoControles::TForma forma)
{
    return l->objectName() + u'[' +
           (forma == TEstadoControles::TForma::Tela ? QString::number(i) : l->item(i)->text()) +
           u']';
}

int Inteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    return n;
}

// One entry per kind the control is, the kinds tested in the order each
// form of the text lists them.
void MontaControle(QWidget *w, TEstadoControles::TForma forma, QString &config)
{
    using F = TEstadoControles::TForma;
    const QString nome = w->objectName();
    const bool agenda = forma == F::Agenda;
    if (!Guardado(w))
        return;
    if (agenda)
        if (auto *r = qobject_cast<QRadioButton *>(w))
            Entrada(config, nome, Bool(r->isChecked()));
    if (QLineEdit *e = Edit(w))
        Entrada(config, nome, e->text());
    if (agenda && EhSelRegistro(w))
        Entrada(config, nome, TTiposControle::Le(w).toString());
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        Entrada(config, nome, m->toPlainText().replace(u'\n', kLinha));
    if (auto *r = qobject_cast<TRadioGroup *>(w))
        Entrada(config, nome, QString::number(r->ItemIndex()));
    if (auto *l = qobject_cast<TDBLookupComboBox *>(w))
        Entrada(config, nome, Chave(l));
    if (agenda)
        if (auto *l = qobject_cast<TJvDBLookupEdit *>(w))
            Entrada(config, nome, l->LookupValue());
    if (QComboBox *c = Combo(w))
        Entrada(config, nome, QString::number(c->currentIndex()));
    if (auto *c = qobject_cast<QCheckBox *>(w))
        Entrada(config, nome, Bool(c->isChecked()));
    if (auto *s = qobject_cast<QSpinBox *>(w))
        Entrada(config, nome, QString::number(s->value()));
    if (QListWidget *l = Lista(w); l && EhListaMarcada(l))
        for (int i = 0; i < l->count(); ++i)
            Entrada(config, NomeItem(l, i, forma), Bool(l->item(i)->checkState() == Qt::Checked));
    QDate data;
    if (TEstadoControles::LeData(w, data))
        Entrada(config, nome, data.isValid() ? DateToStr(data) : QString());
    if (QListWidget *l = Lista(w); l && !EhListaMarcada(l)) {
        QString texto;
        for (int i = 0; i < l->count(); ++i)
            texto += l->item(i)->text() + kLinha;
        Entrada(config, nome, texto);
    }
    if (!agenda && EhSelRegistro(w))
        Entrada(config, nome, TTiposControle::Le(w).toString());
    // Its own visible flag: on a tab page not in front it is still a
    // visible control of the report.
    if (agenda && EhMesAno(w)) {
        const QString texto = static_cast<QComboBox *>(w)->currentText();
        if (!texto.isEmpty() && !w->isHidden())
            Entrada(config, nome, texto);
    }
}

void AplicaControle(QWidget *w, TEstadoControles::TForma forma, const QString &config)
{
    using F = TEstadoControles::TForma;
    if (!Guardado(w))
        return;
    const QString nome = w->objectName();
    const QString valor = TEstadoControles::Valor(config, nome);
    const bool achou = !valor.isNull();
    const bool agenda = forma == F::Agenda;
    if (agenda && achou)
        if (auto *r = qobject_cast<QRadioButton *>(w))
            r->setChecked(valor == u"True");
    if (QLineEdit *e = Edit(w); e && achou)
        e->setText(valor);
    // The lookup then finds the key and shows its description.
    if (EhSelRegistro(w) && achou)
        TTiposControle::Grava(w, valor);
    if (auto *m = qobject_cast<QPlainTextEdit *>(w); m && achou)
        m->setPlainText(QString(valor).replace(kLinha, QStringLiteral("\n")));
    // An index the group no longer has is skipped: the restore goes on with
    // the controls after it.
    if (auto *r = qobject_cast<TRadioGroup *>(w); r && achou)
        if (const int i = Inteiro(valor); i >= -1 && i < r->Items().size())
            r->SetItemIndex(i);
    if (auto *l = qobject_cast<TDBLookupComboBox *>(w); l && achou)
        l->SetKeyValue(valor.isEmpty() ? VarNull() : QVariant(valor));
    if (agenda && achou)
        if (auto *l = qobject_cast<TJvDBLookupEdit *>(w))
            l->SetLookupValue(valor);
    if (QComboBox *c = Combo(w); c && achou)
        c->setCurrentIndex(Inteiro(valor));
    if (auto *c = qobject_cast<QCheckBox *>(w); c && achou)
        c->setChecked(valor == u"True");
    if (auto *s = qobject_cast<QSpinBox *>(w); s && achou)
        s->setValue(Inteiro(valor));
    if (QListWidget *l = Lista(w)) {
        if (EhListaMarcada(l)) {
            for (int i = 0; i < l->count(); ++i) {
                const QString v = TEstadoControles::Valor(config, NomeItem(l, i, forma));
                if (!v.isNull())
                    l->item(i)->setCheckState(v == u"True" ? Qt::Checked : Qt::Unchecked);
            }
        } else if (achou || forma == F::Tela) {
            l->clear();
            QStringList linhas = valor.split(kLinha);
            if (!linhas.isEmpty() && linhas.last().isEmpty())
                linhas.removeLast();
            l->addItems(linhas);
        }
    }
    if (TEstadoControles::EhControleData(w) && achou) {
        const QDateTime d = ValueConv::StrToDateTime(valor);
        // An empty entry is a picker that held no date.
        if (valor.isEmpty())
            TEstadoControles::GravaData(w, QDate());
        else if (d.isValid())
            TEstadoControles::GravaData(w, d.date());
        else if (agenda)
            throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(valor));
    }
    if (agenda && EhMesAno(w) && achou)
        static_cast<QComboBox *>(w)->setEditText(valor);
}

} // namespace

bool TEstadoControles::EhConteiner(const QWidget *w)
{
    // A radio group is one control holding its item index: its buttons are
    // its own parts, not controls of the screen.
    if (qobject_cast<const TRadioGroup *>(w))
        return false;
    if (qobject_cast<const QGroupBox *>(w) || qobject_cast<const QTabWidget *>(w))
        return true;
    // A tab page: the page widget of a tab widget's stack.
    if (const auto *pilha = qobject_cast<const QStackedWidget *>(w->parentWidget()))
        if (qobject_cast<const QTabWidget *>(pilha->parentWidget()))
            return true;
    const QMetaObject *m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

QList<QWidget *> TEstadoControles::Filhos(QWidget *pai)
{
    // The screen's one walk of an object's children: a tab widget gives its
    // pages, Qt's own internal widgets are no controls of the screen.
    QList<QWidget *> filhos;
    for (QObject *o : TTiposControle::Filhos(pai))
        if (o->isWidgetType() && !static_cast<QWidget *>(o)->isWindow())
            filhos << static_cast<QWidget *>(o);
    return filhos;
}

void TEstadoControles::Percorre(QWidget *pai, const std::function<void(QWidget *)> &visita)
{
    for (QWidget *w : Filhos(pai)) {
        visita(w);
        if (EhConteiner(w))
            Percorre(w, visita);
    }
}

void TEstadoControles::Monta(QWidget *pai, TForma forma, QString &config)
{
    Percorre(pai, [&](QWidget *w) { MontaControle(w, forma, config); });
}

void TEstadoControles::Aplica(QWidget *pai, TForma forma, const QString &config)
{
    Percorre(pai, [&](QWidget *w) { AplicaControle(w, forma, config); });
}

QString TEstadoControles::Valor(const QString &config, const QString &nome)
{
    return TTextoEstado::Valor(config, nome);
}

void TEstadoControles::RegistraControleData(const TAcessoData &acesso)
{
    for (auto &a : Acessos())
        if (qstrcmp(a.Classe, acesso.Classe) == 0) {
            a = acesso;
            return;
        }
    Acessos().push_back(acesso);
}

bool TEstadoControles::EhControleData(const QObject *w)
{
    return AcessoDe(w) != nullptr;
}

bool TEstadoControles::LeData(const QObject *w, QDate &data)
{
    const TAcessoData *a = AcessoDe(w);
    if (!a)
        return false;
    data = a->Le(w);
    return true;
}

bool TEstadoControles::GravaData(QObject *w, const QDate &data)
{
    const TAcessoData *a = AcessoDe(w);
    if (!a)
        return false;
    a->Grava(w, data);
    return true;
}
