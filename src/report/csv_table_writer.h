// The CSV table of a run, formatted beside the run: the shortest texts of the numbers cost
// about as much as the computation of the analyses, so threads of their own format and write
// the rows while the run computes the next ones.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/text_out_file.h"
#include "report/results_row.h"
#include "report/results_table_writer.h"

namespace zelk {

/// Writes the header and then the rows of a CSV table into a text file, in their order.
class TCsvTableWriter : public TResultsTableWriter {
public:
    /// Starts the table in `out`, which is open and stays alive until Close or Abandon, with
    /// `others` the names of the input's other columns after the results' (WriteCsvHeader).
    /// When writing fails, the file is cut back to its last whole row, so that no row that looks
    /// whole but is cut short (a number missing its last digits) is left behind.
    /// Only the cells of `columns` (by their place in ResultColumns) are written.
    explicit TCsvTableWriter(TTextOutFile& out, const std::vector<std::string>& others = {},
                             std::vector<int> columns = AllResultColumns());
    TCsvTableWriter(const TCsvTableWriter&) = delete;
    TCsvTableWriter& operator=(const TCsvTableWriter&) = delete;
    /// Abandons a table that was not closed.
    ~TCsvTableWriter() override;

    /// Copies `row` to be written after the rows before it. Raises the error that writing
    /// earlier rows met.
    void WriteRow(const TResultsRow& row) override;
    /// Writes the remaining rows and closes the file; raises the first error of either.
    void Close() override;
    /// The same as Close, for a failed run: what was given stays, errors are dropped.
    void Abandon() noexcept override;

private:
    static constexpr std::size_t BatchRows = 1024;

    /// Rows copied for a formatting thread, packed: the kind of every cell (a flag's value in
    /// it), the numbers one after the other, and the bytes of the texts one after the other, a
    /// row's Others (always texts, so without kinds) among them after its cells.
    struct TBatch {
        enum TPackedKind : std::uint8_t { Empty, Number, False, True, Text };
        TBatch();
        // Room for BatchRows rows, so that packing a row never reallocates.
        std::unique_ptr<TPackedKind[]> Kinds;
        std::unique_ptr<double[]> Numbers;
        std::size_t Rows = 0;
        std::size_t NumberCount = 0;
        std::vector<std::size_t> TextEnds;
        std::string Texts;
        void Clear();
    };

    /// A thread that formats every other batch and writes it when its turn comes, so that two
    /// batches are formatted at a time and written in their order.
    struct TFormatter {
        TBatch Batch;
        std::string Lines;
        std::vector<std::size_t> RowEnds; // where each row of Lines ends
        std::size_t Sequence = 0;         // of Batch among the batches handed over
        bool Busy = false;
        std::thread Thread;
    };

    void HandOver();
    void WaitUntilIdle(std::unique_lock<std::mutex>& lock);
    void Stop() noexcept;
    void Format(TFormatter& formatter);
    void FormatBatch(const TBatch& batch, std::string& lines,
                     std::vector<std::size_t>& rowEnds) const;
    void WriteLines(const TFormatter& formatter);

    TTextOutFile& Out;
    std::size_t OtherCount; // the input's other columns in every row
    const std::vector<int> Columns;
    TBatch Filling; // the calling thread's
    std::array<TFormatter, 2> Formatters;
    std::size_t HandedOver = 0; // batches handed over so far
    std::size_t Written = 0;    // batches written so far
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Stopping = false;
    std::exception_ptr Error;
    bool Closed = false;
};

} // namespace zelk
