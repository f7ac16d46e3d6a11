// zelk-run: runs data files from the command line, exactly as the Run File command does.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/run_files.h"
#include "core/zelk_error.h"
#include "report/text_out_file.h"
#include "version.h"

using namespace zelk;

namespace {

constexpr const char* Usage =
    "usage: zelk-run [--stdout] [--map FIELD=COLUMN]... [--sheet NAME] DATAFILE...\n";

constexpr const char* Help =
    "usage: zelk-run [--stdout] [--map FIELD=COLUMN]... [--sheet NAME] DATAFILE...\n"
    "\n"
    "Computes amphibole-plagioclase temperatures (edenite-tremolite and edenite-richterite,\n"
    "at 0, 5, 10 and 15 kbar) for every analysis of each data file, and writes the report\n"
    "beside it with the extension .out (RIM12.dat gives RIM12.out).\n"
    "\n"
    "A data file is plain text: a header line naming the eleven oxide columns\n"
    "  SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O   (in any order)\n"
    "then for each analysis a title line and twelve numbers: the eleven oxide wt% in the\n"
    "order of the header, then X(ab) of the coexisting plagioclase. The file ends with a\n"
    "line that begins with *.\n"
    "\n"
    "A data file whose name ends in .csv or .tsv is a spreadsheet table, one analysis per\n"
    "row, and gives the report of the same numbers in a data file. Its first row names the\n"
    "columns: the eleven oxides (SiO2, SiO2_Amp or SiO2 (wt%) in any case; FeO also as\n"
    "FeOt; without an Fe2O3 column Fe2O3 is 0), X(ab) (XAb, X_Ab, XAb_plag...) and the\n"
    "title (title, else sample, name, label, comment or analysis; else \"row N\"). Other\n"
    "columns are ignored. An empty oxide cell, bdl, n.d., - and <0.01 read as 0. A .csv\n"
    "file is separated by commas, or by semicolons with decimal commas; a .tsv file by\n"
    "tabs. A field that several columns could be, or that none is, refuses the table.\n"
    "\n"
    "A data file whose name ends in .xlsx or .xlsm is an Excel workbook, read as the same\n"
    "table from its first worksheet (RIM12.xlsx gives RIM12x.out). Number cells give the\n"
    "number the workbook stores, formulas their saved result; a boolean or an error value\n"
    "(#N/A) in an oxide or X(ab) column, and a formula without a saved result, fail at\n"
    "their cell. Old .xls files are refused: save them as .xlsx or .csv.\n"
    "\n"
    "  --stdout   write the report of a single data file to standard output\n"
    "  --map FIELD=COLUMN\n"
    "             read FIELD (an oxide name, XAb or title) of a table from the column\n"
    "             headed COLUMN, whatever the rules say; one --map for each such field\n"
    "  --sheet NAME\n"
    "             read workbooks from the sheet named NAME (exactly, with its case)\n"
    "             instead of the first worksheet\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Prints the report's name and the number of analyses for each file; each failure goes\n"
    "to standard error as DATAFILE:LINE: TEXT, for a table's cell followed by\n"
    "(read \"TEXT\", column \"NAME\"); a workbook's cell takes the line's place, as in\n"
    "DATAFILE:Sheet1!F12: TEXT. Exit status: 0 when every file succeeded, 1 when any\n"
    "failed, 2 for a usage error.\n";

void PrintFailure(const std::string& dataFile, const ZelkError& e) {
    std::string line = dataFile + ":";
    if (!e.Cell.empty())
        line += e.Cell + ":";
    else if (e.Line > 0)
        line += std::to_string(e.Line) + ":";
    line += " ";
    line += e.what();
    if (e.HasTitle)
        line += " (analysis \"" + e.Title + "\")";
    if (e.HasOffending || e.HasColumn) {
        line += " (";
        if (e.HasOffending)
            line += "read \"" + e.Offending + "\"" + (e.HasColumn ? ", " : "");
        if (e.HasColumn)
            line += "column \"" + e.Column + "\"";
        line += ")";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The report of one data file on standard output, which stays open for whoever reads it.
long RunFileToStandardOutput(const std::string& dataFile, const TTableOptions& table) {
    TDescriptorSink standardOutput(1, "standard output", false);
    InName = dataFile;
    InFile.Open(InName);
    OutFile.Attach(standardOutput);
    return RunOpenFiles({}, table);
}

/// The column choice of `--map FIELD=COLUMN`, or nothing when FIELD names no field.
std::optional<TColumnChoice> ColumnChoiceOf(const std::string& map) {
    const std::size_t equals = map.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::optional<int> field = TableFieldNamed(std::string_view(map).substr(0, equals));
    if (!field)
        return std::nullopt;
    return TColumnChoice{*field, map.substr(equals + 1)};
}

} // namespace

int main(int argc, char** argv) {
    bool toStandardOutput = false;
    TTableOptions table;
    std::vector<std::string> dataFiles;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            std::fputs(Help, stdout);
            return 0;
        }
        if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            std::printf("zelk-run %s\n", ZelkVersion);
            return 0;
        }
        if (!optionsEnded && std::strcmp(arg, "--stdout") == 0)
            toStandardOutput = true;
        else if (!optionsEnded && std::strcmp(arg, "--map") == 0) {
            const std::optional<TColumnChoice> choice =
                i + 1 < argc ? ColumnChoiceOf(argv[++i]) : std::nullopt;
            if (!choice) {
                std::fprintf(stderr,
                             "zelk-run: --map takes FIELD=COLUMN, FIELD an oxide name, XAb or "
                             "title\n%s",
                             Usage);
                return 2;
            }
            table.Columns.push_back(*choice);
        } else if (!optionsEnded && std::strcmp(arg, "--sheet") == 0) {
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "zelk-run: --sheet takes the name of a sheet\n%s", Usage);
                return 2;
            }
            table.Sheet = argv[++i];
        }
        else if (!optionsEnded && std::strcmp(arg, "--") == 0)
            optionsEnded = true;
        else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "zelk-run: unknown option %s\n%s", arg, Usage);
            return 2;
        } else
            dataFiles.emplace_back(arg);
    }
    if (dataFiles.empty() || (toStandardOutput && dataFiles.size() != 1)) {
        std::fputs(toStandardOutput ? "zelk-run: --stdout takes exactly one data file\n" : "",
                   stderr);
        std::fputs(Usage, stderr);
        return 2;
    }

    bool anyFailed = false;
    for (const std::string& dataFile : dataFiles) {
        try {
            if (toStandardOutput) {
                RunFileToStandardOutput(dataFile, table);
            } else {
                const long analyses = RunFile(dataFile, {}, table);
                std::printf("%s: %ld %s\n", OutName.c_str(), analyses,
                            analyses == 1 ? "analysis" : "analyses");
            }
        } catch (const ZelkError& e) {
            std::fflush(stdout);
            PrintFailure(dataFile, e);
            anyFailed = true;
        }
    }
    return anyFailed ? 1 : 0;
}
