/*
 * Builds the InOutError for each way reading a workbook can fail; the functions return the error
 * and leave the throwing to the caller. Refusals of a file of the wrong kind end with the advice
 * in SaveAsXlsxOrCsvText, mostly through Refusal, while the others say just what is wrong.
 */
#include "xlsx/workbook_errors.h"

#include "core/shown_text.h"
#include "xlsx/workbook_limits.h"

namespace zelk {

namespace {
// Adds the full stop itself, so `what` must come without one.
InOutError Refusal(const std::string& what) {
    return InOutError(what + ". " + SaveAsXlsxOrCsvText);
}
} // namespace

InOutError NotAWorkbookError() {
    return Refusal("The file is not an .xlsx workbook");
}

InOutError CompoundFileError(bool encrypted) {
    // Put together without Refusal because " without a password" has to follow the advice, which
    // Refusal places last.
    if (encrypted)
        return InOutError(std::string("An encrypted workbook cannot be read. ") +
                          SaveAsXlsxOrCsvText + " without a password");
    return Refusal("An old .xls workbook cannot be read");
}

InOutError NotARegularFileError() {
    return Refusal("A workbook cannot be read from a pipe or a device");
}

InOutError BinaryWorkbookError() {
    return Refusal("A binary .xlsb workbook cannot be read");
}

InOutError NumbersSpreadsheetError() {
    return Refusal("A Numbers spreadsheet cannot be read");
}

InOutError NoWorkbookPartError() {
    return Refusal("The file is a zip archive without xl/workbook.xml, not an .xlsx workbook");
}

InOutError WorkbookTooLargeError(const std::string& what) {
    return InOutError("Workbook too large: " + what);
}

InOutError MalformedPartError(const std::string& part, const std::string& reason) {
    return InOutError("Workbook part " + part + " is malformed (" + reason + ")");
}

InOutError MissingPartError(const std::string& part) {
    return InOutError("Workbook part " + ShownText(part) + " is missing");
}

InOutError UnreadablePartError(const std::string& part, const std::string& reason) {
    return InOutError("Workbook part " + part + " cannot be read (" + reason + ")");
}

InOutError NoSuchSheetError(const std::string& name, const std::vector<std::string>& sheets) {
    return InOutError("The workbook has no sheet \"" + ShownText(name) +
                      "\" (its sheets: " + ShownList(sheets) + ")");
}

InOutError NotAWorksheetError(const std::string& name) {
    return InOutError("Sheet \"" + ShownText(name) + "\" holds no cells (it is not a worksheet)");
}

InOutError NoWorksheetError() {
    return InOutError("The workbook holds no worksheet");
}

// Uses a unit only when it divides the number exactly, the larger first, so nothing is rounded:
// 268435456 gives "256 MiB", 4096 gives "4 KiB", 1536 stays "1536 bytes". Zero divides evenly by
// both units, hence the tests that let it fall through to "0 bytes".
std::string SizeText(std::uint64_t bytes) {
    if (bytes != 0 && bytes % MiB == 0)
        return std::to_string(bytes / MiB) + " MiB";
    if (bytes != 0 && bytes % KiB == 0)
        return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace zelk
