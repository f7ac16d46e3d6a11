/*
 * Tests, converts, cuts and counts UTF-8 text byte by byte. The test and the cut both step through
 * the bytes with SequenceLength, so they agree on what a character is, and a length of 0 stops
 * them at the first ill-formed sequence. The conversion relies on the test to decide whether it
 * has to change anything.
 */
#include "core/utf8_text.h"

namespace zelk {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed sequence that starts at `at`, 0 when there is none.
std::size_t SequenceLength(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (c < 0x80)
        return 1;
    // C0 and C1 end in the final 0, as they could begin nothing but overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            low = 0xA0; // overlong below it
        if (c == 0xED)
            high = 0x9F; // surrogates above it
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F; // beyond U+10FFFF above it
    } else
        return 0;
    // As n is at least 2 here, passing this check also covers the read of the second byte.
    if (at + n > s.size())
        return 0;
    const auto second = static_cast<unsigned char>(s[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[at + i])))
            return 0;
    return n;
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = SequenceLength(bytes, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

std::string Utf8FromTitle(std::string_view bytes) {
    if (IsUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(2 * bytes.size());
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c < 0x80) {
            text += b;
        } else {
            // For example, 0xE9 becomes C3 A9: its top two bits go into the lead byte, its low six
            // into the continuation byte.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::size_t Utf8CutAtOrBelow(std::string_view bytes, std::size_t max) {
    if (bytes.size() <= max)
        return bytes.size();
    for (std::size_t at = 0; at < max;) {
        const std::size_t n = SequenceLength(bytes, at);
        if (n == 0)
            return max;
        // With "abc" followed by E2 82 AC and a max of 4, the character at 3 would end at 6, so
        // the cut is at 3.
        if (at + n > max)
            return at;
        at += n;
    }
    return max;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (const char b : text)
        if (!IsContinuation(static_cast<unsigned char>(b)))
            ++n;
    return n;
}

} // namespace zelk
