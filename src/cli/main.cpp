// zelk-run: runs data files from the command line, exactly as the Run File command does.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/results_table_sink.h"
#include "batch/run_files.h"
#include "cli/help_text.h"
#include "cli/written_outputs.h"
#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/text_out_file.h"
#include "core/version.h"
#include "core/zelk_error.h"
#include "thermo/barometers.h"
#include "uncertainty/draws_about.h"

#ifdef ZELK_PLOT
#include <QApplication>

#include "results/diagram_file_sink.h"
#endif

using namespace zelk;

namespace {

// What the runner offers for a header it cannot resolve: a sheet without one names the others,
// any other refusal the option that chooses a column.
std::string HeaderRemedy(const TableHeaderError& e) {
    // A workbook with one sheet offers no other to choose, so it gets the --map remedy even when
    // no header row was found.
    if (e.NoHeaderRow && e.Sheets.size() > 1)
        return " (the workbook's sheets: " + ShownList(e.Sheets) +
               "); choose one with --sheet NAME";
    return "; choose one with --map FIELD=COLUMN";
}

void PrintFailure(const std::string& dataFile, const ZelkError& e) {
    const auto* header = dynamic_cast<const TableHeaderError*>(&e);
    // A null cast means a failure that is no TableHeaderError. It gets an empty remedy, as does a
    // header failure with ChoiceNotFound set, so --sheet and --map are offered for the remaining
    // header failures alone.
    const std::string remedy =
        header != nullptr && !header->ChoiceNotFound ? HeaderRemedy(*header) : std::string();
    std::fprintf(stderr, "%s\n", e.FailureLine(dataFile, remedy).c_str());
}

// The report of one data file on standard output, which stays open for whoever reads it.
long RunFileToStandardOutput(const std::string& dataFile, std::span<TResultSink* const> tables,
                             const TTableOptions& table, const TUncertaintyOptions& uncertainty) {
    TDescriptorSink standardOutput(1, "standard output", false);
    InName = dataFile;
    InFile.Open(InName);
    try {
        OpenOutputs(tables);
    } catch (...) {
        // The run proper has not begun here, so when a table cannot be opened the data file has to
        // be closed before the failure goes on to main.
        InFile.Close();
        throw;
    }
    // Attached after the data file and the tables are open: a failure in opening them leaves
    // standard output without a line of report.
    OutFile.Attach(standardOutput);
    return RunOpenFiles(tables, table, uncertainty);
}

// The tables that --table asks for, beside the data file's report.
std::vector<std::unique_ptr<TResultsTableSink>> MakeTables(const std::string& dataFile,
                                                           const std::vector<TTableFormat>& formats,
                                                           const TBarometerSet& barometers,
                                                           const TUncertaintyOptions& uncertainty) {
    // The caller owns the sinks and hands the run plain pointers to them, so this vector has to
    // outlive the run.
    std::vector<std::unique_ptr<TResultsTableSink>> tables;
    for (const TTableFormat format : formats)
        tables.push_back(std::make_unique<TResultsTableSink>(MakeTableName(dataFile, format),
                                                             format, dataFile, barometers,
                                                             DrawsAbout(uncertainty)));
    return tables;
}

// The names of every output that the run of `dataFile` writes beside it.
std::vector<std::string> OutputNames(const std::string& dataFile,
                                     const std::vector<TTableFormat>& tableFormats,
                                     const std::vector<std::string>& plotFormats, bool histograms) {
    // TWrittenOutputs protects just the names listed here. A new kind of output has to join this
    // list, under the very name its sink writes, or a later data file could replace it unnoticed.
    std::vector<std::string> names{MakeReportName(dataFile)};
    for (const TTableFormat format : tableFormats)
        names.push_back(MakeTableName(dataFile, format));
    for (const std::string& name : plotFormats) {
        const TDiagramFormat format = name == "svg" ? TDiagramFormat::Svg : TDiagramFormat::Png;
        names.push_back(MakeDiagramName(dataFile, format));
        if (histograms)
            names.push_back(MakeHistogramName(dataFile, format));
    }
    return names;
}

// One line for an output, such as "RIM12.out: 1 analysis". With Count 12 and First holding 3, 4
// and 9 it goes on "; 12 rows without values skipped (rows 3, 4, 9, ...)"; the dots show that
// First lists fewer rows than were counted.
void PrintWritten(const std::string& name, long analyses, const TSkippedRows& skipped = {}) {
    std::string line =
        name + ": " + std::to_string(analyses) + (analyses == 1 ? " analysis" : " analyses");
    if (skipped.Count > 0) {
        line += "; " + std::to_string(skipped.Count) +
                (skipped.Count == 1 ? " row without values skipped (row "
                                    : " rows without values skipped (rows ");
        for (std::size_t i = 0; i < skipped.First.size(); ++i)
            line += (i == 0 ? "" : ", ") + std::to_string(skipped.First[i]);
        line += static_cast<std::size_t>(skipped.Count) > skipped.First.size() ? ", ...)" : ")";
    }
    std::printf("%s\n", line.c_str());
}

// Adds the format named by the argument of --table; false for a format it does not know.
bool AddTableFormat(const char* name, std::vector<TTableFormat>& formats) {
    TTableFormat format;
    if (std::strcmp(name, "csv") == 0)
        format = TTableFormat::Csv;
    else if (std::strcmp(name, "xlsx") == 0)
        format = TTableFormat::Workbook;
    else
        return false;
    // Naming a format twice is accepted but adds it once, as two sinks of one format would write
    // to the same name.
    if (std::find(formats.begin(), formats.end(), format) == formats.end())
        formats.push_back(format);
    return true;
}

// What --plot and --plot-size ask for; kept as plain values, since a build without the
// windows has no diagrams to draw them with.
constexpr int MinPlotSide = 200, MaxPlotSide = 10000;
struct TPlotRequest {
    std::vector<std::string> Formats; // "svg", "png"
    int Width = 900, Height = 640;
    std::optional<double> Pressure; // of the histogram
};

// "5" or "7.5": kbar within the thermometers' pressures.
bool ReadPlotPressure(std::string_view text, TPlotRequest& plot) {
    double p = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, p);
    // from_chars stops at the first character that is no part of the number, so "7.5kbar" fails on
    // stop != end. It also reads "nan", for which both comparisons are false; the negated range
    // refuses it, where p < 0 || p > 15 would let it through.
    if (error != std::errc() || stop != end || !(p >= 0 && p <= 15))
        return false;
    plot.Pressure = p;
    return true;
}

