// Writes data files of generated analyses for comparing two builds' arithmetic:
//   generate_data_files DIR COUNT [SEED]
// Realistic amphiboles (a few common kinds varied by some per cent, written with two decimals),
// wide-ranging ones (any oxide anywhere from zero to far beyond a mineral, with many digits,
// some that fail), and analyses on each threshold of the checks and of the computation: the
// adjacent doubles of one oxide between which the verdict changes, found by bisection with this
// build's own computation.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/zelk_error.h"
#include "thermo/compute_analysis.h"
#include "thermo/oxide_table.h"
#include "thermo/temperatures.h"

namespace {

using namespace zelk;

// SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O, by oxide index 1 to 11.
constexpr double Kinds[][11] = {
    {45.2, 1.35, 10.5, 0.02, 0.0, 13.0, 0.29, 12.5, 11.1, 1.63, 0.52}, // hornblende
    {42.0, 2.2, 12.8, 0.05, 0.0, 11.5, 0.15, 13.2, 11.6, 2.5, 0.9},    // pargasite
    {54.0, 0.15, 2.5, 0.01, 0.0, 12.0, 0.35, 16.0, 12.2, 0.4, 0.08},   // actinolite
    {40.5, 5.1, 14.0, 0.02, 0.0, 10.0, 0.12, 12.8, 11.4, 2.7, 1.3},    // kaersutite
    {47.5, 1.0, 8.0, 0.03, 3.5, 9.5, 0.4, 14.5, 10.5, 1.9, 0.6},       // with Fe2O3 given
    {43.0, 1.6, 11.0, 0.0, 0.0, 17.5, 0.5, 9.0, 11.0, 1.4, 1.2},       // ferroan
};

struct TThreshold {
    const char* name;
    int oxide; // the oxide varied, by index; or minus the place of the input that is the quantity
    std::function<double()> quantity; // read from the record after the computation
    double value;                     // where the verdict changes
};

std::string Number(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string Exact(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

class TGenerator {
public:
    explicit TGenerator(unsigned seed) : random_(seed) {}

    // One data file's analyses as text.
    std::string File() {
        std::string text = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
        const int analyses = 1 + static_cast<int>(random_() % 24);
        // A run stops at the first analysis that fails, so only some files end with one.
        const bool endsInAFault = random_() % 8 == 0;
        for (int i = 0; i < analyses; ++i) {
            const unsigned kind = random_() % 10;
            if (kind < 6)
                Realistic(text);
            else if (kind < 8)
                WideRanging(text);
            else
                OnAThreshold(text);
        }
        if (endsInAFault)
            WideRanging(text, false);
        return text + "*\r\n";
    }

private:
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }

    void Write(std::string& text, const std::string& title,
               const std::array<std::string, 12>& values) {
        text += title + "\r\n";
        for (int j = 0; j < 12; ++j)
            text += values[j] + (j == 11 ? "\r\n" : " ");
    }

    std::string Title(const char* what) {
        static const char* const places[] = {"rim", "core", "mantle", "near plag, rim",
                                             "\"dark\" zone"};
        return std::string(what) + " " + std::to_string(random_() % 1000) + " " +
               places[random_() % 5];
    }

    std::array<double, 12> Around(double spread) {
        const double* kind = Kinds[random_() % std::size(Kinds)];
        std::array<double, 12> v{};
        for (int j = 0; j < 11; ++j)
            v[j] = kind[j] * Uniform(1 - spread, 1 + spread);
        v[11] = Uniform(0.05, 0.95);
        return v;
    }

    void Realistic(std::string& text) {
        std::array<std::string, 12> values;
        do {
            const std::array<double, 12> v = Around(0.12);
            for (int j = 0; j < 12; ++j)
                values[j] = Number(v[j], j == 11 ? 3 : 2);
        } while (!Computes(values));
        Write(text, Title("hbl"), values);
    }

    // An analysis with any oxide anywhere: one that computes, or one that fails.
    void WideRanging(std::string& text, bool computing = true) {
        std::array<std::string, 12> values;
        do
            values = WideValues();
        while (Computes(values) != computing);
        Write(text, Title("wide"), values);
    }

    std::array<std::string, 12> WideValues() {
        std::array<std::string, 12> values;
        for (int j = 0; j < 11; ++j) {
            const unsigned form = random_() % 8;
            if (form == 0)
                values[j] = "0";
            else if (form == 1)
                values[j] = Exact(Uniform(0, 100));
            else if (form == 2)
                values[j] = Exact(std::pow(10.0, Uniform(-12, 3)));
            else
                values[j] = Number(Kinds[random_() % std::size(Kinds)][j] * Uniform(0, 3), 4);
        }
        const unsigned form = random_() % 6;
        values[11] = form == 0 ? "0" : form == 1 ? "1" : Exact(Uniform(0, 1));
        return values;
    }

    static bool Computes(std::array<double, 12> v, int at, double value) {
        v[at] = value;
        std::array<std::string, 12> values;
        for (int j = 0; j < 12; ++j)
            values[j] = Exact(v[j]);
        return Computes(values);
    }

    static bool Computes(const std::array<std::string, 12>& values) {
        TAnalysisInput input;
        for (int j = 0; j < 11; ++j)
            input.WtPct[j + 1] = std::strtod(values[j].c_str(), nullptr);
        input.XAb = std::strtod(values[11].c_str(), nullptr);
        try {
            ComputeAnalysis(input);
            return true;
        } catch (const ZelkError&) {
            return false;
        }
    }

    // The analysis computed with one oxide at `value`, and the quantity's side of the threshold;
    // an analysis that fails counts as below.
    bool Above(std::array<double, 12> v, const TThreshold& t, double value) {
        v[t.oxide - 1] = value;
        TAnalysisInput input;
        for (int j = 0; j < 11; ++j)
            input.WtPct[j + 1] = v[j];
        input.XAb = v[11];
        try {
            ComputeAnalysis(input);
            return t.quantity() > t.value;
        } catch (const ZelkError&) {
            return false;
        }
    }

    void OnAThreshold(std::string& text) {
        const TThreshold& t = Thresholds[random_() % Thresholds.size()];
        std::array<double, 12> v = Around(0.2);
        if (t.oxide < 0) { // X(ab) itself, or Fe2O3 as read: the value and its neighbours
            const int at = -t.oxide;
            if (!Computes(v, at, t.value))
                return Realistic(text);
            for (double x : {std::nextafter(t.value, 0.0), t.value, std::nextafter(t.value, 2.0)})
                WriteWith(text, v, at, x, t.name);
            return;
        }
        // The first bracket around the oxide's value whose ends compute on both sides.
        const int at = t.oxide - 1;
        const double base = v[at];
        double lo = 0, hi = 0;
        bool loAbove = false, found = false;
        constexpr double Brackets[][2] = {{0.7, 1.3}, {0.4, 1.6}, {0, 2}, {0.001, 0.1}, {0, 3}};
        for (const auto& bracket : Brackets) {
            lo = base * bracket[0];
            hi = base * bracket[1] + bracket[1] - 1;
            loAbove = Above(v, t, lo);
            if (Computes(v, at, lo) && Computes(v, at, hi) && loAbove != Above(v, t, hi)) {
                found = true;
                break;
            }
        }
        if (!found)
            return Realistic(text);
        while (std::nextafter(lo, hi) < hi) {
            const double mid = lo + (hi - lo) / 2;
            if (mid <= lo || mid >= hi)
                break;
            (Above(v, t, mid) == loAbove ? lo : hi) = mid;
        }
        // Where the crossing is into a fault it is a fault's edge: files end with faults apart.
        if (!Computes(v, t.oxide - 1, lo) || !Computes(v, t.oxide - 1, hi))
            return Realistic(text);
        WriteWith(text, v, t.oxide - 1, lo, t.name);
        WriteWith(text, v, t.oxide - 1, hi, t.name);
    }

    void WriteWith(std::string& text, std::array<double, 12> v, int at, double value,
                   const char* name) {
        v[at] = value;
        std::array<std::string, 12> values;
        for (int j = 0; j < 12; ++j)
            values[j] = j == at ? Exact(v[j]) : Number(v[j], j == 11 ? 3 : 2);
        Write(text, std::string("on ") + name, values);
    }

    std::mt19937_64 random_;
    const std::vector<TThreshold> Thresholds = {
        {"Si 5.9", 1, [] { return Analysis.Cats[Si]; }, 5.9},
        {"Si 6.0", 1, [] { return Analysis.Cats[Si]; }, 6.0},
        {"Si 7.7", 1, [] { return Analysis.Cats[Si]; }, 7.7},
        {"Si 7.8", 1, [] { return Analysis.Cats[Si]; }, 7.8},
        {"vacancy 0.02", 10, [] { return CalcSiteFractions().XvA; }, 0.02},
        {"NaA 0.02", 10, [] { return CalcSiteFractions().XNaA; }, 0.02},
        {"NaM4 0.03", 9, [] { return CalcSiteFractions().XNaM4; }, 0.03},
        {"NaM4 0.03 by Na", 10, [] { return CalcSiteFractions().XNaM4; }, 0.03},
        {"Ca 0.01", 9, [] { return Analysis.Cats[Ca]; }, 0.01},
        {"K edge of the formula", 11, [] { return CalcSiteFractions().XvA; }, 0.02},
        {"X(ab) 0.1", -11, nullptr, 0.1},
        {"X(ab) 0.5", -11, nullptr, 0.5},
        {"X(ab) 0.9", -11, nullptr, 0.9},
        {"Fe2O3 given", -4, nullptr, 0.0001},
    };
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: generate_data_files DIR COUNT [SEED]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int count = std::atoi(argv[2]);
    SetUpOxideTable();
    TGenerator generator(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 27);
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "gen%04d.dat", i);
        std::ofstream(dir / name, std::ios::binary) << generator.File();
    }
    return 0;
}
