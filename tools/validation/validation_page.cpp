/*
 * Writes the validation page as Markdown from figures computed beforehand. A function for each
 * section returns its text, either by filling the {name} places of a template or by building table
 * rows, and ValidationPage joins the sections and passes the whole through Refilled once.
 * Templates can therefore break their lines anywhere, because the prose is wrapped again after the
 * values are in. Small formatters fix how numbers look: Fixed and Signed for calculated values,
 * AsInTable for values taken from the table. The wording of the conclusions is also chosen from
 * the figures, so it changes with the data.
 */
#include "validation_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <vector>

#include "tables/table_columns.h"

namespace zelk::validation {

namespace {

using TValues = std::map<std::string, std::string>;

/// `text` with each {name} replaced by its value.
std::string Fill(std::string_view text, const TValues& values) {
    // Copies the text up to each brace, then the value, and goes on after the closing brace.
    // Inserted values are not searched again, so a path or title that contains braces comes
    // through unchanged.
    std::string filled;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) {
            filled += text.substr(at);
            break;
        }
        const std::size_t close = text.find('}', open);
        filled += text.substr(at, open - at);
        // `at` raises std::out_of_range for a name that has no value, so a misspelt placeholder
        // stops the program instead of reaching the page. Names are case-sensitive: {worse} and
        // {Worse} are two entries.
        filled += values.at(std::string(text.substr(open + 1, close - open - 1)));
        at = close + 1;
    }
    return filled;
}

// With one decimal, −22.84 gives "-22.8", while −0.04 is first written "-0.0" and then loses its
// sign. Signed relies on this: a leading minus from here means a value that is not zero as shown.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string fixed = text;
    // A value that rounds to zero is shown without a sign.
    if (fixed.front() == '-' && fixed.find_first_not_of("-0.") == std::string::npos)
        fixed.erase(0, 1);
    return fixed;
}

std::string Signed(double value, int decimals) {
    const std::string fixed = Fixed(value, decimals);
    if (fixed.front() == '-')
        return "−" + fixed.substr(1);
    if (fixed.find_first_not_of("0.") == std::string::npos)
        return fixed;
    return "+" + fixed;
}

/// A value of the table as its cell would write it: the shortest text that gives the double.
std::string AsInTable(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so the string is built from the two pointers. A
    // temperature of 800 comes out as "800", without the decimals that a fixed format would add.
    return std::string(text, end.ptr);
}

// A share of nothing has no value, so a dash stands in for the division by zero. 37 of 45 gives
// "82 %".
std::string Share(long part, long whole) {
    if (whole == 0)
        return "–";
    return Fixed(100.0 * static_cast<double>(part) / static_cast<double>(whole), 0) + " %";
}

const TThermometerFigures& FiguresOf(const TValidation& v, TThermometer thermometer) {
    // The array was filled through IndexOf in the same enumerator order, so the cast finds the
    // matching thermometer.
    return v.ByThermometer[static_cast<int>(thermometer)];
}

// Gives the heading as the table itself spells it, in backticks for Markdown. NoColumn has to be
// tested first because it is no valid index into the header's cells.
std::string ColumnOf(const TExperimentsTable& table, int field) {
    const int column = table.Columns.Column[field];
    return column == NoColumn ? "none" : "`" + table.Header.Cells[column].Text + "`";
}

std::string OxideColumns(const TExperimentsTable& table) {
    std::string columns;
    // The oxides are the fields numbered from 1 to NumOxides, both included. MissingOxides walks
    // the same range, so an oxide is named in exactly one of the two lists.
    for (int field = 1; field <= NumOxides; ++field) {
        if (table.Columns.Column[field] == NoColumn)
            continue;
        columns += (columns.empty() ? "" : ", ") + ColumnOf(table, field);
    }
    return columns;
}

// A missing oxide has no heading to quote, so the program's own field name is used. An empty
// result tells DataPart to leave out the remark in parentheses.
std::string MissingOxides(const TExperimentsTable& table) {
    std::string missing;
    for (int field = 1; field <= NumOxides; ++field)
        if (table.Columns.Column[field] == NoColumn)
            missing += (missing.empty() ? "" : ", ") + TableFieldName(field);
    return missing;
}

