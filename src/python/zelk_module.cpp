// The Python module zelk: the run of a data file, a table or a pandas frame, its results as a
// pandas frame of whole numpy columns, the report's text, and the system's failures as Python
// exceptions. It converts at the boundary and calls the core; nothing is computed here.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_run.h"
#include "batch/report_sink.h"
#include "batch/run_files.h"
#include "batch/table_source.h"
#include "core/error_texts.h"
#include "core/text_out_file.h"
#include "core/utf8_text.h"
#include "core/version.h"
#include "core/zelk_error.h"
#include "python/result_arrays.h"
#include "report/results_columns.h"
#include "report/uncertainty_columns.h"
#include "tables/cell_rows.h"
#include "tables/table_columns.h"
#include "uncertainty/uncertainty_options.h"

namespace py = pybind11;
using namespace zelk;

namespace {

// The run works on the program's one oxide table, analysis record and run files, so runs take
// turns: a thread that asks while another runs waits for it, without holding the GIL.
std::mutex& RunTurn() {
    static std::mutex turn;
    return turn;
}

template <typename F> void RunWithoutGil(F&& run) {
    py::gil_scoped_release released;
    const std::lock_guard<std::mutex> turn(RunTurn());
    run();
}

// Bytes of the system (titles, cells, file names) as Python text, by the rule the results
// window and the workbook read them with.
py::str TextOf(std::string_view bytes) {
    const std::string utf8 = Utf8FromTitle(bytes);
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace"));
}

// --- Failures ------------------------------------------------------------------------------------

constexpr const char* ErrorAttributes[] = {"text", "file",  "line", "cell",  "column",
                                           "read", "title", "row",  "output"};

py::object AddErrorClass(py::module_& m, const char* name, py::tuple bases, const char* doc) {
    const std::string qualified = std::string("zelk.") + name;
    auto cls = py::reinterpret_steal<py::object>(
        PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr));
    if (!cls)
        throw py::error_already_set();
    m.attr(name) = cls;
    return cls;
}

void AddErrorClasses(py::module_& m) {
    const py::object error = AddErrorClass(
        m, "Error", py::make_tuple(py::handle(PyExc_Exception)),
        "A failure of Zelk. str() is the line zelk-run prints for it (FILE:LINE: TEXT ...); the\n"
        "attributes give its parts: text (the system's text), file (None for a frame), line\n"
        "(from 1; for a frame, as its CSV would number it), cell (a workbook's, 'Sheet1!F12'),\n"
        "column (the table's header name), read (the text read), title (the analysis's), row\n"
        "(the frame's index label), output (the output file that failed to be written); None\n"
        "where there is none.");
    for (const char* attribute : ErrorAttributes)
        error.attr(attribute) = py::none();
    AddErrorClass(m, "DataFileError", py::make_tuple(error),
                  "A data file or table refused, or a file that cannot be read or written.");
    AddErrorClass(m, "ArithmeticFault", py::make_tuple(error, py::handle(PyExc_ArithmeticError)),
                  "An arithmetic fault of the computation of an analysis, or a number too large.");
}

py::object ErrorClass(const char* name) {
    return py::module_::import("zelk").attr(name);
}

const char* ErrorClassNameOf(const ZelkError& e) {
    if (dynamic_cast<const ArithmeticError*>(&e))
        return "ArithmeticFault";
    if (dynamic_cast<const InOutError*>(&e))
        return "DataFileError";
    return "Error";
}

/// Where a failure happened beyond what the error holds: the data file, or a frame's index.
struct TFailurePlace {
    py::object File = py::none(); // the path as text; None for a frame
    std::string FileName;         // as the message names it
    py::object FrameIndex = py::none();
};

[[noreturn]] void RaisePythonError(const char* className, const py::object& error) {
    PyErr_SetObject(ErrorClass(className).ptr(), error.ptr());
    throw py::error_already_set();
}

// What the runner offers for a header it cannot resolve, in the module's own options.
std::string HeaderRemedy(const ZelkError& e) {
    const auto* header = dynamic_cast<const TableHeaderError*>(&e);
    if (header == nullptr || header->ChoiceNotFound)
        return {};
    if (header->NoHeaderRow && header->Sheets.size() > 1) {
        std::string sheets;
        for (const std::string& sheet : header->Sheets)
            sheets += (sheets.empty() ? "" : ", ") + sheet;
        return " (the workbook's sheets: " + sheets + "); choose one with sheet=NAME";
    }
    return "; choose one with map={FIELD: COLUMN}";
}

