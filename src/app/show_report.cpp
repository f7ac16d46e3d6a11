#include "app/show_report.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include "batch/run_files.h"
#include "batch/text_in_file.h"
#include "report/io_errors.h"
#include "textw/textw.h"

namespace zelk {

namespace {

constexpr std::size_t MaxLineChars = 255;

// The report read back as bytes, line by line. Qt's text mode would drop the carriage
// returns that end the lines, so the file is read as it lies on the disk. A line ends at a
// carriage return (with a line feed directly after it) or at a line feed alone, as the data
// file reader has it; the byte 26 ends the data.
class TReportReader {
  public:
    explicit TReportReader(const std::string &path) : Path(path), Buf(64 * 1024) {
        do
            Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        while (Fd < 0 && errno == EINTR);
        if (Fd < 0)
            throw InOutErrorFor(errno, Path);
        Peek(); // a directory opens, but its first read fails: still part of opening
    }
    ~TReportReader() {
        if (Fd >= 0)
            ::close(Fd);
    }
    TReportReader(const TReportReader &) = delete;
    TReportReader &operator=(const TReportReader &) = delete;

    bool AtEnd() {
        const int c = Peek();
        return c < 0 || c == EndOfDataChar;
    }

    /// The next line, its first MaxLineChars characters; moves past the rest and its line end.
    std::string ReadLine() {
        std::string line;
        for (int c = Peek(); c >= 0 && c != EndOfDataChar && c != '\r' && c != '\n'; c = Peek()) {
            if (line.size() < MaxLineChars)
                line += char(c);
            ++Pos;
        }
        if (Peek() == '\r') {
            ++Pos;
            if (Peek() == '\n')
                ++Pos;
        } else if (Peek() == '\n') {
            ++Pos;
        }
        return line;
    }

    void Close() {
        const int fd = Fd;
        Fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw InOutErrorFor(errno, Path);
    }

  private:
    int Peek() {
        if (Pos == End && !Refill())
            return -1;
        return static_cast<unsigned char>(Buf[Pos]);
    }

    bool Refill() {
        if (SourceDone)
            return false;
        ssize_t got;
        do
            got = ::read(Fd, Buf.data(), Buf.size());
        while (got < 0 && errno == EINTR);
        if (got < 0)
            throw InOutErrorFor(errno, Path);
        Pos = 0;
        End = std::size_t(got);
        SourceDone = got == 0;
        return got > 0;
    }

    std::string Path;
    std::vector<char> Buf;
    int Fd = -1;
    std::size_t Pos = 0;
    std::size_t End = 0;
    bool SourceDone = false;
};

} // namespace

void ShowReport() {
    TextWForm->SetTitle(QFile::decodeName(QByteArray::fromStdString(OutName)));
    TReportReader report(OutName);
    TextWForm->ClearText();
    while (!report.AtEnd()) {
        const std::string line = report.ReadLine();
        TextWForm->AppendLine(QString::fromLatin1(line.data(), qsizetype(line.size())));
    }
    report.Close();
    TextWForm->SetHelpItemVisible(false);
    TextWForm->ShowTextWindow();
}

} // namespace zelk
