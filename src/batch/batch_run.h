// The batch run: one data file in, one report file out.
#pragma once

#include <string>

namespace zelk {

inline constexpr const char* ReportHeading1 = "Hornblende-plagioclase temperatures";
inline constexpr const char* ReportHeading2 = "from the equations in Quisteg & Sollat 1994";

/// Runs the data file `chosen` into its report file beside it: InName and OutName are set, the
/// data file is opened, then the report file created, and RunDataFile writes the report.
/// Returns the number of analyses written. A failure is raised as a ZelkError carrying the
/// place (the data file's line, the analysis's title for a failure of its computation); both
/// files are then closed, with what was written before the failure in the report.
long RunFile(const std::string& chosen);

/// Reads InFile to its end marker and writes the whole report to OutFile, closing both.
/// Returns the number of analyses written.
long RunDataFile();

} // namespace zelk
