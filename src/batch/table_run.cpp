#include "batch/table_run.h"

#include <vector>

#include "batch/batch_run.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "batch/table_text.h"
#include "batch/workbook_errors.h"
#include "batch/workbook_table_rows.h"
#include "batch/xlsx_archive.h"
#include "batch/xlsx_workbook_xml.h"
#include "ods/ods_reader.h"
#include "ods/ods_table_rows.h"

namespace zelk {

namespace {

bool EndsWithLetters(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() &&
           SameLetters(std::string_view(name).substr(name.size() - ending.size()), ending);
}

// The data file is the run's to close, as the data file's source closes it.
struct TInFileClosed {
    ~TInFileClosed() { InFile.Close(); }
};

long RunTableRows(TTableRowReader& rows, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks) {
    TTableSource source(rows, options.Columns);
    TReportSink report;
    std::vector<TResultSink*> sinks{&report};
    sinks.insert(sinks.end(), extraSinks.begin(), extraSinks.end());
    const long analyses = RunAnalyses(source, sinks);
    if (options.Skipped != nullptr)
        *options.Skipped = source.Skipped();
    return analyses;
}

} // namespace

std::optional<TCsvRowReader::TDelimiters> TableDelimitersOf(const std::string& name) {
    if (EndsWithLetters(name, ".csv"))
        return TCsvRowReader::TDelimiters::CommaOrSemicolon;
    if (EndsWithLetters(name, ".tsv"))
        return TCsvRowReader::TDelimiters::Tab;
    return std::nullopt;
}

bool IsWorkbookName(const std::string& name) {
    return EndsWithLetters(name, ".xlsx") || EndsWithLetters(name, ".xlsm");
}

bool IsOdsName(const std::string& name) { return EndsWithLetters(name, ".ods"); }

// Opening is what refuses a whole file, and it reads no rows: cheap to do once more.
void RefuseUnreadableSpreadsheet(const std::string& name) {
    if (EndsWithLetters(name, ".xls"))
        throw CompoundFileError(false);
    if (EndsWithLetters(name, ".xlsb"))
        throw BinaryWorkbookError();
    if (EndsWithLetters(name, ".numbers"))
        throw NumbersSpreadsheetError();
    if (IsWorkbookName(name)) {
        TXlsxArchive archive;
        archive.Open(name);
        if (!archive.HasPart(WorkbookPartName))
            throw NoWorkbookPartError();
    }
    if (IsOdsName(name)) {
        TOdsRows spreadsheet;
        spreadsheet.Open(name);
    }
}

long RunTableFile(TCsvRowReader::TDelimiters delimiters, const TTableOptions& options,
                  std::span<TResultSink* const> extraSinks) {
    TInFileClosed closed;
    TCsvRowReader rows(InFile, delimiters);
    return RunTableRows(rows, options, extraSinks);
}

// The data file was opened only to meet its failures where a data file's come; the workbook
// reader opens it on its own.
long RunWorkbookFile(const TTableOptions& options, std::span<TResultSink* const> extraSinks) {
    InFile.Close();
    TWorkbookRowReader rows(InName, options.Sheet);
    return RunTableRows(rows, options, extraSinks);
}

long RunOdsFile(const TTableOptions& options, std::span<TResultSink* const> extraSinks) {
    InFile.Close();
    TOdsRowReader rows(InName, options.Sheet);
    return RunTableRows(rows, options, extraSinks);
}

} // namespace zelk
