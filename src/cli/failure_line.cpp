/*
 * Gathers a failure's parts into one string, leaving out those the failure lacks, and writes it to
 * standard error in a single call.
 */
#include "cli/failure_line.h"

#include <cstdio>

namespace zelk {

void PrintFailure(const std::string& dataFile, const ZelkError& e, const std::string& remedy) {
    std::string line = dataFile + ":";
    // A cell wins over a line number; with neither, the text follows "DATAFILE: " directly.
    if (!e.Cell.empty())
        line += e.Cell + ":";
    else if (e.Line > 0)
        line += std::to_string(e.Line) + ":";
    line += " ";
    line += e.what();
    line += remedy;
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
    if (!e.File.empty())
        line += " (file \"" + e.File + "\")";
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace zelk
