#include "batch/results_table_sink.h"

#include "core/zelk_error.h"
#include "report/uncertainty_columns.h"

namespace zelk {

TResultsTableSink::TResultsTableSink(std::string path, TTableFormat format,
                                     std::string dataFileName,
                                     std::optional<std::string> drawsAbout)
    : Path_(std::move(path)), Format_(format), DataFileName_(std::move(dataFileName)),
      DrawsAbout_(std::move(drawsAbout)) {
    if (TableWouldReplaceDataFile(Path_, DataFileName_))
        throw InOutError(TableWouldReplaceDataFileText);
}

void TResultsTableSink::Start() {
    File_.Create(Path_);
    if (Format_ == TTableFormat::Csv)
        Csv_.emplace(File_, TableColumns(DrawsAbout_.has_value()));
    else
        Workbook_.emplace(File_, DataFileName_, DrawsAbout_);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row_);
    if (Csv_)
        Csv_->WriteRow(Row_);
    else
        Workbook_->WriteRow(Row_);
}

void TResultsTableSink::Finish() {
    if (Csv_) {
        Csv_->Close();
        Csv_.reset();
    }
    if (Workbook_) {
        Workbook_->Close();
        Workbook_.reset();
    }
    File_.Close();
}

void TResultsTableSink::Abandon() noexcept {
    if (Csv_) {
        Csv_->Abandon();
        Csv_.reset();
    }
    if (Workbook_) {
        Workbook_->Abandon();
        Workbook_.reset();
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
