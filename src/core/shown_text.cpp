#include "core/shown_text.h"

namespace zelk {

namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

/// The bytes of the UTF-8 sequence starting `text`, or 1 for a byte that starts none.
std::size_t SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 1;
    if (length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += Hex[(value >> shift) & 0xF];
}

/// Appends the character of `sequence` (one byte, or a whole UTF-8 sequence), escaped when it
/// controls rather than shows.
void AppendShown(std::string& out, std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) {
        if (lead == '\n')
            out += "\\n";
        else if (lead == '\r')
            out += "\\r";
        else if (lead == '\t')
            out += "\\t";
        // A lone byte from 0x80 to 0x9F is a control in 8-bit text (0x9B introduces terminal
        // commands as ESC [ does); the bytes above it are letters of such text.
        else if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xA0))
            AppendHex(out, "\\x", lead, 2);
        else
            out += sequence;
        return;
    }
    const auto second = static_cast<unsigned char>(sequence[1]);
    if (lead == 0xC2 && second < 0xA0)
        AppendHex(out, "\\u", second, 4);
    else
        out += sequence;
}

} // namespace

std::string ShownText(std::string_view text) {
    std::string shown;
    std::size_t chars = 0;
    while (!text.empty()) {
        if (chars == MaxShownChars) {
            shown += Ellipsis;
            break;
        }
        const std::size_t length = SequenceLength(text);
        AppendShown(shown, text.substr(0, length));
        text.remove_prefix(length);
        ++chars;
    }
    return shown;
}

std::string ShownList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < MaxShownNames; ++i)
        list += (i == 0 ? "" : ", ") + ShownText(names[i]);
    if (names.size() > MaxShownNames)
        list += " and " + std::to_string(names.size() - MaxShownNames) + " more";
    return list;
}

} // namespace zelk
