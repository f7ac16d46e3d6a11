// zelk-run end to end: real files through the executable, as scripts use it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/temp_dir.h"
#include "support/template_analysis.h"
#include "support/workbook_fixture.h"

namespace zelk::test {
namespace {

const std::string& Header = TemplateHeaderLine;
const std::string& Template5264 = TemplateAnalysis;

// What one command left behind: its exit status, or -1 when the shell did not exit normally, and
// both output streams in full.
struct Result {
    int status;
    std::string out;
    std::string err;
};

/// Runs zelk-run (`program`) with `args` (already quoted for the shell), optionally through a
/// prefix that runs it as an unprivileged user.
Result RunZelk(const TempDir& dir, const std::string& args, const std::string& prefix = "",
               const std::string& program = ZELK_RUN) {
    // The streams are captured in files inside `dir`, next to the test's data, so `dir` must be
    // writable for the user running the tests, and a test must not use these two names itself.
    const std::string out = dir.Path("stdout.txt"), err = dir.Path("stderr.txt");
    // The prefix is pasted in unquoted, so it may be a wrapper command ending in a blank or whole
    // shell statements ending in "; ". The shell opens the redirections itself, before a wrapper
    // changes user, so the captures work even when the program runs without rights to `dir`. Input
    // from /dev/null keeps a run from waiting on a terminal.
    const std::string command =
        prefix + "'" + program + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
    // system() returns a wait status, not an exit code, so it has to be unpacked. The -1 for an
    // abnormal end equals no status a test expects.
    const int raw = std::system(command.c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    // Removing the captures leaves `dir` with just the data and the program's own outputs before
    // the next run.
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

// Single quotes keep blanks and shell characters in a path literal; the path itself must contain
// no single quote, which would end the quoting early.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The report must equal the stored example byte for byte, whether it goes to a file or to standard
// output.
TEST(ZelkRun, TemplateGivesTheWorkedExample) {
    TempDir dir;
    const std::string data = dir.Write("amph5264.dat", Header + Template5264 + "*\r\n");
    const std::string expected = ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out");
    Result r = RunZelk(dir, Quoted(data));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dir.Path("amph5264.out") + ": 1 analysis\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(dir.Path("amph5264.out")), expected);

    // With --stdout the stream carries the report alone: the "1 analysis" summary line of the
    // first run must not be mixed into it.
    r = RunZelk(dir, "--stdout " + Quoted(data));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
}

// Four files in one command, three of them failing for different reasons. The good one, second in
// the list, must still be reported, the errors must come in the order of the arguments, and the
// status is 1 if any file fails.
TEST(ZelkRun, FailuresNameTheFileAndLine) {
    TempDir dir;
    const std::string good = dir.Write("good.dat", Header + Template5264 + "*\r\n");
    const std::string bad = dir.Write(
        "bad.dat",
        Header + Template5264 +
            "amph 2\r\n41.07 2.46 12.79 0 0 15.07 0.29 11,89 11.08 2.29 0.41 0.37\r\n*\r\n");
    // Every number here is readable, but both iron oxides are 0, so the failure comes from the
    // calculation. It is therefore located by the analysis, with its title and the title's line,
    // 2, rather than by the line of values, 3.
    const std::string noIron = dir.Write(
        "noiron.dat",
        Header + "no iron\r\n41.07 2.46 12.79 0 0 15.07 0.29 0 11.08 2.29 0.41 0.37\r\n*\r\n");
    const std::string missing = dir.Path("missing.dat");
    Result r = RunZelk(dir, Quoted(bad) + " " + Quoted(good) + " " + Quoted(missing) + " " +
                                Quoted(noIron));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, dir.Path("good.out") + ": 1 analysis\n");
    EXPECT_EQ(r.err, bad + ":5: Invalid numeric input (read \"11,89\")\n" + missing +
                         ": File not found\n" + noIron +
                         ":2: Invalid floating point operation (analysis \"no iron\")\n");
    // The failed run's report holds the headings and the first block.
    EXPECT_EQ(ReadFile(dir.Path("bad.out")), ReadFile(good.substr(0, good.size() - 4) + ".out"));
    // An input that cannot be opened must not leave an empty report behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing.out")));
}

// Checks the command line alone. None of the data files named in the rows is created, yet the
// faulty ones must end with 2 and not with the 1 of a missing file, so the arguments are judged
// before any file is opened.
TEST(ZelkRun, Usage) {
    TempDir dir;
    struct Row {
        const char* name;
        std::string args;
        int status;
    };
    // Each row is a label for the failure trace, the arguments as the shell sees them, and the
    // status. The '' in the empty sheet name reaches the program as an empty argument, which
    // differs from leaving the name out.
    const Row rows[] = {
        {"no data file", "", 2},
        {"unknown option", "--fast x.dat", 2},
        {"--stdout with two files", "--stdout a.dat b.dat", 2},
        {"unknown table format", "--table pdf a.dat", 2},
        {"table format missing", "a.dat --table", 2},
        {"table without a data file", "--table csv", 2},
        {"help", "--help", 0},
        {"version", "--version", 0},
        {"--map without its choice", "--map", 2},
        {"--map without =", "--map XAb t.csv", 2},
        {"--map of no field", "--map FeOt=FeO_total t.csv", 2},
        {"--sheet without its name", "t.xlsx --sheet", 2},
        {"--sheet with an empty name", "--sheet '' t.xlsx", 2},
        {"--pressure without its number", "a.dat --pressure", 2},
        {"--pressure of no number", "--pressure 5kbar a.dat", 2},
        {"--pressure not finite", "--pressure inf a.dat", 2},
        {"--barometer of no barometer", "--barometer AS96 a.dat", 2},
        {"--barometer without its name", "a.dat --barometer", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Result r = RunZelk(dir, row.args);
        EXPECT_EQ(r.status, row.status);
        // The stream that should stay silent depends on the outcome: a request answered writes
        // nothing to standard error, a refusal nothing to standard output.
        EXPECT_EQ(row.status == 0 ? r.err : r.out, "");
    }
    EXPECT_NE(RunZelk(dir, "--help").out.find("X(ab)"), std::string::npos);
    EXPECT_EQ(RunZelk(dir, "--version").out, "zelk-run " ZELK_VERSION "\n");
    EXPECT_NE(RunZelk(dir, "--help").out.find("--table csv"), std::string::npos);
    // The whole text is compared, so a changed option in the usage has to be changed here too. The
    // specific complaint comes first, then the usage.
    EXPECT_EQ(RunZelk(dir, "--table pdf a.dat").err,
              "zelk-run: --table takes csv or xlsx\n"
              "usage: zelk-run [--stdout] [--map FIELD=COLUMN]... [--sheet NAME] "
              "[--table csv|xlsx]...\n"
              "                [--plot svg|png]... [--plot-size WIDTHxHEIGHT] [--plot-pressure P]\n"
              "                [--pressure KBAR] [--barometer NAME]... [--sigma "
              "FIELD=VALUE[%]]...\n"
              "                [--draws N] [--seed S] [--threads N] DATAFILE...\n");
}

// The pressure of the run and the barometers chosen; a table's pressure column wins where its
// cell is not empty, and --map P chooses the column.
TEST(ZelkRun, PressureAndBarometers) {
    TempDir dir;
    const std::string data = dir.Write("amph5264.dat", Header + Template5264 + "*\r\n");
    // Two rows alike but for the pressure cell. Row a gives 0.5 GPa, which is 5 kbar; row b leaves
    // it empty and must fall back on the pressure of the command line.
    const std::string table = dir.Write(
        "t.csv", "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,P_exp_GPa\r\n"
                 "a,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37,0.5\r\n"
                 "b,41.07,2.46,12.79,0,0,11.89,0.29,15.07,11.08,2.29,0.41,0.37,\r\n");
    // A table's rows by column name, its fields split at commas outside double quotes.
    auto rows = [&dir](const std::string& csv) {
        // Splits the file at line feeds, so it expects every line to end in CR LF and no quoted
        // field to contain a line break.
        std::vector<std::vector<std::string>> lines;
        std::stringstream in(ReadFile(dir.Path(csv)));
        for (std::string line; std::getline(in, line);) {
            line.pop_back(); // CR
            // Starting with one empty field means back() is valid at once, and a trailing comma
            // yields a last empty field instead of losing it.
            std::vector<std::string> fields(1);
            // A quote switches the state and is itself dropped, so "HZ86, S92: ..." in quotes
            // stays one field despite its comma.
            bool quoted = false;
            for (const char c : line) {
                if (c == '"')
                    quoted = !quoted;
                else if (c == ',' && !quoted)
                    fields.emplace_back();
                else
                    fields.back() += c;
            }
            lines.push_back(fields);
        }
        // The first line supplies the keys and is not a row. A missing or empty file gives no
        // rows, which the ASSERT_EQ on the size then catches before got[0] is touched.
        std::vector<std::map<std::string, std::string>> rows;
        for (std::size_t r = 1; r < lines.size(); ++r) {
            // EXPECT_EQ reports a row of the wrong length but goes on, which is why the loop below
            // is bounded by both lengths.
            EXPECT_EQ(lines[r].size(), lines[0].size());
            std::map<std::string, std::string> row;
            for (std::size_t i = 0; i < lines[0].size() && i < lines[r].size(); ++i)
                row[lines[0][i]] = lines[r][i];
            rows.push_back(row);
        }
        return rows;
    };
    // No barometer is named here, so the default ones apply. The pressure of 5 must make the
    // columns at the run's pressure equal the fixed 5 kbar columns, and must leave the report as
    // it is without the option.
    Result r = RunZelk(dir, "--table csv --pressure 5 " + Quoted(data));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile(dir.Path("amph5264.out")),
              ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out"));
    auto got = rows("amph5264.results.csv");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["P_kbar"], "5");
    EXPECT_EQ(got[0]["T_edtr_P_C"], got[0]["T_edtr_5kbar_C"]);
    EXPECT_EQ(got[0]["T_edri_P_C"], got[0]["T_edri_5kbar_C"]);
    EXPECT_EQ(got[0]["P_AS95_edri_kbar"].substr(0, 6), "-0.944");
    // count() has to be used to show that a column is absent: operator[] would insert the missing
    // name and return an empty string.
    EXPECT_EQ(got[0].count("P_S92_kbar"), 0u); // not chosen: no column

    // The field "p" and the barometer "s92" are given in lower case on purpose; both must be
    // accepted like their capitalised forms.
    r = RunZelk(dir,
                "--table csv --pressure 2 --map p=P_exp_GPa --barometer s92 --barometer HZ86 " +
                    Quoted(table));
    EXPECT_EQ(r.status, 0) << r.err;
    got = rows("t.results.csv");
    ASSERT_EQ(got.size(), 2u);
    // Row a shows 5 from its own cell, 0.5 GPa times 10, although the command says 2; row b, with
    // the empty cell, shows 2.
    EXPECT_EQ(got[0]["P_kbar"], "5");
    EXPECT_EQ(got[0]["T_edtr_P_C"], got[0]["T_edtr_5kbar_C"]);
    EXPECT_EQ(got[1]["P_kbar"], "2");
    // Comparing a prefix fixes the value to three decimals and leaves the later digits free. On an
    // empty cell substr(0, 5) gives an empty string, so the check fails without throwing.
    EXPECT_EQ(got[0]["P_S92_kbar"].substr(0, 5), "7.380");
    EXPECT_EQ(got[0]["P_HZ86_kbar"].substr(0, 5), "7.059");
    // Naming barometers replaces the default choice instead of adding to it: the column present in
    // the first run is gone here.
    EXPECT_EQ(got[0].count("P_AS95_edri_kbar"), 0u);
    EXPECT_EQ(got[0].count("T_JR89_edtr_C"), 0u);
    EXPECT_EQ(got[0].count("T_HZ86_edri_C"), 1u);
    // The names come as "HZ86, S92" although the command gave s92 first, so the order is not that
    // of the options. X(ab) is 0.37 in this row, below the 0.65 that opens the range.
    EXPECT_EQ(got[0]["pt_warnings"], "HZ86, S92: Fe/(Fe+Mg) outside 0.40–0.65; HZ86, S92: X(ab) "
                                     "outside 0.65–0.75");
}

// csv is asked for twice but must be written and announced once. The summary lines follow the
// order report, csv, xlsx.
TEST(ZelkRun, TablesBesideTheReport) {
    TempDir dir;
    const std::string data = dir.Write("amph5264.dat", Header + Template5264 + "*\r\n");
    Result r = RunZelk(dir, "--table csv --table xlsx --table csv " + Quoted(data));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dir.Path("amph5264.out") + ": 1 analysis\n" +
                         dir.Path("amph5264.results.csv") + ": 1 analysis\n" +
                         dir.Path("amph5264.results.xlsx") + ": 1 analysis\n");
    EXPECT_EQ(r.err, "");
    const std::string report = ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out");
    EXPECT_EQ(ReadFile(dir.Path("amph5264.out")), report);
    const std::string csv = ReadFile(dir.Path("amph5264.results.csv"));
    // Fourteen characters are exactly "title,SiO2_wt,", so the file must start with the column
    // names, with no byte order mark before them.
    EXPECT_EQ(csv.substr(0, 14), "title,SiO2_wt,");
    // The leading "\r\n" ties the match to the start of a line, and so to a data row. "PK",
    // checked below, is how a zip archive, and so an xlsx file, begins.
    EXPECT_NE(csv.find("\r\namph 5264,41.07,2.46,12.79,0,"), std::string::npos);
    EXPECT_EQ(ReadFile(dir.Path("amph5264.results.xlsx")).substr(0, 2), "PK");

    // With the report on standard output, the table still goes beside the data file.
    std::filesystem::remove(dir.Path("amph5264.results.csv"));
    // The earlier csv was deleted above, so finding it again with the same contents proves that
    // this run wrote it.
    r = RunZelk(dir, "--stdout --table csv " + Quoted(data));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, report);
    EXPECT_EQ(ReadFile(dir.Path("amph5264.results.csv")), csv);
}

// Output names drop the data file's ending, so different inputs can lead to the same output. These
// runs check that such a clash is refused and that no file already there is lost.
TEST(ZelkRun, OutputsReplaceNeitherTheDataFileNorEachOther) {
    TempDir dir;
    const std::string dat = dir.Write("RIM12.dat", Header + Template5264 + "*\r\n");
    // The title "rim csv" differs from the template's "amph 5264", so the contents of RIM12.out
    // tell which of the two inputs produced it.
    const std::string csvTable =
        "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n"
        "rim csv,41.07,2.46,12.79,0.00,0.00,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n";
    const std::string csv = dir.Write("RIM12.csv", csvTable);
    const std::string other = dir.Write("RIM13.dat", Header + Template5264 + "*\r\n");

    // Both give RIM12.out and RIM12.results.csv: the second is refused, naming the first, and
    // the command goes on with the next.
    Result r = RunZelk(dir, "--table csv " + Quoted(dat) + " " + Quoted(csv) + " " + Quoted(other));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, csv + ": Output would replace what this command wrote for " + dat +
                         " (file \"" + dir.Path("RIM12.out") + "\")\n");
    EXPECT_NE(ReadFile(dir.Path("RIM12.out")).find("amph 5264"), std::string::npos);
    EXPECT_NE(r.out.find(dir.Path("RIM13.results.csv") + ": 1 analysis"), std::string::npos);

