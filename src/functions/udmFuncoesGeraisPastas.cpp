// The general-function module's desktop conveniences: a vehicle's and a
// proposal's folders, scanned invoice and customer images, a link in a
// chosen browser, a drop-down input dialog, a list of functions, the
// integration flags and the workshop order's payment e-mail.

#include "udmFuncoesGerais.h"

#include "EInOutError.h"
#include "Exception.h"
#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TFileOpenerService.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{

// n * numerador / denominador rounded to the nearest integer, halves away
// from zero: dialog units to pixels.
int MulDiv(int n, int numerador, int denominador)
{
    return qRound(double(n) * numerador / denominador);
}

// The rows of a query in a dataset of its own; the connection's error as
// an exception when it fails.
std::unique_ptr<TClientDataSet> Consulta(const QString &sql)
{
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, sql))
        throw Exception(dmConexao->GetMensagemErro());
    return std::unique_ptr<TClientDataSet>(cds);
}

// A window centred on the screen it would appear on.
void CentraNaTela(QWidget &janela)
{
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        janela.move(area.center().x() - janela.width() / 2,
                    area.center().y() - janela.height() / 2);
    }
}

} // namespace

// ---- Folders -------------------------------------------------------------------

void TdmFuncoesGerais::AbrePastaAnexos(int pfEmpresa, int pfRevenda, const QString &pfChassi)
{
    if (pfChassi.trimmed().isEmpty())
        return;
    AbrePastaVeiculo(
        pfEmpresa, pfRevenda, QStringLiteral("DIR_PASTA_ANEXOS"),
        QStringLiteral("Diretório da pasta de anexos não informada nos parâmetros de veículos."),
        pfChassi);
}

void TdmFuncoesGerais::AbrePastaDocVinculados(int PEmpresa, int PRevenda, const QString &PProposta)
{
    AbrePastaVeiculo(PEmpresa, PRevenda, QStringLiteral("DIR_PASTA_DOC_VINCULADO"),
                     QStringLiteral("Diretório da Pasta de Documentos Vinculados não informada "
                                    "nos Parâmetros do Veículo."),
                     QString::number(PEmpresa) + u'-' + QString::number(PRevenda) + u'-' +
                         PProposta);
}

void TdmFuncoesGerais::AbrePastaVeiculo(int empresa, int revenda, const QString &coluna,
                                        const QString &mensagemSemPasta, const QString &subpasta)
{
    const auto parametro =
        Consulta(QStringLiteral("select %1 from VEI_PARAMETRO where EMPRESA = %2 and REVENDA = %3")
                     .arg(coluna)
                     .arg(empresa)
                     .arg(revenda));
    const QString pasta =
        parametro->IsEmpty() ? QString() : parametro->FieldByName(coluna)->AsString().trimmed();
    if (pasta.isEmpty()) {
        MensagemDlg(mensagemSemPasta, mtCustom, mbOK, 0);
        return;
    }
    if (!QFileInfo(pasta).isDir()) {
        MensagemDlg(QStringLiteral("Diretório [%1] não existe.").arg(pasta), mtInformation, mbOK,
                    0);
        return;
    }
    // The chassis or proposal names one folder right under the setting's.
    if (!TFileOpenerService::IsSingleComponent(subpasta))
        return;
    const QString alvo = QDir(pasta).filePath(subpasta);
    if (!QFileInfo(alvo).isDir()) {
        if (MensagemDlg(QStringLiteral("Pasta de anexos [%1] não existe. Deseja criar?").arg(alvo),
                        mtConfirmation, TMsgDlgButtons(mbYes) | mbNo, 0) != mrYes)
            return;
        QDir().mkpath(alvo);
    }
    // A plain file of that name is not opened in place of the folder.
    TFileOpenerService::OpenFolderIn(pasta, alvo);
}

// ---- Scanned images --------------------------------------------------------------

bool TdmFuncoesGerais::CarregaParametrosImagem()
{
    // Cleared first, so that values of another dealership or an earlier
    // read never pass the check below.
    dir_imagem_cliente.clear();
    dir_imagem_nota_fiscal.clear();
    separador.clear();
    terminacao.clear();
    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("select DIR_IMAGEM_CLIENTE, DIR_IMAGEM_NOTA_FISCAL, SEPARADOR_IMAGEM, "
                       "TERMINACAO_IMAGEM from GER_REVENDA where EMPRESA = %1 and REVENDA = %2")
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda()));
    sdsAux->Open();
    if (!sdsAux->IsEmpty()) {
        dir_imagem_cliente = sdsAux->FieldByName(QStringLiteral("DIR_IMAGEM_CLIENTE"))->AsString();
        dir_imagem_nota_fiscal =
            sdsAux->FieldByName(QStringLiteral("DIR_IMAGEM_NOTA_FISCAL"))->AsString();
        separador = sdsAux->FieldByName(QStringLiteral("SEPARADOR_IMAGEM"))->AsString();
        terminacao = sdsAux->FieldByName(QStringLiteral("TERMINACAO_IMAGEM"))->AsString();
    }
    sdsAux->Close();
    if (dir_imagem_cliente.isEmpty() || dir_imagem_nota_fiscal.isEmpty() || separador.isEmpty() ||
        terminacao.isEmpty()) {
        MensagemDlg(QStringLiteral("Parâmetros de visualização de imagens incorretos."),
                    mtInformation, mbOK, 0);
        return false;
    }
    return true;
}

