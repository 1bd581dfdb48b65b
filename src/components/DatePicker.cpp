#include "DatePicker.h"

#include "Calendario.h"
#include "EConvertError.h"
#include "FormatSettings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace
{

// The mask with no digit typed.
const QString kMascaraVazia = QStringLiteral("  /  /    ");

} // namespace

TDatePicker::TDatePicker(QWidget *AOwner) : QWidget(AOwner), TAparenciaCalendario(QWidget::font())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("Edit"));
    FEdit->setInputMask(QStringLiteral("00/00/0000; "));
    FBotao = new QToolButton(this);
    FBotao->setObjectName(QStringLiteral("Botao"));
    FBotao->setText(QStringLiteral("▾"));
    FBotao->setFixedWidth(18);
    FBotao->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FEdit);
    layout->addWidget(FBotao);
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 21);

    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { Change(); });
    connect(FBotao, &QToolButton::clicked, this, [this] { BotaoClick(); });
    OnExit = [this](QObject *) { ValidaData(true); };

    FPopup = new TDropDown(this);
    FPopup->OnFechaPopup = [this](QObject *s, const QDate &d) { FechaPopup(s, d); };
    SetDate(QDate::currentDate());
}

TDatePicker::~TDatePicker()
{
    // The popup must not call back into a picker being destroyed.
    FPopup->OnFechaPopup = nullptr;
}

void TDatePicker::SetDate(const QDate &Value)
{
    FDate = Value;
    FEdit->setText(Value.isValid() ? DateToStr(Value) : QString());
}

QString TDatePicker::Text() const
{
    return FDate.isValid() ? DateToStr(FDate) : QString();
}

void TDatePicker::SetText(const QString &Value)
{
    if (Value.isEmpty()) {
        SetDate(QDate());
    } else if (const QDate d = StrToDateDef(Value); d.isValid()) {
        FDate = d;
    }
    FEdit->setText(Value);
}

QString TDatePicker::EditText() const
{
    return FEdit->displayText();
}

void TDatePicker::SetEditText(const QString &Value)
{
    FEdit->setText(Value);
}

void TDatePicker::ValidaData(bool Notify)
{
    const QString texto = FEdit->displayText();
    if (texto.isEmpty() || texto == kMascaraVazia) {
        FDate = QDate();
    } else if (const QDate d = StrToDateDef(texto); d.isValid()) {
        FDate = d;
    } else {
        QDate copia = FDate;
        bool levanta = false;
        if (OnDateConvertError)
            OnDateConvertError(this, texto, copia, levanta);
        if (levanta) {
            FDate = QDate();
            throw EConvertError(QStringLiteral("'%1' não é uma data válida.").arg(texto));
        }
        SetDate(copia);
    }
    if (Notify)
        Change();
}

void TDatePicker::FechaPopup(QObject *, const QDate &Data)
{
    FDroppedDown = false;
    SetDate(Data);
    FEdit->setFocus();
}

void TDatePicker::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDatePicker::BotaoClick()
{
    if (OnClick)
        OnClick(this);
    const bool estava = FDroppedDown;
    FDroppedDown = !FDroppedDown;
    if (estava)
        return;
    const QPoint ponto = mapToGlobal(QPoint(0, height()));
    FPopup->Mostra(ponto.x(), ponto.y(), FDate);
}

bool TDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers mods =
                k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == 0)
                ValidaData(true);
            if (OnKeyDown)
                OnKeyDown(this, k->key(), k->modifiers());
            break;
        }
        case QEvent::FocusOut:
            if (OnExit && !FPopup->isVisible())
                OnExit(this);
            break;
        case QEvent::MouseButtonDblClick:
            SetDate(QDate::currentDate());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