    // The report through another name of the data file (a hard link) is refused before it is
    // made, as the same name is.
    std::filesystem::remove(dir.Path("RIM12.out"));
    // A hard link is a second name for the same file, so comparing paths would not reveal the
    // clash; opening RIM12.out for writing would empty the csv being read.
    std::filesystem::create_hard_link(csv, dir.Path("RIM12.out"));
    r = RunZelk(dir, Quoted(csv));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, csv + ": Report file would replace the data file\n");
    EXPECT_EQ(ReadFile(csv), csvTable);
}

// One output that cannot be made must stop the run before the others are changed: an older report
// keeps its text, and a new file already created is taken away.
TEST(ZelkRun, AnOutputThatCannotBeMadeFailsTheRunBeforeAnythingIsTouched) {
    TempDir dir;
    const std::string data = dir.Write("RIM12.dat", Header + Template5264 + "*\r\n");
    const std::string report = dir.Write("RIM12.out", "an earlier report\r\n");
    // A directory under the table's name cannot be opened as a file, not even by root, so this
    // failure needs no change of permissions.
    std::filesystem::create_directory(dir.Path("RIM12.results.csv"));
    const Result r = RunZelk(dir, "--table xlsx --table csv " + Quoted(data));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              data + ": File access denied (file \"" + dir.Path("RIM12.results.csv") + "\")\n");
    EXPECT_EQ(ReadFile(report), "an earlier report\r\n");
    // The workbook's file, made before the table failed, is gone again.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("RIM12.results.xlsx")));
}