[[noreturn]] void RaiseZelkError(const ZelkError& e, const TFailurePlace& place) {
    const char* className = ErrorClassNameOf(e);
    py::object error =
        ErrorClass(className)(TextOf(e.FailureLine(place.FileName, HeaderRemedy(e))));
    error.attr("text") = TextOf(e.what());
    error.attr("file") = place.File;
    if (e.Line > 0)
        error.attr("line") = e.Line;
    if (!e.Cell.empty())
        error.attr("cell") = TextOf(e.Cell);
    if (e.HasColumn)
        error.attr("column") = TextOf(e.Column);
    if (e.HasOffending)
        error.attr("read") = TextOf(e.Offending);
    if (e.HasTitle)
        error.attr("title") = TextOf(e.Title);
    if (!e.File.empty())
        error.attr("output") = TextOf(e.File);
    // A frame's rows are its CSV's lines from 2 on.
    if (!place.FrameIndex.is_none() && e.Line >= 2 &&
        static_cast<std::size_t>(e.Line - 2) < py::len(place.FrameIndex))
        error.attr("row") = place.FrameIndex[py::int_(e.Line - 2)];
    RaisePythonError(className, error);
}

// --- Options -------------------------------------------------------------------------------------

// zelk-run's default number of draws (zelk::DefaultDraws), as Python's keyword takes it.
constexpr int DefaultDrawsOfPython = int(zelk::DefaultDraws);

/// The keyword options of a run, as Python gave them; named and meant as zelk-run's.
struct TKeywords {
    py::object Map = py::none(), Sheet = py::none(), Pressure = py::none(), Barometers = py::none(),
               Sigma = py::none(), Seed = py::none();
    int Draws = DefaultDrawsOfPython;
};

// A usage error of the draws' options, in the runner's words: zelk.Error, its text the runner's.
[[noreturn]] void RaiseOptionError(const char* option, const char* takes) {
    const std::string text = std::string(option) + " " + takes;
    py::object error = ErrorClass("Error")(text);
    error.attr("text") = text;
    RaisePythonError("Error", error);
}

// One FIELD=VALUE of sigma=, read as --sigma reads it.
void AddSigmaText(const std::string& text, TSigmas& sigmas) {
    if (!AddSigma(text, sigmas))
        RaiseOptionError("sigma", SigmaTakesText);
}

// A dict's value: a number in the field's unit, or a text ("2%", "0.5").
std::string SigmaValueText(const py::handle value) {
    if (py::isinstance<py::str>(value))
        return py::str(value);
    if (PyNumber_Check(value.ptr()) && !PyBool_Check(value.ptr()))
        return py::str(py::float_(py::reinterpret_borrow<py::object>(value)));
    RaiseOptionError("sigma", SigmaTakesText);
}

/// sigma={"oxides": "2%", "XAb": 0.02} or sigma=["oxides=2%", "XAb=0.02"] (or one such text) as
/// --sigma oxides=2% --sigma XAb=0.02, in their order; draws= and seed= as --draws and --seed.
TUncertaintyOptions UncertaintyOf(const TKeywords& k) {
    TUncertaintyOptions uncertainty;
    if (py::isinstance<py::dict>(k.Sigma)) {
        for (const auto& [field, value] : py::reinterpret_borrow<py::dict>(k.Sigma))
            AddSigmaText(std::string(py::str(field)) + "=" + SigmaValueText(value),
                         uncertainty.Sigmas);
    } else if (py::isinstance<py::str>(k.Sigma)) {
        AddSigmaText(k.Sigma.cast<std::string>(), uncertainty.Sigmas);
    } else if (!k.Sigma.is_none()) {
        if (!py::isinstance<py::list>(k.Sigma) && !py::isinstance<py::tuple>(k.Sigma))
            RaiseOptionError("sigma", SigmaTakesText);
        for (const py::handle text : k.Sigma) {
            if (!py::isinstance<py::str>(text))
                RaiseOptionError("sigma", SigmaTakesText);
            AddSigmaText(text.cast<std::string>(), uncertainty.Sigmas);
        }
    }
    if (k.Draws < 1 || k.Draws > MaxDraws)
        RaiseOptionError("draws", DrawsTakesText);
    uncertainty.Draws = k.Draws;
    if (!k.Seed.is_none()) {
        if (!PyLong_Check(k.Seed.ptr()) || PyBool_Check(k.Seed.ptr()))
            RaiseOptionError("seed", SeedTakesText);
        const unsigned long long seed = PyLong_AsUnsignedLongLong(k.Seed.ptr());
        if (PyErr_Occurred()) {
            PyErr_Clear();
            RaiseOptionError("seed", SeedTakesText);
        }
        uncertainty.Seed = seed;
    }
    return uncertainty;
}

