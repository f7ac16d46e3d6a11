// The fields of the report: text, asterisks, integers and fixed-point reals, right-justified.
//
// Every routine appends to a byte buffer, so a whole block is built without a stream. A field of
// width w gets blanks on the left up to w characters; a longer text is written whole and the field
// widens. Nothing is ever cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk {

/// Appends `text` unchanged, right-justified in a field of `width`.
void AppendText(std::string& out, std::string_view text, int width);

/// Appends `width` - 1 blanks and "*": the mark of a withheld value.
void AppendAsterisk(std::string& out, int width);

/// Appends "-" for a negative number and its decimal digits without leading zeros.
void AppendInteger(std::string& out, std::int64_t value, int width);

/// Appends `value` fixed-point with `decimals` decimals (no decimal point when it is 0).
///
/// The magnitude is taken to 18 significant digits of its exact binary value (ties to even),
/// then rounded to `decimals` decimals with a half going away from zero; digits beyond the 18th
/// are written as "0". Every negative value, negative zero included, gets "-". A magnitude of
/// 10^36 or more is written in the 26-character exponent form " d.ddddddddddddddddddE+dddd"
/// ("-" in place of the blank when negative); NaN is "NAN", the infinities "INF" and "-INF".
void AppendFixed(std::string& out, double value, int width, int decimals);

/// The same text as AppendFixed, always by way of the 18 significant digits. AppendFixed takes a
/// shorter route for the common values; this one is there to check it against.
void AppendFixedExact(std::string& out, double value, int width, int decimals);

} // namespace zelk
