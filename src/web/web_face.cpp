// The browser page's one way into the program: the run of a data file in the in-memory file
// system, as zelk-run runs it with --table csv --table xlsx, and the results rows for the page
// to show. The page computes nothing; every byte it offers is written here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/output_names.h"
#include "batch/results_table_sink.h"
#include "batch/run_files.h"
#include "core/zelk_error.h"
#include "report/results_columns.h"
#include "tables/table_columns.h"
#include "thermo/barometers.h"
#include "web/web_rows_sink.h"

using emscripten::val;

namespace zelk {

namespace {

val StringArray(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts)
        array.call<void>("push", text);
    return array;
}

/// The one column list, with each column's group, for the page's table and downloads.
val Columns() {
    val columns = val::array();
    for (int i = 0; i < ResultColumnCount; ++i) {
        val column = val::object();
        column.set("name", std::string(ResultColumns[i].Name));
        column.set("unit", std::string(ResultColumns[i].Unit));
        column.set("description", std::string(ResultColumns[i].Description));
        column.set("group", std::string(ColumnGroupName(ResultColumns[i].Group)));
        column.set("text", TWebRowsSink::IsTextColumn(i));
        columns.call<void>("push", column);
    }
    return columns;
}

/// A header the run could not resolve, for the page's column chooser.
val HeaderOf(const TableHeaderError& e) {
    val header = val::object();
    val fields = val::array();
    for (const TUnresolvedField& f : e.Fields) {
        val field = val::object();
        field.set("field", TableFieldName(f.Field));
        field.set("candidates", StringArray(f.Candidates));
        fields.call<void>("push", field);
    }
    header.set("fields", fields);
    header.set("columns", StringArray(e.Columns));
    header.set("sheets", StringArray(e.Sheets));
    header.set("sheet", e.Sheet);
    header.set("noHeaderRow", e.NoHeaderRow);
    header.set("choiceNotFound", e.ChoiceNotFound);
    return header;
}

val RowsOf(const TWebRowsSink& rows) {
    val result = val::object();
    result.set("count", rows.Rows);
    // Copied out of the module's memory, which may move as it grows.
    result.set("numbers",
               val(emscripten::typed_memory_view(rows.Numbers.size(), rows.Numbers.data()))
                   .call<val>("slice"));
    result.set("texts", StringArray(rows.Texts));
    result.set("otherNames", StringArray(rows.OtherNames));
    return result;
}

/// The page's choices as the runner's options: `sheet` (empty for the first), `choices` (an
/// array of [field, column] pairs, as --map gives them), `pressure` (kbar, or null for none, as
/// --pressure) and `barometers` (their names, as --barometer; the runner's default when empty).
TTableOptions OptionsOf(const val& options) {
    TTableOptions table;
    table.Sheet = options["sheet"].as<std::string>();
    const val choices = options["choices"];
    const int choiceCount = choices["length"].as<int>();
    for (int i = 0; i < choiceCount; ++i) {
        const val pair = choices[i];
        if (const auto field = TableFieldNamed(pair[0].as<std::string>()))
            table.Columns.push_back({*field, pair[1].as<std::string>()});
    }
    if (options["pressure"].isNumber())
        table.Pressures.Pressure = options["pressure"].as<double>();
    const val barometers = options["barometers"];
    TBarometerSet chosen;
    for (int i = 0; i < barometers["length"].as<int>(); ++i)
        if (const auto b = BarometerNamed(barometers[i].as<std::string>()))
            chosen.set(std::size_t(BarometerIndex(*b)));
    if (chosen.any())
        table.Pressures.Barometers = chosen;
    return table;
}

/// Runs the data file at `path` with the page's `options` (OptionsOf), as zelk-run --table csv
/// --table xlsx runs it: the report and both results tables beside it. The answer names the
/// files written, holds the rows and the columns written, or the failure as zelk-run words it
/// (with the header's choices when a table's header was refused); `progress` is called with
/// the analyses done.
val Run(const std::string& path, val options, val progress) {
    TTableOptions table = OptionsOf(options);
    TSkippedRows skipped;
    table.Skipped = &skipped;
    const TBarometerSet& barometers = table.Pressures.Barometers;

    val answer = val::object();
    TWebRowsSink rows([&progress](long done) { progress(done); });
    try {
        TResultsTableSink csv(MakeTableName(path, TTableFormat::Csv), TTableFormat::Csv, path,
                              barometers);
        TResultsTableSink workbook(MakeTableName(path, TTableFormat::Workbook),
                                   TTableFormat::Workbook, path, barometers);
        TResultSink* sinks[] = {&csv, &workbook, &rows};
        answer.set("analyses", RunFile(path, sinks, table));
        answer.set("report", OutName);
        answer.set("csv", csv.Path());
        answer.set("xlsx", workbook.Path());
        answer.set("skipped", skipped.Count);
        val rowsOf = RowsOf(rows);
        val written = val::array();
        for (const int column : WrittenColumns(barometers))
            written.call<void>("push", column);
        rowsOf.set("columns", written);
        answer.set("rows", rowsOf);
    } catch (const ZelkError& e) {
        answer.set("failure", e.FailureLine(path));
        if (const auto* header = dynamic_cast<const TableHeaderError*>(&e))
            answer.set("header", HeaderOf(*header));
        // What was written before the failure stays in the report, as zelk-run leaves it.
        if (!OutName.empty())
            answer.set("report", OutName);
    }
    return answer;
}

/// The barometers the page offers, by their names, and those chosen when none is.
val BarometerChoices() {
    val names = val::array(), chosen = val::array();
    for (const TBarometer b : zelk::Barometers) {
        names.call<void>("push", std::string(BarometerName(b)));
        if (DefaultBarometers[std::size_t(BarometerIndex(b))])
            chosen.call<void>("push", std::string(BarometerName(b)));
    }
    val answer = val::object();
    answer.set("names", names);
    answer.set("defaults", chosen);
    return answer;
}

} // namespace

} // namespace zelk

EMSCRIPTEN_BINDINGS(zelk) {
    emscripten::function("columns", &zelk::Columns);
    emscripten::function("run", &zelk::Run);
    emscripten::function("barometers", &zelk::BarometerChoices);
}
