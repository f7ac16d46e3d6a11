/*
 * Writes the results table as an .xlsx workbook through libxlsxwriter, by way of a temporary file.
 * The constructor makes that file, opens the workbook on it and writes the header and the about
 * sheet; WriteRow then adds one row per call. Close lets the library finish the file, reads the
 * sheet back to see that it is complete, and only then copies the bytes into the caller's file.
 * Abandon tries the same but drops the errors. NextRow counts the rows written, header included,
 * and is both the write position and the number checked at the end.
 */
#include "report/workbook_table.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include <clocale>
#include <locale.h>
#include <unistd.h>

#include <xlsxwriter.h>

#include "core/error_texts.h"
#include "core/io_errors.h"
#include "core/open_for_reading.h"
#include "core/utf8_text.h"
#include "core/version.h"
#include "report/uncertainty_columns.h"
#include "xlsx/xlsx_archive.h"

namespace zelk {

namespace {

// Wide enough for the eleven characters that a cell of the General format shows of a number.
constexpr std::size_t NumberWidth = 12;
// A title of the data file's 70 characters fits.
constexpr std::size_t WidestColumn = 72;

// The system's error for a failure of the library in its file `path`, by the errno value it
// left; the library's files are the table's, so the error names the table.
[[noreturn]] void RaiseLibraryError(int code, const std::string& path, const std::string& table) {
    // A code of 0 means that the library failed without leaving an errno value; EIO stands in for
    // it.
    InOutError error = InOutErrorFor(code != 0 ? code : EIO, path);
    error.File = table;
    throw error;
}

// The library does not check its writes into the temporary files that it builds the sheet in:
// a file-size limit or a full disk there leaves the sheet cut short in a workbook it calls
// finished. The sheet's end must be there, and its last row the last one written (`rows`, the
// header's counted).
bool SheetIsWhole(const std::string& workbookPath, std::uint32_t rows) {
    constexpr std::string_view SheetEnd = "</worksheet>", LastRow = "<row r=\"";
    constexpr std::size_t KeptTail = 256 * 1024; // far more than one row of the table
    try {
        TXlsxArchive archive;
        archive.Open(workbookPath);
        // The first sheet added to the workbook, "results", is the one stored as sheet1.xml.
        TXlsxPart sheet = archive.OpenPart("xl/worksheets/sheet1.xml", UINT64_MAX);
        std::string tail;
        std::vector<char> chunk(64 * 1024);
        while (const std::size_t n = sheet.Read(chunk.data(), chunk.size())) {
            tail.append(chunk.data(), n);
            // Cutting only at twice the kept size moves the bytes once in a while instead of after
            // each chunk, and still leaves at least KeptTail of them.
            if (tail.size() > 2 * KeptTail)
                tail.erase(0, tail.size() - KeptTail);
        }
        while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back())))
            tail.pop_back();
        const std::size_t last = tail.rfind(LastRow);
        // The closing quote belongs to the number, so that row 12 does not match a last row 120.
        // The sheet numbers its rows from 1: a header and two analyses make `rows` 3 and the last
        // row r="3".
        const std::string number = std::to_string(rows) + "\"";
        return tail.ends_with(SheetEnd) && last != std::string::npos &&
               tail.compare(last + LastRow.size(), number.size(), number) == 0;
    } catch (const ZelkError&) {
        // A workbook that cannot be opened or read back counts as cut short too.
        return false;
    }
}

std::string MakeTempPath() {
    std::string path =
        (std::filesystem::temp_directory_path() / "zelk-workbook-XXXXXX.xlsx").string();
    // The 5 is the length of ".xlsx", which must stay behind the replaced X's. The call writes the
    // final name into `path` and creates the file; the library later opens it by that name, so the
    // descriptor is not needed.
    const int fd = ::mkstemps(path.data(), 5);
    if (fd < 0)
        throw InOutErrorFor(errno, path);
    ::close(fd);
    return path;
}

// The library formats its numbers with the C library's printf, which follows the locale: a
// decimal comma (which a window's locale may bring) would break the workbook. Every call into
// the library runs with the C locale's numbers on this thread, whatever the program's locale.
class TPointDecimals {
public:
    // Without a C locale (newlocale failed) the thread's locale stays as it is, and Previous,
    // being null, tells the destructor to restore nothing.
    explicit TPointDecimals(locale_t c) : Previous(c != locale_t(0) ? uselocale(c) : locale_t(0)) {}
    ~TPointDecimals() {
        if (Previous != locale_t(0))
            uselocale(Previous);
    }
    TPointDecimals(const TPointDecimals&) = delete;
    TPointDecimals& operator=(const TPointDecimals&) = delete;

private:
    locale_t Previous;
};

