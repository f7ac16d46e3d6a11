// The system's texts for its failures, as the error box shows them (before the added ".").
// Every module raises them through the ZelkError family; tests compare them exactly.
#pragma once

namespace zelk {

// Arithmetic faults of the computation, and of a number too large to store.
inline constexpr const char* DivisionByZeroText = "Floating point division by zero";
inline constexpr const char* InvalidOperationText = "Invalid floating point operation";
inline constexpr const char* OverflowText = "Floating point overflow";

// The text-file layer and the data in a file.
inline constexpr const char* FileNotFoundText = "File not found";
inline constexpr const char* InvalidFilenameText = "Invalid filename";
inline constexpr const char* TooManyOpenFilesText = "Too many open files";
inline constexpr const char* FileAccessDeniedText = "File access denied";
inline constexpr const char* DiskFullText = "Disk full";
inline constexpr const char* OutOfMemoryText = "Out of memory";
inline constexpr const char* InvalidNumericInputText = "Invalid numeric input";

// The run of a data file.
inline constexpr const char* WouldReplaceDataFileText = "Report file would replace the data file";
inline constexpr const char* TableWouldReplaceDataFileText =
    "Results table would replace the data file";
inline constexpr const char* DiagramWouldReplaceDataFileText =
    "Diagram would replace the data file";
inline constexpr const char* DataFileChangedText = "Data file changed while it was read";
inline constexpr const char* UnexpectedEndText = "Unexpected end of data file";
/// A run stopped from its window's Cancel.
inline constexpr const char* RunCancelledText = "Run cancelled";
/// The bound of a data file's header (MaxHeaderBytes).
inline constexpr const char* HeaderTooLongText = "Header line longer than 16 KiB";
/// Followed by the oxides that no column names, separated by ", ".
inline constexpr const char* OxideListDoesNotNameText = "Oxide list does not name ";

// The writing of an output.
/// Followed by the data file whose output it is: two data files of one command give one name.
inline constexpr const char* OutputWrittenForText =
    "Output would replace what this command wrote for ";
/// A workbook whose sheet the library left unfinished, with no error of its own.
inline constexpr const char* WorkbookCutShortText = "Workbook could not be written whole";

// The reading of a table.
inline constexpr const char* MisplacedQuoteText = "Misplaced double quote";
inline constexpr const char* UnclosedQuoteText = "Double quote not closed";
inline constexpr const char* ShortRowText = "Row has fewer cells than the header";
inline constexpr const char* TooManyCellsText = "Row has more than 16384 cells";
inline constexpr const char* LongRowText = "Row has more cells than the header";
/// The bounds of a text table's field and row (MaxFieldBytes, MaxRowBytes).
inline constexpr const char* FieldTooLongText = "Field longer than 1 MiB";
inline constexpr const char* RowTooLongText = "Row longer than 16 MiB";
/// A workbook's formula whose result the workbook does not hold.
inline constexpr const char* FormulaWithoutValueText = "Formula has no saved value";
/// Followed by the part's name: a workbook whose parts other programs would read otherwise.
inline constexpr const char* TwoPartsNamedText = "The workbook holds two parts named ";
/// Followed by the field, ": " and the columns that answer it, separated by ", ".
inline constexpr const char* SeveralColumnsText = "Several columns could be ";
/// Followed by the fields that no column answers, separated by ", ".
inline constexpr const char* NoColumnText = "No column could be ";
/// Followed by the chosen column's name in quotes, " for " and the field.
inline constexpr const char* NoChosenColumnText = "No column ";
/// A table's X(ab) cell that is a number but no fraction (X(ab) in percent, most often).
inline constexpr const char* XAbNotAFractionText = "X(ab) must be a fraction from 0 to 1";

// The reading of a workbook.
/// What to do with a file that is a workbook of another kind, or no workbook at all.
inline constexpr const char* SaveAsXlsxOrCsvText = "Save the workbook as .xlsx, .ods or .csv";

// The writing of a results table.
inline constexpr const char* WorkbookFullText = "Workbook holds at most 1048575 analyses";

// The draws' options, as the runner and the Python module refuse them (after the option's name).
inline constexpr const char* SigmaTakesText =
    "takes FIELD=VALUE or FIELD=VALUE%, FIELD an oxide name, XAb, oxides or P, VALUE a number of "
    "at least 0";
inline constexpr const char* DrawsTakesText = "takes a whole number from 1 to 10000000";
inline constexpr const char* SeedTakesText = "takes a whole number of at least 0";

} // namespace zelk
