// The output side of the text-file layer: buffered, line-oriented writing of 8-bit text.
#pragma once

#include <cstddef>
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
    const std::string& Name() const override { return Name_; }

private:
    int Fd_;
    std::string Name_;
    bool CloseAtEnd_;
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
    const std::string& Name() const override { return Name_; }

private:
    std::string Name_ = "memory";
};

/// A text file open for writing. Bytes are written unchanged through a buffer that goes to the
/// file when it is full and at Close. An error of the file is raised as an InOutError at the
/// first write or Close that meets it ("Disk full" when the file takes less than it is given);
/// the buffered text that failed is dropped, and the file can still be closed.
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

    /// Passes the buffer to the file and ends it; raises the error of either. A file that is
    /// not open is left alone.
    void Close();
    bool IsOpen() const { return Sink_ != nullptr; }

private:
    int PutBuffer(); // the errno value of passing the buffer to the sink, 0 when none
    void Flush();
    [[noreturn]] void Raise(int error) const;

    std::unique_ptr<char[]> Buffer_;
    std::size_t BufferSize_;
    std::size_t Used_ = 0;
    std::unique_ptr<TOutSink> OwnSink_;
    TOutSink* Sink_ = nullptr;
};

} // namespace zelk
