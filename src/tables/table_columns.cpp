#include "tables/table_columns.h"

#include <algorithm>

#include "tables/table_text.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

namespace {

// By oxide number, as a header writes them.
constexpr std::string_view OxideNames[NumOxides + 1] = {
    "", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O"};
constexpr std::string_view TotalIronNames[] = {"FeOt", "FeO*", "FeOtot", "FeOtotal", "FeO(t)"};
constexpr std::string_view AmphiboleSuffixes[] = {"_Amp", "_Amph", "_Hbl"};
constexpr std::string_view XAbNames[] = {"X(ab)", "XAb", "X_Ab"};
// In the order of preference: the first that a column answers is the title.
constexpr std::string_view TitleNames[] = {"title", "sample", "sample_id", "name",
                                           "label", "comment", "analysis"};

bool StartsWithLetters(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SameLetters(text.substr(0, start.size()), start);
}

/// The name without a unit in parentheses or brackets at its end ("SiO2 (wt%)"), or nothing when
/// it has none. The name is tried with and without it, so that X(ab) and FeO(t) stay names.
std::optional<std::string_view> WithoutUnit(std::string_view name) {
    if (name.empty() || (name.back() != ')' && name.back() != ']'))
        return std::nullopt;
    const std::size_t open = name.rfind(name.back() == ')' ? '(' : '[');
    if (open == std::string_view::npos || open == 0)
        return std::nullopt;
    return WithoutBlanks(name.substr(0, open));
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

/// The rank of the name among the title's spellings, or nothing.
std::optional<std::size_t> TitleRank(std::string_view name) {
    for (std::size_t rank = 0; rank < std::size(TitleNames); ++rank)
        if (SameLetters(name, TitleNames[rank]))
            return rank;
    return std::nullopt;
}

/// Whether the header name `text` answers the field, with its unit or without.
template <typename Test> bool Answers(std::string_view text, Test&& test) {
    const std::string_view name = WithoutBlanks(text);
    if (test(name))
        return true;
    const std::optional<std::string_view> bare = WithoutUnit(name);
    return bare && test(*bare);
}

std::string Listed(const TTableRow& header, const std::vector<int>& columns) {
    std::string list;
    for (const int column : columns)
        list += (list.empty() ? "" : ", ") + header.Cells[column].Text;
    return list;
}

[[noreturn]] void RefuseHeader(const std::string& text, const TTableRow& header) {
    InOutError error(text);
    error.Line = header.Line;
    throw error;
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
    for (int c = 0; c < count; ++c) {
        const bool answers =
            field == XAbField
                ? Answers(header.Cells[c].Text, NamesXAb)
                : Answers(header.Cells[c].Text,
                          [field](std::string_view name) { return NamesOxide(name, field); });
        if (answers)
            columns.push_back(c);
    }
    return columns;
}

/// The columns whose text is the chosen one.
std::vector<int> ChosenColumns(const TTableRow& header, const TColumnChoice& choice) {
    std::vector<int> columns;
    for (int c = 0; c < static_cast<int>(header.Cells.size()); ++c)
        if (WithoutBlanks(header.Cells[c].Text) == WithoutBlanks(choice.Column))
            columns.push_back(c);
    if (columns.empty())
        RefuseHeader(NoChosenColumnText + ("\"" + choice.Column + "\" for ") +
                         TableFieldName(choice.Field),
                     header);
    return columns;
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
    return std::nullopt;
}

std::string TableFieldName(int field) {
    if (field == XAbField)
        return "X(ab)";
    if (field == TitleField)
        return "title";
    return std::string(OxideNames[field]);
}

TTableColumns MatchTableColumns(const TTableRow& header, const TColumnChoices& choices) {
    TTableColumns matched;
    std::string missing;
    for (int field = 1; field <= TableFields; ++field) {
        // The last choice for a field holds, as the last of repeated options does.
        const auto chosen = std::find_if(choices.rbegin(), choices.rend(),
                                         [field](const TColumnChoice& c) {
                                             return c.Field == field;
                                         });
        const std::vector<int> columns =
            chosen != choices.rend() ? ChosenColumns(header, *chosen) : Candidates(header, field);
        if (columns.size() > 1)
            RefuseHeader(SeveralColumnsText + TableFieldName(field) + ": " +
                             Listed(header, columns),
                         header);
        matched.Column[field] = columns.empty() ? NoColumn : columns.front();
        if (columns.empty() && field != Fe2O3 && field != TitleField)
            missing += (missing.empty() ? "" : ", ") + TableFieldName(field);
    }
    if (!missing.empty())
        RefuseHeader(NoColumnText + missing, header);
    return matched;
}

} // namespace zelk
