/*
 * Flattens each analysis into parallel arrays as it arrives and rebuilds a row from them on
 * request. Put adds a fixed number of cells and a fixed number of texts per row, so RowAt finds
 * row r by multiplication alone. OtherNames is part of that stride, so it has to be set before the
 * first Put and keep its size afterwards.
 */
#include "web/web_rows_sink.h"

#include <limits>

#include "thermo/barometers.h"
#include "thermo/oxide_table.h"

namespace zelk {

namespace {

constexpr long ProgressEvery = 2000;

} // namespace

TWebRowsSink::TWebRowsSink(std::function<void(long)> progress, bool withDraws)
    : Progress(std::move(progress)), CellCount(TableColumns(withDraws).size()) {}

void TWebRowsSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row);
    for (std::size_t i = 0; i < CellCount; ++i) {
        const TResultCell& cell = Row.Cells[i];
        // The kind is kept beside the number because NaN stands for both an empty cell and a text.
        Kinds.push_back(std::uint8_t(cell.Kind));
        switch (cell.Kind) {
        case TResultCell::TKind::Number:
            Numbers.push_back(cell.Number);
            break;
        case TResultCell::TKind::Boolean:
            Numbers.push_back(cell.Boolean ? 1 : 0);
            break;
        case TResultCell::TKind::Empty:
        case TResultCell::TKind::Text:
            Numbers.push_back(std::numeric_limits<double>::quiet_NaN());
            break;
        }
    }
    auto addText = [this](std::string_view text) {
        TextBytes += text;
        TextEnds.push_back(std::uint32_t(TextBytes.size()));
    };
    for (const int column : TextColumns)
        addText(Row.Cells[std::size_t(column)].Text);
    // A row with fewer other cells than there are names is padded with empty texts, or every later
    // row's texts would shift.
    for (std::size_t i = 0; i < OtherNames.size(); ++i)
        addText(i < Row.Others.size() ? Row.Others[i] : std::string_view());
    if (Figures.size() < MostDrawn) {
        Figures.push_back({ThermometerFigures(record, true), ThermometerFigures(record, false),
                           PointsOf(record), std::nullopt});
        if (record.Result.Input.Barometers[std::size_t(BarometerIndex(TBarometer::AS95))])
            Figures.back().AS95Al = record.Result.Cats[Al];
    }
    if (++Rows % ProgressEvery == 0)
        Progress(Rows);
}

// With ends 3, 3, 8, text 0 is bytes 0 to 2, text 1 is empty and text 2 is bytes 3 to 7.
std::string_view TWebRowsSink::TextAt(std::size_t k) const {
    const std::size_t start = k == 0 ? 0 : TextEnds[k - 1];
    return std::string_view(TextBytes).substr(start, TextEnds[k] - start);
}

void TWebRowsSink::RowAt(long r, TResultsRow& row) const {
    const std::size_t first = std::size_t(r) * CellCount;
    for (std::size_t i = 0; i < row.Cells.size(); ++i) {
        TResultCell& cell = row.Cells[i];
        cell = {};
        // Without the draws' columns the row has more cells than were stored; the rest stay empty,
        // also when the caller reuses `row`.
        if (i >= CellCount)
            continue;
        cell.Kind = TResultCell::TKind(Kinds[first + i]);
        cell.Number = Numbers[first + i];
        cell.Boolean = cell.Kind == TResultCell::TKind::Boolean && cell.Number != 0;
    }
    const std::size_t texts = std::size_t(r) * TextsPerRow();
    for (std::size_t t = 0; t < std::size(TextColumns); ++t) {
        TResultCell& cell = row.Cells[std::size_t(TextColumns[t])];
        if (cell.Kind == TResultCell::TKind::Text)
            cell.Text = TextAt(texts + t);
    }
    row.Others.resize(OtherNames.size());
    for (std::size_t i = 0; i < OtherNames.size(); ++i)
        row.Others[i] = TextAt(texts + std::size(TextColumns) + i);
}

} // namespace zelk
