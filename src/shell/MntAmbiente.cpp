/*
 * Builds and runs the environment dialog, where the user picks a processing date and a
 * company/dealership pair. Only the dialog's own show calls FormShow, not one the window system
 * makes. FormShow reopens the shared dmGeral datasets for the current company, login and user,
 * sets the date, fills the combo with "[company.dealership] name" entries and fills the database
 * labels. OK passes through done into FormCloseOk. FormCloseOk parses the chosen entry with
 * LeEntrada and may refuse during a stock count. It then stores NovaData, NovaEmpresa and
 * NovaRevenda, updates the user's cash desk, salesman and department in Aplicacao and moves the
 * server session. A false result turns the close into a reject.
 */
#include "MntAmbiente.h"

#include "DatePicker.h"
#include "PrimeiraLinhaServidor.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TParams.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

namespace
{

// The login the user dataset is opened with when nobody is signed in.
const QString kLoginAdministrador = QStringLiteral("ADMIN");

// Reads a field of the dataset's current record as text; Inteiro below does the same as an
// integer. The caller positions the dataset first.
QString Texto(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QLatin1String(campo))->AsString();
}

int Inteiro(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QLatin1String(campo))->AsInteger();
}

QLabel *Centrado(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// Only widgets are built here. The data is filled by FormShow on each non-spontaneous show, so a
// reused dialog is filled again each time it is shown.
TfrmMntAmbiente::TfrmMntAmbiente(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMntAmbiente"));
    setWindowTitle(QStringLiteral("Ambiente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    dtpData = new TDatePicker(this);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    form->addRow(QStringLiteral("Data de Processamento"), dtpData);
    cbxRevenda = new QComboBox(this);
    cbxRevenda->setObjectName(QStringLiteral("cbxRevenda"));
    form->addRow(QStringLiteral("Revenda"), cbxRevenda);
    layout->addLayout(form);

    auto *grpBanco = new QGroupBox(QStringLiteral(" Banco de Dados "), this);
    lblBanco = Centrado(grpBanco, "lblBanco");
    (new QVBoxLayout(grpBanco))->addWidget(lblBanco);
    auto *grpLocal = new QGroupBox(QStringLiteral("Usuário - Local"), this);
    lblLocal = Centrado(grpLocal, "lblLocal");
    (new QVBoxLayout(grpLocal))->addWidget(lblLocal);
    layout->addWidget(grpBanco);
    layout->addWidget(grpLocal);

    auto *botoes = new QDialogButtonBox(this);
    btnOk = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    // Focus given to the dialog itself passes to OK.
    setFocusProxy(btnOk);
}

void TfrmMntAmbiente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show the window system makes (the dialog restored from minimised)
    // keeps what the user chose; only the dialog's own showing fills it.
    if (event->spontaneous())
        return;
    FormShow();
    btnOk->setFocus();
}

bool TfrmMntAmbiente::LeEntrada(const QString &texto, int &empresa, int &revenda)
{
    // The pattern is anchored at the start: "[1.2] Loja" gives empresa 1 and revenda 2. Text
    // without a leading bracketed pair of digits, such as the empty text of an empty combo,
    // returns false and leaves both outputs untouched.
    static const QRegularExpression par(QStringLiteral("^\\[(\\d+)\\.(\\d+)\\]"));
    const QRegularExpressionMatch m = par.match(texto);
    if (!m.hasMatch())
        return false;
    // QString::toInt gives 0 for a number too large for int.
    empresa = m.captured(1).toInt();
    revenda = m.captured(2).toInt();
    return true;
}

void TfrmMntAmbiente::FormShow()
{
    // cdsRevenda is filtered by the current company, cdsUsuario by the login and
    // cdsUsuarioRevendaCon by the user id. Each is closed first so that Open runs its query again
    // with the new parameter.
    dmGeral->cdsEmpresa->Close();
    dmGeral->cdsEmpresa->Open();
    dmGeral->cdsRevenda->Close();
    dmGeral->cdsRevenda->Params()
        .ParamByName(QStringLiteral("EMPRESA"))
        ->SetAsInteger(Aplicacao->Empresa());
    dmGeral->cdsRevenda->Open();
    TClientDataSet *usuario = dmGeral->cdsUsuario;
    usuario->Close();
    usuario->Params().ParamByName(QStringLiteral("LOGIN"))->SetAsString(Aplicacao->LoginUsuario());
    usuario->Open();
    TClientDataSet *usuarioRevenda = dmGeral->cdsUsuarioRevendaCon;
    usuarioRevenda->Close();
    usuarioRevenda->Params()
        .ParamByName(QStringLiteral("USUARIO"))
        ->SetAsInteger(Aplicacao->Usuario());
    usuarioRevenda->Open();

    dtpData->SetDate(Aplicacao->DataProcessamento().date());

    TClientDataSet *revendasTmp = nullptr;
    // If the query fails the list stays null. Entries are then shown without a name, and for group
    // 0 the combo stays empty.
    if (!dmConexao->RetornaDataset(
            revendasTmp, QStringLiteral("select EMPRESA, REVENDA, RAZAO_SOCIAL, "
                                        "USA_NOME_FANTASIA_RODAPE, NOME_FANTASIA from GER_REVENDA "
                                        "order by EMPRESA, REVENDA")))
        revendasTmp = nullptr;
    // The unique_ptr takes the dataset RetornaDataset handed back and frees it when FormShow ends.
    std::unique_ptr<TClientDataSet> revendas(revendasTmp);

    // This is a linear search over every dealership for each entry. The name is NOME_FANTASIA when
    // USA_NOME_FANTASIA_RODAPE is "S", RAZAO_SOCIAL otherwise, and empty when the pair has no row.
    // For example, (1, 2) gives "[1.2] " followed by that name.
    auto entrada = [&revendas](int empresa, int revenda) {
        QString nome;
        if (revendas) {
            for (revendas->First(); !revendas->Eof(); revendas->Next())
                if (Inteiro(revendas.get(), "EMPRESA") == empresa &&
                    Inteiro(revendas.get(), "REVENDA") == revenda) {
                    nome = Texto(revendas.get(), "USA_NOME_FANTASIA_RODAPE") == u"S"
                               ? Texto(revendas.get(), "NOME_FANTASIA")
                               : Texto(revendas.get(), "RAZAO_SOCIAL");
                    break;
                }
        }
        return QStringLiteral("[%1.%2] %3").arg(empresa).arg(revenda).arg(nome);
    };

    QList<std::pair<int, int>> pares;
    // A user with a nonzero group sees only the pairs linked to them in cdsUsuarioRevendaCon;
    // group 0 sees every row of GER_REVENDA.
    if (Aplicacao->GrupoUsu() != 0) {
        for (usuarioRevenda->First(); !usuarioRevenda->Eof(); usuarioRevenda->Next())
            pares.append({Inteiro(usuarioRevenda, "EMPRESA"), Inteiro(usuarioRevenda, "REVENDA")});
    } else if (revendas) {
        for (revendas->First(); !revendas->Eof(); revendas->Next())
            pares.append({Inteiro(revendas.get(), "EMPRESA"), Inteiro(revendas.get(), "REVENDA")});
    }
    cbxRevenda->clear();
    // selecionada takes count() just before the current pair is added, which is the index that
    // entry will get. If the current pair is not listed it stays 0 and the first entry is chosen.
    // For example, the current pair listed third gives index 2.
    int selecionada = 0;
    for (const auto &[empresa, revenda] : pares) {
        if (empresa == Aplicacao->Empresa() && revenda == Aplicacao->Revenda())
            selecionada = cbxRevenda->count();
        cbxRevenda->addItem(entrada(empresa, revenda));
    }
    // Index -1 leaves an empty combo with no selection, so its text is empty and LeEntrada refuses
    // OK.
    cbxRevenda->setCurrentIndex(cbxRevenda->count() > 0 ? selecionada : -1);

    lblBanco->setText(Aplicacao->BancoDados());
    // When the database is ORACLE the label shows the Oracle user; otherwise it shows a fixed
    // prefix. The database name follows in both cases.
    lblLocal->setText(Aplicacao->BancoDados() == u"ORACLE"
                          ? Aplicacao->UsuarioOracle() + QStringLiteral(" - ") +
                                Aplicacao->DataBase()
                          : QStringLiteral("Trevask - ") + Aplicacao->DataBase());
}

// Only an accept is checked. A refused change is turned into Rejected, so the dialog still closes
// and the caller sees Rejected.
void TfrmMntAmbiente::done(int r)
{
    if (r == QDialog::Accepted && !FormCloseOk())
        r = QDialog::Rejected;
    QDialog::done(r);
}

bool TfrmMntAmbiente::FormCloseOk()
{
    int empresa = 0, revenda = 0;
    // When no pair can be read from the combo text, the change is refused.
    if (!LeEntrada(cbxRevenda->currentText(), empresa, revenda))
        return false;

    // An inventory count in the chosen dealership holds its stock still.
    if (const auto contagem = PrimeiraLinhaServidor(
            QStringLiteral("select S.USUARIO, U.NOME from GER_SESSAO_USUARIO S join GER_USUARIO U "
                           "on U.USUARIO = S.USUARIO where S.EMPRESA = ") +
            QString::number(empresa) + QStringLiteral(" and S.REVENDA = ") +
            QString::number(revenda) +
            QStringLiteral(" and S.ACERTA_ESTOQUE = 'S' order by S.USUARIO"))) {
        const QString texto =
            QStringLiteral("O usuário ") + contagem->value(QStringLiteral("NOME")).toString() +
            QStringLiteral(" está executando o processo de Apuração de quantidades e saldos do "
                           "estoque, para todo o estoque.");
        // Any user id other than 0 is refused outright; user 0 is asked and may go on.
        if (Aplicacao->Usuario() != 0) {
            MensagemDlg(texto + QStringLiteral(" Troca de ambiente não permitida."), mtInformation,
                        TMsgDlgButtons(mbOK), 0);
            return false;
        }
        if (MensagemDlg(texto + QStringLiteral(" Continuar a troca de ambiente?"), mtWarning,
                        TMsgDlgButtons(mbYes) | mbNo, 0) != mrYes)
            return false;
    }

    // The new values are stored only once the change is allowed, and before the user lookups.
    NovaData = dtpData->Date();
    NovaEmpresa = empresa;
    NovaRevenda = revenda;

    TClientDataSet *usuario = dmGeral->cdsUsuario;
    // A closed user dataset is opened with the current login, or with kLoginAdministrador when the
    // login is empty.
    if (!usuario->Active()) {
        const QString login =
            Aplicacao->LoginUsuario().isEmpty() ? kLoginAdministrador : Aplicacao->LoginUsuario();
        usuario->Params().ParamByName(QStringLiteral("LOGIN"))->SetAsString(login);
        usuario->Open();
    }
    // Salesman and department are set to 0 before the lookup. A dealership with no fat_vendedor
    // row for this user therefore leaves them at 0, not at the previous dealership's values.
    if (usuario->Locate(QStringLiteral("USUARIO"), Aplicacao->Usuario(), {})) {
        Aplicacao->SetVendedorUsuario(0);
        Aplicacao->SetDepartamentoUsuario(0);
        TClientDataSet *usuarioRevenda = dmGeral->cdsUsuarioRevendaCon;
        if (usuarioRevenda->Active())
            for (usuarioRevenda->First(); !usuarioRevenda->Eof(); usuarioRevenda->Next())
                if (Inteiro(usuarioRevenda, "EMPRESA") == empresa &&
                    Inteiro(usuarioRevenda, "REVENDA") == revenda) {
                    Aplicacao->SetCaixaUsuarioRevenda(Inteiro(usuarioRevenda, "CAIXA"));
                    break;
                }
        if (const auto vendedor = PrimeiraLinhaServidor(
                QStringLiteral(
                    "select vendedor, departamento from fat_vendedor  where empresa = ") +
                QString::number(empresa) + QStringLiteral("   and revenda = ") +
                QString::number(revenda) + QStringLiteral("   and usuario = ") +
                QString::number(Aplicacao->Usuario()))) {
            Aplicacao->SetVendedorUsuario(vendedor->value(QStringLiteral("VENDEDOR")).toInt());
            Aplicacao->SetDepartamentoUsuario(
                vendedor->value(QStringLiteral("DEPARTAMENTO")).toInt());
        }
    }

    // The session is moved last, after every check has passed; a refusal above leaves it where it
    // was.
    MoveSessao(empresa, revenda);
    return true;
}

void TfrmMntAmbiente::MoveSessao(int empresa, int revenda)
{
    // The session id is formatted with no decimals ('f', 0), so it reaches the SQL as a whole
    // number.
    dmConexao->ExecutaDML(QStringLiteral("update GER_SESSAO_USUARIO    set EMPRESA = ") +
                          QString::number(empresa) + QStringLiteral(",        REVENDA = ") +
                          QString::number(revenda) + QStringLiteral(" where ID = ") +
                          QString::number(dmConexao->RetornaIDSessaoUsuario(), 'f', 0));
}
