// Titles for the workbook: UTF-8 passes, anything else is read as Latin-1.
#include "core/utf8_text.h"

#include <gtest/gtest.h>

namespace zelk {
namespace {

// Runs titles through the check for UTF-8, the conversion and the character count, then the cut at
// a byte limit through a table of its own. Text that fails the check is converted as a whole, each
// byte to the character of the same number: the single byte E9 becomes C3 A9. The result must pass
// the check in either case, and the count is in characters, so the five bytes of the converted
// "caf\xe9" count as 4.
TEST(Utf8FromTitle, KeepsUtf8AndConvertsLatin1) {
    struct {
        const char* name;
        std::string bytes;
        bool utf8;
        std::string text;
        std::size_t chars;
    } const rows[] = {
        {"ASCII", "amph 5264", true, "amph 5264", 9},
        {"empty", "", true, "", 0},
        {"UTF-8 two bytes", "caf\xc3\xa9", true, "caf\xc3\xa9", 4},
        {"UTF-8 three bytes", "\xe2\x80\x94", true, "\xe2\x80\x94", 1},
        {"UTF-8 four bytes", "\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80", 1},
        {"Latin-1", "caf\xe9", false, "caf\xc3\xa9", 4},
        {"Latin-1 degree sign", "900\xb0", false, "900\xc2\xb0", 4},
        {"cut sequence", "a\xc3", false, "a\xc3\x83", 2},
        {"overlong", "\xc0\xaf", false, "\xc3\x80\xc2\xaf", 2},
        {"surrogate", "\xed\xa0\x80", false, "\xc3\xad\xc2\xa0\xc2\x80", 3},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false, "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80", 4},
        {"stray continuation", "\x80", false, "\xc2\x80", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsUtf8(row.bytes), row.utf8);
        const std::string text = Utf8FromTitle(row.bytes);
        EXPECT_EQ(text, row.text);
        EXPECT_TRUE(IsUtf8(text));
        EXPECT_EQ(Utf8Length(text), row.chars);
    }
}

TEST(Utf8CutAtOrBelow, NeverSplitsACharacterOfUtf8Text) {
    struct {
        const char* name;
        std::string bytes;
        std::size_t cut;
    } const rows[] = {
        {"short enough", "ab\xc3", 3},
        {"ASCII", "abcd", 3},
        {"two bytes across", "ab\xc3\xa9", 2},
        {"two bytes within",
         "a\xc3\xa9"
         "d",
         3},
        {"four bytes across", "a\xf0\x9f\x98\x80", 1},
        {"8-bit text is cut where it is", "ab\xe9\xe9", 3},
        {"UTF-8 then 8-bit text", "\xc3\xa9\xe9\xe9", 3},
        {"the crossing sequence broken", "ab\xc3x", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The limit is 3 bytes. In "ab\xc3\xa9" the letter fills bytes 2 and 3, so a cut at 3
        // would split it and moves back to 2; a four-byte character starting at 1 moves it back to
        // 1. In "ab\xc3x" no whole sequence crosses the limit, so the cut stays at 3.
        EXPECT_EQ(Utf8CutAtOrBelow(row.bytes, 3), row.cut);
    }
}

} // namespace
} // namespace zelk
