// The names of the files that a data file's run writes beside it, and the one check that none
// of them is the data file itself.
#pragma once

#include <string>

namespace zelk {

enum class TTableFormat { Csv, Workbook };
enum class TDiagramFormat { Png, Svg };

/// The report file's name for the data file `InName`: the first "." of the file-name part and
/// the three characters after it are removed, and ".out" is appended (RIM12.DAT, RIM12 and
/// RIM12.D give RIM12.out; RIM12.DATA gives RIM12A.out); a workbook's ending (.xlsx, .xlsm) is
/// removed whole, so RIM12.xlsx gives RIM12.out too. The directories are never looked at,
/// so the report always lands beside the data file. The name is never cut.
std::string MakeReportName(const std::string& InName);

/// The table's name for the data file `InName`: the report's name with ".results.csv" or
/// ".results.xlsx" in place of ".out" (RIM12.dat gives RIM12.results.csv).
std::string MakeTableName(const std::string& InName, TTableFormat format);

/// The diagram's name for the data file `InName`: the report's name with ".tp.svg" or
/// ".tp.png" in place of ".out" (RIM12.dat gives RIM12.tp.svg).
std::string MakeDiagramName(const std::string& InName, TDiagramFormat format);

/// The histogram's name likewise, with ".hist.svg" or ".hist.png" (RIM12.hist.svg).
std::string MakeHistogramName(const std::string& InName, TDiagramFormat format);

/// Whether an output written to `outputPath` would be the data file `InName`: the same name in
/// any case, or another name of the same file (a link).
bool OutputWouldReplaceDataFile(const std::string& outputPath, const std::string& InName);

/// Whether a data file's report would be the data file itself (an extension "out" in any case,
/// or a report name that is a link to the data file).
bool ReportWouldReplaceDataFile(const std::string& InName);

} // namespace zelk
