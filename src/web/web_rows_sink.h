// The results rows as the browser page shows them: every number of the one column list in one
// array, the texts beside it, filled as the run goes.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "batch/result_sink.h"
#include "report/results_row.h"

namespace zelk {

class TWebRowsSink : public TResultSink {
public:
    /// `progress` is told the number of analyses done every so often.
    explicit TWebRowsSink(std::function<void(long)> progress) : Progress(std::move(progress)) {}

    bool WantsFerricIronRange() const override { return true; }
    void InputColumns(const std::vector<std::string>& names) override { OtherNames = names; }
    void Put(const TAnalysisRecord& record) override;
    void Finish() override {}
    void Abandon() noexcept override {}

    /// By row, ResultColumnCount cells: a number as it is, a flag as 1 or 0, NaN for an empty
    /// cell or a text.
    std::vector<double> Numbers;
    /// By row, the text cells (TextColumns: the title, the warnings, the barometers' warnings)
    /// and then the input's other cells, each row's TextsPerRow() of them.
    std::vector<std::string> Texts;
    std::vector<std::string> OtherNames;
    long Rows = 0;

    static constexpr int TextColumns[] = {TitleColumn, WarningsColumn, PTWarningsColumn};
    static bool IsTextColumn(int column) {
        for (const int c : TextColumns)
            if (c == column)
                return true;
        return false;
    }
    std::size_t TextsPerRow() const { return std::size(TextColumns) + OtherNames.size(); }

private:
    std::function<void(long)> Progress;
    TResultsRow Row;
};

} // namespace zelk
