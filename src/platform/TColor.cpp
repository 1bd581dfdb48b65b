#include "TColor.h"

#include "EConvertError.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace
{

struct NomeCor {
    TColor cor;
    const char *nome;
};

// In the order names are searched when a value is turned into text: the
// first name of a value wins (clGray before clDkGray).
constexpr std::array<NomeCor, 52> kCores = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clSystemColor | 10, "clActiveBorder"},
    {clSystemColor | 2, "clActiveCaption"},
    {clSystemColor | 12, "clAppWorkSpace"},
    {clSystemColor | 1, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clSystemColor | 20, "clBtnHighlight"},
    {clSystemColor | 16, "clBtnShadow"},
    {clSystemColor | 18, "clBtnText"},
    {clSystemColor | 9, "clCaptionText"},
    {clSystemColor | 27, "clGradientActiveCaption"},
    {clSystemColor | 28, "clGradientInactiveCaption"},
    {clSystemColor | 17, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clSystemColor | 26, "clHotLight"},
    {clSystemColor | 11, "clInactiveBorder"},
    {clSystemColor | 3, "clInactiveCaption"},
    {clSystemColor | 19, "clInactiveCaptionText"},
    {clSystemColor | 24, "clInfoBk"},
    {clSystemColor | 23, "clInfoText"},
    {clSystemColor | 4, "clMenu"},
    {clSystemColor | 30, "clMenuBar"},
    {clSystemColor | 29, "clMenuHighlight"},
    {clSystemColor | 7, "clMenuText"},
    {clSystemColor | 0, "clScrollBar"},
    {clSystemColor | 22, "cl3DLight"},
    {clSystemColor | 21, "cl3DDkShadow"},
    {clWindow, "clWindow"},
    {clSystemColor | 6, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
}};

// Names read but never written: the second names of colours above.
constexpr std::array<NomeCor, 2> kSinonimos = {{
    {clSilver, "clLtGray"},
    {clGray, "clDkGray"},
}};

} // namespace

QString ColorToString(TColor color)
{
    for (const NomeCor &c : kCores)
        if (c.cor == color)
            return QString::fromLatin1(c.nome);
    return QLatin1Char('$') +
           QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool IdentToColor(const QString &ident, TColor &color)
{
    for (const auto *lista : {kCores.data(), kSinonimos.data()}) {
        const size_t n = lista == kCores.data() ? kCores.size() : kSinonimos.size();
        for (size_t i = 0; i < n; ++i)
            if (ident.compare(QLatin1String(lista[i].nome), Qt::CaseInsensitive) == 0) {
                color = lista[i].cor;
                return true;
            }
    }
    return false;
}

TColor StringToColor(const QString &text)
{
    TColor cor = 0;
    if (IdentToColor(text, cor))
        return cor;
    // An integer as the forms write it: optional sign, decimal or "$"/"0x"
    // hexadecimal of at most 32 bits.
    QString s = text.trimmed();
    bool negativo = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negativo = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    bool ok = false;
    qint64 valor = 0;
    if (s.startsWith(QLatin1Char('$')))
        valor = s.mid(1).toLongLong(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        valor = s.mid(2).toLongLong(&ok, 16);
    else if (!s.isEmpty() && s[0].isDigit())
        valor = s.toLongLong(&ok, 10);
    const bool hex =
        s.startsWith(QLatin1Char('$')) || s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    if (negativo)
        valor = -valor;
    const bool cabe = hex && !negativo ? valor >= 0 && valor <= 0xFFFFFFFFLL
                                       : valor >= INT32_MIN && valor <= INT32_MAX;
    if (!ok || !cabe)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return TColor(quint32(valor));
}

QColor ColorToQColor(TColor color)
{
    if (color == clDefault || color == clNone)
        return QColor();
    if ((quint32(color) & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 18:
            return pal.color(QPalette::ButtonText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    const quint32 v = quint32(color);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
