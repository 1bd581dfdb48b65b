#include "Menu.h"

#include "DBCheckBox.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "Login.h"
#include "MntAmbiente.h"
#include "MntSenha.h"
#include "PrimeiraLinhaServidor.h"
#include "SQLDataSetVorn.h"
#include "Sobre.h"
#include "StrToInt.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDBEdit.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TIntList.h"
#include "TParams.h"
#include "TSQLMonitor.h"
#include "TTimer.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "Unit1.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextEdit>

namespace
{

// The codes the builder takes from the menu tables.
bool CodigoAceito(int codigo)
{
    switch (codigo) {
    case 10000:
    case 12000:
    case 14000:
    case 14500:
    case 16000:
    case 18900:
    case 19000:
    case 220003:
        return true;
    default:
        return (codigo >= 220005 && codigo <= 230000) || codigo >= 979999;
    }
}

bool NaLista(const TIntList &lista, qint64 valor)
{
    int posicao = 0;
    return lista.Find(valor, posicao);
}

void AdicionaOrdenado(TIntList &lista, qint64 valor)
{
    lista.Add(valor);
    lista.Sort();
}

QString Texto(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QLatin1String(campo))->AsString();
}

int Inteiro(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QLatin1String(campo))->AsInteger();
}

} // namespace

int TfrmMenu::TagDe(const QObject *item)
{
    if (const auto *acao = qobject_cast<const QAction *>(item))
        return acao->data().toInt();
    return 0;
}

// ---- Fixed commands -------------------------------------------------------------------

void TfrmMenu::mniItemFixoClick(QObject *Sender)
{
    const int codigo = TagDe(Sender);
    iPbUltimoTagMenu = codigo;
    try {
        dmGeral->sdsLogMenu->SetCommandText(
            QStringLiteral("insert into ger_log_acesso_menu  (usuario, empresa, revenda, menu, "
                           "datahora_acesso)  values ( ") +
            QStringList{QString::number(Aplicacao->Usuario()),
                        QString::number(Aplicacao->Empresa()),
                        QString::number(Aplicacao->Revenda()), QString::number(codigo),
                        DataHoraPSql(Aplicacao->BancoDados(), Aplicacao->DataHora(true, false))}
                .join(u',') +
            QStringLiteral(")"));
        dmGeral->sdsLogMenu->ExecSQL();
    } catch (...) {
        // The command runs whether or not its use could be logged.
    }

    switch (codigo) {
    case 11000:
        TrocaAmbiente(Sender);
        break;
    case 12000:
        // A new user polls at his own interval.
        if (LogaEAbreTela(QString(), QString(), QString(), QString()))
            IniciaVerificacaoMensagens();
        break;
    case 14000: {
        TfrmMntSenha senha(this);
        senha.exec();
        break;
    }
    case 16000:
        ExibeCorreio(Sender);
        break;
    case 19000:
        Fecha();
        break;
    case 982000:
        m_mdi->cascadeSubWindows();
        break;
    case 983000:
        m_mdi->tileSubWindows();
        break;
    case 984000:
        FechaTelas();
        break;
    case 999000: {
        for (QMdiSubWindow *sub : m_mdi->subWindowList())
            if (auto *sobre = qobject_cast<TFrmSobre *>(sub->widget())) {
                m_mdi->setActiveSubWindow(sub);
                sobre->show();
                return;
            }
        auto *sobre = new TFrmSobre;
        QMdiSubWindow *sub = m_mdi->addSubWindow(sobre);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sobre->show();
        break;
    }
    default:
        MensagemDlg(QStringLiteral("Função Inválida. Opção: ") + QString::number(codigo),
                    mtInformation, TMsgDlgButtons(mbOK), 0);
    }
}

void TfrmMenu::ExecutaMenuFixo(int codigo)
{
    QAction item;
    item.setData(codigo);
    mniItemFixoClick(&item);
}

