// The system's texts for the failures of reading a workbook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

/// A file that is no zip archive.
InOutError NotAWorkbookError();
/// An OLE2 compound file: an old binary .xls workbook, or an encrypted one when `encrypted`.
InOutError CompoundFileError(bool encrypted);
/// A workbook named by a pipe or a device rather than a file.
InOutError NotARegularFileError();
/// A binary .xlsb workbook, refused by its name.
InOutError BinaryWorkbookError();
/// A Numbers spreadsheet, refused by its name.
InOutError NumbersSpreadsheetError();
/// A zip archive without xl/workbook.xml.
InOutError NoWorkbookPartError();

/// "Workbook too large: " and which bound was passed.
InOutError WorkbookTooLargeError(const std::string& what);
/// A part that is no well-formed XML, or holds what a workbook never does.
InOutError MalformedPartError(const std::string& part, const std::string& reason);
/// A part the workbook refers to that the archive does not hold.
InOutError MissingPartError(const std::string& part);
/// A part the archive holds but that cannot be inflated (damaged, encrypted, unknown method).
InOutError UnreadablePartError(const std::string& part, const std::string& reason);

/// A sheet name that the workbook does not have; names the sheets it has.
InOutError NoSuchSheetError(const std::string& name, const std::vector<std::string>& sheets);
/// A sheet that holds a chart or a macro rather than cells.
InOutError NotAWorksheetError(const std::string& name);
/// A workbook without any worksheet.
InOutError NoWorksheetError();

/// A number of bytes as the bound texts say it: "256 MiB", "4 KiB" or "100 bytes".
std::string SizeText(std::uint64_t bytes);

} // namespace zelk
