#include "report/csv_table_writer.h"

#include "report/csv_table.h"

namespace zelk {

TCsvTableWriter::TBatch::TBatch()
    : Kinds(new TPackedKind[BatchRows * ResultColumnCount]),
      Numbers(new double[BatchRows * ResultColumnCount]) {}

void TCsvTableWriter::TBatch::Clear() {
    Rows = 0;
    NumberCount = 0;
    TextEnds.clear();
    Texts.clear();
}

TCsvTableWriter::TCsvTableWriter(TTextOutFile& out) : Out_(out) {
    WriteCsvHeader(Out_);
    Writer_ = std::thread([this] { WriteBatches(); });
}

TCsvTableWriter::~TCsvTableWriter() {
    if (Writer_.joinable())
        Abandon();
}

void TCsvTableWriter::WriteRow(const TResultsRow& row) {
    TBatch& b = Filling_;
    TBatch::TPackedKind* kind = &b.Kinds[b.Rows * ResultColumnCount];
    for (const TTableCell& cell : row.Cells) {
        switch (cell.Kind) {
        case TTableCell::TKind::Empty:
            *kind++ = TBatch::Empty;
            break;
        case TTableCell::TKind::Number:
            *kind++ = TBatch::Number;
            b.Numbers[b.NumberCount++] = cell.Number;
            break;
        case TTableCell::TKind::Boolean:
            *kind++ = cell.Boolean ? TBatch::True : TBatch::False;
            break;
        case TTableCell::TKind::Text:
            *kind++ = TBatch::Text;
            b.Texts += cell.Text;
            b.TextEnds.push_back(b.Texts.size());
            break;
        }
    }
    if (++b.Rows == BatchRows)
        HandOver();
}

void TCsvTableWriter::WaitUntilIdle(std::unique_lock<std::mutex>& lock) {
    Changed_.wait(lock, [this] { return !Busy_; });
}

// Gives the filled batch to the writing thread once it is done with the one before, and raises
// the error that the earlier batches met.
void TCsvTableWriter::HandOver() {
    std::unique_lock<std::mutex> lock(Mutex_);
    WaitUntilIdle(lock);
    if (Error_)
        std::rethrow_exception(Error_);
    std::swap(Filling_, Pending_);
    Busy_ = true;
    lock.unlock();
    Changed_.notify_all();
    Filling_.Clear();
}

void TCsvTableWriter::Stop() noexcept {
    {
        std::lock_guard<std::mutex> lock(Mutex_);
        Stopping_ = true;
    }
    Changed_.notify_all();
    Writer_.join();
}

void TCsvTableWriter::Close() {
    if (!Writer_.joinable())
        return;
    std::exception_ptr error;
    try {
        HandOver();
        std::unique_lock<std::mutex> lock(Mutex_);
        WaitUntilIdle(lock);
    } catch (...) {
        error = std::current_exception();
    }
    Stop();
    if (!error)
        error = Error_;
    if (error) {
        // The file is closed whatever happened; the first error is the one to be told.
        try {
            Out_.Close();
        } catch (...) {
        }
        std::rethrow_exception(error);
    }
    Out_.Close();
}

void TCsvTableWriter::Abandon() noexcept {
    try {
        Close();
    } catch (...) {
    }
}

void TCsvTableWriter::WriteBatches() {
    std::unique_lock<std::mutex> lock(Mutex_);
    for (;;) {
        Changed_.wait(lock, [this] { return Busy_ || Stopping_; });
        if (!Busy_)
            return;
        lock.unlock();
        // Once writing has failed, the rest is dropped: the error is what remains to be told.
        if (!Error_) {
            try {
                WriteBatch(Pending_);
            } catch (...) {
                Error_ = std::current_exception();
            }
        }
        lock.lock();
        Busy_ = false;
        Changed_.notify_all();
    }
}

void TCsvTableWriter::WriteBatch(const TBatch& batch) {
    std::string lines;
    lines.reserve(64 * 1024);
    TResultsRow row;
    std::size_t nextNumber = 0, nextText = 0, textStart = 0;
    const TBatch::TPackedKind* kind = batch.Kinds.get();
    for (std::size_t r = 0; r < batch.Rows; ++r) {
        for (int i = 0; i < ResultColumnCount; ++i, ++kind) {
            switch (*kind) {
            case TBatch::Empty:
                row.Cells[i] = {};
                break;
            case TBatch::Number:
                row.Cells[i] = NumberCell(batch.Numbers[nextNumber++]);
                break;
            case TBatch::False:
            case TBatch::True:
                row.Cells[i] = BooleanCell(*kind == TBatch::True);
                break;
            case TBatch::Text: {
                const std::size_t end = batch.TextEnds[nextText++];
                row.Cells[i] =
                    TextCell(std::string_view(batch.Texts).substr(textStart, end - textStart));
                textStart = end;
                break;
            }
            }
        }
        AppendCsvRow(lines, row);
        if (lines.size() >= 60 * 1024) {
            Out_.Write(lines);
            lines.clear();
        }
    }
    Out_.Write(lines);
}

} // namespace zelk
