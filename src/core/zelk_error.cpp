#include "core/zelk_error.h"

namespace zelk {

std::string ZelkError::Detail() const {
    std::string detail;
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

} // namespace zelk
