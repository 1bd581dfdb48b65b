/*
 * Edits a number in a dataset field under the mask in StMascara. Entering strips dots from the
 * text and adjusts the mask. Leaving parses the value and rewrites it through FormatFloat. While
 * focused, Change backspaces keystrokes that break the mask's digit counts; without focus it gives
 * the mask to numeric fields as their display format. sem_eventos marks text the control writes
 * itself, so Change ignores it, and limpar carries a pending clear from KeyDown to the next
 * Change.
 */
#include "DBEditNumero.h"

#include "FormatFloat.h"
#include "FormatSettings.h"
#include "MascaraNumerica.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"

TDBEditNumero::TDBEditNumero(QWidget *parent) : TDBEdit(parent) {}

void TDBEditNumero::AjustaMascara()
{
    StMascara = ::AjustaMascara(StMascara);
}

void TDBEditNumero::Escreve(const QString &texto)
{
    // An unchanged text is not written again, so its selection stays.
    if (text() == texto)
        return;
    // The previous flag is restored rather than cleared, so a call made while the control is
    // already silenced leaves it silenced.
    const bool antes = sem_eventos;
    sem_eventos = true;
    setText(texto);
    sem_eventos = antes;
}

bool TDBEditNumero::EmEdicao() const
{
    // No data source counts as inactive, so the control is then never in edit.
    const TDataSetState s = DataSource() ? DataSource()->State() : dsInactive;
    return s == dsEdit || s == dsInsert;
}

void TDBEditNumero::DoEnter()
{
    // The limit comes from the mask as given, before it is widened.
    SetMaxLength(int(StMascara.size()));
    limpar = false;
    AjustaMascara();
    TDBEdit::DoEnter();
    if (!text().isEmpty())
        Escreve(RemovePontos(text()));
    // The entry text is what Change falls back to when a keystroke makes the text longer than the
    // mask allows.
    ult_texto = text();
}

void TDBEditNumero::DoExit()
{
    if (EmEdicao())
        Escreve(RemovePontos(text()));
    TDBEdit::DoExit();
    if (StMascara.isEmpty() || text().isEmpty())
        return;
    const bool antes = sem_eventos;
    sem_eventos = true;
    try {
        // Both writes are silenced and leave the formatted value with its dots removed; a parse
        // failure restores the flag and goes on to the caller.
        const double numero = StrToFloat(RemovePontos(text()), FormatSettings());
        const QString formatado = FormatFloat(StMascara, numero, FormatSettings());
        setText(formatado);
        setText(RemovePontos(formatado));
    } catch (...) {
        sem_eventos = antes;
        throw;
    }
    sem_eventos = antes;
}

void TDBEditNumero::Change()
{
    if (sem_eventos || !DataSource())
        return;
    if (EmEdicao() && text().contains(u'.'))
        Escreve(RemovePontos(text()));
    // Set by KeyDown, limpar empties the text once, on the first Change after it.
    if (limpar) {
        limpar = false;
        if (!text().isEmpty())
            Escreve(QString());
    }
    // L counts the mask's characters other than dots: a mask of 8 characters with one dot gives 7.
    const int L = int(RemovePontos(StMascara).size());
    if (!Focused()) {
        // Loaded or changed from outside: the field shows the mask.
        if (TField *field = Field()) {
            const TValueKind kind = ValueKindOf(field->DataType());
            if (kind == TValueKind::Int32 || kind == TValueKind::Int64 ||
                kind == TValueKind::Float || kind == TValueKind::Bcd) {
                sem_eventos = true;
                // Silenced so that a Change caused by the new display format is ignored.
                field->SetDisplayFormat(StMascara);
                sem_eventos = false;
            }
        }
        return;
    }
    TDBEdit::Change();
    // Every text the checks below write is silenced; Libera clears the flag on each way out, the
    // early return included.
    sem_eventos = true;
    struct Libera {
        bool &flag;
        ~Libera() { flag = false; }
    } libera{sem_eventos};

    const QString t = text();
    auto permitido = [&](QChar c) {
        return (c >= u'0' && c <= u'9') || (c == u',' && StMascara.contains(u'.'));
    };
    // A minus past the first place: with any digit present (or a comma, when the mask has a dot) a
    // backspace is sent; otherwise the text becomes "-" if it starts with one, else empty.
    if (t.indexOf(u'-', 1) > 0) {
        bool algum = false;
        for (const QChar c : t)
            algum = algum || permitido(c);
        if (algum) {
            EnviaBackspace(this);
            return;
        }
        setText(t.startsWith(u'-') ? QStringLiteral("-") : QString());
    }
    if (L > 0) {
        const TDigitosMascara d = DigitosMascara(StMascara);
        const QString atual = text();
        const qsizetype sep = atual.indexOf(FormatSettings().DecimalSeparator);
        if (sep < 0) {
            // Without a separator, with 3 integer digits a fourth one is backspaced, and a text
            // longer than L goes back to the last accepted text.
            if (atual.size() > d.Inteiros)
                EnviaBackspace(this);
            if (atual.size() > L)
                setText(ult_texto);
        } else {
            // With a separator, decimals beyond d.Decimais are backspaced, and so is a comma past
            // d.Inteiros: with 3, "1234,5" has its comma at index 4, and 5 > 4.
            if (atual.mid(sep + 1, 20).size() > d.Decimais)
                EnviaBackspace(this);
            if (atual.indexOf(u',') + 1 > d.Inteiros + 1)
                EnviaBackspace(this);
        }
    }
    ult_texto = text();
}