std::string FileNamePart(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

// Widths is sized from the member Columns, because the parameter has been moved from by then.
TWorkbookWriter::TWorkbookWriter(TTextOutFile& out, const std::string& dataFileName,
                                 const std::vector<std::string>& others, std::vector<int> columns,
                                 const std::optional<std::string>& drawsAbout)
    : Out(out), Columns(std::move(columns)), TempPath(MakeTempPath()),
      CNumbers(newlocale(LC_NUMERIC_MASK, "C", locale_t(0))), OtherCount(others.size()),
      Widths(Columns.size() + others.size()) {
    const TPointDecimals pointDecimals(CNumbers);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // a row at a time, whatever the number of analyses
    // Cleared so that an older error is not taken for the library's.
    errno = 0;
    Workbook = workbook_new_opt(TempPath.c_str(), &options);
    if (Workbook == nullptr) {
        // errno is saved before the cleanup can change it. The destructor does not run for a
        // constructor that throws, so the temporary file and the locale are released here.
        const int code = errno;
        std::remove(TempPath.c_str());
        FreeLocale();
        RaiseLibraryError(code, TempPath, Out.Name());
    }
    // Must be added before "about", as SheetIsWhole looks for the table in the first sheet.
    Results = workbook_add_worksheet(Workbook, "results");
    lxw_worksheet* about = workbook_add_worksheet(Workbook, "about");
    Bold = workbook_add_format(Workbook);
    format_set_bold(Bold);
    WriteHeader(others);
    WriteAboutSheet(about, dataFileName, others, drawsAbout);
}

TWorkbookWriter::~TWorkbookWriter() {
    // An open workbook still gets finished; otherwise Discard removes the temporary file that a
    // Close that raised has left. The locale goes last, since Abandon writes with it.
    if (Workbook != nullptr)
        Abandon();
    else
        Discard();
    FreeLocale();
}

void TWorkbookWriter::FreeLocale() noexcept {
    if (CNumbers != locale_t(0))
        freelocale(CNumbers);
    CNumbers = locale_t(0);
}

void TWorkbookWriter::WriteHeader(const std::vector<std::string>& others) {
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        // A copy, because the library wants a terminated string, which a view does not promise.
        const std::string name(TableColumns(true)[std::size_t(Columns[i])].Name);
        worksheet_write_string(Results, 0, static_cast<lxw_col_t>(i), name.c_str(), Bold);
        Widths[i] = name.size();
    }
    for (std::size_t i = 0; i < others.size(); ++i) {
        const std::string name = Utf8FromTitle(others[i]);
        worksheet_write_string(Results, 0, static_cast<lxw_col_t>(Columns.size() + i), name.c_str(),
                               Bold);
        Widths[Columns.size() + i] = std::min(Utf8Length(name), WidestColumn);
    }
    worksheet_freeze_panes(Results, 1, 0);
    // Rows count from 0 here, so 1 is both the next row to write and the number of rows so far.
    NextRow = 1;
}

void TWorkbookWriter::WriteAboutSheet(lxw_worksheet* about, const std::string& dataFileName,
                                      const std::vector<std::string>& others,
                                      const std::optional<std::string>& drawsAbout) {
    lxw_row_t row = 0;
    auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                    lxw_format* format) {
        worksheet_write_string(about, row, 0, a.c_str(), format);
        if (!b.empty())
            worksheet_write_string(about, row, 1, b.c_str(), format);
        if (!c.empty())
            worksheet_write_string(about, row, 2, c.c_str(), format);
        ++row;
    };
    line("program", std::string("Zelk ") + ZelkVersion, "", nullptr);
    line("data file", Utf8FromTitle(FileNamePart(dataFileName)), "", nullptr);
    line("pressures", "0, 5, 10 and 15 kbar", "", nullptr);
    line("numbers", "the computation's own values, unrounded", "", nullptr);
    if (drawsAbout)
        line("draws", *drawsAbout, "", nullptr);
    // Leaves a blank row between the facts of the run and the list of columns.
    ++row;
    line("column", "unit", "what it holds", Bold);
    for (const int written : Columns) {
        const TResultColumn& column = TableColumns(true)[std::size_t(written)];
        line(std::string(column.Name), std::string(column.Unit), std::string(column.Description),
             nullptr);
    }
    for (const std::string& name : others)
        line(Utf8FromTitle(name), "", "a column of the data file, as its text", nullptr);
    worksheet_set_column(about, 0, 0, 24, nullptr);
    worksheet_set_column(about, 1, 1, 40, nullptr);
    worksheet_set_column(about, 2, 2, 100, nullptr);
}

