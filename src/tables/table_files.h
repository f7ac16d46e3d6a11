// Tables as data files: which names hold tables (text files and workbooks), and how they are read.
#pragma once

#include <optional>
#include <string>

#include "tables/csv_rows.h"
#include "tables/table_columns.h"

namespace zelk {

/// How tables are read.
struct TTableOptions {
    /// Columns chosen by name for their fields, over the matching rules (zelk-run --map).
    TColumnChoices Columns;
    /// The sheet of a workbook to read, by its name as written; the first worksheet when empty
    /// (zelk-run --sheet).
    std::string Sheet = {};
};

/// The delimiters of the table in the file `name` when the name ends in .csv or .tsv, in any
/// case; nothing for any other name, which is a data file.
std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name);

/// Whether the file `name` is a workbook: the name ends in .xlsx or .xlsm, in any case.
bool IsWorkbookName(const std::string& name);

} // namespace zelk
