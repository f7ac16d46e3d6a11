// The name of the report file that a data file's run writes.
#pragma once

#include <string>

namespace zelk {

/// The report file's name for the data file `InName`: the first "." of the file-name part and
/// the three characters after it are removed, and ".out" is appended (RIM12.DAT, RIM12 and
/// RIM12.D give RIM12.out; RIM12.DATA gives RIM12A.out); a workbook's ending (.xlsx, .xlsm) is
/// removed whole, so RIM12.xlsx gives RIM12.out too. The directories are never looked at,
/// so the report always lands beside the data file. The name is never cut.
std::string MakeReportName(const std::string& InName);

/// Whether a data file's report would be the data file itself (an extension "out" in any case).
bool ReportWouldReplaceDataFile(const std::string& InName);

/// Whether two names are the same, letters compared without regard to case.
bool SameNameInAnyCase(const std::string& a, const std::string& b);

} // namespace zelk
