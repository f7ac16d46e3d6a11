// The results table as CSV (RFC 4180): comma-separated fields, CR LF at the end of each row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text_out_file.h"
#include "report/results_row.h"

namespace zelk {

/// Appends the shortest text that reads back as the same double (std::to_chars), with a
/// decimal point whatever the locale.
void AppendShortestNumber(std::string& out, double value);

/// Appends `field` as one CSV field: unchanged, or in double quotes with its quotes doubled
/// when it holds a comma, a double quote, a carriage return or a line feed.
void AppendCsvField(std::string& out, std::string_view field);

/// Writes the header row: the names of `columns` (by their place in ResultColumns), then
/// `others`, the names of the input's other columns.
void WriteCsvHeader(TTextOutFile& out, const std::vector<std::string>& others = {},
                    const std::vector<int>& columns = AllResultColumns());

/// Appends one row with its line end: numbers as AppendShortestNumber gives them, flags as
/// "true" or "false", texts as AppendCsvField gives them, and nothing for an empty cell; then the
/// row's Others as texts. Only the cells of `columns` are written.
void AppendCsvRow(std::string& out, const TResultsRow& row,
                  const std::vector<int>& columns = AllResultColumns());

/// Writes the row that AppendCsvRow gives.
void WriteCsvRow(const TResultsRow& row, TTextOutFile& out,
                 const std::vector<int>& columns = AllResultColumns());

} // namespace zelk
