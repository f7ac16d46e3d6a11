// Which names are spreadsheets: the names alone, which the names of a run's outputs follow in
// every build, with tables or without.
#pragma once

#include <string>

namespace zelk {

/// Whether the file `name` is a workbook: the name ends in .xlsx or .xlsm, in any case.
bool IsWorkbookName(const std::string& name);

/// Whether the file `name` is an OpenDocument spreadsheet: the name ends in .ods, in any case.
bool IsOdsName(const std::string& name);

} // namespace zelk