// The limit set by ulimit passes from the shell to the program. Exceeding it normally raises
// SIGXFSZ, which would kill the process; the trap ignores that signal, also across exec, so the
// write fails with an error that the program can report.
TEST(ZelkRun, AWorkbookCutShortByAFileSizeLimitFailsAndIsRemoved) {
    TempDir dir;
    std::string table = "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb\r\n";
    // The number of rows is chosen against the limit below: the sheet must exceed 8192 * 512 =
    // 4,194,304 bytes while the report stays under it. Changing either means checking both.
    for (int i = 0; i < 4000; ++i)
        table += "amph 5264,41.07,2.46,12.79,0.00,0.00,11.89,0.29,15.07,11.08,2.29,0.41,0.37\r\n";
    const std::string data = dir.Write("big.csv", table);
    // The library builds the sheet (7 MB) in temporary files of its own, which the limit (4 MiB
    // in the shell's 512-byte blocks) cuts; the report (1.8 MB) and the zip (0.6 MB) fit.
    const Result r = RunZelk(dir, "--table xlsx " + Quoted(data), "trap '' XFSZ; ulimit -f 8192; ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, data + ": Workbook could not be written whole (file \"" +
                         dir.Path("big.results.xlsx") + "\")\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("big.results.xlsx")));
}

// Columns are found by name, in any order and with endings such as _Amp. Two candidates for one
// field are refused until --map settles it, and a bad cell is located by line and column name.
TEST(ZelkRun, TablesWithChosenColumnsAndLocatedCells) {
    TempDir dir;
    const std::string header = "Spot,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,MgO,MnO,FeO,CaO,Na2O,K2O_Amp,"
                               "XAb_rim,XAb_core\r\n";
    // The rim value, 0.37, is the template's and the core value, 0.5, is not, so a match with the
    // stored example shows that the chosen column was read.
    const std::string good = dir.Write(
        "good.csv", header + "amph 5264,41.07,2.46,12.79,0,0,15.07,0.29,11.89,11.08,2.29,0.41,"
                             "0.37,0.5\r\n");
    // A tab-separated table with bare line feeds and no title column. The magnesium cell is
    // "4l.07", with a letter l in place of the digit 1.
    const std::string bad = dir.Write(
        "bad.tsv", "SiO2\tTiO2\tAl2O3\tCr2O3\tFe2O3\tMgO_Amp\tMnO\tFeO\tCaO\tNa2O\tK2O\tXAb\n"
                   "41.07\t2.46\t12.79\t0\t0\t4l.07\t0.29\t11.89\t11.08\t2.29\t0.41\t0.37\n");
    Result r = RunZelk(dir, Quoted(good) + " " + Quoted(bad));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, good +
                         ":1: Several columns could be X(ab): XAb_rim, XAb_core; choose one "
                         "with --map FIELD=COLUMN\n" +
                         bad + ":2: Invalid numeric input (read \"4l.07\", column \"MgO_Amp\")\n");

    const std::string expected = ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out");
    r = RunZelk(dir, "--map xab=XAb_rim --map title=Spot " + Quoted(good));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dir.Path("good.out") + ": 1 analysis\n");
    EXPECT_EQ(ReadFile(dir.Path("good.out")), expected);
    // Same choices as above with other capitals, xab against XAb and title against Title: field
    // names ignore case.
    r = RunZelk(dir, "--stdout --map XAb=XAb_rim --map Title=Spot " + Quoted(good));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    // A column given to --map must be named in full. XAb is refused here, although XAb_rim and
    // XAb_core begin with it.
    r = RunZelk(dir, "--map XAb=XAb " + Quoted(good));
    EXPECT_EQ(r.err, good + ":1: No column \"XAb\" for X(ab)\n");
}

