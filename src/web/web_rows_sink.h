// The results rows as the browser page shows them, kept packed as the run goes: every cell of
// the table's columns (their kinds, their numbers, their texts' bytes one after the other), and
// what the diagram draws of the first analyses. The rows also give the workbook, written after
// the run from them, as the run's own table sink would have written it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/result_sink.h"
#include "report/results_row.h"
#include "uncertainty/tp_figures.h"

namespace zelk {

/// One analysis as the diagram draws it.
struct TWebFigure {
    TTpThermometer EdTr, EdRi;
    std::vector<TTpPoint> Points;
    /// The total Al (apfu) that gives AS95's P(T) curve, when AS95 is chosen.
    std::optional<double> AS95Al;
};

class TWebRowsSink : public TResultSink {
public:
    /// `progress` is told the number of analyses done every so often; `withDraws` says whether
    /// the rows have the draws' columns.
    TWebRowsSink(std::function<void(long)> progress, bool withDraws);

    bool WantsFerricIronRange() const override { return true; }
    bool WantsFerricIronEnvelope() const override { return true; }
    void InputColumns(const std::vector<std::string>& names) override { OtherNames = names; }
    void Put(const TAnalysisRecord& record) override;
    void Finish() override {}
    void Abandon() noexcept override {}

    /// The cells of each row: TableColumns(withDraws).
    std::size_t Width() const { return CellCount; }
    /// The texts of each row: the text columns' (TextColumns), then the input's other cells.
    std::size_t TextsPerRow() const { return std::size(TextColumns) + OtherNames.size(); }

    /// Row `r` as FillResultsRow gave it; its texts point into this sink.
    void RowAt(long r, TResultsRow& row) const;

    /// By row, Width() cells: a number as it is, a flag as 1 or 0, NaN for an empty cell or a
    /// text.
    std::vector<double> Numbers;
    /// By row, Width() cells: the cell's TResultCell::TKind.
    std::vector<std::uint8_t> Kinds;
    /// By row, TextsPerRow() texts, their bytes as they are, one after the other; each text ends
    /// at its entry of TextEnds.
    std::string TextBytes;
    std::vector<std::uint32_t> TextEnds;
    std::vector<std::string> OtherNames;
    long Rows = 0;
    /// The diagram's analyses: the first MostDrawn.
    std::vector<TWebFigure> Figures;

    /// Beyond this many analyses a diagram is a smear; the table holds them all.
    static constexpr std::size_t MostDrawn = 400;
    static constexpr int TextColumns[] = {TitleColumn, WarningsColumn, PTWarningsColumn};

private:
    std::string_view TextAt(std::size_t k) const;

    std::function<void(long)> Progress;
    std::size_t CellCount;
    TResultsRow Row;
};

} // namespace zelk
