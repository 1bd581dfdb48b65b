// Saved screen state restored through the one generic component setter,
// and carried between installations as a transfer file.

#include "Cp1252.h"
#include "EConvertError.h"
#include "EInOutError.h"
#include "EListError.h"
#include "Exception.h"
#include "MessageDialogTypes.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSpinBox>

#include <exception>
#include <memory>

using namespace PeriodoTela;

namespace
{

// A line break inside a transfer-file value.
const QString kQuebra = QStringLiteral("$|#");
// The name under which a transfer file holds the control-state text.
const QString kComponentes = QStringLiteral("Components");

// The transfer file's bytes: Windows-1252, the code page of the suite's
// other installations, when every character fits; else UTF-8 with a byte
// order mark, which the reader recognises.
QByteArray CodificaArquivo(const QString &texto)
{
    // A character the code page lacks comes back as something else.
    QByteArray bytes = ParaCp1252(texto);
    // Converting back and comparing is how a lossy conversion is detected, since the code page
    // cannot report characters it lacks.
    if (DeCp1252(bytes) == texto)
        return bytes;
    // The three bytes are the UTF-8 byte order mark, which DecodificaArquivo checks for to choose
    // the decoder.
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

// Reverses CodificaArquivo: a leading UTF-8 mark selects UTF-8 and is stripped; any other content
// is read as Windows-1252.
QString DecodificaArquivo(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return DeCp1252(bytes);
}

// Sets the component through its kind; raises when the value does not fit.
void Configura(TdmGeral &dm, QObject *c, const QString &valor, const QString &config)
{
    using T = TTipoControle;
    // numero() stores its result in n, so code after a call can reuse n without parsing again.
    int n = 0;
    const auto numero = [&] {
        if (!Inteiro(valor, n))
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
        return n;
    };
    switch (TTiposControle::Tipo(c)) {
    case T::Edit:
        static_cast<QLineEdit *>(c)->setText(valor);
        break;
    case T::Memo:
        static_cast<QPlainTextEdit *>(c)->setPlainText(ParaWidget(valor));
        break;
    case T::RadioGroup:
        // An empty value selects the first item instead of failing the parse.
        static_cast<TRadioGroup *>(c)->SetItemIndex(valor.isEmpty() ? 0 : numero());
        break;
    case T::DBLookupComboBox:
        // An empty value clears the key with a null variant rather than looking up an empty
        // string.
        static_cast<TDBLookupComboBox *>(c)->SetKeyValue(valor.isEmpty() ? VarNull()
                                                                         : QVariant(valor));
        break;
    case T::JvDBLookupEdit:
        static_cast<TJvDBLookupEdit *>(c)->SetLookupValue(valor);
        break;
    case T::ComboBox: {
        auto *cb = static_cast<QComboBox *>(c);
        // numero() runs first and fills n for the bound check. -1 is accepted as no selection;
        // with 3 items, "3" raises and "2" selects the last one.
        if (numero() < -1 || n >= cb->count())
            throw EListError::IndexOutOfBounds(n);
        cb->setCurrentIndex(n);
        break;
    }
    case T::CheckBox:
        // Only the exact text "True" checks the box; anything else, including empty, unchecks it.
        static_cast<QCheckBox *>(c)->setChecked(valor == u"True");
        break;
    case T::CheckListBox: {
        auto *l = static_cast<TCheckListBox *>(c);
        // Each item's state comes from its own entry, the component name followed by "[i]", in the
        // state text; valor is not used here.
        for (int i = 0; i < l->count(); ++i)
            l->SetChecked(i, dm.LeValor(c->objectName() + u'[' + QString::number(i) + u']',
                                        config) == u"True");
        break;
    }
    case T::SpinEdit:
        // Empty leaves the current value untouched, unlike RadioGroup, which falls back to 0.
        if (!valor.isEmpty())
            static_cast<QSpinBox *>(c)->setValue(numero());
        break;
    case T::DatePicker:
        if (!valor.isEmpty()) {
            const QDateTime d = ValueConv::StrToDateTime(valor);
            // An unparseable date raises so the caller's handler keeps the previous date.
            if (!d.isValid())
                throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(valor));
            TTiposControle::Grava(c, d.date());
        }
        break;
    case T::ListBox:
        static_cast<TListBox *>(c)->SetItems(TextoParaLinhas(valor));
        break;
    case T::EditSelRegistro:
        TTiposControle::Grava(c, valor);
        break;
    case T::ClientDataSet:
        if (!valor.isEmpty())
            CarregaJson(static_cast<TDataSet *>(c), valor);
        break;
    case T::DataSource:
        if (!valor.isEmpty())
            CarregaJson(TTiposControle::DataSet(c), valor);
        break;
    // Kinds without a case are left as they are.
    default:
        break;
    }
}

// Data-set components keep their contents in separate entries keyed by component name, not inside
// the shared state text.
bool EhDados(const QObject *c)
{
    const TTipoControle t = TTiposControle::Tipo(c);
    return t == TTipoControle::ClientDataSet || t == TTipoControle::DataSource;
}

} // namespace

