// Tables as data files: which names hold tables (text files and workbooks), and the run of one.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "batch/csv_rows.h"
#include "batch/result_sink.h"
#include "batch/table_columns.h"
#include "batch/table_source.h"

namespace zelk {

/// How tables are read.
struct TTableOptions {
    /// Columns chosen by name for their fields, over the matching rules (zelk-run --map).
    TColumnChoices Columns;
    /// The sheet of a workbook to read, by its name as written; the first worksheet when empty
    /// (zelk-run --sheet).
    std::string Sheet = {};
    /// Where a table's run tells which rows it passed over without an analysis; not told
    /// when null.
    TSkippedRows* Skipped = nullptr;
};

/// The delimiters of the table in the file `name` when the name ends in .csv or .tsv, in any
/// case; nothing for any other name, which is a data file.
std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name);

/// Whether the file `name` is a workbook: the name ends in .xlsx or .xlsm, in any case.
bool IsWorkbookName(const std::string& name);

/// Whether the file `name` is an OpenDocument spreadsheet: the name ends in .ods, in any case.
bool IsOdsName(const std::string& name);

/// Refuses a spreadsheet file that cannot be read, for a run to call before it writes
/// anything: by its name an old .xls or a binary .xlsb workbook and a Numbers spreadsheet,
/// and a workbook or .ods file that its reader refuses as a whole (no zip archive, no
/// workbook or spreadsheet in it) with what to do. Raises nothing for another name.
void RefuseUnreadableSpreadsheet(const std::string& name);

/// Reads InFile, which must be open, as a table (TCsvRowReader into TTableSource) and writes the
/// whole report to OutFile (TReportSink, then `extraSinks`), closing both files on every path.
/// Returns the number of analyses written.
long RunTableFile(TCsvRowReader::TDelimiters delimiters, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks = {});

/// Reads the workbook InName, whose InFile must be open, as a table (TWorkbookRowReader of the
/// sheet `options.Sheet` into TTableSource) and writes the whole report to OutFile as
/// RunTableFile does, closing both files on every path. Returns the number of analyses written.
long RunWorkbookFile(const TTableOptions& options, std::span<TResultSink* const> extraSinks = {});

/// Reads the spreadsheet InName, whose InFile must be open, as a table (TOdsRowReader of the
/// table `options.Sheet` into TTableSource) and writes the whole report to OutFile as
/// RunWorkbookFile does. Returns the number of analyses written.
long RunOdsFile(const TTableOptions& options, std::span<TResultSink* const> extraSinks = {});

} // namespace zelk
