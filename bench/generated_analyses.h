// What the benchmarks share: generated analyses around a common hornblende, and a stopwatch.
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

} // namespace zelk::bench
