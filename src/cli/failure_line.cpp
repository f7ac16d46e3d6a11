#include "cli/failure_line.h"

#include <cstdio>

namespace zelk {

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

} // namespace zelk
