#pragma once

#include "TColor.h"

#include <QFont>
#include <QString>

// The calendar colours, fonts and today caption that both date pickers
// carry. The values are held for the forms that set them; the drop-down
// calendar paints in the platform's own look, so none of them changes what
// is shown. The fonts are values: a setter keeps a copy.
class TAparenciaCalendario
{
public:
    // The fonts start from the control's font: the day names bold, the
    // other months' days silver, the selected day bold and blue.
    explicit TAparenciaCalendario(const QFont &fonteControle);
    virtual ~TAparenciaCalendario() = default;

    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
    TColor CalendarColor() const { return FCalendarColor; }
    void SetCalendarColor(TColor Value) { FCalendarColor = Value; }
    TColor FooterColor() const { return FFooterColor; }
    void SetFooterColor(TColor Value) { FFooterColor = Value; }
    TColor TodayColor() const { return FTodayColor; }
    void SetTodayColor(TColor Value) { FTodayColor = Value; }

    // A font together with the colour it is written in.
    struct TFonte {
        QFont Fonte;
        TColor Cor = clWindowText;
        bool operator==(const TFonte &) const = default;
    };
    const TFonte &DayNameFont() const { return FDayNameFont; }
    void SetDayNameFont(const TFonte &Value) { FDayNameFont = Value; }
    const TFonte &GrayDateFont() const { return FGrayDateFont; }
    void SetGrayDateFont(const TFonte &Value) { FGrayDateFont = Value; }
    const TFonte &NormalDateFont() const { return FNormalDateFont; }
    void SetNormalDateFont(const TFonte &Value) { FNormalDateFont = Value; }
    const TFonte &SelectedDateFont() const { return FSelectedDateFont; }
    void SetSelectedDateFont(const TFonte &Value) { FSelectedDateFont = Value; }

    // A date format text for the calendar's footer.
    const QString &TodayCaption() const { return FTodayCaption; }
    void SetTodayCaption(const QString &Value) { FTodayCaption = Value; }

private:
    TColor FHeaderColor = clNavy;
    TColor FCalendarColor = clWhite;
    TColor FFooterColor = clSilver;
    TColor FTodayColor = clRed;
    TFonte FDayNameFont;
    TFonte FGrayDateFont;
    TFonte FNormalDateFont;
    TFonte FSelectedDateFont;
    QString FTodayCaption;
};
