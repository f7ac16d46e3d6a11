/*
 * Judges a name by its ending alone; no file is opened, so none need exist yet.
 */
#include "tables/spreadsheet_names.h"

#include <string_view>

#include "core/same_letters.h"

namespace zelk {

bool IsWorkbookName(const std::string& name) {
    return EndsWithLetters(name, ".xlsx") || EndsWithLetters(name, ".xlsm");
}

bool IsOdsName(const std::string& name) {
    return EndsWithLetters(name, ".ods");
}

} // namespace zelk
