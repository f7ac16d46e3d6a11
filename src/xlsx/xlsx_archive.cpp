#include "xlsx/xlsx_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/error_texts.h"
#include "core/io_errors.h"
#include "core/open_for_reading.h"
#include "core/shown_text.h"
#include "xlsx/workbook_errors.h"

namespace zelk {

namespace {

// Old .xls files and encrypted workbooks are both OLE2 compound files.
constexpr std::string_view CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// An encrypted workbook's compound file holds a stream of this name; the directory keeps
// names in UTF-16LE.
constexpr std::string_view EncryptedPackageName("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0",
                                                32);
constexpr std::size_t HeadBytes = CompoundFileMagic.size();

struct CloseStream {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool HoldsEncryptedPackage(std::string_view bytes) {
    return bytes.find(EncryptedPackageName) != std::string_view::npos;
}

bool HoldsEncryptedPackage(std::FILE* file) {
    std::rewind(file);
    std::vector<char> chunk(64 * 1024);
    std::string window;
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        window.append(chunk.data(), n);
        if (HoldsEncryptedPackage(window))
            return true;
        // Keep what could be the start of a name cut at the chunk's end.
        window.erase(0, window.size() - std::min(window.size(), EncryptedPackageName.size() - 1));
    }
    return false;
}

/// Refuses what is not a zip archive by its first bytes, before libzip looks for a directory
/// anywhere in it (libzip also takes an empty file for an empty archive).
template <typename IsEncrypted>
void RefuseUnlessZipHead(std::string_view head, IsEncrypted isEncrypted) {
    if (head == CompoundFileMagic)
        throw CompoundFileError(isEncrypted());
    if (head.substr(0, 2) != "PK")
        throw NotAWorkbookError();
}

/// Part names are compared without regard to case; of two with one name, readers differ in
/// which they take (the first, or the last written), so neither can be trusted. Discards the
/// archive when it refuses it.
void RefuseTwoPartsOfOneName(zip* archive) {
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    std::unordered_set<std::string> seen;
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == nullptr)
            continue;
        std::string folded(name);
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!seen.insert(std::move(folded)).second) {
            InOutError error(TwoPartsNamedText + ShownText(name));
            zip_discard(archive);
            throw error;
        }
    }
}

/// Opens the archive of `source`, which it then owns; refuses a source that holds none.
zip* OpenArchive(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        throw NotAWorkbookError();
    }
    RefuseTwoPartsOfOneName(archive);
    return archive;
}

} // namespace

void TXlsxPart::CloseFile::operator()(zip_file* file) const {
    zip_fclose(file);
}

TXlsxPart::TXlsxPart(zip_file* file, std::string name, std::uint64_t limit)
    : File(file), PartName(std::move(name)), Limit(limit) {}
TXlsxPart::TXlsxPart(TXlsxPart&&) noexcept = default;
TXlsxPart& TXlsxPart::operator=(TXlsxPart&&) noexcept = default;
TXlsxPart::~TXlsxPart() = default;

std::size_t TXlsxPart::Read(char* buf, std::size_t size) {
    zip_int64_t n = zip_fread(File.get(), buf, size);
    if (n < 0)
        throw UnreadablePartError(PartName, zip_file_strerror(File.get()));
    Inflated += static_cast<std::uint64_t>(n);
    if (Inflated > Limit)
        throw WorkbookTooLargeError(PartName + " holds more than " + SizeText(Limit));
    return static_cast<std::size_t>(n);
}

void TXlsxArchive::Discard::operator()(zip* archive) const {
    zip_discard(archive);
}

TXlsxArchive::TXlsxArchive() = default;
TXlsxArchive::~TXlsxArchive() = default;

void TXlsxArchive::Open(const std::string& path) {
    const int fd = OpenForReading(path);
    try {
        OpenDescriptor(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void TXlsxArchive::OpenDescriptor(int descriptor, const std::string& path) {
    Archive.reset();
    Bytes.clear();
    // The archive's directory is at its end and its parts anywhere: only a file can be read so.
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        throw InOutErrorFor(errno, path);
    if (!S_ISREG(info.st_mode))
        throw NotARegularFileError();
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw InOutErrorFor(errno, path);
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const int code = errno;
        ::close(fd);
        throw InOutErrorFor(code, path);
    }
    std::unique_ptr<std::FILE, CloseStream> file(stream);
    std::rewind(file.get());

    char head[HeadBytes];
    std::size_t n = std::fread(head, 1, HeadBytes, file.get());
    RefuseUnlessZipHead(std::string_view(head, n),
                        [&] { return HoldsEncryptedPackage(file.get()); });
    std::rewind(file.get());

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file.get(), 0, -1, &error);
    zip_error_fini(&error);
    if (source == nullptr)
        throw NotAWorkbookError();
    file.release(); // the source closes it
    Archive.reset(OpenArchive(source));
}

void TXlsxArchive::OpenBytes(std::string_view bytes) {
    Archive.reset();
    RefuseUnlessZipHead(bytes.substr(0, HeadBytes), [&] { return HoldsEncryptedPackage(bytes); });
    Bytes.assign(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr)
        throw NotAWorkbookError();
    Archive.reset(OpenArchive(source));
}

bool TXlsxArchive::HasPart(const std::string& name) const {
    return Archive && zip_name_locate(Archive.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

TXlsxPart TXlsxArchive::OpenPart(const std::string& name, std::uint64_t limit) const {
    zip_int64_t index = Archive ? zip_name_locate(Archive.get(), name.c_str(), ZIP_FL_NOCASE) : -1;
    if (index < 0)
        throw MissingPartError(name);
    zip_uint64_t entry = static_cast<zip_uint64_t>(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(Archive.get(), entry, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > limit)
        throw WorkbookTooLargeError(ShownText(name) + " holds more than " + SizeText(limit));
    zip_file_t* file = zip_fopen_index(Archive.get(), entry, 0);
    if (file == nullptr)
        throw UnreadablePartError(ShownText(name), zip_strerror(Archive.get()));
    return TXlsxPart(file, ShownText(name), limit);
}

} // namespace zelk