// Widths only grow, and no text takes them beyond WidestColumn: one of 90 characters asks for 72.
void TWorkbookWriter::Widen(int column, std::size_t chars) {
    Widths[column] = std::max(Widths[column], std::min(chars, WidestColumn));
}

void TWorkbookWriter::WriteRow(const TResultsRow& row) {
    // The limit is a count and rows start at 0, so a NextRow equal to it is already outside. The
    // check comes before the first cell, which leaves the sheet with whole rows only.
    if (NextRow >= LXW_ROW_MAX)
        throw InOutError(WorkbookFullText);
    const TPointDecimals pointDecimals(CNumbers);
    for (int i = 0; i < int(Columns.size()); ++i) {
        // `i` is the column in the sheet, Columns[i] the cell's place in the row; the two differ
        // when only some columns are written.
        const TResultCell& cell = row.Cells[std::size_t(Columns[std::size_t(i)])];
        const auto col = static_cast<lxw_col_t>(i);
        switch (cell.Kind) {
        case TResultCell::TKind::Empty:
            break;
        case TResultCell::TKind::Number:
            worksheet_write_number(Results, NextRow, col, cell.Number, nullptr);
            Widen(i, NumberWidth);
            break;
        case TResultCell::TKind::Boolean:
            worksheet_write_boolean(Results, NextRow, col, cell.Boolean, nullptr);
            break;
        case TResultCell::TKind::Text: {
            const std::string text = Utf8FromTitle(cell.Text);
            worksheet_write_string(Results, NextRow, col, text.c_str(), nullptr);
            Widen(i, Utf8Length(text));
            break;
        }
        }
    }
    // Bounded by both counts: a row with fewer texts leaves its last cells empty, and texts beyond
    // the header's columns are not written.
    for (std::size_t i = 0; i < OtherCount && i < row.Others.size(); ++i) {
        if (row.Others[i].empty())
            continue;
        const std::string text = Utf8FromTitle(row.Others[i]);
        const auto col = static_cast<int>(Columns.size() + i);
        worksheet_write_string(Results, NextRow, static_cast<lxw_col_t>(col), text.c_str(),
                               nullptr);
        Widen(col, Utf8Length(text));
    }
    ++NextRow;
}

void TWorkbookWriter::SetColumnWidths() {
    // A little room beside the widest text, as a spreadsheet's own "fit" leaves.
    for (std::size_t i = 0; i < Widths.size(); ++i)
        worksheet_set_column(Results, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                             static_cast<double>(Widths[i] + 2), nullptr);
}

void TWorkbookWriter::Close() {
    // Makes a second Close do nothing, also after one that failed, so Abandon can call it at any
    // time.
    if (Workbook == nullptr)
        return;
    lxw_error error;
    int code;
    {
        // The library formats numbers while it finishes the file too, so the C locale must hold
        // through workbook_close.
        const TPointDecimals pointDecimals(CNumbers);
        SetColumnWidths();
        errno = 0;
        error = workbook_close(Workbook);
        code = errno;
    }
    // workbook_close frees the workbook even when it fails; clearing the pointer keeps Discard
    // from freeing it again.
    Workbook = nullptr;
    if (error != LXW_NO_ERROR)
        RaiseLibraryError(code, TempPath, Out.Name());
    if (!SheetIsWhole(TempPath, NextRow)) {
        InOutError cut(WorkbookCutShortText);
        cut.File = Out.Name();
        throw cut;
    }
    // The temporary file is removed only after the table's file is closed; if either step raises,
    // it stays for Discard to remove.
    CopyWorkbookInto();
    Out.Close();
    std::remove(TempPath.c_str());
}

void TWorkbookWriter::CopyWorkbookInto() {
    const int fd = OpenForReading(TempPath);
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal has moved nothing, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int code = errno;
            ::close(fd);
            RaiseLibraryError(code, TempPath, Out.Name());
        }
        if (n == 0)
            break;
        // An error of the table's file passes on unchanged, after the descriptor is closed.
        try {
            Out.Write(std::string_view(chunk, static_cast<std::size_t>(n)));
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
}

void TWorkbookWriter::Abandon() noexcept {
    try {
        Close();
    } catch (...) {
    }
    // Runs whether Close succeeded or not, and clears up after whichever step it stopped at.
    Discard();
}

// Each step stands alone, so a failure in closing the file does not keep the temporary one from
// being removed. After a successful Close that one is already gone, and the result of remove is
// ignored.
void TWorkbookWriter::Discard() noexcept {
    if (Workbook != nullptr) {
        lxw_workbook_free(Workbook);
        Workbook = nullptr;
    }
    try {
        Out.Close();
    } catch (...) {
    }
    std::remove(TempPath.c_str());
}

} // namespace zelk
