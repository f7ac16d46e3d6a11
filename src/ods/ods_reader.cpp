#include "ods/ods_reader.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/io_errors.h"
#include "core/open_for_reading.h"
#include "ods/ods_content_xml.h"
#include "ods/ods_errors.h"
#include "ods/ods_names.h"
#include "xlsx/plain_xml.h"
#include "xlsx/workbook_errors.h"
#include "xlsx/xlsx_archive.h"

namespace zelk {

namespace {

constexpr const char* ContentPartName = "content.xml";
constexpr const char* MimetypePartName = "mimetype";
constexpr std::string_view OpenDocumentType = "application/vnd.oasis.opendocument.";
constexpr std::string_view SpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";

const std::string NoSheetName;

/// Refuses what is not a zip archive by its first bytes, with the spreadsheet's own text.
void RefuseUnlessZipHead(std::string_view head) {
    if (head.substr(0, 2) != "PK")
        throw NotAnOdsError();
}

/// Refuses a file that is no zip archive by its first bytes; raises the system's error for a
/// file that cannot be opened or read.
void RefuseUnlessZipFile(const std::string& path) {
    const int fd = OpenForReading(path);
    char head[2];
    const ssize_t n = ::read(fd, head, sizeof head);
    const int code = errno;
    ::close(fd);
    if (n < 0)
        throw InOutErrorFor(code, path);
    RefuseUnlessZipHead(std::string_view(head, static_cast<std::size_t>(n)));
}

/// Refuses an OpenDocument file of another kind, when its mimetype part says so.
void RefuseOtherDocuments(const TXlsxArchive& archive, const TWorkbookLimits& limits) {
    if (archive.HasPart(MimetypePartName)) {
        TXlsxPart part = archive.OpenPart(MimetypePartName, limits.StructurePartBytes);
        char type[128];
        const std::size_t n = part.Read(type, sizeof type);
        const std::string_view read(type, n);
        if (read.starts_with(OpenDocumentType) && !read.starts_with(SpreadsheetType))
            throw NotASpreadsheetError();
    }
    if (!archive.HasPart(ContentPartName))
        throw NoContentPartError();
}

/// The content part read for the names of its tables only.
class TTableNames : public TXmlPartReader {
public:
    TTableNames(TXlsxPart& part, const TWorkbookLimits& limits)
        : TXmlPartReader(part, limits.XmlDepth, limits.XmlTokenBytes) {}
    std::vector<std::string> Names;

protected:
    void StartElement(std::string_view name, const TXmlAttributes& attributes) override {
        Prefixes.Enter(attributes);
        if (name != "table" || Depth++ > 0)
            return;
        const char* tableName = Prefixes.Find(attributes, TOdsNamespace::Table, "name");
        Names.emplace_back(tableName != nullptr ? tableName : "");
    }
    void EndElement(std::string_view name) override {
        if (name == "table")
            --Depth;
        Prefixes.Leave();
    }
    void Text(std::string_view) override {}

private:
    int Depth = 0;
    TOdsNames Prefixes;
};

} // namespace

// Declared in the order they depend on one another, so that they are destroyed the other way.
struct TOdsRows::TOpenSpreadsheet {
    TWorkbookLimits Limits;
    TXlsxArchive Archive;
    std::string Sheet;
    std::optional<TXlsxPart> ContentPart;
    std::optional<TOdsContentXml> Content;
    // The rows given, for the parser to pass over when it reads the part again.
    long RowsGiven = 0;
};

TOdsRows::TOdsRows() = default;
TOdsRows::~TOdsRows() = default;

void TOdsRows::Open(const std::string& path, const std::string& sheet,
                    const TWorkbookLimits& limits) {
    Close();
    RefuseUnlessZipFile(path);
    auto book = std::make_unique<TOpenSpreadsheet>();
    try {
        book->Archive.Open(path);
    } catch (const ZelkError& e) {
        // The archive's refusal speaks of workbooks; a zip it cannot open is no spreadsheet.
        if (e.Text() == NotAWorkbookError().Text())
            throw NotAnOdsError();
        throw;
    }
    Book = std::move(book);
    Start(sheet, limits);
}

void TOdsRows::OpenDescriptor(int descriptor, const std::string& sheet,
                              const TWorkbookLimits& limits) {
    Close();
    char head[2];
    const ssize_t n = ::pread(descriptor, head, sizeof head, 0);
    if (n >= 0)
        RefuseUnlessZipHead(std::string_view(head, static_cast<std::size_t>(n)));
    auto book = std::make_unique<TOpenSpreadsheet>();
    try {
        book->Archive.OpenDescriptor(descriptor, "");
    } catch (const ZelkError& e) {
        if (e.Text() == NotAWorkbookError().Text())
            throw NotAnOdsError();
        throw;
    }
    Book = std::move(book);
    Start(sheet, limits);
}

void TOdsRows::OpenBytes(std::string_view bytes, const std::string& sheet,
                         const TWorkbookLimits& limits) {
    Close();
    RefuseUnlessZipHead(bytes.substr(0, 4));
    auto book = std::make_unique<TOpenSpreadsheet>();
    try {
        book->Archive.OpenBytes(bytes);
    } catch (const ZelkError&) {
        throw NotAnOdsError();
    }
    Book = std::move(book);
    Start(sheet, limits);
}

void TOdsRows::Start(const std::string& sheet, const TWorkbookLimits& limits) {
    try {
        TOpenSpreadsheet& book = *Book;
        book.Limits = limits;
        RefuseOtherDocuments(book.Archive, book.Limits);
        book.Sheet = sheet;
        book.ContentPart.emplace(
            book.Archive.OpenPart(ContentPartName, book.Limits.SheetPartBytes));
        book.Content.emplace(*book.ContentPart, book.Sheet, book.Limits, TXmlReading::PlainFirst);
    } catch (...) {
        Close();
        throw;
    }
}

void TOdsRows::Close() {
    Book.reset();
}

bool TOdsRows::NextRow(TWorkbookRow& row) {
    if (!Book)
        return false;
    try {
        if (!Book->Content->NextRow(row))
            return false;
    } catch (const TNotPlainXml&) {
        ReadByParser();
        if (!Book->Content->NextRow(row))
            return false;
    }
    ++Book->RowsGiven;
    return true;
}

// The parser gives the same rows as the plain reading up to where that left the part; those
// already given are passed over.
void TOdsRows::ReadByParser() {
    TOpenSpreadsheet& book = *Book;
    book.Content.reset();
    book.ContentPart.emplace(book.Archive.OpenPart(ContentPartName, book.Limits.SheetPartBytes));
    book.Content.emplace(*book.ContentPart, book.Sheet, book.Limits, TXmlReading::Parser);
    TWorkbookRow passed;
    for (long given = 0; given < book.RowsGiven; ++given)
        book.Content->NextRow(passed);
}

const std::string& TOdsRows::SheetName() const {
    return Book ? Book->Content->SheetName() : NoSheetName;
}

std::vector<std::string> TOdsRows::SheetNames() const {
    if (!Book)
        return {};
    TXlsxPart part = Book->Archive.OpenPart(ContentPartName, Book->Limits.SheetPartBytes);
    TTableNames names(part, Book->Limits);
    names.ParseAll();
    return std::move(names.Names);
}

} // namespace zelk
