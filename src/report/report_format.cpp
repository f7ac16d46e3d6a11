#include "report/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelk {

namespace {

void AppendBlanks(std::string& out, int width, std::size_t length) {
    if (width > 0 && static_cast<std::size_t>(width) > length)
        out.append(static_cast<std::size_t>(width) - length, ' ');
}

constexpr int SignificantDigits = 18;

// The magnitude as 18 significant decimal digits and the decimal exponent of the first:
// the value is Digit[0].Digit[1]...Digit[17] times ten to the power Exponent.
struct TDecimal {
    char Digit[SignificantDigits];
    int Exponent;
};

TDecimal ToDecimal(double magnitude) {
    // to_chars with a precision rounds the exact binary value, ties to even:
    // "d.ddddddddddddddddde+xx", 17 digits after the point.
    char text[40];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, magnitude,
                                                 std::chars_format::scientific,
                                                 SignificantDigits - 1);
    TDecimal d{};
    d.Digit[0] = text[0];
    std::copy(text + 2, text + 1 + SignificantDigits, d.Digit + 1);
    const char* e = text + 2 + SignificantDigits; // the exponent's sign
    int exponent = 0;
    std::from_chars(e + 1, r.ptr, exponent);
    d.Exponent = *e == '-' ? -exponent : exponent;
    return d;
}

void AppendExponentForm(std::string& out, bool negative, double magnitude, int width) {
    const TDecimal d = ToDecimal(magnitude);
    AppendBlanks(out, width, 26);
    out += negative ? '-' : ' ';
    out += d.Digit[0];
    out += '.';
    out.append(d.Digit + 1, SignificantDigits - 1);
    out += 'E';
    out += d.Exponent < 0 ? '-' : '+';
    char exponent[4] = {'0', '0', '0', '0'};
    for (int i = 3, e = std::abs(d.Exponent); i >= 0 && e > 0; --i, e /= 10)
        exponent[i] = static_cast<char>('0' + e % 10);
    out.append(exponent, 4);
}

} // namespace

void AppendText(std::string& out, std::string_view text, int width) {
    AppendBlanks(out, width, text.size());
    out += text;
}

void AppendAsterisk(std::string& out, int width) {
    AppendBlanks(out, width, 1);
    out += '*';
}

void AppendInteger(std::string& out, std::int64_t value, int width) {
    char text[24];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    AppendText(out, std::string_view(text, static_cast<std::size_t>(r.ptr - text)), width);
}

void AppendFixed(std::string& out, double value, int width, int decimals) {
    if (std::isnan(value)) {
        AppendText(out, "NAN", width);
        return;
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        AppendText(out, negative ? "-INF" : "INF", width);
        return;
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e36) { // no double lies between 10^36 and the double nearest to it
        AppendExponentForm(out, negative, magnitude, width);
        return;
    }
    decimals = std::max(decimals, 0);

    // The significant digits that survive the rounding to `decimals` decimals: count of them,
    // and the exponent of the first. None at all is a zero.
    TDecimal d{};
    int count = 0;
    if (magnitude != 0) {
        d = ToDecimal(magnitude);
        const int kept = d.Exponent + decimals + 1; // digits at or above the last decimal
        if (kept >= SignificantDigits) {
            count = SignificantDigits;
        } else if (kept >= 0) {
            count = kept;
            if (d.Digit[kept] >= '5') { // a half goes away from zero
                int i = kept - 1;
                while (i >= 0 && d.Digit[i] == '9')
                    d.Digit[i--] = '0';
                if (i >= 0) {
                    ++d.Digit[i];
                } else { // 9.99... became 10.00...: one digit more in front
                    d.Digit[0] = '1';
                    count = 1;
                    ++d.Exponent;
                }
            }
        }
    }
    const auto digitAt = [&](int place) { // the digit of 10^place
        const int i = d.Exponent - place;
        return i >= 0 && i < count ? d.Digit[i] : '0';
    };

    const int top = count > 0 && d.Exponent > 0 ? d.Exponent : 0;
    const std::size_t length =
        (negative ? 1 : 0) + static_cast<std::size_t>(top) + 1 +
        (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
    AppendBlanks(out, width, length);
    out.reserve(out.size() + length);
    if (negative)
        out += '-';
    for (int place = top; place >= 0; --place)
        out += digitAt(place);
    if (decimals > 0) {
        out += '.';
        for (int place = -1; place >= -decimals; --place)
            out += digitAt(place);
    }
}

} // namespace zelk
