/*
 * Builds a cell's reference from its sheet, row and column, quoting the sheet name only where its
 * characters call for it.
 */
#include "xlsx/cell_reference.h"
#include "core/shown_text.h"

namespace zelk {

namespace {

bool NeedsQuotes(const std::string& sheet) {
    if (sheet.empty() || (sheet[0] >= '0' && sheet[0] <= '9'))
        return true;
    for (char c : sheet) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up, as in UTF-8 letters outside ASCII, bring no quotes.
        bool plain = u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!plain)
            return true;
    }
    return false;
}

std::string QuotedSheet(const std::string& sheet) {
    std::string quoted = "'";
    for (char c : sheet) {
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::string ColumnLetters(std::size_t column) {
    std::string letters;
    // No letter stands for zero, hence the n - 1: column 27 starts as 28, gives "B", then 1 gives
    // "A": "AB".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

std::string CellReference(const std::string& sheet, long row, std::size_t column) {
    // Quoting is decided on the name as shown.
    const std::string shown = ShownText(sheet);
    return (NeedsQuotes(shown) ? QuotedSheet(shown) : shown) + "!" + ColumnLetters(column) +
           std::to_string(row);
}

} // namespace zelk