/// pressure=5.0 as --pressure 5 (kbar, for every analysis whose row gives none), and
/// barometers=["HZ86", "AS95"] (or one name) as --barometer HZ86 --barometer AS95.
TPressureChoices PressureChoicesOf(const TKeywords& k) {
    TPressureChoices choices;
    if (!k.Pressure.is_none()) {
        const double pressure = PyNumber_Check(k.Pressure.ptr()) && !PyBool_Check(k.Pressure.ptr())
                                    ? PyFloat_AsDouble(k.Pressure.ptr())
                                    : std::numeric_limits<double>::quiet_NaN();
        if (PyErr_Occurred())
            throw py::error_already_set();
        if (!std::isfinite(pressure))
            throw py::value_error("pressure takes a number of kbar");
        choices.Pressure = pressure;
    }
    if (!k.Barometers.is_none()) {
        const py::list names = py::isinstance<py::str>(k.Barometers)
                                   ? py::list(py::make_tuple(k.Barometers))
                                   : py::list(k.Barometers);
        TBarometerSet chosen;
        for (const py::handle name : names) {
            const std::string text = py::str(name);
            const std::optional<TBarometer> barometer = BarometerNamed(text);
            if (!barometer)
                throw py::value_error("barometers takes HZ86, H87, JR89, S92, M16 or AS95, not '" +
                                      text + "'");
            chosen.set(static_cast<std::size_t>(BarometerIndex(*barometer)));
        }
        if (chosen.none())
            throw py::value_error(
                "barometers takes one or more of HZ86, H87, JR89, S92, M16, AS95");
        choices.Barometers = chosen;
    }
    return choices;
}

/// map={"XAb": "XAb_plag_median"} as zelk-run's --map XAb=XAb_plag_median, sheet= as --sheet,
/// and the pressures.
TTableOptions TableOptionsOf(const TKeywords& k) {
    TTableOptions table;
    if (!k.Map.is_none())
        for (const auto& [field, column] : py::dict(k.Map)) {
            const std::string name = py::str(field);
            const std::optional<int> chosen = TableFieldNamed(name);
            if (!chosen)
                throw py::value_error("map takes {FIELD: COLUMN}, FIELD an oxide name, XAb, P or "
                                      "title, not '" +
                                      name + "'");
            table.Columns.push_back(TColumnChoice{*chosen, py::str(column)});
        }
    if (!k.Sheet.is_none()) {
        if (!py::isinstance<py::str>(k.Sheet) ||
            (table.Sheet = k.Sheet.cast<std::string>()).empty())
            throw py::value_error("sheet takes the name of a sheet");
    }
    table.Pressures = PressureChoicesOf(k);
    return table;
}

// A str or a path-like object (pathlib.Path).
TFailurePlace PlaceOfFile(const py::object& path) {
    const py::object name = py::module_::import("os").attr("fspath")(path);
    return {name, name.cast<std::string>()};
}

// --- A frame in: its header's names and cells, for the table source to match as a file's ---------

