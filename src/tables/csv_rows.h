// The rows of a CSV or TSV file (RFC 4180 quoting), read through the text-file layer.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <csv.h>

#include "core/text_in_file.h"
#include "core/zelk_error.h"
#include "tables/table_rows.h"

namespace zelk {

/// The bytes of one field, and of one row with its delimiters, that a table may hold: far beyond
/// any table of analyses, and what keeps a file without line ends from filling memory.
inline constexpr std::size_t MaxFieldBytes = 1024 * 1024;
inline constexpr std::size_t MaxRowBytes = 16 * 1024 * 1024;

class TCsvRowReader : public TTableRowReader {
public:
    /// The most cells a row may have: a worksheet's width. A row of nothing but delimiters
    /// would otherwise hold a cell for every byte of the file.
    static constexpr std::size_t MaxRowCells = 16384;

    /// The tab for a TSV file; for a CSV file the comma, or the semicolon when the header row
    /// (the first row with anything but blanks, commas and semicolons) holds a semicolon and no
    /// comma outside double quotes, as spreadsheets write in locales with a decimal comma.
    enum class TDelimiters { Tab, CommaOrSemicolon };

    /// Reads the rows of `file`, which must be open; the reader takes its bytes from it.
    TCsvRowReader(TTextInFile& file, TDelimiters delimiters);
    ~TCsvRowReader() override;
    TCsvRowReader(const TCsvRowReader&) = delete;
    TCsvRowReader& operator=(const TCsvRowReader&) = delete;

    /// Fields in double quotes may hold the delimiter, doubled quotes and line breaks; rows end
    /// with CR LF, LF or CR. Cells keep their bytes, blanks included. Rows without any cell (empty
    /// lines) are left out but counted in SheetRow. Raises "Misplaced double quote" for a quote
    /// inside an unquoted field or text after a closing quote, and "Double quote not closed" for
    /// a quoted field that runs to the end of the data, "Row has more than 16384 cells" for a
    /// row wider than a worksheet, and "Field longer than 1 MiB" and "Row longer than 16 MiB"
    /// past the bounds of bytes, each at the line where its row starts.
    bool NextRow(TTableRow& row) override;
    /// True with the semicolon and with the tab, as spreadsheets write in locales with a
    /// decimal comma; a number never holds a comma otherwise.
    bool DecimalComma() const override { return Delimiter == ';' || Delimiter == '\t'; }
    /// The delimiter chosen; known once the first row is read.
    char DelimiterChosen() const { return Delimiter; }

private:
    /// Follows the bytes up to the end of the first row that is not empty (one with anything but
    /// blanks, commas and semicolons), whichever blocks they come in.
    struct THeaderScan {
        /// Follows the next bytes; true once the header row has ended.
        bool Follow(std::string_view bytes);
        /// Whether the header row holds a semicolon and no comma outside quotes.
        bool Semicolon() const { return Content && SemicolonMet && !Comma; }
        bool Complete = false;
        bool Quoted = false, Comma = false, SemicolonMet = false, Content = false;
        bool AfterCR = false;
        /// The line where the row being followed starts.
        long Line = 1;
    };

    void ChooseDelimiter();
    void Parse(std::string_view bytes);
    void Finish();
    std::string_view ReadBlock();
    /// Keeps the failure to be raised once the rows before it are taken; nullptr for no memory.
    void FailWith(const char* text);
    /// The failure `text` at the line where the row being read starts.
    InOutError RowError(const char* text) const;

    static void FieldEnded(void* data, std::size_t size, void* self);
    static void RowEnded(int terminator, void* self);
    void AddField(const char* data, std::size_t size);
    void EndRow(int terminator);

    TTextInFile& File;
    TDelimiters Delimiters;
    char Delimiter = ',';
    csv_parser Parser{};
    bool Started = false;
    bool Ended = false;
    // The bytes up to the end of the header row, read before the delimiter was chosen.
    std::string Start;
    THeaderScan Scan;
    // What the parser has not yet been given of the header's bytes or the last block.
    std::string_view Unparsed;

    // Rows parsed and not yet taken. Taken rows are swapped with the caller's, so that the cells'
    // storage is used again.
    std::vector<TTableRow> Ready;
    std::size_t Filled = 0;
    std::size_t Taken = 0;
    std::size_t CellsFilled = 0;
    bool InRow = false;
    // A failure of the parser or of a callback, raised once the rows before it are taken.
    std::exception_ptr Failure;

    long Line = 1;            // the line of the next byte that the callbacks have not accounted for
    bool AfterCR = false;     // the last row ended at a CR, so an LF right after belongs to it
    long SheetRows = 0;       // rows met so far, empty ones included
    std::size_t RowBytes = 0; // the fields of the row being read, each with its delimiter
    std::size_t BytesSinceField = 0; // given to the parser since the last field ended
};

} // namespace zelk
