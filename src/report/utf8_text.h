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

/// The number of code points of UTF-8 text: the characters a column must be wide enough for.
std::size_t Utf8Length(std::string_view text);

} // namespace zelk