std::string DataPart(const TExperimentsTable& table, const TValidation& v,
                     const std::string& tablePath) {
    const std::string missing = MissingOxides(table);
    // Limits of the data are written with AsInTable, so that a reader can find the same figures in
    // the table. The value of {missing} brings its own leading blank, which is why the template
    // has none before it; with no oxide missing the sentence closes up without a gap.
    return Fill(R"(# How far to trust each thermometer: a comparison with experiments

This page and its picture are made by `tools/validate`, which reads the table of experiments
`{path}` as `zelk-run` reads a table, computes each analysis as a run computes it, and compares
its temperatures with those at which the experiments were run. Every number on the page is
written by that program; run it again to remake both.

## The data

The table holds {pairs} amphibole–plagioclase pairs from {experiments} experiments in {studies}
studies, each with the temperature and pressure it was run at: {tmin} to {tmax} °C and {pmin}
to {pmax} kbar, with X(ab) of the plagioclase from {xmin} to {xmax}. The analyses come from the
columns that the program matches by their names: {oxides} for the oxides{missing}, {xab} for
X(ab) and {title} for the title; the conditions from `T_C` and `P_kbar`.

)",
                {{"path", tablePath},
                 {"pairs", std::to_string(v.Data.Pairs)},
                 {"experiments", std::to_string(v.Data.Experiments)},
                 {"studies", std::to_string(v.Data.Studies)},
                 {"tmin", AsInTable(v.Data.TMin)},
                 {"tmax", AsInTable(v.Data.TMax)},
                 {"pmin", AsInTable(v.Data.PMin)},
                 {"pmax", AsInTable(v.Data.PMax)},
                 {"xmin", AsInTable(v.Data.XAbMin)},
                 {"xmax", AsInTable(v.Data.XAbMax)},
                 {"oxides", OxideColumns(table)},
                 {"missing", missing.empty() ? ""
                                             : " (none for " + missing +
                                                   ", read as 0, so ferric iron is estimated)"},
                 {"xab", ColumnOf(table, XAbField)},
                 {"title", ColumnOf(table, TitleField)}});
}

std::string Tiny(double value) {
    if (value == 0)
        return "0";
    char text[32];
    // One significant digit is enough for a departure near rounding error, and %g turns to an
    // exponent when the value is very small: 0.00000034 gives "3e-07". Fixed would show such a
    // value as zero.
    std::snprintf(text, sizeof text, "%.1g", value);
    return text;
}

std::string MethodPart(const TValidation& v) {
    // The formula is the one TemperatureAt computes. Its line begins with four blanks, which makes
    // it a code block in Markdown and also keeps Refilled from joining it to the prose.
    return Fill(
        R"(## How the comparison is made

The run reads each row's pressure from its `P_kbar` column, as `zelk-run` reads the pressure
column of a table, and computes both thermometers at it by the arithmetic of the report's four
pressures (the columns `T_edtr_P_C` and `T_edri_P_C` of the results table). Both are linear in
the pressure, so that temperature lies on the line through the report's two ends:

    T(P) = T0 + (T15 − T0) · P / 15

(The temperatures at 5 and 10 kbar lie on that line to within {departure} °C for every analysis,
and those computed at the experiments' pressures to within {departureP} °C.) The error is that
temperature less the experiment's. A thermometer's figures are over the analyses it accepts,
those whose temperatures the report prints; the analyses it refuses (asterisks in the report)
are counted apart, with the errors that their temperatures on the line would have had.

)",
        {{"departure", Tiny(v.LargestLineDeparture)}, {"departureP", Tiny(v.LargestDepartureAtP)}});
}

// FiguresPart reads a value from each column for every label, so a label added or moved here needs
// the same change in FiguresColumn; a label without a value would read past the end of the vector.
constexpr const char* FigureLabels[] = {
    "analyses accepted",
    "mean error (calculated − experimental)",
    "mean absolute error",
    "root-mean-square error",
    "within 50 °C of the experiment",
    "change of the temperature per kbar (mean)",
    "analyses refused",
    "refused: mean error",
    "refused: mean absolute error",
};

