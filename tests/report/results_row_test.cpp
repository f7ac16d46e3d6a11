// The cells of a record: which columns hold what, and which stay empty.
#include "report/results_row.h"

#include <gtest/gtest.h>

#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"

namespace zelk {
namespace {

using test::Template5264;

// Checks the cells that FillResultsRow and FillPropagatedCells make from records computed by the
// real analysis, not from made-up results. RecordOf prepares such a record: the oxide table first,
// then the input, the analysis, and last the ferric-iron range. Tests that need a pressure or
// barometers change the input afterwards and run ComputeAnalysis again. Expected numbers are read
// from the same record, so the tests are about placing, kinds and emptiness, not about the
// thermometry.
TAnalysisRecord RecordOf(const std::array<double, 12>& wt, double xab) {
    SetUpOxideTable();
    TAnalysisRecord record;
    record.Result.Input.Title = "amph 5264";
    // Oxides count from 1, so element 0 of the array is a filler that is not read.
    for (int i = 1; i <= NumOxides; ++i)
        record.Result.Input.WtPct[i] = wt[i];
    record.Result.Input.XAb = xab;
    record.Result = ComputeAnalysis(record.Result.Input);
    ComputeFerricIronRange(record);
    return record;
}

// The comparison is exact: the cell must carry the computed double unrounded. A NaN would fail,
// since it equals nothing.
void ExpectNumber(const TResultCell& cell, double value) {
    EXPECT_EQ(cell.Kind, TResultCell::TKind::Number);
    EXPECT_EQ(cell.Number, value);
}

// Looks at the kind alone; what the other fields of an empty cell hold does not matter here.
void ExpectEmpty(const TResultCell& cell) {
    EXPECT_EQ(cell.Kind, TResultCell::TKind::Empty);
}

TEST(FillResultsRow, WorkedExampleInEveryColumn) {
    const TAnalysisRecord record = RecordOf(Template5264, 0.37);
    const TAnalysisResult& r = record.Result;
    TResultsRow row;
    FillResultsRow(record, row);
    const auto& c = row.Cells;
    EXPECT_EQ(c[TitleColumn].Kind, TResultCell::TKind::Text);
    EXPECT_EQ(c[TitleColumn].Text, "amph 5264");
    for (int i = 1; i <= NumOxides; ++i) {
        SCOPED_TRACE(i);
        // The result arrays count from 1 and the columns from 0, hence the - 1: SiO2, i = 1, lies
        // at WtPctColumns itself.
        ExpectNumber(c[WtPctColumns + i - 1], r.WtPct[i]);
        ExpectNumber(c[CatsColumns + i - 1], r.Cats[i]);
    }
    ExpectNumber(c[XAbColumn], 0.37);
    // A warning need not invalidate a thermometer: Si<6.0 is reported, yet both flags are true and
    // the temperatures are filled.
    EXPECT_EQ(c[WarningsColumn].Text, "Si<6.0");
    EXPECT_TRUE(c[EdTrValidColumn].Boolean);
    EXPECT_TRUE(c[EdRiValidColumn].Boolean);
    // k counts the four pressures from 1. For k = 1 the ed-tr column is + 0 and the ed-ri column +
    // 4; for k = 4 they are + 3 and + 7.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ExpectNumber(c[TemperatureColumns + k - 1], r.TEdTr[k]);
        ExpectNumber(c[TemperatureColumns + k + 3], r.TEdRi[k]);
        // ed-ri is flagged at Fe3min, ed-tr at Fe3max.
        ExpectNumber(c[TemperatureColumnsAtFe3Min + k - 1], record.AtFe3Min->TEdTr[k]);
        // Validity is judged anew at each limit: both thermometers hold at the estimate, but each
        // limit empties the four columns of one of them.
        ExpectEmpty(c[TemperatureColumnsAtFe3Min + k + 3]);
        ExpectEmpty(c[TemperatureColumnsAtFe3Max + k - 1]);
        ExpectNumber(c[TemperatureColumnsAtFe3Max + k + 3], record.AtFe3Max->TEdRi[k]);
    }
    ExpectNumber(c[FColumn], r.Estimate.F);
    ExpectNumber(c[Fe3MinColumn], record.AtFe3Min->Cats[Fe3]);
    ExpectNumber(c[Fe3MaxColumn], record.AtFe3Max->Cats[Fe3]);
}

TEST(FillResultsRow, EmptyCells) {
    std::array<double, 12> withFe2O3 = Template5264;
    withFe2O3[Fe2O3] = 2.5;
    // Each row gives the expected warnings text, the two validity flags and whether a ferric-iron
    // estimate was made; the cells that must be empty follow from the last three.
    struct {
        const char* name;
        std::array<double, 12> wt;
        double xab;
        const char* warnings;
        bool edTrValid, edRiValid, estimate;
    } const rows[] = {
        // X(ab) 0.05 flags both thermometers; Fe2O3 given runs no estimate, so no F and no range.
        {"both flagged", Template5264, 0.05, "Si<6.0 xAn>0.9", false, false, true},
        {"ed-ri flagged", Template5264, 0.95, "Si<6.0 xAn<0.1", true, false, true},
        {"no estimate", withFe2O3, 0.37, "XNaM4<0.03 Si<6.0", true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TAnalysisRecord record = RecordOf(row.wt, row.xab);
        // A row that held another analysis is filled whole.
        TResultsRow cells;
        // Leaves numbers in nearly the whole temperature block, so a cell that the second call
        // failed to empty would still show one.
        FillResultsRow(RecordOf(Template5264, 0.37), cells);
        FillResultsRow(record, cells);
        const auto& c = cells.Cells;
        EXPECT_EQ(c[WarningsColumn].Text, row.warnings);
        EXPECT_EQ(c[EdTrValidColumn].Boolean, row.edTrValid);
        EXPECT_EQ(c[EdRiValidColumn].Boolean, row.edRiValid);
        for (int k = 0; k < 4; ++k) {
            // Comparing two truth values checks both directions: empty when flagged, filled when
            // valid.
            EXPECT_EQ(c[TemperatureColumns + k].Kind == TResultCell::TKind::Empty, !row.edTrValid);
            EXPECT_EQ(c[TemperatureColumns + 4 + k].Kind == TResultCell::TKind::Empty,
                      !row.edRiValid);
        }
        EXPECT_EQ(c[FColumn].Kind == TResultCell::TKind::Empty, !row.estimate);
        // The columns from Fe3MinColumn up to PressureColumn hold both limits and the temperatures
        // at them, all of which need an estimate.
        if (!row.estimate)
            for (int i = Fe3MinColumn; i < PressureColumn; ++i)
                ExpectEmpty(c[i]);
    }
}

TEST(FillResultsRow, PressureAndTheChosenBarometers) {
    TAnalysisRecord record = RecordOf(Template5264, 0.37);
    record.Result.Input.Pressure = 5;
    record.Result.Input.Barometers =
        TBarometerSet().set(BarometerIndex(TBarometer::S92)).set(BarometerIndex(TBarometer::AS95));
    // The first analysis knew neither the pressure nor the barometers, so it is run again on the
    // changed input.
    record.Result = ComputeAnalysis(record.Result.Input);
    const TPressureResults& p = record.Result.Pressures;
    TResultsRow row;
    FillResultsRow(record, row);
    const auto& c = row.Cells;
    ExpectNumber(c[PressureColumn], 5);
    // 5 kbar is the second of the fixed pressures 0, 5, 10 and 15, so the temperature at the given
    // pressure must equal element 2 exactly.
    ExpectNumber(c[TemperatureColumnsAtP], record.Result.TEdTr[2]);
    ExpectNumber(c[TemperatureColumnsAtP + 1], record.Result.TEdRi[2]);
    // A warning shared by barometers is written once with their names joined, as in "S92, AS95:",
    // and one that concerns a single thermometer names it in brackets.
    EXPECT_EQ(c[PTWarningsColumn].Text,
              "AS95: P < 0 (ed-ri); AS95: T outside 655–780 °C (ed-ri); S92, AS95: Fe/(Fe+Mg) "
              "outside 0.40–0.65; S92, AS95: X(ab) outside "
              "0.65–0.75");
    const TBarometerResult& s92 = p.Barometers[BarometerIndex(TBarometer::S92)];
    const int s92Columns = BarometerColumns + 3 * BarometerIndex(TBarometer::S92);
    ExpectNumber(c[s92Columns], s92.P);
    ExpectNumber(c[s92Columns + 1], s92.EdTr->T);
    ExpectNumber(c[s92Columns + 2], s92.EdRi->T);
    // Barometers that were not chosen keep their three columns in the row, but empty.
    for (const TBarometer b :
         {TBarometer::HZ86, TBarometer::H87, TBarometer::JR89, TBarometer::M16}) {
        SCOPED_TRACE(std::string(BarometerName(b)));
        for (int k = 0; k < 3; ++k)
            ExpectEmpty(c[BarometerColumns + 3 * BarometerIndex(b) + k]);
    }
    // Edenite-tremolite meets AS95 at no real pressure.
    ExpectEmpty(c[AS95Columns]);
    // AS95 has a pressure and a temperature for each thermometer: offsets 0 and 1 are ed-tr, 2 and
    // 3 ed-ri. The ed-ri pair is written although the warnings above call its pressure negative.
    ExpectEmpty(c[AS95Columns + 1]);
    const TBarometerResult& as95 = p.Barometers[BarometerIndex(TBarometer::AS95)];
    ExpectNumber(c[AS95Columns + 2], as95.EdRi->P);
    ExpectNumber(c[AS95Columns + 3], as95.EdRi->T);
}

TEST(FillResultsRow, NoWarningsLeaveTheCellEmpty) {
    std::array<double, 12> silicaRich = {0,     45.21, 1.35,  10.48, 0.02, 0.00,
                                         14.99, 0.29,  11.89, 11.08, 1.63, 0.52};
    const TAnalysisRecord record = RecordOf(silicaRich, 0.35);
    // The premise of the test: with any warning present, the check of the cell below would mean
    // nothing.
    ASSERT_EQ(record.Result.Warnings, "");
    TResultsRow row;
    FillResultsRow(record, row);
    // An empty warnings string gives an Empty cell, not a Text cell without characters.
    ExpectEmpty(row.Cells[WarningsColumn]);
}

// The draws read their columns from the propagated cells alone: each as the whole row has it,
// whatever the row held before, for records with and without a pressure, flags and barometers.
TEST(FillResultsRow, PropagatedCellsAsTheWholeRowHasThem) {
    TAnalysisRecord atP = RecordOf(Template5264, 0.37);
    atP.Result.Input.Pressure = 5;
    atP.Result.Input.Barometers.set();
    atP.Result = ComputeAnalysis(atP.Result.Input);
    // The order matters, since each row is first filled from the next record: the one with X(ab)
    // 0.05, whose temperatures are flagged, starts from atP, so its empty cells must replace
    // numbers.
    const std::vector<TAnalysisRecord> records = {RecordOf(Template5264, 0.37),
                                                  RecordOf(Template5264, 0.05), atP};
    for (std::size_t i = 0; i < records.size(); ++i) {
        TResultsRow whole, propagated;
        FillResultsRow(records[i], whole);
        // A row that held another analysis, as a draw's does.
        FillResultsRow(records[(i + 1) % records.size()], propagated);
        FillPropagatedCells(records[i], propagated);
        // Only the propagated columns are compared; the others may still hold the neighbour's
        // values.
        for (const int column : PropagatedColumns()) {
            SCOPED_TRACE(ResultColumns[column].Name);
            const TResultCell &w = whole.Cells[column], &p = propagated.Cells[column];
            EXPECT_EQ(p.Kind, w.Kind);
            // Compared for empty cells too, so a number left behind in an emptied cell is caught
            // as well.
            EXPECT_EQ(p.Number, w.Number);
        }
    }
}

// Outputs that type a column as a whole (the Python module's arrays) trust the list's kind, so a
// cell of another kind would be lost there: every cell agrees with its column, or is empty.
TEST(FillResultsRow, EveryCellIsOfItsColumnsKind) {
    std::array<double, 12> withFe2O3 = Template5264;
    withFe2O3[Fe2O3] = 2.5;
    // The usual case, both thermometers flagged, and no estimate: between them, temperature and
    // range columns are seen both filled and empty.
    for (const TAnalysisRecord& record :
         {RecordOf(Template5264, 0.37), RecordOf(Template5264, 0.05), RecordOf(withFe2O3, 0.37)}) {
        TResultsRow row;
        FillResultsRow(record, row);
        for (int i = 0; i < ResultColumnCount; ++i) {
            SCOPED_TRACE(ResultColumns[i].Name);
            const TResultCell::TKind kind = row.Cells[i].Kind;
            switch (ResultColumns[i].Kind) {
            case TResultKind::Number:
                EXPECT_TRUE(kind == TResultCell::TKind::Number ||
                            kind == TResultCell::TKind::Empty);
                break;
            case TResultKind::Flag:
                // A flag has no empty form: unlike numbers and texts, it must be there in each
                // row.
                EXPECT_EQ(kind, TResultCell::TKind::Boolean);
                break;
            case TResultKind::Text:
                EXPECT_TRUE(kind == TResultCell::TKind::Text || kind == TResultCell::TKind::Empty);
                break;
            }
        }
    }
}

} // namespace
} // namespace zelk
