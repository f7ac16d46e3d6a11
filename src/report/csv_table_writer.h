// The CSV table of a run, formatted beside the run: the shortest texts of the numbers cost
// about as much as the computation of the analyses, so a thread of its own formats and writes
// the rows while the run computes the next ones.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "report/results_row.h"
#include "report/text_out_file.h"

namespace zelk {

/// Writes the header and then the rows of a CSV table into a text file, in their order.
class TCsvTableWriter {
  public:
    /// Starts the table in `out`, which is open and stays alive until Close or Abandon.
    explicit TCsvTableWriter(TTextOutFile& out);
    TCsvTableWriter(const TCsvTableWriter&) = delete;
    TCsvTableWriter& operator=(const TCsvTableWriter&) = delete;
    /// Abandons a table that was not closed.
    ~TCsvTableWriter();

    /// Copies `row` to be written after the rows before it. Raises the error that writing
    /// earlier rows met.
    void WriteRow(const TResultsRow& row);
    /// Writes the remaining rows and closes the file; raises the first error of either.
    void Close();
    /// The same as Close, for a failed run: what was given stays, errors are dropped.
    void Abandon() noexcept;

  private:
    /// Rows copied for the writing thread, packed: the kind of every cell (a flag's value in
    /// it), the numbers one after the other, and the bytes of the texts one after the other.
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

    void HandOver();
    void WaitUntilIdle(std::unique_lock<std::mutex>& lock);
    void Stop() noexcept;
    void WriteBatches();
    void WriteBatch(const TBatch& batch);

    static constexpr std::size_t BatchRows = 1024;

    TTextOutFile& Out_;
    TBatch Filling_; // the calling thread's
    TBatch Pending_; // the writing thread's while Busy_
    std::mutex Mutex_;
    std::condition_variable Changed_;
    bool Busy_ = false;
    bool Stopping_ = false;
    std::exception_ptr Error_;
    std::thread Writer_;
};

} // namespace zelk
