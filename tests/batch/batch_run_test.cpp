// The batch run: report names, the run of a data file into its report, and its failures.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <thread>

#include "batch/output_names.h"
#include "batch/result_sink.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/template_analysis.h"

namespace zelk::test {
namespace {

const std::string& Header = TemplateHeaderLine;
const std::string& Template5264 = TemplateAnalysis;
const std::string Headings =
    "Hornblende-plagioclase temperatures\r\nfrom the equations in Quisteg & Sollat 1994\r\n";

std::string WorkedExampleReport() {
    return ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out");
}

// Whether this process holds a descriptor open on the file `path`.
bool IsOpenHere(const std::string& path) {
    const std::filesystem::path file = std::filesystem::canonical(path);
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(fd.path(), ec) == file)
            return true;
    }
    return false;
}

TEST(MakeReportName, ReplacesTheExtension) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"/data/RIM12.DAT", "/data/RIM12.out"},
        {"/data/RIM12", "/data/RIM12.out"},
        {"/data/RIM12.D", "/data/RIM12.out"},
        {"/data/RIM12.DATA", "/data/RIM12A.out"},
        {"RIM12.dat", "RIM12.out"},
        {"/data.v2/RIM12", "/data.v2/RIM12.out"},
        {"/data.v2/RIM12.dat", "/data.v2/RIM12.out"},
        {"RIM12.csv", "RIM12.out"},
        {"RIM12.xlsx", "RIM12.out"},
        {"RIM12.XLSM", "RIM12.out"},
        {"./rim.12.dat", "./rimdat.out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(MakeReportName(row.in), row.out);
    }
    const std::string longName = "/" + std::string(300, 'd') + "/" + std::string(300, 'f') + ".dat";
    EXPECT_EQ(MakeReportName(longName), longName.substr(0, longName.size() - 4) + ".out");
}

TEST(ReportWouldReplaceDataFile, AnExtensionOutInAnyCase) {
    EXPECT_TRUE(ReportWouldReplaceDataFile("/data/RIM12.out"));
    EXPECT_TRUE(ReportWouldReplaceDataFile("/data/RIM12.OUT"));
    EXPECT_TRUE(ReportWouldReplaceDataFile("RIM12.Out"));
    EXPECT_FALSE(ReportWouldReplaceDataFile("/data/RIM12.dat"));
    EXPECT_FALSE(ReportWouldReplaceDataFile("/data.out/RIM12"));
    EXPECT_FALSE(ReportWouldReplaceDataFile("/data/RIM12.outx"));
}

TEST(RunFile, TemplateGivesTheWorkedExample) {
    TempDir dir;
    const std::string data = dir.Write("amph5264.dat", Header + Template5264 + "*\r\n");
    EXPECT_EQ(RunFile(data), 1);
    EXPECT_EQ(InName, data);
    EXPECT_EQ(OutName, dir.Path("amph5264.out"));
    EXPECT_EQ(ReadFile(OutName), WorkedExampleReport());
    // Again: the same report replaces the first.
    EXPECT_EQ(RunFile(data), 1);
    EXPECT_EQ(ReadFile(OutName), WorkedExampleReport());
}

