// The shared strings of a workbook: the texts that string cells refer to by number.
#pragma once

#include <string>
#include <vector>

#include "xlsx/workbook_limits.h"
#include "xlsx/xlsx_archive.h"

namespace zelk {

/// Reads the shared strings part `part`, each string whole: its plain text, or the texts of
/// its rich-text runs one after the other. Phonetic guides (<rPh>) are not part of the text.
/// Raises "Workbook too large" beyond the limits of the part, the number of strings and the
/// length of one.
std::vector<std::string> ReadSharedStrings(const TXlsxArchive& archive, const std::string& part,
                                           const TWorkbookLimits& limits);

} // namespace zelk