// The two sheets differ in one cell, so the outcome shows which was read: the first by default,
// which fails, or the one named, which gives the stored example.
TEST(ZelkRun, WorkbooksFromTheSheetChosenWithLocatedCells) {
    TempDir dir;
    // The empty string in the list marks the magnesium place, which is written as a text cell
    // holding the argument; the other numbers become numeric cells. "15.07" as text must still be
    // read as a number.
    auto row = [](const std::string& magnesium) {
        std::string cells = "<c t=\"inlineStr\"><is><t>amph 5264</t></is></c>";
        for (const char* number : {"41.07", "2.46", "12.79", "0", "0", "", "0.29", "11.89", "11.08",
                                   "2.29", "0.41", "0.37"})
            cells += *number ? std::string("<c><v>") + number + "</v></c>"
                             : "<c t=\"inlineStr\"><is><t>" + magnesium + "</t></is></c>";
        return "<row r=\"12\">" + cells + "</row>";
    };
    // The header sits in row 11 and the data in row 12, so a location that counted from the first
    // row found would be wrong. The cells carry no reference of their own: title is A, SiO2 B, and
    // so on to MgO_Amp at G, hence G12 in the error.
    std::string header = "<row r=\"11\">";
    for (const char* name : {"title", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "MgO_Amp", "MnO",
                             "FeO", "CaO", "Na2O", "K2O", "XAb"})
        header += std::string("<c t=\"inlineStr\"><is><t>") + name + "</t></is></c>";
    header += "</row>";
    const std::string workbook =
        dir.Write("rim12.xlsx", Zip(WorkbookParts({{"Sheet1", SheetPart(header + row("n.a."))},
                                                   {"Rims", SheetPart(header + row("15.07"))}})));
    Result r = RunZelk(dir, Quoted(workbook));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, workbook + ":Sheet1!G12: Invalid numeric input (read \"n.a.\", column "
                                "\"MgO_Amp\")\n");
    r = RunZelk(dir, "--sheet Rims " + Quoted(workbook));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dir.Path("rim12.out") + ": 1 analysis\n");
    EXPECT_EQ(ReadFile(dir.Path("rim12.out")), ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out"));
    // Sheet names, unlike the field names of --map, must match in case: "rims" does not find
    // "Rims".
    r = RunZelk(dir, "--sheet rims " + Quoted(workbook));
    EXPECT_EQ(r.err,
              workbook + ": The workbook has no sheet \"rims\" (its sheets: Sheet1, Rims)\n");
}

