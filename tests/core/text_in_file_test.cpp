// The input side of the text-file layer: line ends, the end of the data, numbers and files.
#include "core/text_in_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "thermo/checked_math.h"

namespace zelk::test {
namespace {

// Feeds bytes from memory or from temporary files to a TTextInFile and checks what comes out,
// where the reader then stands and which errors it raises. ReadLine stops before a line end and
// NextLine passes it, so whole lines are read by calling the two in turn; ReadNumber crosses line
// ends by itself. The line count starts at 1 with each opening and moves with whichever call
// passes a line end. At the end of the data the reads raise nothing: characters come as
// EndOfDataChar, numbers as 0.
TEST(TextInFile, LineEndsOfEveryKindEndALineAndCountOnce) {
    struct Row {
        const char* name;
        const char* bytes;
    };
    // All rows hold the same four lines, ab, cd, an empty one and ef, so one sequence of checks
    // fits them. In the mixed row the bytes after cd are two line ends: CR LF as one, then a lone
    // CR that ends the empty line.
    const Row rows[] = {
        {"CR LF", "ab\r\ncd\r\n\r\nef"},
        {"CR alone", "ab\rcd\r\ref"},
        {"LF alone", "ab\ncd\n\nef"},
        {"mixed", "ab\ncd\r\n\ref"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextInFile f;
        f.OpenBytes(row.bytes);
        EXPECT_EQ(f.ReadLine(70), "ab");
        EXPECT_TRUE(f.AtLineEnd());
        f.NextLine();
        EXPECT_EQ(f.LineNumber(), 2);
        EXPECT_EQ(f.ReadLine(70), "cd");
        f.NextLine();
        EXPECT_EQ(f.ReadLine(70), "");
        f.NextLine();
        EXPECT_EQ(f.LineNumber(), 4);
        EXPECT_EQ(f.ReadLine(70), "ef");
        EXPECT_TRUE(f.AtLineEnd());
        // The last line has no line end of its own; the end of the data serves as one for
        // AtLineEnd, but there is no character to read.
        EXPECT_EQ(f.ReadChar(), EndOfDataChar);
    }
}

TEST(TextInFile, LineFeedAfterACarriageReturnReadAsACharacterIsNoLineEnd) {
    // A carriage return taken by ReadChar leaves its line feed an ordinary character, so a
    // file with CR LF line ends reads byte for byte as it always did.
    TTextInFile f;
    f.OpenBytes("\r\nx\n");
    EXPECT_EQ(f.ReadChar(), '\r');
    // The carriage return alone has moved the count to 2. Its line feed must not move it again,
    // which is why the count is still 2 after the next ReadChar.
    EXPECT_EQ(f.LineNumber(), 2);
    EXPECT_FALSE(f.AtLineEnd());
    EXPECT_EQ(f.ReadChar(), '\n');
    EXPECT_EQ(f.LineNumber(), 2);
    EXPECT_EQ(f.ReadChar(), 'x');
    EXPECT_TRUE(f.AtLineEnd());
}

TEST(TextInFile, ReadLineAfterACarriageReturnReadAsACharacterTakesItsLineFeed) {
    // The chunk size decides which bytes arrive together. Read two at a time, the first CR LF
    // comes in one piece, while the one after cd is split: the CR comes with the d, its LF with
    // the next line feed.
    for (std::size_t chunk : {std::size_t(1), std::size_t(2), TTextInFile::DefaultChunkSize}) {
        SCOPED_TRACE(chunk);
        TempDir dir;
        TTextInFile f(chunk);
        f.Open(dir.Write("cr.dat", "\r\nab\ncd\r\n\n"));
        EXPECT_EQ(f.ReadChar(), '\r');
        // The line feed left over from ReadChar is an ordinary character here, so it opens the
        // line instead of ending it; the line feed after b is the end.
        EXPECT_EQ(f.ReadLine(70), "\nab");
        EXPECT_EQ(f.LineNumber(), 2);
        EXPECT_TRUE(f.AtLineEnd());
        f.NextLine();
        EXPECT_EQ(f.ReadLine(70), "cd");
        f.NextLine();
        EXPECT_EQ(f.ReadLine(70), ""); // a line feed after a line end is a line of its own
        EXPECT_EQ(f.LineNumber(), 4);
    }
}

TEST(TextInFile, ByteTwentySixEndsTheData) {
    TTextInFile f;
    f.OpenBytes(std::string("12 \x1a 13\r\n", 9));
    EXPECT_EQ(f.ReadNumber(), 12);
    // Byte 26 comes before the 13, so that number is never reached and the read gives 0 as at any
    // end of the data.
    EXPECT_EQ(f.ReadNumber(), 0);
    EXPECT_TRUE(f.AtLineEnd());
    EXPECT_TRUE(f.OnlyBlanksRemain());
    EXPECT_EQ(f.ReadChar(), EndOfDataChar);
    EXPECT_EQ(f.ReadChar(), EndOfDataChar);
}

TEST(TextInFile, ByteOrderMarkAtTheStartIsSkipped) {
    TTextInFile f;
    f.OpenBytes("\xEF\xBB\xBFSiO2\r\n\xEF\xBB\xBF");
    EXPECT_EQ(f.ReadLine(70), "SiO2");
    f.NextLine();
    EXPECT_EQ(f.ReadLine(70), "\xEF\xBB\xBF");
}

TEST(TextInFile, ReadLineKeepsTheRestForTheNextRead) {
    TTextInFile f;
    f.OpenBytes("abcdef\r\ngh");
    // The argument is the most characters to take. Four of six are taken, and the next call goes
    // on within the same line, so NextLine is due only after "ef".
    EXPECT_EQ(f.ReadLine(4), "abcd");
    EXPECT_EQ(f.ReadLine(70), "ef");
    f.NextLine();
    EXPECT_EQ(f.ReadLine(70), "gh");
}

TEST(TextInFile, NumberTexts) {
    struct Row {
        const char* name;
        const char* text;
        double value;      // when error is null
        const char* error; // the error's text, or null
        bool arithmetic;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Texts too small for a double give 0, texts too large raise an ArithmeticError, and malformed
    // ones an InOutError. The largest double is about 1.79769313486231571e308 and texts round to
    // it up to about 1.79769313486231581e308, so the one ending in 57 is read and the one ending
    // in 59 overflows.
    const Row rows[] = {
        {"integer", "12", 12, nullptr, false},
        {"point at the end", "12.", 12, nullptr, false},
        {"point at the start", ".5", 0.5, nullptr, false},
        {"exponent", "1.5E-2", 0.015, nullptr, false},
        {"plus sign", "+3", 3, nullptr, false},
        {"point alone", ".", 0, nullptr, false},
        {"minus and exponent sign", "-2.5e+1", -25, nullptr, false},
        {"point then exponent", "5.e3", 5000, nullptr, false},
        {"no digits but an exponent", ".e3", 0, nullptr, false},
        {"correctly rounded", "0.1", 0.1, nullptr, false},
        {"largest double", "1.7976931348623157e308", std::numeric_limits<double>::max(), nullptr,
         false},
        {"smallest double", "4.9406564584124654e-324", tiny, nullptr, false},
        {"underflow to zero", "1e-400", 0, nullptr, false},
        {"huge negative exponent", "1e-99999999999999999999", 0, nullptr, false},
        {"zero with a huge exponent", "0e99999999999999999999", 0, nullptr, false},
        {"sign alone", "-", 0, InvalidNumericInputText, false},
        {"exponent without digits", "1e", 0, InvalidNumericInputText, false},
        {"exponent sign without digits", "1e+", 0, InvalidNumericInputText, false},
        {"decimal comma", "41,07", 0, InvalidNumericInputText, false},
        {"comma attached", "41.07,", 0, InvalidNumericInputText, false},
        {"word attached", "0.37rim", 0, InvalidNumericInputText, false},
        {"two points", "1.2.3", 0, InvalidNumericInputText, false},
        {"two signs", "--1", 0, InvalidNumericInputText, false},
        {"exponent alone", "e5", 0, InvalidNumericInputText, false},
        {"infinity", "inf", 0, InvalidNumericInputText, false},
        {"not a number", "nan", 0, InvalidNumericInputText, false},
        {"hexadecimal", "0x10", 0, InvalidNumericInputText, false},
        {"non-ASCII byte",
         "1\xB7"
         "5",
         0, InvalidNumericInputText, false},
        {"overflow", "1e400", 0, OverflowText, true},
        {"negative overflow", "-1e400", 0, OverflowText, true},
        {"just above the largest", "1.7976931348623159e308", 0, OverflowText, true},
        {"huge exponent", "1e99999999999999999999", 0, OverflowText, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextInFile f;
        f.OpenBytes(std::string("\r\n \t") + row.text + " \r\n");
        if (row.error == nullptr) {
            EXPECT_EQ(f.ReadNumber(), row.value);
            continue;
        }
        std::optional<ZelkError> e;
        // The exception type is written out as a macro argument, so the row's flag has to choose
        // between two calls.
        if (row.arithmetic)
            e = EXPECT_RAISES(ArithmeticError, f.ReadNumber(), row.error);
        else
            e = EXPECT_RAISES(InOutError, f.ReadNumber(), row.error);
        // An empty optional must not be dereferenced, so the details are compared only when an
        // error was handed back.
        if (e) {
            EXPECT_EQ(e->Line, 2);
            EXPECT_TRUE(e->HasOffending);
            EXPECT_EQ(e->Offending, row.text);
        }
    }
}

TEST(TextInFile, NumberCrossesLineEndsAndControlCharacters) {
    TTextInFile f;
    // The explicit length carries the string past its embedded NUL; 13 takes the 12 bytes written
    // here and the literal's closing NUL. The 8 is a literal of its own because directly after
    // \x05 it would be read as another digit of the escape.
    f.OpenBytes(std::string("\r\n\n\r\x01\x1f\x00 \t7\x05"
                            "8",
                            13));
    EXPECT_EQ(f.ReadNumber(), 7);
    EXPECT_EQ(f.LineNumber(), 4);
    EXPECT_EQ(f.ReadNumber(), 8);
    EXPECT_EQ(f.ReadNumber(), 0); // the end of the data
}

TEST(TextInFile, NumberTakesAtMostSixtyFourCharacters) {
    TTextInFile f;
    // No separator follows the 64 ones: the limit alone ends the first number, and the next read
    // starts at the 65th character.
    f.OpenBytes(std::string(64, '1') + "234");
    EXPECT_EQ(f.ReadNumber(), std::stod(std::string(64, '1')));
    EXPECT_EQ(f.ReadNumber(), 234);
}

TEST(TextInFile, SkipLineOfPassesOverOnlyTheGivenCharacters) {
    struct Row {
        const char* name;
        const char* bytes;
        bool skipped;
        const char* next; // the line read afterwards
    };
    const Row rows[] = {
        {"blanks tabs commas", " \t, \r\nnext", true, "next"},
        {"nothing before the line end", "\nnext", true, "next"},
        {"at the end of the data", "  ", true, ""},
        {"other text", " , x\r\nnext", false, " , x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextInFile f;
        f.OpenBytes(row.bytes);
        EXPECT_EQ(f.SkipLineOf(" \t,"), row.skipped);
        // When the line was skipped, its line end went with it, so no NextLine is needed here.
        // When it was not, nothing was taken: " , x" comes back from its first blank.
        EXPECT_EQ(f.ReadLine(70), row.next);
    }
}

TEST(TextInFile, OnlyBlanksRemainMovesNothing) {
    struct Row {
        const char* name;
        const char* bytes;
        bool blanks;
    };
    // The form feed in the last row counts as text here, although ReadNumber crosses control
    // characters such as \x01.
    const Row rows[] = {
        {"nothing", "", true},
        {"blanks tabs line ends", " \t\r\n\n\r  ", true},
        {"a character at the end", " \r\n \r\n*", false},
        {"another control character", " \x0c", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextInFile f;
        f.OpenBytes(row.bytes);
        EXPECT_EQ(f.OnlyBlanksRemain(), row.blanks);
        EXPECT_EQ(f.LineNumber(), 1);
        // A first byte of 0 is the terminator of the empty row, for which the end of the data is
        // expected. For the other rows, getting the first byte shows that the look ahead consumed
        // nothing.
        EXPECT_EQ(f.ReadChar(), row.bytes[0] == 0 ? EndOfDataChar : row.bytes[0]);
    }
}

// A file of blanks cannot fill memory: past the look-ahead they count as data still to read.
TEST(TextInFile, OnlyBlanksRemainLooksAheadWithinItsBound) {
    for (const std::size_t blanks : {TTextInFile::MaxLookAhead, TTextInFile::MaxLookAhead + 1}) {
        SCOPED_TRACE(blanks);
        TTextInFile f(4096);
        f.OpenBytes(std::string(blanks, ' '));
        EXPECT_EQ(f.OnlyBlanksRemain(), blanks == TTextInFile::MaxLookAhead);
        EXPECT_EQ(f.ReadChar(), ' ');
    }
}

/// Everything a reader can take from `f`, in one text: lines, numbers and line numbers.
std::string ReadAll(TTextInFile& f) {
    // Asked before anything is read, so the look ahead also has to cope with a byte order mark at
    // the start of the data.
    std::string seen = f.OnlyBlanksRemain() ? "blank " : "text ";
    seen += f.SkipLineOf(" ,") ? "skipped|" : "kept|";
    while (!f.OnlyBlanksRemain()) {
        seen += std::to_string(f.LineNumber()) + ":" + f.ReadLine(70) + "|";
        f.NextLine();
        // Twelve numbers make up one analysis, seven on one line and five on the next. Reading
        // stops behind the last of them, and the NextLine that follows drops the rest of that
        // line, such as "rim".
        for (int i = 0; i < 12; ++i)
            seen += std::to_string(f.ReadNumber()) + " ";
        f.NextLine();
    }
    return seen + std::to_string(f.LineNumber());
}

TEST(TextInFile, FileReadInChunksReadsAsTheSameBytesInMemory) {
    std::string data = "\xEF\xBB\xBF ,  \r\n";
    for (int i = 0; i < 40; ++i)
        data += "analysis " + std::to_string(i) + "\r\n41.07 2.46 12.79 0.00 0.00 15.07 0.29\n" +
                "11.89 11.08 2.29 0.41 0." + std::to_string(i) + " rim \t \r\n";
    // The asterisk starts one more round of ReadAll. Only blanks and a line end stand between it
    // and byte 26, so its twelve numbers are all 0, and the bytes after 26 must not show.
    data += "*\r\n  \n\x1a"
            "garbage";
    TTextInFile memory;
    memory.OpenBytes(data);
    const std::string expected = ReadAll(memory);
    ASSERT_NE(expected.find(" 41:analysis 13|"), std::string::npos) << expected;

    TempDir dir;
    const std::string path = dir.Write("chunks.dat", data);
    // Chunks of 1 and 2 bytes are smaller than the three-byte mark at the start and 3 just holds
    // it; the others break the analyses at varying places.
    for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7),
                              std::size_t(100), TTextInFile::DefaultChunkSize}) {
        SCOPED_TRACE(chunk);
        TTextInFile f(chunk);
        f.Open(path);
        EXPECT_EQ(ReadAll(f), expected);
    }
}

TEST(TextInFile, OpenFailuresGiveTheSystemsTexts) {
    TempDir dir;
    dir.Write("plain.dat", "x");
    std::filesystem::create_directory(dir.Path("folder"));
    struct Row {
        const char* name;
        std::string path;
        std::string text;
    };
    // The system's own number for an error it has no text of (EIO is 5 on Linux, 29 in
    // WebAssembly).
    const std::string ioError = "I/O error " + std::to_string(EIO);
    // The system reports a missing file and a missing directory with the same ENOENT, yet their
    // texts differ here. The memory file of the process can be opened, but reading it at address 0
    // fails.
    const Row rows[] = {
        {"missing file", dir.Path("none.dat"), FileNotFoundText},
        {"missing directory", dir.Path("none/none.dat"), InvalidFilenameText},
        {"file as a directory", dir.Path("plain.dat/none.dat"), InvalidFilenameText},
        {"directory", dir.Path("folder"), FileAccessDeniedText},
        {"empty name", "", FileNotFoundText},
        {"unreadable bytes", "/proc/self/mem", ioError},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextInFile f;
        // Open itself must raise even for the row whose opening succeeds and whose first read
        // fails, so it cannot leave that read to later calls.
        EXPECT_RAISES(InOutError, f.Open(row.path), row.text);
        EXPECT_EQ(f.ReadChar(), EndOfDataChar); // closed: nothing left to read
    }
}

TEST(TextInFile, OpenAgainStartsAfresh) {
    TempDir dir;
    TTextInFile f;
    f.OpenBytes("a\r\nb\r\n");
    f.NextLine();
    f.Open(dir.Write("second.dat", "c\n"));
    EXPECT_EQ(f.LineNumber(), 1);
    EXPECT_EQ(f.ReadLine(70), "c");
    f.Close();
    EXPECT_EQ(f.ReadChar(), EndOfDataChar);
}

} // namespace
} // namespace zelk::test
