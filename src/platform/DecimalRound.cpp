#include "DecimalRound.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

double RoundHalfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;

    const double magnitude = std::fabs(value);
    const int exponent = int(std::floor(std::log10(magnitude)));
    // Digits after the point that still belong to the 15 significant ones.
    int fractionDigits = 14 - exponent;
    if (fractionDigits <= decimals)
        return value; // nothing finer than the wanted precision is held
    // Far below the wanted precision the digits past it are zeros anyway.
    if (fractionDigits > decimals + 20)
        fractionDigits = decimals + 20;

    // to_chars writes the C form whatever the process's locale: printf's
    // "%f" would write the decimal point of LC_NUMERIC ("," under pt_BR).
    char text[128];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text - 1, magnitude,
                                                       std::chars_format::fixed, fractionDigits);
    if (written.ec != std::errc())
        return value;
    *written.ptr = '\0';
    const char *point = std::strchr(text, '.');
    if (!point)
        return value;

    // Here the integer part is below 10^(14 - decimals), so the scaled value
    // stays below 10^15 and fits a 64-bit integer exactly.
    std::int64_t scaled = 0;
    for (const char *c = text; c < point; ++c)
        scaled = scaled * 10 + (*c - '0');
    const char *digit = point + 1;
    for (int i = 0; i < decimals; ++i, ++digit)
        scaled = scaled * 10 + (*digit - '0');
    if (*digit >= '5')
        ++scaled;

    const double result = double(scaled) / std::pow(10.0, decimals);
    return value < 0 ? -result : result;
}