// Looks up one named entry in the state text produced by TTextoEstado.
QString TdmGeral::LeValor(const QString &ComponentName, const QString &Config)
{
    const QString v = TTextoEstado::Valor(Config, ComponentName);
    // A missing entry becomes an empty string, so callers treat absent and empty alike, and
    // Configura applies its empty-value defaults.
    return v.isNull() ? QStringLiteral("") : v;
}

void TdmGeral::ConfiguraComponente(QObject *Component, const QString &ValorComp,
                                   const QString &Config)
{
    if (!Component)
        return;
    // Swallowing every exception here lets the callers' loops continue with the next component
    // when one value does not fit.
    try {
        Configura(*this, Component, ValorComp, Config);
    } catch (...) {
        // A restore reports nothing: the component keeps what it had.
    }
}

void TdmGeral::CarregaConfTelaPeriodoExt(int piEmpresa, int piRevenda, int piMenu,
                                         const QDate &pdDataIni, const QDate &pdDataFim,
                                         QWidget *PForm)
{
    try {
        const int movimento =
            UltimaMovimentacaoTela(piEmpresa, piRevenda, piMenu, pdDataIni, pdDataFim);
        // A result of zero or less means no saved movement for this screen and period, so nothing
        // is restored.
        if (movimento <= 0)
            return;
        auto linhas = Consulta(QStringLiteral("select TIPO, CAMPO, CONFIGURACAO from "
                                              "GER_PERIODO_MOV_CONFTELA where "
                                              "ID_PERIODO_MOVIMENTACAO = %1 order by ID")
                                   .arg(movimento));
        if (linhas->IsEmpty())
            return;
        QString config;
        QHash<QString, QString> dados;
        for (linhas->First(); !linhas->Eof(); linhas->Next()) {
            const QString tipo = linhas->FieldByName(QStringLiteral("TIPO"))->AsString();
            const QString valor = linhas->FieldByName(QStringLiteral("CONFIGURACAO"))->AsString();
            // A "T" row carries the whole state text and "C" rows carry data-set contents by
            // CAMPO. Rows come in ID order, so for repeated rows the later one wins; other types
            // are ignored.
            if (tipo == u"T")
                config = valor;
            else if (tipo == u"C")
                dados.insert(linhas->FieldByName(QStringLiteral("CAMPO"))->AsString(), valor);
        }
        // Data-set components take their CAMPO entry, and all others read from the state text.
        for (QObject *c : TTiposControle::Componentes(PForm)) {
            const QString valor =
                EhDados(c) ? dados.value(c->objectName()) : LeValor(c->objectName(), config);
            ConfiguraComponente(c, valor, config);
        }
    } catch (...) {
        // A restore reports nothing.
    }
}

