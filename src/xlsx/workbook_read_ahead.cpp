#include "xlsx/workbook_read_ahead.h"

#include <utility>

namespace zelk {

namespace {

class TWorkbookSheetRows : public TSheetRows {
public:
    void OpenDescriptor(int descriptor, const std::string& sheet) override {
        Rows.OpenDescriptor(descriptor, sheet);
    }
    bool NextRow(TWorkbookRow& row) override { return Rows.NextRow(row); }
    const std::string& SheetName() const override { return Rows.SheetName(); }
    std::vector<std::string> SheetNamesOpened() const override { return Rows.SheetNames(); }

private:
    TWorkbookRows Rows;
};

} // namespace

std::unique_ptr<TSheetRows> WorkbookSheetRows() {
    return std::make_unique<TWorkbookSheetRows>();
}

#if ZELK_ONE_THREAD

// Without threads (the browser's build) the rows are read as they are asked for, with the same
// failures at the same rows.
TWorkbookReadAhead::TWorkbookReadAhead(int descriptor, const std::string& sheet,
                                       std::unique_ptr<TSheetRows> rows)
    : Descriptor(descriptor), SheetAsked(sheet), Rows(std::move(rows)) {}

TWorkbookReadAhead::~TWorkbookReadAhead() = default;

bool TWorkbookReadAhead::NextRow(TWorkbookRow& row) {
    if (Ended)
        return false;
    try {
        if (!Opened) {
            Opened = true;
            Rows->OpenDescriptor(Descriptor, SheetAsked);
            Sheet = Rows->SheetName();
            Sheets = Rows->SheetNamesOpened();
        }
        if (Rows->NextRow(row)) {
            Sheet = Rows->SheetName(); // known to some readers only once they give a row
            return true;
        }
    } catch (...) {
        Ended = true;
        throw;
    }
    Ended = true;
    return false;
}

#else

namespace {

// Enough rows to make the handing over rare, few enough batches to keep what waits small. A
// batch also ends at a bound of cells, counted as the rows' storage holds them: one cell in
// column XFD makes a row of 16,384, and rows of such cells would otherwise queue up gigabytes.
constexpr std::size_t BatchRows = 256;
constexpr std::size_t BatchCells = 64 * 1024;
constexpr std::size_t BatchesAhead = 4;

} // namespace

TWorkbookReadAhead::TWorkbookReadAhead(int descriptor, const std::string& sheet,
                                       std::unique_ptr<TSheetRows> rows)
    : Rows(std::move(rows)), Reader([this, descriptor, sheet] { Read(descriptor, sheet, *Rows); }) {
}

TWorkbookReadAhead::~TWorkbookReadAhead() {
    {
        std::lock_guard lock(Lock);
        Stopped = true;
    }
    Changed.notify_all();
    Reader.join();
}

void TWorkbookReadAhead::Read(int descriptor, const std::string& sheet, TSheetRows& rows) {
    // Nothing may leave the thread, running out of memory included: whatever fails goes to the
    // reader, after the rows read before it.
    TBatch batch;
    try {
        rows.OpenDescriptor(descriptor, sheet);
        {
            std::lock_guard lock(Lock);
            Sheet = rows.SheetName();
            Sheets = rows.SheetNamesOpened();
        }
        while (ReadBatch(rows, batch)) {
        }
    } catch (...) {
        batch.clear();
        Hand(batch, true, std::current_exception());
    }
}

bool TWorkbookReadAhead::ReadBatch(TSheetRows& rows, TBatch& batch) {
    batch.resize(BatchRows);
    std::size_t filled = 0;
    std::size_t cells = 0;
    bool more = true;
    std::exception_ptr failure;
    try {
        while (filled < BatchRows && cells < BatchCells && (more = rows.NextRow(batch[filled])))
            cells += batch[filled++].Cells.capacity();
    } catch (...) {
        failure = std::current_exception();
        more = false;
    }
    batch.resize(filled);
    // A reader that knows its sheet's name only once it has given a row (an .ods file's) tells
    // it with the first batch; the reader reads it once it has taken rows.
    if (filled > 0 && !SheetTold) {
        std::lock_guard lock(Lock);
        Sheet = rows.SheetName();
        SheetTold = true;
    }
    return Hand(batch, !more, failure) && more;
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

#endif

} // namespace zelk
