// Period movements: the history of a screen's result for a period of a menu
// (status, movements, the export file, the saved screen state and the log
// of changed controls), saved and read back.

#include "DataSetParaJSON.h"
#include "EConvertError.h"
#include "EDatabaseError.h"
#include "EInOutError.h"
#include "FormatSettings.h"
#include "PassoTransacao.h"
#include "PeriodoTela.h"
#include "TCheckListBox.h"
#include "TClientDataSet.h"
#include "TDBLookupComboBox.h"
#include "TField.h"
#include "TJanelaAguarde.h"
#include "TJvDBLookupEdit.h"
#include "TListBox.h"
#include "TRadioGroup.h"
#include "TTextoEstado.h"
#include "TTiposControle.h"
#include "UAplicacao.h"
#include "ValueConv.h"
#include "Variants.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <memory>

using namespace PeriodoTela;

namespace
{

// These are the table names passed to Insere and ProximoId below.
const QString kTabPeriodo = QStringLiteral("GER_PERIODO");
const QString kTabMov = QStringLiteral("GER_PERIODO_MOVIMENTACAO");
const QString kTabArq = QStringLiteral("GER_PERIODO_MOV_ARQ");
const QString kTabConf = QStringLiteral("GER_PERIODO_MOV_CONFTELA");
const QString kTabLog = QStringLiteral("GER_PERIODO_MOV_LOG");

QDateTime Dia(const QDate &d)
{
    // Midnight of the day. It is used for the period's start and end dates and for date pickers.
    return QDateTime(d, QTime(0, 0));
}

// A control's description in the change log.
QString Descricao(const QObject *c)
{
    const QString ajuda = TTiposControle::HelpKeyword(c);
    // The help keyword is used when it is set, otherwise the object name.
    return ajuda.isEmpty() ? c->objectName() : ajuda;
}

QString NomeItem(const QObject *c, int i)
{
    // This is the entry key for one check-list item, so item 2 of "Lista" is stored as "Lista[2]".
    // Restoring reads the same keys.
    return c->objectName() + u'[' + QString::number(i) + u']';
}

// The item text at a saved index; empty when the index is none or no item.
QString TextoItem(const QStringList &itens, const QString &indice)
{
    // With items {"A","B"}, "1" gives "B", while "-1", "5" or "x" give empty.
    int i = -1;
    if (!Inteiro(indice, i) || i < 0 || i >= itens.size())
        return QString();
    return itens.at(i);
}

QString Marcado(const QString &valor)
{
    // Check states are stored as "True" or something else, and anything but "True" is shown as
    // unchecked.
    return valor == u"True" ? QStringLiteral("Marcado") : QStringLiteral("Desmarcado");
}

QStringList ItensCombo(const QComboBox *c)
{
    QStringList itens;
    for (int i = 0; i < c->count(); ++i)
        itens << c->itemText(i);
    return itens;
}

// One value the save writes: its entry's name, the value, and how the change
// log shows a value of this control.
struct TValorControle {
    QString Nome;
    QString Valor;
    QString Descricao;
    std::function<QString(const QString &)> Mostra;
};

// The entries a control writes into the control-state text, in order.
QList<TValorControle> Valores(QObject *c)
{
    using T = TTipoControle;
    // Values of these kinds appear in the log exactly as stored.
    const auto bruto = [](const QString &v) { return v; };
    const QString nome = c->objectName();
    // Each case casts c to the class its type stands for, so the kind returned by Tipo must match
    // the object's real class.
    switch (TTiposControle::Tipo(c)) {
    case T::Edit:
        return {{nome, static_cast<QLineEdit *>(c)->text(), Descricao(c), bruto}};
    case T::Memo:
        return {{nome, ParaTexto(static_cast<QPlainTextEdit *>(c)->toPlainText()), Descricao(c),
                 bruto}};
    case T::RadioGroup: {
        auto *r = static_cast<TRadioGroup *>(c);
        const QStringList itens = r->Items();
        // The index is stored, not the text. The lambda keeps the current items, so the log shows
        // both the old and new index as the text they have now.
        return {{nome, QString::number(r->ItemIndex()), Descricao(c),
                 [itens](const QString &v) { return TextoItem(itens, v); }}};
    }
    case T::ComboBox: {
        auto *cb = static_cast<QComboBox *>(c);
        const QStringList itens = ItensCombo(cb);
        return {{nome, QString::number(cb->currentIndex()), Descricao(c),
                 [itens](const QString &v) { return TextoItem(itens, v); }}};
    }
    case T::DBLookupComboBox: {
        const QVariant chave = static_cast<TDBLookupComboBox *>(c)->KeyValue();
        // A null key is stored as empty text, and restoring turns empty text back into null.
        return {{nome, VarIsNull(chave) ? QString() : chave.toString(), Descricao(c), bruto}};
    }
    case T::JvDBLookupEdit:
        return {{nome, static_cast<TJvDBLookupEdit *>(c)->LookupValue(), Descricao(c), bruto}};
    case T::CheckBox:
        return {{nome, Booleano(static_cast<QCheckBox *>(c)->isChecked()), Descricao(c), Marcado}};
    case T::SpinEdit:
        return {{nome, QString::number(static_cast<QSpinBox *>(c)->value()), Descricao(c), bruto}};
    // Each item becomes its own entry, keyed with NomeItem, and its log description includes the
    // item's text.
    case T::CheckListBox: {
        auto *l = static_cast<TCheckListBox *>(c);
        QList<TValorControle> itens;
        const QStringList textos = l->Items();
        for (int i = 0; i < textos.size(); ++i)
            itens.append({NomeItem(c, i), Booleano(l->Checked(i)),
                          Descricao(c) + QStringLiteral(" Item: ") + textos.at(i), Marcado});
        return itens;
    }
    case T::DatePicker: {
        const QDate d = TTiposControle::Le(c).toDate();
        // The platform writes a date-time at midnight as the date alone.
        return {{nome, d.isValid() ? DateTimeToStr(Dia(d)) : QString(), Descricao(c), bruto}};
    }
    case T::ListBox:
        return {{nome, LinhasParaTexto(static_cast<TListBox *>(c)->Items()), Descricao(c), bruto}};
    case T::EditSelRegistro:
        return {{nome, TTiposControle::Le(c).toString(), Descricao(c), bruto}};
    default:
        // Any other kind of control writes nothing and is not logged.
        return {};
    }
}

// The save's control walk: the new control-state text, with a log row for
// every control whose value differs from the previous state's.
QString GravaEstadoTela(QWidget *PForm, const QString &anterior, int movimento)
{
    // The entries are concatenated in the order Componentes returns the controls.
    QString config;
    for (QObject *c : TTiposControle::Componentes(PForm))
        for (const TValorControle &v : Valores(c)) {
            config += TTextoEstado::Entrada(v.Nome, v.Valor);
            // With no previous state, as on the first save of a period, no log rows are written.
            if (anterior.trimmed().isEmpty())
                continue;
            const QString antes = TTextoEstado::Valor(anterior, v.Nome);
            // A key missing from the previous state, for example a control added since then, is
            // not logged, and neither is an unchanged value.
            if (antes.isNull() || antes == v.Valor)
                continue;
            // Each changed value gets its own log row with its own ID, and both values pass
            // through Mostra.
            Insere(kTabLog, {{QStringLiteral("ID"), ProximoId(kTabLog)},
                             {QStringLiteral("ID_PERIODO_MOVIMENTACAO"), movimento},
                             {QStringLiteral("TIPO"), QStringLiteral("A")},
                             {QStringLiteral("CAMPO"), v.Descricao},
                             {QStringLiteral("VALOR_ANTERIOR"), v.Mostra(antes)},
                             {QStringLiteral("VALOR_ATUAL"), v.Mostra(v.Valor)}});
        }
    return config;
}

void GravaDadosGrades(QWidget *PForm, int movimento)
{
    // Each active grid writes one 'C' row named after its dataset, holding that dataset's JSON.
    // Restoring looks for these rows by the name of a client dataset or data source.
    for (QObject *c : TTiposControle::Componentes(PForm)) {
        if (TTiposControle::Tipo(c) != TTipoControle::Grade)
            continue;
        TDataSet *ds = TTiposControle::DataSet(c);
        // A grid over a closed dataset shows no rows, and has none to keep.
        if (!ds || !ds->Active())
            continue;
        Insere(kTabConf, {{QStringLiteral("ID"), ProximoId(kTabConf)},
                          {QStringLiteral("ID_PERIODO_MOVIMENTACAO"), movimento},
                          {QStringLiteral("TIPO"), QStringLiteral("C")},
                          {QStringLiteral("CAMPO"), ds->Name()},
                          {QStringLiteral("CONFIGURACAO"), DataSetParaJSON(ds)}});
    }
}

// Runs `corpo` as one step: a server transaction of its own when none is
// open, else a savepoint of the caller's transaction; an error undoes the
// step alone and reaches the caller.
template <class F> void EmTransacao(F &&corpo)
{
    TPassoTransacao passo(QStringLiteral("SALVA_PERIODO"));
    corpo();
    // This is reached whenever corpo returns normally, including an early return from it, so that
    // step is confirmed with whatever it wrote. A throw skips it.
    passo.Confirma();
}

// Writes a stored export file into the folder; the written path, or empty
// when nothing was stored or the stored name would leave the folder.
QString GravaArquivoMovimento(const QString &movimento, const QString &pasta)
{
    auto cds = Consulta(QStringLiteral("select ARQUIVO, NOME_ARQUIVO from GER_PERIODO_MOV_ARQ "
                                       "where ID_PERIODO_MOVIMENTACAO = %1")
                            .arg(movimento));
    // No stored file for the movement gives an empty path and writes nothing. Only the first row
    // is read.
    if (cds->IsEmpty())
        return QString();
    const QString nome = cds->FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString();
    // The name comes from the database: one that names another folder, or
    // none, writes nothing.
    if (nome.trimmed().isEmpty() || nome.contains(u'/') || nome.contains(u'\\') ||
        nome.contains(QLatin1String("..")))
        return QString();
    // PastaDestino has already ended the folder with "/", so the name is appended straight to it.
    const QString caminho = pasta + nome;
    QFile arquivo(caminho);
    // An existing file with that name is overwritten. A failure to open, write or flush throws
    // with the path and the system's error text.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(cds->FieldByName(QStringLiteral("ARQUIVO"))->AsBytes()) < 0 ||
        !arquivo.flush())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString()));
    return caminho;
}

