// The zip side of a workbook: the archive opened from a file or from bytes, and its parts
// inflated a chunk at a time within a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace zelk {

/// One part of the archive open for reading.
class TXlsxPart {
public:
    TXlsxPart(TXlsxPart&&) noexcept;
    TXlsxPart& operator=(TXlsxPart&&) noexcept;
    ~TXlsxPart();

    /// The part's name in the archive as a message shows it (ShownText), for example
    /// "xl/worksheets/sheet1.xml".
    const std::string& Name() const { return PartName; }

    /// Inflates up to `size` bytes into `buf` and returns how many; 0 at the end of the part.
    /// Raises "Workbook too large" once more than the bound has come out, whatever the
    /// archive declared, and "cannot be read" for damaged data.
    std::size_t Read(char* buf, std::size_t size);

private:
    friend class TXlsxArchive;
    struct CloseFile {
        void operator()(zip_file* file) const;
    };
    TXlsxPart(zip_file* file, std::string name, std::uint64_t limit);

    std::unique_ptr<zip_file, CloseFile> File;
    std::string PartName;
    std::uint64_t Limit;
    std::uint64_t Inflated = 0;
};

/// A workbook's zip archive.
class TXlsxArchive {
public:
    TXlsxArchive();
    ~TXlsxArchive();
    TXlsxArchive(const TXlsxArchive&) = delete;
    TXlsxArchive& operator=(const TXlsxArchive&) = delete;

    /// Opens the named file. Raises the system's error for a file that cannot be opened
    /// ("File not found" and the like), and refuses a file that is no zip archive and an
    /// OLE2 file (an old .xls or an encrypted workbook) with what to do instead, and an
    /// archive of two parts of one name ("The workbook holds two parts named ...").
    void Open(const std::string& path);
    /// Opens the file open as `descriptor`, named `path` in errors, as Open opens a named
    /// file; the descriptor stays the caller's. Refuses a pipe or a device, which cannot be
    /// read at any place as an archive is.
    void OpenDescriptor(int descriptor, const std::string& path);
    /// Opens a copy of `bytes` as the archive, refused as Open refuses a file.
    void OpenBytes(std::string_view bytes);

    /// Whether the archive holds the part `name` (compared without regard to case, as part
    /// names are).
    bool HasPart(const std::string& name) const;
    /// Opens the part `name` to be read within `limit` inflated bytes. Raises "is missing"
    /// when there is none and "Workbook too large" when its declared size passes the limit.
    TXlsxPart OpenPart(const std::string& name, std::uint64_t limit) const;

private:
    struct Discard {
        void operator()(zip* archive) const;
    };
    std::string Bytes;
    std::unique_ptr<zip, Discard> Archive;
};

} // namespace zelk
