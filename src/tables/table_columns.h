// Which column of a table gives which field of an analysis: the header's names matched onto the
// eleven oxides, X(ab) and the title, or chosen by name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_rows.h"
#include "thermo/oxide_table.h"

namespace zelk {

/// The fields of a table: 1 to 11 are the oxides by oxide number, then X(ab) and the title.
inline constexpr int XAbField = NumOxides + 1;
inline constexpr int TitleField = NumOxides + 2;
inline constexpr int TableFields = TitleField;
/// The column of a field that no column gives (Fe2O3 and the title may have none).
inline constexpr int NoColumn = -1;

/// A column chosen for a field by the user, overriding the rules for that field.
struct TColumnChoice {
    int Field = 0;
    /// The header's text as written (blanks around it aside).
    std::string Column;
};
using TColumnChoices = std::vector<TColumnChoice>;

/// The field that `name` names in a column choice: an oxide by its name, XAb (or X(ab), Xab,
/// X_Ab) or title, in any case; nothing for another name.
std::optional<int> TableFieldNamed(std::string_view name);

/// The field's name in messages: "SiO2", "X(ab)", "title".
std::string TableFieldName(int field);

struct TTableColumns {
    /// By field, the column's index from 0, or NoColumn.
    std::array<int, TableFields + 1> Column{};
};

/// Matches the header row's names onto the fields. A name answers a field when it equals one of
/// the field's spellings without regard to case, once the blanks around it and a unit in
/// parentheses or brackets after it are dropped: an oxide by its name (FeO also as FeOt, FeO*,
/// FeOtot, FeOtotal, FeO(t)), alone or followed by _Amp, _Amph or _Hbl; X(ab) as X(ab), XAb or
/// X_Ab, alone or followed by "_" and any text; the title as title, else the first of sample,
/// sample_id, name, label, comment and analysis that a column answers. `choices` override the
/// rules for their fields. Raises, at the header's line, "Several columns could be X(ab):
/// XAb_mean, XAb_median" for a field that more than one column answers, "No column could be
/// SiO2, MgO" for oxides or X(ab) that none answers (Fe2O3 may have none), and
/// `No column "XAb_med" for X(ab)` for a choice that names no column.
TTableColumns MatchTableColumns(const TTableRow& header, const TColumnChoices& choices);

} // namespace zelk