void TfrmMenu::mniItemVariavelClick(QObject *Sender)
{
    const int codigo = TagDe(Sender);
    const auto menu = PrimeiraLinhaServidor(
        QStringLiteral("select PROGRAMA, PARAMETROS from GER_MENU where MENU = ") +
        QString::number(codigo));
    if (!menu) {
        MensagemDlg(QStringLiteral("[Erro 2013] Programa não foi encontrado."), mtError,
                    TMsgDlgButtons(mbOK), 0);
        return;
    }
    const QString programa = menu->value(QStringLiteral("PROGRAMA")).toString();
    QStringList argumentos;
    QProcess processo;
    processo.setProgram(programa);
    if (codigo == 40001 || codigo == 100001) {
        // The user goes on the command line; the password in the child's
        // environment, which other users cannot read.
        argumentos << m_frmLogin->edtUsuario->text();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("OMBRIL_SENHA"), m_frmLogin->edtSenha->text());
        processo.setProcessEnvironment(ambiente);
    } else {
        argumentos = QProcess::splitCommand(menu->value(QStringLiteral("PARAMETROS")).toString());
    }
    processo.setArguments(argumentos);
    if (!processo.startDetached())
        MensagemDlg(QStringLiteral("[Erro 2014] Programa não encontrado no Diretório: [%1]. ")
                            .arg(programa) +
                        QStringLiteral("\nAcesse: Configuração > Cadastros > Menus/Usuários > "
                                       "Manutenção de Menus.\nEncontre a aplicação desejada e "
                                       "Ajuste o diretório correspondente à localização correta "
                                       "do programa."),
                    mtError, TMsgDlgButtons(mbOK), 0);
}

// ---- Menu builder ---------------------------------------------------------------------

QMenu *TfrmMenu::MenuDe(QAction *item)
{
    if (!item)
        return nullptr;
    if (!item->menu()) {
        auto *menu = new QMenu(item->text(), this);
        menu->setObjectName(item->objectName() + QStringLiteral("Menu"));
        connect(menu, &QMenu::hovered, this,
                [this](QAction *a) { DisplayHint(a->property("Hint").toString()); });
        item->setMenu(menu);
    }
    return item->menu();
}

QAction *TfrmMenu::CriaItem(QAction *pai, int codigo, const QString &caption, const QString &tipo,
                            const QString &programa)
{
    auto *item = new QAction(caption, this);
    item->setData(codigo);
    item->setObjectName(QStringLiteral("mni") + QString::number(codigo));
    item->setProperty("Hint", QStringLiteral("MenuOpcao:") + QString::number(codigo));
    item->setSeparator(caption == u"-");
    if (pai)
        MenuDe(pai)->addAction(item);
    else
        menuBar()->addAction(item);
    if (tipo != u"V" && !programa.isEmpty()) {
        connect(item, &QAction::triggered, this, [this, item] { mniItemVariavelClick(item); });
    } else if (codigo == 980000 || PossuiFilhos(item)) {
        connect(item, &QAction::hovered, this, [this, item] { MenuPrincipalHighlighted(item); });
        if (item->menu())
            connect(item->menu(), &QMenu::aboutToShow, this,
                    [this, item] { MenuPrincipalHighlighted(item); });
    } else if (tipo == u"F") {
        connect(item, &QAction::triggered, this, [this, item] { mniItemFixoClick(item); });
    } else if (!programa.isEmpty()) {
        connect(item, &QAction::triggered, this, [this, item] { mniItemVariavelClick(item); });
    }
    return item;
}

