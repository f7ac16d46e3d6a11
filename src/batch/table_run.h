// Tables as data files: which names hold tables, and the run of one.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "batch/csv_rows.h"
#include "batch/result_sink.h"
#include "batch/table_columns.h"

namespace zelk {

/// How tables are read.
struct TTableOptions {
    /// Columns chosen by name for their fields, over the matching rules (zelk-run --map).
    TColumnChoices Columns;
};

/// The delimiters of the table in the file `name` when the name ends in .csv or .tsv, in any
/// case; nothing for any other name, which is a data file.
std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name);

/// Reads InFile, which must be open, as a table (TCsvRowReader into TTableSource) and writes the
/// whole report to OutFile (TReportSink, then `extraSinks`), closing both files on every path.
/// Returns the number of analyses written.
long RunTableFile(TCsvRowReader::TDelimiters delimiters, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks = {});

} // namespace zelk
