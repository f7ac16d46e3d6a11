// The number rule on its own: the same double, or the same error, as the data file reader gives
// for the same text, and no place of its own.
#include "core/number_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/error_texts.h"
#include "core/text_in_file.h"
#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk::test {
namespace {

// One text of each branch of the rule; the reader's own table holds the rest.
const char* const Texts[] = {
    "41.07",  "-0.00",   "+3",    ".",  "-.",  "1.5E-2", "0.1",
    "1e-400", "-1e-400", "41,07", "1e", "nan", "1e400",  "-1e99999999999999999999",
};

TEST(ReadNumberText, GivesWhatTheDataFileReaderGives) {
    for (const char* text : Texts) {
        SCOPED_TRACE(text);
        TTextInFile f;
        f.OpenBytes(std::string(text) + "\r\n");
        double fromFile = 0, fromText = 0;
        std::string fileError, textError;
        try {
            fromFile = f.ReadNumber();
        } catch (const ZelkError& e) {
            fileError = e.Text() + " / " + e.Offending;
        }
        try {
            fromText = ReadNumberText(text);
        } catch (const ZelkError& e) {
            textError = e.Text() + " / " + e.Offending;
            EXPECT_EQ(e.Line, 0);
        }
        EXPECT_EQ(textError, fileError);
        // Bit for bit: a negative zero stays negative.
        EXPECT_EQ(std::signbit(fromText), std::signbit(fromFile));
        EXPECT_EQ(fromText, fromFile);
    }
}

// The text is quoted as read, cut short after 60 characters: a cell may hold anything.
TEST(ReadNumberText, ErrorsQuoteTheTextCutShort) {
    struct Row {
        const char* name;
        std::string text;
        const char* error;
        std::string shown;
    };
    const std::string sixty(60, '1');
    const Row rows[] = {
        {"empty", "", InvalidNumericInputText, ""},
        {"blank inside", "41 07", InvalidNumericInputText, "41 07"},
        {"sixty characters", sixty + "x", InvalidNumericInputText, sixty + "\xE2\x80\xA6"},
        {"longer than the reader takes", std::string(70, '1') + "x", InvalidNumericInputText,
         sixty + "\xE2\x80\xA6"},
        {"overflow", "1" + std::string(400, '0'), OverflowText,
         "1" + std::string(59, '0') + "\xE2\x80\xA6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<ZelkError> e;
        if (row.error == OverflowText)
            e = EXPECT_RAISES(ArithmeticError, ReadNumberText(row.text), row.error);
        else
            e = EXPECT_RAISES(InOutError, ReadNumberText(row.text), row.error);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->HasOffending);
        EXPECT_EQ(e->Offending, row.shown);
        EXPECT_EQ(e->Line, 0);
    }
    EXPECT_EQ(ReadNumberText(std::string(70, '1')), std::stod(std::string(70, '1')));
}

} // namespace
} // namespace zelk::test