void TdmGeral::GravaConfig(const QString &Arquivo, int piEmpresa, int piRevenda, int piMenu,
                           const QDate &pdDataIni, const QDate &pdDataFim, QWidget *PForm,
                           bool pExibeTela, bool pLimpaTabelas)
{
    // Held in a unique_ptr so the wait window closes on every exit, including the early return.
    std::unique_ptr<TJanelaAguarde> janela;
    if (pExibeTela)
        janela = std::make_unique<TJanelaAguarde>(QStringLiteral("Aguarde, gerando o arquivo..."),
                                                  QRect(100, 80, 300, 100), 14);
    try {
        const int movimento =
            UltimaMovimentacaoTela(piEmpresa, piRevenda, piMenu, pdDataIni, pdDataFim);
        if (movimento <= 0)
            return;
        auto linhas = Consulta(QStringLiteral("select CAMPO, CONFIGURACAO from "
                                              "GER_PERIODO_MOV_CONFTELA where "
                                              "ID_PERIODO_MOVIMENTACAO = %1 order by ID")
                                   .arg(movimento));
        // The first line names the form in brackets; it has no '=', so CarregaConfig skips it.
        QString texto =
            u'[' + (PForm ? PForm->objectName() : QString()) + u']' + QStringLiteral("\r\n");
        for (linhas->First(); !linhas->Eof(); linhas->Next()) {
            QString campo = linhas->FieldByName(QStringLiteral("CAMPO"))->AsString();
            QString valor = linhas->FieldByName(QStringLiteral("CONFIGURACAO"))->AsString();
            // The state-text row has an empty CAMPO, and it is written under the name
            // CarregaConfig looks up for the state text.
            if (campo.isEmpty())
                campo = kComponentes;
            // CRLF pairs become the marker so each entry occupies exactly one line of the file.
            texto += campo.replace(QStringLiteral("\r\n"), kQuebra) + u'=' +
                     valor.replace(QStringLiteral("\r\n"), kQuebra) + QStringLiteral("\r\n");
        }
        // QSaveFile writes to a temporary and replaces the target only on commit, so a failed
        // write leaves any existing file intact.
        QSaveFile arquivo(Arquivo);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(CodificaArquivo(texto)) < 0 ||
            !arquivo.commit())
            throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                  .arg(Arquivo, arquivo.errorString()));
        // Rows are deleted only after the file has been committed. A failed delete is shown to the
        // user but does not raise, so the written file stands.
        if (pLimpaTabelas &&
            !dmConexao->ExecutaDML(
                QStringLiteral("delete from GER_PERIODO_MOV_CONFTELA where "
                               "ID_PERIODO_MOVIMENTACAO in (select GPV.ID from GER_PERIODO GP, "
                               "GER_PERIODO_MOVIMENTACAO GPV where GP.ID = GPV.ID_PERIODO and %1)")
                    .arg(FiltroPeriodo(piEmpresa, piRevenda, piMenu, pdDataIni, pdDataFim,
                                       QStringLiteral("GP.")))))
            MensagemDialogo(dmConexao->GetMensagemErro(), mtError, mbOK, 0);
    } catch (const std::exception &e) {
        // The wait window is closed before the error dialog so it does not stay over it.
        janela.reset();
        MensagemDialogo(TextoDoErro(e), mtError, mbOK, 0);
    }
}

void TdmGeral::CarregaConfig(const QString &Arquivo, QWidget *PForm, bool pExibeTela)
{
    std::unique_ptr<TJanelaAguarde> janela;
    if (pExibeTela)
        janela = std::make_unique<TJanelaAguarde>(
            QStringLiteral("Aguarde, carregando o arquivo..."), QRect(80, 80, 340, 100), 16);
    try {
        QFile arquivo(Arquivo);
        // A file that cannot be opened is ignored without any message.
        if (!arquivo.open(QIODevice::ReadOnly))
            return;
        QHash<QString, QString> valores;
        const QString texto = DecodificaArquivo(arquivo.readAll());
        // Splitting on LF and dropping a trailing CR accepts both CRLF and LF line endings.
        for (QString linha : texto.split(u'\n')) {
            if (linha.endsWith(u'\r'))
                linha.chop(1);
            // Only the first '=' separates name from value, so values may contain '=' but names
            // may not.
            const qsizetype igual = linha.indexOf(u'=');
            if (igual < 0)
                continue;
            const QString nome = linha.left(igual);
            // The first occurrence of a name wins, unlike the database restore, where the later
            // row replaces the earlier one.
            if (!valores.contains(nome))
                valores.insert(nome, linha.mid(igual + 1));
        }
        // Only the state text has its line-break markers turned back into CRLF; data-set entries
        // reach the components as stored in the file.
        const QString config =
            QString(valores.value(kComponentes)).replace(kQuebra, QStringLiteral("\r\n"));
        for (QObject *c : TTiposControle::Componentes(PForm)) {
            const QString valor =
                EhDados(c) ? valores.value(c->objectName()) : LeValor(c->objectName(), config);
            ConfiguraComponente(c, valor, config);
        }
    } catch (...) {
        // A load reports nothing.
    }
}
