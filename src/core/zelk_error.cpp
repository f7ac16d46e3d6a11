/*
 * Words a failure and its place as a single line, either as a comma-separated detail or as a
 * report that begins with the data file's name. Both forms name the cell in preference to the line
 * and leave out what is not set.
 */
#include "core/zelk_error.h"

namespace zelk {

std::string ZelkError::Detail() const {
    std::string detail;
    // The separator is added only when something already stands before it, so whichever part is
    // known first can lead.
    auto add = [&detail](const std::string& part) {
        if (!detail.empty())
            detail += ", ";
        detail += part;
    };
    if (!Cell.empty())
        add("cell " + Cell);
    else if (Line > 0)
        add("line " + std::to_string(Line));
    if (HasTitle)
        add("analysis \"" + Title + "\"");
    if (HasOffending)
        add("read \"" + Offending + "\"");
    if (HasColumn)
        add("column \"" + Column + "\"");
    if (!File.empty())
        add("file \"" + File + "\"");
    return detail;
}

std::string ZelkError::FailureLine(const std::string& dataFile, const std::string& remedy) const {
    std::string line = dataFile + ":";
    if (!Cell.empty())
        line += Cell + ":";
    else if (Line > 0)
        line += std::to_string(Line) + ":";
    line += " ";
    line += what();
    line += remedy;
    if (HasTitle)
        line += " (analysis \"" + Title + "\")";
    // One pair of parentheses serves both parts, with the comma only when both are known.
    if (HasOffending || HasColumn) {
        line += " (";
        if (HasOffending)
            line += "read \"" + Offending + "\"" + (HasColumn ? ", " : "");
        if (HasColumn)
            line += "column \"" + Column + "\"";
        line += ")";
    }
    if (!File.empty())
        line += " (file \"" + File + "\")";
    return line;
}

} // namespace zelk
