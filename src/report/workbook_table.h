// The results table as an Excel workbook: a sheet "results" with the table, a sheet "about"
// saying where it came from and what each column holds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <locale.h>

#include "core/text_out_file.h"
#include "report/results_row.h"
#include "report/results_table_writer.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace zelk {

/// Builds a workbook row by row and writes it whole into a text file at the end.
///
/// The library builds the workbook in temporary files (one row in memory at a time); Close
/// copies the finished workbook into the file, so its errors are the text-file layer's.
class TWorkbookWriter : public TResultsTableWriter {
public:
    /// Starts the workbook for the data file named `dataFileName` (whose directories are left
    /// out of the "about" sheet); `out` is open and stays alive until Close or Abandon. Raises
    /// the system's error when no temporary file can be made. `others` name the input's other
    /// columns, which follow the results' as texts. Only the results' cells of `columns` (by
    /// their place in ResultColumns) are written, and described.
    /// When the run draws, `drawsAbout` says how, on the about sheet's "draws" line (the draws'
    /// columns are then among `columns`, places in TableColumns with the draws).
    TWorkbookWriter(TTextOutFile& out, const std::string& dataFileName,
                    const std::vector<std::string>& others = {},
                    std::vector<int> columns = AllResultColumns(),
                    const std::optional<std::string>& drawsAbout = std::nullopt);
    TWorkbookWriter(const TWorkbookWriter&) = delete;
    TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;
    /// Abandons a workbook that was not closed.
    ~TWorkbookWriter() override;

    /// Writes the row of one analysis below the ones before. Raises WorkbookFullText beyond
    /// the sheet's last row.
    void WriteRow(const TResultsRow& row) override;
    /// Finishes the workbook, writes it into the file and closes the file; raises the error of
    /// either. A workbook of no rows still has its header.
    void Close() override;
    /// The same as Close, for a failed run: what was written stays, errors are dropped.
    void Abandon() noexcept override;

private:
    void WriteHeader(const std::vector<std::string>& others);
    void WriteAboutSheet(lxw_worksheet* about, const std::string& dataFileName,
                         const std::vector<std::string>& others,
                         const std::optional<std::string>& drawsAbout);
    void SetColumnWidths();
    void Widen(int column, std::size_t chars);
    void CopyWorkbookInto();
    void Discard() noexcept;
    void FreeLocale() noexcept;

    TTextOutFile& Out;
    std::vector<int> Columns;
    std::string TempPath;
    locale_t CNumbers;
    lxw_workbook* Workbook = nullptr;
    lxw_worksheet* Results = nullptr;
    lxw_format* Bold = nullptr;
    std::uint32_t NextRow = 0;
    std::size_t OtherCount; // the input's other columns in every row
    std::vector<std::size_t> Widths;
};

} // namespace zelk
