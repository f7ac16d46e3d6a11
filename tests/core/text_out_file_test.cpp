// Buffered writing of the report file: bytes unchanged, CR LF line ends, and every failure
// raised as the system's error at the first write or close that meets it.
#include "core/text_out_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk {
namespace {

using test::ReadFile;

// Every byte value, and texts that cross the buffer's end at every offset.
std::string AllBytes(std::size_t size) {
    std::string s(size, '\0');
    // 7 and 256 have no common factor, so 256 bytes in a row hold each value once, CR, LF and NUL
    // included; at 37 the product 259 wraps to 3.
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(i * 7 % 256);
    return s;
}

TEST(TTextOutFile, BytesPassUnchangedThroughAnyBufferSize) {
    const std::string text = AllBytes(1000);
    for (std::size_t bufferSize : {1u, 7u, 256u, 999u, 1000u, 1001u, 65536u}) {
        SCOPED_TRACE(bufferSize);
        TMemorySink sink;
        TTextOutFile out(bufferSize);
        out.Attach(sink);
        std::string expected;
        // The pieces grow by one byte, starting with an empty one, and begin at 0, 0, 1, 3, 6, 10
        // and so on. The last begins at 990, where substr cuts its 45 bytes to the 10 that are
        // left.
        for (std::size_t piece = 0, at = 0; at < text.size(); at += piece, ++piece) {
            out.Write(text.substr(at, piece));
            expected += text.substr(at, piece);
        }
        out.WriteLn("line");
        out.WriteLn();
        expected += "line\r\n\r\n";
        out.Close();
        EXPECT_EQ(sink.Bytes, expected);
        EXPECT_FALSE(out.IsOpen());
    }
}

TEST(TTextOutFile, BufferReachesTheSinkWhenFullAndAtClose) {
    TMemorySink sink;
    TTextOutFile out(8);
    out.Attach(sink);
    out.Write("1234567");
    EXPECT_EQ(sink.Bytes, "");
    // The 8 fills the buffer and sends all eight bytes on at once; the 9 stays behind until Close.
    out.Write("89");
    EXPECT_EQ(sink.Bytes, "12345678");
    out.Close();
    EXPECT_EQ(sink.Bytes, "123456789");
}

TEST(TTextOutFile, CreateWritesAndTruncatesTheNamedFile) {
    const std::string path = testing::TempDir() + "text_out_file_test_create.out";
    {
        // The inner block closes this stream, so the old bytes are in the file before Create opens
        // the same path.
        std::ofstream old(path, std::ios::binary);
        // At 51 bytes this is longer than the 48 written below, so without truncation its last
        // three bytes would remain.
        old << "an older and much longer report that must disappear";
    }
    TTextOutFile out;
    out.Create(path);
    out.WriteLn("Hornblende-plagioclase temperatures");
    out.Write("no line end");
    out.Close();
    EXPECT_EQ(ReadFile(path), "Hornblende-plagioclase temperatures\r\nno line end");
    std::filesystem::remove(path);
}

TEST(TTextOutFile, CreateFailures) {
    const std::string dir = testing::TempDir();
    struct Row {
        const char* name;
        std::string path;
        const char* text;
    };
    const Row rows[] = {
        {"missing directory", dir + "no such directory/x.out", InvalidFilenameText},
        {"a directory", dir, FileAccessDeniedText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTextOutFile out;
        EXPECT_RAISES(InOutError, out.Create(row.path), row.text);
        EXPECT_FALSE(out.IsOpen());
        // A failed Create leaves nothing to close, and Close must accept that without an error of
        // its own.
        EXPECT_NO_THROW(out.Close());
    }
}

TEST(TTextOutFile, FullDeviceIsDiskFullAtClose) {
    TTextOutFile out;
    // This Linux device opens like a file but fails each write with ENOSPC. The short line still
    // fits the default buffer, so the failure first shows at Close.
    out.Create("/dev/full");
    out.WriteLn("Hornblende-plagioclase temperatures");
    EXPECT_RAISES(InOutError, out.Close(), DiskFullText);
    EXPECT_FALSE(out.IsOpen());
}

TEST(TTextOutFile, FullDeviceIsDiskFullAtTheWriteThatFillsTheBuffer) {
    TTextOutFile out(16);
    out.Create("/dev/full");
    out.Write("fifteen bytes..");
    // Fifteen bytes wait in the buffer of 16. This one fills it, so the flush, and with it the
    // error, belongs to this Write and not to Close.
    EXPECT_RAISES(InOutError, out.Write("!"), DiskFullText);
    EXPECT_NO_THROW(out.Close());
}

// A sink that fills up after N bytes keeps exactly those; the failing write raises, and the
// file can still be closed without a second error.
TEST(TTextOutFile, SinkThatFillsUpAfterNBytes) {
    struct Row {
        const char* name;
        std::size_t capacity;
        std::size_t bufferSize;
        bool raisedAtWrite;
    };
    // The text has 20 bytes: a buffer of 64 holds it until Close, one of 4 must pass bytes on
    // during Write. Counted in fours, a capacity of 10 ends inside the third buffer and 8 ends
    // exactly after the second.
    const Row rows[] = {
        {"nothing fits", 0, 64, false},
        {"fills during close", 10, 64, false},
        {"fills during a write", 10, 4, true},
        {"fills at the buffer's end", 8, 4, true},
    };
    const std::string text = "0123456789abcdefghij";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TMemorySink sink;
        sink.Capacity = row.capacity;
        TTextOutFile out(row.bufferSize);
        out.Attach(sink);
        if (row.raisedAtWrite) {
            EXPECT_RAISES(InOutError, out.Write(text), DiskFullText);
            EXPECT_NO_THROW(out.Close());
        } else {
            out.Write(text);
            EXPECT_RAISES(InOutError, out.Close(), DiskFullText);
        }
        // Holds for both branches: bytes accepted before the failure stay, and the Close after a
        // failed Write adds none a second time.
        EXPECT_EQ(sink.Bytes, text.substr(0, row.capacity));
        EXPECT_FALSE(out.IsOpen());
    }
}

TEST(TTextOutFile, OtherErrorsOfTheSystem) {
    {
        TMemorySink sink;
        sink.Capacity = 3;
        // An error without a text of its own is reported by its number; the sinks above that left
        // Error unset gave the disk full text.
        sink.Error = EIO;
        TTextOutFile out;
        out.Attach(sink);
        out.Write("abcdef");
        EXPECT_RAISES(InOutError, out.Close(), "I/O error " + std::to_string(EIO));
        EXPECT_EQ(sink.Bytes, "abc");
    }
    {
        TMemorySink sink;
        // All three bytes are accepted and only closing the sink fails, so Close has to pass on
        // that result too.
        sink.CloseError = ENOSPC;
        TTextOutFile out;
        out.Attach(sink);
        out.Write("abc");
        EXPECT_RAISES(InOutError, out.Close(), DiskFullText);
        EXPECT_EQ(sink.Bytes, "abc");
    }
    {
        TTextOutFile out;
        // With no sink attached the error comes from the Write itself; the text is not buffered
        // for a later Close.
        EXPECT_RAISES(InOutError, out.Write("not open"), "I/O error " + std::to_string(EBADF));
    }
}

TEST(TTextOutFile, DescriptorLeftOpenWhenAsked) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TDescriptorSink sink(fds[1], "pipe", false);
    TTextOutFile out;
    out.Attach(sink);
    out.WriteLn("abc");
    out.Close();
    char bytes[8] = {};
    // Had Close closed the descriptor, this write would fail with EBADF. The five bytes of the
    // line and this one make the six read back, in the order they were written.
    EXPECT_EQ(::write(fds[1], "d", 1), 1); // still open
    EXPECT_EQ(::read(fds[0], bytes, sizeof bytes), 6);
    EXPECT_EQ(std::string(bytes, 6), "abc\r\nd");
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace zelk