namespace
{

// The menus of a parent that the signed-in user may see.
QString ConsultaMenus(const QString &condicaoPai, bool comSeparadores)
{
    if (Aplicacao->GrupoUsu() != 0) {
        QString sempre;
        for (int i = 0; i < Aplicacao->LstMenuSempreVisivel().Count(); ++i)
            sempre += (i ? QStringLiteral(",") : QString()) +
                      QString::number(Aplicacao->LstMenuSempreVisivel()[i]);
        QStringList visiveis;
        if (!sempre.isEmpty())
            visiveis << QStringLiteral("M.MENU in (") + sempre + u')';
        if (comSeparadores)
            visiveis << QStringLiteral("M.DES_MENU = '-'");
        QString sql =
            QStringLiteral("select M.MENU, M.DES_MENU, M.TIPO, M.PROGRAMA from GER_MENU M, "
                           "GER_USUARIO_MENU U where U.MENU = M.MENU and M.MENU_PAI ") +
            condicaoPai +
            QStringLiteral(" and U.EMPRESA = %1 and U.REVENDA = %2 and U.USUARIO = %3 and "
                           "M.ATIVO = 'S'")
                .arg(Aplicacao->Empresa())
                .arg(Aplicacao->Revenda())
                .arg(Aplicacao->Usuario());
        if (!visiveis.isEmpty())
            sql += QStringLiteral(" union select M.MENU, M.DES_MENU, M.TIPO, M.PROGRAMA from "
                                  "GER_MENU M where M.MENU_PAI ") +
                   condicaoPai + QStringLiteral(" and M.ATIVO = 'S' and (") +
                   visiveis.join(QStringLiteral(" or ")) + u')';
        return sql + QStringLiteral(" order by 1");
    }
    return QStringLiteral("select MENU, DES_MENU, TIPO, PROGRAMA from GER_MENU M where MENU_PAI ") +
           condicaoPai +
           (Aplicacao->Usuario() != 0 ? QStringLiteral(" and ATIVO = 'S'") : QString()) +
           QStringLiteral(" order by MENU");
}

QString CondicaoPai(const QAction *item)
{
    return item ? QStringLiteral("= ") + QString::number(TfrmMenu::TagDe(item))
                : QStringLiteral("is null");
}

} // namespace

void TfrmMenu::MontaSubMenu(QAction *item)
{
    TClientDataSet *menus = dmGeral->cdsMenu;
    menus->Close();
    menus->SetCommandText(ConsultaMenus(CondicaoPai(item), true));
    menus->Open();
    bool ultimoSeparador = true; // no separator may come first
    for (menus->First(); !menus->Eof(); menus->Next()) {
        const int codigo = Inteiro(menus, "MENU");
        const QString caption = Texto(menus, "DES_MENU");
        const bool separador = caption == u"-";
        if (!CodigoAceito(codigo) || (separador && ultimoSeparador) || NaLista(*lstMenus, codigo))
            continue;
        CriaItem(item, codigo, caption, Texto(menus, "TIPO"), Texto(menus, "PROGRAMA"));
        AdicionaOrdenado(*lstMenus, codigo);
        ultimoSeparador = separador;
    }
    menus->Close();
    if (item)
        AdicionaOrdenado(*lstPossuiTodosFilhos, TagDe(item));
}

bool TfrmMenu::PossuiFilhos(QAction *item)
{
    // Its own dataset: the builder may be walking cdsMenu.
    std::unique_ptr<TClientDataSet> filhos;
    {
        TClientDataSet *tmp = nullptr;
        if (!dmConexao->RetornaDataset(tmp, ConsultaMenus(CondicaoPai(item), false)))
            return false;
        filhos.reset(tmp);
    }
    for (filhos->First(); !filhos->Eof(); filhos->Next()) {
        const int codigo = Inteiro(filhos.get(), "MENU");
        if (codigo == 220004 || Texto(filhos.get(), "DES_MENU") == u"-" ||
            NaLista(*lstMenus, codigo))
            continue;
        AdicionaOrdenado(*lstMenus, codigo);
        CriaItem(item, codigo, Texto(filhos.get(), "DES_MENU"), Texto(filhos.get(), "TIPO"),
                 Texto(filhos.get(), "PROGRAMA"));
        return true;
    }
    return false;
}

void TfrmMenu::MenuPrincipalHighlighted(QObject *Sender)
{
    auto *item = qobject_cast<QAction *>(Sender);
    if (item && !NaLista(*lstPossuiTodosFilhos, TagDe(item)))
        MontaSubMenu(item);
}

void TfrmMenu::DisplayHint(const QString &hint)
{
    if (hint.left(10) == u"MenuOpcao:")
        painel[2]->setText(hint.mid(10, 20));
    else
        painel[2]->clear();
}

// ---- Working environment ---------------------------------------------------------------

void TfrmMenu::FechaTelas()
{
    Aplicacao->SetPosicaoForm(60);
    m_mdi->closeAllSubWindows();
}

void TfrmMenu::MostraTelaNota()
{
    if (m_form1 && JaExiste(m_form1)) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_form1->parentWidget()));
        m_form1->show();
        return;
    }
    m_form1 = new TForm1;
    // The frame offers the system menu and minimise only: the screen keeps
    // its size.
    QMdiSubWindow *sub = m_mdi->addSubWindow(
        m_form1, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    m_form1->show();
}

