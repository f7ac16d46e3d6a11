#include "tables/table_cells.h"

#include <algorithm>
#include <string_view>

#include "core/error_texts.h"
#include "core/number_rule.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"
#include "tables/table_text.h"
#include "thermo/analysis_values.h"
#include "thermo/title_text.h"

namespace zelk {

namespace {

constexpr std::string_view BelowDetectionMarks[] = {"bdl", "b.d.l.", "n.d.", "nd", "-"};

[[noreturn]] void RaiseCell(const char* text, const TTableCell& cell) {
    InOutError error(text);
    error.HasOffending = true;
    error.Offending = ShownText(cell.Text);
    throw error;
}

[[noreturn]] void RaiseInvalidCell(const TTableCell& cell) {
    RaiseCell(InvalidNumericInputText, cell);
}

// Its value may be anything; no other program's reading of it can be guessed.
void RefuseFormulaWithoutValue(const TTableCell& cell) {
    if (cell.Kind == TTableCell::TKind::NoCachedValue)
        RaiseCell(FormulaWithoutValueText, cell);
}

/// The number of `text` by the number rule; a failure names the cell's text as written.
double NumberOf(std::string_view text, const TTableCell& cell, bool decimalComma) {
    try {
        if (decimalComma && text.find(',') != std::string_view::npos) {
            std::string pointed(text);
            std::replace(pointed.begin(), pointed.end(), ',', '.');
            return ReadNumberText(pointed);
        }
        return ReadNumberText(text);
    } catch (ZelkError& e) {
        e.Offending = ShownText(cell.Text);
        throw;
    }
}

/// The cell's text when it may be a number: a workbook's booleans and error values never are,
/// and a formula without a value has none.
std::string_view NumberCandidate(const TTableCell& cell) {
    RefuseFormulaWithoutValue(cell);
    if (cell.Kind != TTableCell::TKind::Text && cell.Kind != TTableCell::TKind::Number)
        RaiseInvalidCell(cell);
    return WithoutBlanks(cell.Text);
}

} // namespace

double OxideCellValue(const TTableCell& cell, bool decimalComma) {
    const std::string_view text = NumberCandidate(cell);
    if (text.empty())
        return 0;
    for (const std::string_view mark : BelowDetectionMarks)
        if (SameLetters(text, mark))
            return 0;
    if (text.front() == '<') {
        const std::string_view limit = WithoutBlanks(text.substr(1));
        if (limit.empty())
            RaiseInvalidCell(cell);
        NumberOf(limit, cell, decimalComma);
        return 0;
    }
    return NumberOf(text, cell, decimalComma);
}

double XAbCellValue(const TTableCell& cell, bool decimalComma) {
    const std::string_view text = NumberCandidate(cell);
    if (text.empty())
        RaiseInvalidCell(cell);
    return NumberOf(text, cell, decimalComma);
}

std::optional<double> PressureCellValue(const TTableCell& cell, bool decimalComma) {
    if (cell.Kind != TTableCell::TKind::NoCachedValue && IsEmptyCell(cell))
        return std::nullopt;
    const std::string_view text = NumberCandidate(cell);
    return NumberOf(text, cell, decimalComma);
}

// In a table X(ab) often comes in percent or as An; a data file's X(ab) keeps its own rules.
double XAbFractionOfCell(const TTableCell& cell, bool decimalComma) {
    const double xab = XAbCellValue(cell, decimalComma);
    if (!(xab >= 0 && xab <= 1))
        RaiseCell(XAbNotAFractionText, cell);
    return xab;
}

std::string TitleOfCell(const TTableCell& cell) {
    RefuseFormulaWithoutValue(cell);
    return TitleOfLine(cell.Text);
}

bool IsEmptyCell(const TTableCell& cell) {
    return WithoutBlanks(cell.Text).empty();
}

} // namespace zelk
