/*
 * Turns the XML events of a spreadsheet's content into workbook rows, one for each successful
 * NextRow call. NextRow first gives the copies still due of a repeated row; otherwise it parses on
 * until EndRow pauses at a row with a value, or the end of the chosen table pauses with Done set.
 * In between, StartRow and StartCell reset the state of one row and one cell, Text gathers
 * paragraphs, and EndCell places the result in Row at Column. Empty rows and cells merely advance
 * the counters, so large gaps cost no memory until a later value needs its place.
 */
#include "ods/ods_content_xml.h"

#include <algorithm>

#include "xlsx/cell_reference.h"
#include "xlsx/workbook_errors.h"

namespace zelk {

namespace {

/// A repeat count as the attribute gives it: digits only, at least 1; anything else counts
/// once. Counts past `max` come out as max + 1.
std::uint64_t RepeatCount(const char* text, std::uint64_t max) {
    if (text == nullptr || *text == '\0')
        return 1;
    std::uint64_t count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return 1;
        // Capping after each digit keeps a long number from growing without bound: with a max of
        // 100, "1234" goes 1, 12, 101, 101.
        count = std::min<std::uint64_t>(count * 10 + static_cast<std::uint64_t>(*c - '0'), max + 1);
    }
    // A count of 0 is raised to 1 here.
    return std::max<std::uint64_t>(count, 1);
}

// A cell's drawings and notes hold paragraphs that are not its text.
bool IsAsideFromText(std::string_view name) {
    return name == "annotation" || name == "frame" || name == "custom-shape";
}

bool IsCell(std::string_view name) {
    return name == "table-cell" || name == "covered-table-cell";
}

/// The formula without its namespace and its "=" ("of:=SUM([.A1:.B2])" gives "SUM([.A1:.B2])"),
/// as a workbook's formula is held.
std::string BareFormula(std::string formula) {
    const std::size_t start = formula.find(":=");
    // A ":=" after a bracket or quote belongs to the formula itself: =IF(A1;":=") loses just its
    // leading "=". With no bracket or quote at all, the search gives npos, which is greater than
    // start.
    if (start != std::string::npos && formula.find_first_of("([\"") > start)
        return formula.substr(start + 2);
    if (!formula.empty() && formula.front() == '=')
        return formula.substr(1);
    return formula;
}

} // namespace

TOdsContentXml::TOdsContentXml(TXlsxPart& part, const std::string& sheet,
                               const TWorkbookLimits& limits, TXmlReading reading)
    : TXmlPartReader(part, limits.XmlDepth, limits.XmlTokenBytes, reading), Wanted(sheet),
      Limits(limits), Paragraph(limits.TextChars, part.Name()) {}

bool TOdsContentXml::NextRow(TWorkbookRow& row) {
    if (RowsLeft > 0) {
        --RowsLeft;
        row = Row;
        // Row.Number is that of the first copy. For a row at 5 repeated three times, RowsLeft is 1
        // and then 0 here, which gives 6 and 7.
        row.Number = Row.Number + (Repeats - 1 - RowsLeft);
        return true;
    }
    if (Done)
        return false;
    if (!Parse()) {
        Done = true;
        // A name was asked for and no table had it; Names now lists the tables met, for the
        // message.
        if (Chosen.empty() && !Wanted.empty())
            throw NoSuchSheetError(Wanted, Names);
        if (Chosen.empty())
            throw NoWorksheetError();
        return false;
    }
    // This pause came from the end of the table, so there is no row to give.
    if (Done)
        return false;
    // Paused at the end of a row that holds a value; its copies are given from Row.
    if (RowsLeft > 0)
        row = Row;
    else
        std::swap(row, Row);
    return true;
}

