#include "uncertainty/draw_input.h"

#include <algorithm>

#include "thermo/formula.h"
#include "uncertainty/normal_deviate.h"
#include "uncertainty/philox.h"

namespace zelk {

namespace {

// Two slots share one output of the generator: slot s takes words 2(s % 2) and 2(s % 2) + 1 of
// block s / 2, whose counter is (draw, block, analysis's low word, its high word).
TPhiloxCounter Block(TDrawPlace place, int block) {
    return Philox4x32({place.Draw, std::uint32_t(block), std::uint32_t(place.Analysis),
                       std::uint32_t(place.Analysis >> 32)},
                      {std::uint32_t(place.Seed), std::uint32_t(place.Seed >> 32)});
}

double DeviateIn(const TPhiloxCounter& words, int slot) {
    const int first = 2 * ((slot - 1) % 2);
    return NormalQuantile(OpenUniform(words[first], words[first + 1]));
}

int BlockOf(int slot) {
    return (slot - 1) / 2;
}

} // namespace

TAbsoluteSigmas SigmasOf(const TAnalysisInput& input, const TSigmas& given) {
    // A σ that the source gives for the analysis (a table's uncertainty cell) wins.
    const auto sigmaOf = [&](int slot, double value) {
        const std::optional<double>& read = input.Sigma[std::size_t(slot)];
        return read ? *read : AbsoluteSigma(given[std::size_t(slot)], value);
    };
    TAbsoluteSigmas sigmas{};
    for (int oxide = 1; oxide <= NumOxides; ++oxide) {
        const double value = input.WtPct[oxide];
        const bool drawn = value != 0 && (oxide != Fe2O3 || value >= Fe2O3Given);
        sigmas[oxide] = drawn ? sigmaOf(oxide, value) : 0;
    }
    sigmas[XAbSlot] = sigmaOf(XAbSlot, input.XAb);
    sigmas[PressureSlot] = input.Pressure ? sigmaOf(PressureSlot, *input.Pressure) : 0;
    return sigmas;
}

double DrawDeviate(TDrawPlace place, int slot) {
    return DeviateIn(Block(place, BlockOf(slot)), slot);
}

void DrawInput(const TAnalysisInput& central, const TAbsoluteSigmas& sigmas, TDrawPlace place,
               TAnalysisInput& draw) {
    draw = central;
    DrawFields(central, sigmas, place, draw);
}

void DrawFields(const TAnalysisInput& central, const TAbsoluteSigmas& sigmas, TDrawPlace place,
                TAnalysisInput& draw) {
    int block = -1;
    TPhiloxCounter words{};
    // The slots come in order, so each block is computed once.
    const auto deviate = [&](int slot) {
        if (BlockOf(slot) != block) {
            block = BlockOf(slot);
            words = Block(place, block);
        }
        return DeviateIn(words, slot);
    };
    for (int oxide = 1; oxide <= NumOxides; ++oxide)
        if (sigmas[oxide] != 0)
            draw.WtPct[oxide] =
                std::max(0.0, central.WtPct[oxide] + sigmas[oxide] * deviate(oxide));
    if (sigmas[XAbSlot] != 0)
        draw.XAb = std::clamp(central.XAb + sigmas[XAbSlot] * deviate(XAbSlot), 0.0, 1.0);
    if (sigmas[PressureSlot] != 0 && central.Pressure)
        draw.Pressure = *central.Pressure + sigmas[PressureSlot] * deviate(PressureSlot);
}

} // namespace zelk
