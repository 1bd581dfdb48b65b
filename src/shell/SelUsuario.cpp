/*
 * Builds a sorted, checkable list of logins from the shared users dataset of the general data
 * module, narrowed by one exclusive display option and an inactive-users switch. Each option
 * handler builds a filter expression and passes it to AplicaFiltro, which reopens the users
 * dataset, applies the filter and has FiltraUsuarios rebuild the list. The dealership option uses
 * no expression; instead FiltraUsuarios keeps only users linked to the chosen dealership in a link
 * table read into the auxiliary dataset. OK copies the checked logins into lstUsuarios, and the
 * destructor removes the filter left on the shared dataset.
 */
#include "SelUsuario.h"

#include "TApplication.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TStringList.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

// Sets the object name and hands the widget back, so each member is created and named in one
// expression.
template <class W> W *Nomeado(W *w, const char *nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

} // namespace

TfrmSelUsuario::TfrmSelUsuario(QWidget *parent)
    : QDialog(parent), lstUsuarios(std::make_unique<TStringList>())
{
    setObjectName(QStringLiteral("frmSelUsuario"));
    setWindowTitle(QStringLiteral("Seleção de Usuários"));
    clbUsuarios = Nomeado(new QListWidget(this), "clbUsuarios");
    // Sorting keeps the list alphabetical whatever order rows arrive in, and that is the order
    // Logins and btnOkClick report.
    clbUsuarios->setSortingEnabled(true);
    auto *grupo = Nomeado(new QGroupBox(QStringLiteral("&Exibir Usuários"), this), "grbExibir");
    radTodos = Nomeado(new QRadioButton(QStringLiteral("&Todos"), grupo), "radTodos");
    radLogados = Nomeado(new QRadioButton(QStringLiteral("&Logados"), grupo), "radLogados");
    radGrupo = Nomeado(new QRadioButton(QStringLiteral("Do &Grupo"), grupo), "radGrupo");
    cbxGrupo = Nomeado(new QComboBox(grupo), "cbxGrupo");
    radRevenda = Nomeado(new QRadioButton(QStringLiteral("Da &Revenda"), grupo), "radRevenda");
    cbxRevenda = Nomeado(new QComboBox(grupo), "cbxRevenda");
    rbtAcaoCorretiva = Nomeado(new QRadioButton(QStringLiteral("Recebem &Ação Corretiva"), grupo),
                               "rbtAcaoCorretiva");
    chkInativos = Nomeado(new QCheckBox(QStringLiteral("Incluir Inativos"), grupo), "chkInativos");
    // Each combo box stays disabled until its own option is chosen; AplicaFiltro and
    // cbxGrupoChange enable them after that.
    cbxGrupo->setEnabled(false);
    cbxRevenda->setEnabled(false);
    // One option at a time, and none when the form opens.
    auto *opcoes = new QButtonGroup(this);
    for (QRadioButton *r : {radTodos, radLogados, radGrupo, radRevenda, rbtAcaoCorretiva})
        opcoes->addButton(r);
    btnMarcaTodos = Nomeado(new QPushButton(QStringLiteral("Marca todos"), this), "btnMarcaTodos");
    btnDesmarcaTodos =
        Nomeado(new QPushButton(QStringLiteral("Desmarca todos"), this), "btnDesmarcaTodos");
    btnOk = Nomeado(new QPushButton(QStringLiteral("OK"), this), "btnOk");
    btnOk->setDefault(true);
    btnCancelar = Nomeado(new QPushButton(QStringLiteral("Cancelar"), this), "btnCancelar");

    auto *grade = new QGridLayout(grupo);
    grade->addWidget(radTodos, 0, 0);
    grade->addWidget(radLogados, 1, 0);
    grade->addWidget(radGrupo, 2, 0);
    grade->addWidget(cbxGrupo, 2, 1);
    grade->addWidget(radRevenda, 3, 0);
    grade->addWidget(cbxRevenda, 3, 1);
    grade->addWidget(rbtAcaoCorretiva, 4, 0, 1, 2);
    grade->addWidget(chkInativos, 5, 0, 1, 2);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(btnMarcaTodos);
    marcas->addWidget(btnDesmarcaTodos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *direita = new QVBoxLayout;
    direita->addWidget(grupo);
    direita->addLayout(marcas);
    direita->addStretch();
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(clbUsuarios, 1);
    corpo->addLayout(direita);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(corpo);
    tudo->addLayout(botoes);

    // Connects a signal to a member function that runs inside GuardEvent; the signal's own
    // arguments are dropped.
    const auto liga = [this](auto *emissor, auto sinal, void (TfrmSelUsuario::*acao)()) {
        connect(emissor, sinal, this, [this, acao] { GuardEvent([&] { (this->*acao)(); }); });
    };
    liga(radTodos, &QRadioButton::clicked, &TfrmSelUsuario::radTodosClick);
    liga(radLogados, &QRadioButton::clicked, &TfrmSelUsuario::radLogadosClick);
    liga(radGrupo, &QRadioButton::clicked, &TfrmSelUsuario::radGrupoClick);
    liga(radRevenda, &QRadioButton::clicked, &TfrmSelUsuario::radRevendaClick);
    liga(rbtAcaoCorretiva, &QRadioButton::clicked, &TfrmSelUsuario::rbtAcaoCorretivaClick);
    liga(chkInativos, &QCheckBox::clicked, &TfrmSelUsuario::chkInativosClick);
    liga(cbxGrupo, &QComboBox::activated, &TfrmSelUsuario::cbxGrupoChange);
    liga(cbxRevenda, &QComboBox::activated, &TfrmSelUsuario::cbxRevendaChange);
    liga(btnMarcaTodos, &QPushButton::clicked, &TfrmSelUsuario::btnMarcaTodosClick);
    liga(btnDesmarcaTodos, &QPushButton::clicked, &TfrmSelUsuario::btnDesmarcaTodosClick);
    liga(btnOk, &QPushButton::clicked, &TfrmSelUsuario::btnOkClick);
    liga(btnCancelar, &QPushButton::clicked, &TfrmSelUsuario::btnCancelarClick);
    // Centres the dialog over the parent's top-level window; without a parent no position is set
    // here.
    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

TfrmSelUsuario::~TfrmSelUsuario()
{
    // The users dataset is shared: the mail grids look logins up in it and
    // the mail options find the signed-in user in it, so no display filter
    // of the picker outlives it.
    if (dmGeral) {
        dmGeral->cdsUsuarioCon->SetFiltered(false);
        dmGeral->cdsUsuarioCon->SetFilter(QString());
    }
}

void TfrmSelUsuario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TfrmSelUsuario::FormShow()
{
    TClientDataSet *usuarios = dmGeral->cdsUsuarioCon;
    // Reopened on each show so the list reflects current server data; the first list holds the
    // active users, with no option selected.
    usuarios->Close();
    usuarios->Open();
    AplicaFiltro(QStringLiteral("ATIVO = 'S' "), nullptr);
}

QStringList TfrmSelUsuario::Logins() const
{
    QStringList l;
    for (int i = 0; i < clbUsuarios->count(); ++i)
        l << clbUsuarios->item(i)->text();
    return l;
}

void TfrmSelUsuario::AplicaFiltro(const QString &filtro, QComboBox *combo)
{
    // Passing nullptr disables both combos; passing one of them enables only that one.
    cbxGrupo->setEnabled(combo == cbxGrupo);
    cbxRevenda->setEnabled(combo == cbxRevenda);
    TClientDataSet *usuarios = dmGeral->cdsUsuarioCon;
    // Close and Open refetch the rows, so a filter such as signed-in users sees current values and
    // not those loaded earlier.
    usuarios->Close();
    usuarios->Open();
    usuarios->SetFilter(filtro);
    // An empty expression turns filtering off, so every row is read.
    usuarios->SetFiltered(!filtro.isEmpty());
    FiltraUsuarios();
}

void TfrmSelUsuario::radTodosClick()
{
    // With inactive users included, the empty filter keeps every user; otherwise only rows with
    // ATIVO = 'S' remain.
    AplicaFiltro(chkInativos->isChecked() ? QString() : QStringLiteral("ATIVO = 'S' "), nullptr);
}

void TfrmSelUsuario::radLogadosClick()
{
    // A user counts as signed in when the row's IP is set.
    AplicaFiltro(chkInativos->isChecked() ? QStringLiteral("IP is not null")
                                          : QStringLiteral("(ATIVO = 'S') and (IP is not null)"),
                 nullptr);
}

void TfrmSelUsuario::rbtAcaoCorretivaClick()
{
    AplicaFiltro(chkInativos->isChecked()
                     ? QStringLiteral("RECEBE_ACAO_CORRETIVA = 'S'")
                     : QStringLiteral("(ATIVO = 'S') and (RECEBE_ACAO_CORRETIVA = 'S')"),
                 nullptr);
}

void TfrmSelUsuario::radGrupoClick()
{
    // The group combo is filled only the first time; later clicks keep the user's choice and only
    // filter again.
    if (cbxGrupo->count() == 0) {
        const QSignalBlocker bloqueio(cbxGrupo);
        TClientDataSet *grupos = dmGeral->cdsGrupoCon;
        grupos->Close();
        grupos->Open();
        int escolhido = -1;
        for (grupos->First(); !grupos->Eof(); grupos->Next()) {
            // Preselects the signed-in user's group; if several rows match, the last one wins, and
            // if none matches the index stays -1.
            if (grupos->FieldByName(QStringLiteral("GRUPO"))->AsInteger() == Aplicacao->GrupoUsu())
                escolhido = cbxGrupo->count();
            cbxGrupo->addItem(grupos->FieldByName(QStringLiteral("DES_GRUPO"))->AsString());
        }
        cbxGrupo->setCurrentIndex(escolhido);
    }
    cbxGrupoChange();
}

void TfrmSelUsuario::cbxGrupoChange()
{
    // Groups are found by their description, so the combo text must match DES_GRUPO exactly.
    TClientDataSet *grupos = dmGeral->cdsGrupoCon;
    // No group chosen: no user belongs to it.
    if (cbxGrupo->currentIndex() < 0 ||
        !grupos->Locate(QStringLiteral("DES_GRUPO"), cbxGrupo->currentText())) {
        // The group combo stays usable so a group can still be picked; the list is emptied without
        // changing the users dataset's filter.
        cbxGrupo->setEnabled(true);
        cbxRevenda->setEnabled(false);
        clbUsuarios->clear();
        return;
    }
    const QString grupo =
        QString::number(grupos->FieldByName(QStringLiteral("GRUPO"))->AsInteger());
    // For group 7 with inactive users hidden, the filter reads "ATIVO = 'S' AND GRUPO = 7"; with
    // them shown it reads "GRUPO = 7".
    AplicaFiltro(chkInativos->isChecked() ? QStringLiteral("GRUPO = ") + grupo
                                          : QStringLiteral("ATIVO = 'S' AND GRUPO = ") + grupo,
                 cbxGrupo);
}

void TfrmSelUsuario::radRevendaClick()
{
    TClientDataSet *revendas = dmGeral->cdsRevendaCon;
    if (!revendas->Active())
        revendas->Open();
    {
        const QSignalBlocker bloqueio(cbxRevenda);
        // Unlike the group combo, this combo is refilled on every call, including calls from
        // chkInativosClick, and the signed-in user's dealership is selected again.
        cbxRevenda->clear();
        int escolhida = -1;
        for (revendas->First(); !revendas->Eof(); revendas->Next()) {
            // The first dealership that matches the signed-in user is chosen; if none matches the
            // index stays -1, and the list later comes out empty.
            if (escolhida < 0 && revendas->FieldByName(QStringLiteral("REVENDA"))->AsInteger() ==
                                     Aplicacao->Revenda())
                escolhida = cbxRevenda->count();
            cbxRevenda->addItem(revendas->FieldByName(QStringLiteral("NOME_FANTASIA"))->AsString());
        }
        cbxRevenda->setCurrentIndex(escolhida);
    }
    cbxRevendaChange();
}

void TfrmSelUsuario::cbxRevendaChange()
{
    TClientDataSet *revendas = dmGeral->cdsRevendaCon;
    // The combo lists the dealerships in the dataset's order.
    if (cbxRevenda->currentIndex() >= 0)
        revendas->SetRecNo(cbxRevenda->currentIndex() + 1);
    // No filter expression: FiltraUsuarios does the dealership narrowing through the link table.
    AplicaFiltro(QString(), cbxRevenda);
}

void TfrmSelUsuario::chkInativosClick()
{
    // Runs the checked option again so the new inactive setting takes effect; with no option
    // checked the list stays as it is until one is picked.
    if (radTodos->isChecked())
        radTodosClick();
    else if (radLogados->isChecked())
        radLogadosClick();
    else if (radGrupo->isChecked())
        radGrupoClick();
    else if (radRevenda->isChecked())
        radRevendaClick();
    else if (rbtAcaoCorretiva->isChecked())
        rbtAcaoCorretivaClick();
}

void TfrmSelUsuario::FiltraUsuarios()
{
    clbUsuarios->clear();
    TClientDataSet *vinculos = dmGeral->cdsAux;
    vinculos->Close();
    // The user-dealership links are read again on each rebuild.
    vinculos->SetCommandText(QStringLiteral(
        "select EMPRESA, REVENDA, USUARIO from GER_USUARIO_REVENDA order by EMPRESA, REVENDA, "
        "USUARIO"));
    vinculos->Open();
    TClientDataSet *usuarios = dmGeral->cdsUsuarioCon;
    TClientDataSet *revendas = dmGeral->cdsRevendaCon;
    const bool daRevenda = radRevenda->isChecked();
    // Without a dealership chosen no user is kept.
    const bool temRevenda =
        daRevenda && cbxRevenda->currentIndex() >= 0 && revendas->Active() && !revendas->IsEmpty();
    for (usuarios->First(); !usuarios->Eof(); usuarios->Next()) {
        // Needed for the dealership option, whose filter is empty; for the other options it
        // repeats what the filter already did.
        if (!chkInativos->isChecked() &&
            usuarios->FieldByName(QStringLiteral("ATIVO"))->AsString() != QLatin1String("S"))
            continue;
        if (daRevenda) {
            // A user is kept only when a link row matches the current dealership's EMPRESA and
            // REVENDA and the user's USUARIO.
            if (!temRevenda ||
                !vinculos->Locate(
                    QStringLiteral("EMPRESA;REVENDA;USUARIO"),
                    QVariantList{revendas->FieldByName(QStringLiteral("EMPRESA"))->AsInteger(),
                                 revendas->FieldByName(QStringLiteral("REVENDA"))->AsInteger(),
                                 usuarios->FieldByName(QStringLiteral("USUARIO"))->AsInteger()}))
                continue;
        }
        auto *item =
            new QListWidgetItem(usuarios->FieldByName(QStringLiteral("LOGIN"))->AsString());
        // Every item starts unchecked, so a rebuild drops earlier ticks.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        clbUsuarios->addItem(item);
    }
}

void TfrmSelUsuario::MarcaTodos(bool marca)
{
    // Affects only the logins listed now, not users hidden by the current option.
    for (int i = 0; i < clbUsuarios->count(); ++i)
        clbUsuarios->item(i)->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
}

void TfrmSelUsuario::btnMarcaTodosClick()
{
    MarcaTodos(true);
}

void TfrmSelUsuario::btnDesmarcaTodosClick()
{
    MarcaTodos(false);
}

void TfrmSelUsuario::btnOkClick()
{
    // Cleared first so a second OK does not add to an earlier selection.
    lstUsuarios->Clear();
    for (int i = 0; i < clbUsuarios->count(); ++i)
        if (clbUsuarios->item(i)->checkState() == Qt::Checked)
            lstUsuarios->Add(clbUsuarios->item(i)->text());
    accept();
}

void TfrmSelUsuario::btnCancelarClick()
{
    reject();
}
