#include "batch/results_table_sink.h"

#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/csv_table_writer.h"
#include "report/uncertainty_columns.h"
#include "report/workbook_table.h"

namespace zelk {

TResultsTableSink::TResultsTableSink(std::string path, TTableFormat format,
                                     std::string dataFileName,
                                     std::optional<std::string> drawsAbout)
    : Path_(std::move(path)), Format_(format), DataFileName_(std::move(dataFileName)),
      DrawsAbout_(std::move(drawsAbout)) {
    if (OutputWouldReplaceDataFile(Path_, DataFileName_))
        throw InOutError(TableWouldReplaceDataFileText);
}

void TResultsTableSink::Start() {
    File_.Create(Path_);
}

// The header waits for the input's names, which the source knows only once it has read its own.
void TResultsTableSink::StartWriter(const std::vector<std::string>& names) {
    if (Format_ == TTableFormat::Csv)
        Writer_ = std::make_unique<TCsvTableWriter>(File_, TableColumns(DrawsAbout_.has_value()),
                                                    names);
    else
        Writer_ = std::make_unique<TWorkbookWriter>(File_, DataFileName_, names, DrawsAbout_);
}

void TResultsTableSink::InputColumns(const std::vector<std::string>& names) {
    if (!Writer_)
        StartWriter(names);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
    if (!Writer_)
        StartWriter({});
    FillResultsRow(record, Row_);
    Writer_->WriteRow(Row_);
}

void TResultsTableSink::Finish() {
    if (!Writer_)
        StartWriter({});
    if (Writer_) {
        Writer_->Close();
        Writer_.reset();
    }
    File_.Close();
}

void TResultsTableSink::Abandon() noexcept {
    // A run that fails before its header still leaves the results' header, as it always did.
    if (!Writer_ && File_.IsOpen()) {
        try {
            StartWriter({});
        } catch (...) {
        }
    }
    if (Writer_) {
        Writer_->Abandon();
        Writer_.reset();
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
    TResultsTableSink sink(path, format, dataFileName, drawsAbout);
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
