/*
 * Searches a byte buffer for a pattern, down or up from a selection. FindInMemo turns away empty
 * input and hands its buffer to ScanTextBuffer, which tries one start position after another and,
 * for whole words, lets SkipToWordStart jump between them. The two share the position p and the
 * count c of starts left, which must change together.
 */
#include "textw/find_in_text.h"

namespace zelk {

TCaseMap MakeCaseMap(bool MatchCase) {
    TCaseMap map{};
    for (int b = 0; b < 256; ++b)
        map[b] = static_cast<unsigned char>(b);
    if (!MatchCase)
        for (unsigned char& entry : map)
            entry = UpperCase8(entry);
    return map;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths also keep b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperCase8(static_cast<unsigned char>(a[i])) !=
            UpperCase8(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool SkipToWordStart(const unsigned char* T, long& p, long& c, TSearchDirection Direction) {
    if (Direction == TSearchDirection::Down) {
        while (c > 0 && !DelimiterSet[T[p]]) {
            ++p;
            --c;
        }
        while (c > 0 && DelimiterSet[T[p]]) {
            ++p;
            --c;
        }
        return c > 0;
    }
    while (c > 0 && DelimiterSet[T[p]]) {
        --p;
        --c;
    }
    // Only delimiters were left, so no word begins here or earlier.
    if (c == 0)
        return false;
    while (c > 0 && !DelimiterSet[T[p]]) {
        --p;
        --c;
    }
    // Stopped on the delimiter before the word, or ran through the text's first word to just
    // before the text: either way the word begins one step forward.
    ++p;
    // Searching up, c stays p + 1. From p = 1, c = 2 inside the first word, the loop ends at -1
    // and 0, and these two steps give 0 and 1.
    ++c;
    return true;
}

std::optional<long> ScanTextBuffer(const unsigned char* T, long L, long S, long N,
                                   std::string_view P, const TSearchOptions& Options) {
    const long n = static_cast<long>(P.size());
    const bool down = Options.Direction == TSearchDirection::Down;
    const long step = down ? 1 : -1;
    long p, c;
    if (down) {
        p = S + N;
        // Counts the starts at which P still fits: L = 10, S = 2, N = 3, n = 4 give p = 5 and c =
        // 2, the starts 5 and 6.
        c = L - p - n + 1;
        if (c <= 0)
            return std::nullopt;
    } else {
        p = S - n;
        if (p < 0)
            return std::nullopt;
        c = p + 1;
    }

    const TCaseMap CaseMap = MakeCaseMap(Options.MatchCase);
    // The pattern is folded once, the text byte by byte through the table; both use UpperCase8, so
    // they compare equal.
    std::string pattern(P);
    if (!Options.MatchCase)
        for (char& ch : pattern)
            ch = static_cast<char>(UpperCase8(static_cast<unsigned char>(ch)));
    const auto* Pu = reinterpret_cast<const unsigned char*>(pattern.data());

    while (c > 0) {
        if (Options.WholeWord && !SkipToWordStart(T, p, c, Options.Direction))
            return std::nullopt;
        long i = 0;
        while (i < n && CaseMap[T[p + i]] == Pu[i])
            ++i;
        // p + n is at most L, so this reads at furthest the closing zero, which is a delimiter.
        if (i == n && (!Options.WholeWord || DelimiterSet[T[p + n]]))
            return p;
        // Needed for whole words too: searching up, SkipToWordStart would otherwise return the
        // same word start again.
        p += step;
        --c;
    }
    return std::nullopt;
}

std::optional<long> FindInMemo(std::string Text, long SelStart, long SelLength, std::string_view P,
                               const TSearchOptions& Options) {
    // A pattern of no bytes would match at the first start tried.
    if (P.empty())
        return std::nullopt;
    const long L = static_cast<long>(Text.size());
    if (L == 0)
        return std::nullopt;
    // Text.data()[L] is the zero byte that std::string keeps after its characters.
    const auto* T = reinterpret_cast<const unsigned char*>(Text.c_str());
    return ScanTextBuffer(T, L, SelStart, SelLength, P, Options);
}

} // namespace zelk
