#include "report/csv_table_writer.h"

#include <algorithm>

#include "report/csv_table.h"

namespace zelk {

// Every cell of the row is packed, the draws' too: the columns written are chosen as it is
// formatted.
TCsvTableWriter::TBatch::TBatch()
    : Kinds(new TPackedKind[BatchRows * TableColumns(true).size()]),
      Numbers(new double[BatchRows * TableColumns(true).size()]) {}

void TCsvTableWriter::TBatch::Clear() {
    Rows = 0;
    NumberCount = 0;
    TextEnds.clear();
    Texts.clear();
}

TCsvTableWriter::TCsvTableWriter(TTextOutFile& out, const std::vector<std::string>& others,
                                 std::vector<int> columns)
    : Out_(out), Others_(others.size()), Columns_(std::move(columns)) {
    WriteCsvHeader(Out_, others, Columns_);
#if !ZELK_ONE_THREAD
    for (TFormatter& f : Formatters_)
        f.Thread = std::thread([this, &f] { Format(f); });
#endif
}

TCsvTableWriter::~TCsvTableWriter() {
    if (!Closed_)
        Abandon();
}

void TCsvTableWriter::WriteRow(const TResultsRow& row) {
    TBatch& b = Filling_;
    TBatch::TPackedKind* kind = &b.Kinds[b.Rows * TableColumns(true).size()];
    // In a local: the batch's count would be reloaded at every cell, as the stores of the kinds
    // might alias it.
    double* number = &b.Numbers[b.NumberCount];
    for (const TResultCell& cell : row.Cells) {
        switch (cell.Kind) {
        case TResultCell::TKind::Empty:
            *kind++ = TBatch::Empty;
            break;
        case TResultCell::TKind::Number:
            *kind++ = TBatch::Number;
            *number++ = cell.Number;
            break;
        case TResultCell::TKind::Boolean:
            *kind++ = cell.Boolean ? TBatch::True : TBatch::False;
            break;
        case TResultCell::TKind::Text:
            *kind++ = TBatch::Text;
            b.Texts += cell.Text;
            b.TextEnds.push_back(b.Texts.size());
            break;
        }
    }
    b.NumberCount = number - b.Numbers.get();
    for (std::size_t i = 0; i < Others_; ++i) {
        if (i < row.Others.size())
            b.Texts += row.Others[i];
        b.TextEnds.push_back(b.Texts.size());
    }
    if (++b.Rows == BatchRows)
        HandOver();
}

void TCsvTableWriter::WaitUntilIdle(std::unique_lock<std::mutex>& lock) {
    Changed_.wait(lock, [this] { return !Formatters_[0].Busy && !Formatters_[1].Busy; });
}

// Gives the filled batch to its formatter once that one is done with the batch before, and
// raises the error that the earlier batches met.
void TCsvTableWriter::HandOver() {
#if ZELK_ONE_THREAD
    // Without threads (the browser's build) each batch is formatted and written at once.
    FormatBatch(Filling_, Formatters_[0].Lines, Formatters_[0].RowEnds);
    Filling_.Clear();
    WriteLines(Formatters_[0]);
    return;
#endif
    TFormatter& f = Formatters_[HandedOver_ % Formatters_.size()];
    std::unique_lock<std::mutex> lock(Mutex_);
    Changed_.wait(lock, [&f] { return !f.Busy; });
    if (Error_)
        std::rethrow_exception(Error_);
    std::swap(Filling_, f.Batch);
    f.Sequence = HandedOver_++;
    f.Busy = true;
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
    for (TFormatter& f : Formatters_)
        f.Thread.join();
}

void TCsvTableWriter::Close() {
    if (Closed_)
        return;
    Closed_ = true;
    std::exception_ptr error;
    try {
        HandOver();
#if !ZELK_ONE_THREAD
        std::unique_lock<std::mutex> lock(Mutex_);
        WaitUntilIdle(lock);
#endif
    } catch (...) {
        error = std::current_exception();
    }
#if !ZELK_ONE_THREAD
    Stop();
#endif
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

void TCsvTableWriter::Format(TFormatter& f) {
    std::unique_lock<std::mutex> lock(Mutex_);
    for (;;) {
        Changed_.wait(lock, [this, &f] { return f.Busy || Stopping_; });
        if (!f.Busy)
            return;
        // Once writing has failed, the rest is dropped: the error is what remains to be told.
        const bool failed = Error_ != nullptr;
        lock.unlock();
        if (!failed)
            FormatBatch(f.Batch, f.Lines, f.RowEnds);
        lock.lock();
        Changed_.wait(lock, [this, &f] { return Written_ == f.Sequence; });
        if (!Error_) {
            lock.unlock();
            try {
                WriteLines(f);
            } catch (...) {
                lock.lock();
                Error_ = std::current_exception();
                lock.unlock();
            }
            lock.lock();
        }
        ++Written_;
        f.Busy = false;
        Changed_.notify_all();
    }
}

// Each batch reaches the file whole before the next is written, so when the file stops taking
// bytes, what it holds is the rows before the batch (the header, still buffered, with the first)
// and some of the batch's: it is cut back to the last of them that it holds whole.
void TCsvTableWriter::WriteLines(const TFormatter& f) {
    const std::uint64_t start = Out_.BytesGiven();
    try {
        Out_.Write(f.Lines);
        Out_.Flush();
    } catch (...) {
        const std::uint64_t taken = Out_.BytesInFile();
        std::uint64_t whole = 0;
        if (taken >= start) {
            const auto end = std::upper_bound(f.RowEnds.begin(), f.RowEnds.end(), taken - start);
            whole = start + (end == f.RowEnds.begin() ? 0 : *(end - 1));
        }
        Out_.CutTo(whole);
        throw;
    }
}

void TCsvTableWriter::FormatBatch(const TBatch& batch, std::string& lines,
                                  std::vector<std::size_t>& rowEnds) const {
    lines.clear();
    rowEnds.clear();
    TResultsRow row;
    std::size_t nextNumber = 0, nextText = 0, textStart = 0;
    const TBatch::TPackedKind* kind = batch.Kinds.get();
    for (std::size_t r = 0; r < batch.Rows; ++r) {
        for (std::size_t i = 0; i < row.Cells.size(); ++i, ++kind) {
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
        row.Others.resize(Others_);
        for (std::string_view& other : row.Others) {
            const std::size_t end = batch.TextEnds[nextText++];
            other = std::string_view(batch.Texts).substr(textStart, end - textStart);
            textStart = end;
        }
        AppendCsvRow(lines, row, Columns_);
        rowEnds.push_back(lines.size());
    }
}

} // namespace zelk