void TOdsContentXml::StartElement(std::string_view name, const TXmlAttributes& attributes) {
    // Runs before any early return, for skipped elements too, so that each Leave in EndElement has
    // its Enter.
    Prefixes.Enter(attributes);
    if (name == "table") {
        // Only an outermost table can be chosen. A table nested in a cell raises the depth to 2,
        // and its contents are passed over by the depth checks here, in EndOf and in Text.
        if (TableDepth++ == 0)
            StartTable(attributes);
        return;
    }
    if (!Reading || TableDepth != 1)
        return;
    if (InCell) {
        if (IsAsideFromText(name)) {
            // Asides can nest, so they are counted: paragraphs belong to the cell again only when
            // the outermost aside has ended.
            ++NoteDepth;
        } else if (NoteDepth == 0) {
            if (name == "p") {
                // The line feed goes before the second and later paragraphs, so an empty paragraph
                // still keeps its line and none trails the last.
                if (Paragraphs++ > 0)
                    Paragraph.Append("\n");
                InParagraph = true;
            } else if (InParagraph && name == "s") {
                // A missing count means one blank. The cap limits the string built below, while a
                // count that is too large still comes out one past the text limit.
                const std::uint64_t blanks = RepeatCount(
                    Prefixes.Find(attributes, TOdsNamespace::Text, "c"), Limits.TextChars);
                Paragraph.Append(std::string(blanks, ' '));
            } else if (InParagraph && name == "tab") {
                Paragraph.Append("\t");
            } else if (InParagraph && name == "line-break") {
                Paragraph.Append("\n");
            }
        }
    } else if (InRow) {
        if (IsCell(name))
            StartCell(attributes, name == "covered-table-cell");
    } else if (name == "table-row") {
        StartRow(attributes);
    }
}

void TOdsContentXml::EndElement(std::string_view name) {
    // Kept apart from EndOf, whose early returns would otherwise skip Leave and let an ended
    // element's prefixes live on.
    EndOf(name);
    Prefixes.Leave();
}

void TOdsContentXml::EndOf(std::string_view name) {
    if (name == "table") {
        if (--TableDepth == 0 && Reading) {
            Reading = false;
            Done = true;
            Pause();
        }
        return;
    }
    if (!Reading || TableDepth != 1)
        return;
    if (InCell) {
        if (IsAsideFromText(name) && NoteDepth > 0)
            --NoteDepth;
        else if (NoteDepth == 0 && name == "p")
            InParagraph = false;
        else if (IsCell(name))
            EndCell();
    } else if (InRow && name == "table-row") {
        EndRow();
    }
}

void TOdsContentXml::Text(std::string_view text) {
    // The parser may deliver one paragraph's text in several pieces, so each is appended.
    // NoteDepth is checked as well because an aside inside a paragraph leaves InParagraph set.
    if (InParagraph && NoteDepth == 0 && TableDepth == 1)
        Paragraph.Append(text);
}

void TOdsContentXml::StartTable(const TXmlAttributes& attributes) {
    const char* given = Prefixes.Find(attributes, TOdsNamespace::Table, "name");
    const std::string name = given != nullptr ? given : "";
    // Recorded before the choice, so that the error for a missing sheet can name the tables that
    // did not match.
    Names.push_back(name);
    // Done is tested too because a chosen table without a name leaves Chosen empty.
    if (!Chosen.empty() || Done || (!Wanted.empty() && name != Wanted))
        return;
    Chosen = name;
    Reading = true;
}

void TOdsContentXml::StartRow(const TXmlAttributes& attributes) {
    Repeats = static_cast<long>(
        RepeatCount(Prefixes.Find(attributes, TOdsNamespace::Table, "number-rows-repeated"),
                    static_cast<std::uint64_t>(MaxSheetRows)));
    Row.Cells.clear();
    Column = 0;
    InRow = true;
}