QString PastaDestino(const QString &pCaminhoArquivo)
{
    // " C:/exp " becomes "C:/exp/". A blank path stays empty, and callers then return empty
    // without running a query.
    QString pasta = pCaminhoArquivo.trimmed();
    if (!pasta.isEmpty() && !pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

} // namespace

// Records one save of a menu's period. "F" finalizes with an optional export file, "A" and "C"
// only change the period's status, and "G" saves the screen's state. All writes run as one
// transaction step, and the wait window is closed on every exit, whether by error or return.
void TdmGeral::SalvaPeriodo(int piEmpresa, int piRevenda, int piMenu, const QDate &pdDataInicio,
                            const QDate &pdDataFim, const QString &psStatus, QWidget *PForm,
                            const QString &pArquivo, bool pExibeTela)
{
    std::unique_ptr<TJanelaAguarde> janela;
    if (pExibeTela)
        janela = std::make_unique<TJanelaAguarde>(
            QStringLiteral("Aguarde, salvando os dados para exportação..."),
            QRect(50, 80, 400, 100), 14);
    // reset does nothing when no window was shown. Processing events lets the closed window
    // disappear from the screen before any error reaches the caller.
    const auto fecha = [&janela] {
        janela.reset();
        QApplication::processEvents();
    };
    static const QStringList letras{QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("C"),
                                    QStringLiteral("G")};
    // Any other status letter writes nothing.
    if (!letras.contains(psStatus)) {
        fecha();
        return;
    }
    // A "G" save leaves the period open as "A", while its movement still records "G".
    const QString statusPeriodo = psStatus == u"G" ? QStringLiteral("A") : psStatus;

    try {
        EmTransacao([&] {
            // The newest period for the filter that is not cancelled. A cancelled one is ignored
            // here, so a new period is created beside it.
            auto periodo = Consulta(
                QStringLiteral(
                    "select ID from GER_PERIODO where %1 and STATUS <> 'C' order by ID desc")
                    .arg(FiltroPeriodo(piEmpresa, piRevenda, piMenu, pdDataInicio, pdDataFim)));
            int idPeriodo = 0;
            if (!periodo->IsEmpty()) {
                idPeriodo = periodo->Fields(0)->AsInteger();
                Executa(QStringLiteral("update GER_PERIODO set STATUS = '%1' where ID = %2")
                            .arg(statusPeriodo)
                            .arg(idPeriodo));
            } else if (psStatus == u"A" || psStatus == u"C") {
                // Opening or cancelling a period that does not exist writes nothing, not even a
                // movement.
                return;
            } else {
                // Only "F" or "G" can reach this branch, and each creates the period.
                idPeriodo = ProximoId(kTabPeriodo);
                Insere(kTabPeriodo,
                       {{QStringLiteral("ID"), idPeriodo},
                        {QStringLiteral("EMPRESA"), piEmpresa},
                        {QStringLiteral("REVENDA"), piRevenda},
                        {QStringLiteral("MENU"), piMenu},
                        {QStringLiteral("DATA_INICIO"), Dia(pdDataInicio)},
                        {QStringLiteral("DATA_FIM"), Dia(pdDataFim)},
                        {QStringLiteral("STATUS"), statusPeriodo},
                        {QStringLiteral("DATA_INCLUSAO"), QDateTime::currentDateTime()}});
            }

            // Every save that reaches this point records a movement with the status as given, the
            // user and the time.
            const int movimento = ProximoId(kTabMov);
            Insere(kTabMov, {{QStringLiteral("ID"), movimento},
                             {QStringLiteral("ID_PERIODO"), idPeriodo},
                             {QStringLiteral("STATUS"), psStatus},
                             {QStringLiteral("USUARIO"), Aplicacao->Usuario()},
                             {QStringLiteral("DATA_INCLUSAO"), QDateTime::currentDateTime()}});

            if (psStatus == u"F") {
                // A blank path or a path that is not a file leaves the movement without a file. An
                // unreadable file throws, which undoes the whole step.
                const QFileInfo info(pArquivo.trimmed());
                if (!pArquivo.trimmed().isEmpty() && info.isFile()) {
                    QFile arquivo(info.filePath());
                    if (!arquivo.open(QIODevice::ReadOnly))
                        throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                              .arg(info.filePath(), arquivo.errorString()));
                    Insere(kTabArq, {{QStringLiteral("ID"), ProximoId(kTabArq)},
                                     {QStringLiteral("ID_PERIODO_MOVIMENTACAO"), movimento},
                                     {QStringLiteral("NOME_ARQUIVO"), info.fileName()},
                                     {QStringLiteral("ARQUIVO"), arquivo.readAll()}});
                }
            }

            if (psStatus == u"G") {
                // This is the newest screen state of the period. The new movement has no rows yet,
                // so only earlier movements can match.
                auto anterior = Consulta(
                    QStringLiteral("select C.CONFIGURACAO, C.ID_PERIODO_MOVIMENTACAO from "
                                   "GER_PERIODO_MOV_CONFTELA C, GER_PERIODO_MOVIMENTACAO M where "
                                   "M.ID = C.ID_PERIODO_MOVIMENTACAO and M.ID_PERIODO = %1 and "
                                   "C.TIPO = 'T' order by M.ID desc")
                        .arg(idPeriodo));
                QString configAnterior;
                int movAnterior = 0;
                if (!anterior->IsEmpty()) {
                    configAnterior = anterior->Fields(0)->AsString();
                    movAnterior = anterior->Fields(1)->AsInteger();
                }
                // The order matters: the state text and its change log are built against the
                // previous state first, then the grids and the new 'T' row are written, and only
                // then are the previous movement's rows deleted.
                const QString config = GravaEstadoTela(PForm, configAnterior, movimento);
                GravaDadosGrades(PForm, movimento);
                Insere(kTabConf, {{QStringLiteral("ID"), ProximoId(kTabConf)},
                                  {QStringLiteral("ID_PERIODO_MOVIMENTACAO"), movimento},
                                  {QStringLiteral("TIPO"), QStringLiteral("T")},
                                  {QStringLiteral("CAMPO"), QString()},
                                  {QStringLiteral("CONFIGURACAO"), config}});
                // Only the newest movement of a period keeps a screen state.
                if (movAnterior > 0)
                    Executa(QStringLiteral("delete from GER_PERIODO_MOV_CONFTELA where "
                                           "ID_PERIODO_MOVIMENTACAO = %1")
                                .arg(movAnterior));
            }
        });
    } catch (...) {
        // The window closes before the error is passed on unchanged.
        fecha();
        throw;
    }
    fecha();
}

