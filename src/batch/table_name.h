// The names of the results tables that a run writes beside its report.
#pragma once

#include <string>

namespace zelk {

enum class TTableFormat { Csv, Workbook };

inline constexpr const char* TableWouldReplaceDataFileText =
    "Results table would replace the data file";

/// The table's name for the data file `InName`: the report's name (MakeReportName) with
/// ".results.csv" or ".results.xlsx" in place of ".out" (RIM12.dat gives RIM12.results.csv).
std::string MakeTableName(const std::string& InName, TTableFormat format);

/// Whether a table written to `tablePath` would be the data file `InName`: the same name in
/// any case, as for the report, or another name of the same file (a link).
bool TableWouldReplaceDataFile(const std::string& tablePath, const std::string& InName);

} // namespace zelk
