/*
 * Derives the Monte Carlo columns from ResultColumns once, on first use, and hands out views of
 * that one set. A result column is propagated or not by its unit and the ending of its name; each
 * propagated one gets four figure columns, and temperatures are matched to pressures by name.
 * Places are counted in three ways: in ResultColumns, in the propagated list, and in the whole
 * table, where the draws' columns follow the results'.
 */
#include "report/uncertainty_columns.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zelk {

namespace {

// A temperature or a pressure of the chosen F: one that is not at a limit of the ferric-iron
// range nor an extreme of it.
bool IsPropagated(const TResultColumn& column) {
    if (column.Unit != "°C" && column.Unit != "kbar")
        return false;
    for (std::string_view ending : {"_Fe3min", "_Fe3max", "_lowest", "_highest"})
        if (column.Name.ends_with(ending))
            return false;
    return true;
}

// The constructor fills the lists in the order they depend on each other: PairsOf needs Propagated
// complete, and Table copies Uncertainty after its last entry.
struct TDerivedColumns {
    std::vector<int> Propagated;
    std::vector<TPropagatedPair> Pairs;
    std::deque<std::string> Texts; // never moves what it holds, so the views stay valid
    std::vector<TResultColumn> Uncertainty;
    std::vector<TResultColumn> Table;

    TDerivedColumns() {
        // These two go first, at the places EdTrValidFractionColumn and EdRiValidFractionColumn;
        // the figures then start at DrawFiguresColumns.
        Uncertainty.push_back({"edtr_valid_fraction", "",
                               "the share of the draws at which edenite-tremolite is valid",
                               TColumnGroup::Draws});
        Uncertainty.push_back({"edri_valid_fraction", "",
                               "the share of the draws at which edenite-richterite is valid",
                               TColumnGroup::Draws});
        for (int i = 0; i < ResultColumnCount; ++i)
            if (IsPropagated(ResultColumns[i])) {
                Propagated.push_back(i);
                AddFigures(ResultColumns[i]);
            }
        Pairs = PairsOf(ResultColumns, Propagated);
        Table.assign(ResultColumns.begin(), ResultColumns.end());
        Table.insert(Table.end(), Uncertainty.begin(), Uncertainty.end());
    }

    void AddFigures(const TResultColumn& c) {
        const struct {
            const char* Ending;
            const char* Says;
        } figures[FiguresPerColumn] = {
            {"_mean", "mean over the draws of "},
            {"_sd", "standard deviation over the draws of "},
            {"_p2.5", "2.5th percentile over the draws of "},
            {"_p97.5", "97.5th percentile over the draws of "},
        };
        for (const auto& f : figures) {
            const std::string& name = Texts.emplace_back(std::string(c.Name) + f.Ending);
            const std::string& says = Texts.emplace_back(f.Says + std::string(c.Name));
            Uncertainty.push_back({name, c.Unit, says, TColumnGroup::Draws});
        }
    }
};

const TDerivedColumns& Derived() {
    // Kept until the program ends, so the references and spans given out stay valid.
    static const TDerivedColumns derived;
    return derived;
}

} // namespace

const std::vector<int>& PropagatedColumns() {
    return Derived().Propagated;
}

const std::vector<TPropagatedPair>& PropagatedPairs() {
    return Derived().Pairs;
}

// The pressure columns a temperature `T_<tag>_C` may have been computed at, the likeliest
// first: `P_<tag>_kbar` (a pressure solved with that thermometer), then the tag without its
// thermometer (a barometer free of temperature, `P_HZ86_kbar`), and `P_kbar` for `T_edtr_P_C`.
std::vector<std::string> PartnersOf(std::string_view tag) {
    std::vector<std::string> partners{"P_" + std::string(tag) + "_kbar"};
    std::string rest;
    // Rebuilds the tag without its edtr and edri tokens: "edtr_HZ86" leaves "HZ86", so the
    // partners are P_edtr_HZ86_kbar and P_HZ86_kbar. The last token ends at the tag's size, which
    // puts `at` beyond it and ends the loop.
    for (std::size_t at = 0; at <= tag.size();) {
        const std::size_t end = std::min(tag.find('_', at), tag.size());
        const std::string_view token = tag.substr(at, end - at);
        if (token != "edtr" && token != "edri")
            rest += (rest.empty() ? "" : "_") + std::string(token);
        at = end + 1;
    }
    partners.push_back(rest == "P" ? std::string("P_kbar") : "P_" + rest + "_kbar");
    return partners;
}

std::vector<TPropagatedPair> PairsOf(std::span<const TResultColumn> columns,
                                     const std::vector<int>& propagated) {
    std::vector<TPropagatedPair> pairs;
    // Gives the place in `propagated`, not in `columns`, since the pairs count by the former.
    const auto placeOf = [&](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t p = 0; p < propagated.size(); ++p)
            if (columns[std::size_t(propagated[p])].Name == name)
                return p;
        return std::nullopt;
    };
    for (std::size_t t = 0; t < propagated.size(); ++t) {
        const std::string_view name = columns[std::size_t(propagated[t])].Name;
        if (!name.starts_with("T_") || !name.ends_with("_C"))
            continue;
        // Drops "T_" and "_C", four characters in all: T_edtr_P_C gives the tag "edtr_P".
        for (const std::string& partner : PartnersOf(name.substr(2, name.size() - 4)))
            if (const auto p = placeOf(partner)) {
                // The first partner found wins, so a temperature has at most one pressure, while
                // one pressure may serve several temperatures.
                pairs.push_back({t, *p});
                break;
            }
    }
    return pairs;
}

std::vector<int> DrawColumnsOf(const std::vector<int>& written) {
    std::vector<int> draws{ResultColumnCount + EdTrValidFractionColumn,
                           ResultColumnCount + EdRiValidFractionColumn};
    const std::vector<int>& propagated = PropagatedColumns();
    // j counts in PropagatedColumns, not in `written`, as the figures lie in that order: the third
    // propagated column (j = 2) has its four at 2 + 2 * 4 = 10 to 13 after the results' columns.
    for (std::size_t j = 0; j < propagated.size(); ++j)
        if (std::find(written.begin(), written.end(), propagated[j]) != written.end())
            for (int f = 0; f < FiguresPerColumn; ++f)
                draws.push_back(ResultColumnCount + DrawFiguresColumns + int(j) * FiguresPerColumn +
                                f);
    return draws;
}

const std::vector<TResultColumn>& UncertaintyColumns() {
    return Derived().Uncertainty;
}

std::span<const TResultColumn> TableColumns(bool withDraws) {
    const std::vector<TResultColumn>& table = Derived().Table;
    // The results' columns come first in Table, so a table without draws is its front part.
    return {table.data(), withDraws ? table.size() : std::size_t(ResultColumnCount)};
}

} // namespace zelk
