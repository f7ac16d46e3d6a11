/*
 * Mixes a counter with a key into four words and keeps no state between calls. Philox4x32 works on
 * its own copies of both, changing the key between rounds.
 */
#include "uncertainty/philox.h"

namespace zelk {

namespace {

// The multipliers and the Weyl sequence's increments of the published generator.
constexpr std::uint32_t M0 = 0xD2511F53, M1 = 0xCD9E8D57;
constexpr std::uint32_t W0 = 0x9E3779B9, W1 = 0xBB67AE85;

void Round(TPhiloxCounter& c, const TPhiloxKey& k) {
    const std::uint64_t p0 = std::uint64_t(M0) * c[0];
    const std::uint64_t p1 = std::uint64_t(M1) * c[2];
    const auto hi = [](std::uint64_t p) { return std::uint32_t(p >> 32); };
    const auto lo = [](std::uint64_t p) { return std::uint32_t(p); };
    c = {hi(p1) ^ c[1] ^ k[0], lo(p1), hi(p0) ^ c[3] ^ k[1], lo(p0)};
}

} // namespace

TPhiloxCounter Philox4x32(TPhiloxCounter counter, TPhiloxKey key) {
    for (int round = 0; round < 10; ++round) {
        // The first round takes the key as given; the additions wrap modulo 2^32, as the generator
        // requires.
        if (round > 0) {
            key[0] += W0;
            key[1] += W1;
        }
        Round(counter, key);
    }
    return counter;
}

} // namespace zelk
