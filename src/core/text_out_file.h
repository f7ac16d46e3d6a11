// The output side of the text-file layer: buffered, line-oriented writing of 8-bit text.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelk {

/// The end of every written line: carriage return and line feed.
inline constexpr std::string_view LineEnd = "\r\n";

/// Where the bytes of an output text file go.
class TOutSink {
public:
    virtual ~TOutSink() = default;

    struct TPutResult {
        std::size_t Taken = 0; // bytes the sink took, from the front
        int Error = 0;         // an errno value, 0 when none
    };
    /// Offers `size` bytes. A sink that takes fewer than offered without an error is full.
    virtual TPutResult Put(const char* data, std::size_t size) = 0;
    /// Ends the output; returns an errno value, 0 when none.
    virtual int Close() = 0;
    /// Cuts what was taken back to its first `size` bytes; returns an errno value, 0 when none.
    virtual int Cut(std::uint64_t /*size*/) { return ENOTSUP; }
    /// The name under which errors are reported.
    virtual const std::string& Name() const = 0;
};

/// An open file descriptor.
class TDescriptorSink : public TOutSink {
public:
    /// `closeAtEnd` false leaves the descriptor open at Close (standard output, for one).
    TDescriptorSink(int fd, std::string name, bool closeAtEnd);
    TPutResult Put(const char* data, std::size_t size) override;
    int Close() override;
    int Cut(std::uint64_t size) override;
    const std::string& Name() const override { return SinkName; }

private:
    int Fd;
    std::string SinkName;
    bool CloseAtEnd;
};

/// Bytes kept in memory, for tests: it can be made to fill up after `Capacity` bytes, or to fail
/// then with `Error` instead, and to fail at Close with `CloseError`.
class TMemorySink : public TOutSink {
public:
    std::string Bytes;
    std::size_t Capacity = static_cast<std::size_t>(-1);
    int Error = 0;
    int CloseError = 0;

    TPutResult Put(const char* data, std::size_t size) override;
    int Close() override { return CloseError; }
    int Cut(std::uint64_t size) override {
        Bytes.resize(std::min<std::uint64_t>(size, Bytes.size()));
        return 0;
    }
    const std::string& Name() const override { return SinkName; }

private:
    std::string SinkName = "memory";
};

/// A text file open for writing. Bytes are written unchanged through a buffer that goes to the
/// file when it is full and at Close. An error of the file is raised as an InOutError at the
/// first write or Close that meets it ("Disk full" when the file takes less than it is given),
/// naming the file (ZelkError::File); the buffered text that failed is dropped, and the file
/// can still be cut back and closed.
class TTextOutFile {
public:
    static constexpr std::size_t DefaultBufferSize = 64 * 1024;

    explicit TTextOutFile(std::size_t bufferSize = DefaultBufferSize);
    TTextOutFile(const TTextOutFile&) = delete;
    TTextOutFile& operator=(const TTextOutFile&) = delete;
    /// Closes an open file; its errors are lost, so close it first to see them.
    ~TTextOutFile();

    /// Creates the file `path`, or empties it if it exists, and opens it for writing. The
    /// operating system's error is raised at once through InOutErrorFor. A file that is open
    /// is closed first.
    void Create(const std::string& path);
    /// Opens the file `path` for writing without emptying it, creating it when it is missing,
    /// so that a run learns that it can write the file before it touches anything. A Create of
    /// the same path then empties it; GiveUpReservation closes it untouched.
    void Reserve(const std::string& path);
    /// Closes a file that Reserve opened and no Create has emptied since, removing it when
    /// Reserve made it; does nothing otherwise.
    void GiveUpReservation() noexcept;
    /// Opens the file for writing into `sink`, which the caller keeps alive until Close.
    void Attach(TOutSink& sink);

    /// Writes the bytes of `text`.
    void Write(std::string_view text);
    /// Ends the line.
    void WriteLn();
    void WriteLn(std::string_view text) {
        Write(text);
        WriteLn();
    }

    /// Passes the buffer to the file now; raises its error.
    void Flush();
    /// The bytes that the file has taken so far, not counting what the buffer holds.
    std::uint64_t BytesInFile() const { return TakenBytes; }
    /// The bytes written so far: those the file has taken and those the buffer holds.
    std::uint64_t BytesGiven() const { return TakenBytes + Used; }
    /// Drops what the buffer holds and cuts the file back to its first `size` bytes; false when
    /// the file cannot be cut (a pipe, for one) or is not open.
    bool CutTo(std::uint64_t size);
    /// The name of the file as its errors give it; empty when none is open.
    std::string Name() const { return Sink != nullptr ? Sink->Name() : std::string(); }

    /// Passes the buffer to the file and ends it; raises the error of either. A file that is
    /// not open is left alone.
    void Close();
    bool IsOpen() const { return Sink != nullptr; }

private:
    int PutBuffer(); // the errno value of passing the buffer to the sink, 0 when none
    [[noreturn]] void Raise(int error) const;

    std::unique_ptr<char[]> Buffer;
    std::size_t BufferSize;
    std::size_t Used = 0;
    std::uint64_t TakenBytes = 0;
    std::string Reserved;         // the path that Reserve opened, until a Create empties it
    bool ReserveMadeFile = false; // whether the file was missing when Reserve opened it
    std::unique_ptr<TOutSink> OwnSink;
    TOutSink* Sink = nullptr;
};

} // namespace zelk
