#include "tables/csv_rows.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

namespace {

// Cells keep their blanks: a title keeps them, and the number rule of the cells drops them.
int NoSpaces(unsigned char) {
    return 0;
}

bool IsRowEnd(char c) {
    return c == '\r' || c == '\n';
}

// The parser is given a block a slice at a time, so that the rows waiting to be taken stay few
// and their storage is used again.
constexpr std::size_t ParseSlice = 4096;
constexpr std::size_t FieldBufferStep = 64 * 1024;

} // namespace

bool TCsvRowReader::THeaderScan::Follow(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '"') {
            Quoted = !Quoted;
            Content = true;
        } else if (Quoted) {
            continue;
        } else if (IsRowEnd(c)) {
            if (Content) {
                Complete = true;
                return true;
            }
            if (c == '\r' || !AfterCR)
                ++Line;
            Comma = SemicolonMet = false;
        } else if (c == ',') {
            Comma = true;
        } else if (c == ';') {
            SemicolonMet = true;
        } else if (c != ' ' && c != '\t') {
            Content = true;
        }
        AfterCR = c == '\r';
    }
    return false;
}

TCsvRowReader::TCsvRowReader(TTextInFile& file, TDelimiters delimiters)
    : File(file), Delimiters(delimiters) {
    if (csv_init(&Parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0)
        throw std::bad_alloc();
    csv_set_space_func(&Parser, NoSpaces);
    // The parser grows a field's buffer by this much at a time: by its own 128 bytes a long
    // field would be copied over and over.
    csv_set_blk_size(&Parser, FieldBufferStep);
}

TCsvRowReader::~TCsvRowReader() {
    csv_free(&Parser);
}

bool TCsvRowReader::NextRow(TTableRow& row) {
    if (!Started) {
        Started = true;
        ChooseDelimiter();
    }
    while (Taken == Filled) {
        // A failure comes after the rows before it, however the blocks fell.
        if (Failure)
            std::rethrow_exception(std::exchange(Failure, nullptr));
        if (Ended)
            return false;
        // Every parsed row is taken: the row in the making moves to the front.
        if (InRow && Filled > 0)
            std::swap(Ready[0], Ready[Filled]);
        Taken = Filled = 0;
        if (Unparsed.empty())
            Unparsed = ReadBlock();
        if (Unparsed.empty()) {
            Finish();
            continue;
        }
        const std::size_t slice = std::min(Unparsed.size(), ParseSlice);
        Parse(Unparsed.substr(0, slice));
        Unparsed.remove_prefix(slice);
    }
    std::swap(row, Ready[Taken++]);
    return true;
}

std::string_view TCsvRowReader::ReadBlock() {
    try {
        return File.ReadBlock();
    } catch (ZelkError& e) {
        e.Line = InRow ? Ready[Filled].Line : Line;
        throw;
    }
}

// The delimiter depends on the header row, which may be longer than a block: the blocks are kept
// until it is whole, and parsed first. Each block is scanned once, as it comes.
void TCsvRowReader::ChooseDelimiter() {
    if (Delimiters == TDelimiters::CommaOrSemicolon) {
        for (;;) {
            const std::string_view block = ReadBlock();
            Start.append(block);
            if (Scan.Follow(block) || block.empty())
                break;
            if (Start.size() > MaxRowBytes) {
                InOutError error(RowTooLongText);
                error.Line = Scan.Line;
                throw error;
            }
        }
    }
    Delimiter = Delimiters == TDelimiters::Tab ? '\t' : Scan.Semicolon() ? ';' : ',';
    csv_set_delim(&Parser, static_cast<unsigned char>(Delimiter));
    Unparsed = Start;
}

void TCsvRowReader::Parse(std::string_view bytes) {
    if (Failure)
        return;
    const std::size_t parsed =
        csv_parse(&Parser, bytes.data(), bytes.size(), FieldEnded, RowEnded, this);
    if (parsed != bytes.size() && !Failure)
        FailWith(csv_error(&Parser) == CSV_EPARSE ? MisplacedQuoteText : nullptr);
    // The parser gathers a field until its end: one that runs on (a file without line ends, an
    // unclosed quote) is refused long before memory runs out. A field's bytes are at least half
    // of what the file holds of it, its quotes doubled; the slice's bytes may belong to the
    // field before it.
    BytesSinceField += bytes.size();
    if (!Failure && BytesSinceField > 2 * (MaxFieldBytes + ParseSlice))
        FailWith(FieldTooLongText);
}

void TCsvRowReader::Finish() {
    Ended = true;
    if (!Failure && csv_fini(&Parser, FieldEnded, RowEnded, this) != 0 && !Failure)
        FailWith(UnclosedQuoteText);
}

void TCsvRowReader::FailWith(const char* text) {
    Ended = true;
    if (!text) {
        Failure = std::make_exception_ptr(std::bad_alloc());
        return;
    }
    Failure = std::make_exception_ptr(RowError(text));
}

InOutError TCsvRowReader::RowError(const char* text) const {
    InOutError error(text);
    error.Line = InRow ? Ready[Filled].Line : Line;
    return error;
}

// The parser is C: nothing may be thrown through it.
void TCsvRowReader::FieldEnded(void* data, std::size_t size, void* self) {
    auto* reader = static_cast<TCsvRowReader*>(self);
    if (reader->Failure)
        return;
    try {
        reader->AddField(static_cast<const char*>(data), size);
    } catch (...) {
        reader->Failure = std::current_exception();
        reader->Ended = true;
    }
}

void TCsvRowReader::RowEnded(int terminator, void* self) {
    auto* reader = static_cast<TCsvRowReader*>(self);
    if (reader->Failure)
        return;
    try {
        reader->EndRow(terminator);
    } catch (...) {
        reader->Failure = std::current_exception();
        reader->Ended = true;
    }
}

void TCsvRowReader::AddField(const char* data, std::size_t size) {
    if (!InRow) {
        InRow = true;
        if (Filled == Ready.size())
            Ready.emplace_back();
        TTableRow& row = Ready[Filled];
        row.Line = Line;
        row.SheetRow = ++SheetRows;
        CellsFilled = 0;
    }
    BytesSinceField = 0;
    RowBytes += size + 1;
    if (size > MaxFieldBytes)
        throw RowError(FieldTooLongText);
    if (RowBytes > MaxRowBytes)
        throw RowError(RowTooLongText);
    std::vector<TTableCell>& cells = Ready[Filled].Cells;
    if (CellsFilled == MaxRowCells) {
        FailWith(TooManyCellsText);
        return;
    }
    if (CellsFilled == cells.size())
        cells.emplace_back();
    TTableCell& cell = cells[CellsFilled++];
    cell.Kind = TTableCell::TKind::Text;
    cell.Text.assign(data ? data : "", size);
    // Only a quoted field holds line ends.
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == '\r' || (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')))
            ++Line;
    AfterCR = false;
}

void TCsvRowReader::EndRow(int terminator) {
    if (!InRow && terminator == '\n' && AfterCR) {
        AfterCR = false;
        return;
    }
    BytesSinceField = RowBytes = 0;
    if (InRow) {
        Ready[Filled].Cells.resize(CellsFilled);
        ++Filled;
        InRow = false;
    } else {
        ++SheetRows;
    }
    if (terminator == '\r' || terminator == '\n')
        ++Line;
    AfterCR = terminator == '\r';
}

} // namespace zelk
