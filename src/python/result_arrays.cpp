#include "python/result_arrays.h"

#include <limits>

#include "core/utf8_text.h"
#include "report/uncertainty_columns.h"

namespace zelk {

TResultArraysSink::TResultArraysSink(const TBarometerSet& barometers, bool withDraws)
    : Written_(WrittenColumns(barometers)) {
    if (withDraws) {
        const std::vector<int> draws = DrawColumnsOf(Written_);
        Written_.insert(Written_.end(), draws.begin(), draws.end());
    }
}

void TResultArraysSink::Start() {
    Columns_.assign(TableColumns(true).size(), {});
    Inputs_ = {};
}

void TResultArraysSink::InputColumns(const std::vector<std::string>& names) {
    Inputs_.Names = names;
    Inputs_.Texts.assign(names.size(), {});
}

void TResultArraysSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row_);
    for (const int i : Written_) {
        const TResultCell& cell = Row_.Cells[std::size_t(i)];
        TResultArray& column = Columns_[std::size_t(i)];
        switch (TableColumns(true)[std::size_t(i)].Kind) {
        case TResultKind::Number:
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
    for (std::size_t i = 0; i < Inputs_.Texts.size(); ++i)
        Inputs_.Texts[i].push_back(i < Row_.Others.size() ? Utf8FromTitle(Row_.Others[i])
                                                          : std::string());
}

} // namespace zelk
