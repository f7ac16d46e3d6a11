// The search routines of find and replace, on byte strings.
#include "textw/find_in_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelk::test {
namespace {

// The initialiser order is direction, match case, whole word. The empty one stands for down,
// ignoring case and taking a match inside a word: the rows below find "SIO2" for "sio2", and "SiO"
// inside "SiO2", with it.
constexpr TSearchOptions Down{};
constexpr TSearchOptions Up{TSearchDirection::Up};
constexpr TSearchOptions DownCase{TSearchDirection::Down, true};
constexpr TSearchOptions DownWord{TSearchDirection::Down, false, true};
constexpr TSearchOptions UpWord{TSearchDirection::Up, false, true};

// No offset in a text is negative, so -1 can stand for "not found" in the table.
constexpr long None = -1;

// The buffer is exactly L + 1 bytes, so that a read beyond its end zero shows under the
// address sanitizer.
long Scan(std::string_view text, long S, long N, std::string_view P, const TSearchOptions& o) {
    // The length passed on leaves out the end zero: "aaaa" becomes five bytes with a length of 4.
    std::vector<unsigned char> T(text.begin(), text.end());
    T.push_back(0);
    return ScanTextBuffer(T.data(), static_cast<long>(text.size()), S, N, P, o).value_or(None);
}

// One call of Scan and the offset it must give. In the down rows a match may begin at S + N or
// later: with S 0 and N 1 in "abcabc", "abc" is found at 3, not at 0. In the up rows it must end
// at S or before: S 5 passes the match that covers 3 to 5 and gives 0.
struct TScanRow {
    const char* name;
    std::string_view text;
    long S, N;
    std::string_view P;
    TSearchOptions options;
    long expected;
};

// Whole-word rows differ from plain ones in where the search begins, too. Going down, the word
// under the caret is passed even when the caret is on its first character: in "SiO2 x SiO2" from 0
// the answer is 7, where a plain search would give 0. An underscore or an accented letter ends a
// word, so "SiO" is a whole word in "SiO_2", while the digit in "SiO2" is part of the word.
const TScanRow ScanRows[] = {
    {"match at the very start, caret at 0", "SiO2 Al2O3", 0, 0, "SiO2", Down, 0},
    {"match that ends the text, down", "Al2O3 SiO2", 0, 0, "SiO2", Down, 6},
    {"match that ends the text is a word end", "Al2O3 SiO2", 0, 0, "SiO2", DownWord, 6},
    {"match at the very first character, up", "SiO2 Al2O3", 10, 0, "SiO2", Up, 0},
    {"aaaa: aa first at 0", "aaaa", 0, 0, "aa", Down, 0},
    {"aaaa: after the match at 0, aa at 2", "aaaa", 0, 2, "aa", Down, 2},
    {"aaaa: after the match at 2, none", "aaaa", 2, 2, "aa", Down, None},
    {"down starts at the selection's end", "abcabc", 0, 1, "abc", Down, 3},
    {"down: no room left after the caret", "abcab", 3, 0, "abc", Down, None},
    {"up: a match ending at the selection's start", "abcabc", 6, 0, "abc", Up, 3},
    {"up: a match ending after the selection's start is passed", "abcabc", 5, 0, "abc", Up, 0},
    {"up from a selected match finds the one before", "abc abc", 4, 3, "abc", Up, 0},
    {"up: no room before the selection's start", "abcabc", 2, 4, "abc", Up, None},
    {"lower case finds upper case", "x SIO2", 0, 0, "sio2", Down, 2},
    {"upper case finds lower case", "x sio2", 0, 0, "SIO2", Down, 2},
    {"mixed case folded, up", "x sIo2", 6, 0, "SiO2", Up, 2},
    {"match case takes only the exact bytes", "SIO2 sio2 SiO2", 0, 0, "SiO2", DownCase, 10},
    {"match case finds nothing that differs in case", "SIO2 sio2", 0, 0, "SiO2", DownCase, None},
    {"Latin-1 small letter finds its capital", "x \xC9t\xC9", 0, 0, "\xE9t\xE9", Down, 2},
    {"division sign is no small letter", "\xD7", 0, 0, "\xF7", Down, None},
    {"y with diaeresis stays itself", "\xDF\xFF", 0, 0, "\xFF", Down, 1},
    {"whole word between blanks", "Al2O3 SiO2 FeO", 0, 0, "SiO2", DownWord, 6},
    {"whole word: a digit after the match", "Al2O3 SiO2 FeO", 0, 0, "SiO", DownWord, None},
    {"whole word: a letter after the match", "Al2O3 SiOx FeO", 0, 0, "SiO", DownWord, None},
    {"not whole word: found inside the word", "Al2O3 SiO2 FeO", 0, 0, "SiO", Down, 6},
    {"whole word: an underscore after the match", "x SiO_2", 0, 0, "SiO", DownWord, 2},
    {"whole word: an underscore before the match", "x_SiO", 0, 0, "SiO", DownWord, 2},
    {"whole word: an accented letter after the match", "x SiO\xE9", 0, 0, "SiO", DownWord, 2},
    {"whole word: an accented letter before the match", "\xE9SiO", 4, 0, "SiO", UpWord, 1},
    {"whole word: a match inside a word is passed", "x aSiO SiO", 0, 0, "SiO", DownWord, 7},
    {"whole word across a line break", "FeO\r\nSiO2\r\n", 0, 0, "SiO2", DownWord, 5},
    {"whole word, caret on a word's first character", "SiO2 x SiO2", 0, 0, "SiO2", DownWord, 7},
    {"whole word, caret inside a word", "SiO2 x SiO2", 2, 0, "SiO2", DownWord, 7},
    {"whole word, caret on the last word's first character", "x SiO2", 2, 0, "SiO2", DownWord,
     None},
    {"whole word, first word of the text searched up", "SiO2 x", 6, 0, "SiO2", UpWord, 0},
    {"whole word, first word not matching, up", "SiO x", 5, 0, "SiO2", UpWord, None},
    {"whole word up from inside a word tries its start", "x SiO2", 5, 0, "SiO", UpWord, None},
    {"whole word up passes a match inside a word", "SiO2 xSiO2", 10, 0, "SiO2", UpWord, 0},
    {"whole word up steps back word by word", "SiO2 a SiO2x b", 14, 0, "SiO2", UpWord, 0},
    {"whole word up over delimiters alone", "  ,  ", 5, 0, "a", UpWord, None},
    {"whole word down over delimiters alone", "  ,  ", 0, 0, "a", DownWord, None},
};

TEST(ScanTextBuffer, Cases) {
    for (const TScanRow& row : ScanRows) {
        // Adds the row's name to a failure message, as the line number is the same for all rows.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Scan(row.text, row.S, row.N, row.P, row.options), row.expected);
    }
}

// The search ignores case here, so the search text has to be folded as well as the buffer. Scan
// hands on a view of P and not a copy, so folding in place would show in P afterwards.
TEST(ScanTextBuffer, FoldsACopyOfTheSearchText) {
    const std::string P = "sio2";
    EXPECT_EQ(Scan("SIO2", 0, 0, P, Down), 0);
    EXPECT_EQ(P, "sio2");
}

// The checks ask whether the optional holds a value, not whether the offset is zero; a match at 0
// would fail them too.
TEST(FindInMemo, NoSearchForAnEmptyTextOrSearchText) {
    EXPECT_FALSE(FindInMemo("SiO2", 0, 0, "", Down));
    EXPECT_FALSE(FindInMemo("", 0, 0, "SiO2", Down));
}

// Offsets count CR and LF as two bytes, so the second line begins at 6. Down from the selection 0
// to 4 finds it there, up from 6 finds the first line at 0, and down from the selected second line
// has just the last CR LF left.
TEST(FindInMemo, SearchesFromTheSelection) {
    const std::string text = "SiO2\r\nsio2\r\n";
    EXPECT_EQ(FindInMemo(text, 0, 4, "SIO2", Down), 6);
    EXPECT_EQ(FindInMemo(text, 6, 4, "SIO2", Up), 0);
    EXPECT_EQ(FindInMemo(std::string(text), 6, 4, "SIO2", Down), std::nullopt);
}

TEST(DelimiterSet, HoldsEverythingButAsciiLettersAndDigits) {
    int count = 0;
    for (bool member : DelimiterSet)
        count += member;
    // 256 byte values less 10 digits, 26 capitals and 26 small letters leave 194.
    EXPECT_EQ(count, 194);
    for (unsigned char b : {'0', '9', 'A', 'Z', 'a', 'z'})
        EXPECT_FALSE(DelimiterSet[b]) << b;
    // These include the neighbours of the three ranges: '/' and ':' around the digits, '@' and '['
    // around the capitals, '`' and '{' around the small letters. Zero is a member as well, so the
    // end zero of a buffer can close the last word.
    const int delimiters[] = {0,   ' ', '\t', '\r', '\n', '/',  ':',  '@', '[',
                              '_', '`', '{',  127,  128,  0xC9, 0xE9, 255};
    for (int b : delimiters)
        EXPECT_TRUE(DelimiterSet[b]) << b;
}

// Latin-1 capitals lie 0x20 below their small letters, as 0xE9 to 0xC9. The division sign 0xF7
// sits among the letters but must not become 0xD7, the multiplication sign. 0xFF and 0xB5 have
// capitals outside Latin-1 and 0xDF has no single-byte one there, so they map to themselves.
TEST(UpperCase8, FollowsLatin1WithinEightBits) {
    struct {
        unsigned char in, out;
    } rows[] = {{'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'`', '`'},   {'{', '{'},
                {'0', '0'},   {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0xF7, 0xF7},
                {0xFF, 0xFF}, {0xB5, 0xB5}, {0xDF, 0xDF}, {0xC9, 0xC9}, {0xD7, 0xD7}};
    for (const auto& row : rows)
        EXPECT_EQ(int(UpperCase8(row.in)), int(row.out)) << int(row.in);
}

TEST(MakeCaseMap, IdentityOnlyWhenCaseMatters) {
    const TCaseMap exact = MakeCaseMap(true);
    const TCaseMap folded = MakeCaseMap(false);
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(exact[b], b);
        EXPECT_EQ(folded[b], UpperCase8(static_cast<unsigned char>(b)));
    }
}

TEST(SameTextIgnoringCase, Cases) {
    struct {
        const char* name;
        std::string_view a, b;
        bool same;
    } rows[] = {
        {"equal", "SiO2", "SiO2", true},
        {"differs in case", "sio2", "SIO2", true},
        {"Latin-1 letters differ in case", "\xE9t\xE9", "\xC9T\xC9", true},
        {"sharp s has no capital here", "\xDF", "SS", false},
        {"differs in a letter", "SiO2", "SiO3", false},
        {"a prefix", "SiO", "SiO2", false},
        {"both empty", "", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both orders are tried, since a comparison that stops at the end of its first argument
        // would call "SiO" and "SiO2" the same one way round.
        EXPECT_EQ(SameTextIgnoringCase(row.a, row.b), row.same);
        EXPECT_EQ(SameTextIgnoringCase(row.b, row.a), row.same);
    }
}

} // namespace
} // namespace zelk::test
