// What the benchmarks share: generated analyses around a common hornblende, a stopwatch, and
// the load of the machine.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace zelk::bench {

/// Analyses around a common hornblende, each of the eleven oxides and X(ab) varied by a few per
/// cent; the same in every benchmark, so that their figures compare.
class TGeneratedAnalyses {
public:
    /// The next analysis's twelve numbers as a data file writes them: the oxides with two
    /// decimals, X(ab) with three.
    std::array<std::string, 12> Next() {
        std::array<std::string, 12> texts;
        char number[32];
        for (int j = 0; j < 12; ++j) {
            const double v = Base[j] * Vary(Random);
            // As std::to_chars with a precision writes it, which the WebAssembly build's
            // library lacks for doubles.
            const int length = std::snprintf(number, sizeof number, "%.*f", j == 11 ? 3 : 2, v);
            texts[j].assign(number, static_cast<std::size_t>(length));
        }
        return texts;
    }

private:
    static constexpr double Base[12] = {45.2, 1.35, 10.5, 0.02, 0.0,  13.0,
                                        0.29, 12.5, 11.1, 1.63, 0.52, 0.35};
    std::mt19937 Random{1994};
    std::uniform_real_distribution<double> Vary{0.95, 1.05};
};

/// The wall-clock time of `step`, in seconds.
template <typename F> double Seconds(F&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The load averages of the last 1, 5 and 15 minutes, as the system tells them: the figures
// depend on what else the machine runs.
inline std::string LoadAverages() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    double one = 0, five = 0, fifteen = 0;
    const bool read = file && std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen) == 3;
    if (file)
        std::fclose(file);
    if (!read)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

} // namespace zelk::bench
