// What an analysis keeps of the line or cell that holds its title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "thermo/analysis_values.h"

namespace zelk {

/// How much of a title line to read to cut it as TitleOfLine does: a UTF-8 character that
/// crosses the 70th byte has at most three more.
inline constexpr std::size_t TitleBytesToRead = MaxTitleChars + 3;

/// The title that `line` gives: its bytes up to a carriage return, a line feed, a NUL or the
/// end-of-data byte 26, at most 70 of them (fewer when the 70th byte would split a character of
/// UTF-8 text), the leading blanks dropped. Every output then holds the same title: a NUL
/// would end it in some and not in others, and a line feed would break the report's layout.
std::string TitleOfLine(std::string_view line);

} // namespace zelk