// A frame's cells are the texts that its CSV (DataFrame.to_csv) would hold, so that a frame and
// its CSV give the same results, the input's other columns included: a double as Python's repr
// writes it ("850.0", "0.29", "1e-05"), which reads back as the same double.
std::string NumberText(double value) {
    char* text = PyOS_double_to_string(value, 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
    if (!text)
        throw py::error_already_set();
    std::string copy(text);
    PyMem_Free(text);
    return copy;
}

// A float32 as numpy writes it: the shortest text of the float (not of its double), positional
// from 1e-4 to 1e16 ("0.29", "850.0"), else with an exponent.
std::string NumberText(float value) {
    char text[64];
    const float size = value < 0 ? -value : value;
    const bool positional = size == 0 || (size >= 1e-4F && size < 1e16F);
    const auto end =
        std::to_chars(text, text + sizeof text, value,
                      positional ? std::chars_format::fixed : std::chars_format::scientific)
            .ptr;
    std::string written(text, end);
    if (positional && written.find('.') == std::string::npos)
        written += ".0";
    return written;
}

template <typename T> std::string NumberText(T value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TTableCell NumberCell(std::string text) {
    return {TTableCell::TKind::Number, std::move(text)};
}

TTableCell TextCell(std::string text) {
    return {TTableCell::TKind::Text, std::move(text)};
}

TTableCell BooleanCell(bool value) {
    return {TTableCell::TKind::Boolean, value ? "True" : "False"};
}

// A cell of a column of Python objects (text, mixed or of an extension type).
TTableCell CellOfObject(const py::handle& value) {
    if (PyBool_Check(value.ptr()))
        return BooleanCell(value.ptr() == Py_True);
    if (PyFloat_Check(value.ptr()))
        return NumberCell(NumberText(PyFloat_AsDouble(value.ptr())));
    if (PyLong_Check(value.ptr()))
        return NumberCell(py::str(value));
    return TextCell(py::str(value));
}

template <typename T, typename Missing>
void FillNumberCells(const py::array& values, const Missing& isMissing,
                     std::vector<TTableCell>& cells) {
    const auto v = values.cast<py::array_t<T, py::array::forcecast>>().template unchecked<1>();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!isMissing(i))
            cells[i] = NumberCell(NumberText(v(i)));
}

// The cells of one column, as its CSV holds them; a missing value (NaN, None, NA) an empty cell.
std::vector<TTableCell> CellsOfSeries(const py::object& series) {
    const auto missing = series.attr("isna")().attr("to_numpy")().cast<py::array_t<bool>>();
    const py::array values = series.attr("to_numpy")();
    const std::size_t n = static_cast<std::size_t>(values.size());
    const auto isMissing = missing.unchecked<1>();
    std::vector<TTableCell> cells(n);
    const char kind = values.dtype().kind();
    if (kind == 'f' && values.itemsize() == 4) {
        FillNumberCells<float>(values, isMissing, cells);
    } else if (kind == 'f') {
        FillNumberCells<double>(values, isMissing, cells);
    } else if (kind == 'i') {
        FillNumberCells<std::int64_t>(values, isMissing, cells);
    } else if (kind == 'u') {
        FillNumberCells<std::uint64_t>(values, isMissing, cells);
    } else if (kind == 'b') {
        const auto v = values.cast<py::array_t<bool>>().unchecked<1>();
        for (std::size_t i = 0; i < n; ++i)
            cells[i] = BooleanCell(v(i));
    } else {
        const py::array objects = py::module_::import("numpy").attr("ascontiguousarray")(
            series.attr("to_numpy")(py::arg("dtype") = py::dtype("O")));
        const auto* v = static_cast<PyObject* const*>(objects.data());
        for (std::size_t i = 0; i < n; ++i)
            if (!isMissing(i))
                cells[i] = CellOfObject(v[i]);
    }
    return cells;
}

TCellRowReader RowsOfFrame(const py::object& frame) {
    std::vector<std::string> header;
    std::vector<std::vector<TTableCell>> columns;
    for (const py::handle item : frame.attr("items")()) {
        const auto pair = item.cast<py::tuple>();
        header.push_back(py::str(pair[0]));
        columns.push_back(CellsOfSeries(pair[1]));
    }
    return TCellRowReader(std::move(header), std::move(columns));
}

bool IsFrame(const py::object& value) {
    return py::isinstance(value, py::module_::import("pandas").attr("DataFrame"));
}

void RequireFrame(const py::object& value) {
    if (!IsFrame(value))
        throw py::type_error("compute takes a pandas.DataFrame");
}

// --- Results out: whole columns to numpy, named by the one column list ---------------------------

template <typename T> py::array ArrayOf(std::vector<T>&& values, const py::dtype& dtype) {
    auto* held = new std::vector<T>(std::move(values));
    const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array(dtype, std::vector<py::ssize_t>{py::ssize_t(held->size())},
                     std::vector<py::ssize_t>{py::ssize_t(sizeof(T))}, held->data(), owner);
}

py::array TextArrayOf(const std::vector<std::string>& texts) {
    py::array array(py::dtype("O"), std::vector<py::ssize_t>{py::ssize_t(texts.size())});
    auto** items = static_cast<PyObject**>(array.mutable_data());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PyObject* text = PyUnicode_DecodeUTF8(texts[i].data(),
                                              static_cast<Py_ssize_t>(texts[i].size()), "replace");
        if (!text)
            throw py::error_already_set();
        Py_XDECREF(items[i]);
        items[i] = text;
    }
    return array;
}

