/*
 * Collects text in a fixed buffer and passes it on to a sink, either a descriptor opened here or
 * one that the caller attached. Write fills the buffer; Flush and Close empty it through
 * PutBuffer, which reduces the sink's answer to one errno value. Create, Reserve and Attach close
 * what was open before, except that a Create of the reserved path empties the file already open. A
 * null Sink means that nothing is open.
 */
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
    : Fd(fd), SinkName(std::move(name)), CloseAtEnd(closeAtEnd) {}

TOutSink::TPutResult TDescriptorSink::Put(const char* data, std::size_t size) {
    TPutResult result;
    // A write may take part of the bytes and leave the rest for the next one; only a write that
    // takes nothing shows a full file, or an error.
    while (result.Taken < size) {
        const ssize_t n = ::write(Fd, data + result.Taken, size - result.Taken);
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
    return ::ftruncate(Fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int TDescriptorSink::Close() {
    if (!CloseAtEnd)
        return 0;
    // The descriptor is released even when close reports an error; it must not be closed again.
    return ::close(Fd) == 0 ? 0 : errno;
}

TOutSink::TPutResult TMemorySink::Put(const char* data, std::size_t size) {
    // The inner min keeps the subtraction from wrapping when Capacity is below what is already
    // held. With Capacity 10 and 8 bytes held, an offer of 5 takes 2.
    const std::size_t room = Capacity - std::min(Capacity, Bytes.size());
    const std::size_t taken = std::min(room, size);
    Bytes.append(data, taken);
    return {taken, taken < size ? Error : 0};
}

// A size of 0 becomes 1, since Write could never make progress with an empty buffer.
TTextOutFile::TTextOutFile(std::size_t bufferSize)
    : Buffer(new char[std::max<std::size_t>(bufferSize, 1)]),
      BufferSize(std::max<std::size_t>(bufferSize, 1)) {}

// An exception leaving a destructor would end the program, so errors stop here.
TTextOutFile::~TTextOutFile() {
    try {
        Close();
    } catch (...) {
    }
}

void TTextOutFile::Create(const std::string& path) {
    if (Sink != nullptr && !Reserved.empty() && Reserved == path) {
        // Cleared before the cut, so that GiveUpReservation no longer removes the file even if the
        // cut fails.
        Reserved.clear();
        // A device or a pipe cannot be cut, and needs none, as O_TRUNC leaves them alone.
        if (const int error = Sink->Cut(0); error != 0 && error != EINVAL)
            Raise(error);
        TakenBytes = 0;
        return;
    }
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw OutputErrorFor(errno, path);
    OwnSink = std::make_unique<TDescriptorSink>(fd, path, true);
    Sink = OwnSink.get();
    TakenBytes = 0;
}

void TTextOutFile::Reserve(const std::string& path) {
    Close();
    bool made = true;
    // O_EXCL makes the open fail with EEXIST for an existing file, which shows whether this call
    // made it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        // Without O_TRUNC the existing contents stay until Create cuts them.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0)
        throw OutputErrorFor(errno, path);
    OwnSink = std::make_unique<TDescriptorSink>(fd, path, true);
    Sink = OwnSink.get();
    TakenBytes = 0;
    Reserved = path;
    ReserveMadeFile = made;
}

void TTextOutFile::GiveUpReservation() noexcept {
    if (Reserved.empty())
        return;
    // The path is moved out first because Close clears Reserved and the removal below still needs
    // it.
    const std::string path = std::exchange(Reserved, std::string());
    // Drops buffered text, so that Close writes none of it to the file.
    Used = 0;
    try {
        Close();
    } catch (...) {
    }
    if (ReserveMadeFile)
        std::remove(path.c_str());
}

void TTextOutFile::Attach(TOutSink& sink) {
    Close();
    Sink = &sink;
    TakenBytes = 0;
}

void TTextOutFile::Write(std::string_view text) {
    if (Sink == nullptr)
        Raise(EBADF);
    while (!text.empty()) {
        // Used is below BufferSize here, so n is at least 1. With BufferSize 8 and Used 6, a text
        // of 5 bytes copies 2, flushes, then copies the other 3.
        const std::size_t n = std::min(text.size(), BufferSize - Used);
        std::memcpy(Buffer.get() + Used, text.data(), n);
        Used += n;
        text.remove_prefix(n);
        if (Used == BufferSize)
            Flush();
    }
}

void TTextOutFile::WriteLn() {
    Write(LineEnd);
}

int TTextOutFile::PutBuffer() {
    const TOutSink::TPutResult r = Sink->Put(Buffer.get(), Used);
    const bool full = r.Taken < Used;
    TakenBytes += r.Taken;
    // Emptied even after a failure, so a later Flush or Close does not offer the same bytes again.
    Used = 0;
    return r.Error != 0 ? r.Error : full ? ENOSPC : 0;
}

void TTextOutFile::Flush() {
    if (Sink == nullptr)
        Raise(EBADF);
    if (Used == 0)
        return;
    if (const int error = PutBuffer(); error != 0)
        Raise(error);
}

bool TTextOutFile::CutTo(std::uint64_t size) {
    Used = 0;
    if (Sink == nullptr || Sink->Cut(size) != 0)
        return false;
    TakenBytes = std::min(TakenBytes, size);
    return true;
}

void TTextOutFile::Close() {
    if (Sink == nullptr)
        return;
    // When both the write and the close fail, the write's error is the one raised.
    int error = Used > 0 ? PutBuffer() : 0;
    const int closeError = Sink->Close();
    if (error == 0)
        error = closeError;
    Reserved.clear();
    // The file is closed whatever happened; only the error remains to be told.
    const std::string name = error != 0 ? Sink->Name() : std::string();
    Sink = nullptr;
    // Destroys an owned sink together with its name, which is why the name was copied above.
    OwnSink.reset();
    if (error != 0)
        throw OutputErrorFor(error, name);
}

void TTextOutFile::Raise(int error) const {
    throw OutputErrorFor(error, Name());
}

} // namespace zelk