bool TdmFuncoesGerais::CarregaDocumentoCliente(int PCliente)
{
    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("SELECT COALESCE(PF.CPF,0) + COALESCE(CAST(PJ.CGC AS NUMERIC(14)),0) "
                       "CNPJ_CPF FROM FAT_CLIENTE CL "
                       "LEFT JOIN FAT_PESSOA_FISICA PF ON PF.CLIENTE = CL.CLIENTE "
                       "LEFT JOIN FAT_PESSOA_JURIDICA PJ ON PJ.CLIENTE = CL.CLIENTE "
                       "WHERE CL.CLIENTE = %1")
            .arg(PCliente));
    sdsAux->Open();
    const bool achou = !sdsAux->IsEmpty();
    const qint64 documento =
        achou ? sdsAux->FieldByName(QStringLiteral("CNPJ_CPF"))->AsLargeInt() : 0;
    sdsAux->Close();
    // An unknown customer never keeps the number of the one asked before.
    Cliente = QStringLiteral("%1").arg(documento, 14, 10, QLatin1Char('0'));
    return achou;
}

bool TdmFuncoesGerais::AbreImagens(const QString &pasta, const QString &nome)
{
    // Every extension of the setting counts, however many there are.
    bool abriu = false;
    for (const QString &entrada : terminacao.split(u',')) {
        const QString arquivo = nome + u'.' + entrada.trimmed();
        if (!TFileOpenerService::IsSingleComponent(arquivo))
            continue;
        // The setting is a prefix: the images live in its folder part.
        const QString caminho = pasta + arquivo;
        if (!QFileInfo::exists(caminho))
            continue;
        if (TFileOpenerService::OpenFileIn(QFileInfo(caminho).absolutePath(), caminho))
            abriu = true;
    }
    return abriu;
}

bool TdmFuncoesGerais::VisualizaNota(int PCliente, const QString &Pnota, const QString &PSerie)
{
    if (!CarregaParametrosImagem())
        return true;
    if (!CarregaDocumentoCliente(PCliente))
        return false;
    return AbreImagens(dir_imagem_nota_fiscal, Cliente + separador + Pnota + separador + PSerie);
}

bool TdmFuncoesGerais::VisualizaImagemCliente(int PCliente, int PSequencia)
{
    if (!CarregaParametrosImagem())
        return true;
    if (!CarregaDocumentoCliente(PCliente))
        return false;
    return AbreImagens(dir_imagem_cliente, Cliente + separador + QString::number(PSequencia));
}

// ---- Small dialogs ----------------------------------------------------------------

QSize TdmFuncoesGerais::LarguraMediaCaractere(const QFontMetrics &Canvas)
{
    QString letras;
    for (char c = 'A'; c <= 'Z'; ++c)
        letras += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letras += QLatin1Char(c);
    return QSize(Canvas.horizontalAdvance(letras) / 52, Canvas.height());
}

bool TdmFuncoesGerais::InputComboBox(const QString &ACaption, const QString &APrompt,
                                     const QStringList &Lista, QString &Selecao)
{
    // No parent: the dialog belongs to the application, and it is freed on
    // every way out of this function.
    QDialog form;
    form.setWindowTitle(ACaption);
    form.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QSize unidades = LarguraMediaCaractere(form.fontMetrics());
    // Dialog units: a quarter of the average width, an eighth of the height.
    const auto h = [&](int x) { return MulDiv(x, unidades.width(), 4); };
    const auto v = [&](int y) { return MulDiv(y, unidades.height(), 8); };

    auto *prompt = new QLabel(APrompt, &form);
    prompt->setWordWrap(true);
    prompt->setGeometry(h(8), v(8), h(164), prompt->heightForWidth(h(164)));

    auto *lista = new QComboBox(&form);
    lista->setObjectName(QStringLiteral("Combo"));
    lista->setEditable(false);
    lista->addItems(Lista);
    lista->setCurrentIndex(int(Lista.indexOf(Selecao)));
    lista->setGeometry(prompt->x(), prompt->geometry().bottom() + 1 + 5, h(164),
                       lista->sizeHint().height());

    const int topoBotoes = lista->geometry().bottom() + 1 + 15;
    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setDefault(true);
    ok->setGeometry(h(38), topoBotoes, h(50), v(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), &form);
    cancelar->setGeometry(h(92), topoBotoes, h(50), v(14));
    QObject::connect(cancelar, &QPushButton::clicked, &form, &QDialog::reject);

    form.setFixedSize(h(180), ok->geometry().bottom() + 1 + 13);
    CentraNaTela(form);
    lista->setFocus();
    if (form.exec() != QDialog::Accepted)
        return false;
    Selecao = lista->currentText();
    return true;
}

