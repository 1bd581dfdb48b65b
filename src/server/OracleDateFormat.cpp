/*
 * Writes a date-time by a dialect date model and reads one back. compile turns the model into a
 * list of elements, matching element names without regard to case, quoted text as literals and any
 * other non-alphanumeric character as punctuation. format walks that list and writes each element
 * from the value. parse walks the list with a Reader over the text, collects what it reads into
 * ReadFields, then builds the date and the seconds of the day and checks their ranges. Every
 * failure returns nullopt and writes its reason through the error pointer.
 */
#include "OracleDateFormat.h"

#include <QStringList>

#include <vector>

namespace
{

// The element kinds a model can hold; AMDOT and PMDOT are the dotted spellings, and Literal covers
// both quoted text and punctuation.
enum class El {
    YYYY,
    YYY,
    YY,
    Y,
    RRRR,
    RR,
    MM,
    MON,
    MONTH,
    DD,
    DDD,
    D,
    DY,
    DAY,
    HH,
    HH12,
    HH24,
    MI,
    SS,
    SSSSS,
    AM,
    PM,
    AMDOT,
    PMDOT,
    Q,
    J,
    WW,
    IW,
    W,
    FM,
    FX,
    Literal,
};

struct Element {
    El kind;
    QString text; // as written in the model (the literal itself for Literal)
    // Set only for single punctuation characters, which reading treats as any run of separators;
    // quoted literals must match exactly.
    bool punctuation = false;
};

struct Name {
    const char *text;
    El kind;
};

// Longest first where one name begins another.
const Name Names[] = {
    {"YYYY", El::YYYY},  {"YYY", El::YYY},    {"YY", El::YY},       {"Y", El::Y},
    {"RRRR", El::RRRR},  {"RR", El::RR},      {"MONTH", El::MONTH}, {"MON", El::MON},
    {"MM", El::MM},      {"MI", El::MI},      {"DDD", El::DDD},     {"DD", El::DD},
    {"DAY", El::DAY},    {"DY", El::DY},      {"D", El::D},         {"HH24", El::HH24},
    {"HH12", El::HH12},  {"HH", El::HH},      {"SSSSS", El::SSSSS}, {"SS", El::SS},
    {"A.M.", El::AMDOT}, {"P.M.", El::PMDOT}, {"AM", El::AM},       {"PM", El::PM},
    {"Q", El::Q},        {"J", El::J},        {"WW", El::WW},       {"IW", El::IW},
    {"W", El::W},        {"FM", El::FM},      {"FX", El::FX},
};

// Indexed by month - 1 and, for day names, by the Sunday-first weekday - 1; MON and DY use the
// first three letters.
const char *const MonthNames[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                  "MAY",       "JUNE",     "JULY",     "AUGUST",
                                  "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
const char *const DayNames[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                "THURSDAY", "FRIDAY", "SATURDAY"};

bool isPunctuation(QChar c)
{
    // The double quote is excluded because it opens a literal, and letters and digits must belong
    // to an element.
    return !c.isLetterOrNumber() && c != u'"';
}

std::optional<std::vector<Element>> compile(const QString &model, QString *error)
{
    std::vector<Element> out;
    int i = 0;
    while (i < model.size()) {
        const QChar c = model.at(i);
        if (c == u'"') {
            // Quoted text runs to the next quote, and an unterminated quote fails the whole model.
            const int end = model.indexOf(u'"', i + 1);
            if (end < 0) {
                *error =
                    QStringLiteral("texto entre aspas não terminado no formato '%1'").arg(model);
                return std::nullopt;
            }
            out.push_back({El::Literal, model.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        bool matched = false;
        // The table is tried in order and the first match wins, so MONTH is not read as MON
        // followed by TH, and HH24 is not read as HH followed by 24.
        for (const Name &n : Names) {
            const QLatin1StringView name(n.text);
            if (model.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                // The text is kept as written so that applyCase can follow its capitalisation.
                out.push_back({n.kind, model.mid(i, name.size())});
                i += int(name.size());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // A letter or digit that starts no known element falls through to the error below, and the
        // whole model fails.
        if (isPunctuation(c)) {
            out.push_back({El::Literal, QString(c), true});
            ++i;
            continue;
        }
        *error = QStringLiteral("elemento inválido no formato de data '%1'").arg(model);
        return std::nullopt;
    }
    return out;
}

// "MONTH" gives upper case, "Month" capitalised, "month" lower case.
QString applyCase(const QString &word, const QString &as)
{
    // Only the first two characters decide: Mon gives Jan, mon gives jan, and both MON and MOn
    // give JAN.
    if (as.isEmpty() || as.at(0).isLower())
        return word.toLower();
    if (as.size() > 1 && as.at(1).isLower())
        return word.left(1).toUpper() + word.mid(1).toLower();
    return word.toUpper();
}

QString padNumber(qint64 v, int width, bool fill)
{
    // fill, set by FM, drops the zero padding: day 5 gives 05 under DD and 5 after FM.
    return fill ? QString::number(v) : QString::number(v).rightJustified(width, u'0');
}

int dayOfWeekSundayFirst(const QDate &d)
{
    // Sunday: 7 % 7 + 1 = 1; Saturday: 6 % 7 + 1 = 7.
    return d.dayOfWeek() % 7 + 1; // Monday 1..Sunday 7 -> Sunday 1..Saturday 7
}

} // namespace

std::optional<QString> OracleDateFormat::format(const JulianDay::Fields &value,
                                                const QString &model, QString *error)
{
    const auto elements = compile(model, error);
    if (!elements)
        return std::nullopt;
    const QDate &d = value.date;
    // Milliseconds below a second are dropped, and hour, minute and second come from the whole
    // seconds: 45296 s is 12:34:56.
    const qint64 secs = value.msOfDay / 1000;
    const int hour = int(secs / 3600);
    const int minute = int(secs / 60 % 60);
    const int second = int(secs % 60);
    // FM toggles, so a second FM turns padding back on for the elements after it.
    bool fill = false;
    QString out;
    for (const Element &e : *elements) {
        switch (e.kind) {
        case El::FM:
            fill = !fill;
            break;
        // FX has no effect when writing, and reading skips it too.
        case El::FX:
            break;
        case El::Literal:
            out += e.text;
            break;
        case El::YYYY:
        case El::RRRR:
            out += padNumber(d.year(), 4, fill);
            break;
        case El::YYY:
            // YYY, YY and Y keep the last three, two or one digits of the year; RR and RRRR write
            // like YY and YYYY.
            out += padNumber(d.year() % 1000, 3, fill);
            break;
        case El::YY:
        case El::RR:
            out += padNumber(d.year() % 100, 2, fill);
            break;
        case El::Y:
            out += padNumber(d.year() % 10, 1, fill);
            break;
        case El::MM:
            out += padNumber(d.month(), 2, fill);
            break;
        case El::MON:
            out += applyCase(QString::fromLatin1(MonthNames[d.month() - 1]).left(3), e.text);
            break;
        case El::MONTH: {
            QString n = applyCase(QString::fromLatin1(MonthNames[d.month() - 1]), e.text);
            // Unless FM is on, month and day names are padded with spaces to nine characters, the
            // length of SEPTEMBER and WEDNESDAY.
            out += fill ? n : n.leftJustified(9, u' ');
            break;
        }
        case El::DD:
            out += padNumber(d.day(), 2, fill);
            break;
        case El::DDD:
            out += padNumber(d.dayOfYear(), 3, fill);
            break;
        case El::D:
            // D, Q and W are single digits and are never padded.
            out += QString::number(dayOfWeekSundayFirst(d));
            break;
        case El::DY:
            out += applyCase(QString::fromLatin1(DayNames[dayOfWeekSundayFirst(d) - 1]).left(3),
                             e.text);
            break;
        case El::DAY: {
            QString n =
                applyCase(QString::fromLatin1(DayNames[dayOfWeekSundayFirst(d) - 1]), e.text);
            out += fill ? n : n.leftJustified(9, u' ');
            break;
        }
        case El::HH:
        case El::HH12:
            // HH and HH12 use a 12-hour clock: hour 0 writes 12, and hour 13 writes 01.
            out += padNumber(hour % 12 == 0 ? 12 : hour % 12, 2, fill);
            break;
        case El::HH24:
            out += padNumber(hour, 2, fill);
            break;
        case El::MI:
            out += padNumber(minute, 2, fill);
            break;
        case El::SS:
            out += padNumber(second, 2, fill);
            break;
        case El::SSSSS:
            out += padNumber(secs, 5, fill);
            break;
        case El::AM:
        case El::PM:
            // Whichever of AM or PM the model names, the value's own half of the day is written,
            // in the model's case.
            out += applyCase(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), e.text);
            break;
        case El::AMDOT:
        case El::PMDOT:
            out += applyCase(hour < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), e.text);
            break;
        case El::Q:
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case El::J:
            out += padNumber(d.toJulianDay(), 7, fill);
            break;
        case El::WW:
            // WW counts 7-day blocks from 1 January, so day 8 of the year is week 2; IW uses Qt's
            // ISO week number.
            out += padNumber((d.dayOfYear() - 1) / 7 + 1, 2, fill);
            break;
        case El::IW:
            out += padNumber(d.weekNumber(), 2, fill);
            break;
        case El::W:
            // W counts 7-day blocks from the month's 1st, so the 15th is week 3.
            out += QString::number((d.day() - 1) / 7 + 1);
            break;
        }
    }
    return out;
}

namespace
{

// A cursor over the text being read; it holds a reference, so the text must outlive it.
struct Reader {
    const QString &text;
    int pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    void skipSpaces()
    {
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
    }
    // Up to `width` digits, at least one.
    std::optional<int> digits(int width, int *count = nullptr)
    {
        int v = 0;
        int n = 0;
        // Stops at the width, at a non-digit or at the end, so DD on '5/' reads 5 and leaves the
        // slash.
        while (n < width && pos < text.size() && text.at(pos).isDigit()) {
            v = v * 10 + text.at(pos).digitValue();
            ++pos;
            ++n;
        }
        if (count)
            *count = n;
        if (n == 0)
            return std::nullopt;
        return v;
    }
    QString letters()
    {
        const int start = pos;
        // Takes a whole run of letters, so a name followed by more letters, such as JANX, is
        // rejected as a month.
        while (pos < text.size() && text.at(pos).isLetter())
            ++pos;
        return text.mid(start, pos - start);
    }
    bool take(const QString &s)
    {
        // Compares without regard to case, so the text pm matches the literal PM.
        if (text.mid(pos, s.size()).compare(s, Qt::CaseInsensitive) != 0)
            return false;
        pos += int(s.size());
        return true;
    }
};

int yearByRRRule(int yy, int currentYear)
{
    // With today in 2024 (cur 24), yy 10 gives 2010 and yy 75 gives 1975; with today in 2060, yy
    // 10 gives 2110 and yy 75 gives 2075.
    const int century = currentYear / 100 * 100;
    const int cur = currentYear % 100;
    if (yy < 50)
        return cur < 50 ? century + yy : century + 100 + yy;
    return cur < 50 ? century - 100 + yy : century + yy;
}

std::optional<int> monthByName(const QString &word)
{
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(MonthNames[m]);
        // Accepts the full English name or its first three letters, in any case.
        if (word.compare(full, Qt::CaseInsensitive) == 0 ||
            word.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return std::nullopt;
}

bool isDayName(const QString &word)
{
    // Day names are only checked and never used; the date comes from the other elements.
    for (const char *n : DayNames) {
        const QString full = QString::fromLatin1(n);
        if (word.compare(full, Qt::CaseInsensitive) == 0 ||
            word.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What the text gave; what it does not reach keeps these defaults.
struct ReadFields {
    // Year and month default to today's, and day to 1: reading '15' with model DD gives the 15th
    // of today's month and year.
    explicit ReadFields(const QDate &today) : year(today.year()), month(today.month()) {}

    int year;
    int month;
    int day = 1;
    // A set optional field means its element was read; dateOf and secondsOf then let it take
    // precedence over the plain fields.
    std::optional<int> dayOfYear;
    std::optional<qint64> julian;
    int hour24 = 0;
    std::optional<int> hour12;
    std::optional<bool> pm;
    int minute = 0;
    int second = 0;
    std::optional<int> secondsOfDay;
};

bool mismatch(const QString &text, const QString &model, QString *error)
{
    *error =
        QStringLiteral("o texto '%1' não corresponde ao formato de data '%2'").arg(text, model);
    // Returns false so that callers can return its result directly.
    return false;
}

// Reads one element of the model at the reader's place into `f`; false,
// with the reason in `error`, when the text does not fit it.
bool readElement(const Element &e, Reader &r, const QDate &today, const QString &model,
                 ReadFields &f, QString *error)
{
    const QString &text = r.text;
    std::optional<int> v;
    int count = 0;
    switch (e.kind) {
    case El::Literal:
        if (!r.take(e.text))
            return mismatch(text, model, error);
        break;
    case El::YYYY:
        if (!(v = r.digits(4)))
            return mismatch(text, model, error);
        f.year = *v;
        break;
    case El::RRRR:
        if (!(v = r.digits(4, &count)))
            return mismatch(text, model, error);
        // RRRR given only one or two digits applies the RR rule; three or four digits are the year
        // as written.
        f.year = count <= 2 ? yearByRRRule(*v, today.year()) : *v;
        break;
    case El::YYY:
        if (!(v = r.digits(3)))
            return mismatch(text, model, error);
        // YYY, YY and Y take the missing leading digits from today's year: 7 under Y in 2024 gives
        // 2027.
        f.year = today.year() / 1000 * 1000 + *v;
        break;
    case El::YY:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.year = today.year() / 100 * 100 + *v;
        break;
    case El::RR:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.year = yearByRRRule(*v, today.year());
        break;
    case El::Y:
        if (!(v = r.digits(1)))
            return mismatch(text, model, error);
        f.year = today.year() / 10 * 10 + *v;
        break;
    case El::MM:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.month = *v;
        break;
    case El::MON:
    case El::MONTH: {
        const auto m = monthByName(r.letters());
        if (!m) {
            *error = QStringLiteral("mês inválido em '%1'").arg(text);
            return false;
        }
        f.month = *m;
        break;
    }
    case El::DD:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.day = *v;
        break;
    case El::DDD:
        if (!(v = r.digits(3)))
            return mismatch(text, model, error);
        f.dayOfYear = *v;
        break;
    case El::D:
        // D must be 1 to 7 but does not change the date.
        if (!(v = r.digits(1)) || *v < 1 || *v > 7)
            return mismatch(text, model, error);
        break;
    case El::DY:
    case El::DAY:
        if (!isDayName(r.letters()))
            return mismatch(text, model, error);
        break;
    case El::HH:
    case El::HH12:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        // The range of the 12-hour value is checked later, in secondsOf.
        f.hour12 = *v;
        break;
    case El::HH24:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.hour24 = *v;
        break;
    case El::MI:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.minute = *v;
        break;
    case El::SS:
        if (!(v = r.digits(2)))
            return mismatch(text, model, error);
        f.second = *v;
        break;
    case El::SSSSS:
        if (!(v = r.digits(5)))
            return mismatch(text, model, error);
        f.secondsOfDay = *v;
        break;
    case El::AM:
    case El::PM:
    case El::AMDOT:
    case El::PMDOT:
        // Any of the four spellings fits any of the four elements, so a model with PM reads '09
        // AM' as morning.
        if (r.take(QStringLiteral("A.M.")) || r.take(QStringLiteral("AM")))
            f.pm = false;
        else if (r.take(QStringLiteral("P.M.")) || r.take(QStringLiteral("PM")))
            f.pm = true;
        else
            return mismatch(text, model, error);
        break;
    case El::J:
        if (!(v = r.digits(7)))
            return mismatch(text, model, error);
        f.julian = *v;
        break;
    case El::Q:
    // Week and quarter numbers cannot name a single day, so a model containing them cannot be
    // read.
    case El::WW:
    case El::IW:
    case El::W:
        *error = QStringLiteral("o elemento '%1' não pode ser usado para ler uma data").arg(e.text);
        return false;
    case El::FM:
    case El::FX:
        break;
    }
    return true;
}

// Walks the model over the text. The text may end early; text left over
// after the model is an error.
bool readText(const std::vector<Element> &elements, const QString &text, const QString &model,
              const QDate &today, ReadFields &f, QString *error)
{
    Reader r{text};
    for (const Element &e : elements) {
        if (e.kind == El::FM || e.kind == El::FX)
            continue;
        // So DD/MM reads '05-03' and '05 / 03' alike.
        if (e.kind == El::Literal && e.punctuation) {
            // Any run of separators in the text stands for the model's.
            while (!r.atEnd() && !r.text.at(r.pos).isLetterOrNumber())
                ++r.pos;
            continue;
        }
        r.skipSpaces();
        // 'DD-MM-YYYY' on '05-03', for example, leaves the year at today's.
        if (r.atEnd())
            break; // the rest of the model keeps its defaults
        if (!readElement(e, r, today, model, f, error))
            return false;
    }
    r.skipSpaces();
    // Leftover text fails: DD on '05x' is an error.
    if (!r.atEnd()) {
        *error = QStringLiteral("o formato de data '%1' termina antes de ler todo o texto '%2'")
                     .arg(model, text);
        return false;
    }
    return true;
}

// The date the fields name: by Julian day, by day of the year, or by month
// and day, in that order of precedence.
std::optional<QDate> dateOf(const ReadFields &f, const QString &text, QString *error)
{
    QDate date;
    // A Julian day takes precedence over everything else and skips the 1 to 9999 year check; only
    // the validity check below applies.
    if (f.julian) {
        date = QDate::fromJulianDay(*f.julian);
    } else {
        if (f.year < 1 || f.year > 9999) {
            *error = QStringLiteral("ano fora do intervalo de 1 a 9999 em '%1'").arg(text);
            return std::nullopt;
        }
        if (f.dayOfYear) {
            const QDate first(f.year, 1, 1);
            // The day of the year must lie within the year, so 366 is accepted only in a leap
            // year.
            if (*f.dayOfYear < 1 || *f.dayOfYear > first.daysInYear()) {
                *error = QStringLiteral("dia do ano inválido em '%1'").arg(text);
                return std::nullopt;
            }
            date = first.addDays(*f.dayOfYear - 1);
        } else {
            if (f.month < 1 || f.month > 12) {
                *error = QStringLiteral("mês inválido em '%1'").arg(text);
                return std::nullopt;
            }
            const QDate first(f.year, f.month, 1);
            // So 31/02 fails here instead of rolling into March.
            if (f.day < 1 || f.day > first.daysInMonth()) {
                *error =
                    QStringLiteral("dia do mês deve estar entre 1 e o último dia do mês em '%1'")
                        .arg(text);
                return std::nullopt;
            }
            date = QDate(f.year, f.month, f.day);
        }
    }
    if (!date.isValid()) {
        *error = QStringLiteral("data inválida em '%1'").arg(text);
        return std::nullopt;
    }
    return date;
}

// The seconds since midnight the fields name. A 12-hour clock takes its
// half from AM/PM (AM when the text has neither); seconds of the day, when
// given, win over hours, minutes and seconds, which are still checked.
std::optional<qint64> secondsOf(const ReadFields &f, const QString &text, QString *error)
{
    int hour = f.hour24;
    if (f.hour12) {
        if (*f.hour12 < 1 || *f.hour12 > 12) {
            *error = QStringLiteral("hora deve estar entre 1 e 12 em '%1'").arg(text);
            return std::nullopt;
        }
        // 12 AM is hour 0 and 12 PM is hour 12: 12 % 12 = 0, plus 12 for PM.
        hour = *f.hour12 % 12 + (f.pm.value_or(false) ? 12 : 0);
    }
    if (hour > 23) {
        *error = QStringLiteral("hora deve estar entre 0 e 23 em '%1'").arg(text);
        return std::nullopt;
    }
    if (f.minute > 59) {
        *error = QStringLiteral("minutos devem estar entre 0 e 59 em '%1'").arg(text);
        return std::nullopt;
    }
    if (f.second > 59) {
        *error = QStringLiteral("segundos devem estar entre 0 e 59 em '%1'").arg(text);
        return std::nullopt;
    }
    // 12:34:56 gives (12*60+34)*60+56 = 45296.
    qint64 secs = (hour * 60 + f.minute) * 60 + f.second;
    if (f.secondsOfDay) {
        if (*f.secondsOfDay > 86399) {
            *error =
                QStringLiteral("segundos do dia devem estar entre 0 e 86399 em '%1'").arg(text);
            return std::nullopt;
        }
        secs = *f.secondsOfDay;
    }
    return secs;
}

} // namespace

std::optional<JulianDay::Fields> OracleDateFormat::parse(const QString &text, const QString &model,
                                                         const QDate &today, QString *error)
{
    // The model is compiled again on every call; nothing is cached.
    const auto elements = compile(model, error);
    if (!elements)
        return std::nullopt;
    // Defaults are seeded from today before reading, so today decides whatever the text leaves
    // out.
    ReadFields fields(today);
    if (!readText(*elements, text, model, today, fields, error))
        return std::nullopt;
    const auto date = dateOf(fields, text, error);
    if (!date)
        return std::nullopt;
    const auto secs = secondsOf(fields, text, error);
    if (!secs)
        return std::nullopt;
    // Whole seconds times 1000, so reading never yields fractions of a second.
    return JulianDay::Fields{*date, *secs * 1000};
}
