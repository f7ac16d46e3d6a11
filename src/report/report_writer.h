// The report file: its headings, and the block of one analysis.
#pragma once

#include <cstdint>
#include <string>

#include "core/text_out_file.h"
#include "thermo/analysis_values.h"
#include "thermo/oxide_table.h"

namespace zelk {

/// The two lines that open every report.
inline constexpr const char* ReportHeading1 = "Hornblende-plagioclase temperatures";
inline constexpr const char* ReportHeading2 = "from the equations in Quisteg & Sollat 1994";

/// Writes the block of the current analysis at the end of `OutFile`: three empty lines, the
/// title, the oxide, weight-percent and cation lines of oxides 1 to `n`, X(ab), the warnings
/// when there are any, and the temperatures of both thermometers at 0, 5, 10 and 15 kbar, or
/// asterisks for a thermometer whose flag is set. Reads the title, names, X(ab), warnings, flags
/// and temperatures from OxideTable and Analysis.
///
/// Raises an ArithmeticError ("Invalid floating point operation") before anything of the block
/// is written when a temperature to be shown has no 32-bit integer value, and the InOutError of
/// the file when writing fails.
void WriteReport(const OxideArray<double>& WtPct, const OxideArray<double>& Cats, std::int16_t n,
                 TTextOutFile& OutFile);

/// Writes the block of the computed analysis `result` as the one above writes the record's:
/// its title, X(ab), computed wt% and cations of the eleven oxides, warnings, flags and
/// temperatures; the oxide names come from OxideTable.
void WriteReport(const TAnalysisResult& result, TTextOutFile& OutFile);

/// The block that WriteReport writes for `result`, appended to `block`; raises its
/// ArithmeticError with `block` as far as it got. For a writer that keeps one buffer for all
/// its blocks.
void AppendReport(std::string& block, const TAnalysisResult& result);

/// A temperature rounded to the nearest whole degree, a half going to the even one. Raises the
/// invalid-operation error for a value that is not finite or whose rounding leaves the 32-bit
/// range.
std::int32_t RoundTemperature(double t);

} // namespace zelk
