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
    : Out(out), OtherCount(others.size()), Columns(std::move(columns)) {
    WriteCsvHeader(Out, others, Columns);
#if !ZELK_ONE_THREAD
    for (TFormatter& f : Formatters)
        f.Thread = std::thread([this, &f] { Format(f); });
#endif
}

TCsvTableWriter::~TCsvTableWriter() {
    if (!Closed)
        Abandon();
}

void TCsvTableWriter::WriteRow(const TResultsRow& row) {
    TBatch& b = Filling;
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
    for (std::size_t i = 0; i < OtherCount; ++i) {
        if (i < row.Others.size())
            b.Texts += row.Others[i];
        b.TextEnds.push_back(b.Texts.size());
    }
    if (++b.Rows == BatchRows)
        HandOver();
}

void TCsvTableWriter::WaitUntilIdle(std::unique_lock<std::mutex>& lock) {
    Changed.wait(lock, [this] { return !Formatters[0].Busy && !Formatters[1].Busy; });
}

// Gives the filled batch to its formatter once that one is done with the batch before, and
// raises the error that the earlier batches met.
void TCsvTableWriter::HandOver() {
#if ZELK_ONE_THREAD
    // Without threads (the browser's build) each batch is formatted and written at once.
    FormatBatch(Filling, Formatters[0].Lines, Formatters[0].RowEnds);
    Filling.Clear();
    WriteLines(Formatters[0]);
    return;
#endif
    TFormatter& f = Formatters[HandedOver % Formatters.size()];
    std::unique_lock<std::mutex> lock(Mutex);
    Changed.wait(lock, [&f] { return !f.Busy; });
    if (Error)
        std::rethrow_exception(Error);
    std::swap(Filling, f.Batch);
    f.Sequence = HandedOver++;
    f.Busy = true;
    lock.unlock();
    Changed.notify_all();
    Filling.Clear();
}

void TCsvTableWriter::Stop() noexcept {
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Stopping = true;
    }
    Changed.notify_all();
    for (TFormatter& f : Formatters)
        f.Thread.join();
}

void TCsvTableWriter::Close() {
    if (Closed)
        return;
    Closed = true;
    std::exception_ptr error;
    try {
        HandOver();
#if !ZELK_ONE_THREAD
        std::unique_lock<std::mutex> lock(Mutex);
        WaitUntilIdle(lock);
#endif
    } catch (...) {
        error = std::current_exception();
    }
#if !ZELK_ONE_THREAD
    Stop();
#endif
    if (!error)
        error = Error;
    if (error) {
        // The file is closed whatever happened; the first error is the one to be told.
        try {
            Out.Close();
        } catch (...) {
        }
        std::rethrow_exception(error);
    }
    Out.Close();
}

void TCsvTableWriter::Abandon() noexcept {
    try {
        Close();
    } catch (...) {
    }
}

void TCsvTableWriter::Format(TFormatter& f) {
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
        Changed.wait(lock, [this, &f] { return f.Busy || Stopping; });
        if (!f.Busy)
            return;
        // Once writing has failed, the rest is dropped: the error is what remains to be told.
        const bool failed = Error != nullptr;
        lock.unlock();
        if (!failed)
            FormatBatch(f.Batch, f.Lines, f.RowEnds);
        lock.lock();
        Changed.wait(lock, [this, &f] { return Written == f.Sequence; });
        if (!Error) {
            lock.unlock();
            try {
                WriteLines(f);
            } catch (...) {
                lock.lock();
                Error = std::current_exception();
                lock.unlock();
            }
            lock.lock();
        }
        ++Written;
        f.Busy = false;
        Changed.notify_all();
    }
}

// Each batch reaches the file whole before the next is written, so when the file stops taking
// bytes, what it holds is the rows before the batch (the header, still buffered, with the first)
// and some of the batch's: it is cut back to the last of them that it holds whole.
void TCsvTableWriter::WriteLines(const TFormatter& f) {
    const std::uint64_t start = Out.BytesGiven();
    try {
        Out.Write(f.Lines);
        Out.Flush();
    } catch (...) {
        const std::uint64_t taken = Out.BytesInFile();
        std::uint64_t whole = 0;
        if (taken >= start) {
            const auto end = std::upper_bound(f.RowEnds.begin(), f.RowEnds.end(), taken - start);
            whole = start + (end == f.RowEnds.begin() ? 0 : *(end - 1));
        }
        Out.CutTo(whole);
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
        row.Others.resize(OtherCount);
        for (std::string_view& other : row.Others) {
            const std::size_t end = batch.TextEnds[nextText++];
            other = std::string_view(batch.Texts).substr(textStart, end - textStart);
            textStart = end;
        }
        AppendCsvRow(lines, row, Columns);
        rowEnds.push_back(lines.size());
    }
}

} // namespace zelk