// Empty rows are passed over, however often repeated: a sheet's last row is often repeated to
// the bottom of the grid.
void TOdsContentXml::EndRow() {
    InRow = false;
    if (Row.Cells.empty()) {
        // The cap keeps the sum small, yet at one past the last row it still makes EndRow refuse
        // any later row that holds a value.
        RowsBefore = std::min(RowsBefore + Repeats, MaxSheetRows + 1);
        return;
    }
    if (RowsBefore + Repeats > MaxSheetRows)
        throw WorkbookTooLargeError(PartName() + " has a row beyond row " +
                                    std::to_string(MaxSheetRows));
    if (Repeats > 1) {
        std::uint64_t textBytes = 0;
        for (const TWorkbookCell& cell : Row.Cells)
            textBytes += cell.Text.size();
        const auto copies = static_cast<std::uint64_t>(Repeats - 1);
        // EndCell has already counted the first copy. A row of 3 filled cells repeated 100 times
        // adds 297 here, before any copy is given out.
        CountCells(Row.Cells.size() * copies, textBytes * copies);
    }
    // Taken before RowsBefore moves on: with 4 rows before and 3 repeats, the row is number 5,
    // RowsBefore becomes 7 and two copies remain.
    Row.Number = RowsBefore + 1;
    RowsBefore += Repeats;
    RowsLeft = Repeats - 1;
    Pause();
}

// A cell's attributes, found in one pass: they are met for every cell. No name comes twice.
struct TCellAttributes {
    // Null stands for an absent attribute. StartCell copies what it keeps into strings, so these
    // pointers are not used after it returns.
    const char* Repeated = nullptr;
    const char* ValueType = nullptr;
    const char* CalcValueType = nullptr;
    const char* Formula = nullptr;
    const char* Value = nullptr;
    const char* BooleanValue = nullptr;
    const char* DateValue = nullptr;
    const char* TimeValue = nullptr;
    const char* StringValue = nullptr;

    TCellAttributes(const TXmlAttributes& attributes, TOdsNames& names) {
        attributes.ForEach([&](std::string_view name, const char* value) {
            // Both office and calcext have a "value-type", so the namespace has to be compared.
            // Once other namespaces have returned, the remaining tests need the local name alone.
            const auto [ns, local] = names.Split(name);
            if (ns == TOdsNamespace::Table && local == "number-columns-repeated")
                Repeated = value;
            else if (ns == TOdsNamespace::Table && local == "formula")
                Formula = value;
            else if (ns == TOdsNamespace::Calcext && local == "value-type")
                CalcValueType = value;
            else if (ns != TOdsNamespace::Office)
                return;
            else if (local == "value-type")
                ValueType = value;
            else if (local == "value")
                Value = value;
            else if (local == "boolean-value")
                BooleanValue = value;
            else if (local == "date-value")
                DateValue = value;
            else if (local == "time-value")
                TimeValue = value;
            else if (local == "string-value")
                StringValue = value;
        });
    }
};

void TOdsContentXml::StartCell(const TXmlAttributes& attributes, bool covered) {
    const TCellAttributes cell(attributes, Prefixes);
    InCell = true;
    CellRepeats = static_cast<std::size_t>(RepeatCount(cell.Repeated, MaxSheetColumns));
    Paragraph.Clear();
    Paragraphs = 0;
    NoteDepth = 0;
    InParagraph = false;
    HasValue = false;
    Value.clear();
    // A covered cell is the hidden part of a merged one: whatever it holds is not shown.
    ValueType = covered ? "covered" : cell.ValueType != nullptr ? cell.ValueType : "";
    // The calcext type marks an error whatever the office type says, and CellRead tests it ahead
    // of the ordinary types.
    IsError = cell.CalcValueType != nullptr && std::string_view(cell.CalcValueType) == "error";
    Formula = cell.Formula != nullptr ? cell.Formula : "";
    // Each type keeps its value in an attribute of its own. For an unknown type this stays null,
    // and the cell's paragraphs are used instead.
    const char* value = nullptr;
    if (ValueType == "float" || ValueType == "percentage" || ValueType == "currency")
        value = cell.Value;
    else if (ValueType == "boolean")
        value = cell.BooleanValue;
    else if (ValueType == "date")
        value = cell.DateValue;
    else if (ValueType == "time")
        value = cell.TimeValue;
    else if (ValueType == "string")
        value = cell.StringValue;
    if (value != nullptr) {
        HasValue = true;
        Paragraph.Append(value); // bounded as a text is; read back in CellRead
        // Takes the value over without a copy and frees Paragraph for the cell's own paragraphs,
        // which follow.
        std::swap(Value, Paragraph.Str());
        Paragraph.Clear();
    }
}

