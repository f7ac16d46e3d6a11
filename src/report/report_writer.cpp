/*
 * Lays out the text block of one analysis in a string and hands it to the output file in a single
 * Write, so an error raised while formatting leaves the file without any part of that block. The
 * two sources, the global analysis record and a computed result, are first reduced to one view of
 * references, from which a single routine appends the lines in order. AppendReport leaves the
 * buffer to its caller.
 */
#include "report/report_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "report/report_format.h"
#include "thermo/checked_math.h"

namespace zelk {

namespace {

constexpr int OxideField = 6;
constexpr int PressureField = 6;
constexpr int LabelField = 12;

// Slot 0 of `t` is not shown; slot k is the temperature at 5k - 5 kbar. With the flag set the
// values are not looked at, so a NaN among them raises nothing.
void AppendTemperatureLine(std::string& out, const char* label, const std::array<double, 5>& t,
                           bool invalid) {
    AppendText(out, label, LabelField);
    for (int k = 1; k <= 4; ++k) {
        if (invalid)
            AppendAsterisk(out, PressureField);
        else
            AppendInteger(out, RoundTemperature(t[k]), PressureField);
    }
    out += "   degC";
    out += LineEnd;
}

} // namespace

std::int32_t RoundTemperature(double t) {
    if (!std::isfinite(t))
        RaiseArithmeticError(InvalidOperationText);
    double r = std::floor(t);
    const double rest = t - r; // exact: t and its floor are close doubles
    // A half moves up only from an odd floor: 650.5 stays 650, 651.5 becomes 652, and -2.5 has
    // floor -3, whose fmod is -1, so it becomes -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    // The range is tested after rounding and before the cast, which is undefined for a value that
    // does not fit: 2147483647.4 passes, 2147483647.5 rounds up to 2147483648 and raises.
    if (r < -2147483648.0 || r > 2147483647.0)
        RaiseArithmeticError(InvalidOperationText);
    return static_cast<std::int32_t>(r);
}

namespace {

// What a block shows, wherever it comes from: the analysis record or a result.
struct TBlockValues {
    // Title, arrays and warnings are held by reference, so the view must not outlive its source;
    // here it is a temporary that lasts for one call.
    const std::string& Title;
    const OxideArray<double>& WtPct;
    const OxideArray<double>& Cats;
    std::int16_t n;
    double XAb;
    const std::string& Warnings;
    bool EdTrInvalid;
    bool EdRiInvalid;
    const std::array<double, 5>& TEdTr;
    const std::array<double, 5>& TEdRi;
};

void AppendBlock(std::string& block, const TBlockValues& v) {
    // The arrays end at slot OxideSlots; no count can take a line past it.
    const int last = std::min<int>(v.n, OxideSlots);

    block += LineEnd;
    block += LineEnd;
    block += LineEnd;
    block += v.Title;
    block += LineEnd;
    block += LineEnd;

    block += "oxide   ";
    for (int i = 1; i <= last; ++i)
        AppendText(block, OxideTable.OxideName[i], OxideField);
    block += LineEnd;
    block += "wt %    ";
    for (int i = 1; i <= last; ++i)
        AppendFixed(block, v.WtPct[i], OxideField, 2);
    block += LineEnd;
    block += "cats    ";
    for (int i = 1; i <= last; ++i)
        AppendFixed(block, v.Cats[i], OxideField, 3);
    block += LineEnd;
    block += LineEnd;

    block += "         x(ab) in plag: ";
    AppendFixed(block, v.XAb, 4, 2);
    block += LineEnd;
    if (!v.Warnings.empty()) {
        block += "warnings:   ";
        block += v.Warnings;
        block += LineEnd;
    }
    block += LineEnd;

    // Trailing blanks bring this label to the nine characters of "T (ed-tr)", so the three lines
    // get the same left padding and their columns align.
    AppendText(block, "P        ", LabelField);
    for (int k = 1; k <= 4; ++k)
        AppendInteger(block, 5 * k - 5, PressureField);
    block += "   kbar";
    block += LineEnd;
    AppendTemperatureLine(block, "T (ed-tr)", v.TEdTr, v.EdTrInvalid);
    AppendTemperatureLine(block, "T (ed-ri)", v.TEdRi, v.EdRiInvalid);
}

void WriteBlock(const TBlockValues& v, TTextOutFile& OutFile) {
    std::string block;
    block.reserve(1024);
    AppendBlock(block, v);
    OutFile.Write(block);
}

} // namespace

void WriteReport(const OxideArray<double>& WtPct, const OxideArray<double>& Cats, std::int16_t n,
                 TTextOutFile& OutFile) {
    const TAnalysis& a = Analysis;
    WriteBlock({a.Title, WtPct, Cats, n, a.XAb, a.Warnings, a.EdTrInvalid, a.EdRiInvalid, a.TEdTr,
                a.TEdRi},
               OutFile);
}

void AppendReport(std::string& block, const TAnalysisResult& result) {
    const TAnalysisResult& r = result;
    AppendBlock(block, {r.Input.Title, r.WtPct, r.Cats, NumOxides, r.Input.XAb, r.Warnings,
                        r.EdTrInvalid, r.EdRiInvalid, r.TEdTr, r.TEdRi});
}

void WriteReport(const TAnalysisResult& result, TTextOutFile& OutFile) {
    std::string block;
    block.reserve(1024);
    AppendReport(block, result);
    OutFile.Write(block);
}

} // namespace zelk