/// One thermometer's column of the figures table, in the order of FigureLabels.
std::vector<std::string> FiguresColumn(const TThermometerFigures& f, long all) {
    const TErrorFigures& a = f.Accepted;
    // Without refusals the flagged means are still the default 0, which would read as a perfect
    // match, so a dash is shown instead.
    const bool refused = f.Flagged.Count > 0;
    return {std::to_string(a.Count) + " of " + std::to_string(all),
            Signed(a.Mean, 1) + " °C",
            Fixed(a.MeanAbsolute, 1) + " °C",
            Fixed(a.RootMeanSquare, 1) + " °C",
            std::to_string(a.Within50) + " (" + Share(a.Within50, a.Count) + ")",
            Signed(f.MeanSlope, 1) + " °C",
            std::to_string(f.Flagged.Count),
            refused ? Signed(f.Flagged.Mean, 1) + " °C" : "–",
            refused ? Fixed(f.Flagged.MeanAbsolute, 1) + " °C" : "–"};
}

std::string FiguresPart(const TValidation& v) {
    const std::vector<std::string> edTr =
        FiguresColumn(FiguresOf(v, TThermometer::EdTr), v.Data.Pairs);
    const std::vector<std::string> edRi =
        FiguresColumn(FiguresOf(v, TThermometer::EdRi), v.Data.Pairs);
    std::string part = "## The figures\n\n"
                       "| | edenite–tremolite (ed-tr) | edenite–richterite (ed-ri) |\n"
                       "|---|--:|--:|\n";
    // Label i and element i of both columns make one row. The rows begin with a bar, by which
    // Refilled knows to leave them alone.
    for (std::size_t i = 0; i < std::size(FigureLabels); ++i)
        part += std::string("| ") + FigureLabels[i] + " | " + edTr[i] + " | " + edRi[i] + " |\n";
    return part + "\n";
}

std::string RangeName(const TXAbRange& range, bool first, bool last) {
    if (first)
        return "below " + Fixed(range.High, 2);
    if (last)
        return Fixed(range.Low, 2) + " and above";
    return Fixed(range.Low, 2) + " to " + Fixed(range.High, 2);
}

std::string XAbPart(const TValidation& v) {
    std::string part = "### By X(ab) of the plagioclase\n\nThe accepted analyses, their number "
                       "and mean absolute error:\n\n| X(ab) | ed-tr | ed-tr error | ed-ri | ed-ri "
                       "error |\n|---|--:|--:|--:|--:|\n";
    for (std::size_t i = 0; i < v.XAbRanges.size(); ++i) {
        part += "| " + RangeName(v.XAbRanges[i], i == 0, i + 1 == v.XAbRanges.size());
        for (const TThermometer thermometer : Thermometers) {
            // ByXAb was built in the order of XAbRanges, so the same index picks the figures that
            // belong to the row's name. A range without accepted analyses shows its count of 0 and
            // a dash for the error.
            const TErrorFigures& f = FiguresOf(v, thermometer).ByXAb[i];
            part += " | " + std::to_string(f.Count) + " | " +
                    (f.Count == 0 ? std::string("–") : Fixed(f.MeanAbsolute, 1) + " °C");
        }
        part += " |\n";
    }
    return part + "\n";
}

std::string ChecksPart(const TValidation& v) {
    std::string part =
        "### The checks\n\nEach warning that the report prints for these analyses, and the one "
        "check that refuses without a warning: how many analyses it caught, and how many of those "
        "each thermometer refused. An analysis may be caught by several checks, and a warning "
        "that refuses fewer analyses than it caught warns before the limit that refuses.\n\n"
        "| check | analyses | refused by ed-tr | refused by ed-ri |\n|---|--:|--:|--:|\n";
    // The checks arrive sorted by how many analyses they caught. Flagged[0] is ed-tr and
    // Flagged[1] ed-ri, which has to agree with the headings above.
    for (const TCheckCount& check : v.Checks)
        part += "| " + check.Check + " | " + std::to_string(check.Analyses) + " | " +
                std::to_string(check.Flagged[0]) + " | " + std::to_string(check.Flagged[1]) +
                " |\n";
    return part + "\n";
}

