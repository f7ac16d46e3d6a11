// A table of an OpenDocument spreadsheet (.ods) read a row at a time, within the bounds of a
// workbook's reader (TWorkbookLimits), on the same zip and XML layers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/workbook_limits.h"
#include "xlsx/workbook_row.h"

namespace zelk {

/// The rows of one table (sheet) of a spreadsheet. Every failure is an InOutError with a short
/// text of what is wrong, as for a workbook.
class TOdsRows {
public:
    TOdsRows();
    ~TOdsRows();
    TOdsRows(const TOdsRows&) = delete;
    TOdsRows& operator=(const TOdsRows&) = delete;

    /// Opens the spreadsheet file `path` at the table named `sheet` (exactly, with case), or at
    /// its first table when `sheet` is empty. Raises the system's error for a file that cannot
    /// be opened; refuses a file that is no zip archive, a zip archive without content.xml and
    /// an OpenDocument file of another kind with what to do.
    void Open(const std::string& path, const std::string& sheet = "",
              const TWorkbookLimits& limits = {});
    /// Opens the spreadsheet file open as `descriptor` as Open opens a named file; the
    /// descriptor stays the caller's. Refuses a pipe or a device.
    void OpenDescriptor(int descriptor, const std::string& sheet = "",
                        const TWorkbookLimits& limits = {});
    /// Opens a copy of `bytes` as Open opens a file.
    void OpenBytes(std::string_view bytes, const std::string& sheet = "",
                   const TWorkbookLimits& limits = {});
    void Close();

    /// The next row of the table that holds a value, as TOdsContentXml gives it; false after
    /// the last or when nothing is open. Raises the errors of the content part, a table name
    /// that the spreadsheet does not have among them; the table then counts as ended.
    bool NextRow(TWorkbookRow& row);
    /// The name of the table being read; known once NextRow has given a row.
    const std::string& SheetName() const;
    /// The names of all the spreadsheet's tables in its order. Reads the content part again
    /// from the start, so it is for messages rather than for every row.
    std::vector<std::string> SheetNames() const;

private:
    struct TOpenSpreadsheet;
    void Start(const std::string& sheet, const TWorkbookLimits& limits);
    /// Reads the content part again from its start with the parser, to the row after those given.
    void ReadByParser();

    std::unique_ptr<TOpenSpreadsheet> Book;
};

} // namespace zelk
