// The logarithm of the software 80-bit type, correctly rounded. The fast path computes it in
// 128-bit fixed point with an error bound: x = 2^e · m, m · c = 1 + r for a reciprocal c of a
// few bits from a table (so that the product is exact), ln x = e · ln 2 − ln c + ln(1 + r) with
// a short series for the last term. Where the bound leaves the rounding to 64 bits in doubt (one
// argument in many billions, and arguments within about 2^-40 of 1), Boost's logarithm with 16
// and then 64 bits to spare decides.
#include <array>
#include <cstdlib>

#include "thermo/soft_extended.h"

namespace zelk {

namespace {

using wide::Wide;
__extension__ typedef __int128 SignedWide;

using Spare16 = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<80, boost::multiprecision::digit_base_2, void,
                                         std::int32_t, -16382, 16383>,
    boost::multiprecision::et_off>;

using Spare64 = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<128, boost::multiprecision::digit_base_2, void,
                                         std::int32_t, -16382, 16383>,
    boost::multiprecision::et_off>;

// The table's index is the significand's 8 bits below the leading one; its reciprocal c is
// rounded up to 16 bits, so that 0 <= r < 2^-7.98. The logarithm is fixed point with 112 bits
// below the point (its magnitude stays below 2^14), the series with 127.
constexpr int IndexBits = 8, ReciprocalBits = 16, FractionBits = 112, SeriesBits = 127;
// r^14 / 14 < 2^-115: the series' remainder is a tenth of a unit of the 112th bit.
constexpr int SeriesTerms = 13;

struct TLnEntry {
    std::uint32_t reciprocal; // c · 2^16
    SignedWide minusLn;       // −ln c · 2^112, rounded
};

struct TLnTable {
    std::array<TLnEntry, 1 << IndexBits> entries;
    SignedWide ln2;                          // ln 2 · 2^112, rounded
    std::array<Wide, SeriesTerms + 1> terms; // 2^127 / k, truncated
};

// x · 2^112 rounded to an integer, for |x| below 2^14.
SignedWide ToFixed(const Spare64& x) {
    const Spare64 scaled = round(ldexp(abs(x), FractionBits));
    const Spare64 high = floor(ldexp(scaled, -64));
    const Wide magnitude = static_cast<Wide>(high.convert_to<std::uint64_t>()) << 64 |
                           (scaled - ldexp(high, 64)).convert_to<std::uint64_t>();
    return x < 0 ? -static_cast<SignedWide>(magnitude) : static_cast<SignedWide>(magnitude);
}

// Computed once, with Boost's logarithm at 128 bits (a few units of the 128th bit off, far
// below the table's rounding).
const TLnTable& LnTable() {
    static const TLnTable table = [] {
        TLnTable t;
        constexpr std::uint32_t Scale = 1 << ReciprocalBits;
        for (std::uint32_t i = 0; i < t.entries.size(); ++i) {
            // The bucket's least m is 1 + i / 256; c is at least its reciprocal.
            const std::uint32_t lowest = (1 << IndexBits) + i;
            const std::uint32_t reciprocal =
                ((Scale << IndexBits) + lowest - 1) / lowest; // rounded up
            t.entries[i] = {reciprocal, ToFixed(log(Spare64(Scale) / reciprocal))};
        }
        t.ln2 = ToFixed(log(Spare64(2)));
        for (int k = 1; k <= SeriesTerms; ++k)
            t.terms[k] = (Wide{1} << SeriesBits) / k;
        return t;
    }();
    return table;
}

// a · b / 2^127, truncated, for a · b below 2^255.
Wide MulHigh127(Wide a, Wide b) {
    const auto a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const Wide p00 = wide::Multiply(a0, b0), p01 = wide::Multiply(a0, b1);
    const Wide p10 = wide::Multiply(a1, b0), p11 = wide::Multiply(a1, b1);
    const Wide middle =
        (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    const Wide high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    return high << 1 | static_cast<std::uint64_t>(middle) >> 63;
}

// ln(significand · 2^(exponent − 63)) · 2^112, and a bound on its error in the same units.
// Each of the series' 13 steps truncates by less than a unit of the 127th bit and damps what
// came before by r; with the table's and ln 2's roundings the error stays below 2 + |e| / 2
// units of the 112th bit.
SignedWide FixedLn(std::uint64_t significand, int exponent, SignedWide& error) {
    const TLnTable& t = LnTable();
    const TLnEntry& entry = t.entries[significand >> (63 - IndexBits) & ((1 << IndexBits) - 1)];
    // m · c − 1, exact: 64 bits times 16, 63 + 16 of them below the point.
    constexpr int ProductBits = 63 + ReciprocalBits;
    const Wide r = (wide::Multiply(significand, entry.reciprocal) - (Wide{1} << ProductBits))
                   << (SeriesBits - ProductBits);
    // ln(1 + r) = r (1 − r (1/2 − r (1/3 − …))); every bracket is positive, as r < 1/128.
    Wide series = t.terms[SeriesTerms];
    for (int k = SeriesTerms - 1; k >= 1; --k)
        series = t.terms[k] - MulHigh127(r, series);
    const Wide lnOnePlusR = MulHigh127(r, series) >> (SeriesBits - FractionBits);
    error = 4 + std::abs(exponent);
    return static_cast<SignedWide>(lnOnePlusR) + entry.minusLn + exponent * t.ln2;
}

// Computed with 16 bits to spare, the logarithm rounds to 64 bits as the exact value does except
// next to half a unit, where 64 bits to spare decide.
bool NearHalfway(const Spare16& y) {
    constexpr unsigned Half = 0x8000, Margin = 64;
    const unsigned below = static_cast<unsigned>(y.backend().bits().limbs()[0] & 0xFFFF);
    return below > Half - Margin && below < Half + Margin;
}

SoftExtended::Number SlowLn(const SoftExtended::Number& x) {
    const Spare16 y = log(Spare16(x));
    if (!NearHalfway(y))
        return SoftExtended::Number(y);
    return SoftExtended::Number(log(Spare64(x)));
}

} // namespace

SoftExtended SoftLn(const SoftExtended& x) {
    using TKind = SoftExtended::TKind;
    if (x.kind_ == TKind::NotANumber)
        return x;
    if (x.kind_ == TKind::Zero)
        return SoftExtended::Special(TKind::Infinite, true);
    if (x.negative_)
        return SoftExtended::Special(TKind::NotANumber, true);
    if (x.kind_ == TKind::Infinite)
        return x;
    if (x.significand_ == std::uint64_t{1} << 63 && x.exponent_ == 0)
        return SoftExtended();
    // Rounded from both ends of the error bound: where they agree, so does the exact value.
    SignedWide error;
    const SignedWide y = FixedLn(x.significand_, x.exponent_, error);
    const auto rounded = [](SignedWide fixed) {
        if (fixed == 0)
            return SoftExtended();
        const bool negative = fixed < 0;
        const Wide magnitude = negative ? -static_cast<Wide>(fixed) : static_cast<Wide>(fixed);
        return SoftExtended::Rounded(negative, magnitude, 127 - FractionBits);
    };
    const SoftExtended low = rounded(y - error);
    if (low.SameAs(rounded(y + error)))
        return low;
    return SoftExtended(SlowLn(x.Value()));
}

} // namespace zelk
