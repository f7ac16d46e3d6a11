// A worksheet of an .xlsx or .xlsm workbook read a row at a time, within bounds that keep a
// crafted file from exhausting memory (TWorkbookLimits).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/cell_reference.h"
#include "xlsx/workbook_limits.h"
#include "xlsx/workbook_row.h"

namespace zelk {

/// Refuses the file open as `descriptor` as TWorkbookRows::OpenDescriptor does when it is no
/// workbook at all (no zip archive, an old .xls or an encrypted workbook, no xl/workbook.xml,
/// a pipe or a device), without reading its sheets. The descriptor stays the caller's.
void RefuseUnlessWorkbook(int descriptor);

/// The rows of one worksheet of a workbook. Every failure is an InOutError with a short text
/// of what is wrong: a file that is no workbook is refused with what to do ("Save the
/// workbook as .xlsx, .ods or .csv"), a bound passed gives "Workbook too large: " and which.
class TWorkbookRows {
public:
    TWorkbookRows();
    ~TWorkbookRows();
    TWorkbookRows(const TWorkbookRows&) = delete;
    TWorkbookRows& operator=(const TWorkbookRows&) = delete;

    /// Opens the workbook file `path` at the sheet named `sheet` (exactly, with case), or at
    /// its first worksheet in workbook order when `sheet` is empty, and reads its structure
    /// and shared strings. Raises the system's error for a file that cannot be opened ("File
    /// not found" and the like); refuses a file that is no zip archive, an old .xls or an
    /// encrypted workbook, and a zip archive without xl/workbook.xml; raises an error naming
    /// the workbook's sheets for a name it does not have.
    void Open(const std::string& path, const std::string& sheet = "",
              const TWorkbookLimits& limits = {});
    /// Opens the workbook file open as `descriptor` as Open opens a named file; the descriptor
    /// stays the caller's. Refuses a pipe or a device.
    void OpenDescriptor(int descriptor, const std::string& sheet = "",
                        const TWorkbookLimits& limits = {});
    /// Opens a copy of `bytes` as Open opens a file.
    void OpenBytes(std::string_view bytes, const std::string& sheet = "",
                   const TWorkbookLimits& limits = {});
    void Close();

    /// The names of the workbook's sheets in workbook order, chart sheets included.
    const std::vector<std::string>& SheetNames() const;
    /// The name of the sheet being read, for CellReference.
    const std::string& SheetName() const;

    /// Reads the sheet's next row, empty rows included, into `row`; false after the last row
    /// or when nothing is open. Rows the sheet leaves out are not given. Raises for a
    /// malformed sheet part and for a bound passed; the sheet then counts as ended.
    bool NextRow(TWorkbookRow& row);

private:
    struct TOpenWorkbook;
    void Start(const std::string& sheet, const TWorkbookLimits& limits);

    std::unique_ptr<TOpenWorkbook> Book;
};

} // namespace zelk
