// Tables as data files: which names hold tables (text files and workbooks), and how they are read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tables/csv_rows.h"
#include "tables/spreadsheet_names.h"
#include "tables/table_columns.h"
#include "thermo/pressures.h"

namespace zelk {

/// The rows a table's source passed over that held something but none of an analysis's values
/// (a note, a caption): how many, and the first few of their numbers.
struct TSkippedRows {
    static constexpr std::size_t Shown = 5;
    long Count = 0;
    /// The rows' numbers as a spreadsheet shows them, at most Shown of them.
    std::vector<long> First;
};

/// How tables are read.
struct TTableOptions {
    /// Columns chosen by name for their fields, over the matching rules (zelk-run --map).
    TColumnChoices Columns;
    /// The sheet of a workbook to read, by its name as written; the first worksheet when empty
    /// (zelk-run --sheet).
    std::string Sheet = {};
    /// The pressure of every analysis whose row gives none, and the barometers to show
    /// (zelk-run --pressure, --barometer); they hold for a data file's run too.
    TPressureChoices Pressures = {};
    /// Where a table's run tells which rows it passed over without an analysis; not told
    /// when null.
    TSkippedRows* Skipped = nullptr;
};

/// The delimiters of the table in the file `name` when the name ends in .csv or .tsv, in any
/// case; nothing for any other name, which is a data file.
std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name);

/// Refuses a spreadsheet file that cannot be read, for a run to call before it writes
/// anything: by its name an old .xls or a binary .xlsb workbook and a Numbers spreadsheet,
/// and a workbook or .ods file that its reader refuses as a whole (no zip archive, no
/// workbook or spreadsheet in it, a pipe or a device) with what to do, read from the file open
/// as `descriptor`. Raises nothing for another name.
void RefuseUnreadableSpreadsheet(const std::string& name, int descriptor);

} // namespace zelk