void TDBEditNumero::Calcula()
{
    QString resultado;
    // Limpar is the default, so a calculator that throws clears the edit once the dataset is in
    // edit.
    TResultadoCalculadora r = TResultadoCalculadora::Limpar;
    try {
        r = ExecutaCalculadora(this, StMascara, &resultado);
    } catch (...) {
        // any failure clears the edit
    }
    if (r == TResultadoCalculadora::Cancelada || !DataLink().Edit())
        return;
    if (r == TResultadoCalculadora::Valor) {
        AjustaMascara();
        setText(resultado);
    } else if (r == TResultadoCalculadora::Limpar) {
        clear();
    }
}

void TDBEditNumero::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Any other key restarts the count, so only two Ctrl presses in a row open the calculator.
    if (key == Qt::Key_Control)
        ++iPvQtdVezesTeclaCtrl;
    else
        iPvQtdVezesTeclaCtrl = 0;
    // The calculator writes the field: a control that cannot (it, its field
    // or its dataset is read-only) does not open it.
    if (iPvQtdVezesTeclaCtrl >= 2) {
        iPvQtdVezesTeclaCtrl = 0;
        if (CanModify())
            Calcula();
    }

    // Typing over a whole value in browse state.
    const bool inteiroSelecionado = !text().isEmpty() && selectedText() == text();
    if (!EmEdicao() && CanModify() && inteiroSelecionado) {
        const bool teclado = shift & Qt::KeypadModifier;
        // On the whole value Backspace acts as Delete, whose emptying happens in the next Change.
        if (key == Qt::Key_Backspace)
            key = Qt::Key_Delete;
        if (key == Qt::Key_Delete) {
            limpar = true;
            setModified(true);
        } else if ((key >= Qt::Key_0 && key <= Qt::Key_9 && !teclado) || key == Qt::Key_Minus ||
                   (key == Qt::Key_Period && teclado) || (key == Qt::Key_Comma && teclado) ||
                   (key == Qt::Key_Comma && !teclado)) {
            // The text is cleared and the key sent again so the edit handles it as typed; key
            // becomes 0 so the original is not handled too. Qt's digit key codes equal the
            // characters' codes, so QChar(key) is the digit itself.
            limpar = true;
            setText(QString());
            setModified(true);
            DataLink().Reset();
            selectAll();
            EnviaBackspace(this);
            const QString texto = key == Qt::Key_Minus    ? QStringLiteral("-")
                                  : key == Qt::Key_Period ? QStringLiteral(".")
                                  : key == Qt::Key_Comma  ? QStringLiteral(",")
                                                          : QString(QChar(key));
            EnviaTecla(this, key, shift, texto);
            key = 0;
            return;
        }
    }
    TDBEdit::KeyDown(key, shift);
}
