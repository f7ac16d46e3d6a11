// The input side of the text-file layer: a data file read as 8-bit bytes, never decoded text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

inline constexpr char EndOfDataChar = 26;

/// A text file open for reading, line by line and number by number.
///
/// A line ends at a carriage return (with a line feed directly after it), or at a line feed
/// alone. The byte 26 ends the data as the physical end of the file does, and a UTF-8
/// byte-order mark at the very start is skipped. The reading position only moves forward.
class TTextInFile {
public:
    static constexpr std::size_t DefaultChunkSize = 64 * 1024;

    /// `chunkSize` is the number of bytes asked of the operating system at a time.
    explicit TTextInFile(std::size_t chunkSize = DefaultChunkSize);
    ~TTextInFile();
    TTextInFile(const TTextInFile&) = delete;
    TTextInFile& operator=(const TTextInFile&) = delete;

    /// Opens the named file and reads its first chunk. Raises the system's error for the
    /// failure (InOutErrorFor): "File not found", "Invalid filename", "File access denied"
    /// (also for a directory) and the like; the file is then closed.
    void Open(const std::string& path);
    /// Reads from a copy of `bytes` instead of a file.
    void OpenBytes(std::string_view bytes);
    /// Closes the file; reading then gives the end of the data.
    void Close();
    /// The open file's descriptor, -1 when bytes or nothing are open: for a reader that takes
    /// the file's bytes its own way, from the file as it was opened once.
    int Descriptor() const { return Fd; }

    /// The next character, or the byte 26 at the end of the data.
    char ReadChar();
    /// Whether the end of the data has been reached.
    bool AtEnd() { return Peek() < 0; }
    /// Whether the next character ends the line or there is none.
    bool AtLineEnd();
    /// The characters up to the line end, at most `maxChars` of them; the rest stay to be read.
    std::string ReadLine(std::size_t maxChars);
    /// Moves past the rest of the line and its line end.
    void NextLine();
    /// Reads a number: skips every character of code 32 or less, line ends included, then
    /// takes the characters up to the next such one, at most 64 of them, and gives their
    /// value by the number rule (ReadNumberText), its errors with the line added.
    /// Gives 0 at the end of the data.
    double ReadNumber();
    /// When the rest of the current line holds only characters of `chars`, moves past it and
    /// its line end and returns true; otherwise leaves the position and returns false.
    bool SkipLineOf(std::string_view chars);
    /// The bytes from the position to the line end, counted up to `maxBytes` + 1: a longer line
    /// gives `maxBytes` + 1. Moves nothing.
    std::size_t RestOfLineLength(std::size_t maxBytes);
    /// Whether nothing but blanks, tabs and line ends remain. Moves nothing. Looks at most
    /// MaxLookAhead bytes ahead, so that a file of blanks cannot fill memory: beyond them the
    /// answer is false.
    bool OnlyBlanksRemain();
    static constexpr std::size_t MaxLookAhead = 16 * 1024 * 1024;
    /// The bytes from the position to the end of what is buffered, read afresh when nothing is;
    /// empty at the end of the data. Moves past them without counting their lines: for readers
    /// that count lines their own way. The bytes stay valid until the next read.
    std::string_view ReadBlock();

    /// Whether a number was read at the end of the data (and so given as 0).
    bool NumberMetEndOfData() const { return NumberMetEnd; }

    /// The line of the next character, from 1, counted by the line ends read so far.
    long LineNumber() const { return Line; }
    /// The bytes moved past since the file was opened.
    std::uint64_t Offset() const { return BytesBefore + Pos; }

private:
    /// The next byte, or -1 at the end of the data.
    int Peek() {
        if (Pos == End && !Refill())
            return -1;
        return static_cast<unsigned char>(Buf[Pos]);
    }
    /// The byte `offset` places after the next one, or -1 past the end; keeps what it reads.
    int PeekAhead(std::size_t offset);
    /// Moves past the next byte, counting the line ends.
    void Advance() {
        char c = Buf[Pos++];
        if (c == '\r' || (c == '\n' && PrevByte != '\r'))
            ++Line;
        PrevByte = c;
    }
    /// Whether the byte `c`, coming next, ends a line.
    bool EndsLine(int c) const { return c == '\r' || (c == '\n' && PrevByte != '\r'); }
    /// Reads more of the file after what the buffer holds; false at the end of the data.
    bool Refill();
    /// Appends the next chunk of the file to the buffer; false when none is left.
    bool ReadChunk();
    void SkipByteOrderMark();
    [[noreturn]] void RaiseReadError(int code);

    std::size_t ChunkSize;
    std::vector<char> Buf;
    std::size_t Pos = 0;
    std::size_t End = 0;
    std::uint64_t BytesBefore = 0; // moved past before the buffer's first byte
    int Fd = -1;
    std::string Path;
    bool SourceDone = true;
    char PrevByte = 0;
    long Line = 1;
    bool NumberMetEnd = false;
};

} // namespace zelk