void TdmFuncoesGerais::MostraGrigFuncoes(const QString &pfFuncoes, const QString &pfCaption)
{
    // The list becomes SQL only as numbers; an empty one lists nothing.
    QString clausula = MontaClausulaIn(QStringLiteral("FUNCAO"), pfFuncoes, 1000, false);
    if (clausula.isEmpty())
        clausula = QStringLiteral("1 = 0");
    const auto funcoes = Consulta(QStringLiteral("select FUNCAO as \"Função\", DES_FUNCAO as "
                                                 "\"Descrição\" from GER_FUNCAO where ") +
                                  clausula + QStringLiteral(" order by FUNCAO"));

    QDialog form;
    form.setWindowTitle(pfCaption);
    auto *grade = new QTableWidget(funcoes->RecordCount(), funcoes->FieldCount(), &form);
    grade->setObjectName(QStringLiteral("Grade"));
    QStringList titulos;
    for (int c = 0; c < funcoes->FieldCount(); ++c)
        titulos << funcoes->Fields(c)->DisplayName();
    grade->setHorizontalHeaderLabels(titulos);
    grade->verticalHeader()->hide();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setFocusPolicy(Qt::ClickFocus);
    int linha = 0;
    for (funcoes->First(); !funcoes->Eof(); funcoes->Next(), ++linha)
        for (int c = 0; c < funcoes->FieldCount(); ++c)
            grade->setItem(linha, c, new QTableWidgetItem(funcoes->Fields(c)->AsString()));

    auto *painel = new QWidget(&form);
    painel->setObjectName(QStringLiteral("Painel"));
    painel->setFixedHeight(41);
    auto *botoes = new QHBoxLayout(painel);
    auto *ok = new QPushButton(QStringLiteral("OK"), painel);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addStretch();

    auto *corpo = new QVBoxLayout(&form);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    // The height below holds even where the grid would ask for more.
    corpo->setSizeConstraint(QLayout::SetNoConstraint);
    corpo->addWidget(grade);
    corpo->addWidget(painel);

    form.resize(500, std::min(linha * 25 + 2 * painel->height(), 400));
    CentraNaTela(form);
    form.exec();
}

// ---- Integration flags ----------------------------------------------------------

bool TdmFuncoesGerais::UtilizaPagarme()
{
    return UtilizaPagarme(Aplicacao->Empresa(), Aplicacao->Revenda());
}

bool TdmFuncoesGerais::UtilizaTalmora()
{
    return UtilizaTalmora(Aplicacao->Empresa(), Aplicacao->Revenda());
}

bool TdmFuncoesGerais::UtilizaWebVeiculos()
{
    return UtilizaWebVeiculos(Aplicacao->Empresa(), Aplicacao->Revenda());
}

bool TdmFuncoesGerais::UtilizaSalesForceFord()
{
    if (Aplicacao->Marca() != u"FORD")
        return false;
    const QPair<int, int> chave(Aplicacao->Empresa(), Aplicacao->Revenda());
    QString &valor = FUtilizaSalesForce[chave];
    if (valor.isEmpty())
        valor = dmConexao->ExecutaSQLString(
            QStringLiteral("SELECT UTILIZA_SALES_FORCE FROM FOR_PARAMETRO WHERE EMPRESA = %1  AND "
                           "REVENDA = %2")
                .arg(chave.first)
                .arg(chave.second));
    return valor == u"S";
}

bool TdmFuncoesGerais::UtilizaAgendaOnlineFCA()
{
    const QString marca = Aplicacao->Marca();
    if (!EhMarcaLeap(marca, true) && marca != u"CHRY" && marca != u"JEEP")
        return false;
    return dmConexao->ExecutaSQLString(
               QStringLiteral("SELECT UTILIZA_AGENDAMENTO_ONLINE_FCA FROM FCA_PARAMETRO "
                              "WHERE EMPRESA = %1 AND REVENDA = %2")
                   .arg(Aplicacao->Empresa())
                   .arg(Aplicacao->Revenda())) == u"S";
}

