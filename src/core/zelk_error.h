// The one error type of the system's failures: the system's own text, and where it happened.
#pragma once

#include <stdexcept>
#include <string>

namespace zelk {

/// A failure that ends the command in progress. what() is the system's text exactly as the
/// error box shows it (before the added "."); the place is kept apart from it.
class ZelkError : public std::runtime_error {
public:
    explicit ZelkError(const std::string& text) : std::runtime_error(text) {}

    std::string Text() const { return what(); }

    /// The data file's line (from 1), 0 when the failure has no place in the data file.
    long Line = 0;
    /// The cell of a workbook, for example "Sheet1!F12", in place of the line; empty for none.
    std::string Cell;
    /// The analysis's title, for a failure of the computation of an analysis.
    bool HasTitle = false;
    std::string Title;
    /// The text as read, for a value that is not a number.
    bool HasOffending = false;
    std::string Offending;
    /// The column's name in the header, for a cell of a table.
    bool HasColumn = false;
    std::string Column;

    /// The output file that failed (a report, a table, a diagram), for a failure of writing
    /// one; empty for a failure of the data file, whose name the caller knows.
    std::string File;
    /// The place as one line of detail, for example
    /// `line 3, analysis "amph 5264", read "41,07"`, `line 4, read "4l.07", column "MgO_Amp"` or
    /// `cell Sheet1!F12, read "n.a.", column "MgO_Amp"`; empty when there is none.
    std::string Detail() const;

    /// The failure as zelk-run reports it for the data file `dataFile`: "DATAFILE:LINE: TEXT",
    /// the cell in the line's place, then `remedy` (what the caller offers to do about it), then
    /// ` (analysis "TITLE")`, ` (read "TEXT", column "NAME")` and ` (file "OUTPUT")` where they
    /// are known.
    std::string FailureLine(const std::string& dataFile, const std::string& remedy = {}) const;
};

/// An arithmetic fault of the computation ("Floating point division by zero" and the like).
class ArithmeticError : public ZelkError {
public:
    using ZelkError::ZelkError;
};

/// A failure of the text-file layer or of the data in a file ("File not found",
/// "Invalid numeric input", "Disk full" and the like).
class InOutError : public ZelkError {
public:
    using ZelkError::ZelkError;
};

} // namespace zelk
