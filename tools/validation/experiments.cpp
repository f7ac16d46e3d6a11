/*
 * Runs the analyses of one table and keeps their results in memory, each beside the conditions of
 * its own row. The chain is built from the inside out, from file to CSV reader to experiment rows
 * to table source. The sink holds references to the rows and to the table being filled, so both
 * have to outlive the run.
 */
#include "experiments.h"

#include "batch/batch_run.h"
#include "batch/table_source.h"
#include "core/zelk_error.h"
#include "tables/csv_rows.h"
#include "tables/table_files.h"

namespace zelk::validation {

namespace {

/// Keeps every result of the run with the conditions of the row it was read from.
class TExperimentSink : public TResultSink {
public:
    TExperimentSink(const TExperimentRows& rows, std::vector<TExperiment>& experiments)
        : Rows(rows), Experiments(experiments) {}

    void Put(const TAnalysisRecord& record) override {
        const TAnalysisResult& result = record.Result;
        // The title line identifies the row a result came from, so the pairing does not rest on
        // the order of the results.
        Experiments.push_back({result, Rows.ConditionsAt(result.Input.TitleLine)});
    }
    void Finish() override {}
    void Abandon() noexcept override {}

private:
    const TExperimentRows& Rows;
    std::vector<TExperiment>& Experiments;
};

} // namespace

TExperimentsTable RunExperiments(const std::string& path) {
    const auto delimiters = TableDelimitersOf(path);
    if (!delimiters)
        throw ZelkError("Not a table (.csv or .tsv): " + path);
    TTextInFile file;
    file.Open(path);
    TCsvRowReader csvRows(file, *delimiters);
    TExperimentRows rows(csvRows);
    TTableSource source(rows, {});
    TExperimentsTable table;
    TExperimentSink sink(rows, table.Experiments);
    TResultSink* const sinks[] = {&sink};
    // Every barometer, to compare each with the experiments.
    RunAnalyses(source, sinks, {std::nullopt, TBarometerSet().set()});
    table.Header = rows.Header();
    table.Columns = rows.AnalysisColumns();
    return table;
}

} // namespace zelk::validation