void TfrmMenu::TrocaAmbiente(QObject *)
{
    FechaTelas();
    // The dialog's OK already takes the salesman, department and cash desk
    // of the chosen dealership: a change the dealership refuses gives them
    // back with the rest.
    const int vendedorAnterior = Aplicacao->VendedorUsuario();
    const int departamentoAnterior = Aplicacao->DepartamentoUsuario();
    const int caixaAnterior = Aplicacao->CaixaUsuarioRevenda();
    TfrmMntAmbiente ambiente(this);
    if (ambiente.exec() != QDialog::Accepted) {
        // The screens were closed for the change; without one the frame
        // would stay empty.
        MostraTelaNota();
        return;
    }
    const QDateTime dataAnterior = Aplicacao->DataProcessamento();
    const int empresaAnterior = Aplicacao->Empresa();
    const int revendaAnterior = Aplicacao->Revenda();
    Aplicacao->SetDataProcessamento(ambiente.NovaData.startOfDay());
    Aplicacao->SetEmpresa(ambiente.NovaEmpresa);
    Aplicacao->SetRevenda(ambiente.NovaRevenda);
    if (!Aplicacao->BuscaDadosRevenda(true)) {
        Aplicacao->SetDataProcessamento(dataAnterior);
        Aplicacao->SetEmpresa(empresaAnterior);
        Aplicacao->SetRevenda(revendaAnterior);
        Aplicacao->BuscaDadosRevenda(true);
        Aplicacao->SetVendedorUsuario(vendedorAnterior);
        Aplicacao->SetDepartamentoUsuario(departamentoAnterior);
        Aplicacao->SetCaixaUsuarioRevenda(caixaAnterior);
        // The dialog already moved the server session: it goes back too,
        // so the server and the session object agree.
        TfrmMntAmbiente::MoveSessao(empresaAnterior, revendaAnterior);
        // The screens were closed for the change; the frame does not stay
        // empty.
        MostraTelaNota();
        return;
    }
    painel[0]->setText(DateToStr(Aplicacao->DataProcessamento().date()));
    painel[2]->clear();
    painel[3]->setText(QStringLiteral("Empresa/Revenda [%1.%2] - %3")
                           .arg(QString::number(Aplicacao->Empresa()),
                                QString::number(Aplicacao->Revenda()), Aplicacao->RevendaRodape()));
    if (const auto vendedor = PrimeiraLinhaServidor(
            QStringLiteral("select vendedor from fat_vendedor  where empresa = ") +
            QString::number(Aplicacao->Empresa()) + QStringLiteral(" and revenda = ") +
            QString::number(Aplicacao->Revenda()) + QStringLiteral(" and usuario = ") +
            QString::number(Aplicacao->Usuario())))
        Aplicacao->SetVendedorUsuario(vendedor->value(QStringLiteral("VENDEDOR")).toInt());
    MostraTelaNota();
}

// ---- Mail and approval poll ----------------------------------------------------------------

void TfrmMenu::IniciaVerificacaoMensagens()
{
    TClientDataSet *usuarios = dmGeral->cdsUsuarioCon;
    if (!usuarios->Active())
        usuarios->Open();
    int intervalo = 0;
    if (usuarios->Locate(QStringLiteral("USUARIO"), Aplicacao->Usuario()))
        intervalo = Inteiro(usuarios, "INTERVALO_MSG");
    tmrIntervaloMsg->SetInterval(intervalo * 60000);
    // An interval of 0 gives no further ticks.
    tmrIntervaloMsg->SetEnabled(intervalo > 0);
    tmrIntervaloMsgTimer(tmrIntervaloMsg);
}

