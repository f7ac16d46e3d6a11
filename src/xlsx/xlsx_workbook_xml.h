// The structure of a workbook: its sheets in workbook order with the part of each, and its
// shared strings part, as xl/workbook.xml and its relationships give them.
#pragma once

#include <string>
#include <vector>

#include "xlsx/workbook_limits.h"
#include "xlsx/xlsx_archive.h"

namespace zelk {

inline constexpr const char* WorkbookPartName = "xl/workbook.xml";
inline constexpr const char* WorkbookRelationshipsPartName = "xl/_rels/workbook.xml.rels";

struct TSheetEntry {
    std::string Name;
    /// The sheet's part in the archive, for example "xl/worksheets/sheet1.xml".
    std::string Part;
    /// False for a chart sheet, a dialog sheet or a macro sheet, which hold no cells to read.
    bool IsWorksheet = false;
};

struct TWorkbookParts {
    std::vector<TSheetEntry> Sheets;
    /// Empty when the workbook has no shared strings.
    std::string SharedStringsPart;
};

/// Reads the workbook's structure. Refuses an archive without xl/workbook.xml as no workbook;
/// raises "is malformed" for a sheet without a name or without a relationship.
TWorkbookParts ReadWorkbookParts(const TXlsxArchive& archive, const TWorkbookLimits& limits);

} // namespace zelk
