// zelk-run: runs data files from the command line, exactly as the Run File command does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/run_files.h"
#include "core/zelk_error.h"
#include "report/text_out_file.h"
#include "version.h"

using namespace zelk;

namespace {

constexpr const char* Usage = "usage: zelk-run [--stdout] DATAFILE...\n";

constexpr const char* Help =
    "usage: zelk-run [--stdout] DATAFILE...\n"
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
    "  --stdout   write the report of a single data file to standard output\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Prints the report's name and the number of analyses for each file; each failure goes\n"
    "to standard error as DATAFILE:LINE: TEXT. Exit status: 0 when every file succeeded,\n"
    "1 when any failed, 2 for a usage error.\n";

void PrintFailure(const std::string& dataFile, const ZelkError& e) {
    std::string line = dataFile + ":";
    if (e.Line > 0)
        line += std::to_string(e.Line) + ":";
    line += " ";
    line += e.what();
    if (e.HasTitle)
        line += " (analysis \"" + e.Title + "\")";
    if (e.HasOffending)
        line += " (read \"" + e.Offending + "\")";
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The report of one data file on standard output, which stays open for whoever reads it.
long RunFileToStandardOutput(const std::string& dataFile) {
    TDescriptorSink standardOutput(1, "standard output", false);
    InName = dataFile;
    InFile.Open(InName);
    OutFile.Attach(standardOutput);
    return RunDataFile();
}

} // namespace

int main(int argc, char** argv) {
    bool toStandardOutput = false;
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
                RunFileToStandardOutput(dataFile);
            } else {
                const long analyses = RunFile(dataFile);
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
