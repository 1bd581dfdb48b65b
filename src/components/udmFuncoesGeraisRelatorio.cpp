// The general-function module's helpers that take the components' grids,
// charts and controls: report pages and preview, spreadsheet export and
// the display helpers of grid and chart events.
// They live beside the classes they use, in the layer above the module.

#include "udmFuncoesGerais.h"

#include "DBCheckBox.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TDataSetModel.h"
#include "TField.h"
#include "TFileOpenerService.h"
#include "TLinkRelatorioGrade.h"
#include "TcxGrid.h"
#include "TcxGridDBChartSeries.h"
#include "TcxGridDBChartView.h"
#include "TcxGridDBColumn.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "UAplicacao.h"
#include "ValueConv.h"
#include "udmGeral.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <xlsxwriter.h>

#include <memory>

namespace
{

// The file name with its extension replaced (or added when it has none).
QString TrocaExtensao(const QString &arquivo, const QString &extensao)
{
    const qsizetype barra = std::max(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\'));
    const qsizetype ponto = arquivo.lastIndexOf(u'.');
    return (ponto > barra ? arquivo.left(ponto) : arquivo) + extensao;
}

// Raises with libxlsxwriter's text when a call failed.
void Confere(lxw_error erro, const QString &arquivo)
{
    if (erro != LXW_NO_ERROR)
        throw Exception(QStringLiteral("Erro ao exportar a planilha '%1': %2")
                            .arg(arquivo, QString::fromUtf8(lxw_strerror(erro))));
}

lxw_datetime DataPlanilha(const QDateTime &d)
{
    const QDate dia = d.date();
    const QTime hora = d.time();
    return lxw_datetime{dia.year(),  dia.month(),   dia.day(),
                        hora.hour(), hora.minute(), hora.second() + hora.msec() / 1000.0};
}

} // namespace

// ---- Report pages and preview --------------------------------------------------------

void TdmFuncoesGerais::PadraoRelatorio(TLinkRelatorioGrade *pLink, const QString &pTitulo,
                                       const QString &pUsuario, const QString &pEmpresa,
                                       const QString &pRevenda, const QString &pFiltro1,
                                       const QString &pFiltro2, const QString &pFiltro3,
                                       const QString &pFiltro4, const QString &pFiltro5)
{
    pLink->MargemSuperior = 25000;
    if (!pFiltro4.isEmpty())
        pLink->MargemSuperior = 28000;
    if (!pFiltro5.isEmpty())
        pLink->MargemSuperior = 31000;
    pLink->Titulo.clear();

    QStringList &esquerda = pLink->CabecalhoEsquerda;
    esquerda.clear();
    esquerda << QStringLiteral("Empresa: ") + pEmpresa << QStringLiteral("Revenda: ") + pRevenda
             << pFiltro1 << pFiltro2 << pFiltro3;
    if (!pFiltro4.isEmpty())
        esquerda << pFiltro4;
    if (!pFiltro5.isEmpty())
        esquerda << pFiltro5;

    // The title sits on the centre's last line, level with the last filter.
    QStringList &centro = pLink->CabecalhoCentro;
    centro = {QString(), QString()};
    if (!pFiltro4.isEmpty())
        centro << QString();
    if (!pFiltro5.isEmpty())
        centro << QString();
    centro << pTitulo;

    pLink->CabecalhoDireita = {QStringLiteral("Página: ") + TLinkRelatorioGrade::CampoPagina(),
                               QStringLiteral("  Data: ") +
                                   DateTimeToStr(QDateTime::currentDateTime())};
    pLink->RodapeDireita = {pUsuario};
}

void TdmFuncoesGerais::ImprimeGridGrafico(TLinkRelatorioGrade *pLink, TcxGridLevel *pLevelChart,
                                          const QString &pTitulo, const QString &pUsuario,
                                          const QString &pEmpresa, const QString &pRevenda,
                                          const QString &pFiltro1, const QString &pFiltro2,
                                          const QString &pFiltro3, const QString &pFiltro4,
                                          const QString &pFiltro5)
{
    PadraoRelatorio(pLink, pTitulo, pUsuario, pEmpresa, pRevenda, pFiltro1, pFiltro2, pFiltro3,
                    pFiltro4, pFiltro5);
    TcxGrid *grade = pLink->Componente();
    if (grade && pLevelChart && grade->ActiveLevel() == pLevelChart)
        pLink->Escala = erAjuste;
    // Fitting the page again on every path, a failed preview included.
    struct TVoltaEscala {
        TLinkRelatorioGrade *link;
        ~TVoltaEscala() { link->Escala = erAjustaPagina; }
    } volta{pLink};
    pLink->Visualiza();
}

// ---- Spreadsheet export -----------------------------------------------------------------

void TdmFuncoesGerais::ExportaGridExcel(const QString &pArquivo, TcxGrid *pView, bool pAbreAuto)
{
    const QString arquivo = TrocaExtensao(pArquivo, QStringLiteral(".xlsx"));
    auto *visao = pView ? qobject_cast<TcxGridDBTableView *>(pView->ActiveView()) : nullptr;
    if (!visao)
        throw Exception(
            QStringLiteral("Erro ao exportar a planilha '%1': a grade não mostra uma tabela")
                .arg(arquivo));

    QList<TcxGridDBColumn *> colunas;
    for (int i = 0; i < visao->ColumnCount(); ++i)
        if (visao->Columns(i)->Visible())
            colunas << visao->Columns(i);
    TDataSet *dados = visao->DataSet();

    lxw_workbook *livro = workbook_new(QFile::encodeName(arquivo).constData());
    if (!livro)
        throw Exception(QStringLiteral("Erro ao exportar a planilha '%1': o arquivo não pôde "
                                       "ser criado")
                            .arg(arquivo));
    // The workbook is freed by its close, on every path.
    struct TFecha {
        lxw_workbook *livro;
        bool fechado = false;
        ~TFecha()
        {
            if (!fechado)
                workbook_close(livro);
        }
    } fecha{livro};

    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    lxw_format *negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format *data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *dataHora = workbook_add_format(livro);
    format_set_num_format(dataHora, "dd/mm/yyyy hh:mm:ss");

    for (int c = 0; c < colunas.size(); ++c) {
        const TcxGridDBColumn *col = colunas[c];
        const TField *f = dados ? dados->FindField(col->FieldName()) : nullptr;
        const QString titulo = !col->Caption().isEmpty() ? col->Caption()
                               : f                       ? f->DisplayLabel()
                                                         : col->FieldName();
        Confere(
            worksheet_write_string(folha, 0, lxw_col_t(c), titulo.toUtf8().constData(), negrito),
            arquivo);
    }

    // The whole grid: every row that passes its filters, in its order,
    // also those of groups folded on screen.
    lxw_row_t linha = 1;
    for (const int registro : visao->FilteredDataRows()) {
        for (int c = 0; c < colunas.size(); ++c) {
            TField *f = dados ? dados->FindField(colunas[c]->FieldName()) : nullptr;
            const lxw_col_t col = lxw_col_t(c);
            if (!f) {
                continue;
            }
            const QVariant v = visao->Model()->RowValue(registro, f);
            if (!v.isValid() || v.isNull())
                continue;
            lxw_error erro = LXW_NO_ERROR;
            switch (f->DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftAutoInc:
            case ftLargeint:
            case ftFloat:
            case ftCurrency:
            case ftBCD:
            case ftFMTBcd:
                erro = worksheet_write_number(folha, linha, col, ValueConv::ToDouble(v), nullptr);
                break;
            case ftBoolean:
                erro = worksheet_write_boolean(folha, linha, col, v.toBool(), nullptr);
                break;
            case ftDate:
            case ftDateTime:
            case ftTimeStamp: {
                const QDateTime d =
                    v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                lxw_datetime dt = DataPlanilha(d);
                erro = worksheet_write_datetime(folha, linha, col, &dt,
                                                d.time() == QTime(0, 0) ? data : dataHora);
                break;
            }
            default:
                erro = worksheet_write_string(
                    folha, linha, col,
                    visao->Model()->RowDisplayText(registro, f).toUtf8().constData(), nullptr);
                break;
            }
            Confere(erro, arquivo);
        }
        ++linha;
    }
    fecha.fechado = true;
    Confere(workbook_close(livro), arquivo);

    if (QFileInfo::exists(arquivo) && pAbreAuto &&
        dmGeral->PermissaoFuncao(Aplicacao->Usuario(), 269))
        TFileOpenerService::Open(arquivo);
}

// ---- Grid and chart display helpers ----------------------------------------------------------

void TdmFuncoesGerais::CorDiasEstoque(int pColuna, const TcxGridDBTableView *pView, int pLinha,
                                      QPainter &pACanvas)
{
    const TcxGridDBColumn *coluna = pView->Columns(pColuna);
    TField *f =
        coluna && pView->DataSet() ? pView->DataSet()->FindField(coluna->FieldName()) : nullptr;
    if (!f || pView->GroupLevel(pLinha) >= 0)
        return;
    const double dias = ValueConv::ToDouble(pView->Model()->RowValue(pView->DataRowOf(pLinha), f));
    QColor cor(Qt::black);
    if (dias >= 91)
        cor = QColor(255, 0, 0);
    else if (dias >= 61)
        cor = QColor(0, 0, 255);
    else if (dias >= 31)
        cor = QColor(0, 128, 128);
    else if (dias >= 16)
        cor = QColor(128, 128, 128);
    pACanvas.setPen(cor);
}

void TdmFuncoesGerais::AbreFormLegenda(const QString &pCaption, QWidget *pPanel)
{
    QWidget *pai = pPanel->parentWidget();
    auto form = std::make_unique<QDialog>();
    form->setObjectName(QStringLiteral("frmLegenda"));
    form->setWindowTitle(pCaption);
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    form->setFixedSize(pPanel->width() + 2, pPanel->height() + 2);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        const QSize t = tela->size();
        form->move(t.width() / 2 - form->width() / 2, t.height() / 2 - form->height() / 2);
    }
    // Freeing the form frees its children: the panel goes back to its
    // parent, hidden, before that, whatever happens while it is shown.
    struct TDevolve {
        QWidget *painel;
        QWidget *pai;
        ~TDevolve()
        {
            painel->hide();
            painel->setParent(pai);
        }
    } devolve{pPanel, pai};
    pPanel->setParent(form.get());
    pPanel->move(1, 1);
    pPanel->show();
    form->exec();
}

