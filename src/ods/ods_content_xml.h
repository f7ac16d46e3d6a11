// The content part of an OpenDocument spreadsheet (content.xml) read a row at a time, as its
// XML is inflated: one table of it, its repeated rows and cells given without expanding the
// empty ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ods/ods_names.h"
#include "xlsx/workbook_limits.h"
#include "xlsx/workbook_row.h"
#include "xlsx/xlsx_xml.h"

namespace zelk {

class TOdsContentXml : public TXmlPartReader {
public:
    /// Reads the table named `sheet` (exactly, with case) of `part`, or its first table when
    /// `sheet` is empty. `part` and `limits` must outlive the reader.
    TOdsContentXml(TXlsxPart& part, const std::string& sheet, const TWorkbookLimits& limits,
                   TXmlReading reading);

    /// Reads the table's next row that holds a value into `row`; false after the last. Cells
    /// are placed by their columns, covered (merged) cells are empty; a number cell gives its
    /// stored value (office:value), a formula its saved value, a text cell its paragraphs
    /// joined by line feeds, notes left out. Raises "Workbook too large" past the limits, a
    /// row past row 1048576 or a cell past column XFD that holds a value (repeats counted),
    /// and, at the end of the part, the error naming the tables when no table has the name;
    /// read plainly first, TNotPlainXml where the plain reading leaves the part.
    bool NextRow(TWorkbookRow& row);

    /// The name of the table being read; known once NextRow has given a row.
    const std::string& SheetName() const { return Chosen; }
    /// The names of the tables met so far, in their order.
    const std::vector<std::string>& SheetNames() const { return Names; }

protected:
    void StartElement(std::string_view name, const TXmlAttributes& attributes) override;
    void EndElement(std::string_view name) override;
    void Text(std::string_view text) override;

private:
    void EndOf(std::string_view name);
    void StartTable(const TXmlAttributes& attributes);
    void StartRow(const TXmlAttributes& attributes);
    void EndRow();
    void StartCell(const TXmlAttributes& attributes, bool covered);
    void EndCell();
    /// The cell just read, from its type, value, formula and paragraphs.
    TWorkbookCell CellRead();
    void CountCells(std::uint64_t cells, std::uint64_t textBytes);

    std::string Wanted;
    const TWorkbookLimits& Limits;
    TOdsNames Prefixes;
    std::vector<std::string> Names;
    std::string Chosen;

    int TableDepth = 0;   // tables open, the one read counted
    bool Reading = false; // inside the table read
    bool Done = false;    // the table read has ended
    bool InRow = false;
    long RowsBefore = 0; // rows of the table before the row being read
    long Repeats = 1;    // of the row being read
    long RowsLeft = 0;   // copies of the last row still to be given
    TWorkbookRow Row;
    std::size_t Column = 0; // of the cell being read, or the next one
    std::uint64_t CellsSeen = 0;
    std::uint64_t TextBytes = 0;

    // The cell being read.
    bool InCell = false;
    std::size_t CellRepeats = 1;
    std::string ValueType;
    std::string Value;
    std::string Formula;
    bool IsError = false;
    bool HasValue = false;
    int Paragraphs = 0;
    int NoteDepth = 0;
    bool InParagraph = false;
    TBoundedText Paragraph;
};

} // namespace zelk
