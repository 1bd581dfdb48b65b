#include "FormatSettings.h"

#include <QLocale>
#include <QStringList>

namespace
{

const char *const kMonthsLong[] = {"janeiro",  "fevereiro", "março",    "abril",
                                   "maio",     "junho",     "julho",    "agosto",
                                   "setembro", "outubro",   "novembro", "dezembro"};
const char *const kMonthsShort[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char *const kDaysLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira",   "sábado",      "domingo"};
const char *const kDaysShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}

} // namespace

TFormatSettings &FormatSettings()
{
    static TFormatSettings fs;
    return fs;
}

void ResetFormatSettings()
{
    FormatSettings() = TFormatSettings();
}

QString FormatDateTime(const QString &format, const QDateTime &value, const TFormatSettings &fs)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false; // "m" right after an hour field means minutes
    const int n = format.size();
    int i = 0;
    auto runOf = [&](QChar c) {
        int j = i;
        while (j < n && format[j].toLower() == c)
            ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            int j = format.indexOf(c, i + 1);
            if (j < 0)
                j = n;
            out += format.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (c == u'/') {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        if (lc == u'd') {
            int k = runOf(u'd');
            if (k == 1)
                out += QString::number(d.day());
            else if (k == 2)
                out += pad(d.day(), 2);
            else if (k == 3)
                out += QString::fromUtf8(kDaysShort[d.dayOfWeek() - 1]);
            else if (k == 4)
                out += QString::fromUtf8(kDaysLong[d.dayOfWeek() - 1]);
            else if (k == 5)
                out += FormatDateTime(fs.ShortDateFormat, value, fs);
            else
                out += FormatDateTime(fs.LongDateFormat, value, fs);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'm') {
            int k = runOf(u'm');
            if (afterHour && k <= 2) {
                out += k == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            } else if (k == 1) {
                out += QString::number(d.month());
            } else if (k == 2) {
                out += pad(d.month(), 2);
            } else if (k == 3) {
                out += QString::fromUtf8(kMonthsShort[d.month() - 1]);
            } else {
                out += QString::fromUtf8(kMonthsLong[d.month() - 1]);
            }
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'y') {
            int k = runOf(u'y');
            out += k <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'h') {
            int k = runOf(u'h');
            out += k == 1 ? QString::number(t.hour()) : pad(t.hour(), 2);
            i += k;
            afterHour = true;
            continue;
        }
        if (lc == u'n') {
            int k = runOf(u'n');
            out += k == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u's') {
            int k = runOf(u's');
            out += k == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'z') {
            int k = runOf(u'z');
            out += k == 1 ? QString::number(t.msec()) : pad(t.msec(), 3);
            i += k;
            continue;
        }
        if (lc == u'c' && runOf(u'c') == 1) {
            out += FormatDateTime(fs.ShortDateFormat, value, fs);
            if (t != QTime(0, 0))
                out += u' ' + FormatDateTime(fs.LongTimeFormat, value, fs);
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString DateToStr(const QDate &value, const TFormatSettings &fs)
{
    return FormatDateTime(fs.ShortDateFormat, QDateTime(value, QTime(0, 0)), fs);
}

QString TimeToStr(const QTime &value, const TFormatSettings &fs)
{
    return FormatDateTime(fs.LongTimeFormat, QDateTime(QDate(1899, 12, 30), value), fs);
}

QString DateTimeToStr(const QDateTime &value, const TFormatSettings &fs)
{
    return FormatDateTime(QStringLiteral("c"), value, fs);
}

QDate StrToDateDef(const QString &text, const TFormatSettings &fs)
{
    const QStringList parts = text.trimmed().split(fs.DateSeparator);
    if (parts.size() != 3)
        return {};
    // Field order follows the short date format: the order in which d, m
    // and y first appear in it.
    const QString f = fs.ShortDateFormat.toLower();
    QList<QPair<int, QChar>> order = {
        {int(f.indexOf(u'd')), u'd'}, {int(f.indexOf(u'm')), u'm'}, {int(f.indexOf(u'y')), u'y'}};
    std::sort(order.begin(), order.end());
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const QString p = parts[k].trimmed();
        const int v = p.toInt(&ok);
        if (!ok || p.isEmpty())
            return {};
        if (order[k].second == u'd')
            day = v;
        else if (order[k].second == u'm')
            month = v;
        else
            year = p.size() <= 2 ? (v >= 50 ? 1900 + v : 2000 + v) : v;
    }
    return QDate(year, month, day);
}
