/*
 * Cuts a raw line down to its title by stop byte, then length, then leading blanks.
 */
#include "thermo/title_text.h"

#include <algorithm>

#include "core/utf8_text.h"

namespace zelk {

std::string TitleOfLine(std::string_view line) {
    // The explicit length keeps the NUL in the set; min turns npos into the whole line.
    line = line.substr(
        0, std::min(line.find_first_of(std::string_view("\r\n\0\x1a", 4)), line.size()));
    // Leading blanks still count towards the limit here.
    line = line.substr(0, Utf8CutAtOrBelow(line, MaxTitleChars));
    return std::string(line.substr(std::min(line.find_first_not_of(' '), line.size())));
}

} // namespace zelk
