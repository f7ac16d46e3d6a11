/*
 * Builds the errors for files refused as spreadsheets, each a reason of its own followed by one
 * shared text.
 */
#include "ods/ods_errors.h"

#include <string>

#include "core/error_texts.h"

namespace zelk {

namespace {
// Adds the full stop itself, so `what` must come without one.
InOutError Refusal(const std::string& what) {
    return InOutError(what + ". " + SaveAsXlsxOrCsvText);
}
} // namespace

InOutError NotAnOdsError() {
    return Refusal("The file is not an .ods spreadsheet");
}

InOutError NoContentPartError() {
    return Refusal("The file is a zip archive without content.xml, not an .ods spreadsheet");
}

InOutError NotASpreadsheetError() {
    return Refusal("The file is an OpenDocument file but no spreadsheet");
}

} // namespace zelk
