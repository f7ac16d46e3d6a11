/*
 * Opens a workbook from a path, a descriptor or bytes and gives the rows of one of its sheets. The
 * three ways of opening differ only in how they open the archive; Start then reads the structure,
 * chooses the sheet, loads the shared strings and sets up the sheet reader that NextRow draws on.
 * Everything open hangs on Book, so resetting it closes the workbook.
 */
#include "xlsx/workbook_reader.h"

#include <optional>

#include "xlsx/workbook_errors.h"
#include "xlsx/xlsx_archive.h"
#include "xlsx/xlsx_shared_strings.h"
#include "xlsx/xlsx_sheet_xml.h"
#include "xlsx/xlsx_workbook_xml.h"

namespace zelk {

namespace {

// Returned by reference while nothing is open, so they must outlive the call.
const std::vector<std::string> NoSheetNames;
const std::string NoSheetName;

// The result refers into `sheets`, which must outlive it; `names` serves only the error text.
const TSheetEntry& ChosenSheet(const std::vector<TSheetEntry>& sheets, const std::string& name,
                               const std::vector<std::string>& names) {
    if (name.empty()) {
        for (const TSheetEntry& sheet : sheets)
            if (sheet.IsWorksheet)
                return sheet;
        throw NoWorksheetError();
    }
    for (const TSheetEntry& sheet : sheets) {
        if (sheet.Name != name)
            continue;
        // A match that is no worksheet ends the search with its own error, rather than being
        // reported as a missing name.
        if (!sheet.IsWorksheet)
            throw NotAWorksheetError(name);
        return sheet;
    }
    throw NoSuchSheetError(name, names);
}

} // namespace

void RefuseUnlessWorkbook(int descriptor) {
    TXlsxArchive archive;
    archive.OpenDescriptor(descriptor, "");
    if (!archive.HasPart(WorkbookPartName))
        throw NoWorkbookPartError();
}

// Declared in the order they depend on one another, so that they are destroyed the other way.
struct TWorkbookRows::TOpenWorkbook {
    TWorkbookLimits Limits;
    TXlsxArchive Archive;
    std::vector<std::string> SheetNames;
    std::string SheetName;
    std::vector<std::string> SharedStrings;
    // Optional because they can be made only once the sheet is chosen.
    std::optional<TXlsxPart> SheetPart;
    std::optional<TSheetXml> Sheet;
};

// Defined here, where TOpenWorkbook is complete, as unique_ptr needs to delete it.
TWorkbookRows::TWorkbookRows() = default;
TWorkbookRows::~TWorkbookRows() = default;

void TWorkbookRows::Open(const std::string& path, const std::string& sheet,
                         const TWorkbookLimits& limits) {
    Close();
    // Book is set only after the archive has opened, so a failure there leaves nothing open, not
    // even the former workbook.
    auto book = std::make_unique<TOpenWorkbook>();
    book->Archive.Open(path);
    Book = std::move(book);
    Start(sheet, limits);
}

void TWorkbookRows::OpenDescriptor(int descriptor, const std::string& sheet,
                                   const TWorkbookLimits& limits) {
    Close();
    auto book = std::make_unique<TOpenWorkbook>();
    book->Archive.OpenDescriptor(descriptor, "");
    Book = std::move(book);
    Start(sheet, limits);
}

void TWorkbookRows::OpenBytes(std::string_view bytes, const std::string& sheet,
                              const TWorkbookLimits& limits) {
    Close();
    auto book = std::make_unique<TOpenWorkbook>();
    book->Archive.OpenBytes(bytes);
    Book = std::move(book);
    Start(sheet, limits);
}

// Needs Book set with its archive open. Either Sheet is filled or Book is reset, which NextRow
// relies on.
void TWorkbookRows::Start(const std::string& sheet, const TWorkbookLimits& limits) {
    try {
        TOpenWorkbook& book = *Book;
        book.Limits = limits;
        TWorkbookParts parts = ReadWorkbookParts(book.Archive, book.Limits);
        for (const TSheetEntry& entry : parts.Sheets)
            book.SheetNames.push_back(entry.Name);
        // Refers into the local `parts`, so what is needed of it is taken before Start returns.
        const TSheetEntry& chosen = ChosenSheet(parts.Sheets, sheet, book.SheetNames);
        book.SheetName = chosen.Name;
        // Without a shared strings part the list stays empty.
        if (!parts.SharedStringsPart.empty())
            book.SharedStrings =
                ReadSharedStrings(book.Archive, parts.SharedStringsPart, book.Limits);
        book.SheetPart.emplace(book.Archive.OpenPart(chosen.Part, book.Limits.SheetPartBytes));
        book.Sheet.emplace(*book.SheetPart, book.SharedStrings, book.Limits);
    } catch (...) {
        Close();
        throw;
    }
}

void TWorkbookRows::Close() {
    Book.reset();
}

const std::vector<std::string>& TWorkbookRows::SheetNames() const {
    return Book ? Book->SheetNames : NoSheetNames;
}

const std::string& TWorkbookRows::SheetName() const {
    return Book ? Book->SheetName : NoSheetName;
}

// Sheet is dereferenced unchecked, since Start leaves no Book without one. A failure here does not
// close the workbook, so its names can still be asked for.
bool TWorkbookRows::NextRow(TWorkbookRow& row) {
    return Book && Book->Sheet->NextRow(row);
}

} // namespace zelk