std::string LargestPart(const TValidation& v) {
    std::string part = "## The largest errors\n\nOf the analyses each thermometer accepts, by "
                       "absolute value:\n\n";
    for (const TThermometer thermometer : Thermometers) {
        part += std::string("### ") + LongName(thermometer) +
                "\n\n| analysis | experiment | P | calculated | error |\n|---|--:|--:|--:|--:|\n";
        // The list is already sorted and cut to length by ThermometerFiguresOf. The experiment's
        // own values are written as in the table, the calculated ones to whole degrees; the error
        // is rounded from the full difference, so it can differ by one from the difference of the
        // rounded numbers.
        for (const TLargeError& e : FiguresOf(v, thermometer).Largest)
            part += "| " + e.Title + " | " + AsInTable(e.TExp) + " °C | " + AsInTable(e.PExp) +
                    " kbar | " + Fixed(e.TCalc, 0) + " °C | " + Signed(e.Error(), 0) + " °C |\n";
        part += "\n";
    }
    return part;
}

std::string BarometersPart(const TValidation& v) {
    std::string part = Fill(R"(## The barometers

The Al-in-hornblende barometers give a pressure from the total Al of the hornblende
(`Al_apfu`, after the ferric-iron estimate), as the results table's columns `P_HZ86_kbar` …
`P_M16_kbar` hold it. Each against the experiment's pressure, over all {pairs} analyses (a
barometer takes no thermometer and refuses none):

| barometer | analyses | mean error (calculated − experimental) | mean absolute error | root-mean-square error |
|---|--:|--:|--:|--:|
)",
                            {{"pairs", std::to_string(v.Data.Pairs)}});
    // The rows follow the template directly, so the template has to end with the line under the
    // headings and its line break. Pressures have two decimals, as errors of a few tenths of a
    // kbar matter here.
    for (const TBarometerFigures& b : v.Barometers)
        part += "| " + std::string(BarometerName(b.Barometer)) + " | " + std::to_string(b.P.Count) +
                " | " + Signed(b.P.Mean, 2) + " kbar | " + Fixed(b.P.MeanAbsolute, 2) + " kbar | " +
                Fixed(b.P.RootMeanSquare, 2) + " kbar |\n";
    // The text opens with an empty line, which ends the table above; without it Markdown would
    // take the paragraph for another row. This piece is not passed through Fill, so a {name} in it
    // would be printed as it stands.
    part += R"(
AS95 depends on the temperature, so it is solved together with each thermometer: the pressure at
which both agree (`P_AS95_edtr_kbar`, `T_AS95_edtr_C` and the same with ed-ri), over the
analyses the thermometer accepts; where the two meet at no real pressure there is no pair. The
pair against the experiment's pressure and temperature:

| AS95 with | analyses | no real root | P: mean error | P: mean absolute error | T: mean error | T: mean absolute error |
|---|--:|--:|--:|--:|--:|--:|
)";
    for (const TThermometer thermometer : Thermometers) {
        const TJointFigures& j = v.AS95[static_cast<int>(thermometer)];
        // The pressure and temperature errors are stored in pairs, so one count answers for both.
        // If no analysis had a solution, the four means are shown as dashes.
        const bool any = j.P.Count > 0;
        part += std::string("| ") + LongName(thermometer) + " | " + std::to_string(j.P.Count) +
                " | " + std::to_string(j.NoRoot) + " | " +
                (any ? Signed(j.P.Mean, 2) + " kbar" : "–") + " | " +
                (any ? Fixed(j.P.MeanAbsolute, 2) + " kbar" : "–") + " | " +
                (any ? Signed(j.T.Mean, 1) + " °C" : "–") + " | " +
                (any ? Fixed(j.T.MeanAbsolute, 1) + " °C" : "–") + " |\n";
    }
    part += Fill(
        R"(
All six barometers were calibrated on hornblende grown with the buffering assemblage of
granitic rocks near their solidus (quartz, plagioclase, K-feldspar, biotite, hornblende,
titanite and an Fe–Ti oxide, with melt), and hold only for it; {above} of these {pairs}
experiments ran above 780 °C, the highest temperature of any calibration, and the program cannot
tell which grew with that assemblage. Read these errors as what the barometers give outside
their assemblage, not as their accuracy within it.

)",
        {{"above", std::to_string(v.AboveCalibration)}, {"pairs", std::to_string(v.Data.Pairs)}});
    return part;
}

