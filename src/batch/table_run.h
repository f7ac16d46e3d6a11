// Tables as data files: which names hold tables (text files and workbooks), and the run of one.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "batch/csv_rows.h"
#include "batch/result_sink.h"
#include "batch/run_progress.h"
#include "batch/table_columns.h"
#include "uncertainty/uncertainty_options.h"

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

/// Reads InFile, which must be open, as a table (TCsvRowReader into TTableSource) and writes the
/// whole report to OutFile (TReportSink, then `extraSinks`), closing both files on every path.
/// Returns the number of analyses written.
long RunTableFile(TCsvRowReader::TDelimiters delimiters, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks = {}, const TUncertaintyOptions& uncertainty = {}, TRunProgress* progress = nullptr);

/// Reads the workbook InName, whose InFile must be open, as a table (TWorkbookRowReader of the
/// sheet `options.Sheet` into TTableSource) and writes the whole report to OutFile as
/// RunTableFile does, closing both files on every path. Returns the number of analyses written.
long RunWorkbookFile(const TTableOptions& options, std::span<TResultSink* const> extraSinks = {},
                     const TUncertaintyOptions& uncertainty = {}, TRunProgress* progress = nullptr);

} // namespace zelk