// A failure is one line on standard error whatever the file holds: what was read is cut short
// and its control characters escaped, and a workbook's list of sheets is cut after 20 names.
TEST(ZelkRun, FailuresCannotForgeLinesOrFloodTheTerminal) {
    TempDir dir;
    const std::string names = "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,MgO,MnO,FeO,CaO,Na2O,K2O,XAb\r\n";
    // The quoted cell holds escape sequences and a line break followed by text shaped like an
    // error message. Printed raw it would look like a second failure; escaped, it stays on the one
    // line.
    const std::string table =
        dir.Write("escape.csv",
                  names + "\"amph\",41.07,2.46,12.79,0,0,\"\x1b[2J\x1b[31m\r\nx.csv:9: forged\"," +
                      "0.29,11.89,11.08,2.29,0.41,0.37\r\n");
    // The final x makes the 200,000 digits unreadable as a number. The message may show 60 of
    // them, followed by an ellipsis, the three UTF-8 bytes in the expected text.
    const std::string huge =
        dir.Write("huge.csv", names + "amph,41.07,2.46,12.79,0,0," + std::string(200'000, '9') +
                                  "x,0.29,11.89,11.08,2.29,0.41,0.37\r\n");

    std::vector<Sheet> sheets;
    for (int i = 1; i <= 25; ++i)
        sheets.push_back({"S" + std::to_string(i), SheetPart("")});
    // The line break is written as the character reference &#10; because an XML reader turns a raw
    // one inside an attribute into a blank.
    sheets[0].Name = "Sheet1&#10;sheets.xlsx:Sheet2!A1: forged";
    // This sheet has a title cell and no oxide columns, so reading it fails at A1 and the message
    // has to print both the hostile name and the list of sheets.
    sheets[0].Part = SheetPart(R"(<row r="1"><c t="inlineStr"><is><t>title</t></is></c></row>)");
    const std::string workbook = dir.Write("sheets.xlsx", Zip(WorkbookParts(sheets)));

    // The first name with its break escaped, then S2 to S20, make the 20 names allowed; 25 - 20
    // leaves the "5 more" of the message.
    std::string listed = "Sheet1\\nsheets.xlsx:Sheet2!A1: forged";
    for (int i = 2; i <= 20; ++i)
        listed += ", S" + std::to_string(i);

    Result r = RunZelk(dir, Quoted(table) + " " + Quoted(huge) + " " + Quoted(workbook));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              table +
                  ":2: Invalid numeric input (read \"\\x1b[2J\\x1b[31m\\r\\nx.csv:9: forged\", "
                  "column \"MgO\")\n" +
                  huge + ":2: Invalid numeric input (read \"" + std::string(60, '9') +
                  "\xE2\x80\xA6\", column \"MgO\")\n" + workbook +
                  ":'Sheet1\\nsheets.xlsx:Sheet2!A1: forged'!A1: No column could be SiO2, TiO2, "
                  "Al2O3, Cr2O3, FeO, "
                  "MnO, MgO, CaO, Na2O, K2O, X(ab) (the workbook's sheets: " +
                  listed + " and 5 more); choose one with --sheet NAME\n");

    r = RunZelk(dir, "--sheet Rims " + Quoted(workbook));
    EXPECT_EQ(r.err, workbook + ": The workbook has no sheet \"Rims\" (its sheets: " + listed +
                         " and 5 more)\n");
}

