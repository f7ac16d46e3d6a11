// The data file reader: the header line of oxide names, then one analysis at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/text_in_file.h"
#include "thermo/analysis_values.h"
#include "thermo/oxide_table.h"

namespace zelk {

inline constexpr std::size_t OxideNameChars = 5;
/// The bytes of the header, from its first name to its line end: some hundred times what eleven
/// names take.
inline constexpr std::size_t MaxHeaderBytes = 16 * 1024;

/// Reads one header name from `f`: its first five characters, double quotes dropped. Names are
/// separated by blanks, tabs and commas; a name that ends the line, or is followed by one
/// separator and the line end, leaves the position at the start of the next line.
std::string ReadOxideToken(TTextInFile& f);

/// Makes `name` (at most five characters) a right-justified five-character name: "MgO" and
/// "MgO  " become "  MgO", an empty name five blanks.
void PadOxideName(std::string& name);

/// The slot (1 to 18) whose name equals `name`, with case; 18 when none does. Pads the name and
/// the name slots in place, so an empty name finds the first empty slot, 12.
std::int16_t FindOxideIndex(std::string& name, OxideArray<std::string>& names);

/// Reads the eleven header names from InFile into ColumnOxide 1 to 11. Blanks, tabs and commas
/// that are all that remain of the line after the eleventh name are passed over with its line
/// end; other text there is left as the first title line. Raises "Header line longer than
/// 16 KiB" (MaxHeaderBytes) at the header's line, and "Oxide list does not name "
/// and the missing names ("SiO2, FeO") when an oxide of the table is named by no column.
void ReadOxideHeader();

/// Reads one analysis from InFile: the title line into Title and, unless it is the end marker
/// (a title whose first character after the blanks is "*"), the eleven values into WtPct
/// through ColumnOxide and the twelfth into XAb. Returns true for the end marker. Raises
/// "Invalid numeric input" at the first value that is not a number.
bool ReadAnalysis();

} // namespace zelk