QString TdmGeral::BaixaArquivoPeriodo(int piEmpresa, int piRevenda, int piMenu,
                                      const QDate &pdDataInicio, const QDate &pdDataFim,
                                      const QString &pCaminhoArquivo)
{
    // A blank folder returns empty without querying.
    const QString pasta = PastaDestino(pCaminhoArquivo);
    if (pasta.isEmpty())
        return QString();
    // The newest finalized movement of a finalized period. The first row is the highest ID.
    auto cds =
        Consulta(QStringLiteral("select GPV.ID from GER_PERIODO GP, GER_PERIODO_MOVIMENTACAO "
                                "GPV where GP.ID = GPV.ID_PERIODO and %1 and GP.STATUS = 'F' "
                                "and GPV.STATUS = 'F' order by GPV.ID desc")
                     .arg(FiltroPeriodo(piEmpresa, piRevenda, piMenu, pdDataInicio, pdDataFim,
                                        QStringLiteral("GP."))));
    if (cds->IsEmpty())
        return QString();
    // The exported file's path, or empty when that movement has no usable file.
    return GravaArquivoMovimento(QString::number(cds->Fields(0)->AsLargeInt()), pasta);
}

QString TdmGeral::BaixaArquivoPeriodo(double pdID_PERIODO_MOVIMENTACAO,
                                      const QString &pCaminhoArquivo)
{
    const QString pasta = PastaDestino(pCaminhoArquivo);
    if (pasta.isEmpty())
        return QString();
    // A number in SQL is written as a number: "12", "12.5".
    return GravaArquivoMovimento(QString::number(pdID_PERIODO_MOVIMENTACAO, 'g', 15), pasta);
}

