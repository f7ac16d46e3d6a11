/*
 * Reads a worksheet's XML as a stream and hands it out a row at a time. NextRow runs the parser
 * until a row ends; the callbacks follow the nesting of sheetData, row, cell and inline string
 * through flags, and send text to whichever buffer Collecting points at. The end of a cell turns
 * the buffers into a kind and a text, checks the sheet's running total and places the cell in the
 * current row. Rows and columns must come in rising order, which LastRow and NextColumn enforce.
 */
#include "xlsx/xlsx_sheet_xml.h"

#include <algorithm>

#include "core/shown_text.h"
#include "xlsx/cell_reference.h"
#include "xlsx/workbook_errors.h"

namespace zelk {

namespace {

// The most cell storage, counted in cells, that StartRow lets one row pass on to the next.
constexpr std::size_t KeptRowCells = 256;

/// Reads a row number of digits only; false for anything else and for 0. Numbers past the
/// last row come out as MaxSheetRows + 1.
bool ReadRowNumber(std::string_view digits, long& row) {
    if (digits.empty())
        return false;
    row = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        // Capping at each digit keeps a long run of digits from overflowing: with 1048576 rows,
        // "1048580" becomes 1048577, and further digits leave it there, so the caller can still
        // tell that the row is too far.
        row = std::min(row * 10 + (c - '0'), MaxSheetRows + 1);
    }
    // Zeros alone, such as "000", end here as 0 and are refused, as rows count from 1.
    return row > 0;
}

/// Reads a reference such as "F12" into its column (from 0) and row; false when it is none.
/// Columns past XFD come out as MaxSheetColumns, rows as ReadRowNumber gives them.
bool ReadCellReference(std::string_view reference, std::size_t& column, long& row) {
    std::size_t letters = 0;
    std::size_t number = 0; // column + 1
    for (; letters < reference.size(); ++letters) {
        char c = reference[letters];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        // Letters are digits of base 26 running from 1 to 26: "F" gives 6, so column 5, and "AA"
        // gives 1 * 26 + 1 = 27, so column 26. The cap stops overflow and leaves a column that
        // StartCell refuses.
        number = std::min<std::size_t>(number * 26 + static_cast<std::size_t>(c - 'A' + 1),
                                       MaxSheetColumns + 1);
    }
    if (letters == 0)
        return false;
    // At least one letter was read, so number is 1 or more and the unsigned subtraction cannot
    // wrap.
    column = number - 1;
    // The rest must be digits to the end, so "F", "F1B" and "$F$1" are all refused.
    return ReadRowNumber(reference.substr(letters), row);
}

} // namespace

// The limits are kept by reference like the shared strings, so they too must outlive the reader.
TSheetXml::TSheetXml(TXlsxPart& part, const std::vector<std::string>& sharedStrings,
                     const TWorkbookLimits& limits)
    : TXmlPartReader(part, limits.XmlDepth, limits.XmlTokenBytes), SharedStrings(sharedStrings),
      Limits(limits), Value(limits.TextChars, part.Name()), Formula(limits.TextChars, part.Name()),
      InlineText(limits.TextChars, part.Name()) {}

bool TSheetXml::NextRow(TWorkbookRow& row) {
    // Each row's end pauses the parse, so only one row is held at a time.
    if (!Parse())
        return false;
    // The caller gets the finished row and its old row becomes the storage for the next one. What
    // that holds does no harm, because StartRow clears the cells and sets the number before any
    // cell is placed.
    std::swap(row, Row);
    return true;
}

void TSheetXml::StartElement(std::string_view name, const TXmlAttributes& attributes) {
    // Any start or end of an element stops the collecting, so text between elements is dropped;
    // only the branches below turn it on again.
    Collecting = nullptr;
    if (!InSheetData) {
        if (name == "sheetData")
            InSheetData = true;
    } else if (!InRow) {
        if (name == "row")
            StartRow(attributes);
    } else if (!InCell) {
        if (name == "c")
            StartCell(attributes);
    } else if (InInline) {
        if (name == "rPh")
            ++PhoneticDepth;
        else if (name == "t" && PhoneticDepth == 0)
            Collecting = &InlineText;
    } else if (name == "v") {
        HasValue = true;
        // A second v in one cell replaces the first instead of adding to it.
        Value.Clear();
        Collecting = &Value;
    } else if (name == "f") {
        HasFormula = true;
        Formula.Clear();
        Collecting = &Formula;
    } else if (name == "is") {
        HasInline = InInline = true;
    }
}

void TSheetXml::EndElement(std::string_view name) {
    Collecting = nullptr;
    if (!InSheetData)
        return;
    // The innermost state is tested first, because InCell stays true inside an inline string and
    // InRow inside a cell.
    if (InInline) {
        if (name == "rPh")
            --PhoneticDepth;
        else if (name == "is")
            InInline = false;
    } else if (InCell) {
        if (name == "c")
            EndCell();
    } else if (InRow) {
        if (name == "row") {
            InRow = false;
            // Pausing here lets NextRow take Row before the next row's start overwrites it.
            Pause();
        }
    } else if (name == "sheetData") {
        InSheetData = false;
    }
}

void TSheetXml::Text(std::string_view text) {
    if (Collecting != nullptr)
        Collecting->Append(text);
}