bool AddPlotFormat(const char* name, TPlotRequest& plot) {
    if (std::strcmp(name, "svg") != 0 && std::strcmp(name, "png") != 0)
        return false;
    if (std::find(plot.Formats.begin(), plot.Formats.end(), name) == plot.Formats.end())
        plot.Formats.emplace_back(name);
    return true;
}

// "1200x800": two whole numbers of pixels, each within the limits.
bool ReadPlotSize(std::string_view text, TPlotRequest& plot) {
    // Reads one side in full or refuses it. A minus sign parses, but the lower limit of 200 then
    // turns the value away.
    auto side = [](std::string_view digits, int& value) {
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value);
        return error == std::errc() && stop == end && value >= MinPlotSide && value <= MaxPlotSide;
    };
    // Splits at the first x: "1200x800" gives 1200 and 800, while "1200x800x2" leaves "800x2",
    // where the number stops short of the end and is refused. The test for npos has to come first:
    // npos + 1 wraps to 0, so a plain "1200" would pass as 1200 by 1200.
    const std::size_t x = text.find('x');
    int width = 0, height = 0;
    if (x == std::string_view::npos || !side(text.substr(0, x), width) ||
        !side(text.substr(x + 1), height))
        return false;
    // Stored once both sides have passed, so a refused text leaves the earlier size whole.
    plot.Width = width;
    plot.Height = height;
    return true;
}

#ifdef ZELK_PLOT
// The diagrams that --plot asks for, beside the data file's report.
std::vector<std::unique_ptr<TDiagramFileSink>> MakeDiagrams(const TPlotRequest& plot) {
    std::vector<std::unique_ptr<TDiagramFileSink>> diagrams;
    for (const std::string& format : plot.Formats)
        diagrams.push_back(std::make_unique<TDiagramFileSink>(
            format == "svg" ? TDiagramFormat::Svg : TDiagramFormat::Png,
            QSize(plot.Width, plot.Height), plot.Pressure));
    return diagrams;
}
#endif

/// The pressure of `--pressure KBAR`: a finite number, or nothing.
std::optional<double> PressureOf(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Infinity and not-a-number parse without error, hence isfinite. No range is checked, unlike
    // for --plot-pressure: -2 and 20 both pass here.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// The column choice of `--map FIELD=COLUMN`, or nothing when FIELD names no field.
// A whole number from `least` to `most`, all of `text`.
template <typename T> bool ReadWhole(const char* text, T least, T most, T& value) {
    const char* end = text + std::strlen(text);
    T read{};
    const auto [stop, error] = std::from_chars(text, end, read);
    // Text such as "12x" leaves stop before end, and a number too large for T gives an error
    // instead of wrapping. For an unsigned T a minus sign is no digit, so --seed -1 is refused
    // too. When the text is refused, value keeps what it held.
    if (error != std::errc() || stop != end || stop == text || read < least || read > most)
        return false;
    value = read;
    return true;
}

constexpr int MaxThreads = 1024;

std::optional<TColumnChoice> ColumnChoiceOf(const std::string& map) {
    // The first equals sign ends FIELD, so a column's name may hold others: "P=P=kbar" asks for
    // the column "P=kbar" as P. An empty COLUMN is not refused here.
    const std::size_t equals = map.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::optional<int> field = TableFieldNamed(std::string_view(map).substr(0, equals));
    if (!field)
        return std::nullopt;
    return TColumnChoice{*field, map.substr(equals + 1)};
}

} // namespace

