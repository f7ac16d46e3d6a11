// The comparisons of a table's texts: names and marks without regard to case or blanks around.
#pragma once

#include <algorithm>
#include <string_view>

namespace zelk {

/// The text without the blanks and tabs around it.
inline std::string_view WithoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Whether two texts are equal without regard to the case of the letters A to Z.
inline bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

} // namespace zelk