void TSheetXml::StartRow(const TXmlAttributes& attributes) {
    // A row without a number follows the last one, and the first is row 1. Rows the sheet leaves
    // out are not made up: rows 1 and 5 come out as two rows with those numbers.
    long number = LastRow + 1;
    if (const char* r = attributes.Find("r"); r != nullptr && !ReadRowNumber(r, number))
        throw MalformedPartError(PartName(), "row number \"" + ShownText(r) + "\"");
    if (number > MaxSheetRows)
        throw WorkbookTooLargeError(PartName() + " has a row beyond row " +
                                    std::to_string(MaxSheetRows));
    if (number <= LastRow)
        throw MalformedPartError(PartName(), "row " + std::to_string(number) + " after row " +
                                                 std::to_string(LastRow));
    LastRow = number;
    Row.Number = number;
    // A row's storage is used again, unless a wide row left it large: it would travel on with
    // every row after it.
    if (Row.Cells.capacity() > KeptRowCells)
        Row.Cells = {};
    Row.Cells.clear();
    NextColumn = 0;
    InRow = true;
}

void TSheetXml::StartCell(const TXmlAttributes& attributes) {
    if (++CellsSeen > Limits.Cells)
        throw WorkbookTooLargeError(PartName() + " holds more than " +
                                    std::to_string(Limits.Cells) + " cells");
    std::size_t column = NextColumn;
    if (const char* r = attributes.Find("r")) {
        long row = 0;
        if (!ReadCellReference(r, column, row))
            throw MalformedPartError(PartName(), "cell reference \"" + ShownText(r) + "\"");
        if (row > MaxSheetRows)
            throw WorkbookTooLargeError(PartName() + " has a row beyond row " +
                                        std::to_string(MaxSheetRows));
    }
    if (column >= MaxSheetColumns)
        throw WorkbookTooLargeError(PartName() + " has a cell beyond column " +
                                    ColumnLetters(MaxSheetColumns - 1));
    // After cell C the next free column is 3: a reference to B or C is refused, one to F leaves a
    // gap, and a cell without a reference becomes D. NextColumn is above 0 here, so the
    // subtraction in the message cannot wrap.
    if (column < NextColumn)
        throw MalformedPartError(
            PartName(), "cell " + ColumnLetters(column) + std::to_string(Row.Number) + " after " +
                            ColumnLetters(NextColumn - 1) + std::to_string(Row.Number));
    Column = column;
    NextColumn = column + 1;
    const char* type = attributes.Find("t");
    Type = type != nullptr ? type : "";
    // These flags and the buffers below belong to one cell; left over, they would give an empty
    // cell the value of the one before it.
    HasValue = HasFormula = HasInline = InInline = false;
    PhoneticDepth = 0;
    Value.Clear();
    Formula.Clear();
    InlineText.Clear();
    InCell = true;
}

void TSheetXml::EndCell() {
    InCell = false;
    TWorkbookCell cell = CellRead();
    // Leaving before the resize keeps cells without a value from lengthening the row.
    if (cell.Kind == TCellKind::Empty)
        return;
    // The total runs over the whole sheet and counts a shared string each time a cell uses it, so
    // a short part that repeats one long string still meets the limit.
    TextBytes += cell.Text.size();
    if (TextBytes > Limits.SheetTextBytes)
        throw WorkbookTooLargeError("the cells of " + PartName() + " hold more than " +
                                    SizeText(Limits.SheetTextBytes) + " of text");
    // If D follows A, the size goes from 1 to 4 and B and C are left as Empty cells.
    if (Row.Cells.size() <= Column)
        Row.Cells.resize(Column + 1);
    Row.Cells[Column] = std::move(cell);
}

TWorkbookCell TSheetXml::CellRead() {
    bool isInline = Type == "inlineStr";
    // An empty <v/> holds no result, but a formula's string result may be empty.
    bool hasResult = isInline ? HasInline : HasValue && (!Value.Str().empty() || Type == "str");
    if (!hasResult) {
        if (HasFormula)
            return {TCellKind::FormulaWithoutValue, std::move(Formula.Str())};
        return {};
    }
    if (isInline)
        return {TCellKind::Text, std::move(InlineText.Str())};
    std::string& value = Value.Str();
    // A cell without a type is a number, the default of the format.
    if (Type.empty() || Type == "n")
        return {TCellKind::Number, std::move(value)};
    if (Type == "s") {
        std::size_t index = 0;
        bool digits = std::all_of(value.begin(), value.end(), [&](char c) {
            if (c < '0' || c > '9')
                return false;
            // The index is capped at the number of strings, which is already out of range: with 3
            // strings, "12" goes 1, then 3, and is refused below without any overflow.
            index = std::min(index * 10 + static_cast<std::size_t>(c - '0'), SharedStrings.size());
            return true;
        });
        if (!digits || index >= SharedStrings.size())
            throw MalformedPartError(PartName(), "cell " + CellName() +
                                                     " refers to no shared string (\"" +
                                                     ShownText(value) + "\")");
        // Copied, not moved like the other texts, because later cells may refer to the same
        // string.
        return {TCellKind::Text, SharedStrings[index]};
    }
    if (Type == "str" || Type == "d")
        return {TCellKind::Text, std::move(value)};
    if (Type == "b")
        return {TCellKind::Boolean, std::move(value)};
    if (Type == "e")
        return {TCellKind::Error, std::move(value)};
    throw MalformedPartError(PartName(), "cell " + CellName() + " has the unknown type \"" +
                                             ShownText(Type) + "\"");
}

std::string TSheetXml::CellName() const {
    return ColumnLetters(Column) + std::to_string(Row.Number);
}

} // namespace zelk
