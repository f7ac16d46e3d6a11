#include "tables/table_files.h"

#include "core/same_letters.h"
#include "ods/ods_reader.h"
#include "tables/table_text.h"
#include "xlsx/workbook_errors.h"
#include "xlsx/workbook_reader.h"

namespace zelk {

std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name) {
    if (EndsWithLetters(name, ".csv"))
        return TCsvRowReader::TDelimiters::CommaOrSemicolon;
    if (EndsWithLetters(name, ".tsv"))
        return TCsvRowReader::TDelimiters::Tab;
    return std::nullopt;
}

// Opening is what refuses a whole file, and it reads no rows: cheap to do once more.
void RefuseUnreadableSpreadsheet(const std::string& name, int descriptor) {
    if (EndsWithLetters(name, ".xls"))
        throw CompoundFileError(false);
    if (EndsWithLetters(name, ".xlsb"))
        throw BinaryWorkbookError();
    if (EndsWithLetters(name, ".numbers"))
        throw NumbersSpreadsheetError();
    if (IsWorkbookName(name))
        RefuseUnlessWorkbook(descriptor);
    if (IsOdsName(name))
        TOdsRows().OpenDescriptor(descriptor);
}

} // namespace zelk