py::array ArrayOfColumn(TResultArray& column, TResultKind kind) {
    switch (kind) {
    case TResultKind::Number:
        return ArrayOf(std::move(column.Numbers), py::dtype::of<double>());
    case TResultKind::Flag:
        return ArrayOf(std::move(column.Flags), py::dtype::of<bool>());
    case TResultKind::Text:
        break;
    }
    return TextArrayOf(column.Texts);
}

py::str NameOf(std::string_view name) {
    return py::str(name.data(), name.size());
}

// The results' columns (of the run's barometers), then the input's other columns, as the
// results table has them.
py::object FrameOfResults(TResultArraysSink& results) {
    py::dict data;
    TResultArrays& columns = results.Columns();
    for (const int i : results.Written())
        data[NameOf(TableColumns(true)[std::size_t(i)].Name)] =
            ArrayOfColumn(columns[std::size_t(i)], TableColumns(true)[std::size_t(i)].Kind);
    const TInputArrays& inputs = results.InputColumns();
    for (std::size_t i = 0; i < inputs.Names.size(); ++i)
        data[TextOf(inputs.Names[i])] = TextArrayOf(inputs.Texts[i]);
    return py::module_::import("pandas").attr("DataFrame")(data, py::arg("copy") = false);
}

// --- The functions -------------------------------------------------------------------------------

py::object Run(const py::object& path, const TKeywords& keywords, bool writeReport) {
    const TTableOptions table = TableOptionsOf(keywords);
    const TUncertaintyOptions uncertainty = UncertaintyOf(keywords);
    const TFailurePlace place = PlaceOfFile(path);
    TResultArraysSink arrays(table.Pressures.Barometers, uncertainty.Active());
    try {
        RunWithoutGil([&] {
            TResultSink* const sinks[] = {&arrays};
            if (writeReport)
                RunFile(place.FileName, sinks, table, uncertainty);
            else
                RunFileWithoutReport(place.FileName, sinks, table, uncertainty);
        });
    } catch (const ZelkError& e) {
        RaiseZelkError(e, place);
    }
    return FrameOfResults(arrays);
}

// A frame is written into CSV lines by no one: its failures name it so.
constexpr const char* FrameFileName = "<frame>";

// `run` takes the frame's rows as a table source, in the run's turn and without the GIL.
template <typename F> void RunFrame(const py::object& frame, const TTableOptions& table, F&& run) {
    TCellRowReader rows = RowsOfFrame(frame);
    try {
        RunWithoutGil([&] {
            TTableSource source(rows, table.Columns);
            run(source);
        });
    } catch (const ZelkError& e) {
        RaiseZelkError(e, {py::none(), FrameFileName, frame.attr("index")});
    }
}

py::object Compute(const py::object& frame, const TKeywords& keywords) {
    RequireFrame(frame);
    const TTableOptions table = TableOptionsOf(keywords);
    const TUncertaintyOptions uncertainty = UncertaintyOf(keywords);
    TResultArraysSink arrays(table.Pressures.Barometers, uncertainty.Active());
    RunFrame(frame, table, [&](TTableSource& source) {
        TResultSink* const sinks[] = {&arrays};
        // A frame's uncertainty columns are read only for a run that draws, as a table's are.
        source.ReadUncertainties(uncertainty.Active());
        RunAnalyses(source, sinks, table.Pressures, uncertainty);
    });
    return FrameOfResults(arrays);
}

// The report's bytes as the text window shows them: each byte its own character (Latin-1),
// the lines ended with CR LF as in the file.
py::str ReportText(const std::string& bytes) {
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeLatin1(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), nullptr));
}

py::str Report(const py::object& pathOrFrame, const py::object& map, const py::object& sheet) {
    const bool frame = IsFrame(pathOrFrame);
    if (frame && !sheet.is_none())
        throw py::value_error("sheet is for workbooks; a frame has none");
    const TTableOptions table = TableOptionsOf({map, sheet});
    TMemorySink report;
    if (frame) {
        RunFrame(pathOrFrame, table, [&](TTableSource& source) {
            OutFile.Attach(report);
            TReportSink reportSink;
            TResultSink* const sinks[] = {&reportSink};
            RunAnalyses(source, sinks);
        });
        return ReportText(report.Bytes);
    }
    const TFailurePlace place = PlaceOfFile(pathOrFrame);
    try {
        RunWithoutGil([&] {
            InName = place.FileName;
            InFile.Open(InName);
            OutFile.Attach(report);
            RunOpenFiles({}, table);
        });
    } catch (const ZelkError& e) {
        RaiseZelkError(e, place);
    }
    return ReportText(report.Bytes);
}

