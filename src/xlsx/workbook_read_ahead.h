// A workbook's sheet read in a thread of its own, a few batches of rows ahead of its reader, so
// that inflating and parsing the sheet overlap with the computation of its analyses; so too a
// sheet of another format whose reader gives the same rows (TSheetRows).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "xlsx/workbook_reader.h"
#include "xlsx/workbook_row.h"

namespace zelk {

/// The rows of a file's sheet as its format's reader gives them.
class TSheetRows {
public:
    virtual ~TSheetRows() = default;
    /// Opens the file open as `descriptor` at the sheet named `sheet`, or at its first sheet
    /// when `sheet` is empty.
    virtual void OpenDescriptor(int descriptor, const std::string& sheet) = 0;
    virtual bool NextRow(TWorkbookRow& row) = 0;
    virtual const std::string& SheetName() const = 0;
    /// The names of the file's sheets as opening it told them; none where telling them costs
    /// another reading of the file.
    virtual std::vector<std::string> SheetNamesOpened() const = 0;
};

/// A workbook's sheet (TWorkbookRows).
std::unique_ptr<TSheetRows> WorkbookSheetRows();

class TWorkbookReadAhead {
public:
    /// Starts reading the sheet named `sheet` of the file open as `descriptor`, or its first
    /// sheet when `sheet` is empty, as `rows` reads it (a workbook's, TWorkbookRows, by
    /// default). The descriptor stays the caller's and must stay open while the reading goes on.
    TWorkbookReadAhead(int descriptor, const std::string& sheet,
                       std::unique_ptr<TSheetRows> rows = WorkbookSheetRows());
    /// Stops the reading wherever it is.
    ~TWorkbookReadAhead();
    TWorkbookReadAhead(const TWorkbookReadAhead&) = delete;
    TWorkbookReadAhead& operator=(const TWorkbookReadAhead&) = delete;

    /// The sheet's next row into `row`, as `rows` gives it; false after the
    /// last. Raises what opening or reading the workbook raised, once the rows read before the
    /// failure are taken; the sheet then counts as ended.
    bool NextRow(TWorkbookRow& row);
    /// The name of the sheet being read; known once NextRow has given a row.
    const std::string& SheetName() const { return Sheet; }
    /// The names of the file's sheets as opening it told them (TSheetRows::SheetNamesOpened);
    /// known once NextRow has given a row or raised.
    const std::vector<std::string>& SheetNames() const { return Sheets; }

private:
#if ZELK_ONE_THREAD
    int Descriptor;
    std::string SheetAsked;
    std::unique_ptr<TSheetRows> Rows;
    bool Opened = false;
    bool Ended = false;
    std::string Sheet;
    std::vector<std::string> Sheets;
#else
    using TBatch = std::vector<TWorkbookRow>;
    /// The thread's work: opens the workbook and reads its rows, a batch at a time.
    void Read(int descriptor, const std::string& sheet, TSheetRows& rows);
    /// Reads the next batch of rows and hands it; false once the rows or the reader ended.
    bool ReadBatch(TSheetRows& rows, TBatch& batch);
    /// Hands `batch` to the reader, after waiting for room, and gives back a batch the reader is
    /// done with, or an empty one; `failure`, when there is one, ends the rows. False once the
    /// reader has stopped.
    bool Hand(TBatch& batch, bool last, std::exception_ptr failure);

    std::mutex Lock;
    std::condition_variable Changed;
    // Shared, under Lock.
    std::deque<TBatch> Ready;
    bool Ended = false;
    bool Stopped = false;
    std::exception_ptr Failure;
    std::string Sheet;               // set before the first batch is handed
    std::vector<std::string> Sheets; // set with Sheet, or before a failure to open
    bool SheetTold = false;          // the thread's own
    // Batches taken, handed back so that their rows' storage is used again.
    std::vector<TBatch> Spare;

    // The reader's own.
    TBatch Taking;
    std::size_t Taken = 0;

    // The thread's, until it ends.
    std::unique_ptr<TSheetRows> Rows;
    // Started last, once everything it uses is there.
    std::thread Reader;
#endif
};

} // namespace zelk
