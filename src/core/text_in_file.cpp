/*
 * Reads bytes through one buffer, in which Pos marks the next byte and End the end of the valid
 * ones. Refill starts the buffer afresh once it is used up, while PeekAhead lets it grow so that
 * bytes can be examined without moving. Both draw on ReadChunk, which sets SourceDone at byte 26
 * or at the end of the file. The reading methods keep PrevByte current, because a line feed
 * directly after a carriage return ends no line of its own.
 */
#include "core/text_in_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/io_errors.h"
#include "core/number_rule.h"
#include "core/open_for_reading.h"
#include "core/zelk_error.h"

namespace zelk {

namespace {

constexpr std::size_t MaxNumberChars = 64;

} // namespace

TTextInFile::TTextInFile(std::size_t chunkSize) : ChunkSize(std::max<std::size_t>(chunkSize, 1)) {}

TTextInFile::~TTextInFile() {
    Close();
}

void TTextInFile::Open(const std::string& path) {
    Close();
    Path = path;
    Fd = OpenForReading(path);
    // Set only once the open has succeeded: if it throws, the state left by Close still reads as
    // the end of the data.
    SourceDone = false;
    SkipByteOrderMark();
}

void TTextInFile::OpenBytes(std::string_view bytes) {
    Close();
    Buf.assign(bytes.begin(), bytes.end());
    // SourceDone stays true from Close, so ReadChunk never tries to read a descriptor for these
    // bytes.
    End = Buf.size();
    if (End == 0)
        return;
    if (const void* eod = std::memchr(Buf.data(), EndOfDataChar, End))
        End = static_cast<std::size_t>(static_cast<const char*>(eod) - Buf.data());
    SkipByteOrderMark();
}

void TTextInFile::Close() {
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    SourceDone = true;
    Buf.clear();
    Pos = End = 0;
    BytesBefore = 0;
    PrevByte = 0;
    Line = 1;
    NumberMetEnd = false;
}

void TTextInFile::SkipByteOrderMark() {
    if (PeekAhead(0) == 0xEF && PeekAhead(1) == 0xBB && PeekAhead(2) == 0xBF)
        Pos += 3;
}

void TTextInFile::RaiseReadError(int code) {
    InOutError error = InOutErrorFor(code, Path);
    error.Line = Line;
    ::close(Fd);
    // Keeps a later Close from closing the same descriptor number twice.
    Fd = -1;
    SourceDone = true;
    throw error;
}

bool TTextInFile::ReadChunk() {
    if (SourceDone)
        return false;
    // End may lie below the buffer's size after a short read, so the new size is counted from End
    // and the fresh bytes follow the valid ones directly.
    Buf.resize(End + ChunkSize);
    ssize_t got = 0;
    do
        got = ::read(Fd, Buf.data() + End, ChunkSize);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        RaiseReadError(errno);
    if (got == 0) {
        SourceDone = true;
        return false;
    }
    const char* fresh = Buf.data() + End;
    if (const void* eod = std::memchr(fresh, EndOfDataChar, static_cast<std::size_t>(got))) {
        // A byte 26 at the front of the chunk makes this 0, and the method then returns false as
        // at the physical end.
        got = static_cast<const char*>(eod) - fresh;
        SourceDone = true;
    }
    End += static_cast<std::size_t>(got);
    return got > 0;
}

// Call it only when Pos equals End, or unread bytes are lost.
bool TTextInFile::Refill() {
    // Everything read so far is behind the position: start the buffer afresh.
    BytesBefore += End;
    Pos = End = 0;
    return ReadChunk();
}

int TTextInFile::PeekAhead(std::size_t offset) {
    while (Pos + offset >= End)
        if (!ReadChunk())
            return -1;
    return static_cast<unsigned char>(Buf[Pos + offset]);
}

char TTextInFile::ReadChar() {
    if (Peek() < 0)
        return EndOfDataChar;
    char c = Buf[Pos];
    Advance();
    return c;
}

bool TTextInFile::AtLineEnd() {
    int c = Peek();
    return c < 0 || EndsLine(c);
}

std::string TTextInFile::ReadLine(std::size_t maxChars) {
    std::string text;
    // A title is read a buffer's stretch at a time. Only its first byte can be a line feed
    // that ends no line (one right after a carriage return read as a character); after that
    // every carriage return and line feed ends it. No line end is passed, so Line stays.
    while (text.size() < maxChars && Peek() >= 0) {
        const std::size_t room = std::min(End - Pos, maxChars - text.size());
        std::size_t n = EndsLine(static_cast<unsigned char>(Buf[Pos])) ? 0 : 1;
        while (n < room && Buf[Pos + n] != '\r' && Buf[Pos + n] != '\n')
            ++n;
        if (n > 0) {
            text.append(Buf.data() + Pos, n);
            Pos += n;
            PrevByte = Buf[Pos - 1];
        }
        // Stopping short of End means that a line end or maxChars was met. At End the line may go
        // on in the next chunk, so the loop peeks again.
        if (Pos < End)
            break;
    }
    return text;
}

void TTextInFile::NextLine() {
    for (int c = Peek(); c >= 0; c = Peek()) {
        bool lineEnd = EndsLine(c);
        Advance();
        if (lineEnd) {
            // PrevByte is already the carriage return here, so passing its line feed does not
            // count a second line, even when it arrives with the next chunk.
            if (c == '\r' && Peek() == '\n')
                Advance();
            return;
        }
    }
}

double TTextInFile::ReadNumber() {
    // Numbers are most of a data file: the loops work on the buffer and refill only at its end.
    for (;;) {
        while (Pos < End && static_cast<unsigned char>(Buf[Pos]) <= ' ')
            Advance();
        if (Pos < End)
            break;
        if (!Refill()) {
            NumberMetEnd = true;
            return 0;
        }
    }
    const long line = Line;
    char text[MaxNumberChars];
    std::size_t n = 0;
    // A longer run is split: of 70 characters, 64 are taken here and 6 stay for the next read.
    while (n < MaxNumberChars) {
        if (Pos == End && !Refill())
            break;
        const char c = Buf[Pos];
        if (static_cast<unsigned char>(c) <= ' ')
            break;
        text[n++] = c;
        // Advance is not needed, since characters above 32 end no line; PrevByte is set once after
        // the loop.
        ++Pos;
    }
    // n is at least 1, because the skipping loop stopped at a character above 32.
    PrevByte = text[n - 1];
    try {
        return ReadNumberText(std::string_view(text, n));
    } catch (ZelkError& error) {
        error.Line = line;
        throw;
    }
}

bool TTextInFile::SkipLineOf(std::string_view chars) {
    // Stands in for PrevByte while looking ahead, as the position does not move.
    char prev = PrevByte;
    for (std::size_t n = 0;; ++n) {
        int c = PeekAhead(n);
        if (c < 0 || c == '\r' || (c == '\n' && prev != '\r'))
            break;
        if (chars.find(static_cast<char>(c)) == std::string_view::npos)
            return false;
        prev = static_cast<char>(c);
    }
    // Reached for an empty line and at the end of the data too, so a caller that repeats the call
    // must test for the end itself.
    NextLine();
    return true;
}

std::size_t TTextInFile::RestOfLineLength(std::size_t maxBytes) {
    char prev = PrevByte;
    std::size_t n = 0;
    // With maxBytes 3 and 5 bytes left on the line, the loop runs out at n = 4, which tells the
    // caller that the line is too long.
    for (; n <= maxBytes; ++n) {
        const int c = PeekAhead(n);
        if (c < 0 || c == '\r' || (c == '\n' && prev != '\r'))
            break;
        prev = static_cast<char>(c);
    }
    return n;
}

bool TTextInFile::OnlyBlanksRemain() {
    for (std::size_t n = 0;; ++n) {
        int c = PeekAhead(n);
        if (c < 0)
            return true;
        if (n == MaxLookAhead || (c != ' ' && c != '\t' && c != '\r' && c != '\n'))
            return false;
    }
}

std::string_view TTextInFile::ReadBlock() {
    if (Pos == End && !Refill())
        return {};
    const std::string_view block(Buf.data() + Pos, End - Pos);
    Pos = End;
    // Kept although no lines are counted, so that a line feed opening the next block still pairs
    // with a carriage return closing this one.
    PrevByte = block.back();
    return block;
}

} // namespace zelk