// The link is the bare file name because main writes the page and the picture to the same folder.
// The image line begins with an exclamation mark and so escapes refilling, however long it is.
std::string PicturePart(const std::string& pictureName) {
    return "## The picture\n\nEach thermometer's accepted analyses, the temperature at the "
           "experiment's pressure against the experiment's own, with the 1:1 line:\n\n![Calculated "
           "against experimental temperature for both thermometers](" +
           pictureName + ")\n\n";
}

/// The name at the start of a sentence.
std::string Capitalized(std::string name) {
    // Changes ASCII letters alone, which suffices for the names from LongName; a name that begins
    // with anything else is returned unchanged.
    if (!name.empty() && name.front() >= 'a' && name.front() <= 'z')
        name.front() = static_cast<char>(name.front() - 'a' + 'A');
    return name;
}

/// "22.8 °C low" or "3.1 °C high".
std::string Bias(double mean) {
    // The mean is calculated less experimental, so a negative one means that the thermometer reads
    // low. The word carries the sign and the number is given without it; a mean of exactly 0 reads
    // "0.0 °C high".
    return Fixed(std::abs(mean), 1) + (mean < 0 ? " °C low" : " °C high");
}

/// What the refusals of one thermometer did here, in a sentence.
std::string RefusalSentence(TThermometer thermometer, const TThermometerFigures& f) {
    // Chooses among three outcomes: nothing refused, refusals that missed by more than the
    // accepted analyses, and refusals that did not. Equal errors fall under the last.
    const std::string name = ShortName(thermometer);
    if (f.Flagged.Count == 0)
        return name + " refused no analysis.";
    const bool worse = f.Flagged.MeanAbsolute > f.Accepted.MeanAbsolute;
    const bool one = f.Flagged.Count == 1;
    // With three refusals at 60.2 °C and accepted analyses at 35.0 °C, it reads "The 3 analyses
    // that ed-tr refused would have missed by 60.2 °C on average, against 35.0 °C for those it
    // accepts", followed by the verdict. A single refusal is written "one analysis" and drops "on
    // average".
    return Fill("The {n} that {name} refused would have missed by {flagged} °C{average}, "
                "against {accepted} °C for those it accepts: {verdict}.",
                {{"n", one ? "one analysis" : std::to_string(f.Flagged.Count) + " analyses"},
                 {"name", name},
                 {"average", one ? "" : " on average"},
                 {"flagged", Fixed(f.Flagged.MeanAbsolute, 1)},
                 {"accepted", Fixed(f.Accepted.MeanAbsolute, 1)},
                 {"verdict", worse ? "its refusals kept out temperatures worse than the rest"
                                   : "here its refusals did not single out worse temperatures"}});
}

/// The range of X(ab) where the thermometer's accepted analyses miss most, on average.
std::size_t WorstXAbRange(const TThermometerFigures& f) {
    // The search starts from the first range, and a later one has to be strictly worse to replace
    // it. Mean absolute errors of 30.1, 42.5, 42.5 and 28.0 give index 1, the earlier of the two
    // equals. A range with no analyses cannot win.
    std::size_t worst = 0;
    for (std::size_t i = 1; i < f.ByXAb.size(); ++i)
        if (f.ByXAb[i].Count > 0 && f.ByXAb[i].MeanAbsolute > f.ByXAb[worst].MeanAbsolute)
            worst = i;
    return worst;
}

