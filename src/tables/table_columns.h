// Which column of a table gives which field of an analysis: the header's names matched onto the
// eleven oxides, X(ab) and the title, or chosen by name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/zelk_error.h"
#include "tables/table_rows.h"
#include "thermo/oxide_table.h"

namespace zelk {

/// The fields of a table: 1 to 11 are the oxides by oxide number, then X(ab), the title and the
/// pressure.
inline constexpr int XAbField = NumOxides + 1;
inline constexpr int TitleField = NumOxides + 2;
inline constexpr int PressureField = NumOxides + 3;
inline constexpr int TableFields = PressureField;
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
/// X_Ab), title or P, in any case; nothing for another name.
std::optional<int> TableFieldNamed(std::string_view name);

/// The field's name in messages: "SiO2", "X(ab)", "title", "P".
std::string TableFieldName(int field);

/// The units a pressure column may be written in.
enum class TPressureUnit { Kbar, GPa, MPa, Bar };

/// A pressure in `unit` in kbar: GPa times 10, MPa divided by 100, bar by 1000.
double PressureInKbar(double value, TPressureUnit unit);

struct TTableColumns {
    /// By field, the column's index from 0, or NoColumn.
    std::array<int, TableFields + 1> Column{};
    /// The unit of the pressure column, as its name gives it.
    TPressureUnit PressureUnit = TPressureUnit::Kbar;
    /// By field, the column of its uncertainty (`SiO2_sd`, `XAb_plag_2s`), or NoColumn: the
    /// first column whose name is the field's with an uncertainty ending. Never a Column.
    std::array<int, TableFields + 1> Uncertainty{};
    /// By field, whether its Uncertainty gives two standard deviations (an ending `_2s` or
    /// `_2sd`); one standard deviation otherwise.
    std::array<bool, TableFields + 1> UncertaintyIsTwoSigma{};
    /// The unit of the pressure's Uncertainty: the one its name gives, else PressureUnit.
    TPressureUnit PressureUncertaintyUnit = TPressureUnit::Kbar;
};

/// One field that a header leaves unresolved, with the columns that could be it.
struct TUnresolvedField {
    int Field = 0;
    /// The header's names that answer the field, in the header's order; empty when none does.
    std::vector<std::string> Candidates;
};

/// A refusal of a table's header: the fields it leaves unresolved and what could resolve
/// them, for a runner to say how to choose and for a window to offer the choice.
class TableHeaderError : public InOutError {
public:
    using InOutError::InOutError;
    /// The same refusal with another text.
    TableHeaderError(const TableHeaderError& other, const std::string& text)
        : TableHeaderError(other) {
        static_cast<std::runtime_error&>(*this) = std::runtime_error(text);
    }
    std::vector<TUnresolvedField> Fields;
    /// The names of the row taken as the header, in its order, empty cells left out.
    std::vector<std::string> Columns;
    /// The workbook's sheets in its order, and the sheet read; empty for a text table.
    std::vector<std::string> Sheets;
    std::string Sheet;
    /// Whether no row of the table names any field: a sheet without a header row.
    bool NoHeaderRow = false;
    /// Whether a column chosen by name is not there, rather than the rules unresolved.
    bool ChoiceNotFound = false;
};

/// How many rows, not counting empty ones, a table's header may stand below the top.
inline constexpr int HeaderSearchRows = 20;

/// How many of the fields a header must have (the oxides but Fe2O3, and X(ab)) find a column
/// in `row`, by the rules or by `choices`.
int NeededFieldsFound(const TTableRow& row, const TColumnChoices& choices);
/// Whether every field a header must have finds a column in `row`.
bool IsHeaderRow(const TTableRow& row, const TColumnChoices& choices);

/// Matches the header row's names onto the fields. A name answers a field when it equals one of
/// the field's spellings without regard to case, once the blanks around it and a unit after it
/// are dropped (in parentheses or brackets, or wt% and its spellings after a blank or "_"):
/// an oxide by its name (FeO also as FeOt, FeO*,
/// FeOtot, FeOtotal, FeO(t)), alone or followed by _Amp, _Amph or _Hbl; X(ab) as X(ab), XAb or
/// X_Ab, alone or followed by "_" and any text; the title as title, else the first of sample,
/// sample_id, name, label, comment and analysis that a column answers; the pressure as P or
/// Pressure, alone (in kbar) or with a unit kbar, GPa, MPa or bar in parentheses, in brackets or
/// after "_" (P_kbar, P (GPa)), a chosen pressure column's unit read from its name the same way
/// (kbar when it names none). A name that is a field's
/// followed by an uncertainty ending (_sd, _1sd, _1s, _2s, _2sd, _sigma, _1sigma, _err, _error,
/// _stdev, _std or _unc, after a blank, "_" or "-", before or after a phase suffix) answers
/// none: it is the field's Uncertainty, as is the field's own column's name (a chosen one's,
/// a pressure's without its unit) with such an ending. A pressure's Uncertainty is in the unit
/// its own name gives, else in the pressure column's. `choices` override the rules for their
/// fields. Raises
/// TableHeaderError, at the header's line, "Several columns could be X(ab):
/// XAb_mean, XAb_median" for a field that more than one column answers, "No column could be
/// SiO2, MgO" for oxides or X(ab) that none answers (Fe2O3, the title and P may have none), and
/// `No column "XAb_med" for X(ab)` for a choice that names no column.
TTableColumns MatchTableColumns(const TTableRow& header, const TColumnChoices& choices);

} // namespace zelk
