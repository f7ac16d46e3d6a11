#include "tables/spreadsheet_names.h"

#include <string_view>

#include "core/same_letters.h"

namespace zelk {

namespace {

bool EndsWithLetters(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() &&
           SameLetters(std::string_view(name).substr(name.size() - ending.size()), ending);
}

} // namespace

bool IsWorkbookName(const std::string& name) {
    return EndsWithLetters(name, ".xlsx") || EndsWithLetters(name, ".xlsm");
}

bool IsOdsName(const std::string& name) {
    return EndsWithLetters(name, ".ods");
}

} // namespace zelk