// Reads the whole command line before it runs a data file, so a wrong option at the end stops the
// command with nothing written. The exit status is 2 for a refused command line, 1 when at least
// one data file failed and 0 otherwise; a failed data file does not keep the later ones from
// running.
int main(int argc, char** argv) {
    bool toStandardOutput = false;
    TTableOptions table;
    TBarometerSet barometers; // none until --barometer names one
    std::vector<TTableFormat> tableFormats;
    TPlotRequest plot;
    TUncertaintyOptions uncertainty;
    std::vector<std::string> dataFiles;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            std::fputs(Usage, stdout);
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            std::printf("zelk-run %s\n", ZelkVersion);
            return 0;
        }
        if (!optionsEnded && std::strcmp(arg, "--stdout") == 0)
            toStandardOutput = true;
        else if (!optionsEnded && std::strcmp(arg, "--map") == 0) {
            // i moves to the value only when there is one, so a trailing --map is refused without
            // reading past argv. The next argument is taken as the value whatever it looks like.
            const std::optional<TColumnChoice> choice =
                i + 1 < argc ? ColumnChoiceOf(argv[++i]) : std::nullopt;
            if (!choice) {
                std::fprintf(stderr,
                             "zelk-run: --map takes FIELD=COLUMN, FIELD an oxide name, XAb, "
                             "title or P\n%s",
                             Usage);
                return 2;
            }
            // Choices add up in the order given, whereas a second --sheet, --pressure or
            // --plot-size replaces the first.
            table.Columns.push_back(*choice);
        } else if (!optionsEnded && std::strcmp(arg, "--sheet") == 0) {
            // The count is tested first because argv[argc] is a null pointer, whose first
            // character must not be read.
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "zelk-run: --sheet takes the name of a sheet\n%s", Usage);
                return 2;
            }
            table.Sheet = argv[++i];
        } else if (!optionsEnded && std::strcmp(arg, "--table") == 0) {
            if (i + 1 == argc || !AddTableFormat(argv[i + 1], tableFormats)) {
                std::fprintf(stderr, "zelk-run: --table takes csv or xlsx\n%s", Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--plot") == 0) {
            if (i + 1 == argc || !AddPlotFormat(argv[i + 1], plot)) {
                std::fprintf(stderr, "zelk-run: --plot takes svg or png\n%s", Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--plot-size") == 0) {
            if (i + 1 == argc || !ReadPlotSize(argv[i + 1], plot)) {
                std::fprintf(stderr,
                             "zelk-run: --plot-size takes WIDTHxHEIGHT, each from %d to %d\n%s",
                             MinPlotSide, MaxPlotSide, Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--sigma") == 0) {
            if (i + 1 == argc || !AddSigma(argv[i + 1], uncertainty.Sigmas)) {
                std::fprintf(stderr, "zelk-run: --sigma %s\n%s", SigmaTakesText, Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--draws") == 0) {
            if (i + 1 == argc || !ReadWhole(argv[i + 1], 1L, MaxDraws, uncertainty.Draws)) {
                std::fprintf(stderr, "zelk-run: --draws %s\n%s", DrawsTakesText, Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--seed") == 0) {
            if (i + 1 == argc ||
                !ReadWhole(argv[i + 1], std::uint64_t(0), UINT64_MAX, uncertainty.Seed)) {
                std::fprintf(stderr, "zelk-run: --seed %s\n%s", SeedTakesText, Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--threads") == 0) {
            if (i + 1 == argc || !ReadWhole(argv[i + 1], 1, MaxThreads, uncertainty.Threads)) {
                std::fprintf(stderr, "zelk-run: --threads takes a whole number from 1 to %d\n%s",
                             MaxThreads, Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--plot-pressure") == 0) {
            if (i + 1 == argc || !ReadPlotPressure(argv[i + 1], plot)) {
                std::fprintf(stderr,
                             "zelk-run: --plot-pressure takes a pressure from 0 to 15 "
                             "kbar\n%s",
                             Usage);
                return 2;
            }
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--pressure") == 0) {
            const std::optional<double> P = i + 1 < argc ? PressureOf(argv[++i]) : std::nullopt;
            if (!P) {
                std::fprintf(stderr, "zelk-run: --pressure takes a number of kbar\n%s", Usage);
                return 2;
            }
            table.Pressures.Pressure = P;
        } else if (!optionsEnded && std::strcmp(arg, "--barometer") == 0) {
            const std::optional<TBarometer> b =
                i + 1 < argc ? BarometerNamed(argv[++i]) : std::nullopt;
            if (!b) {
                std::fprintf(stderr,
                             "zelk-run: --barometer takes HZ86, H87, JR89, S92, M16 or AS95\n%s",
                             Usage);
                return 2;
            }
            barometers.set(std::size_t(BarometerIndex(*b)));
        } else if (!optionsEnded && std::strcmp(arg, "--") == 0)
            optionsEnded = true;
        else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            // A lone "-" does not come here, having no second character: it is taken as the name
            // of a data file. So is a name such as "-rim.dat" once "--" has ended the options.
            std::fprintf(stderr, "zelk-run: unknown option %s\n%s", arg, Usage);
            return 2;
        } else
            dataFiles.emplace_back(arg);
    }
    // Tested after the loop, because --plot may stand after --plot-pressure. A --plot-size without
    // --plot is accepted and has no effect.
    if (plot.Pressure && plot.Formats.empty()) {
        std::fprintf(stderr, "zelk-run: --plot-pressure needs --plot\n%s", Usage);
        return 2;
    }
    // Without --barometer the options keep the barometers they were made with. MakeTables later
    // takes them from table, not from this local set.
    if (barometers.any())
        table.Pressures.Barometers = barometers;
    if (dataFiles.empty() || (toStandardOutput && dataFiles.size() != 1)) {
        std::fputs(toStandardOutput ? "zelk-run: --stdout takes exactly one data file\n" : "",
                   stderr);
        std::fputs(Usage, stderr);
        return 2;
    }

#ifdef ZELK_PLOT
    // Only drawing needs Qt, and without a display it draws offscreen.
    const auto drawing = plot.Formats.empty() ? nullptr : MakeDrawingApplication(argc, argv);
#else
    if (!plot.Formats.empty()) {
        std::fputs("zelk-run: --plot is not available: this zelk-run was built without the "
                   "windows\n",
                   stderr);
        return 2;
    }
#endif

    bool anyFailed = false;
    TWrittenOutputs written;
    for (const std::string& dataFile : dataFiles) {
        const std::vector<std::string> outputs =
            toStandardOutput
                ? std::vector<std::string>{}
                : OutputNames(dataFile, tableFormats, plot.Formats, plot.Pressure.has_value());
        try {
            // Has to come before the run, whose opening of the outputs could already replace an
            // earlier one. It stands inside the try, so a refusal counts as this data file's
            // failure and the loop goes on.
            written.RefuseAnyWritten(outputs);
            const auto tables =
                MakeTables(dataFile, tableFormats, table.Pressures.Barometers, uncertainty);
            // Plain pointers for the run; tables and diagrams own the sinks and live to the end of
            // this block, past the run and the lines printed about them.
            std::vector<TResultSink*> sinks;
            for (const auto& t : tables)
                sinks.push_back(t.get());
#ifdef ZELK_PLOT
            const auto diagrams = MakeDiagrams(plot);
            for (const auto& diagram : diagrams)
                sinks.push_back(diagram.get());
#endif
            if (toStandardOutput) {
                RunFileToStandardOutput(dataFile, sinks, table, uncertainty);
            } else {
                TSkippedRows skipped;
                // A copy for this data file, so that the pointer to skipped, a local of this turn,
                // does not stay behind in table for the next one.
                TTableOptions options = table;
                options.Skipped = &skipped;
                const long analyses = RunFile(dataFile, sinks, options, uncertainty);
                // The run has set OutName to the report's name. Skipped rows are told on this line
                // and not repeated for the tables and diagrams, which share the count of analyses.
                PrintWritten(OutName, analyses, skipped);
                for (const auto& t : tables)
                    PrintWritten(t->Path(), analyses);
#ifdef ZELK_PLOT
                for (const auto& diagram : diagrams) {
                    PrintWritten(diagram->FileName(), analyses);
                    if (!diagram->HistogramFileName().empty())
                        PrintWritten(diagram->HistogramFileName(), analyses);
                }
#endif
            }
        } catch (const ZelkError& e) {
            // Lines waiting in standard output's buffer go out first, so that the failure appears
            // after the outputs of earlier data files where both streams share a screen.
            std::fflush(stdout);
            PrintFailure(dataFile, e);
            anyFailed = true;
        } catch (const std::bad_alloc&) {
            // Outside the run, as in making its outputs; the run raises it as its own failure.
            std::fflush(stdout);
            PrintFailure(dataFile, InOutError(OutOfMemoryText));
            anyFailed = true;
        }
        // Reached after a failure as well, since both handlers fall through to here, so what a
        // failed run left on disk is kept from later data files.
        written.Add(dataFile, outputs);
    }
    return anyFailed ? 1 : 0;
}
