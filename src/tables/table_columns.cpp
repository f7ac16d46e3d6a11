#include "tables/table_columns.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/error_texts.h"
#include "core/shown_text.h"
#include "core/zelk_error.h"
#include "tables/table_text.h"

namespace zelk {

namespace {

// By oxide number, as a header writes them.
constexpr std::string_view OxideNames[NumOxides + 1] = {
    "", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O"};
constexpr std::string_view TotalIronNames[] = {"FeOt", "FeO*", "FeOtot", "FeOtotal", "FeO(t)"};
constexpr std::string_view AmphiboleSuffixes[] = {"_Amp", "_Amph", "_Hbl"};
constexpr std::string_view XAbNames[] = {"X(ab)", "XAb", "X_Ab"};
// In the order of preference: the first that a column answers is the title.
constexpr std::string_view TitleNames[] = {"title", "sample",  "sample_id", "name",
                                           "label", "comment", "analysis"};

constexpr std::string_view PressureNames[] = {"P", "Pressure"};
struct TUnitName {
    std::string_view Name;
    TPressureUnit Unit;
};
constexpr TUnitName PressureUnits[] = {{"kbar", TPressureUnit::Kbar},
                                       {"GPa", TPressureUnit::GPa},
                                       {"MPa", TPressureUnit::MPa},
                                       {"bar", TPressureUnit::Bar}};

bool StartsWithLetters(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SameLetters(text.substr(0, start.size()), start);
}

// Units written after a blank or "_" rather than in brackets.
constexpr std::string_view PlainUnits[] = {"wt%", "wt.%", "wt. %", "wt %"};
// The endings of a field's uncertainty, after a blank, "_" or "-"; those of two standard
// deviations first.
constexpr std::string_view TwoSigmaEndings[] = {"2s", "2sd", "2sigma"};
constexpr std::string_view OneSigmaEndings[] = {"sd",  "1sd",   "1s",    "sigma", "1sigma",
                                                "err", "error", "stdev", "std",   "unc"};

bool IsSeparator(char c) {
    return c == ' ' || c == '_' || c == '-';
}

bool IsOneOf(std::string_view text, std::span<const std::string_view> spellings) {
    return std::any_of(spellings.begin(), spellings.end(),
                       [text](std::string_view s) { return SameLetters(text, s); });
}

/// The name without a unit at its end ("SiO2 (wt%)", "SiO2 [wt%]", "SiO2 wt.%", "SiO2_wt%"),
/// or nothing when it has none. The name is tried with and without it, so that X(ab) and FeO(t)
/// stay names.
std::optional<std::string_view> WithoutUnit(std::string_view name) {
    for (const std::string_view unit : PlainUnits) {
        if (name.size() <= unit.size() + 1)
            continue;
        const std::size_t at = name.size() - unit.size();
        if (SameLetters(name.substr(at), unit) && (name[at - 1] == ' ' || name[at - 1] == '_'))
            return WithoutBlanks(name.substr(0, at - 1));
    }
    if (name.empty() || (name.back() != ')' && name.back() != ']'))
        return std::nullopt;
    const std::size_t open = name.rfind(name.back() == ')' ? '(' : '[');
    if (open == std::string_view::npos || open == 0)
        return std::nullopt;
    return WithoutBlanks(name.substr(0, open));
}

/// A name read as an uncertainty: the field's name it stands for, and whether it gives two
/// standard deviations.
struct TUncertaintyName {
    std::string Base;
    bool TwoSigma = false;
};

/// Whether `word` is an uncertainty ending, and of which kind.
std::optional<bool> UncertaintyWord(std::string_view word) {
    if (IsOneOf(word, TwoSigmaEndings))
        return true;
    if (IsOneOf(word, OneSigmaEndings))
        return false;
    return std::nullopt;
}

/// The name read as an uncertainty, its ending last ("XAb_plag_sd") or before a last word
/// ("SiO2_sd_Amp", read as the uncertainty of "SiO2_Amp"); nothing for another name.
std::optional<TUncertaintyName> UncertaintyNameOf(std::string_view name) {
    const std::size_t last = name.find_last_of(" _-");
    if (last == std::string_view::npos || last == 0)
        return std::nullopt;
    if (const auto twoSigma = UncertaintyWord(name.substr(last + 1)))
        return TUncertaintyName{std::string(WithoutBlanks(name.substr(0, last))), *twoSigma};
    const std::string_view head = name.substr(0, last);
    const std::size_t before = head.find_last_of(" _-");
    if (before == std::string_view::npos || before == 0 || !IsSeparator(name[last]))
        return std::nullopt;
    if (const auto twoSigma = UncertaintyWord(head.substr(before + 1)))
        return TUncertaintyName{std::string(head.substr(0, before)) + "_" +
                                    std::string(name.substr(last + 1)),
                                *twoSigma};
    return std::nullopt;
}

bool IsOxideSpelling(std::string_view name, std::string_view spelling) {
    if (SameLetters(name, spelling))
        return true;
    if (!StartsWithLetters(name, spelling))
        return false;
    const std::string_view suffix = name.substr(spelling.size());
    return std::any_of(std::begin(AmphiboleSuffixes), std::end(AmphiboleSuffixes),
                       [suffix](std::string_view s) { return SameLetters(suffix, s); });
}

bool NamesOxide(std::string_view name, int oxide) {
    if (IsOxideSpelling(name, OxideNames[oxide]))
        return true;
    return oxide == FeO &&
           std::any_of(std::begin(TotalIronNames), std::end(TotalIronNames),
                       [name](std::string_view s) { return IsOxideSpelling(name, s); });
}

bool NamesXAb(std::string_view name) {
    return std::any_of(std::begin(XAbNames), std::end(XAbNames), [name](std::string_view s) {
        return StartsWithLetters(name, s) && (name.size() == s.size() || name[s.size()] == '_');
    });
}

std::optional<TPressureUnit> UnitNamed(std::string_view name) {
    for (const TUnitName& unit : PressureUnits)
        if (SameLetters(WithoutBlanks(name), unit.Name))
            return unit.Unit;
    return std::nullopt;
}

/// A name split into what it names and its unit: "P (GPa)" and "P_GPa" into "P" and GPa; a
/// name without a unit it knows is all name, in kbar.
std::pair<std::string_view, TPressureUnit> PressureNameAndUnit(std::string_view name) {
    name = WithoutBlanks(name);
    std::size_t cut = std::string_view::npos;
    std::string_view unit;
    if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
        cut = name.rfind(name.back() == ')' ? '(' : '[');
        if (cut != std::string_view::npos)
            unit = name.substr(cut + 1, name.size() - cut - 2);
    } else if ((cut = name.rfind('_')) != std::string_view::npos) {
        unit = name.substr(cut + 1);
    }
    if (cut != std::string_view::npos && cut > 0)
        if (const std::optional<TPressureUnit> known = UnitNamed(unit))
            return {WithoutBlanks(name.substr(0, cut)), *known};
    return {name, TPressureUnit::Kbar};
}

bool NamesPressure(std::string_view name) {
    const std::string_view bare = PressureNameAndUnit(name).first;
    return std::any_of(std::begin(PressureNames), std::end(PressureNames),
                       [bare](std::string_view s) { return SameLetters(bare, s); });
}

/// The rank of the name among the title's spellings, or nothing.
std::optional<std::size_t> TitleRank(std::string_view name) {
    for (std::size_t rank = 0; rank < std::size(TitleNames); ++rank)
        if (SameLetters(name, TitleNames[rank]))
            return rank;
    return std::nullopt;
}

/// Whether the name, blanks around it dropped, answers the field, with its unit or without.
template <typename Test> bool AnswersBare(std::string_view name, Test&& test) {
    if (test(name))
        return true;
    const std::optional<std::string_view> bare = WithoutUnit(name);
    return bare && test(*bare);
}

/// The name's uncertainty reading, its unit dropped first when it has one.
std::optional<TUncertaintyName> UncertaintyOf(std::string_view text) {
    const std::string_view name = WithoutBlanks(text);
    if (const std::optional<std::string_view> bare = WithoutUnit(name))
        if (auto reading = UncertaintyNameOf(*bare))
            return reading;
    return UncertaintyNameOf(name);
}

/// Whether the header name `text` answers the field, with its unit or without. An uncertainty
/// answers no field, even when its name would ("XAb_plag_sd" for X(ab)).
template <typename Test> bool Answers(std::string_view text, Test&& test) {
    if (UncertaintyOf(text))
        return false;
    return AnswersBare(WithoutBlanks(text), test);
}

/// Whether the name answers the oxide, X(ab) or pressure field, by the rules.
bool AnswersValueField(std::string_view text, int field) {
    if (field == PressureField) // its unit is part of its name
        return !UncertaintyOf(text) && NamesPressure(text);
    return field == XAbField
               ? Answers(text, NamesXAb)
               : Answers(text, [field](std::string_view name) { return NamesOxide(name, field); });
}

std::string Listed(const TTableRow& header, const std::vector<int>& columns) {
    std::vector<std::string> names;
    for (const int column : columns)
        names.push_back(header.Cells[column].Text);
    return ShownList(names);
}

[[noreturn]] void RefuseHeader(TableHeaderError error, const TTableRow& header) {
    error.Line = header.Line;
    for (const TTableCell& cell : header.Cells)
        if (!WithoutBlanks(cell.Text).empty())
            error.Columns.push_back(cell.Text);
    throw error;
}

std::vector<std::string> NamesOf(const TTableRow& header, const std::vector<int>& columns) {
    std::vector<std::string> names;
    for (const int column : columns)
        names.push_back(header.Cells[column].Text);
    return names;
}

/// The columns that answer the field by the rules, in the header's order.
std::vector<int> Candidates(const TTableRow& header, int field) {
    std::vector<int> columns;
    const int count = static_cast<int>(header.Cells.size());
    if (field == TitleField) {
        std::optional<std::size_t> best;
        for (int c = 0; c < count; ++c) {
            std::optional<std::size_t> rank;
            Answers(header.Cells[c].Text, [&rank](std::string_view name) {
                rank = TitleRank(name);
                return rank.has_value();
            });
            if (!rank || (best && *rank > *best))
                continue;
            if (!best || *rank < *best)
                columns.clear();
            best = rank;
            columns.push_back(c);
        }
        return columns;
    }
    for (int c = 0; c < count; ++c)
        if (AnswersValueField(header.Cells[c].Text, field))
            columns.push_back(c);
    return columns;
}

/// The columns whose text is the chosen one.
std::vector<int> ChosenColumns(const TTableRow& header, const TColumnChoice& choice) {
    std::vector<int> columns;
    for (int c = 0; c < static_cast<int>(header.Cells.size()); ++c)
        if (WithoutBlanks(header.Cells[c].Text) == WithoutBlanks(choice.Column))
            columns.push_back(c);
    if (columns.empty()) {
        TableHeaderError error(NoChosenColumnText + ("\"" + ShownText(choice.Column) + "\" for ") +
                               TableFieldName(choice.Field));
        error.Fields.push_back({choice.Field, {}});
        error.ChoiceNotFound = true;
        RefuseHeader(std::move(error), header);
    }
    return columns;
}

/// The last choice for the field, as the last of repeated options holds; null for none.
const TColumnChoice* ChoiceFor(const TColumnChoices& choices, int field) {
    const auto chosen = std::find_if(choices.rbegin(), choices.rend(),
                                     [field](const TColumnChoice& c) { return c.Field == field; });
    return chosen != choices.rend() ? &*chosen : nullptr;
}

bool IsNeededField(int field) {
    return field != Fe2O3 && field != TitleField && field != PressureField;
}

/// The unit a name gives in parentheses, brackets or after "_" ("P (GPa)", "P_kbar"); nothing
/// for a name without one.
std::optional<TPressureUnit> NamedPressureUnit(std::string_view name) {
    const auto [bare, unit] = PressureNameAndUnit(name);
    return bare.size() == WithoutBlanks(name).size() ? std::nullopt : std::optional(unit);
}

/// The unit of a pressure's uncertainty column: the one its name gives ("P (kbar) 2s",
/// "P_sd (GPa)"), else the pressure column's.
TPressureUnit PressureUncertaintyUnit(std::string_view name, std::string_view base,
                                      TPressureUnit pressureUnit) {
    if (const auto unit = NamedPressureUnit(base))
        return *unit;
    return NamedPressureUnit(name).value_or(pressureUnit);
}

/// Whether an uncertainty's base names the field's own column, as a user may have chosen it
/// under any name ("Pexp_sd" beside "Pexp (GPa)"): a pressure's names compared without their
/// units.
bool NamesOwnColumn(const TTableRow& header, int field, int column, std::string_view base) {
    if (column == NoColumn)
        return false;
    const std::string_view name = WithoutBlanks(header.Cells[column].Text);
    if (field != PressureField)
        return SameLetters(WithoutBlanks(base), name);
    return SameLetters(PressureNameAndUnit(base).first, PressureNameAndUnit(name).first);
}

/// The first column that is the field's uncertainty, and whether it gives two sigma.
void FindUncertainty(const TTableRow& header, int field, TTableColumns& matched) {
    matched.Uncertainty[field] = NoColumn;
    matched.UncertaintyIsTwoSigma[field] = false;
    if (field == TitleField)
        return;
    for (int c = 0; c < static_cast<int>(header.Cells.size()); ++c) {
        const std::optional<TUncertaintyName> reading = UncertaintyOf(header.Cells[c].Text);
        if (!reading || c == matched.Column[field])
            continue;
        const bool answers = field == PressureField ? NamesPressure(reading->Base)
                             : field == XAbField
                                 ? AnswersBare(reading->Base, NamesXAb)
                                 : AnswersBare(reading->Base, [field](std::string_view name) {
                                       return NamesOxide(name, field);
                                   });
        if (answers || NamesOwnColumn(header, field, matched.Column[field], reading->Base)) {
            matched.Uncertainty[field] = c;
            matched.UncertaintyIsTwoSigma[field] = reading->TwoSigma;
            if (field == PressureField)
                matched.PressureUncertaintyUnit = PressureUncertaintyUnit(
                    header.Cells[c].Text, reading->Base, matched.PressureUnit);
            return;
        }
    }
}

} // namespace

std::optional<int> TableFieldNamed(std::string_view name) {
    for (int oxide = 1; oxide <= NumOxides; ++oxide)
        if (SameLetters(name, OxideNames[oxide]))
            return oxide;
    if (std::any_of(std::begin(XAbNames), std::end(XAbNames),
                    [name](std::string_view s) { return SameLetters(name, s); }))
        return XAbField;
    if (SameLetters(name, "title"))
        return TitleField;
    if (SameLetters(name, "P"))
        return PressureField;
    return std::nullopt;
}

double PressureInKbar(double value, TPressureUnit unit) {
    switch (unit) {
    case TPressureUnit::GPa:
        return value * 10;
    case TPressureUnit::MPa:
        return value / 100;
    case TPressureUnit::Bar:
        return value / 1000;
    case TPressureUnit::Kbar:
        break;
    }
    return value;
}

std::string TableFieldName(int field) {
    if (field == XAbField)
        return "X(ab)";
    if (field == TitleField)
        return "title";
    if (field == PressureField)
        return "P";
    return std::string(OxideNames[field]);
}

int NeededFieldsFound(const TTableRow& row, const TColumnChoices& choices) {
    int found = 0;
    for (int field = 1; field <= TableFields; ++field) {
        if (!IsNeededField(field))
            continue;
        const TColumnChoice* chosen = ChoiceFor(choices, field);
        const bool answered =
            chosen
                ? std::any_of(row.Cells.begin(), row.Cells.end(),
                              [chosen](const TTableCell& cell) {
                                  return WithoutBlanks(cell.Text) == WithoutBlanks(chosen->Column);
                              })
                : std::any_of(row.Cells.begin(), row.Cells.end(), [field](const TTableCell& cell) {
                      return AnswersValueField(cell.Text, field);
                  });
        found += answered ? 1 : 0;
    }
    return found;
}

bool IsHeaderRow(const TTableRow& row, const TColumnChoices& choices) {
    int needed = 0;
    for (int field = 1; field <= TableFields; ++field)
        needed += IsNeededField(field) ? 1 : 0;
    return NeededFieldsFound(row, choices) == needed;
}

// Every unresolved field is gathered before the refusal, so that a window can offer a choice
// for each at once; the text names the first ambiguous field, else every missing one.
TTableColumns MatchTableColumns(const TTableRow& header, const TColumnChoices& choices) {
    TTableColumns matched;
    std::string several, missing;
    std::vector<TUnresolvedField> unresolved;
    for (int field = 1; field <= TableFields; ++field) {
        const TColumnChoice* chosen = ChoiceFor(choices, field);
        const std::vector<int> columns =
            chosen ? ChosenColumns(header, *chosen) : Candidates(header, field);
        if (columns.size() > 1) {
            if (several.empty())
                several =
                    SeveralColumnsText + TableFieldName(field) + ": " + Listed(header, columns);
            unresolved.push_back({field, NamesOf(header, columns)});
        }
        matched.Column[field] = columns.size() == 1 ? columns.front() : NoColumn;
        if (columns.empty() && IsNeededField(field)) {
            missing += (missing.empty() ? "" : ", ") + TableFieldName(field);
            unresolved.push_back({field, {}});
        }
    }
    if (!unresolved.empty()) {
        TableHeaderError error(!several.empty() ? several : NoColumnText + missing);
        error.Fields = std::move(unresolved);
        RefuseHeader(std::move(error), header);
    }
    if (matched.Column[PressureField] != NoColumn)
        matched.PressureUnit =
            PressureNameAndUnit(header.Cells[matched.Column[PressureField]].Text).second;
    matched.PressureUncertaintyUnit = matched.PressureUnit;
    for (int field = 1; field <= TableFields; ++field)
        FindUncertainty(header, field, matched);
    return matched;
}

} // namespace zelk
