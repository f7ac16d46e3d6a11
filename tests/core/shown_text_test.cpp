// What was read, as messages quote it: cut after 60 characters, controls escaped, lists cut
// after 20 names.
#include "core/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::test {
namespace {

// Checks how text that was read is quoted in messages: single texts go through a table of inputs
// and expected forms, lists of names through direct comparisons. Both build their expected strings
// from the same mark, the three UTF-8 bytes of the ellipsis U+2026. The mark follows the 60 kept
// characters and is not counted among them.
const std::string Cut = "\xE2\x80\xA6";

// Repeats a whole piece, where the constructor std::string(n, c) repeats a single byte. A two-byte
// letter needs this: 60 times eAcute is 120 bytes but 60 characters.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(ShownText, CutsAfterSixtyCharactersAndEscapesControls) {
    struct Row {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::string a59(59, 'a'), a60(60, 'a');
    const std::string eAcute = "\xC3\xA9";
    const Row rows[] = {
        {"empty", "", ""},
        {"short", "41,07", "41,07"},
        {"59 characters", a59, a59},
        {"60 characters", a60, a60},
        {"61 characters", a60 + "b", a60 + Cut},
        {"far longer", std::string(200'000, 'x'), std::string(60, 'x') + Cut},
        // Characters, not bytes: 60 two-byte letters are whole, the 61st cut with its bytes.
        {"60 UTF-8 letters", Repeated(eAcute, 60), Repeated(eAcute, 60)},
        {"61st letter of two bytes", a59 + eAcute + eAcute, a59 + eAcute + Cut},
        {"line ends", "a\nb\rc\r\nd", "a\\nb\\rc\\r\\nd"},
        {"tab", "SiO2\tTiO2", "SiO2\\tTiO2"},
        {"terminal escape", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"UTF-8 control U+009B",
         "a\xC2\x9B"
         "2J",
         "a\\u009b2J"},
        {"8-bit control 0x9B",
         "a\x9B"
         "2J",
         "a\\x9b2J"},
        {"8-bit letter kept",
         "Lo\xEF"
         "c",
         "Lo\xEF"
         "c"},
        {"no-break space kept",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        // An escape counts as the one character it stands for.
        {"escapes within the count", std::string(60, '\n') + "x", Repeated("\\n", 60) + Cut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShownText(row.text), row.shown);
    }
}

TEST(ShownList, TwentyNamesThenHowManyMore) {
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i)
        names.push_back("S" + std::to_string(i));
    // S1 stands without a separator, so the loop can put one before each later name.
    std::string twenty = "S1";
    for (int i = 2; i <= 20; ++i)
        twenty += ", S" + std::to_string(i);
    EXPECT_EQ(ShownList({}), "");
    EXPECT_EQ(ShownList({"Sheet1"}), "Sheet1");
    EXPECT_EQ(ShownList(names), twenty);
    names.push_back("S21");
    EXPECT_EQ(ShownList(names), twenty + " and 1 more");
    // Keeps the 21 names and appends 99,979 more; of the 100,000 the first 20 are shown, which
    // leaves 99,980.
    names.resize(100'000, "more");
    EXPECT_EQ(ShownList(names), twenty + " and 99980 more");
    // Each name is escaped and cut on its own: the line end inside the first cannot start a new
    // line in a message, and the second keeps 60 of its 70 characters.
    EXPECT_EQ(ShownList({"Sheet1\nFILE:Sheet2!A1: forged", std::string(70, 'n')}),
              "Sheet1\\nFILE:Sheet2!A1: forged, " + std::string(60, 'n') + Cut);
}

} // namespace
} // namespace zelk::test
