// The batch run: one data file in, one report file out, and any other outputs beside it.
#pragma once

#include <span>
#include <string>

#include "batch/analysis_source.h"
#include "batch/result_sink.h"
#include "batch/run_analyses.h"
#include "batch/run_progress.h"
#include "tables/table_files.h"
#include "uncertainty/uncertainty_options.h"

namespace zelk {

/// Runs the data file `chosen` into its report file beside it: InName and OutName are set, the
/// data file is opened, a spreadsheet that cannot be read refused (RefuseUnreadableSpreadsheet),
/// then every output of `extraSinks` opened (OpenOutputs) and only then the report file
/// created, and RunOpenFiles writes the report and hands every analysis to `extraSinks` too.
/// Returns the number of analyses written. A failure
/// is raised as a ZelkError; both files are then closed, with what was written before the
/// failure in the report. `uncertainty` and `progress` go to RunAnalyses.
long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks = {},
             const TTableOptions& table = {}, const TUncertaintyOptions& uncertainty = {},
             TRunProgress* progress = nullptr);

/// Reads InFile, open on the file InName, and writes the whole report to OutFile (TReportSink,
/// then `extraSinks`), closing both files on every path. The source is chosen by InName: a
/// table (TCsvRowReader into TTableSource, read by `table`) when it ends in .csv or .tsv, a
/// workbook's sheet (TWorkbookRowReader, from InFile's descriptor) when it ends in .xlsx or
/// .xlsm, a spreadsheet's table (TOdsRowReader, the same) when it ends in .ods, else the data
/// file to its end marker (TDataFileSource). Returns the number of analyses written. Raises
/// "Data file changed while it was read" when the data file's size or time of change differs
/// at the end from what it was at the start, and "Out of memory" when memory runs out.
long RunOpenFiles(std::span<TResultSink* const> extraSinks = {}, const TTableOptions& table = {},
                  const TUncertaintyOptions& uncertainty = {}, TRunProgress* progress = nullptr);

/// Runs the data file `chosen` into `sinks` alone, with no report file unless one of them writes
/// it: InName and OutName are set, the data file is opened, a spreadsheet that cannot be read
/// refused and the outputs opened as RunFile does it, then the file is read as RunOpenFiles
/// reads it (and refused in the same way when it changed meanwhile), drawing as `uncertainty`
/// says. Closes the data file on every path. Returns the number of analyses.
long RunFileWithoutReport(const std::string& chosen, std::span<TResultSink* const> sinks,
                          const TTableOptions& table = {},
                          const TUncertaintyOptions& uncertainty = {});

/// Opens the file of every output of `sinks` (TResultSink::Open), so that one that cannot be
/// made fails the run before anything is touched; on a failure every output opened is given
/// up and the failure raised.
void OpenOutputs(std::span<TResultSink* const> sinks);

} // namespace zelk
