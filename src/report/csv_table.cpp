/*
 * Builds CSV lines in memory and hands each finished line to the file in a single Write.
 * AppendCsvRow sends each chosen cell through AppendCell, which picks the text form by the cell's
 * kind; texts and header names share the quoting in AppendCsvField. The header and all rows need
 * the same `columns` and as many others, or fields shift under the wrong names.
 */
#include "report/csv_table.h"

#include <charconv>

#include "report/shortest_by_fmt.h"
#include "report/uncertainty_columns.h"

namespace zelk {

namespace {

bool NeedsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendCell(std::string& out, const TResultCell& cell) {
    switch (cell.Kind) {
    case TResultCell::TKind::Empty:
        break;
    case TResultCell::TKind::Number:
        AppendShortestNumber(out, cell.Number);
        break;
    case TResultCell::TKind::Boolean:
        out += cell.Boolean ? "true" : "false";
        break;
    case TResultCell::TKind::Text:
        AppendCsvField(out, cell.Text);
        break;
    }
}

} // namespace

void AppendShortestNumber(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
    char text[32]; // the longest shortest form, "-2.2250738585072014e-308", has 24
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    // to_chars adds no terminating null, so r.ptr alone marks the end.
    out.append(text, r.ptr);
#else
    AppendShortestByFmt(out, value);
#endif
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // Doubling keeps an inner quote from ending the field: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void WriteCsvHeader(TTextOutFile& out, const std::vector<std::string>& others,
                    const std::vector<int>& columns) {
    std::string line;
    for (const int column : columns) {
        if (!line.empty())
            line += ',';
        // The same index picks the cell in AppendCsvRow, so names and cells must share one order.
        AppendCsvField(line, TableColumns(true)[std::size_t(column)].Name);
    }
    for (const std::string& name : others) {
        line += ',';
        AppendCsvField(line, name);
    }
    line += LineEnd;
    out.Write(line);
}

void AppendCsvRow(std::string& out, const TResultsRow& row, const std::vector<int>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Tests the index, not `out`, which may already hold earlier rows or follow an empty first
        // cell.
        if (i > 0)
            out += ',';
        AppendCell(out, row.Cells[std::size_t(columns[i])]);
    }
    // Nothing is padded here; TCsvTableWriter resizes Others to the header's count beforehand.
    for (const std::string_view other : row.Others) {
        out += ',';
        AppendCsvField(out, other);
    }
    out += LineEnd;
}

void WriteCsvRow(const TResultsRow& row, TTextOutFile& out, const std::vector<int>& columns) {
    std::string line;
    line.reserve(1024);
    AppendCsvRow(line, row, columns);
    out.Write(line);
}

} // namespace zelk
