#include "core/text_out_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/io_errors.h"

namespace zelk {

TDescriptorSink::TDescriptorSink(int fd, std::string name, bool closeAtEnd)
    : Fd_(fd), Name_(std::move(name)), CloseAtEnd_(closeAtEnd) {}

TOutSink::TPutResult TDescriptorSink::Put(const char* data, std::size_t size) {
    TPutResult result;
    // A write may take part of the bytes and leave the rest for the next one; only a write that
    // takes nothing shows a full file, or an error.
    while (result.Taken < size) {
        const ssize_t n = ::write(Fd_, data + result.Taken, size - result.Taken);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.Error = errno;
            break;
        }
        if (n == 0)
            break;
        result.Taken += static_cast<std::size_t>(n);
    }
    return result;
}

int TDescriptorSink::Cut(std::uint64_t size) {
    return ::ftruncate(Fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int TDescriptorSink::Close() {
    if (!CloseAtEnd_)
        return 0;
    // The descriptor is released even when close reports an error; it must not be closed again.
    return ::close(Fd_) == 0 ? 0 : errno;
}

TOutSink::TPutResult TMemorySink::Put(const char* data, std::size_t size) {
    const std::size_t room = Capacity - std::min(Capacity, Bytes.size());
    const std::size_t taken = std::min(room, size);
    Bytes.append(data, taken);
    return {taken, taken < size ? Error : 0};
}

TTextOutFile::TTextOutFile(std::size_t bufferSize)
    : Buffer_(new char[std::max<std::size_t>(bufferSize, 1)]),
      BufferSize_(std::max<std::size_t>(bufferSize, 1)) {}

TTextOutFile::~TTextOutFile() {
    try {
        Close();
    } catch (...) {
    }
}

void TTextOutFile::Create(const std::string& path) {
    if (Sink_ != nullptr && !Reserved_.empty() && Reserved_ == path) {
        Reserved_.clear();
        // A device or a pipe cannot be cut, and needs none, as O_TRUNC leaves them alone.
        if (const int error = Sink_->Cut(0); error != 0 && error != EINVAL)
            Raise(error);
        Taken_ = 0;
        return;
    }
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw OutputErrorFor(errno, path);
    OwnSink_ = std::make_unique<TDescriptorSink>(fd, path, true);
    Sink_ = OwnSink_.get();
    Taken_ = 0;
}

void TTextOutFile::Reserve(const std::string& path) {
    Close();
    bool made = true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0)
        throw OutputErrorFor(errno, path);
    OwnSink_ = std::make_unique<TDescriptorSink>(fd, path, true);
    Sink_ = OwnSink_.get();
    Taken_ = 0;
    Reserved_ = path;
    ReserveMadeFile_ = made;
}

void TTextOutFile::GiveUpReservation() noexcept {
    if (Reserved_.empty())
        return;
    const std::string path = std::exchange(Reserved_, std::string());
    Used_ = 0;
    try {
        Close();
    } catch (...) {
    }
    if (ReserveMadeFile_)
        std::remove(path.c_str());
}

void TTextOutFile::Attach(TOutSink& sink) {
    Close();
    Sink_ = &sink;
    Taken_ = 0;
}

void TTextOutFile::Write(std::string_view text) {
    if (Sink_ == nullptr)
        Raise(EBADF);
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), BufferSize_ - Used_);
        std::memcpy(Buffer_.get() + Used_, text.data(), n);
        Used_ += n;
        text.remove_prefix(n);
        if (Used_ == BufferSize_)
            Flush();
    }
}

void TTextOutFile::WriteLn() { Write(LineEnd); }

int TTextOutFile::PutBuffer() {
    const TOutSink::TPutResult r = Sink_->Put(Buffer_.get(), Used_);
    const bool full = r.Taken < Used_;
    Taken_ += r.Taken;
    Used_ = 0;
    return r.Error != 0 ? r.Error : full ? ENOSPC : 0;
}

void TTextOutFile::Flush() {
    if (Sink_ == nullptr)
        Raise(EBADF);
    if (Used_ == 0)
        return;
    if (const int error = PutBuffer(); error != 0)
        Raise(error);
}

bool TTextOutFile::CutTo(std::uint64_t size) {
    Used_ = 0;
    if (Sink_ == nullptr || Sink_->Cut(size) != 0)
        return false;
    Taken_ = std::min(Taken_, size);
    return true;
}

void TTextOutFile::Close() {
    if (Sink_ == nullptr)
        return;
    int error = Used_ > 0 ? PutBuffer() : 0;
    const int closeError = Sink_->Close();
    if (error == 0)
        error = closeError;
    Reserved_.clear();
    // The file is closed whatever happened; only the error remains to be told.
    const std::string name = error != 0 ? Sink_->Name() : std::string();
    Sink_ = nullptr;
    OwnSink_.reset();
    if (error != 0)
        throw OutputErrorFor(error, name);
}

void TTextOutFile::Raise(int error) const {
    throw OutputErrorFor(error, Name());
}

} // namespace zelk
