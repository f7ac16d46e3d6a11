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
    : TablePath(std::move(path)), Format(format), DataFileName(std::move(dataFileName)),
      DrawsAbout(std::move(drawsAbout)), Columns(WrittenColumns(barometers)) {
    if (DrawsAbout) {
        const std::vector<int> draws = DrawColumnsOf(Columns);
        Columns.insert(Columns.end(), draws.begin(), draws.end());
    }
    if (OutputWouldReplaceDataFile(TablePath, DataFileName))
        throw InOutError(TableWouldReplaceDataFileText);
}

void TResultsTableSink::Open() {
    TableFile.Reserve(TablePath);
}

void TResultsTableSink::Start() {
    TableFile.Create(TablePath);
}

// The header waits for the input's names, which the source knows only once it has read its own.
void TResultsTableSink::StartWriter(const std::vector<std::string>& names) {
    if (Format == TTableFormat::Csv)
        Writer = std::make_unique<TCsvTableWriter>(TableFile, names, Columns);
    else
        Writer =
            std::make_unique<TWorkbookWriter>(TableFile, DataFileName, names, Columns, DrawsAbout);
}

void TResultsTableSink::InputColumns(const std::vector<std::string>& names) {
    if (!Writer)
        StartWriter(names);
}

void TResultsTableSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row);
    PutRow(Row);
}

void TResultsTableSink::PutRow(const TResultsRow& row) {
    if (!Writer)
        StartWriter({});
    try {
        Writer->WriteRow(row);
    } catch (InOutError& e) {
        if (e.File.empty())
            e.File = TablePath;
        throw;
    }
}

void TResultsTableSink::Finish() {
    if (!Writer)
        StartWriter({});
    if (Writer)
        CloseWriter();
    TableFile.Close();
}

// A workbook that could not be finished is no workbook (a zip cut short, or nothing): it goes,
// where a CSV table keeps its whole rows.
void TResultsTableSink::CloseWriter() {
    try {
        Writer->Close();
        Writer.reset();
    } catch (...) {
        Writer.reset();
        if (Format == TTableFormat::Workbook) {
            try {
                TableFile.Close();
            } catch (...) {
            }
            std::remove(TablePath.c_str());
        }
        throw;
    }
}

// A failed run keeps the table of the analyses before the failure: a workbook is finished
// with them.
void TResultsTableSink::Abandon() noexcept {
    TableFile.GiveUpReservation();
    // A run that fails before its header still leaves the results' header, as it always did.
    if (!Writer && TableFile.IsOpen()) {
        try {
            StartWriter({});
        } catch (...) {
        }
    }
    if (Writer) {
        try {
            CloseWriter();
        } catch (...) {
        }
    }
    try {
        TableFile.Close();
    } catch (...) {
    }
}

void WriteResultsTable(std::span<const TAnalysisRecord> records, const std::string& path,
                       TTableFormat format, const std::string& dataFileName,
                       const std::vector<std::string>& inputColumns,
                       const std::optional<std::string>& drawsAbout) {
    TResultsTableSink sink(
        path, format, dataFileName,
        records.empty() ? DefaultBarometers : records.front().Result.Input.Barometers, drawsAbout);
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
