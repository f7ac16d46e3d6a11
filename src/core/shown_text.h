// What was read, as a message quotes it: a file may hold anything there, so a message shows
// a short, printable stretch of it and cannot be made to hold lines or terminal commands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

inline constexpr std::size_t MaxShownChars = 60;
inline constexpr std::size_t MaxShownNames = 20;

/// `text` cut after its first 60 characters with "…", each control character shown escaped:
/// "\n", "\r" and "\t", the others as "\x1b", and those of UTF-8 (U+0080 to U+009F) as
/// "\u009b". A character is a UTF-8 sequence or a byte that begins none.
std::string ShownText(std::string_view text);

/// The names separated by ", ", each as ShownText shows it: at most 20, then " and N more".
std::string ShownList(const std::vector<std::string>& names);

} // namespace zelk
