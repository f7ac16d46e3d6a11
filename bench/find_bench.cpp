// Find in a large text: a generated report of about 10 MB is searched for a text near its end,
// the way Find Next searches the text window's text (one copy of the text, then the scan).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "textw/find_in_text.h"

namespace {

// Blocks shaped like the report's: a title, oxide and cation lines, warnings, temperatures,
// with CR LF between lines.
std::string MakeReport(std::size_t minSize) {
    std::string text = "Amphibole-plagioclase temperatures\r\n\r\n";
    char line[160];
    for (long block = 1; text.size() < minSize; ++block) {
        std::snprintf(line, sizeof line, "\r\nHbl %ld rim, X(ab) = 0.%02ld\r\n", block,
                      block % 100);
        text += line;
        text += "   SiO2  TiO2 Al2O3 Fe2O3   FeO   MnO   MgO   CaO  Na2O   K2O\r\n";
        std::snprintf(line, sizeof line,
                      "  %5.2f  %4.2f %5.2f  %4.2f %5.2f  %4.2f %5.2f %5.2f  %4.2f  %4.2f\r\n",
                      42.0 + block % 7, 1.8, 11.9, 0.0, 12.6, 0.28, 14.3, 11.2, 2.16, 0.39);
        text += line;
        text += "  Si 6.0762 Ti 0.2737 Al 2.2308 Fe3 0.9896 Fe2 0.4499 Mg 3.2513\r\n";
        text += "  Warning: Si > 7.8, outside the calibration of ed-tr\r\n";
        text += "  P (kbar)      0      5     10     15\r\n";
        std::snprintf(line, sizeof line, "  T ed-tr   %4ld   %4ld   %4ld   %4ld\r\n",
                      700 + block % 50, 720 + block % 50, 740 + block % 50, 760 + block % 50);
        text += line;
        text += "  T ed-ri    812    830    848    866\r\n";
    }
    return text;
}

struct TCase {
    const char* name;
    zelk::TSearchOptions options;
};

} // namespace

int main() {
    using Clock = std::chrono::steady_clock;
    std::string text = MakeReport(10'000'000);
    const std::string target = "Hbl 999999 core";
    text.insert(text.size() - 200, "\r\n" + target + "\r\n");
    const double megabytes = text.size() / 1e6;
    std::printf("text: %.2f MB\n", megabytes);

    // Each search crosses the whole text: down from the start to the text near the end, and up
    // from the end to the heading at the very start.
    const std::string heading = "Amphibole-plagioclase temperatures";
    const TCase cases[] = {
        {"ignore case", {zelk::TSearchDirection::Down, false, false}},
        {"match case", {zelk::TSearchDirection::Down, true, false}},
        {"whole word", {zelk::TSearchDirection::Down, false, true}},
        {"up, ignore case", {zelk::TSearchDirection::Up, false, false}},
        {"up, whole word", {zelk::TSearchDirection::Up, false, true}},
    };
    const long L = static_cast<long>(text.size());
    for (const TCase& c : cases) {
        const bool down = c.options.Direction == zelk::TSearchDirection::Down;
        std::vector<double> ms;
        long found = -1;
        for (int run = 0; run < 9; ++run) {
            const auto start = Clock::now();
            found = zelk::FindInMemo(text, down ? 0 : L, 0, down ? target : heading, c.options)
                        .value_or(-1);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        std::printf("%-16s found at %9ld  median %7.2f ms  best %7.2f ms  %6.0f MB/s\n", c.name,
                    found, median, ms.front(), megabytes / (median / 1000));
    }
}