// ---- Links and fields of a line ---------------------------------------------

bool TdmFuncoesGerais::VisualizaLink(const QString &PNavegador, const QString &PLink)
{
    // The link is the browser's one argument, never a command line, and
    // only a web address: a text starting with "-" would be read as one of
    // the browser's options, another scheme could run a local program.
    const QUrl url(PLink);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https") ||
        !PLink.startsWith(esquema + QStringLiteral("://"), Qt::CaseInsensitive))
        return false;
    return ExecutaEAguarda(PNavegador, {PLink}, 1) == 0;
}

QString TdmFuncoesGerais::BuscaValorCampo(const QString &LinhaArq, const QString &Separador,
                                          int Campo)
{
    int campo = 1;
    QString valor;
    // The position one past the end closes the last field.
    for (qsizetype i = 0; i <= LinhaArq.size(); ++i) {
        if (i == LinhaArq.size() || QString(LinhaArq[i]) == Separador) {
            if (campo == Campo)
                return valor;
            valor.clear();
            ++campo;
        } else if (LinhaArq[i] != u'.') {
            valor += LinhaArq[i];
        }
    }
    return QString();
}

// ---- Payment e-mail ----------------------------------------------------------

QString TdmFuncoesGerais::PastaCopiasAnexo()
{
#ifdef Q_OS_UNIX
    const uint dono = uint(::getuid());
    const QString pasta = QDir::temp().filePath(QStringLiteral("ombril-anexos-%1").arg(dono));
#else
    const QString pasta = QDir::temp().filePath(QStringLiteral("ombril-anexos"));
#endif
    const QFile::Permissions privada = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkdir(pasta, privada);
    // The temporary folder is shared: a folder of that name that another
    // user made, or a link to elsewhere, is never written into.
    const QFileInfo info(pasta);
    if (info.isSymLink() || !info.isDir())
        return QString();
#ifdef Q_OS_UNIX
    if (info.ownerId() != dono)
        return QString();
#endif
    if ((info.permissions() & ~(privada | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)) &&
        !QFile::setPermissions(pasta, privada))
        return QString();
    return pasta;
}

QString TdmFuncoesGerais::EnviaEmailTalmora(const QString &pEmail, const QString &pUrl,
                                            const QString &pAnexo, const QString &pNroOS,
                                            const QString &pTipo, const QString &pStatus)
{
    const QString pasta = PastaCopiasAnexo();
    QFile copia;
    // Whatever happens, the copy is closed before the old ones are cleared,
    // and the five newest stay.
    const auto limpa = qScopeGuard([&] {
        copia.close();
        if (!pasta.isEmpty())
            LimpaArquivosAntigos(QDir(pasta).filePath(QStringLiteral("OSTemp*.pdf")), 5);
    });

    QBuffer vazio;
    vazio.open(QIODevice::ReadOnly);
    QIODevice *fluxo = &vazio;
    if (!pAnexo.isEmpty()) {
        if (pasta.isEmpty())
            throw EInOutError(QStringLiteral("Não foi possível criar a pasta dos anexos."));
        QFile origem(pAnexo);
        if (!origem.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Não foi possível abrir o anexo [%1].").arg(pAnexo));
        // A unique name, so two sends within one second never share a copy.
        QTemporaryFile temporario(QDir(pasta).filePath(
            QStringLiteral("OSTemp%1_XXXXXX.pdf")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")))));
        if (!temporario.open())
            throw EInOutError(QStringLiteral("Não foi possível copiar o anexo [%1].").arg(pAnexo));
        while (!origem.atEnd()) {
            const QByteArray bloco = origem.read(64 * 1024);
            if (bloco.isEmpty() && !origem.atEnd())
                throw EInOutError(QStringLiteral("Não foi possível ler o anexo [%1].").arg(pAnexo));
            if (temporario.write(bloco) != bloco.size())
                throw EInOutError(
                    QStringLiteral("Não foi possível copiar o anexo [%1].").arg(pAnexo));
        }
        if (!temporario.flush())
            throw EInOutError(QStringLiteral("Não foi possível copiar o anexo [%1].").arg(pAnexo));
        // Kept from here on; the cleanup removes it when it is old enough.
        temporario.setAutoRemove(false);
        copia.setFileName(temporario.fileName());
        temporario.close();
        if (!copia.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Não foi possível abrir a cópia do anexo [%1].")
                                  .arg(copia.fileName()));
        fluxo = &copia;
    }
    return xPbFuncoesGeraisSC->EnviaEmailTalmora(pEmail, pUrl, pAnexo, pNroOS, fluxo, pTipo,
                                                 pStatus);
}
