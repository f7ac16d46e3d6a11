#include "batch/batch_run.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

#include "batch/data_file_source.h"
#include "batch/output_names.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "tables/ods_table_rows.h"
#include "tables/workbook_table_rows.h"

namespace zelk {

namespace {

// A file that another program writes while it is read gives analyses that are neither the old
// file's nor the new one's, and a row cut short can still read as numbers: its size and time of
// change must be the same when the run ends as when it began.
struct TFileStamp {
    off_t Size = 0;
    timespec Changed{};
    bool operator==(const TFileStamp& o) const {
        return Size == o.Size && Changed.tv_sec == o.Changed.tv_sec &&
               Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

std::optional<TFileStamp> StampOf(const std::string& path) {
    struct stat s;
    if (::stat(path.c_str(), &s) != 0)
        return std::nullopt;
    return TFileStamp{s.st_size, s.st_mtim};
}

// The data file is the run's to close, as the data file's source closes it.
struct TInFileClosed {
    ~TInFileClosed() { InFile.Close(); }
};

// The data file was opened only to meet its failures where a data file's come; the workbook
// and spreadsheet readers open it on their own.
std::unique_ptr<TAnalysisSource> OpenSource(const TTableOptions& table) {
    if (const auto delimiters = TableDelimitersOf(InName))
        return std::make_unique<TTableSource>(std::make_unique<TCsvRowReader>(InFile, *delimiters),
                                              table.Columns, table.Skipped);
    if (IsWorkbookName(InName)) {
        InFile.Close();
        return std::make_unique<TTableSource>(
            std::make_unique<TWorkbookRowReader>(InName, table.Sheet), table.Columns,
            table.Skipped);
    }
    if (IsOdsName(InName)) {
        InFile.Close();
        return std::make_unique<TTableSource>(std::make_unique<TOdsRowReader>(InName, table.Sheet),
                                              table.Columns, table.Skipped);
    }
    return std::make_unique<TDataFileSource>();
}

} // namespace

long RunOpenFiles(std::span<TResultSink* const> extraSinks, const TTableOptions& table) {
    TInFileClosed closed;
    const std::optional<TFileStamp> opened = StampOf(InName);
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    const long analyses = RunAnalyses(*source, sinks, table.Pressures);
    const std::optional<TFileStamp> ended = StampOf(InName);
    if (opened && ended && !(*opened == *ended))
        throw InOutError(DataFileChangedText);
    return analyses;
}

void OpenOutputs(std::span<TResultSink* const> sinks) {
    for (std::size_t i = 0; i < sinks.size(); ++i) {
        try {
            sinks[i]->Open();
        } catch (...) {
            for (std::size_t j = 0; j <= i; ++j)
                sinks[j]->Abandon();
            throw;
        }
    }
}

long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks,
             const TTableOptions& table) {
    InName = chosen;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    InFile.Open(InName);
    try {
        RefuseUnreadableSpreadsheet(InName);
        OpenOutputs(extraSinks);
    } catch (...) {
        InFile.Close();
        throw;
    }
    try {
        OutFile.Create(OutName);
    } catch (...) {
        for (TResultSink* sink : extraSinks)
            sink->Abandon();
        InFile.Close();
        throw;
    }
    return RunOpenFiles(extraSinks, table);
}

} // namespace zelk
