/*
 * Turns one analysis record into the cells of a table row, each value at the index that the column
 * constants give it. A value that is flagged, absent or not chosen is written as an empty cell, so
 * a row used again does not keep the number of the analysis before. FillResultsRow fills the whole
 * row, the result columns and then the draws, while FillPropagatedCells rewrites the temperatures
 * and pressure numbers alone. Cells are assigned before the resize, so the row must arrive with at
 * least ResultColumnCount of them.
 */
#include "report/results_row.h"

#include <algorithm>

namespace zelk {

namespace {

// "   XNaA<0.02   Si<6.0" as the report writes it becomes "XNaA<0.02 Si<6.0".
void JoinWarnings(const std::string& warnings, std::string& out) {
    out.clear();
    std::size_t at = 0;
    while ((at = warnings.find_first_not_of(' ', at)) != std::string::npos) {
        // A last word with no blank after it makes find return npos, and min brings the end back
        // to the string's size. Runs of blanks are skipped by the loop's condition, so a string of
        // blanks leaves `out` empty.
        const std::size_t end = std::min(warnings.find(' ', at), warnings.size());
        if (!out.empty())
            out += ' ';
        out.append(warnings, at, end - at);
        at = end;
    }
}

// The four temperatures of each thermometer from `first` on: ed-tr, then ed-ri.
void FillTemperatures(const TAnalysisResult& r, TResultCell* first) {
    for (int k = 1; k <= 4; ++k) {
        first[k - 1] = r.EdTrInvalid ? TResultCell{} : NumberCell(r.TEdTr[k]);
        first[k + 3] = r.EdRiInvalid ? TResultCell{} : NumberCell(r.TEdRi[k]);
    }
}

// Empties all nine cells first, so a missing limit leaves no old values. With a limit present the
// Fe3+ cell is filled even when a thermometer is flagged there, whose four cells then stay empty.
void FillLimit(const std::optional<TAnalysisResult>& limit, TResultCell& fe3, TResultCell* first) {
    fe3 = {};
    for (int k = 0; k < 8; ++k)
        first[k] = {};
    if (!limit)
        return;
    fe3 = NumberCell(limit->Cats[Fe3]);
    FillTemperatures(*limit, first);
}

// Each temperature's lowest and highest, in the order of ResultTemperatures.
void FillEnvelope(const std::vector<std::optional<TTemperatureRange>>& envelope,
                  TResultCell* first) {
    for (std::size_t i = 0; i < std::size_t(TemperatureColumnCount); ++i) {
        const bool has = i < envelope.size() && envelope[i];
        first[2 * i] = has ? NumberCell(envelope[i]->Lowest) : TResultCell{};
        first[2 * i + 1] = has ? NumberCell(envelope[i]->Highest) : TResultCell{};
    }
}

TResultCell OptionalCell(const std::optional<double>& value) {
    return value ? NumberCell(*value) : TResultCell{};
}

// The pressure given and each chosen barometer with both thermometers, their numbers.
void FillPressureNumbers(const TAnalysisRecord& record, TResultsRow& row) {
    const TPressureResults& p = record.Result.Pressures;
    auto& cells = row.Cells;
    cells[PressureColumn] = OptionalCell(p.Pressure);
    cells[TemperatureColumnsAtP] = OptionalCell(p.TEdTrAtP);
    cells[TemperatureColumnsAtP + 1] = OptionalCell(p.TEdRiAtP);
    auto temperature = [](const std::optional<TPressureTemperature>& pair) {
        return pair ? NumberCell(pair->T) : TResultCell{};
    };
    auto pressure = [](const std::optional<TPressureTemperature>& pair) {
        return pair ? NumberCell(pair->P) : TResultCell{};
    };
    for (const TBarometer b : Barometers) {
        const bool chosen = record.Result.Input.Barometers[BarometerIndex(b)];
        const TBarometerResult& result = p.Barometers[BarometerIndex(b)];
        // AS95 has no single pressure: each thermometer brings its own pressure and temperature,
        // so it fills two pairs in place of the three cells of the others.
        if (b == TBarometer::AS95) {
            TResultCell* as95 = &cells[AS95Columns];
            as95[0] = chosen ? pressure(result.EdTr) : TResultCell{};
            as95[1] = chosen ? temperature(result.EdTr) : TResultCell{};
            as95[2] = chosen ? pressure(result.EdRi) : TResultCell{};
            as95[3] = chosen ? temperature(result.EdRi) : TResultCell{};
            continue;
        }
        // Index 2 starts at 58 + 6 = 64. BarometerOfColumn reads the same layout backwards, so the
        // two must change together.
        TResultCell* first = &cells[BarometerColumns + 3 * BarometerIndex(b)];
        first[0] = chosen ? NumberCell(result.P) : TResultCell{};
        first[1] = chosen ? temperature(result.EdTr) : TResultCell{};
        first[2] = chosen ? temperature(result.EdRi) : TResultCell{};
    }
}

void FillPressures(const TAnalysisRecord& record, TResultsRow& row) {
    FillPressureNumbers(record, row);
    WritePressureWarnings(record.Result.Pressures, record.Result.Input.Barometers,
                          row.PTWarningsText);
    row.Cells[PTWarningsColumn] =
        row.PTWarningsText.empty() ? TResultCell{} : TextCell(row.PTWarningsText);
}

void FillDraws(const TDrawSummary& draws, TResultCell* first) {
    first[EdTrValidFractionColumn] = NumberCell(draws.EdTrValidFraction);
    first[EdRiValidFractionColumn] = NumberCell(draws.EdRiValidFraction);
    TResultCell* cell = first + DrawFiguresColumns;
    for (const TDrawStatistics& s : draws.Columns) {
        // The standard deviation needs two counted draws, the other figures one; with a single
        // draw its cell stays empty beside a filled mean.
        const bool some = s.Count > 0;
        cell[0] = some ? NumberCell(s.Mean) : TResultCell{};
        cell[1] = s.Count > 1 ? NumberCell(s.Sd) : TResultCell{};
        cell[2] = some ? NumberCell(s.P2_5) : TResultCell{};
        cell[3] = some ? NumberCell(s.P97_5) : TResultCell{};
        cell += FiguresPerColumn;
    }
}

} // namespace

// Leaves the title, oxides, warnings, validity, limits and envelopes as they stand, so a caller
// that reads those must have filled them before.
void FillPropagatedCells(const TAnalysisRecord& record, TResultsRow& row) {
    FillTemperatures(record.Result, &row.Cells[TemperatureColumns]);
    FillPressureNumbers(record, row);
}

void FillResultsRow(const TAnalysisRecord& record, TResultsRow& row) {
    const TAnalysisResult& r = record.Result;
    auto& cells = row.Cells;
    cells[TitleColumn] = TextCell(r.Input.Title);
    row.Others.assign(r.Input.OtherCells.begin(), r.Input.OtherCells.end());
    // The oxide slots count from 1 and the columns from 0: slot 1 goes to columns 1 and 12, slot
    // 11 to columns 11 and 22.
    for (int i = 1; i <= NumOxides; ++i) {
        cells[WtPctColumns + i - 1] = NumberCell(r.WtPct[i]);
        cells[CatsColumns + i - 1] = NumberCell(r.Cats[i]);
    }
    cells[XAbColumn] = NumberCell(r.Input.XAb);
    JoinWarnings(r.Warnings, row.WarningsText);
    cells[WarningsColumn] = row.WarningsText.empty() ? TResultCell{} : TextCell(row.WarningsText);
    cells[EdTrValidColumn] = BooleanCell(!r.EdTrInvalid);
    cells[EdRiValidColumn] = BooleanCell(!r.EdRiInvalid);
    FillTemperatures(r, &cells[TemperatureColumns]);
    cells[FColumn] = r.EstimateRan ? NumberCell(r.Estimate.F) : TResultCell{};
    FillLimit(record.AtFe3Min, cells[Fe3MinColumn], &cells[TemperatureColumnsAtFe3Min]);
    FillLimit(record.AtFe3Max, cells[Fe3MaxColumn], &cells[TemperatureColumnsAtFe3Max]);
    FillPressures(record, row);
    FillEnvelope(record.Envelope, &cells[EnvelopeColumns]);
    cells.resize(TableColumns(true).size());
    // The draws' cells begin at ResultColumnCount; without draws they are emptied, so a row used
    // again does not show those of an earlier record.
    if (record.Draws)
        FillDraws(*record.Draws, &cells[ResultColumnCount]);
    else
        std::fill(cells.begin() + ResultColumnCount, cells.end(), TResultCell{});
}

} // namespace zelk