py::object Columns(bool draws) {
    py::list names, units, descriptions, groups;
    for (const TResultColumn& column : TableColumns(draws)) {
        names.append(NameOf(column.Name));
        units.append(NameOf(column.Unit));
        descriptions.append(NameOf(column.Description));
        groups.append(NameOf(ColumnGroupName(column.Group)));
    }
    py::dict data;
    data["name"] = names;
    data["unit"] = units;
    data["description"] = descriptions;
    data["group"] = groups;
    return py::module_::import("pandas").attr("DataFrame")(data);
}

} // namespace

PYBIND11_MODULE(zelk, m) {
    m.doc() = "Amphibole-plagioclase temperatures (edenite-tremolite, edenite-richterite) from\n"
              "microprobe analyses, as zelk-run computes them, with the results as pandas frames.";
    m.attr("__version__") = ZelkVersion;
    AddErrorClasses(m);

    m.def(
        "run",
        [](const py::object& path, const py::object& map, const py::object& sheet,
           const py::object& pressure, const py::object& barometers, const py::object& sigma,
           int draws, const py::object& seed, bool writeReport) {
            return Run(path, {map, sheet, pressure, barometers, sigma, seed, draws}, writeReport);
        },
        py::arg("path"), py::kw_only(), py::arg("map") = py::none(), py::arg("sheet") = py::none(),
        py::arg("pressure") = py::none(), py::arg("barometers") = py::none(),
        py::arg("sigma") = py::none(), py::arg("draws") = DefaultDrawsOfPython,
        py::arg("seed") = py::none(), py::arg("write_report") = false,
        "Runs the data file, table (.csv, .tsv), workbook (.xlsx, .xlsm) or spreadsheet (.ods) at\n"
        "path and returns the results table as a pandas.DataFrame: one row per analysis, the\n"
        "columns of zelk.columns() (numbers as float64 with NaN where empty, flags as bool, text\n"
        "as str), then a table's other columns as their texts.\n"
        "map={'XAb': 'XAb_plag_median'} and sheet='Sheet2' are zelk-run's --map and --sheet.\n"
        "sigma={'oxides': '2%', 'XAb': 0.02} (or ['oxides=2%', 'XAb=0.02']), draws and seed are\n"
        "its --sigma, --draws and --seed: with a sigma, the draws' columns follow the others.\n"
        "Nothing is written unless write_report=True, which writes the report beside the data\n"
        "file as zelk-run does. Raises zelk.DataFileError or zelk.ArithmeticFault, and zelk.Error\n"
        "for a sigma, draws or seed that zelk-run refuses, in its words.");
    m.def(
        "compute",
        [](const py::object& frame, const py::object& map, const py::object& pressure,
           const py::object& barometers, const py::object& sigma, int draws,
           const py::object& seed) {
            return Compute(frame, {map, py::none(), pressure, barometers, sigma, seed, draws});
        },
        py::arg("frame"), py::kw_only(), py::arg("map") = py::none(),
        py::arg("pressure") = py::none(), py::arg("barometers") = py::none(),
        py::arg("sigma") = py::none(), py::arg("draws") = DefaultDrawsOfPython,
        py::arg("seed") = py::none(),
        "Computes the analyses of a pandas.DataFrame whose column names follow a table's header\n"
        "rules (SiO2, SiO2_Amp, 'SiO2 (wt%)', FeOt, XAb_plag, title or sample ...), one analysis\n"
        "per row, and returns the results as zelk.run does. Its failures name the row by its\n"
        "line in the frame's CSV (the header is line 1) and by its index label (row).");
    m.def("report", &Report, py::arg("path_or_frame"), py::kw_only(), py::arg("map") = py::none(),
          py::arg("sheet") = py::none(),
          "The report of a data file, table, workbook or pandas.DataFrame: the bytes the .out\n"
          "file would hold, each byte one character (Latin-1), lines ended with CR LF. Writes\n"
          "nothing.");
    m.def("columns", &Columns, py::kw_only(), py::arg("draws") = false,
          "The results table's columns as a pandas.DataFrame of name, unit, description and\n"
          "group; with draws=True the draws' columns follow, as in a run with a sigma.");
}
