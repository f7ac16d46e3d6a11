// The oxide table and the analysis record that the whole run shares.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelk {

inline constexpr int OxideSlots = 18;
inline constexpr int NumOxides = 11;

/// An array by oxide number, indexed from 1 to OxideSlots; element 0 is never used.
template <typename T> using OxideArray = std::array<T, OxideSlots + 1>;

// Index names by oxide. The order is fixed and is the order of every oxide column of the report.
inline constexpr std::uint8_t SiO2 = 1, TiO2 = 2, Al2O3 = 3, Cr2O3 = 4, Fe2O3 = 5, FeO = 6, MnO = 7,
                              MgO = 8, CaO = 9, Na2O = 10, K2O = 11;
// Index names by cation: each holds the number of its oxide, so Cats[Fe3] belongs to WtPct[Fe2O3].
inline constexpr std::uint8_t Si = SiO2, Ti = TiO2, Al = Al2O3, Cr = Cr2O3, Fe3 = Fe2O3, Fe2 = FeO,
                              Mn = MnO, Mg = MgO, Ca = CaO, Na = Na2O, K = K2O;

struct TOxideTable {
    /// Right-justified five-character names; slots 12 to 18 stay empty.
    OxideArray<std::string> OxideName;
    OxideArray<double> MolWt{};
    OxideArray<std::int16_t> OxyNum{};
    OxideArray<std::int16_t> CatNum{};
    /// The oxide number of each value column of the data file, as its header maps it.
    OxideArray<std::int16_t> ColumnOxide{};
};

struct TAnalysis {
    std::string Title; // at most 70 characters
    OxideArray<double> WtPct{};
    double XAb = 0;
    OxideArray<double> Cats{};
    double TotalCats = 0;
    std::string Warnings;
    bool EdTrInvalid = false;
    bool EdRiInvalid = false;
    double Pressure = 0;
    std::array<double, 5> TEdTr{}; // indexed 1 to 4: 0, 5, 10 and 15 kbar
    std::array<double, 5> TEdRi{};
};

/// The program-wide oxide table and analysis record: one of each for the life of the program.
/// The analysis record is a thread's own, so that threads can compute analyses side by side
/// (the envelopes of a run); a program that computes on one thread has the one record.
extern TOxideTable OxideTable;
extern thread_local TAnalysis Analysis;

/// Fills the names, molecular weights and stoichiometry of oxides 1 to 11. Touches nothing else.
void SetUpOxideTable();

} // namespace zelk
