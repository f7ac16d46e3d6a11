#include "report/csv_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace zelk {

namespace {

bool NeedsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendCell(std::string& out, const TResultCell& cell) {
    switch (cell.Kind) {
    case TResultCell::TKind::Empty:
        break;
    case TResultCell::TKind::Number:
        AppendShortestNumber(out, cell.Number);
        break;
    case TResultCell::TKind::Boolean:
        out += cell.Boolean ? "true" : "false";
        break;
    case TResultCell::TKind::Text:
        AppendCsvField(out, cell.Text);
        break;
    }
}

} // namespace

#if !defined(__cpp_lib_to_chars)
namespace {

// A standard library without the floating-point std::to_chars (LLVM's before 14, as emscripten
// 3.1 has it): the fewest significant digits that read back as the value (printf's correctly
// rounded ones, or at a power of two, where the doubles below lie closer, the next ones up or
// down), written plain or with an exponent, whichever is shorter (plain on a tie), as
// std::to_chars writes them.
bool ReadsBack(unsigned long long significand, int lastDigitExponent, double magnitude) {
    const std::string text =
        std::to_string(significand) + "e" + std::to_string(lastDigitExponent);
    return std::strtod(text.c_str(), nullptr) == magnitude;
}

void AppendShortestByPrintf(std::string& out, double value) {
    if (std::signbit(value))
        out += '-';
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        out += '0';
        return;
    }
    char text[330]; // %.0f of the largest double has 309 digits
    unsigned long long significand = 0;
    int lastDigitExponent = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
        const char* e = std::strchr(text, 'e');
        std::string mantissa(text, static_cast<std::size_t>(e - text));
        if (digits > 1)
            mantissa.erase(1, 1); // the point
        significand = std::stoull(mantissa);
        lastDigitExponent = std::atoi(e + 1) - (digits - 1);
        if (ReadsBack(significand, lastDigitExponent, magnitude))
            break;
        if (digits > 1 && ReadsBack(significand + 1, lastDigitExponent, magnitude)) {
            ++significand;
            break;
        }
        if (digits > 1 && ReadsBack(significand - 1, lastDigitExponent, magnitude)) {
            --significand;
            break;
        }
    }
    std::string digitText = std::to_string(significand);
    while (digitText.size() > 1 && digitText.back() == '0') {
        digitText.pop_back();
        ++lastDigitExponent;
    }
    const int digits = static_cast<int>(digitText.size());
    const int exponent = lastDigitExponent + digits - 1;
    std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string scientific =
        digitText.substr(0, 1) + (digits > 1 ? "." + digitText.substr(1) : "") + text;
    std::string plain;
    if (lastDigitExponent >= 0) {
        // A whole number is written plain with all its digits, as %.0f writes it.
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        plain = text;
    } else if (exponent >= 0)
        plain = digitText.substr(0, exponent + 1) + "." + digitText.substr(exponent + 1);
    else
        plain = "0." + std::string(-exponent - 1, '0') + digitText;
    out += plain.size() <= scientific.size() ? plain : scientific;
}

} // namespace
#endif

void AppendShortestNumber(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
    char text[32]; // the longest shortest form, "-2.2250738585072014e-308", has 24
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
#else
    AppendShortestByPrintf(out, value);
#endif
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void WriteCsvHeader(TTextOutFile& out, const std::vector<std::string>& others) {
    std::string line;
    for (const TResultColumn& column : ResultColumns) {
        if (!line.empty())
            line += ',';
        AppendCsvField(line, column.Name);
    }
    for (const std::string& name : others) {
        line += ',';
        AppendCsvField(line, name);
    }
    line += LineEnd;
    out.Write(line);
}

void AppendCsvRow(std::string& out, const TResultsRow& row) {
    for (int i = 0; i < ResultColumnCount; ++i) {
        if (i > 0)
            out += ',';
        AppendCell(out, row.Cells[i]);
    }
    for (const std::string_view other : row.Others) {
        out += ',';
        AppendCsvField(out, other);
    }
    out += LineEnd;
}

void WriteCsvRow(const TResultsRow& row, TTextOutFile& out) {
    std::string line;
    line.reserve(1024);
    AppendCsvRow(line, row);
    out.Write(line);
}

} // namespace zelk
