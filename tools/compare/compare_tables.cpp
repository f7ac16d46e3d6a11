// Compares the results tables of two runs cell for cell:
//   compare_tables DIR_A DIR_B
// Every *.results.csv of DIR_A against its namesake in DIR_B. A temperature (a column in °C) may
// differ by up to 2 units in the last place, as a logarithm rounded otherwise makes it differ,
// and so may, by at most 1e-12 kbar, a pressure solved together with a thermometer (AS95's),
// which takes the thermometer's last place over and can lose digits to the quadratic's
// cancellation; any other cell must be the same text. Prints the counts; exit status 1 on any
// other difference.
#include <csv.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "report/results_columns.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

TRows ReadCsv(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    TRows rows(1);
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_APPEND_NULL);
    auto field = [](void* text, std::size_t size, void* data) {
        static_cast<TRows*>(data)->back().emplace_back(static_cast<const char*>(text), size);
    };
    auto row = [](int, void* data) { static_cast<TRows*>(data)->emplace_back(); };
    csv_parse(&parser, bytes.data(), bytes.size(), field, row, &rows);
    csv_fini(&parser, field, row, &rows);
    csv_free(&parser);
    rows.pop_back();
    return rows;
}

// How many doubles lie between two, or -1 when either is no number.
long long UlpsApart(const std::string& a, const std::string& b) {
    double x, y;
    if (std::from_chars(a.data(), a.data() + a.size(), x).ec != std::errc{} ||
        std::from_chars(b.data(), b.data() + b.size(), y).ec != std::errc{})
        return -1;
    auto ordered = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const long long d = ordered(x) - ordered(y);
    return d < 0 ? -d : d;
}

enum class TKind { Exact, Temperature, SolvedPressure };

// What each column of a table may differ by, from the header's names.
std::vector<TKind> KindsOf(const std::vector<std::string>& header) {
    std::vector<TKind> kinds;
    for (const std::string& name : header) {
        const auto column =
            std::find_if(zelk::ResultColumns.begin(), zelk::ResultColumns.end(),
                         [&name](const zelk::TResultColumn& c) { return c.Name == name; });
        if (column == zelk::ResultColumns.end())
            kinds.push_back(TKind::Exact);
        else if (column->Unit == "°C")
            kinds.push_back(TKind::Temperature);
        else if (name.starts_with("P_AS95_"))
            kinds.push_back(TKind::SolvedPressure);
        else
            kinds.push_back(TKind::Exact);
    }
    return kinds;
}

double Difference(const std::string& a, const std::string& b) {
    double x = 0, y = 0;
    std::from_chars(a.data(), a.data() + a.size(), x);
    std::from_chars(b.data(), b.data() + b.size(), y);
    return std::fabs(x - y);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_tables DIR_A DIR_B\n");
        return 2;
    }
    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().string().ends_with(".results.csv"))
            tables.push_back(entry.path());
    std::sort(tables.begin(), tables.end());

    long long cells = 0, failures = 0, differing = 0;
    std::map<long long, long long> temperaturesApart; // ulps -> cells
    long long pressuresApart = 0;
    double largestPressureDifference = 0;
    for (const auto& a : tables) {
        const auto b = std::filesystem::path(argv[2]) / a.filename();
        const TRows rowsA = ReadCsv(a), rowsB = std::filesystem::exists(b) ? ReadCsv(b) : TRows{};
        if (rowsA.size() != rowsB.size()) {
            std::printf("%s: %zu rows against %zu\n", a.filename().c_str(), rowsA.size(),
                        rowsB.size());
            ++failures;
            continue;
        }
        const std::vector<TKind> kinds = rowsA.empty() ? std::vector<TKind>{} : KindsOf(rowsA[0]);
        for (std::size_t r = 0; r < rowsA.size(); ++r) {
            const auto& ra = rowsA[r];
            const auto& rb = rowsB[r];
            for (std::size_t c = 0; c < std::max(ra.size(), rb.size()); ++c) {
                ++cells;
                const std::string none = "(none)";
                const std::string& x = c < ra.size() ? ra[c] : none;
                const std::string& y = c < rb.size() ? rb[c] : none;
                if (x == y)
                    continue;
                const long long apart = UlpsApart(x, y);
                const TKind kind = r > 0 && c < kinds.size() ? kinds[c] : TKind::Exact;
                if (kind == TKind::Temperature && apart >= 1 && apart <= 2) {
                    ++temperaturesApart[apart];
                    continue;
                }
                if (kind == TKind::SolvedPressure && apart >= 1 && Difference(x, y) <= 1e-12) {
                    ++pressuresApart;
                    largestPressureDifference =
                        std::max(largestPressureDifference, Difference(x, y));
                    continue;
                }
                ++differing;
                if (++failures <= 20)
                    std::printf("%s row %zu column %zu: %s against %s\n", a.filename().c_str(),
                                r + 1, c + 1, x.c_str(), y.c_str());
            }
        }
    }
    std::printf("tables compared: %zu, cells: %lld, cells the same: %lld, temperatures 1 ulp "
                "apart: %lld, 2 ulp apart: %lld, AS95 pressures apart: %lld (at most %.1e kbar), "
                "other cells differing: %lld\n",
                tables.size(), cells,
                cells - differing - temperaturesApart[1] - temperaturesApart[2] - pressuresApart,
                temperaturesApart[1], temperaturesApart[2], pressuresApart,
                largestPressureDifference, differing);
    return failures == 0 ? 0 : 1;
}
