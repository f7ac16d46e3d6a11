#include "batch/results_table_sink.h"

#include <cstdio>

#include "core/zelk_error.h"

namespace zelk {

TResultsTableSink::TResultsTableSink(std::string path, TTableFormat format,
                                     std::string dataFileName)
    : Path_(std::move(path)), Format_(format), DataFileName_(std::move(dataFileName)) {
    if (TableWouldReplaceDataFile(Path_, DataFileName_))
        throw InOutError(TableWouldReplaceDataFileText);
}

void TResultsTableSink::Start() {
    File_.Create(Path_);
    if (Format_ == TTableFormat::Csv)
        Csv_.emplace(File_);
    else
        Workbook_.emplace(File_, DataFileName_);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row_);
    try {
        if (Csv_)
            Csv_->WriteRow(Row_);
        else
            Workbook_->WriteRow(Row_);
    } catch (InOutError& e) {
        if (e.File.empty())
            e.File = Path_;
        throw;
    }
}

void TResultsTableSink::Finish() {
    if (Csv_) {
        Csv_->Close();
        Csv_.reset();
    }
    if (Workbook_)
        CloseWorkbook();
    File_.Close();
}

// A workbook that could not be finished is no workbook (a zip cut short, or nothing): it goes,
// where a CSV table keeps its whole rows.
void TResultsTableSink::CloseWorkbook() {
    try {
        Workbook_->Close();
        Workbook_.reset();
    } catch (...) {
        Workbook_.reset();
        try {
            File_.Close();
        } catch (...) {
        }
        std::remove(Path_.c_str());
        throw;
    }
}

void TResultsTableSink::Abandon() noexcept {
    if (Csv_) {
        Csv_->Abandon();
        Csv_.reset();
    }
    if (Workbook_) {
        try {
            CloseWorkbook();
        } catch (...) {
        }
    }
    try {
        File_.Close();
    } catch (...) {
    }
}

void WriteResultsTable(std::span<const TAnalysisRecord> records, const std::string& path,
                       TTableFormat format, const std::string& dataFileName) {
    TResultsTableSink sink(path, format, dataFileName);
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