void TfrmMenu::tmrIntervaloMsgTimer(QObject *)
{
    const QString usuario = QString::number(Aplicacao->Usuario());
    if (!JanelaCorreio() &&
        PrimeiraLinhaServidor(
            QStringLiteral("select distinct SITUACAO from GER_MENSAGEM  where USUARIO_DESTINO = ") +
            usuario + QStringLiteral("   and SITUACAO = 'N' ")))
        ExibeCorreio(this);
    if (PrimeiraLinhaServidor(
            QStringLiteral("select APROVADO from GER_APROVACAO  where USUARIO_APROV = ") + usuario +
            QStringLiteral("   and APROVADO is null ")) &&
        ProcessoLoginAutomatico.isEmpty()) {
        const bool ativo = tmrIntervaloMsg->Enabled();
        tmrIntervaloMsg->SetEnabled(false);
        MensagemDlg(
            QStringLiteral("Existem solicitações de autorização a serem avaliadas no Vorn DMS."),
            mtInformation, TMsgDlgButtons(mbOK), 0);
        activateWindow();
        if (ativo)
            tmrIntervaloMsg->SetEnabled(true);
    }
}

// ---- Scheduled run ------------------------------------------------------------------------

namespace
{

// The fixed commands a menu code can name.
bool ComandoFixo(int codigo)
{
    switch (codigo) {
    case 11000:
    case 12000:
    case 14000:
    case 16000:
    case 19000:
    case 982000:
    case 983000:
    case 984000:
    case 999000:
        return true;
    default:
        return false;
    }
}

// The commands that open a window for a person to answer (environment
// change, new sign-in, password change): nobody answers a scheduled run.
bool ComandoEsperaPessoa(int codigo)
{
    return codigo == 11000 || codigo == 12000 || codigo == 14000;
}

} // namespace

void TfrmMenu::ExecutaAgenda(const QString &menu)
{
    const QString prefixo = PrefixoAgenda(menu, ProcessoLoginAutomatico);
    TClientDataSet *agenda = dmGeral->cdsAgenda;
    // Nobody watches the run: the modal gate stays closed for the whole
    // of it, so an error or a window that a screen shows itself goes to
    // the log instead of waiting on an answer no one will give. A step
    // that fails leaves its reason in the log, and the program ends
    // all the same.
    try {
        const int codigoMenu = StrToInt(menu);
        const int contador = StrToInt(ProcessoLoginAutomatico.trimmed());
        auto abre = [&] {
            agenda->Close();
            agenda->Params().ParamByName(QStringLiteral("Menu"))->SetAsInteger(codigoMenu);
            agenda->Params().ParamByName(QStringLiteral("Contador"))->SetAsInteger(contador);
            agenda->Open();
        };
        abre();
        if (agenda->IsEmpty())
            RegistraFalhaAgenda(prefixo,
                                QStringLiteral("não há agendamento salvo do menu [%1] com o "
                                               "contador [%2]; nenhum relatório foi gerado.")
                                    .arg(codigoMenu)
                                    .arg(contador));
        else
            ExecutaProcessoAgenda(codigoMenu, contador, prefixo, abre);
    } catch (const std::exception &e) {
        RegistraFalhaAgenda(prefixo, TextoDoErro(e));
    }
    agenda->Close();
    Fecha();
}

void TfrmMenu::RegistraFalhaAgenda(const QString &prefixo, const QString &texto)
{
    GravaLinhaArquivo(QStringLiteral("logombril.txt"), prefixo + texto);
    m_falhou = true;
}

