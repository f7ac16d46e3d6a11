/*
 * Gathers a run's records into columns, one record at a time. The constructor fixes which columns
 * are filled, Start empties the storage, InputColumns must follow it because Start clears the
 * names too, and each Put appends one value per kept column, so their lengths stay equal.
 */
#include "python/result_arrays.h"

#include <limits>

#include "core/utf8_text.h"
#include "report/uncertainty_columns.h"

namespace zelk {

TResultArraysSink::TResultArraysSink(const TBarometerSet& barometers, bool withDraws)
    : ColumnsWritten(WrittenColumns(barometers)) {
    if (withDraws) {
        const std::vector<int> draws = DrawColumnsOf(ColumnsWritten);
        ColumnsWritten.insert(ColumnsWritten.end(), draws.begin(), draws.end());
    }
}

void TResultArraysSink::Start() {
    // Sized for the full list, draws included, so a place in TableColumns(true) is also the index
    // here.
    Arrays.assign(TableColumns(true).size(), {});
    Inputs = {};
}

void TResultArraysSink::InputColumns(const std::vector<std::string>& names) {
    Inputs.Names = names;
    Inputs.Texts.assign(names.size(), {});
}

void TResultArraysSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row);
    for (const int i : ColumnsWritten) {
        const TResultCell& cell = Row.Cells[std::size_t(i)];
        TResultArray& column = Arrays[std::size_t(i)];
        switch (TableColumns(true)[std::size_t(i)].Kind) {
        case TResultKind::Number:
            // A cell without a number still takes a slot; skipping it would shift later rows up.
            column.Numbers.push_back(cell.Kind == TResultCell::TKind::Number
                                         ? cell.Number
                                         : std::numeric_limits<double>::quiet_NaN());
            break;
        case TResultKind::Flag:
            column.Flags.push_back(cell.Boolean ? 1 : 0);
            break;
        case TResultKind::Text:
            column.Texts.push_back(cell.Kind == TResultCell::TKind::Text ? Utf8FromTitle(cell.Text)
                                                                         : std::string());
            break;
        }
    }
    // With three names and a row of two texts, the third column gets an empty string; texts beyond
    // the names are dropped.
    for (std::size_t i = 0; i < Inputs.Texts.size(); ++i)
        Inputs.Texts[i].push_back(i < Row.Others.size() ? Utf8FromTitle(Row.Others[i])
                                                        : std::string());
}

} // namespace zelk
