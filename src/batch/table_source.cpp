#include "batch/table_source.h"

#include <algorithm>
#include <utility>

#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"
#include "report/results_columns.h"
#include "tables/table_cells.h"
#include "tables/table_text.h"
#include "uncertainty/sigmas.h"

namespace zelk {

TTableSource::TTableSource(TTableRowReader& rows, TColumnChoices choices, TSkippedRows* skipped)
    : Rows(rows), Choices(std::move(choices)), Told(skipped) {}

TTableSource::TTableSource(std::unique_ptr<TTableRowReader> rows, TColumnChoices choices,
                           TSkippedRows* skipped)
    : OwnRows(std::move(rows)), Rows(*OwnRows), Choices(std::move(choices)), Told(skipped) {}

bool TTableSource::IsEmptyRow(const TTableRow& row) {
    return std::all_of(row.Cells.begin(), row.Cells.end(), IsEmptyCell);
}

// A table without a header row is refused as one whose header names no column.
void TTableSource::ReadHeader() {
    HeaderRead = true;
    TTableRow best;
    int bestFound = -1;
    bool bestBelow = false;
    for (int looked = 0; looked < HeaderSearchRows && Rows.NextRow(Row);) {
        if (IsEmptyRow(Row))
            continue;
        if (IsHeaderRow(Row, Choices)) {
            std::swap(Header, Row);
            break;
        }
        const int found = NeededFieldsFound(Row, Choices);
        if (found > bestFound) {
            // Only a row that names some field is worth naming.
            bestFound = found;
            bestBelow = looked > 0 && found > 0;
            best = Row;
        }
        ++looked;
    }
    // Without any field named, the first row that is not empty stands for the header.
    const bool found = !Header.Cells.empty();
    if (!found)
        Header = std::move(best);
    try {
        Matched = MatchTableColumns(Header, Choices);
    } catch (ZelkError& e) {
        RefuseHeader(e, Header, !found && bestBelow);
    }
    FindOtherColumns();
}

// A column without a name carries nothing anyone could find again.
void TTableSource::FindOtherColumns() {
    for (int c = 0; c < static_cast<int>(Header.Cells.size()); ++c) {
        const std::string_view name = WithoutBlanks(Header.Cells[c].Text);
        if (name.empty() ||
            std::find(Matched.Column.begin(), Matched.Column.end(), c) != Matched.Column.end())
            continue;
        const bool taken =
            std::any_of(ResultColumns.begin(), ResultColumns.end(),
                        [name](const TResultColumn& column) { return column.Name == name; }) ||
            std::find(OtherNames.begin(), OtherNames.end(), name) != OtherNames.end();
        Others.push_back(c);
        OtherNames.push_back((taken ? "input:" : "") + std::string(name));
    }
}

void TTableSource::RefuseHeader(ZelkError& e, const TTableRow& header, bool below) {
    // A workbook's header is found at its first cell that holds anything.
    const auto first = std::find_if_not(header.Cells.begin(), header.Cells.end(), IsEmptyCell);
    if (first != header.Cells.end())
        e.Cell = Rows.CellPlace(header, static_cast<std::size_t>(first - header.Cells.begin()));
    auto* refusal = dynamic_cast<TableHeaderError*>(&e);
    if (refusal == nullptr)
        throw;
    refusal->Sheets = Rows.SheetNames();
    refusal->Sheet = Rows.SheetName();
    refusal->NoHeaderRow = NeededFieldsFound(header, Choices) == 0;
    if (below)
        throw TableHeaderError(*refusal, std::string(refusal->what()) + " (row " +
                                             std::to_string(header.SheetRow) +
                                             ", the row that names most fields)");
    throw;
}

bool TTableSource::HoldsNoValues(const TTableRow& row) const {
    for (int field = 1; field <= XAbField; ++field) {
        const int column = Matched.Column[field];
        if (column != NoColumn && static_cast<std::size_t>(column) < row.Cells.size() &&
            !IsEmptyCell(row.Cells[column]))
            return false;
    }
    return true;
}

bool TTableSource::ReadNext(TAnalysisInput& input) {
    if (!HeaderRead)
        ReadHeader();
    for (;;) {
        if (!Rows.NextRow(Row))
            return false;
        if (!HoldsNoValues(Row))
            break;
        if (IsEmptyRow(Row))
            continue;
        if (SkippedRows.First.size() < TSkippedRows::Shown)
            SkippedRows.First.push_back(Row.SheetRow);
        ++SkippedRows.Count;
        if (Told != nullptr)
            *Told = SkippedRows;
    }
    ReadRow(input);
    return true;
}

// A σ cell reads as an oxide's does (a below-detection mark as 0); an empty one gives none, and
// a negative one is refused, at its cell. The pressure's σ goes into kbar as the pressure does,
// after the oxides' and X(ab)'s.
void TTableSource::ReadSigmas(TAnalysisInput& input, bool decimalComma) const {
    for (int field = 1; field <= PressureField; ++field) {
        const int column = Matched.Uncertainty[field];
        if (column == NoColumn)
            continue;
        const TTableCell& cell = Row.Cells[static_cast<std::size_t>(column)];
        if (IsEmptyCell(cell))
            continue;
        try {
            double sigma = OxideCellValue(cell, decimalComma);
            if (!(sigma >= 0))
                throw InOutError(InvalidNumericInputText);
            if (Matched.UncertaintyIsTwoSigma[field])
                sigma /= 2;
            if (field == PressureField)
                input.Sigma[PressureSlot] = PressureInKbar(sigma, Matched.PressureUncertaintyUnit);
            else
                input.Sigma[std::size_t(field)] = sigma;
        } catch (ZelkError& e) {
            e.Line = Row.Line;
            e.Cell = Rows.CellPlace(Row, static_cast<std::size_t>(column));
            e.HasOffending = true;
            e.Offending = cell.Text;
            e.HasColumn = true;
            e.Column = Header.Cells[column].Text;
            throw;
        }
    }
}

// A cell beyond the header's last column most likely means that a cell before it split in
// two (a decimal comma in a comma-separated row): every value after it would be read from
// its neighbour's column. Empty cells there are what spreadsheets add, and harmless.
void TTableSource::CheckRowLength() const {
    const char* text = nullptr;
    std::size_t column = 0;
    if (Row.Cells.size() < Header.Cells.size()) {
        text = ShortRowText;
    } else {
        const auto beyond = std::find_if_not(
            Row.Cells.begin() + std::ptrdiff_t(Header.Cells.size()), Row.Cells.end(), IsEmptyCell);
        if (beyond == Row.Cells.end())
            return;
        text = LongRowText;
        column = static_cast<std::size_t>(beyond - Row.Cells.begin());
    }
    InOutError error(text);
    error.Line = Row.Line;
    if (text == LongRowText)
        error.Cell = Rows.CellPlace(Row, column);
    throw error;
}

void TTableSource::ReadRow(TAnalysisInput& input) {
    CheckRowLength();
    const bool decimalComma = Rows.DecimalComma();
    int field = 0;
    try {
        for (field = 1; field <= NumOxides; ++field) {
            const int column = Matched.Column[field];
            input.WtPct[field] =
                column == NoColumn ? 0 : OxideCellValue(Row.Cells[column], decimalComma);
        }
        field = XAbField;
        input.XAb = XAbFractionOfCell(Row.Cells[Matched.Column[XAbField]], decimalComma);
        field = TitleField;
        const int titleColumn = Matched.Column[TitleField];
        if (titleColumn == NoColumn)
            input.Title = "row " + std::to_string(Row.SheetRow);
        else
            input.Title = TitleOfCell(Row.Cells[titleColumn]);
        field = PressureField;
        const int pressureColumn = Matched.Column[PressureField];
        input.Pressure.reset();
        if (pressureColumn != NoColumn)
            if (const auto P = PressureCellValue(Row.Cells[pressureColumn], decimalComma))
                input.Pressure = PressureInKbar(*P, Matched.PressureUnit);
    } catch (ZelkError& e) {
        const int column = Matched.Column[field];
        e.Line = Row.Line;
        e.Cell = Rows.CellPlace(Row, static_cast<std::size_t>(column));
        e.HasColumn = true;
        e.Column = ShownText(Header.Cells[column].Text);
        throw;
    }
    input.Sigma = {};
    if (WithSigmas)
        ReadSigmas(input, decimalComma);
    input.TitleLine = Row.Line;
    input.OtherCells.resize(Others.size());
    for (std::size_t i = 0; i < Others.size(); ++i)
        input.OtherCells[i] = Row.Cells[static_cast<std::size_t>(Others[i])].Text;
}

} // namespace zelk
