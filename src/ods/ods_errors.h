// The system's texts for the refusals of a file that is no OpenDocument spreadsheet.
#pragma once

#include "core/zelk_error.h"

namespace zelk {

/// A file that is no zip archive.
InOutError NotAnOdsError();
/// A zip archive without content.xml.
InOutError NoContentPartError();
/// An OpenDocument file of another kind (a text document, a drawing), by its mimetype.
InOutError NotASpreadsheetError();

} // namespace zelk
