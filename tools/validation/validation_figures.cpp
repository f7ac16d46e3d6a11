/*
 * Reduces the paired results to the numbers that the page prints. Validate passes the same list of
 * experiments to one helper per group of figures, and the helpers collect errors, calculated less
 * experimental, which FiguresOf sums up. Accepts decides whether an analysis counts for a
 * thermometer, and TemperatureAtExperiment supplies the temperature compared. Two of the helpers
 * also act as checks: they raise ZelkError when the temperatures leave the straight line in
 * pressure or the run used another pressure, so no figures come back from such a table.
 */
#include "validation_figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/zelk_error.h"
#include "thermo/temperatures.h"

namespace zelk::validation {

namespace {

// The temperatures at 5 and 10 kbar must lie on the line to the last bits of a double.
constexpr double LineTolerance = 1e-6;
// The vacancy check of the range of validity (VacancyMin) refuses edenite-tremolite without a
// warning.
constexpr const char* VacancyCheck = "A-site vacancy below 0.02 (no warning printed)";

// Elements 1 to 4 hold the temperatures at 0, 5, 10 and 15 kbar, as TemperatureAt and
// LineDeparture use them.
const std::array<double, 5>& TemperaturesOf(const TAnalysisResult& result,
                                            TThermometer thermometer) {
    return thermometer == TThermometer::EdTr ? result.TEdTr : result.TEdRi;
}

// The enumerators count from 0 in the order of Thermometers, so the value serves as the index into
// the arrays of two.
int IndexOf(TThermometer thermometer) {
    return static_cast<int>(thermometer);
}

// The line is drawn through the temperatures at 0 and 15 kbar, which leaves the two in between as
// an independent test of it.
double LineDeparture(const TAnalysisResult& result, TThermometer thermometer) {
    const std::array<double, 5>& t = TemperaturesOf(result, thermometer);
    return std::max(std::abs(t[2] - TemperatureAt(result, thermometer, 5)),
                    std::abs(t[3] - TemperatureAt(result, thermometer, 10)));
}

/// The warnings of the report's line, each without the blanks before it.
std::vector<std::string> WarningsOf(const TAnalysisResult& result) {
    std::vector<std::string> warnings;
    std::size_t at = result.Warnings.find_first_not_of(' ');
    while (at != std::string::npos) {
        const std::size_t end = result.Warnings.find(' ', at);
        warnings.push_back(result.Warnings.substr(at, end - at));
        // After the last warning `end` is npos; the search from there finds nothing and the loop
        // stops. Runs of blanks are skipped, so no empty warning is stored.
        at = result.Warnings.find_first_not_of(' ', end);
    }
    return warnings;
}

std::vector<std::string> ChecksCaught(const TAnalysisResult& result) {
    std::vector<std::string> checks = WarningsOf(result);
    if (result.Sites.XvA < VacancyMin)
        checks.emplace_back(VacancyCheck);
    return checks;
}

TDataFigures DataFiguresOf(const std::vector<TExperiment>& experiments) {
    TDataFigures data;
    data.Pairs = static_cast<long>(experiments.size());
    if (experiments.empty())
        return data;
    std::set<std::string> runs, studies;
    const TExperiment& first = experiments.front();
    // The extremes start from the first experiment, not from the default 0, which would otherwise
    // remain as the lowest temperature and pressure. The early return above makes front() valid.
    data.TMin = data.TMax = first.Conditions.TC;
    data.PMin = data.PMax = first.Conditions.PKbar;
    data.XAbMin = data.XAbMax = first.Result.Input.XAb;
    for (const TExperiment& e : experiments) {
        runs.insert(e.Conditions.Run);
        studies.insert(e.Conditions.Study);
        data.TMin = std::min(data.TMin, e.Conditions.TC);
        data.TMax = std::max(data.TMax, e.Conditions.TC);
        data.PMin = std::min(data.PMin, e.Conditions.PKbar);
        data.PMax = std::max(data.PMax, e.Conditions.PKbar);
        data.XAbMin = std::min(data.XAbMin, e.Result.Input.XAb);
        data.XAbMax = std::max(data.XAbMax, e.Result.Input.XAb);
    }
    // The sets drop repeats: three analyses of one run count as three pairs but one experiment.
    data.Experiments = static_cast<long>(runs.size());
    data.Studies = static_cast<long>(studies.size());
    return data;
}

TThermometerFigures ThermometerFiguresOf(const std::vector<TExperiment>& experiments,
                                         TThermometer thermometer,
                                         const std::vector<TXAbRange>& ranges,
                                         std::size_t largest) {
    std::vector<double> accepted, flagged;
    std::vector<std::vector<double>> byXAb(ranges.size());
    std::vector<TLargeError> errors;
    double slopes = 0;
    for (const TExperiment& e : experiments) {
        const double tCalc = TemperatureAtExperiment(e, thermometer);
        const double error = tCalc - e.Conditions.TC;
        // A refused analysis adds its error to the flagged figures and to nothing else: not the
        // slope, the largest errors or the ranges of X(ab).
        if (!Accepts(e.Result, thermometer)) {
            flagged.push_back(error);
            continue;
        }
        accepted.push_back(error);
        const std::array<double, 5>& t = TemperaturesOf(e.Result, thermometer);
        // Degrees per kbar over the 15 kbar between the two ends: 700 at 0 kbar and 820 at 15 kbar
        // give 120 / 15 = 8.
        slopes += (t[4] - t[1]) / 15;
        errors.push_back({e.Result.Input.Title, e.Conditions.TC, e.Conditions.PKbar, tCalc});
        // Low is included and High is not, so an X(ab) of 0.3 goes to the range 0.3 to 0.4 and is
        // not counted twice.
        for (std::size_t i = 0; i < ranges.size(); ++i)
            if (e.Result.Input.XAb >= ranges[i].Low && e.Result.Input.XAb < ranges[i].High)
                byXAb[i].push_back(error);
    }
    TThermometerFigures figures;
    figures.Accepted = FiguresOf(accepted);
    figures.Flagged = FiguresOf(flagged);
    if (!accepted.empty())
        figures.MeanSlope = slopes / static_cast<double>(accepted.size());
    for (const std::vector<double>& range : byXAb)
        figures.ByXAb.push_back(FiguresOf(range));
    // Stable, so that equal errors keep the order of the table.
    std::stable_sort(errors.begin(), errors.end(), [](const TLargeError& a, const TLargeError& b) {
        return std::abs(a.Error()) > std::abs(b.Error());
    });
    // The smaller size is taken because resize would pad a short list with blank entries: 3 errors
    // with a limit of 5 remain 3.
    errors.resize(std::min(errors.size(), largest));
    figures.Largest = errors;
    return figures;
}

std::vector<TCheckCount> CheckCountsOf(const std::vector<TExperiment>& experiments) {
    // The check without a warning is always shown, so that the page says whether it caught any.
    std::map<std::string, TCheckCount> byCheck{{VacancyCheck, {VacancyCheck, 0, {}}}};
    for (const TExperiment& e : experiments) {
        for (const std::string& check : ChecksCaught(e.Result)) {
            // The first analysis caught by a check creates its entry with zero counts; the name is
            // then set on the next line.
            TCheckCount& count = byCheck[check];
            count.Check = check;
            ++count.Analyses;
            // A refusal is counted under each check that caught the analysis, whichever of them
            // caused it.
            for (const TThermometer thermometer : Thermometers)
                if (!Accepts(e.Result, thermometer))
                    ++count.Flagged[IndexOf(thermometer)];
        }
    }
    std::vector<TCheckCount> counts;
    for (const auto& [check, count] : byCheck)
        counts.push_back(count);
    // The map hands over the checks in alphabetical order, and the stable sort keeps that order
    // among checks that caught equally many.
    std::stable_sort(counts.begin(), counts.end(), [](const TCheckCount& a, const TCheckCount& b) {
        return a.Analyses > b.Analyses;
    });
    return counts;
}

double LargestLineDepartureOf(const std::vector<TExperiment>& experiments) {
    double largest = 0;
    for (const TExperiment& e : experiments) {
        for (const TThermometer thermometer : Thermometers) {
            const double departure = LineDeparture(e.Result, thermometer);
            // Written as a negated comparison so that a departure that is not a number raises too;
            // `departure > LineTolerance` would let it pass.
            if (!(departure <= LineTolerance))
                throw ZelkError("Temperatures of \"" + e.Result.Input.Title +
                                "\" are not linear in the pressure");
            largest = std::max(largest, departure);
        }
    }
    return largest;
}

// The run read the pressure of each row from its P_kbar column, as the conditions are read.
double LargestDepartureAtPOf(const std::vector<TExperiment>& experiments) {
    double largest = 0;
    for (const TExperiment& e : experiments) {
        // Compared exactly. Any other pressure would set a temperature computed at one pressure
        // against an experiment run at another.
        if (e.Result.Pressures.Pressure != e.Conditions.PKbar)
            throw ZelkError("The run did not read the pressure of \"" + e.Result.Input.Title +
                            "\" from P_kbar");
        for (const TThermometer thermometer : Thermometers) {
            // For a refused analysis TemperatureAtExperiment may itself fall back on the line,
            // which would make the comparison one of the line with itself.
            if (!Accepts(e.Result, thermometer))
                continue;
            const double departure =
                std::abs(TemperatureAtExperiment(e, thermometer) -
                         TemperatureAt(e.Result, thermometer, e.Conditions.PKbar));
            if (!(departure <= LineTolerance))
                throw ZelkError("Temperatures of \"" + e.Result.Input.Title +
                                "\" at the experiment's pressure are off the line");
            largest = std::max(largest, departure);
        }
    }
    return largest;
}

std::vector<TBarometerFigures> BarometerFiguresOf(const std::vector<TExperiment>& experiments) {
    std::vector<TBarometerFigures> figures;
    for (const TBarometer b : Barometers) {
        // AS95 needs a temperature, so it has no single pressure per analysis; JointFiguresOf
        // handles it with each thermometer.
        if (b == TBarometer::AS95)
            continue;
        std::vector<double> errors;
        for (const TExperiment& e : experiments)
            errors.push_back(e.Result.Pressures.Barometers[std::size_t(BarometerIndex(b))].P -
                             e.Conditions.PKbar);
        figures.push_back({b, FiguresOf(errors)});
    }
    return figures;
}

TJointFigures JointFiguresOf(const std::vector<TExperiment>& experiments,
                             TThermometer thermometer) {
    std::vector<double> pErrors, tErrors;
    TJointFigures figures;
    for (const TExperiment& e : experiments) {
        if (!Accepts(e.Result, thermometer))
            continue;
        const TBarometerResult& as95 =
            e.Result.Pressures.Barometers[std::size_t(BarometerIndex(TBarometer::AS95))];
        const auto& pair = thermometer == TThermometer::EdTr ? as95.EdTr : as95.EdRi;
        // An accepted analysis without a joint solution is counted here and adds no error. The
        // accepted analyses are therefore P.Count + NoRoot, and P and T have equal counts.
        if (!pair) {
            ++figures.NoRoot;
            continue;
        }
        pErrors.push_back(pair->P - e.Conditions.PKbar);
        tErrors.push_back(pair->T - e.Conditions.TC);
    }
    figures.P = FiguresOf(pErrors);
    figures.T = FiguresOf(tErrors);
    return figures;
}

} // namespace

double TemperatureAtExperiment(const TExperiment& e, TThermometer thermometer) {
    const TPressureResults& p = e.Result.Pressures;
    const std::optional<double>& atP = thermometer == TThermometer::EdTr ? p.TEdTrAtP : p.TEdRiAtP;
    // The fallback gives refused analyses a temperature too, which ThermometerFiguresOf needs for
    // the errors of the flagged ones.
    return atP ? *atP : TemperatureAt(e.Result, thermometer, e.Conditions.PKbar);
}

const char* ShortName(TThermometer thermometer) {
    return thermometer == TThermometer::EdTr ? "ed-tr" : "ed-ri";
}

const char* LongName(TThermometer thermometer) {
    return thermometer == TThermometer::EdTr ? "edenite–tremolite" : "edenite–richterite";
}

bool Accepts(const TAnalysisResult& result, TThermometer thermometer) {
    return thermometer == TThermometer::EdTr ? !result.EdTrInvalid : !result.EdRiInvalid;
}

// With 700 at 0 kbar and 820 at 15 kbar, 3 kbar gives 700 + 120 × 3 / 15 = 724. Pressures beyond
// 15 kbar are extrapolated on the same line.
double TemperatureAt(const TAnalysisResult& result, TThermometer thermometer, double pKbar) {
    const std::array<double, 5>& t = TemperaturesOf(result, thermometer);
    return t[1] + (t[4] - t[1]) * pKbar / 15;
}

// Errors of −40, 10 and 60 give a mean of 10, a mean absolute error of 36.7, a root mean square of
// 42.0 and two within 50. An error of exactly 50 counts as within. An empty list returns zeros,
// which avoids dividing by zero, so callers have to look at Count to tell it from a perfect match.
TErrorFigures FiguresOf(const std::vector<double>& errors) {
    TErrorFigures figures;
    figures.Count = static_cast<long>(errors.size());
    if (errors.empty())
        return figures;
    double sum = 0, sumAbsolute = 0, sumSquares = 0;
    for (const double error : errors) {
        sum += error;
        sumAbsolute += std::abs(error);
        sumSquares += error * error;
        if (std::abs(error) <= 50)
            ++figures.Within50;
    }
    const double n = static_cast<double>(errors.size());
    figures.Mean = sum / n;
    figures.MeanAbsolute = sumAbsolute / n;
    figures.RootMeanSquare = std::sqrt(sumSquares / n);
    return figures;
}

TValidation Validate(const TExperimentsTable& table, std::size_t largest) {
    TValidation validation;
    validation.Data = DataFiguresOf(table.Experiments);
    // Set before the loop that uses them, and in ascending order: the page names the first range
    // "below" and the last "and above", and finds a range's figures by its position here.
    validation.XAbRanges = {{0, 0.3}, {0.3, 0.4}, {0.4, 0.5}, {0.5, 1}};
    for (const TThermometer thermometer : Thermometers)
        validation.ByThermometer[IndexOf(thermometer)] =
            ThermometerFiguresOf(table.Experiments, thermometer, validation.XAbRanges, largest);
    validation.Checks = CheckCountsOf(table.Experiments);
    validation.LargestLineDeparture = LargestLineDepartureOf(table.Experiments);
    validation.LargestDepartureAtP = LargestDepartureAtPOf(table.Experiments);
    validation.Barometers = BarometerFiguresOf(table.Experiments);
    for (const TThermometer thermometer : Thermometers)
        validation.AS95[IndexOf(thermometer)] = JointFiguresOf(table.Experiments, thermometer);
    validation.AboveCalibration =
        std::count_if(table.Experiments.begin(), table.Experiments.end(), [](const TExperiment& e) {
            // THigh is read without a test, so AS95 has to have an upper calibration temperature.
            // An experiment at exactly that temperature is not counted.
            return e.Conditions.TC > *CalibrationOf(TBarometer::AS95).THigh;
        });
    return validation;
}

} // namespace zelk::validation
