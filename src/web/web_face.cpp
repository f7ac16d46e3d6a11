// The browser page's one way into the program: the run of a data file in the in-memory file
// system, as zelk-run runs it with --table csv --table xlsx, the results rows and the diagram's
// figures for the page to show, and the tables written from the rows. The page computes nothing;
// every byte it offers is written here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/output_names.h"
#include "batch/results_table_sink.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "report/results_columns.h"
#include "report/uncertainty_columns.h"
#include "tables/table_columns.h"
#include "thermo/barometers.h"
#include "uncertainty/draws_about.h"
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

// A copy out of the module's memory, which may move as it grows.
template <typename T> val ArrayOf(const std::vector<T>& values) {
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

val BytesOf(const std::string& bytes) {
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const std::uint8_t*>(bytes.data())))
        .call<val>("slice");
}

const char* KindName(TResultKind kind) {
    switch (kind) {
    case TResultKind::Flag:
        return "flag";
    case TResultKind::Text:
        return "text";
    case TResultKind::Number:
        break;
    }
    return "number";
}

/// The one column list with the draws' columns, each column's group, for the page's table.
val Columns() {
    val columns = val::array();
    for (const TResultColumn& c : TableColumns(true)) {
        val column = val::object();
        column.set("name", std::string(c.Name));
        column.set("unit", std::string(c.Unit));
        column.set("description", std::string(c.Description));
        column.set("group", std::string(ColumnGroupName(c.Group)));
        column.set("kind", std::string(KindName(c.Kind)));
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

val RowOf(const std::optional<TPressureRow>& row) {
    if (!row)
        return val::null();
    val temperatures = val::array();
    for (const double t : *row)
        temperatures.call<void>("push", t);
    return temperatures;
}

val ThermometerOf(const TTpThermometer& t) {
    val thermometer = val::object();
    thermometer.set("line", RowOf(t.Line));
    thermometer.set("lowest", RowOf(t.Lowest));
    thermometer.set("highest", RowOf(t.Highest));
    thermometer.set("minus2sd", RowOf(t.Minus2Sd));
    thermometer.set("plus2sd", RowOf(t.Plus2Sd));
    return thermometer;
}

val PointOf(const TTpPoint& p) {
    val point = val::object();
    point.set("barometer", std::string(BarometerName(p.Barometer)));
    point.set("edtr", p.EdTr);
    point.set("P", p.P);
    point.set("T", p.T);
    if (p.Ellipse) {
        val ellipse = val::object();
        ellipse.set("T", p.Ellipse->CentreT);
        ellipse.set("P", p.Ellipse->CentreP);
        ellipse.set("a", p.Ellipse->A);
        ellipse.set("b", p.Ellipse->B);
        ellipse.set("angle", p.Ellipse->Angle);
        point.set("ellipse", ellipse);
    } else {
        point.set("ellipse", val::null());
    }
    return point;
}

// AS95's pressure at every second degree over every temperature a diagram's axis can span, for
// the page to draw where its axes reach: where it meets a thermometer's line is that
// thermometer's AS95 point.
constexpr int AS95CurveFirstT = 0, AS95CurveLastT = 1600, AS95CurveStepT = 2;

val AS95CurveOf(double al) {
    val curve = val::array();
    for (int T = AS95CurveFirstT; T <= AS95CurveLastT; T += AS95CurveStepT) {
        val point = val::array();
        point.call<void>("push", T);
        point.call<void>("push", AS95Pressure(al, T));
        curve.call<void>("push", point);
    }
    return curve;
}

/// What the diagram draws of each of the first analyses: both thermometers' lines, envelopes
/// and ±2σ, and the P-T points with their 95 % ellipses; for an analysis drawn alone, AS95's
/// P(T) curve when AS95 is chosen, as the desktop's diagram draws it.
val FiguresOf(const TWebRowsSink& rows) {
    val figures = val::array();
    for (const TWebFigure& f : rows.Figures) {
        val figure = val::object();
        figure.set("edtr", ThermometerOf(f.EdTr));
        figure.set("edri", ThermometerOf(f.EdRi));
        val points = val::array();
        for (const TTpPoint& p : f.Points)
            points.call<void>("push", PointOf(p));
        figure.set("points", points);
        if (rows.Figures.size() == 1 && f.AS95Al)
            figure.set("as95Curve", AS95CurveOf(*f.AS95Al));
        figures.call<void>("push", figure);
    }
    return figures;
}

// The rows, packed: the numbers by row and column, and the texts' bytes with where each ends.
val RowsOf(const TWebRowsSink& rows, const std::vector<int>& written) {
    val result = val::object();
    result.set("count", rows.Rows);
    result.set("width", rows.Width());
    result.set("numbers", ArrayOf(rows.Numbers));
    result.set("textBytes", BytesOf(rows.TextBytes));
    result.set("textEnds", ArrayOf(rows.TextEnds));
    result.set("textsPerRow", rows.TextsPerRow());
    result.set("otherNames", StringArray(rows.OtherNames));
    val textColumns = val::array();
    for (const int column : TWebRowsSink::TextColumns)
        textColumns.call<void>("push", column);
    result.set("textColumns", textColumns);
    result.set("columns", ArrayOf(written));
    result.set("figures", FiguresOf(rows));
    return result;
}

// A whole number from `least` to `most`, all of `text`, as the runner reads its options.
template <typename T> bool ReadWhole(const std::string& text, T least, T most, T& value) {
    const char* end = text.data() + text.size();
    T read{};
    const auto [stop, error] = std::from_chars(text.data(), end, read);
    if (error != std::errc() || stop != end || text.empty() || read < least || read > most)
        return false;
    value = read;
    return true;
}

/// A choice of the page that the runner would refuse as a usage error, in its words.
struct TChoiceError {
    std::string Text;
};

/// The page's choices as the runner's options: `sheet` (empty for the first), `choices` (an
/// array of [field, column] pairs, as --map gives them), `pressure` (kbar, or null for none, as
/// --pressure) and `barometers` (their names, as --barometer; the runner's default when empty).
TTableOptions TableOptionsOf(const val& options) {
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

/// `sigma` (blank-separated FIELD=VALUE or FIELD=VALUE%, each as one --sigma), `draws` and
/// `seed` (texts, as --draws and --seed; empty for the runner's default).
TUncertaintyOptions UncertaintyOptionsOf(const val& options) {
    TUncertaintyOptions uncertainty;
    std::istringstream sigmas(options["sigma"].as<std::string>());
    for (std::string sigma; sigmas >> sigma;)
        if (!AddSigma(sigma, uncertainty.Sigmas))
            throw TChoiceError{std::string("\u03c3 ") + SigmaTakesText};
    const std::string draws = options["draws"].as<std::string>();
    if (!draws.empty() && !ReadWhole(draws, 1L, MaxDraws, uncertainty.Draws))
        throw TChoiceError{std::string("Draws ") + DrawsTakesText};
    const std::string seed = options["seed"].as<std::string>();
    if (!seed.empty() && !ReadWhole(seed, std::uint64_t(0), UINT64_MAX, uncertainty.Seed))
        throw TChoiceError{std::string("Seed ") + SeedTakesText};
    return uncertainty;
}

/// One run of a data file and what it leaves for the page: the report and the rows, and the
/// results tables, which are written from the rows once the page has shown the rest (their
/// shortest numbers and a workbook's deflate cost as much as the analyses do).
class TWebRun {
public:
    /// Runs the data file at `path` with the page's `options` (TableOptionsOf and
    /// UncertaintyOptionsOf), as zelk-run --table csv --table xlsx runs it, the tables left for
    /// WriteTable; `progress` is called with the analyses done.
    TWebRun(const std::string& path, val options, val progress);

    /// The files written and to be written, the rows and the columns written, or the failure as
    /// zelk-run words it (with the header's choices when a table's header was refused).
    val Answer() const { return Outcome; }

    /// Writes the run's results table `kind` ("csv" or "xlsx") from its rows, as the run's own
    /// table sink would have: the answer names the file, or gives the failure as zelk-run words
    /// it. Each table is written once; the rows go with the last.
    val WriteTable(const std::string& kind);

private:
    std::string Path;
    val Outcome = val::object();
    std::unique_ptr<TWebRowsSink> Rows;
    std::unique_ptr<TResultsTableSink> Csv, Workbook;
};

TWebRun::TWebRun(const std::string& path, val options, val progress) : Path(path) {
    try {
        TTableOptions table = TableOptionsOf(options);
        const TUncertaintyOptions uncertainty = UncertaintyOptionsOf(options);
        TSkippedRows skipped;
        table.Skipped = &skipped;
        const TBarometerSet& barometers = table.Pressures.Barometers;
        const std::optional<std::string> drawsAbout = DrawsAbout(uncertainty);
        Rows = std::make_unique<TWebRowsSink>([progress](long done) mutable { progress(done); },
                                              uncertainty.Active());
        // Made before the run, so that a table that could not be made fails it as it would
        // fail zelk-run's.
        Csv = std::make_unique<TResultsTableSink>(MakeTableName(path, TTableFormat::Csv),
                                                  TTableFormat::Csv, path, barometers, drawsAbout);
        Workbook = std::make_unique<TResultsTableSink>(MakeTableName(path, TTableFormat::Workbook),
                                                       TTableFormat::Workbook, path, barometers,
                                                       drawsAbout);
        TResultSink* sinks[] = {Rows.get()};
        Outcome.set("analyses", RunFile(path, sinks, table, uncertainty));
        Outcome.set("report", OutName);
        Outcome.set("csv", Csv->Path());
        Outcome.set("xlsx", Workbook->Path());
        Outcome.set("skipped", skipped.Count);
        std::vector<int> written = WrittenColumns(barometers);
        if (drawsAbout) {
            const std::vector<int> draws = DrawColumnsOf(written);
            written.insert(written.end(), draws.begin(), draws.end());
        }
        Outcome.set("rows", RowsOf(*Rows, written));
    } catch (const TChoiceError& e) {
        Outcome.set("failure", e.Text);
        Csv.reset();
        Workbook.reset();
    } catch (const ZelkError& e) {
        Outcome.set("failure", e.FailureLine(path));
        if (const auto* header = dynamic_cast<const TableHeaderError*>(&e))
            Outcome.set("header", HeaderOf(*header));
        // What was written before the failure stays in the report, as zelk-run leaves it.
        if (!OutName.empty())
            Outcome.set("report", OutName);
        Csv.reset();
        Workbook.reset();
    }
}

val TWebRun::WriteTable(const std::string& kind) {
    std::unique_ptr<TResultsTableSink>& table = kind == "csv" ? Csv : Workbook;
    val answer = val::object();
    if (!table)
        return answer;
    try {
        table->Open();
        table->Start();
        table->InputColumns(Rows->OtherNames);
        TResultsRow row;
        for (long r = 0; r < Rows->Rows; ++r) {
            Rows->RowAt(r, row);
            table->PutRow(row);
        }
        table->Finish();
        answer.set("file", table->Path());
    } catch (const ZelkError& e) {
        table->Abandon();
        answer.set("failure", e.FailureLine(Path));
    }
    table.reset();
    if (!Csv && !Workbook)
        Rows.reset();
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

/// What the page's draws fields take when left empty: the runner's defaults.
val DrawDefaults() {
    val answer = val::object();
    answer.set("draws", std::to_string(DefaultDraws));
    answer.set("seed", std::to_string(DefaultSeed));
    return answer;
}

} // namespace

} // namespace zelk

EMSCRIPTEN_BINDINGS(zelk) {
    emscripten::function("columns", &zelk::Columns);
    emscripten::function("barometers", &zelk::BarometerChoices);
    emscripten::function("drawDefaults", &zelk::DrawDefaults);
    emscripten::class_<zelk::TWebRun>("Run")
        .constructor<const std::string&, emscripten::val, emscripten::val>()
        .function("answer", &zelk::TWebRun::Answer)
        .function("writeTable", &zelk::TWebRun::WriteTable);
}