void TfrmMenu::ExecutaProcessoAgenda(int codigoMenu, int contador, const QString &prefixo,
                                     const std::function<void()> &reabre)
{
    const auto registra = [this, &prefixo](const QString &texto) {
        RegistraFalhaAgenda(prefixo, texto);
    };
    TClientDataSet *agenda = dmGeral->cdsAgenda;
    const int comando = Inteiro(agenda, "MENU");
    const QString formulario = Texto(agenda, "FORMULARIO");
    const QString painelNome = Texto(agenda, "PANEL");
    const QString botao = Texto(agenda, "BOTAO");
    const QString periodo = Texto(agenda, "PERIODO");
    const QDateTime ultima = agenda->FieldByName(QStringLiteral("ULTIMA_GERACAO"))->AsDateTime();

    // An empty name finds any control at all: the run would press or save
    // whatever comes first.
    for (const auto &[coluna, nome] : {std::pair{QStringLiteral("FORMULARIO"), formulario},
                                       std::pair{QStringLiteral("PANEL"), painelNome},
                                       std::pair{QStringLiteral("BOTAO"), botao}})
        if (nome.isEmpty()) {
            registra(
                QStringLiteral("o agendamento não informa [%1]; nada foi executado.").arg(coluna));
            return;
        }
    if (!ComandoFixo(comando)) {
        registra(QStringLiteral("Função Inválida. Opção: ") + QString::number(comando));
        return;
    }
    if (ComandoEsperaPessoa(comando)) {
        registra(QStringLiteral("o menu [%1] abre uma janela que espera por uma pessoa e não é "
                                "executado em um agendamento.")
                     .arg(comando));
        return;
    }
    Aplicacao->SetAgendCamin(Texto(agenda, "DIRETORIO"));
    Aplicacao->SetAgendDest(Texto(agenda, "EMAIL_DESTINO"));

    ExecutaMenuFixo(comando);

    // The form the command opened: a child window of the frame or a window
    // of the application.
    QWidget *form = nullptr;
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == formulario)
            form = sub->widget();
    if (!form)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == formulario)
                form = w;
    if (!form) {
        registra(QStringLiteral("o formulário [%1] não foi aberto pelo menu [%2]; nenhum "
                                "relatório foi gerado.")
                     .arg(formulario)
                     .arg(comando));
        return;
    }
    QWidget *painel =
        form->objectName() == painelNome ? form : form->findChild<QWidget *>(painelNome);
    if (painel) {
        // One reading of the clock for the run: the period is moved to the
        // day the run is stamped with, even when midnight passes between.
        const QDateTime agora = QDateTime::currentDateTime();
        dmFuncoesGerais->RestauraAgenda(form, painel, contador, codigoMenu);
        dmFuncoesGerais->AtualizaDatas(form, painel, periodo,
                                       ultima.isValid() ? ultima.date().startOfDay() : ultima,
                                       agora.date());
        // The run is stamped together with the period it saved, before the
        // report is made: the next run moves that period from today, and
        // a report that fails leaves its reason in the log instead of
        // making the next run skip a period. When either is refused,
        // neither stays and no report is made: the next run makes this
        // one's.
        if (!GravaAgendaEGeracao(form, painel, botao, codigoMenu, contador, agora, prefixo, reabre))
            return;
    } else {
        // The report still runs, with the settings its form opened with;
        // the saved ones and the last run stay as they were for when the
        // panel is back.
        registra(QStringLiteral("o painel [%1] não existe no formulário [%2]; suas "
                                "configurações não foram aplicadas.")
                     .arg(painelNome, formulario));
    }
    const QPointer<QWidget> formVivo(form);
    if (auto *b = form->findChild<QAbstractButton *>(botao)) {
        // A screen's handler shows its own error, which goes to the log
        // here; this catches what a handler still lets escape.
        const bool falhouAntes = m_falhou;
        bool escapou = false;
        try {
            b->click();
        } catch (const std::exception &e) {
            escapou = true;
            registra(TextoDoErro(e));
        }
        // The key-change screen shows a refusal and its closing notice
        // alike: its own outcome, not the kind of its messages, tells
        // whether the run did its work.
        const QPointer<TForm1> tela(qobject_cast<TForm1 *>(formVivo.data()));
        if (tela && !escapou) {
            m_falhou = falhouAntes;
            if (!tela->Efetuada)
                registra(QStringLiteral("a tela [%1] não efetuou a alteração.").arg(formulario));
        }
    } else {
        registra(QStringLiteral("o botão [%1] não existe no formulário [%2]; nenhum relatório "
                                "foi gerado.")
                     .arg(botao, formulario));
    }
    // The report's button may have closed its form already.
    if (!formVivo)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