std::string ReadingPart(const TValidation& v) {
    const TThermometerFigures& edTr = FiguresOf(v, TThermometer::EdTr);
    const TThermometerFigures& edRi = FiguresOf(v, TThermometer::EdRi);
    // The thermometer with the smaller mean absolute error over its own accepted analyses is
    // called the closer one; a tie goes to ed-ri. The two may accept different analyses, so the
    // averages need not cover the same ones.
    const bool riCloser = edRi.Accepted.MeanAbsolute <= edTr.Accepted.MeanAbsolute;
    const TThermometer better = riCloser ? TThermometer::EdRi : TThermometer::EdTr;
    const TThermometer worse = riCloser ? TThermometer::EdTr : TThermometer::EdRi;
    const TThermometerFigures& b = FiguresOf(v, better);
    const TThermometerFigures& w = FiguresOf(v, worse);
    const std::size_t trWorst = WorstXAbRange(edTr), riWorst = WorstXAbRange(edRi);
    // Needs at least one range, since the size is unsigned and 0 − 1 would wrap round.
    const std::size_t last = v.XAbRanges.size() - 1;
    const auto rangeName = [&](std::size_t i) {
        return RangeName(v.XAbRanges[i], i == 0, i == last);
    };
    // One sentence if both thermometers do worst in the same range, otherwise one that names a
    // range for each. It is finished here because Fill does not look for placeholders inside a
    // value.
    const std::string xab =
        trWorst == riWorst
            ? "Both miss most with plagioclase of X(ab) " + rangeName(trWorst) + " (ed-tr by " +
                  Fixed(edTr.ByXAb[trWorst].MeanAbsolute, 1) + " °C, ed-ri by " +
                  Fixed(edRi.ByXAb[riWorst].MeanAbsolute, 1) + " °C on average)."
            : "ed-tr misses most with plagioclase of X(ab) " + rangeName(trWorst) + " (" +
                  Fixed(edTr.ByXAb[trWorst].MeanAbsolute, 1) + " °C on average), ed-ri with " +
                  rangeName(riWorst) + " (" + Fixed(edRi.ByXAb[riWorst].MeanAbsolute, 1) + " °C).";
    // Two sets of values meet here: those named from `better` and `worse` follow the ranking,
    // while the tr and ri ones stay with their thermometer whichever is closer. The
    // root-mean-square error appears twice, with one decimal as a result and in whole degrees as
    // the rule of thumb.
    return Fill(R"(## What it tells a user

On these experiments, {better} is the closer of the two: the analyses it accepts miss the
experiment's temperature by {bmae} °C on average (root-mean-square {brms} °C), and {bw50} of
{bn} lie within 50 °C. {Worse} misses by {wmae} °C (root-mean-square {wrms} °C), with {ww50} of
{wn} within 50 °C. On average ed-tr reads {trbias} and ed-ri {ribias}. So take one temperature
from {better} as good to about ±{brms0} °C and one from {worse} to about ±{wrms0} °C; the mean
of several analyses of one rock narrows the scatter but keeps the bias. {xab}

{trrefusal} {rirefusal} Either way, the asterisks mark an analysis outside the
thermometer's range of validity, and its temperature is best left unused.

The comparison gives each thermometer the experiment's own pressure. Where the pressure is not
known, mind that each kbar added to it changes ed-tr by {trslope} °C and ed-ri by {rislope} °C on
average, as the report's four pressures show for each analysis.

These are experimental run products, mostly averages of several analyses, the amphibole and
the plagioclase grown together at known conditions. Natural single-spot analyses, and a
plagioclase not known to have grown with the amphibole, will scatter more rather than less.
)",
                {{"better", LongName(better)},
                 {"worse", LongName(worse)},
                 {"Worse", Capitalized(LongName(worse))},
                 {"bmae", Fixed(b.Accepted.MeanAbsolute, 1)},
                 {"brms", Fixed(b.Accepted.RootMeanSquare, 1)},
                 {"brms0", Fixed(b.Accepted.RootMeanSquare, 0)},
                 {"bw50", std::to_string(b.Accepted.Within50)},
                 {"bn", std::to_string(b.Accepted.Count)},
                 {"wmae", Fixed(w.Accepted.MeanAbsolute, 1)},
                 {"wrms", Fixed(w.Accepted.RootMeanSquare, 1)},
                 {"wrms0", Fixed(w.Accepted.RootMeanSquare, 0)},
                 {"ww50", std::to_string(w.Accepted.Within50)},
                 {"wn", std::to_string(w.Accepted.Count)},
                 {"trbias", Bias(edTr.Accepted.Mean)},
                 {"ribias", Bias(edRi.Accepted.Mean)},
                 {"xab", xab},
                 {"trrefusal", RefusalSentence(TThermometer::EdTr, edTr)},
                 {"rirefusal", RefusalSentence(TThermometer::EdRi, edRi)},
                 {"trslope", Signed(edTr.MeanSlope, 1)},
                 {"rislope", Signed(edRi.MeanSlope, 1)}});
}

