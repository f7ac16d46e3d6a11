// 128-bit integers for the software 80-bit type's intermediate results. Their shifts by a
// variable count, products and quotients are library calls in WebAssembly; these keep to halves
// of 64 bits.
#pragma once

#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#error "the software 80-bit type needs unsigned __int128 (GCC, Clang, Emscripten)"
#endif

namespace zelk::wide {

// __extension__: the compilers that have it call it one under -Wpedantic.
__extension__ typedef unsigned __int128 Wide;

inline int LeadingZeros(std::uint64_t x) {
    return __builtin_clzll(x);
}

inline Wide Join(std::uint64_t high, std::uint64_t low) {
    return static_cast<Wide>(high) << 64 | low;
}

// The exact product of two 64-bit integers, from four products of 32-bit halves.
inline Wide Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return Join(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                middle << 32 | (p00 & 0xFFFFFFFF));
}

// (high · 2^64 + low) / divisor and its remainder, for high < divisor and a divisor whose top
// bit is set: two steps of 32 bits, each estimated from the divisor's upper half and corrected
// (Knuth's algorithm D, as Hacker's Delight writes it for two digits).
inline std::uint64_t Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                            std::uint64_t& remainder) {
    constexpr std::uint64_t Base = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFF;
    const std::uint64_t n1 = low >> 32, n0 = low & 0xFFFFFFFF;
    std::uint64_t q1 = high / d1, rest = high - q1 * d1;
    while (q1 >= Base || q1 * d0 > (rest << 32 | n1)) {
        --q1;
        rest += d1;
        if (rest >= Base)
            break;
    }
    const std::uint64_t middle = (high << 32 | n1) - q1 * divisor;
    std::uint64_t q0 = middle / d1;
    rest = middle - q0 * d1;
    while (q0 >= Base || q0 * d0 > (rest << 32 | n0)) {
        --q0;
        rest += d1;
        if (rest >= Base)
            break;
    }
    remainder = (middle << 32 | n0) - q0 * divisor;
    return q1 << 32 | q0;
}

} // namespace zelk::wide