bool TfrmMenu::GravaAgendaEGeracao(QWidget *form, QWidget *painel, const QString &botao,
                                   int codigoMenu, int contador, const QDateTime &agora,
                                   const QString &prefixo, const std::function<void()> &reabre)
{
    const auto falha = [this, &prefixo](const QString &motivo) {
        RegistraFalhaAgenda(prefixo, motivo + QStringLiteral("; o agendamento ficou como estava "
                                                             "e nenhum relatório foi gerado."));
        return false;
    };
    // Undoes what the transaction holds. A refusal that rolled the whole
    // transaction back on the server has nothing left to undo, and a
    // connection lost on the way has its transaction undone by the server:
    // the error that stopped the run is the one worth telling.
    const auto desfaz = [] {
        try {
            if (dmConexao->EmTransacao())
                dmConexao->RollbackTransacao();
        } catch (const std::exception &) {
        }
    };
    // The moved period and the stamp are one change: a row that kept only
    // one of them would make the next run skip or repeat a period.
    if (!dmConexao->IniciaTransacao())
        return falha(QStringLiteral("não foi possível iniciar a gravação do agendamento: ") +
                     dmConexao->GetMensagemErro());
    TClientDataSet *agenda = dmGeral->cdsAgenda;
    QString recusa;
    try {
        if (!dmFuncoesGerais->GravaAgenda(form, painel, true, contador, codigoMenu, botao)) {
            recusa = QStringLiteral("o servidor recusou as configurações do agendamento");
        } else {
            // Read again: the settings were saved back through another
            // dataset.
            reabre();
            if (agenda->IsEmpty()) {
                recusa = QStringLiteral("o agendamento não foi encontrado para registrar a "
                                        "geração");
            } else {
                agenda->Edit();
                agenda->FieldByName(QStringLiteral("ULTIMA_GERACAO"))->SetAsDateTime(agora);
                agenda->Post();
                // The after-post handler puts a row the server refused back
                // in edit mode.
                if (agenda->State() == dsEdit) {
                    agenda->Cancel();
                    recusa = QStringLiteral("o servidor recusou a data da última geração do "
                                            "agendamento");
                }
            }
        }
        if (recusa.isEmpty() && !dmConexao->ComitaTransacao())
            recusa = QStringLiteral("não foi possível concluir a gravação do agendamento: ") +
                     dmConexao->GetMensagemErro();
    } catch (...) {
        desfaz();
        throw;
    }
    if (recusa.isEmpty())
        return true;
    desfaz();
    return falha(recusa);
}

// ---- Right-click menu -----------------------------------------------------------------------

void TfrmMenu::MonitordeSQLmonitortxt1Click()
{
    TSQLMonitor *monitor = dmConexao->SQLMonitor1;
    if (MonitordeSQLmonitortxt1->isChecked()) {
        monitor->SetSQLConnection(dmConexao->SQLConnection);
        monitor->SetActive(true);
        tmrMonitorando->SetEnabled(true);
        painel[0]->setText(QStringLiteral("Monitor"));
    } else {
        monitor->SetActive(false);
        monitor->SetSQLConnection(nullptr);
        tmrMonitorando->SetEnabled(false);
        painel[0]->setText(DateToStr(Aplicacao->DataProcessamento().date()));
    }
    monitor->TraceList().Clear();
}

void TfrmMenu::Abretelaprograma1Click()
{
    MostraTelaNota();
}

// ---- Read-only switch -------------------------------------------------------------------------

void TfrmMenu::HabilitaDesabilitaCampos(QWidget *Compo, bool Habilita)
{
    if (!Compo)
        return;
    for (QWidget *w : Compo->findChildren<QWidget *>()) {
        if (w->inherits("TDBComboBoxTrevask") || w->inherits("TDBDatePicker") ||
            (qobject_cast<QAbstractButton *>(w) && w->objectName() == u"btnFechar")) {
            w->setEnabled(Habilita);
        } else if (auto *d = qobject_cast<TDBEdit *>(w)) {
            // The data-aware edit's own flag, which every way of changing
            // its text honours.
            d->SetReadOnly(!Habilita);
        } else if (auto *c = qobject_cast<TDBCheckBox *>(w)) {
            // The same for the data-aware check box: no click, key or
            // shortcut changes its field.
            c->SetReadOnly(!Habilita);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setReadOnly(!Habilita);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->setReadOnly(!Habilita);
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            t->setReadOnly(!Habilita);
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w)) {
            // Qt has no read-only combo or check box: they stop taking the
            // mouse and the keyboard and keep their look.
            w->setAttribute(Qt::WA_TransparentForMouseEvents, !Habilita);
            w->setFocusPolicy(Habilita ? Qt::StrongFocus : Qt::NoFocus);
            // One that holds the focus would still take the keyboard.
            if (!Habilita && w->hasFocus())
                w->clearFocus();
        }
    }
}