void TdmFuncoesGerais::ConfiguraGrafico(TcxGridLevel *pLevel, int pItem)
{
    QObject *o = pLevel->parent();
    while (o && !qobject_cast<TcxGrid *>(o))
        o = o->parent();
    if (auto *grade = qobject_cast<TcxGrid *>(o))
        grade->SetActiveLevel(pLevel);
    auto *visao = qobject_cast<TcxGridDBChartView *>(pLevel->GridView());
    if (!visao)
        return;
    static const char *const kTipos[] = {"_VLR", "_QTD", "_PER"};
    for (int i = 0; i < visao->SeriesCount(); ++i) {
        if (pItem >= 0 && pItem <= 2)
            TipoGrafico(QLatin1String(kTipos[pItem]), i, visao);
        else if (pItem == 3)
            visao->Series(i)->SetVisible(true);
    }
}

void TdmFuncoesGerais::TipoGrafico(const QString &pTipo, int pContador, TcxGridDBChartView *pView)
{
    TcxGridDBChartSeries *s = pView->Series(pContador);
    if (s)
        s->SetVisible(s->Name().contains(pTipo));
}

void TdmFuncoesGerais::AgrupaExpandeGrid(QObject *pBotao, TcxGridDBTableView *pView)
{
    if (pBotao->objectName() == QLatin1String("spdExpande"))
        pView->FullExpand();
    else if (pBotao->objectName() == QLatin1String("spdAgrupa"))
        pView->FullCollapse();
}

QString TdmFuncoesGerais::RetornarIndiceCxGridTrevask(QString &AscDesc, bool &IndiceDefault,
                                                      TcxGridDBTableView *Grade)
{
    QString campo;
    for (int i = 0; i < Grade->ColumnCount(); ++i) {
        const TcxGridDBColumn *c = Grade->Columns(i);
        if (c->SortIndex() < 0)
            continue;
        campo = c->FieldName();
        AscDesc = c->SortOrder() == soAscending ? QStringLiteral("A") : QStringLiteral("D");
        IndiceDefault = true;
    }
    return campo;
}

void TdmFuncoesGerais::AjustaCampoIndeterminado(QWidget *PForm)
{
    for (TDBCheckBox *c : PForm->findChildren<TDBCheckBox *>()) {
        if (c->State() != Qt::PartiallyChecked || !c->DataSource() || c->DataField().isEmpty())
            continue;
        TDataSet *d = c->DataLink().DataSet();
        if (!d || (d->State() != dsEdit && d->State() != dsInsert))
            continue;
        d->FieldByName(c->DataField())->SetAsString(c->ValueUnchecked);
    }
}
