// The data file reader: header names, the column map, titles, numbers and the end marker.
#include "batch/data_file_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "batch/run_files.h"
#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "thermo/temperatures.h"

namespace zelk::test {
namespace {

using Columns = std::array<int, NumOxides + 1>; // slot 0 unused

// Index is the column in the data file, value is the slot of the oxide it holds. Here the columns
// follow the table's own order, so column and slot are equal.
constexpr Columns InTableOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The template lists MgO, MnO, FeO where the table has FeO, MnO, MgO, so columns 6 and 8 trade
// places: column 6 holds slot 8 and column 8 holds slot 6.
constexpr Columns TemplateOrder = {0, 1, 2, 3, 4, 5, 8, 7, 6, 9, 10, 11};

const std::string TemplateHeader = "SiO2  TiO2  Al2O3  Cr2O3  Fe2O3  MgO  MnO  FeO  CaO  Na2O  K2O";
// Twelve numbers: the eleven oxides in header order, then X(ab), here 0.37.
const std::string TemplateNumbers =
    "41.07 2.46 12.79  0.00  0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37";
const std::string TableHeader = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O";

/// A fresh run on `bytes`: the oxide table set up, the record and the column map empty.
void StartRun(const std::string& bytes) {
    // These are globals that outlive a test. Without the reset, a column map or value left by an
    // earlier row could make a later one pass.
    OxideTable = TOxideTable{};
    Analysis = TAnalysis{};
    SetUpOxideTable();
    InFile.OpenBytes(bytes);
}

Columns ColumnsRead() {
    // Slot 0 stays zero, as in the expected maps, so whole arrays can be compared.
    Columns columns{};
    for (int i = 1; i <= NumOxides; ++i)
        columns[i] = OxideTable.ColumnOxide[i];
    return columns;
}

TEST(PadOxideName, RightJustifiesInFiveCharacters) {
    struct Row {
        const char* name;
        const char* given;
        const char* padded;
    };
    // Blanks at the end are dropped before the name is moved right: "MgO  " already has five
    // characters and still becomes "  MgO". An inner blank belongs to the name and stays.
    const Row rows[] = {
        {"short", "MgO", "  MgO"},
        {"trailing blanks", "MgO  ", "  MgO"},
        {"inner blank kept", "M O", "  M O"},
        {"full", "Al2O3", "Al2O3"},
        {"empty", "", "     "},
        {"blanks only", "  ", "     "},
        {"one character", "x", "    x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string name = row.given;
        PadOxideName(name);
        EXPECT_EQ(name, row.padded);
    }
}

// The result is a slot from 1 to 11 for a known name, 12 for an empty or blank one and 18 for any
// other. Case counts, and a zero typed for the letter O makes a name unknown.
TEST(FindOxideIndex, RecognisedNamesEmptyNamesAndOthers) {
    struct Row {
        const char* name;
        const char* given;
        int slot;
    };
    const Row rows[] = {
        {"first", "SiO2", 1}, {"full width", "Al2O3", 3}, {"padded", "  FeO", 6},
        {"last", "K2O", 11},  {"lower case", "sio2", 18}, {"digit zero", "Si02", 18},
        {"empty", "", 12},    {"blanks", "   ", 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OxideTable = TOxideTable{};
        SetUpOxideTable();
        std::string name = row.given;
        EXPECT_EQ(FindOxideIndex(name, OxideTable.OxideName), row.slot);
        // The name is passed by reference and comes back padded to five characters, the width of
        // the table's names, so "K2O" and "  K2O" find the same slot.
        EXPECT_EQ(name.size(), 5u);
        // The lookup must leave the table's own names as they were, also after a name it does not
        // know.
        EXPECT_EQ(OxideTable.OxideName[1], " SiO2");
    }
}

TEST(ReadOxideHeader, ColumnMap) {
    struct Row {
        const char* name;
        std::string header;
        Columns columns;
        const char* refusal; // null when every oxide is named
    };
    // Names are cut to five characters after quotes are dropped, so Fe2O3abc counts as Fe2O3. A
    // quoted empty name still takes up a column. With ten names the reader goes on to the next
    // line and takes "amph" as the eleventh, which gives 18 in the last column.
    const Row rows[] = {
        {"blanks", TableHeader, InTableOrder, nullptr},
        {"commas and no blanks", "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O",
         InTableOrder, nullptr},
        {"quoted and blanks",
         "\"SiO2\" \"TiO2\" \"Al2O3\" \"Cr2O3\" \"Fe2O3\" \"FeO\" \"MnO\" \"MgO\" \"CaO\" "
         "\"Na2O\" \"K2O\"",
         InTableOrder, nullptr},
        {"tabs", "SiO2\tTiO2\tAl2O3\tCr2O3\tFe2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O", InTableOrder,
         nullptr},
        {"mixed separators", "  SiO2 ,\tTiO2,, Al2O3\t\tCr2O3 , Fe2O3,FeO MnO MgO CaO Na2O K2O",
         InTableOrder, nullptr},
        {"template order", TemplateHeader, TemplateOrder, nullptr},
        {"quote inside and long name cut",
         "Si\"O2 TiO2 Al2O3x Cr2O3 Fe2O3abc FeO MnO MgO CaO Na2O K2O", InTableOrder, nullptr},
        {"names over two lines", "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3\r\nFeO MnO MgO CaO Na2O K2O",
         InTableOrder, nullptr},
        {"lower case",
         "sio2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O",
         {0, 18, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "Oxide list does not name SiO2"},
        {"digit zero",
         "Si02 TiO2 Al2O3 Cr2O3 Fe2O3 Fe0 MnO MgO CaO Na2O K2O",
         {0, 18, 2, 3, 4, 5, 18, 7, 8, 9, 10, 11},
         "Oxide list does not name SiO2, FeO"},
        {"name twice",
         "SiO2 SiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O",
         {0, 1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "Oxide list does not name TiO2"},
        {"empty name",
         "\"\" TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O",
         {0, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "Oxide list does not name SiO2"},
        {"ten names",
         "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18},
         "Oxide list does not name K2O"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The numbers stand in template order whatever the row's header says. That does no harm,
        // since this test checks the title and the map but no values.
        StartRun(row.header + "\r\namph 5264\r\n" + TemplateNumbers + "\r\n*\r\n");
        if (row.refusal == nullptr) {
            ReadOxideHeader();
            // False means an analysis was read, true that the end marker was met.
            EXPECT_FALSE(ReadAnalysis());
            EXPECT_EQ(Analysis.Title, "amph 5264");
        } else {
            auto e = EXPECT_RAISES(InOutError, ReadOxideHeader(), row.refusal);
            if (e) {
                EXPECT_EQ(e->Line, 1);
            }
        }
        // Compared after a refusal too: the map is filled for all eleven columns before the
        // missing oxides are reported.
        EXPECT_EQ(ColumnsRead(), row.columns);
    }
}

TEST(ReadOxideHeader, WhatFollowsTheEleventhName) {
    struct Row {
        const char* name;
        const char* tail;  // after "K2O" on the header line
        const char* title; // the first title read
    };
    // Blanks, tabs and commas after the eleventh name are skipped up to the line end. If something
    // else stands there, it becomes the first title, so a twelfth name such as MnO is not taken as
    // a column.
    const Row rows[] = {
        {"line end", "", "amph 5264"},
        {"one blank", " ", "amph 5264"},
        {"two blanks", "  ", "amph 5264"},
        {"blanks tabs and commas", " \t, ,\t ", "amph 5264"},
        {"text", "  rim analyses", "rim analyses"},
        {"a twelfth name", " MnO", "MnO"},
        {"a comma and text", ",amph", "amph"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartRun(TableHeader + row.tail + "\r\namph 5264\r\n" + TemplateNumbers + "\r\n");
        ReadOxideHeader();
        if (std::string(row.title) == "amph 5264") {
            EXPECT_FALSE(ReadAnalysis());
            EXPECT_EQ(Analysis.Title, "amph 5264");
            EXPECT_EQ(Analysis.XAb, 0.37);
        } else {
            auto e = EXPECT_RAISES(InOutError, ReadAnalysis(), InvalidNumericInputText);
            EXPECT_EQ(Analysis.Title, row.title);
            if (e) {
                EXPECT_EQ(e->Line, 2);
                EXPECT_EQ(e->Offending, "amph");
            }
        }
    }
}

// A file without line ends (a device, a file of zeros) would otherwise be read for ever as
// the first name; names and what follows the eleventh count to the line end.
TEST(ReadOxideHeader, HeaderLineWithinItsBound) {
    // With this many blanks the header line is exactly MaxHeaderBytes long, its line end not
    // counted. That length is accepted and one byte more is refused.
    const std::size_t pad = MaxHeaderBytes - TableHeader.size();
    struct Row {
        const char* name;
        std::string header;
        bool refused;
    };
    const Row rows[] = {
        {"blanks after the names up to the bound", TableHeader + std::string(pad, ' '), false},
        {"blanks after the names past the bound", TableHeader + std::string(pad + 1, ' '), true},
        {"blanks between the names up to the bound", std::string(pad, ' ') + TableHeader, false},
        {"blanks between the names past the bound", std::string(pad + 1, ' ') + TableHeader, true},
        {"zeros without a line end", std::string(4 * MaxHeaderBytes, '\0'), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartRun("\r\n" + row.header + "\r\namph 5264\r\n" + TemplateNumbers + "\r\n");
        InFile.NextLine();
        if (!row.refused) {
            ReadOxideHeader();
            EXPECT_FALSE(ReadAnalysis());
            EXPECT_EQ(Analysis.Title, "amph 5264");
            continue;
        }
        auto e = EXPECT_RAISES(InOutError, ReadOxideHeader(), HeaderTooLongText);
        if (e) {
            EXPECT_EQ(e->Line, 2);
        }
    }
}

TEST(ReadAnalysis, TemplateFillsTheSlotsOfItsColumns) {
    StartRun(TemplateHeader + "\r\namph 5264\r\n" + TemplateNumbers + "\r\n*\r\n");
    ReadOxideHeader();
    EXPECT_FALSE(ReadAnalysis());
    EXPECT_EQ(Analysis.Title, "amph 5264");
    // In slot order, not file order: the sixth number, 15.07, is MgO and lands in slot 8, while
    // the eighth, 11.89, is FeO and lands in slot 6.
    const double expected[NumOxides + 1] = {0,     41.07, 2.46,  12.79, 0.00, 0.00,
                                            11.89, 0.29,  15.07, 11.08, 2.29, 0.41};
    for (int i = 1; i <= NumOxides; ++i)
        EXPECT_EQ(Analysis.WtPct[i], expected[i]) << i;
    EXPECT_EQ(Analysis.XAb, 0.37);
    EXPECT_TRUE(ReadAnalysis());
    EXPECT_EQ(Analysis.Title, "*");
}

TEST(ReadAnalysis, TitleLines) {
    // 77 characters, enough to pass the seventy bytes that are read of a title line.
    const std::string eighty =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-+=#@0123456789";
    struct Row {
        const char* name;
        std::string line;
        std::string title;
        bool marker;
    };
    // The cut at seventy comes before leading blanks are removed: three blanks leave 67 characters
    // of text. A UTF-8 character on bytes 70 and 71 is dropped whole, while text that is not UTF-8
    // is cut at the byte. Only blanks are stripped in front, so a tab stays and a star behind it
    // is no end marker.
    const Row rows[] = {
        {"leading blanks", "   amph 5264", "amph 5264", false},
        {"eighty characters", eighty, eighty.substr(0, 70), false},
        {"blanks count toward the seventy", "   " + eighty, eighty.substr(0, 67), false},
        {"leading tab kept", "\tamph", "\tamph", false},
        {"UTF-8 cut before the character that crosses 70",
         std::string(69, 'x') + "\xc3\x98"
                                "degarden",
         std::string(69, 'x'), false},
        {"8-bit text cut at 70", std::string(69, 'x') + "\xd8\xe5", std::string(69, 'x') + "\xd8",
         false},
        {"ends at a NUL", std::string("am\0ph", 5), "am", false},
        {"trailing blanks kept", "amph  ", "amph  ", false},
        {"star alone", "*", "*", true},
        {"star and text", "* end of rim", "* end of rim", true},
        {"blanks and star", "   *", "*", true},
        {"letter then star", "a*", "a*", false},
        {"tab then star", "\t*", "\t*", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartRun(TableHeader + "\r\n" + row.line + "\r\n" + TemplateNumbers + "\r\n*\r\n");
        ReadOxideHeader();
        EXPECT_EQ(ReadAnalysis(), row.marker);
        EXPECT_EQ(Analysis.Title, row.title);
        // After an end marker no numbers are read, so there is no X(ab) to check.
        if (!row.marker) {
            EXPECT_EQ(Analysis.XAb, 0.37);
        }
    }
}

TEST(ReadAnalysis, NumbersOverTwoLinesAndTextAfterTheTwelfth) {
    // The first analysis takes four numbers, then five, skips an empty line and takes the last
    // three. What follows the twelfth on its line is ignored, even "12" and "x,y", and the next
    // title starts on a new line. The closing star needs no line end.
    StartRun(TableHeader + "\r\none\r\n41.07 2.46 12.79 0.00\r\n  0.00 11.89 0.29 15.07\t11.08" +
             "\r\n\r\n2.29 0.41 0.37 rim 12 x,y\r\ntwo\r\n" + "1 2 3 4 5 6 7 8 9 10 11 0.5\r\n*");
    ReadOxideHeader();
    EXPECT_FALSE(ReadAnalysis());
    EXPECT_EQ(Analysis.Title, "one");
    EXPECT_EQ(Analysis.WtPct[MgO], 15.07);
    EXPECT_EQ(Analysis.WtPct[K2O], 0.41);
    EXPECT_EQ(Analysis.XAb, 0.37);
    EXPECT_FALSE(ReadAnalysis());
    EXPECT_EQ(Analysis.Title, "two");
    EXPECT_EQ(Analysis.WtPct[K2O], 11);
    EXPECT_TRUE(ReadAnalysis());
}

TEST(ReadAnalysis, EmptyLineBetweenAnalysesIsATitle) {
    StartRun(TableHeader + "\r\none\r\n" + TemplateNumbers + "\r\n\r\ntwo\r\n" + TemplateNumbers +
             "\r\n*\r\n");
    ReadOxideHeader();
    EXPECT_FALSE(ReadAnalysis());
    auto e = EXPECT_RAISES(InOutError, ReadAnalysis(), InvalidNumericInputText);
    EXPECT_EQ(Analysis.Title, "");
    if (e) {
        EXPECT_EQ(e->Line, 5);
        EXPECT_EQ(e->Offending, "two");
    }
}

// A comma separates names in the header but does not split a number: "41,07" is refused as one
// piece. The values before it are already in the record, and MnO, which comes after it, stays
// zero.
TEST(ReadAnalysis, MalformedNumberKeepsTheValuesReadBeforeIt) {
    StartRun(TableHeader + "\r\none\r\n41.07 2.46 12.79 0.00 0.00 41,07 0.29\r\n");
    ReadOxideHeader();
    auto e = EXPECT_RAISES(InOutError, ReadAnalysis(), InvalidNumericInputText);
    EXPECT_EQ(Analysis.WtPct[Al2O3], 12.79);
    EXPECT_EQ(Analysis.WtPct[MnO], 0);
    if (e) {
        EXPECT_EQ(e->Line, 3);
        EXPECT_EQ(e->Offending, "41,07");
        EXPECT_EQ(e->Detail(), "line 3, read \"41,07\"");
    }
}

// Running out of data is no error here: missing numbers become zero and the result is false, as
// for a full analysis. A caller has to ask OnlyBlanksRemain to notice the end.
TEST(ReadAnalysis, EndOfTheDataGivesAnEmptyTitleAndZeros) {
    StartRun(TableHeader + "\r\none\r\n1 2 3");
    ReadOxideHeader();
    EXPECT_FALSE(ReadAnalysis());
    EXPECT_EQ(Analysis.WtPct[TiO2], 2);
    EXPECT_EQ(Analysis.WtPct[Cr2O3], 0);
    EXPECT_TRUE(InFile.OnlyBlanksRemain());
    // A value planted to show that the next call clears the record even when there is nothing left
    // to read.
    Analysis.WtPct[SiO2] = 9;
    EXPECT_FALSE(ReadAnalysis());
    EXPECT_EQ(Analysis.Title, "");
    EXPECT_EQ(Analysis.WtPct[SiO2], 0);
}

/// The titles, values and error lines of a whole data file.
std::string ReadWholeFile(const std::string& bytes) {
    StartRun(bytes);
    std::string seen;
    try {
        ReadOxideHeader();
        // Ends only at an end marker or an error. At the end of the data ReadAnalysis keeps
        // returning false, so bytes without either would loop for ever.
        while (!ReadAnalysis()) {
            seen += Analysis.Title + ":";
            for (int i = 1; i <= NumOxides; ++i)
                seen += std::to_string(Analysis.WtPct[i]) + " ";
            seen += std::to_string(Analysis.XAb) + "|";
        }
    } catch (const ZelkError& e) {
        // Added behind the analyses already read, so a comparison covers both what was read and
        // where it failed.
        seen += e.Text() + " " + e.Detail();
    }
    return seen;
}

std::string WithLineEnds(const std::string& crlf, const std::string& lineEnd) {
    std::string converted;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf.compare(i, 2, "\r\n") == 0) {
            converted += lineEnd;
            // Steps over the LF of the pair; the loop itself steps over the CR. A CR or LF outside
            // a pair is copied unchanged.
            ++i;
        } else {
            converted += crlf[i];
        }
    }
    return converted;
}

TEST(ReadAnalysis, EveryKindOfLineEndGivesTheSameAnalyses) {
    // Gathers the places where line ends matter: a byte order mark, blanks after the header, an
    // empty line among the numbers, text after the twelfth, and two empty lines in a row. Of those
    // two, the first is the third analysis's empty title and the second is skipped before its
    // numbers.
    const std::string complete =
        "\xEF\xBB\xBF" + TemplateHeader + "  \r\namph 5264\r\n" + TemplateNumbers +
        "\r\n  rim 2\r\n1 2 3 4 5 6\r\n\r\n7 8 9 10 " +
        "11 0.5 rest\r\n\r\n\r\n7 8 9 10 11 1 2 3 4 5 6 0.25\r\n * end\r\n";
    const std::string failing = TemplateHeader + "\r\none\r\n" + TemplateNumbers +
                                "\r\ntwo\r\n1 2 3 4 5 6 7 8 9 10 11 0,5\r\n*\r\n";
    for (const std::string& crlf : {complete, failing}) {
        const std::string expected = ReadWholeFile(crlf);
        for (const char* lineEnd : {"\r", "\n"}) {
            SCOPED_TRACE(lineEnd[0] == '\r' ? "CR alone" : "LF alone");
            EXPECT_EQ(ReadWholeFile(WithLineEnds(crlf, lineEnd)), expected);
        }
    }
    // The loop shows only that the line ends agree with each other; this fixes what they agree on.
    // The first "|" closes analysis "one". The second fails at its twelfth number, so none of it
    // is listed and the error follows directly.
    const std::string failed = ReadWholeFile(failing);
    EXPECT_EQ(failed.substr(failed.find('|') + 1), "Invalid numeric input line 5, read \"0,5\"");
}

TEST(ReadAnalysis, RealDataComputeWithoutError) {
    const std::string path = ZELK_REALDATA_DIR "/hbl_plag_all_real.dat";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no real data at " << path;
    // The same reset as in StartRun, which cannot be used here because it opens bytes rather than
    // a path.
    OxideTable = TOxideTable{};
    Analysis = TAnalysis{};
    SetUpOxideTable();
    InFile.Open(path);
    ReadOxideHeader();
    EXPECT_EQ(ColumnsRead(), InTableOrder);
    int analyses = 0;
    while (!ReadAnalysis()) {
        SCOPED_TRACE(Analysis.Title);
        ++analyses;
        // This also keeps the loop finite: if the file had no end marker, ReadAnalysis would go on
        // returning false with an empty title, and the assertion leaves the test at the first one.
        ASSERT_FALSE(Analysis.Title.empty());
        EXPECT_GT(Analysis.XAb, 0);
        EXPECT_LT(Analysis.XAb, 1);
        EXPECT_NO_THROW(CalcTemperatures(Analysis.WtPct));
    }
    // Tied to the contents of the data file: a changed file needs a new count.
    EXPECT_EQ(analyses, 254);
    EXPECT_TRUE(InFile.OnlyBlanksRemain());
    // InFile is shared with the other tests, so the real file is not left open in it.
    InFile.Close();
}

} // namespace
} // namespace zelk::test
