/*
 * An editable combo box holding a month/year text, with a month picker opened by a left click and
 * a validity warning when focus leaves. Presses on the combo come through mousePressEvent, and
 * presses on its inner line edit through the event filter installed in the constructor. Both reach
 * LeftButtonDown, which selects all the text and runs MostraCalendario with the control's global
 * corners. CalMesAtivo stays true while the picker runs, so the focus loss the picker causes does
 * not run ValidaMesAno. The OnChange, OnClick and OnDropDown callbacks run inside GuardEvent.
 */
#include "MAEdit.h"

#include "CalMes.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "MessageDialogTypes.h"
#include "StrToInt.h"
#include "TApplication.h"
#include "TMessageDialog.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

#include <memory>

TCustomMesAnoEdit::TCustomMesAnoEdit(QWidget *parent) : QComboBox(parent)
{
    resize(80, 25);
    setFocusPolicy(Qt::StrongFocus);
    setEditable(true);
    // NoInsert keeps typed text out of the item list, so Enter never adds an item.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    lineEdit()->installEventFilter(this);
    // textEdited is not emitted by setText, so SetText does not raise OnChange.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { GuardEvent([this] { Change(); }); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        GuardEvent([this] {
            if (OnClick)
                OnClick(this);
            Change();
        });
    });
    // The control starts showing the current month and year, as DataParaTexto forms them.
    SetText(DataParaTexto(DateToStr(QDate::currentDate())));
}

QStringList TCustomMesAnoEdit::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

int TCustomMesAnoEdit::MaxLength() const
{
    return m_maxLength;
}

void TCustomMesAnoEdit::SetMaxLength(int length)
{
    m_maxLength = length;
    // The value is stored as given, but the line edit gets 255 for zero, negative or 256-and-above
    // values. For example, SetMaxLength(300) stores 300 and limits typing to 255.
    lineEdit()->setMaxLength(length <= 0 || length >= 256 ? 255 : length);
}

int TCustomMesAnoEdit::SelStart() const
{
    // With no selection, the cursor position stands as the start, and SelLength is then 0.
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart()
                                         : lineEdit()->cursorPosition();
}

int TCustomMesAnoEdit::SelLength() const
{
    return int(lineEdit()->selectedText().size());
}

QString TCustomMesAnoEdit::SelText() const
{
    return lineEdit()->selectedText();
}

void TCustomMesAnoEdit::Clear()
{
    clear();
    setEditText(QString());
}

void TCustomMesAnoEdit::SelectAll()
{
    lineEdit()->selectAll();
}

QString TCustomMesAnoEdit::DataParaTexto(const QString &data)
{
    // A date that does not parse throws EConvertError instead of producing text.
    const QDate d = StrToDateDef(data);
    if (!d.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(data));
    const QString mes = QString::number(d.month()).rightJustified(2, u'0');
    // The month always has two digits, and a year below 10 gets one leading zero. For example, a
    // date in March 2024 gives "03/2024", and year 7 gives "07".
    const QString ano =
        d.year() < 10 ? QStringLiteral("0") + QString::number(d.year()) : QString::number(d.year());
    return mes + u'/' + ano;
}

void TCustomMesAnoEdit::ValidaMesAno()
{
    const QString texto = Text();
    bool okMes = false;
    bool okAno = false;
    // The positions are fixed: the month is read from characters 0-1 and the year from 3-6, and
    // the separator is not checked. "5/2024" fails because "5/" is not a number, and "13/2024"
    // fails the QDate check.
    const int mes = texto.mid(0, 2).trimmed().toInt(&okMes);
    const int ano = texto.mid(3, 4).trimmed().toInt(&okAno);
    // ano > 0 also rejects negative years, which QDate accepts as valid.
    if (okMes && okAno && QDate(ano, mes, 1).isValid() && ano > 0)
        return;
    CreateMessageDialog(QStringLiteral("[") + texto + QStringLiteral("] não é um Mês/Ano válido."),
                        mtWarning, mbOK)
        .ShowModal();
}

bool TCustomMesAnoEdit::MostraCalendario(const QPoint &topLeft, const QPoint &bottomRight)
{
    auto picker = std::make_unique<TFCalMes>();
    const QString selecionado = SelText();
    // The month and year are read from the selection, not the whole text, so the text must be
    // fully selected first, as LeftButtonDown does.
    const int mes = StrToInt(selecionado.mid(0, 2));
    const int ano = StrToInt(selecionado.mid(3, 4));
    const QDate data(ano, mes, 1);
    if (!data.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(selecionado));
    picker->VData = data;
    picker->LblAno->setText(QString::number(ano));

    // With no screen, an 800x600 area is assumed.
    const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 800, 600);
    int left = topLeft.x() + 1;
    // Example: with the screen 1920 wide, the picker 200 wide and the control at x=1800, 1801+200
    // passes the edge, so left becomes 1719.
    if (left + picker->width() > tela.x() + tela.width())
        left = tela.x() + tela.width() - picker->width() - 1;
    int top = bottomRight.y() + 1;
    // When the picker does not fit below, it is placed just above the control's top edge.
    if (top + picker->height() > tela.y() + tela.height())
        top = topLeft.y() - picker->height();
    picker->move(left, top);

    if (picker->exec() != QDialog::Accepted)
        return false;
    // The chosen date goes through dd/mm/yyyy and back to mm/yyyy. insert replaces the current
    // selection, which is the whole text after SelectAll.
    const QString escolhido =
        FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(picker->VData, QTime(0, 0)));
    lineEdit()->insert(DataParaTexto(escolhido));
    return true;
}

void TCustomMesAnoEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomMesAnoEdit::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomMesAnoEdit::LeftButtonDown()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // The flag is set before GuardEvent, and Libera clears it in its destructor, so it also resets
    // if MostraCalendario throws.
    CalMesAtivo = true;
    GuardEvent([this] {
        struct Libera {
            bool &flag;
            ~Libera() { flag = false; }
        } libera{CalMesAtivo};
        SelectAll();
        MostraCalendario(mapToGlobal(QPoint(0, 0)), mapToGlobal(QPoint(width(), height())));
    });
}

void TCustomMesAnoEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        LeftButtonDown();
    else
        QComboBox::mousePressEvent(event);
}

bool TCustomMesAnoEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        LeftButtonDown();
        // Consuming the press keeps the line edit from moving the cursor or dropping the selection
        // before SelectAll.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TCustomMesAnoEdit::showPopup()
{
    // OnDropDown runs before the list opens, so it can still fill the items.
    GuardEvent([this] { DropDown(); });
    m_droppedDown = true;
    QComboBox::showPopup();
}

void TCustomMesAnoEdit::hidePopup()
{
    m_droppedDown = false;
    QComboBox::hidePopup();
}

void TCustomMesAnoEdit::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Focus going to another window or to a popup, including the drop-down list, does not
    // validate.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!CalMesAtivo)
        GuardEvent([this] { ValidaMesAno(); });
}