TEST(RunFile, HowTheDataMayEnd) {
    struct Row {
        const char* name;
        std::string data;
        std::string report;
        long analyses;
    };
    const std::string block = WorkedExampleReport().substr(Headings.size());
    const Row rows[] = {
        {"end marker first", Header + "*\r\n", Headings, 0},
        {"nothing after the marker is read", Header + Template5264 + "  * end\r\ngarbage 1,2\r\n",
         Headings + block, 1},
        {"no end marker after the last analysis", Header + Template5264, Headings + block, 1},
        {"no end marker, blank lines after", Header + Template5264 + "\r\n  \r\n\r\n",
         Headings + block, 1},
        {"no analysis and no end marker", Header, Headings, 0},
        {"byte 26 ends the data", Header + Template5264 + "\x1a" + "more", Headings + block, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        EXPECT_EQ(RunFile(dir.Write("data.dat", row.data)), row.analyses);
        EXPECT_EQ(ReadFile(dir.Path("data.out")), row.report);
    }
}

// Each failure: its text, its place, and the report as far as the run got.
TEST(RunFile, Failures) {
    struct Row {
        const char* name;
        std::string data;
        const char* text;
        long line;
        const char* title; // of the analysis, when the failure names one
        bool firstBlockWritten;
    };
    const std::string second =
        "amph 2\r\n41.07 2.46 12.79 0.00 0.00 15.07 0.29 11,89 11.08 2.29 0.41 0.37\r\n";
    const std::string noIron =
        "no iron\r\n41.07 2.46 12.79 0.00 0.00 15.07 0.29 0 11.08 2.29 0.41 0.37\r\n";
    const Row rows[] = {
        {"malformed number in the second analysis", Header + Template5264 + second + "*\r\n",
         "Invalid numeric input", 5, nullptr, true},
        {"data ends inside an analysis", Header + Template5264 + "amph 3\r\n41.07 2.46 12.79\r\n",
         "Unexpected end of data file", 4, "amph 3", true},
        {"data ends before X(ab)",
         Header + "amph\r\n41.07 2.46 12.79 0.00 0.00 15.07 0.29 11.89 11.08 2.29 0.41",
         "Unexpected end of data file", 2, "amph", false},
        {"arithmetic fault names the analysis", Header + Template5264 + noIron + "*\r\n",
         "Invalid floating point operation", 4, "no iron", true},
        {"header that misses an oxide", "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 MgO MnO FeO CaO Na2O\r\n*\r\n",
         "Oxide list does not name K2O", 1, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string data = dir.Write("data.dat", row.data);
        auto raised = EXPECT_RAISES(ZelkError, RunFile(data), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Line, row.line);
        EXPECT_EQ(raised->HasTitle, row.title != nullptr);
        if (row.title) {
            EXPECT_EQ(raised->Title, row.title);
        }
        // Both files were closed and what was written reached the disk.
        const std::string report = ReadFile(dir.Path("data.out"));
        EXPECT_EQ(report, row.firstBlockWritten ? WorkedExampleReport() : Headings);
        EXPECT_FALSE(OutFile.IsOpen());
    }
}

TEST(RunFile, OpeningFailuresLeaveTheReportAlone) {
    TempDir dir;
    const std::string old = dir.Write("gone.out", "an earlier report\r\n");
    EXPECT_RAISES(InOutError, RunFile(dir.Path("gone.dat")), "File not found");
    EXPECT_EQ(ReadFile(old), "an earlier report\r\n");
    EXPECT_RAISES(InOutError, RunFile(dir.Path("nodir/x.dat")), "Invalid filename");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("nodir")));

    const std::string self = dir.Write("report.OUT", Header + "*\r\n");
    EXPECT_RAISES(InOutError, RunFile(self), "Report file would replace the data file");
    EXPECT_EQ(ReadFile(self), Header + "*\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("report.out")));
}

// An output that writes to the data file as the run goes, as another program might.
struct TDataFileChanger : TResultSink {
    std::string Bytes;
    void Put(const TAnalysisRecord&) override {
        std::ofstream(InName, std::ios::binary | std::ios::app) << Bytes;
    }
    void Finish() override {}
    void Abandon() noexcept override {}
};

TEST(RunFile, ADataFileChangedWhileItIsReadFailsTheRun) {
    TempDir dir;
    for (const char* name : {"data.dat", "data.csv"}) {
        SCOPED_TRACE(name);
        const std::string table =
            "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n"
            "rim,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n";
        const std::string path = dir.Write(
            name, std::string(name) == "data.dat" ? Header + Template5264 + "*\r\n" : table);
        TDataFileChanger changer;
        changer.Bytes = "\r\n"; // read or not, an empty line changes no analysis
        TResultSink* sinks[] = {&changer};
        EXPECT_RAISES(InOutError, RunFile(path, sinks), "Data file changed while it was read");
        EXPECT_FALSE(OutFile.IsOpen());
        EXPECT_FALSE(IsOpenHere(path));
        changer.Bytes.clear(); // an output that leaves the file alone
        EXPECT_EQ(RunFile(path, sinks), 1);
    }
}

TEST(RunFile, DiskFullClosesBothFiles) {
    // A report file that is a link to /dev/full: the disk is full at the first write.
    TempDir dir;
    const std::string data = dir.Write("data.dat", Header + Template5264 + "*\r\n");
    std::filesystem::create_symlink("/dev/full", dir.Path("data.out"));
    EXPECT_RAISES(InOutError, RunFile(data), "Disk full");
    EXPECT_FALSE(OutFile.IsOpen());
}

TEST(RunFile, DiskFullAtTheFinalCloseClosesTheDataFile) {
    // The report is smaller than the buffer: the disk is found full only when it is closed.
    TempDir dir;
    const std::string data = dir.Write("data.dat", Header + Template5264 + "*\r\n");
    std::filesystem::create_symlink("/dev/full", dir.Path("data.out"));
    EXPECT_RAISES(InOutError, RunFile(data), "Disk full");
    EXPECT_FALSE(IsOpenHere(data));
    EXPECT_FALSE(OutFile.IsOpen());
}

// A device or a pipe named as a data file is a stream that ends in a refusal, read from the one
// descriptor the data file was opened as: a pipe whose writer is gone cannot be opened again.
TEST(RunFile, DevicesAndPipesEndInARefusal) {
    TempDir dir;
    struct Row {
        const char* name;
        const char* text;
        long line;
    };
    const Row rows[] = {
        {"zero.dat", HeaderTooLongText, 1},
        {"zero.csv", RowTooLongText, 1},
        {"zero.tsv", FieldTooLongText, 1},
        {"zero.xlsx",
         "A workbook cannot be read from a pipe or a device. Save the workbook as .xlsx, .ods or "
         ".csv",
         0},
        {"zero.ods",
         "The file is not an .ods spreadsheet. Save the workbook as .xlsx, .ods or .csv", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::create_symlink("/dev/zero", dir.Path(row.name));
        auto raised = EXPECT_RAISES(InOutError, RunFile(dir.Path(row.name)), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Line, row.line);
        EXPECT_FALSE(IsOpenHere("/dev/zero"));
    }

    for (const char* name : {"pipe.xlsx", "pipe.ods"}) {
        SCOPED_TRACE(name);
        const std::string pipe = dir.Path(name);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // The writer opens the pipe, writes nothing and leaves: the run meets the end of a stream.
        std::thread writer([&] { ::close(::open(pipe.c_str(), O_WRONLY)); });
        EXPECT_RAISES(InOutError, RunFile(pipe),
                      "A workbook cannot be read from a pipe or a device. Save the workbook as "
                      ".xlsx, .ods or .csv");
        writer.join();
    }
}

// Running out of memory, wherever it happens in a run, is the run's failure like any other.
TEST(RunFile, OutOfMemoryIsAFailureOfTheRun) {
    struct TExhausted : TResultSink {
        void Put(const TAnalysisRecord&) override { throw std::bad_alloc(); }
        void Finish() override {}
        void Abandon() noexcept override {}
    } exhausted;
    TempDir dir;
    TResultSink* const sinks[] = {&exhausted};
    for (const char* name : {"data.dat", "data.csv"}) {
        SCOPED_TRACE(name);
        const std::string data = dir.Write(
            name, std::string(name) == "data.dat"
                      ? Header + Template5264 + "*\r\n"
                      : "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,MgO,MnO,FeO,CaO,Na2O,K2O,XAb\r\n"
                        "amph,41.07,2.46,12.79,0,0,15.07,0.29,11.89,11.08,2.29,0.41,0.37\r\n");
        EXPECT_RAISES(InOutError, RunFile(data, sinks), OutOfMemoryText);
        EXPECT_FALSE(IsOpenHere(data));
        EXPECT_FALSE(OutFile.IsOpen());
    }
}

// A failure of the report file has no place in the data file, wherever the run had got to.
TEST(RunOpenFiles, ReportFileErrorsCarryNoDataFileLine) {
    struct Row {
        const char* name;
        std::size_t capacity; // of the report, in bytes
        int closeError;
        const char* text;
    };
    const Row rows[] = {
        {"full in the middle of the run", 900, 0, "Disk full"}, // at the first full buffer
        {"full at the final close", std::size_t(-1), ENOSPC, "Disk full"},
        {"failing at the final close", std::size_t(-1), EIO, "I/O error 5"},
    };
    std::string data = Header;
    for (int i = 0; i < 200; ++i)
        data += Template5264;
    data += "*\r\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TMemorySink report;
        report.Capacity = row.capacity;
        report.CloseError = row.closeError;
        InName = "data.dat";
        InFile.OpenBytes(data);
        OutFile.Attach(report);
        auto raised = EXPECT_RAISES(InOutError, RunOpenFiles(), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Line, 0);
        EXPECT_FALSE(raised->HasTitle);
        // The failure is the report's, which it names.
        EXPECT_EQ(raised->File, "memory");
        EXPECT_EQ(raised->Detail(), "file \"memory\"");
        EXPECT_FALSE(OutFile.IsOpen());
        EXPECT_TRUE(InFile.AtEnd()); // closed, also in the middle of the data
    }
}

} // namespace
} // namespace zelk::test
