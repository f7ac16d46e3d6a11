#include "core/number_rule.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"

namespace zelk {

namespace {

// The nearest double to a decimal number already checked. A standard library without the
// floating-point std::from_chars (LLVM's before 17, as emscripten 3.1 has it) converts with
// strtod, which rounds as correctly, and tells a result beyond a double by ERANGE as
// std::from_chars does by result_out_of_range.
std::from_chars_result DecimalToDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double converted = std::strtod(text.c_str(), &end);
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE)
        return {ptr, std::errc::result_out_of_range};
    value = converted;
    return {ptr, std::errc()};
#endif
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Raises the error of a number text; the reader adds where it read it.
template <typename Error>
[[noreturn]] void RaiseNumberError(const char* message, std::string_view text) {
    Error error(message);
    error.HasOffending = true;
    error.Offending = ShownText(text);
    throw error;
}

[[noreturn]] void RaiseInvalidNumber(std::string_view text) {
    RaiseNumberError<InOutError>(InvalidNumericInputText, text);
}

/// Whether a number whose conversion is out of range lies above the doubles rather than
/// below them. Out of range means beyond about 1e308 or below about 1e-324, so the sign of
/// its decimal order decides.
bool IsTooLarge(const char* digits, std::size_t intDigits, const char* fraction,
                std::size_t fracDigits, const char* exponent, std::size_t expChars) {
    long order = 0; // the value lies in [10^(order-1), 10^order) before the exponent
    std::size_t lead = 0;
    while (lead < intDigits && digits[lead] == '0')
        ++lead;
    if (lead < intDigits) {
        order = static_cast<long>(intDigits - lead);
    } else {
        std::size_t zeros = 0;
        while (zeros < fracDigits && fraction[zeros] == '0')
            ++zeros;
        order = -static_cast<long>(zeros);
    }
    bool negative = expChars > 0 && exponent[0] == '-';
    std::size_t i = expChars > 0 && (exponent[0] == '-' || exponent[0] == '+') ? 1 : 0;
    long power = 0;
    for (; i < expChars; ++i)
        power = std::min(power * 10 + (exponent[i] - '0'), 100000L);
    return order + (negative ? -power : power) > 0;
}

} // namespace

double ReadNumberText(std::string_view number) {
    const char* text = number.data();
    const std::size_t n = number.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::size_t intDigits = i - intStart;
    bool point = false;
    std::size_t fracStart = i;
    if (i < n && text[i] == '.') {
        point = true;
        fracStart = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    const std::size_t fracDigits = i - fracStart;
    if (intDigits == 0 && !point)
        RaiseInvalidNumber(number);
    std::size_t expStart = n;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        expStart = ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t expDigitsStart = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        if (i == expDigitsStart)
            RaiseInvalidNumber(number);
    }
    if (i != n)
        RaiseInvalidNumber(number);
    // "." and "-." have no digit at all, which the converter does not take.
    if (intDigits == 0 && fracDigits == 0)
        return negative ? -0.0 : 0.0;

    const char* first = text[0] == '+' ? text + 1 : text;
    double value = 0;
    const std::from_chars_result result = DecimalToDouble(first, text + n, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large, the value cannot be stored as a double: the same fault as a result of the
        // computation that is too large to store. Too small, it rounds to zero.
        if (IsTooLarge(text + intStart, intDigits, text + fracStart, fracDigits, text + expStart,
                       n - expStart))
            RaiseNumberError<ArithmeticError>(OverflowText, number);
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != text + n)
        RaiseInvalidNumber(number);
    return value;
}

} // namespace zelk
