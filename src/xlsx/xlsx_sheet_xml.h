// A worksheet part read a row at a time, as its XML is inflated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xlsx/workbook_limits.h"
#include "xlsx/workbook_row.h"
#include "xlsx/xlsx_xml.h"

namespace zelk {

/// The rows of <sheetData>: rows and cells placed by their references ("F12"); a row or cell
/// without one follows the one before it. Holds one row at a time.
class TSheetXml : public TXmlPartReader {
public:
    /// Reads `part`, looking string cells up in `sharedStrings`; both must outlive the reader.
    TSheetXml(TXlsxPart& part, const std::vector<std::string>& sharedStrings,
              const TWorkbookLimits& limits);

    /// Reads the next row of the sheet into `row`; false after the last. Raises "is malformed"
    /// for references that are none or go backwards and for unknown cell types or shared
    /// strings, and "Workbook too large" past the limits and past column XFD or row 1048576.
    bool NextRow(TWorkbookRow& row);

protected:
    void StartElement(std::string_view name, const TXmlAttributes& attributes) override;
    void EndElement(std::string_view name) override;
    void Text(std::string_view text) override;

private:
    void StartRow(const TXmlAttributes& attributes);
    void StartCell(const TXmlAttributes& attributes);
    void EndCell();
    /// The kind and text of the cell just read, from its type, value, formula and inline text.
    TWorkbookCell CellRead();
    std::string CellName() const;

    const std::vector<std::string>& SharedStrings;
    const TWorkbookLimits& Limits;

    TWorkbookRow Row;
    bool InSheetData = false;
    bool InRow = false;
    long LastRow = 0;
    std::size_t NextColumn = 0;
    std::uint64_t CellsSeen = 0;
    std::uint64_t TextBytes = 0;

    // The cell being read.
    bool InCell = false;
    std::size_t Column = 0;
    std::string Type;
    bool HasValue = false;
    bool HasFormula = false;
    bool HasInline = false;
    bool InInline = false;
    int PhoneticDepth = 0;
    TBoundedText Value;
    TBoundedText Formula;
    TBoundedText InlineText;
    /// Where the text of the element being read goes, if anywhere.
    TBoundedText* Collecting = nullptr;
};

} // namespace zelk
