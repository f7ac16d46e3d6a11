/*
 * Turns a double into its shortest text by taking the digits from fmt and laying them out anew.
 * fmt's text is split into sign, digits and decimal exponent, and the zeros around the digits are
 * dropped. From these a plain and a scientific form are built, and the shorter is appended.
 */
#include "report/shortest_by_fmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace zelk {

void AppendShortestByFmt(std::string& out, double value) {
    char buffer[48];
    char* const end = fmt::format_to(buffer, "{}", value);
    *end = '\0';
    const char* p = buffer;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string digitText;
    int pointAt = -1; // digits before the point
    int exponent10 = 0;
    for (; p != end; ++p) {
        if (*p == '.')
            pointAt = static_cast<int>(digitText.size());
        else if (*p == 'e') {
            exponent10 = std::atoi(p + 1);
            break;
        } else
            digitText += *p;
    }
    if (pointAt < 0)
        pointAt = static_cast<int>(digitText.size());
    // value = 0.digitText * 10^(pointAt + exponent10)
    std::size_t lead = digitText.find_first_not_of('0');
    // Zero has no first digit to count from; its sign is already out, so -0.0 gives "-0".
    if (lead == std::string::npos) {
        out += '0';
        return;
    }
    digitText.erase(0, lead);
    // 0.00012 gives the digits "000012", one of them before the point and four leading zeros: 1 +
    // 0 - 4 - 1 = -4. Plain "0.00012" and scientific "1.2e-04" then tie at seven characters, and
    // plain wins.
    int exponent = pointAt + exponent10 - static_cast<int>(lead) - 1; // of the first digit
    while (digitText.size() > 1 && digitText.back() == '0')
        digitText.pop_back();
    const int digits = static_cast<int>(digitText.size());
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string scientific =
        digitText.substr(0, 1) + (digits > 1 ? "." + digitText.substr(1) : "") + e;
    std::string plain;
    if (exponent >= digits - 1) {
        // A whole number is written plain with all its digits, as %.0f writes it.
        plain = fmt::format("{:.0f}", std::fabs(value));
    } else if (exponent >= 0)
        plain = digitText.substr(0, exponent + 1) + "." + digitText.substr(exponent + 1);
    else
        plain = "0." + std::string(-exponent - 1, '0') + digitText;
    out += plain.size() <= scientific.size() ? plain : scientific;
}

} // namespace zelk
