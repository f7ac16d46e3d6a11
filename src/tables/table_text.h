// The comparisons of a table's texts: names and marks without the blanks around them.
#pragma once

#include <string_view>

#include "core/same_letters.h"

namespace zelk {

/// The text without the blanks and tabs around it.
inline std::string_view WithoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace zelk
