// The results table as an output of a run, and the same table from records held in memory.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "batch/output_names.h"
#include "batch/result_sink.h"
#include "core/text_out_file.h"
#include "report/results_row.h"
#include "report/results_table_writer.h"

namespace zelk {

/// Writes one row per analysis into a CSV file or a workbook.
class TResultsTableSink : public TResultSink {
public:
    /// A table in `format` at `path`, for the data file named `dataFileName` (which the
    /// workbook names), with the columns of the barometers `barometers` and of no other; with
    /// the draws' columns too when `drawsAbout` says how the run draws (the workbook's about
    /// sheet shows it). Raises TableWouldReplaceDataFileText when `path` would be that file.
    TResultsTableSink(std::string path, TTableFormat format, std::string dataFileName,
                      const TBarometerSet& barometers = DefaultBarometers,
                      std::optional<std::string> drawsAbout = std::nullopt);

    bool WantsFerricIronRange() const override { return true; }
    bool WantsFerricIronEnvelope() const override { return true; }
    /// Opens the file without emptying it, raising the system's error when it cannot.
    void Open() override;
    /// Creates the file (empties the one Open opened), raising the system's error when it
    /// cannot.
    void Start() override;
    /// Writes the header: the results' columns, then the input's other columns `names`. A
    /// table given records without it (or abandoned before it) has the results' columns only.
    void InputColumns(const std::vector<std::string>& names) override;
    void Put(const TAnalysisRecord& record) override;
    /// The row of one analysis, as Put fills it: for rows kept from a run whose table is
    /// written after it (the browser page's workbook), with the same bytes.
    void PutRow(const TResultsRow& row);
    /// Closes the file; a workbook is written into it only now, and removed when it cannot be
    /// written whole. Errors name the table's file.
    void Finish() override;
    /// Closes the file with what was written: a CSV table its whole rows, a workbook the rows
    /// so far, removed when it cannot be written whole.
    void Abandon() noexcept override;

    const std::string& Path() const { return TablePath; }

private:
    void StartWriter(const std::vector<std::string>& names);
    void CloseWriter();

    std::string TablePath;
    TTableFormat Format;
    std::string DataFileName;
    std::optional<std::string> DrawsAbout;
    std::vector<int> Columns;
    TTextOutFile TableFile;
    std::unique_ptr<TResultsTableWriter> Writer;
    TResultsRow Row;
};

/// Writes `records` to `path` as the table that a run's TResultsTableSink writes for them (with
/// the barometers the records name): for a window that holds a run's records and saves them.
/// Raises as the sink does; the file is closed on every path and keeps the rows written before
/// a failure. `inputColumns` name the records' Input.OtherCells, as the run gave them
/// (TRunResults::InputColumns); `drawsAbout` how the run drew its records' draws, when it did.
void WriteResultsTable(std::span<const TAnalysisRecord> records, const std::string& path,
                       TTableFormat format, const std::string& dataFileName,
                       const std::vector<std::string>& inputColumns = {},
                       const std::optional<std::string>& drawsAbout = std::nullopt);

} // namespace zelk