// Paragraphs are filled to this width, so that the page reads as well as plain text.
constexpr std::size_t PageWidth = 96;

/// The width of `text` in characters: UTF-8 continuation bytes take no room.
std::size_t Width(std::string_view text) {
    // In UTF-8 a continuation byte has the top bits 10, which the mask 0xC0 isolates. "°C" is
    // three bytes but counts as 2, so lines with degree signs and dashes are filled as far as the
    // others.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// `page` with each paragraph of prose refilled to PageWidth; headings, tables, pictures and code
/// (lines starting with #, |, ! or four blanks) stay as they are.
std::string Refilled(std::string_view page) {
    // `line` collects words across the line breaks of the source, which is how short template
    // lines grow into full ones. It is written out when the next word does not fit, when a line to
    // be kept arrives and at the end of the page.
    std::string refilled;
    std::string line;
    std::size_t at = 0;
    const auto endLine = [&] {
        // Nothing is written for an empty line, so two kept lines in a row do not gain a blank
        // line between them.
        if (!line.empty())
            refilled += line + "\n";
        line.clear();
    };
    while (at < page.size()) {
        std::size_t end = page.find('\n', at);
        if (end == std::string_view::npos)
            end = page.size();
        const std::string_view text = page.substr(at, end - at);
        // At the last line this may step past the end of the page, which ends the loop.
        at = end + 1;
        // The test for empty comes first because front() needs a character. An empty line is
        // itself kept, and so it separates the paragraphs.
        if (text.empty() || text.front() == '#' || text.front() == '|' || text.front() == '!' ||
            text.starts_with("    ")) {
            endLine();
            refilled += std::string(text) + "\n";
            continue;
        }
        for (std::size_t word = 0; word < text.size();) {
            std::size_t wordEnd = text.find(' ', word);
            if (wordEnd == std::string_view::npos)
                wordEnd = text.size();
            const std::string_view w = text.substr(word, wordEnd - word);
            // The 1 is the blank before the word: a line of 90 characters still takes a word of 5,
            // making 96, while a word of 6 starts a new line. A word wider than the page stands
            // alone on its line and is not split.
            if (!line.empty() && Width(line) + 1 + Width(w) > PageWidth)
                endLine();
            line += (line.empty() ? "" : " ") + std::string(w);
            word = wordEnd + 1;
        }
    }
    // Writes the last paragraph when no kept line follows it, as at the end of ReadingPart.
    endLine();
    return refilled;
}

} // namespace

std::string ValidationPage(const TExperimentsTable& table, const TValidation& validation,
                           const std::string& tablePath, const std::string& pictureName) {
    // The sections before the last end with an empty line, so that the next heading starts a block
    // of its own; a new section has to do the same. Refilling comes after the joining, when the
    // values have their final length.
    return Refilled(DataPart(table, validation, tablePath) + MethodPart(validation) +
                    FiguresPart(validation) + XAbPart(validation) + ChecksPart(validation) +
                    LargestPart(validation) + BarometersPart(validation) +
                    PicturePart(pictureName) + ReadingPart(validation));
}

} // namespace zelk::validation
