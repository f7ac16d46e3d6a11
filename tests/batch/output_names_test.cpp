// The names of the results tables beside a report, and the refusal to write over the data file.
#include "batch/output_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "support/template_analysis.h"

namespace zelk::test {
namespace {

TEST(MakeTableName, TheReportsNameWithTheTablesExtension) {
    // The four characters from the first dot of the file name give way to the new extension, and
    // what follows them stays: RIM12.DATA loses .DAT and keeps its A, and RIM12.results.csv loses
    // .res and keeps ults.csv. A dot in a folder's name, as in /data.old, is not counted.
    struct {
        const char* in;
        const char* csv;
        const char* xlsx;
    } const rows[] = {
        {"RIM12.dat", "RIM12.results.csv", "RIM12.results.xlsx"},
        {"/data/RIM12", "/data/RIM12.results.csv", "/data/RIM12.results.xlsx"},
        {"/data.old/RIM12.DATA", "/data.old/RIM12A.results.csv", "/data.old/RIM12A.results.xlsx"},
        {"RIM12.results.csv", "RIM12ults.csv.results.csv", "RIM12ults.csv.results.xlsx"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(MakeTableName(row.in, TTableFormat::Csv), row.csv);
        EXPECT_EQ(MakeTableName(row.in, TTableFormat::Workbook), row.xlsx);
    }
}

TEST(TableWouldReplaceDataFile, TheSameNameInAnyCaseOrTheSameFile) {
    TempDir dir;
    const std::string data = dir.Write("RIM12.dat", TemplateHeaderLine);
    // Both links carry names unlike the data file's, so only a look at the file behind the name
    // can tell that writing there would replace the data.
    std::filesystem::create_symlink(data, dir.Path("RIM12.results.csv"));
    std::filesystem::create_hard_link(data, dir.Path("RIM12.results.xlsx"));

    EXPECT_TRUE(OutputWouldReplaceDataFile(data, data));
    EXPECT_TRUE(OutputWouldReplaceDataFile(dir.Path("rim12.DAT"), data));
    EXPECT_TRUE(OutputWouldReplaceDataFile(dir.Path("RIM12.results.csv"), data));
    EXPECT_TRUE(OutputWouldReplaceDataFile(dir.Path("RIM12.results.xlsx"), data));
    EXPECT_FALSE(OutputWouldReplaceDataFile(dir.Path("RIM13.results.csv"), data));
    // The name is asked about twice, first with no file there, then with a separate file of the
    // same bytes: equal contents do not make it the data file.
    dir.Write("RIM13.results.csv", TemplateHeaderLine);
    EXPECT_FALSE(OutputWouldReplaceDataFile(dir.Path("RIM13.results.csv"), data));
}

} // namespace
} // namespace zelk::test
