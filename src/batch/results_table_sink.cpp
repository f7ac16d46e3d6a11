#include "batch/results_table_sink.h"

#include <cstdio>

#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/csv_table_writer.h"
#include "report/workbook_table.h"

namespace zelk {

TResultsTableSink::TResultsTableSink(std::string path, TTableFormat format,
                                     std::string dataFileName)
    : Path_(std::move(path)), Format_(format), DataFileName_(std::move(dataFileName)) {
    if (OutputWouldReplaceDataFile(Path_, DataFileName_))
        throw InOutError(TableWouldReplaceDataFileText);
}

void TResultsTableSink::Open() { File_.Reserve(Path_); }

void TResultsTableSink::Start() {
    File_.Create(Path_);
    if (Format_ == TTableFormat::Csv)
        Writer_ = std::make_unique<TCsvTableWriter>(File_);
    else
        Writer_ = std::make_unique<TWorkbookWriter>(File_, DataFileName_);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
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
