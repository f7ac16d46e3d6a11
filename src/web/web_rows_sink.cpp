#include "web/web_rows_sink.h"

#include <limits>

namespace zelk {

namespace {

constexpr long ProgressEvery = 2000;

} // namespace

void TWebRowsSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row);
    // The page's columns are the results' (Columns()); a row's cells of the draws follow them.
    for (int i = 0; i < ResultColumnCount; ++i) {
        const TResultCell& cell = Row.Cells[std::size_t(i)];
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
    for (const int column : TextColumns)
        Texts.emplace_back(Row.Cells[column].Text);
    for (std::size_t i = 0; i < OtherNames.size(); ++i)
        Texts.emplace_back(i < Row.Others.size() ? Row.Others[i] : std::string_view());
    if (++Rows % ProgressEvery == 0)
        Progress(Rows);
}

} // namespace zelk
