#include "TTiposControle.h"

#include "TCheckListBox.h"
#include "TClientDataSet.h"
#include "TDBLookupComboBox.h"
#include "TDataSource.h"
#include "TJvDBLookupEdit.h"
#include "TListBox.h"
#include "TRadioGroup.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

namespace
{

std::vector<TTiposControle::TRegistro> &Registros()
{
    static std::vector<TTiposControle::TRegistro> r;
    return r;
}

const TTiposControle::TRegistro *RegistroDe(const QObject *o)
{
    for (const auto &r : Registros())
        if (o->inherits(r.Classe))
            return &r;
    return nullptr;
}

bool EhDataAware(const QObject *o)
{
    return QLatin1String(o->metaObject()->className()).startsWith(QLatin1String("TDB"));
}

bool EhInterno(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("qt_"));
}

void Percorre(QObject *pai, QList<QObject *> &lista)
{
    for (QObject *o : TTiposControle::Filhos(pai)) {
        if (!o->objectName().isEmpty())
            lista << o;
        if (TTiposControle::Tipo(o) == TTipoControle::Nenhum)
            Percorre(o, lista);
    }
}

} // namespace

void TTiposControle::Registra(const TRegistro &registro)
{
    for (auto &r : Registros())
        if (qstrcmp(r.Classe, registro.Classe) == 0) {
            r = registro;
            return;
        }
    Registros().push_back(registro);
}

TTipoControle TTiposControle::Tipo(const QObject *o)
{
    using T = TTipoControle;
    if (!o)
        return T::Nenhum;
    // Registered classes first: they may derive from the plain kinds below.
    if (const TRegistro *r = RegistroDe(o))
        return r->Tipo;
    // The lookup and check-list controls derive from the plain ones, so they
    // are asked for before them.
    if (qobject_cast<const TDBLookupComboBox *>(o))
        return T::DBLookupComboBox;
    if (qobject_cast<const TJvDBLookupEdit *>(o))
        return T::JvDBLookupEdit;
    if (qobject_cast<const TCheckListBox *>(o))
        return T::CheckListBox;
    if (qobject_cast<const TListBox *>(o))
        return T::ListBox;
    if (qobject_cast<const TRadioGroup *>(o))
        return T::RadioGroup;
    if (qobject_cast<const TClientDataSet *>(o))
        return T::ClientDataSet;
    if (qobject_cast<const TDataSource *>(o))
        return T::DataSource;
    if (EhDataAware(o))
        return T::Nenhum;
    if (qobject_cast<const QLineEdit *>(o))
        return T::Edit;
    if (qobject_cast<const QPlainTextEdit *>(o))
        return T::Memo;
    if (qobject_cast<const QComboBox *>(o))
        return T::ComboBox;
    if (qobject_cast<const QCheckBox *>(o))
        return T::CheckBox;
    if (qobject_cast<const QSpinBox *>(o))
        return T::SpinEdit;
    return T::Nenhum;
}

QVariant TTiposControle::Le(const QObject *o)
{
    const TRegistro *r = o ? RegistroDe(o) : nullptr;
    return r && r->Le ? r->Le(o) : QVariant();
}

bool TTiposControle::Grava(QObject *o, const QVariant &valor)
{
    const TRegistro *r = o ? RegistroDe(o) : nullptr;
    if (!r || !r->Grava)
        return false;
    r->Grava(o, valor);
    return true;
}

TDataSet *TTiposControle::DataSet(const QObject *o)
{
    if (!o)
        return nullptr;
    if (const auto *fonte = qobject_cast<const TDataSource *>(o))
        return fonte->DataSet();
    const TRegistro *r = RegistroDe(o);
    return r && r->DataSet ? r->DataSet(o) : nullptr;
}

QList<QObject *> TTiposControle::Componentes(QObject *form)
{
    QList<QObject *> lista;
    if (form)
        Percorre(form, lista);
    return lista;
}

QList<QObject *> TTiposControle::Filhos(QObject *pai)
{
    QList<QObject *> filhos;
    if (!pai)
        return filhos;
    auto *abas = qobject_cast<QTabWidget *>(pai);
    auto *rolagem = qobject_cast<QAbstractScrollArea *>(pai);
    for (QObject *o : pai->children()) {
        if (!EhInterno(o)) {
            filhos << o;
        } else if (abas && qobject_cast<QStackedWidget *>(o)) {
            for (int i = 0; i < abas->count(); ++i)
                filhos << abas->widget(i);
        } else if (rolagem && o == rolagem->viewport()) {
            for (QObject *c : o->children())
                if (!EhInterno(c))
                    filhos << c;
        }
    }
    return filhos;
}

QString TTiposControle::HelpKeyword(const QObject *o)
{
    return o->property("HelpKeyword").toString().trimmed();
}
