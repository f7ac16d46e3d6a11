#include "python/result_arrays.h"

#include <limits>

#include "report/utf8_text.h"

namespace zelk {

void TResultArraysSink::Start() {
    Columns_ = {};
}

void TResultArraysSink::Put(const TAnalysisRecord& record) {
    FillResultsRow(record, Row_);
    for (int i = 0; i < ResultColumnCount; ++i) {
        const TResultCell& cell = Row_.Cells[i];
        TResultArray& column = Columns_[i];
        switch (ResultColumns[i].Kind) {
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
}

} // namespace zelk