// Running out of memory is a failure like the others, one line and status 1, never an abort: a
// workbook of 2.5 million shared strings, within the reader's bounds, read with 200 MB of
// address space. The sanitizers need far more address space than that for themselves.
TEST(ZelkRun, OutOfMemoryIsAFailureLikeTheOthers) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers cannot run within a bound of address space";
#endif
    // prlimit sets the bound on the program alone, so the shell and this test keep their memory.
    // Without the tool the test is skipped rather than failed.
    if (std::system("prlimit --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no prlimit";
    TempDir dir;
    // Each item is 26 characters, so the text comes to 65 MB, a third of the address space
    // allowed, before the reader stores any string. The sheet itself is empty: the shared strings
    // alone use up the memory.
    std::string items;
    for (int i = 0; i < 2'500'000; ++i)
        items += "<si><t>abcdefghij</t></si>";
    const std::string workbook = dir.Write(
        "strings.xlsx", Zip(WorkbookParts({{"Sheet1", SheetPart("")}}, SharedStringsPart(items))));
    items = {};
    const Result r = RunZelk(dir, Quoted(workbook), "prlimit --as=200000000 ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, workbook + ": Out of memory\n");
}

// Drawing needs the windows' libraries; a runner built without them says so and runs nothing.
TEST(ZelkRun, PlotWithoutTheWindows) {
#ifdef ZELK_PLOT
    GTEST_SKIP() << "built with the windows: tests/results/zelk_run_plot_test draws";
#else
    TempDir dir;
    const std::string data = dir.Write("amph5264.dat", Header + Template5264 + "*\r\n");
    Result r = RunZelk(dir, "--plot svg " + Quoted(data));
    // The refusal has the status of a wrong command line, 2, and comes before any work: the
    // report, which needs no drawing, is not written either.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zelk-run: --plot is not available: this zelk-run was built without the "
                     "windows\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("amph5264.out")));
#endif
}

// Refused access must hold for root too, who ignores file permissions: as root the runner runs
// as the unprivileged user nobody.
TEST(ZelkRun, ReadOnlyReportIsAccessDenied) {
    // For root the prefix switches to user and group 65534 and drops the supplementary groups,
    // which could otherwise still grant access. For any other user it stays empty and the
    // permissions apply as they are.
    const std::string asUser =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (!asUser.empty() && std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "setpriv is missing";
    // The build may lie in a folder that nobody cannot enter: give it a copy of the runner.
    TempDir bin;
    ::chmod(bin.Path("").c_str(), 0755);
    const std::string runner = bin.Path("zelk-run");
    std::filesystem::copy_file(ZELK_RUN, runner);
    ::chmod(runner.c_str(), 0755);

    // The folder is open to everyone, so the refusal in this first case can come from the report's
    // own mode, 0444, and from nothing else. The data file gets 0644 to be readable whatever the
    // umask.
    TempDir dir;
    ::chmod(dir.Path("").c_str(), 0777);
    const std::string data = dir.Write("ro.dat", Header + Template5264 + "*\r\n");
    const std::string report = dir.Write("ro.out", "an earlier report\r\n");
    ::chmod(data.c_str(), 0644);
    ::chmod(report.c_str(), 0444);
    Result r = RunZelk(dir, Quoted(data), asUser, runner);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, data + ": File access denied (file \"" + report + "\")\n");
    EXPECT_EQ(ReadFile(report), "an earlier report\r\n");

    // A folder without write permission: the report cannot be created.
    TempDir locked;
    ::chmod(locked.Path("").c_str(), 0777);
    // The data must be written before the folder is closed with 0555, which forbids new files to
    // an ordinary user.
    const std::string lockedData = locked.Write("ro.dat", Header + Template5264 + "*\r\n");
    ::chmod(lockedData.c_str(), 0644);
    ::chmod(locked.Path("").c_str(), 0555);
    // The captures go to `dir`, not to `locked`, where the shell of an ordinary user could not
    // create them. The folder is opened again right after the run so that its contents can be
    // removed.
    r = RunZelk(dir, Quoted(lockedData), asUser, runner);
    ::chmod(locked.Path("").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              lockedData + ": File access denied (file \"" + locked.Path("ro.out") + "\")\n");
    EXPECT_FALSE(std::filesystem::exists(locked.Path("ro.out")));
}

} // namespace
} // namespace zelk::test
