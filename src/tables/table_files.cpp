#include "tables/table_files.h"

#include "tables/table_text.h"

namespace zelk {

namespace {

bool EndsWithLetters(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() &&
           SameLetters(std::string_view(name).substr(name.size() - ending.size()), ending);
}

} // namespace

std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name) {
    if (EndsWithLetters(name, ".csv"))
        return TCsvRowReader::TDelimiters::CommaOrSemicolon;
    if (EndsWithLetters(name, ".tsv"))
        return TCsvRowReader::TDelimiters::Tab;
    return std::nullopt;
}

bool IsWorkbookName(const std::string& name) {
    return EndsWithLetters(name, ".xlsx") || EndsWithLetters(name, ".xlsm");
}

} // namespace zelk
