#include "batch/results_table_sink.h"

#include <cstdio>

#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/csv_table_writer.h"
#include "report/uncertainty_columns.h"
#include "report/workbook_table.h"

namespace zelk {

TResultsTableSink::TResultsTableSink(std::string path, TTableFormat format,
                                     std::string dataFileName, const TBarometerSet& barometers,
                                     std::optional<std::string> drawsAbout)
    : Path_(std::move(path)), Format_(format), DataFileName_(std::move(dataFileName)),
      DrawsAbout_(std::move(drawsAbout)), Columns_(WrittenColumns(barometers)) {
    if (DrawsAbout_) {
        const std::vector<int> draws = DrawColumnsOf(Columns_);
        Columns_.insert(Columns_.end(), draws.begin(), draws.end());
    }
    if (OutputWouldReplaceDataFile(Path_, DataFileName_))
        throw InOutError(TableWouldReplaceDataFileText);
}

void TResultsTableSink::Open() { File_.Reserve(Path_); }

void TResultsTableSink::Start() {
    File_.Create(Path_);
}

// The header waits for the input's names, which the source knows only once it has read its own.
void TResultsTableSink::StartWriter(const std::vector<std::string>& names) {
    if (Format_ == TTableFormat::Csv)
        Writer_ = std::make_unique<TCsvTableWriter>(File_, names, Columns_);
    else
        Writer_ = std::make_unique<TWorkbookWriter>(File_, DataFileName_, names, Columns_,
                                                    DrawsAbout_);
}

void TResultsTableSink::InputColumns(const std::vector<std::string>& names) {
    if (!Writer_)
        StartWriter(names);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
    if (!Writer_)
        StartWriter({});
    FillResultsRow(record, Row_);
    try {
        Writer_->WriteRow(Row_);
    } catch (InOutError& e) {
        if (e.File.empty())
            e.File = Path_;
        throw;
    }
}

void TResultsTableSink::Finish() {
    if (!Writer_)
        StartWriter({});
    if (Writer_)
        CloseWriter();
    File_.Close();
}

// A workbook that could not be finished is no workbook (a zip cut short, or nothing): it goes,
// where a CSV table keeps its whole rows.
void TResultsTableSink::CloseWriter() {
    try {
        Writer_->Close();
        Writer_.reset();
    } catch (...) {
        Writer_.reset();
        if (Format_ == TTableFormat::Workbook) {
            try {
                File_.Close();
            } catch (...) {
            }
            std::remove(Path_.c_str());
        }
        throw;
    }
}

// A failed run keeps the table of the analyses before the failure: a workbook is finished
// with them.
void TResultsTableSink::Abandon() noexcept {
    File_.GiveUpReservation();
    // A run that fails before its header still leaves the results' header, as it always did.
    if (!Writer_ && File_.IsOpen()) {
        try {
            StartWriter({});
        } catch (...) {
        }
    }
    if (Writer_) {
        try {
            CloseWriter();
        } catch (...) {
        }
    }
    try {
        File_.Close();
    } catch (...) {
    }
}

void WriteResultsTable(std::span<const TAnalysisRecord> records, const std::string& path,
                       TTableFormat format, const std::string& dataFileName,
                       const std::vector<std::string>& inputColumns,
                       const std::optional<std::string>& drawsAbout) {
    TResultsTableSink sink(path, format, dataFileName,
                           records.empty() ? DefaultBarometers
                                           : records.front().Result.Input.Barometers,
                           drawsAbout);
    try {
        sink.Start();
        sink.InputColumns(inputColumns);
        for (const TAnalysisRecord& record : records)
            sink.Put(record);
        sink.Finish();
    } catch (...) {
        sink.Abandon();
        throw;
    }
}

} // namespace zelk
