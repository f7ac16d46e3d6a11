#include "batch/batch_run.h"

#include <sys/stat.h>

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "batch/data_file_source.h"
#include "batch/output_names.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "core/error_texts.h"
#include "core/shown_text.h"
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

// The workbook and spreadsheet readers read the data file from its descriptor: opening it again
// could meet another file, or wait for ever at a pipe whose writer is gone.
std::unique_ptr<TAnalysisSource> OpenSource(const TTableOptions& table) {
    if (const auto delimiters = TableDelimitersOf(InName))
        return std::make_unique<TTableSource>(std::make_unique<TCsvRowReader>(InFile, *delimiters),
                                              table.Columns, table.Skipped);
    if (IsWorkbookName(InName))
        return std::make_unique<TTableSource>(
            std::make_unique<TWorkbookRowReader>(InFile.Descriptor(), table.Sheet), table.Columns,
            table.Skipped);
    if (IsOdsName(InName))
        return std::make_unique<TTableSource>(
            std::make_unique<TOdsRowReader>(InFile.Descriptor(), table.Sheet), table.Columns,
            table.Skipped);
    return std::make_unique<TDataFileSource>();
}

// The run of the open data file into `sinks` (the report among them, or not), refused when the
// file changed while it was read. Running out of memory is one more failure of the run,
// reported as the others are.
long RunOpenSourceOrFail(std::span<TResultSink* const> sinks, const TTableOptions& table,
                         const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    TInFileClosed closed;
    const std::optional<TFileStamp> opened = StampOf(InName);
    const std::unique_ptr<TAnalysisSource> source = OpenSource(table);
    // A table's uncertainty columns are read only for a run that draws.
    if (auto* tableSource = dynamic_cast<TTableSource*>(source.get()))
        tableSource->ReadUncertainties(uncertainty.Active());
    const long analyses = RunAnalyses(*source, sinks, table.Pressures, uncertainty, progress);
    const std::optional<TFileStamp> ended = StampOf(InName);
    if (opened && ended && !(*opened == *ended))
        throw InOutError(DataFileChangedText);
    return analyses;
}

long RunOpenSource(std::span<TResultSink* const> sinks, const TTableOptions& table,
                   const TUncertaintyOptions& uncertainty = {}, TRunProgress* progress = nullptr) {
    try {
        return RunOpenSourceOrFail(sinks, table, uncertainty, progress);
    } catch (const std::bad_alloc&) {
        throw InOutError(OutOfMemoryText);
    }
}

} // namespace

long RunOpenFiles(std::span<TResultSink* const> extraSinks, const TTableOptions& table,
                  const TUncertaintyOptions& uncertainty, TRunProgress* progress) {
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    return RunOpenSource(sinks, table, uncertainty, progress);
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

namespace {

// The data file InName opened for a run into `sinks`: a spreadsheet that cannot be read is
// refused and every output opened before anything is touched; the file is closed on a failure.
void OpenForRun(std::span<TResultSink* const> sinks) {
    InFile.Open(InName);
    try {
        RefuseUnreadableSpreadsheet(InName, InFile.Descriptor());
        OpenOutputs(sinks);
    } catch (...) {
        InFile.Close();
        throw;
    }
}

} // namespace

long RunFileWithoutReport(const std::string& chosen, std::span<TResultSink* const> sinks,
                          const TTableOptions& table, const TUncertaintyOptions& uncertainty) {
    InName = chosen;
    OutName = MakeReportName(InName);
    OpenForRun(sinks);
    return RunOpenSource(sinks, table, uncertainty);
}

long RunFile(const std::string& chosen, std::span<TResultSink* const> extraSinks,
             const TTableOptions& table, const TUncertaintyOptions& uncertainty,
             TRunProgress* progress) {
    InName = chosen;
    OutName = MakeReportName(InName);
    if (ReportWouldReplaceDataFile(InName))
        throw InOutError(WouldReplaceDataFileText);
    OpenForRun(extraSinks);
    try {
        OutFile.Create(OutName);
    } catch (...) {
        for (TResultSink* sink : extraSinks)
            sink->Abandon();
        InFile.Close();
        throw;
    }
    return RunOpenFiles(extraSinks, table, uncertainty, progress);
}

} // namespace zelk