QString TdmGeral::BuscaSituacaoPeriodo(int piEmpresa, int piRevenda, int piMenu,
                                       const QDate &pdDataInicio, const QDate &pdDataFim)
{
    // Unlike the save, cancelled periods are included: this returns the status of the newest
    // period of any kind, or empty when there is none.
    auto cds =
        Consulta(QStringLiteral("select STATUS from GER_PERIODO where %1 order by ID desc")
                     .arg(FiltroPeriodo(piEmpresa, piRevenda, piMenu, pdDataInicio, pdDataFim)));
    return cds->IsEmpty() ? QString() : cds->Fields(0)->AsString();
}

QString TdmGeral::CarregaConfTelaPeriodo(int piEmpresa, int piRevenda, int piMenu,
                                         const QDate &pdDataInicio, const QDate &pdDataFim,
                                         QWidget *PForm)
{
    const int movimento =
        UltimaMovimentacaoTela(piEmpresa, piRevenda, piMenu, pdDataInicio, pdDataFim);
    // A result of zero or less means there is no movement to restore from.
    if (movimento <= 0)
        return QString();
    auto linhas = Consulta(QStringLiteral("select TIPO, CAMPO, CONFIGURACAO from "
                                          "GER_PERIODO_MOV_CONFTELA where ID_PERIODO_MOVIMENTACAO "
                                          "= %1 order by ID")
                               .arg(movimento));
    QString config;
    // Locate moves to the first 'T' row. With no 'T' row, or an empty state, no control is changed
    // and the result is empty.
    if (linhas->Locate(QStringLiteral("TIPO"), QStringLiteral("T")))
        config = linhas->FieldByName(QStringLiteral("CONFIGURACAO"))->AsString();
    if (config.isEmpty())
        return QString();

    using T = TTipoControle;
    // Holds the name of the last control whose value was set, and is returned to the caller.
    QString ultimo;
    const QList<QObject *> componentes = TTiposControle::Componentes(PForm);
    for (QObject *c : componentes) {
        const T tipo = TTiposControle::Tipo(c);
        const QString valor = TTextoEstado::Valor(config, c->objectName());
        // A list box is cleared even when no entry is stored for it, so it can end up empty.
        if (tipo == T::ListBox)
            static_cast<TListBox *>(c)->clear();
        // Items with no stored entry keep their current state. The list counts as restored when at
        // least one item was set.
        if (tipo == T::CheckListBox) {
            auto *l = static_cast<TCheckListBox *>(c);
            bool algum = false;
            for (int i = 0; i < l->count(); ++i) {
                const QString v = TTextoEstado::Valor(config, NomeItem(c, i));
                if (v.isNull())
                    continue;
                l->SetChecked(i, v == u"True");
                algum = true;
            }
            if (algum)
                ultimo = c->objectName();
            continue;
        }
        // Null means the entry is absent. An entry stored as empty text is still applied, so an
        // edit field is cleared.
        if (valor.isNull())
            continue;
        int n = 0;
        switch (tipo) {
        case T::Edit:
            static_cast<QLineEdit *>(c)->setText(valor);
            break;
        case T::Memo:
            static_cast<QPlainTextEdit *>(c)->setPlainText(ParaWidget(valor));
            break;
        case T::RadioGroup:
            // Text that is not an integer throws, which stops the restore with the earlier
            // controls already set and no grid loaded.
            if (!Inteiro(valor, n))
                throw EConvertError(
                    QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
            // An index the group does not have is skipped, as a combo
            // box's is: the restore goes on with the controls after it.
            if (n >= -1 && n < static_cast<TRadioGroup *>(c)->Items().size())
                static_cast<TRadioGroup *>(c)->SetItemIndex(n);
            break;
        case T::DBLookupComboBox:
            static_cast<TDBLookupComboBox *>(c)->SetKeyValue(valor.isEmpty() ? VarNull()
                                                                             : QVariant(valor));
            break;
        case T::JvDBLookupEdit:
            static_cast<TJvDBLookupEdit *>(c)->SetLookupValue(valor);
            break;
        case T::ComboBox:
            // A bad index in a combo box is skipped without an error.
            if (Inteiro(valor, n) && n >= -1 && n < static_cast<QComboBox *>(c)->count())
                static_cast<QComboBox *>(c)->setCurrentIndex(n);
            break;
        case T::CheckBox:
            static_cast<QCheckBox *>(c)->setChecked(valor == u"True");
            break;
        case T::SpinEdit:
            if (!Inteiro(valor, n))
                throw EConvertError(
                    QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
            static_cast<QSpinBox *>(c)->setValue(n);
            break;
        case T::DatePicker:
            // A date that cannot be read is left as it is, but the control still counts as
            // restored in ultimo.
            if (const QDateTime d = ValueConv::StrToDateTime(valor); d.isValid())
                TTiposControle::Grava(c, d.date());
            break;
        case T::ListBox:
            static_cast<TListBox *>(c)->SetItems(TextoParaLinhas(valor));
            break;
        case T::EditSelRegistro:
            TTiposControle::Grava(c, valor);
            break;
        default:
            // Other kinds are skipped, and they do not update ultimo.
            continue;
        }
        ultimo = c->objectName();
    }

    // Grid data is loaded after every control is set. Each client dataset or data source is
    // matched to the 'C' row whose CAMPO equals its object name, and a data source loads into its
    // dataset.
    for (QObject *c : componentes) {
        const T tipo = TTiposControle::Tipo(c);
        if (tipo != T::ClientDataSet && tipo != T::DataSource)
            continue;
        TDataSet *ds =
            tipo == T::ClientDataSet ? static_cast<TDataSet *>(c) : TTiposControle::DataSet(c);
        if (!ds)
            continue;
        if (linhas->Locate(QStringLiteral("TIPO;CAMPO"),
                           QVariantList{QStringLiteral("C"), c->objectName()}))
            CarregaJson(ds, linhas->FieldByName(QStringLiteral("CONFIGURACAO"))->AsString());
    }
    return ultimo;
}
