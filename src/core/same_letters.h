// The one comparison of names without regard to case, for column names, marks and file names.
#pragma once

#include <algorithm>
#include <string_view>

namespace zelk {

/// Whether two texts are equal without regard to the case of the letters A to Z. Other bytes,
/// those of UTF-8 letters among them, must be equal.
inline bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

/// Whether `name` ends with `ending`, without regard to case (a file name's ".XLSX").
inline bool EndsWithLetters(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           SameLetters(name.substr(name.size() - ending.size()), ending);
}

} // namespace zelk