// Moves the strings out of the members, so it can be called just once per cell; StartCell fills
// them afresh. The order of the tests matters: covered comes before error, and error before the
// type.
TWorkbookCell TOdsContentXml::CellRead() {
    std::string& text = Paragraph.Str();
    if (ValueType == "covered")
        return {};
    if (IsError)
        return {TCellKind::Error, std::move(text)};
    if (ValueType.empty()) {
        if (!Formula.empty())
            return {TCellKind::FormulaWithoutValue, BareFormula(std::move(Formula))};
        if (text.empty())
            return {};
        return {TCellKind::Text, std::move(text)};
    }
    if (ValueType == "float" || ValueType == "percentage" || ValueType == "currency") {
        if (HasValue)
            return {TCellKind::Number, std::move(Value)};
        // A numeric type without a stored value is no number: the formula is given if there is
        // one, otherwise the text as shown.
        if (!Formula.empty())
            return {TCellKind::FormulaWithoutValue, BareFormula(std::move(Formula))};
        return {TCellKind::Text, std::move(text)};
    }
    // Anything but "true" or "1" gives "0", a missing value included.
    if (ValueType == "boolean")
        return {TCellKind::Boolean, Value == "true" || Value == "1" ? "1" : "0"};
    // Dates, times and strings end here, and the attribute wins over the paragraphs. A string cell
    // with no text is still of kind Text, so it takes a place in the row and is counted.
    if (HasValue)
        return {TCellKind::Text, std::move(Value)};
    return {TCellKind::Text, std::move(text)};
}

void TOdsContentXml::EndCell() {
    InCell = false;
    TWorkbookCell cell = CellRead();
    if (cell.Kind == TCellKind::Empty) {
        Column = std::min(Column + CellRepeats, MaxSheetColumns + 1);
        return;
    }
    if (Column + CellRepeats > MaxSheetColumns)
        throw WorkbookTooLargeError(PartName() + " has a cell beyond column " +
                                    ColumnLetters(MaxSheetColumns - 1));
    // Counted before the row grows, so a large repeat meets the limits before memory is taken for
    // it.
    CountCells(CellRepeats, cell.Text.size() * CellRepeats);
    // Growing the row also fills skipped columns with empty cells. From column 2 with 3 repeats,
    // the size becomes 5, cells 2 and 3 are copies and cell 4 takes the original.
    Row.Cells.resize(Column + CellRepeats);
    for (std::size_t c = Column; c + 1 < Column + CellRepeats; ++c)
        Row.Cells[c] = cell;
    Row.Cells[Column + CellRepeats - 1] = std::move(cell);
    Column += CellRepeats;
}

void TOdsContentXml::CountCells(std::uint64_t cells, std::uint64_t textBytes) {
    CellsSeen += cells;
    // The totals run over the whole table, not one row, and reaching a limit exactly is still
    // allowed.
    if (CellsSeen > Limits.Cells)
        throw WorkbookTooLargeError(PartName() + " holds more than " +
                                    std::to_string(Limits.Cells) + " cells");
    TextBytes += textBytes;
    if (TextBytes > Limits.SheetTextBytes)
        throw WorkbookTooLargeError("the cells of " + PartName() + " hold more than " +
                                    SizeText(Limits.SheetTextBytes) + " of text");
}

} // namespace zelk
