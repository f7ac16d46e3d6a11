#include "report/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if !defined(__cpp_lib_to_chars)
#define FMT_HEADER_ONLY
#include <fmt/format.h>
#endif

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
#if defined(__cpp_lib_to_chars)
    const char* const end = std::to_chars(text, text + sizeof text, magnitude,
                                          std::chars_format::scientific, SignificantDigits - 1)
                                .ptr;
#else
    // A standard library without the floating-point std::to_chars (LLVM's before 14, as
    // emscripten 3.1 has it): fmt rounds the exact binary value too, in integers, where printf
    // would go through a software long double.
    const char* const end = fmt::format_to(text, "{:.{}e}", magnitude, SignificantDigits - 1);
#endif
    TDecimal d{};
    d.Digit[0] = text[0];
    std::copy(text + 2, text + 1 + SignificantDigits, d.Digit + 1);
    const char* e = text + 2 + SignificantDigits; // the exponent's sign
    int exponent = 0;
    std::from_chars(e + 1, end, exponent);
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

// Report values (weight percentages, cations, X(ab)) are small numbers with 2 or 3 decimals.
// For them the result comes straight from the binary value in integer arithmetic:
// |value| * 10^d = n * 2^-shift exactly, with n below 2^63. Rounding there gives the same digits
// as the 18-digit route except when the exact value lies within a few units of the 18th digit
// of a half-way point, or when the result has more than 17 digits; those are left to the
// general route. Returns false when it did not write the value.
bool AppendFixedFast(std::string& out, bool negative, double magnitude, int width, int decimals) {
    if (decimals < 0 || decimals > 3)
        return false;
    std::uint64_t units; // the rounded |value| * 10^d
    if (magnitude == 0) {
        units = 0;
    } else {
        // magnitude = mantissa * 2^-shift, the mantissa of 53 bits; from 2^-11 to below 2^52.
        std::uint64_t bits;
        std::memcpy(&bits, &magnitude, sizeof bits);
        const int biasedExponent = static_cast<int>(bits >> 52);
        if (biasedExponent < 1012 || biasedExponent > 1074)
            return false;
        const std::uint64_t mantissa =
            (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const int shift = 1075 - biasedExponent; // 1 to 63
        constexpr std::uint64_t Pow10[] = {1, 10, 100, 1000};
        const std::uint64_t n = mantissa * Pow10[decimals]; // below 2^63
        if ((n >> shift) >= 100'000'000'000'000'000ULL - 1)
            return false;
        const std::uint64_t rest = n & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        const std::uint64_t distance = rest > half ? rest - half : half - rest;
        if (distance <= n / 10'000'000'000'000'000ULL + 1)
            return false;
        units = (n >> shift) + (rest > half ? 1 : 0);
    }

    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, units);
    const int count = static_cast<int>(r.ptr - digits);
    const int integerDigits = count > decimals ? count - decimals : 1;
    const std::size_t length = (negative ? 1 : 0) + static_cast<std::size_t>(integerDigits) +
                               (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
    AppendBlanks(out, width, length);
    if (negative)
        out += '-';
    if (count > decimals) {
        out.append(digits, static_cast<std::size_t>(integerDigits));
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (count < decimals)
            out.append(static_cast<std::size_t>(decimals - count), '0');
        const int fractionDigits = std::min(count, decimals);
        out.append(r.ptr - fractionDigits, static_cast<std::size_t>(fractionDigits));
    }
    return true;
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
    if (std::isfinite(value) &&
        AppendFixedFast(out, std::signbit(value), std::fabs(value), width, decimals))
        return;
    AppendFixedExact(out, value, width, decimals);
}

void AppendFixedExact(std::string& out, double value, int width, int decimals) {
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
    const std::size_t length = (negative ? 1 : 0) + static_cast<std::size_t>(top) + 1 +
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
