#include "xlsx/workbook_read_ahead.h"

#include <utility>

#include "xlsx/workbook_reader.h"

namespace zelk {

namespace {

// Enough rows to make the handing over rare, few enough batches to keep what waits small.
constexpr std::size_t BatchRows = 256;
constexpr std::size_t BatchesAhead = 4;

} // namespace

TWorkbookReadAhead::TWorkbookReadAhead(const std::string& path, const std::string& sheet)
    : Reader([this, path, sheet] { Read(path, sheet); }) {}

TWorkbookReadAhead::~TWorkbookReadAhead() {
    {
        std::lock_guard lock(Lock);
        Stopped = true;
    }
    Changed.notify_all();
    Reader.join();
}

void TWorkbookReadAhead::Read(const std::string& path, const std::string& sheet) {
    TWorkbookRows rows;
    try {
        rows.Open(path, sheet);
    } catch (...) {
        TBatch none;
        Hand(none, true, std::current_exception());
        return;
    }
    {
        std::lock_guard lock(Lock);
        Sheet = rows.SheetName();
        Sheets = rows.SheetNames();
    }
    TBatch batch;
    for (;;) {
        batch.resize(BatchRows);
        std::size_t filled = 0;
        bool more = true;
        std::exception_ptr failure;
        try {
            while (filled < BatchRows && (more = rows.NextRow(batch[filled])))
                ++filled;
        } catch (...) {
            failure = std::current_exception();
            more = false;
        }
        batch.resize(filled);
        if (!Hand(batch, !more, failure) || !more)
            return;
    }
}

bool TWorkbookReadAhead::Hand(TBatch& batch, bool last, std::exception_ptr failure) {
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return Stopped || Ready.size() < BatchesAhead; });
    if (Stopped)
        return false;
    if (!batch.empty())
        Ready.push_back(std::move(batch));
    batch.clear();
    if (!Spare.empty()) {
        batch = std::move(Spare.back());
        Spare.pop_back();
    }
    Ended = last;
    Failure = std::move(failure);
    Changed.notify_all();
    return true;
}

bool TWorkbookReadAhead::NextRow(TWorkbookRow& row) {
    if (Taken == Taking.size()) {
        std::unique_lock lock(Lock);
        Changed.wait(lock, [this] { return !Ready.empty() || Ended; });
        if (Ready.empty()) {
            if (Failure)
                std::rethrow_exception(std::exchange(Failure, nullptr));
            return false;
        }
        if (!Taking.empty())
            Spare.push_back(std::move(Taking));
        Taking = std::move(Ready.front());
        Ready.pop_front();
        Taken = 0;
        Changed.notify_all();
    }
    std::swap(row, Taking[Taken++]);
    return true;
}

} // namespace zelk
