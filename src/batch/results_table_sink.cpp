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
    if (Format_ == TTableFormat::Csv)
        Writer_ = std::make_unique<TCsvTableWriter>(File_, TableColumns(DrawsAbout_.has_value()));
    else
        Writer_ = std::make_unique<TWorkbookWriter>(File_, DataFileName_, DrawsAbout_);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row_);
    Writer_->WriteRow(Row_);
}

void TResultsTableSink::Finish() {
    if (Writer_) {
        Writer_->Close();
        Writer_.reset();
    }
    File_.Close();
}

void TResultsTableSink::Abandon() noexcept {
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
                       const std::optional<std::string>& drawsAbout) {
    TResultsTableSink sink(path, format, dataFileName, drawsAbout);
    try {
        sink.Start();
        for (const TAnalysisRecord& record : records)
            sink.Put(record);
        sink.Finish();
    } catch (...) {
        sink.Abandon();
        throw;
    }
}

} // namespace zelk
