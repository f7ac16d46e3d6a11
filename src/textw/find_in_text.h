// The search routines of the text window's find and replace, on the text as 8-bit bytes.
//
// The window hands over its whole text as bytes with a carriage return and line feed between
// lines, and its selection start and length counted the same way; positions found are in the
// same count. Nothing here knows of Qt, so the routines are tested on byte strings directly.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelk {

enum class TSearchDirection { Down, Up };

/// The choices of a find or replace dialog; the replace dialog always searches down.
struct TSearchOptions {
    TSearchDirection Direction = TSearchDirection::Down;
    bool MatchCase = false;
    bool WholeWord = false;

    friend bool operator==(const TSearchOptions&, const TSearchOptions&) = default;
};

/// A set of byte values, one flag per value, so that membership is one look-up.
using TByteSet = std::array<bool, 256>;

/// The folded form of every byte value, indexed by the byte.
using TCaseMap = std::array<unsigned char, 256>;

namespace detail {
constexpr TByteSet MakeDelimiterSet() {
    TByteSet set{};
    for (int b = 0; b < 256; ++b) {
        const bool letterOrDigit =
            (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        set[b] = !letterOrDigit;
    }
    return set;
}
} // namespace detail

/// The bytes that separate words in whole-word matching: every value except the 62 ASCII letters
/// and digits. The underscore and every byte from 128 up separate words, accented letters too.
inline constexpr TByteSet DelimiterSet = detail::MakeDelimiterSet();

/// The upper case of an 8-bit character in Latin-1: a to z and the small letters from 0xE0 to
/// 0xFE (but the division sign 0xF7) become their capitals; every other byte stays as it is,
/// among them 0xB5, 0xDF and 0xFF, whose capitals lie outside 8 bits. This one conversion folds
/// case for the search and for the replace dialog's comparison alike.
constexpr unsigned char UpperCase8(unsigned char b) {
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<unsigned char>(b - 0x20);
    return b;
}

/// The table through which the search compares text bytes: the identity, upper-cased through
/// UpperCase8 unless case must match.
TCaseMap MakeCaseMap(bool MatchCase);

/// True when a and b have the same length and agree byte for byte after UpperCase8: the
/// comparison by which Replace decides whether the selection is the text searched for.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

/// The whole-word step of ScanTextBuffer: moves the scan position p in the direction given,
/// counting the positions left c down with every step, to the next word start. Down, it first
/// passes over the rest of the word in which p stands. Up, it goes back to the first character of
/// the word in which p stands, or of the nearest word before p; the start of the text counts as
/// a word boundary. Returns false when no word start is left within the c positions. c is tested
/// before every look at T, so T is never read outside the positions counted.
bool SkipToWordStart(const unsigned char* T, long& p, long& c, TSearchDirection Direction);

/// The position of the nearest match of P in the L bytes of T (T[L] must be 0) from the selection
/// that starts at S and is N bytes long: searching down, the first match that begins at or after
/// the selection's end; searching up, the last that ends at or before the selection's start. With
/// whole word on, a match must begin at a word start and be followed by a byte of DelimiterSet or
/// end the text. No wrap-around. Needs 1 <= P.size(), 0 <= S and S + N <= L.
std::optional<long> ScanTextBuffer(const unsigned char* T, long L, long S, long N,
                                   std::string_view P, const TSearchOptions& Options);

/// One search of the window's text: the position of the match of P from the selection (start
/// SelStart, length SelLength), or none for an empty P or an empty text. Text is the search's
/// work buffer, taken by value: a copy of the caller's bytes, or the caller's own string moved in
/// when it was built for this one search. std::string keeps a zero byte after its last
/// character, the end mark the scan relies on, and the buffer is released on every way out.
std::optional<long> FindInMemo(std::string Text, long SelStart, long SelLength, std::string_view P,
                               const TSearchOptions& Options);

} // namespace zelk
