// The batch run: one data file in, one report file out, and any other outputs beside it.
#pragma once

#include <span>
#include <string>

#include "batch/analysis_source.h"
#include "batch/result_sink.h"
#include "batch/table_run.h"

namespace zelk {

inline constexpr const char* ReportHeading1 = "Hornblende-plagioclase temperatures";
inline constexpr const char* ReportHeading2 = "from the equations in Quisteg & Sollat 1994";

/// Runs the data file `chosen` into its report file beside it: InName and OutName are set, the
/// data file is opened, then the report file created, and RunOpenFiles writes the report and
/// hands every analysis to `extraSinks` too. Returns the number of analyses written. A failure
/// is raised as a ZelkError; both files are then closed, with what was written before the
/// failure in the report.
long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks = {},
             const TTableOptions& table = {});

/// Reads InFile, open on the file InName, and writes the whole report to OutFile: as a table
/// (RunTableFile, read by `table`) when InName ends in .csv or .tsv, as a workbook's sheet
/// (RunWorkbookFile) when it ends in .xlsx or .xlsm, else as a data file (RunDataFile).
long RunOpenFiles(std::span<TResultSink* const> extraSinks = {}, const TTableOptions& table = {});

/// Runs the data file `chosen` into `sinks` alone, with no report file unless one of them writes
/// it: InName is set and the data file opened, then read as RunOpenFiles reads it (a table, a
/// workbook's sheet or a data file, by its name). Closes the data file on every path. Returns
/// the number of analyses.
long RunFileWithoutReport(const std::string& chosen, std::span<TResultSink* const> sinks,
                          const TTableOptions& table = {});

/// Reads InFile to its end marker and writes the whole report to OutFile (TDataFileSource into
/// TReportSink, then `extraSinks`), closing both files on every path. Returns the number of
/// analyses written.
long RunDataFile(std::span<TResultSink* const> extraSinks = {});

/// The run: sets up the oxide table, starts every sink, then for each analysis of `source`
/// computes it (ComputeAnalysis, and its ferric-iron range when some sink wants it) and puts
/// the record to every sink in their order, and finishes every sink. Returns the number of
/// analyses. On a failure every sink is abandoned and the failure raised: a failure of reading
/// with its place in the source, an arithmetic fault of computing or writing an analysis with
/// its title and title line, and a failure of an output as it is, without a place.
long RunAnalyses(TAnalysisSource& source, std::span<TResultSink* const> sinks);

} // namespace zelk
