// Text for the places that must hold UTF-8 (the workbook's XML), from bytes that may not be.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk {

/// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or code points beyond
/// U+10FFFF).
bool IsUtf8(std::string_view bytes);

/// `bytes` unchanged when they are UTF-8; otherwise read as Latin-1 (each byte its own code
/// point), which is what an 8-bit title most likely is.
std::string Utf8FromTitle(std::string_view bytes);

/// Where to cut `bytes` to keep at most `max` of them: at `max`, or before the character that
/// crosses it when every byte up to and including that character is UTF-8, so that UTF-8
/// text is never split inside a character.
std::size_t Utf8CutAtOrBelow(std::string_view bytes, std::size_t max);

/// The number of code points of UTF-8 text: the characters a column must be wide enough for.
std::size_t Utf8Length(std::string_view text);

} // namespace zelk
