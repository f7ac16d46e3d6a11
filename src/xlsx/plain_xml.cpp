#include "xlsx/plain_xml.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "xlsx/xlsx_xml.h"

namespace zelk {

namespace {

// A start tag with more attributes goes to the parser: checking them for twins costs the square
// of their number. A document's root declaring its namespaces has a few dozen.
constexpr std::size_t MaxAttributes = 64;
// The longest reference read plainly, "&#x10FFFF;" and a few leading zeros.
constexpr std::size_t MaxReferenceBytes = 12;

enum : unsigned char { NameStart = 1, NameChar = 2, TextByte = 4, ValueByte = 8, Blank = 16 };

// Only ASCII names are read plainly; the parser knows which other letters a name may hold.
constexpr std::array<unsigned char, 256> ByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0x20; c < 0x7F; ++c)
        classes[c] |= TextByte | ValueByte;
    classes['\t'] |= TextByte | Blank;
    classes['\n'] |= TextByte | Blank;
    classes['\r'] |= Blank;
    classes[' '] |= Blank;
    for (const unsigned char c : {'<', '&', ']'})
        classes[c] &= static_cast<unsigned char>(~TextByte);
    for (const unsigned char c : {'<', '&'})
        classes[c] &= static_cast<unsigned char>(~ValueByte);
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] |= NameStart | NameChar;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] |= NameStart | NameChar;
    for (const unsigned char c : {'_', ':'})
        classes[c] |= NameStart | NameChar;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] |= NameChar;
    for (const unsigned char c : {'-', '.'})
        classes[c] |= NameChar;
    return classes;
}

constexpr std::array<unsigned char, 256> Classes = ByteClasses();

bool Is(char c, unsigned char what) {
    return (Classes[static_cast<unsigned char>(c)] & what) != 0;
}

/// The length of the UTF-8 sequence at `s` that is an XML character, as the parser takes it: 0
/// for a byte that starts none (a stray continuation, an overlong form, a surrogate, U+FFFE,
/// U+FFFF, past U+10FFFF), -1 when `available` bytes do not yet tell.
int Utf8Length(const char* text, std::size_t available) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = s[0];
    int n = 0;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        n = 2;
    else if (lead < 0xF0)
        n = 3;
    else if (lead < 0xF5)
        n = 4;
    else
        return 0;
    if (available < static_cast<std::size_t>(n))
        return -1;
    for (int i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    if (n == 3 && ((lead == 0xE0 && s[1] < 0xA0) || (lead == 0xED && s[1] > 0x9F) ||
                   (lead == 0xEF && s[1] == 0xBF && s[2] >= 0xBE)))
        return 0;
    if (n == 4 && ((lead == 0xF0 && s[1] < 0x90) || (lead == 0xF4 && s[1] > 0x8F)))
        return 0;
    return n;
}

bool IsXmlCharacter(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::size_t EncodeUtf8(unsigned long c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

/// The reference at `s[0]` ('&'), decoded into `out`: the bytes it takes, 0 when `available`
/// bytes do not yet tell. Raises TNotPlainXml for what is not one of the five entities or a
/// character reference to an XML character.
std::size_t ReadReference(const char* s, std::size_t available, char* out, std::size_t& outSize) {
    const auto* semicolon =
        static_cast<const char*>(std::memchr(s, ';', std::min(available, MaxReferenceBytes)));
    if (semicolon == nullptr) {
        if (available < MaxReferenceBytes)
            return 0;
        throw TNotPlainXml{};
    }
    const auto end = static_cast<std::size_t>(semicolon - s);
    const std::string_view name(s + 1, end - 1);
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : Entities) {
        if (name == entity) {
            out[0] = c;
            outSize = 1;
            return end + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        throw TNotPlainXml{};
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        throw TNotPlainXml{};
    unsigned long c = 0;
    for (const char d : digits) {
        int v = -1;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        if (v < 0)
            throw TNotPlainXml{};
        c = c * (hex ? 16 : 10) + static_cast<unsigned long>(v);
    }
    if (!IsXmlCharacter(c))
        throw TNotPlainXml{};
    outSize = EncodeUtf8(c, out);
    return end + 1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

/// Whether `text` (between "<?xml" and "?>") is a declaration the parser takes as one of
/// version 1.0 in UTF-8: version, then encoding and standalone if given, in that order.
bool IsPlainDeclaration(std::string_view text) {
    std::size_t p = 0;
    const auto blanks = [&] {
        const std::size_t from = p;
        while (p < text.size() && Is(text[p], Blank))
            ++p;
        return p > from;
    };
    // A blank, the name, "=" between blanks, and the quoted value: false when the name is not
    // there; `bad` when it is but the rest is not so.
    bool bad = false;
    const auto pseudoAttribute = [&](std::string_view name, std::string_view& value) {
        const std::size_t from = p;
        if (!blanks() || text.substr(p, name.size()) != name) {
            p = from;
            return false;
        }
        p += name.size();
        blanks();
        if (p >= text.size() || text[p] != '=')
            return !(bad = true);
        ++p;
        blanks();
        if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
            return !(bad = true);
        const std::size_t close = text.find(text[p], p + 1);
        if (close == std::string_view::npos)
            return !(bad = true);
        value = text.substr(p + 1, close - p - 1);
        p = close + 1;
        return true;
    };
    std::string_view value;
    if (!pseudoAttribute("version", value) || value != "1.0")
        return false;
    if (pseudoAttribute("encoding", value) && !EqualsIgnoringCase(value, "UTF-8"))
        return false;
    if (pseudoAttribute("standalone", value) && value != "yes" && value != "no")
        return false;
    if (bad)
        return false;
    blanks();
    return p == text.size();
}

} // namespace

TPlainXml::TPlainXml(TXlsxPart& part)
    : TPlainXml([&part](char* buffer, std::size_t size) { return part.Read(buffer, size); }) {}

TPlainXml::TPlainXml(TRead read)
    : ReadSome(std::move(read)), Buffer(2 * ChunkBytes + 1), Scratch(2 * ChunkBytes + 1) {}

bool TPlainXml::Fill() {
    if (PartEnded)
        return false;
    const std::size_t left = Filled - Pos;
    // What one token may hold: the parser reads what is longer, within its own bound.
    if (left > static_cast<std::size_t>(ChunkBytes))
        NotPlain();
    std::memmove(Buffer.data(), Buffer.data() + Pos, left);
    Pos = 0;
    Filled = left;
    const std::size_t n = ReadSome(Buffer.data() + Filled, ChunkBytes);
    PartEnded = n == 0;
    Filled += n;
    // Behind what is read stands a 0, which is no name's, value's or text's: the loops over
    // them stop there without a count.
    Buffer[Filled] = '\0';
    return n > 0;
}

TPlainXml::TEvent TPlainXml::Next() {
    if (EndPending) {
        EndPending = false;
        if (OpenFrom.empty()) {
            InRoot = false;
            RootEnded = true;
        }
        return TEvent::End; // CurrentName still names the empty element, in Scratch
    }
    for (;;) {
        if (Pos == Filled && !Fill()) {
            if (RootEnded)
                return TEvent::Done;
            NotPlain();
        }
        TStep step = TStep::NeedMore;
        TEvent event = TEvent::Text;
        if (!InRoot) {
            step = RootEnded ? Epilog() : Prolog();
            event = TEvent::Start;
        } else if (Buffer[Pos] == '<') {
            if (Pos + 1 < Filled) {
                event = Buffer[Pos + 1] == '/' ? TEvent::End : TEvent::Start;
                step = Markup();
            }
        } else if (Buffer[Pos] == '&') {
            step = Reference();
        } else {
            step = TextRun();
        }
        if (step == TStep::Event)
            return event;
        if (!Fill()) {
            if (RootEnded && Pos == Filled)
                return TEvent::Done;
            NotPlain();
        }
    }
}

TPlainXml::TStep TPlainXml::Prolog() {
    const char* b = Buffer.data();
    if (AtStart) {
        // Enough to tell a byte order mark and a declaration, unless the part is shorter.
        if (Filled - Pos < 6 && !PartEnded)
            return TStep::NeedMore;
        // Nothing is taken before the declaration is whole, so that a second look starts where
        // the first did.
        std::string_view rest(b + Pos, Filled - Pos);
        const std::size_t mark = rest.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        rest.remove_prefix(mark);
        std::size_t declaration = 0;
        if (rest.starts_with("<?xml") && rest.size() > 5 && Is(rest[5], Blank)) {
            const std::size_t close = rest.find("?>");
            if (close == std::string_view::npos)
                return TStep::NeedMore;
            if (!IsPlainDeclaration(rest.substr(5, close - 5)))
                NotPlain();
            declaration = close + 2;
        }
        Pos += mark + declaration;
        AtStart = false;
    }
    while (Pos < Filled && Is(b[Pos], Blank))
        ++Pos;
    if (Pos + 1 >= Filled)
        return TStep::NeedMore;
    if (b[Pos] != '<' || !Is(b[Pos + 1], NameStart))
        NotPlain();
    return StartTag();
}

TPlainXml::TStep TPlainXml::Epilog() {
    while (Pos < Filled && Is(Buffer[Pos], Blank))
        ++Pos;
    if (Pos < Filled)
        NotPlain();
    return TStep::NeedMore;
}

TPlainXml::TStep TPlainXml::Markup() {
    const char next = Buffer[Pos + 1];
    if (next == '/')
        return EndTag();
    if (!Is(next, NameStart))
        NotPlain(); // a comment, CDATA section, processing instruction, or no markup at all
    return StartTag();
}

TPlainXml::TStep TPlainXml::StartTag() {
    const char* b = Buffer.data();
    char* out = Scratch.data();
    std::size_t p = Pos + 1;
    AttributeOffsets.clear();
    AttributeNameSizes.clear();
    // A name and its ending 0 take no more than the name and the byte before it ('<', a blank).
    const auto name = [&] {
        const std::size_t from = p++;
        while (Is(b[p], NameChar))
            ++p;
        std::memcpy(out, b + from, p - from);
        out += p - from;
        *out++ = '\0';
        return p - from;
    };
    const auto blanks = [&] {
        const std::size_t from = p;
        while (Is(b[p], Blank))
            ++p;
        return p > from;
    };
    const std::size_t nameSize = name();
    bool empty = false;
    for (;;) {
        const bool blank = blanks();
        if (p == Filled)
            return TStep::NeedMore;
        if (b[p] == '>') {
            ++p;
            break;
        }
        if (b[p] == '/') {
            if (p + 1 == Filled)
                return TStep::NeedMore;
            if (b[p + 1] != '>')
                NotPlain();
            p += 2;
            empty = true;
            break;
        }
        if (!blank || !Is(b[p], NameStart))
            NotPlain();
        const auto nameAt = static_cast<std::size_t>(out - Scratch.data());
        const std::size_t attributeNameSize = name();
        blanks();
        if (p == Filled)
            return TStep::NeedMore;
        if (b[p] != '=')
            NotPlain();
        ++p;
        blanks();
        if (p == Filled)
            return TStep::NeedMore;
        const char quote = b[p++];
        if (quote != '"' && quote != '\'')
            NotPlain();
        // The value and its 0 take no more than the value and its quotes: a reference is
        // longer than what it stands for.
        const auto valueAt = static_cast<std::size_t>(out - Scratch.data());
        for (;;) {
            const std::size_t from = p;
            while (Is(b[p], ValueByte) && b[p] != quote)
                ++p;
            std::memcpy(out, b + from, p - from);
            out += p - from;
            if (p == Filled)
                return TStep::NeedMore;
            const char c = b[p];
            if (c == quote) {
                ++p;
                break;
            }
            // A value's tab or line feed is a blank, as the parser normalises it.
            if (c == '\t' || c == '\n') {
                *out++ = ' ';
                ++p;
            } else if (c == '&') {
                std::size_t size = 0;
                const std::size_t taken = ReadReference(b + p, Filled - p, out, size);
                if (taken == 0)
                    return TStep::NeedMore;
                out += size;
                p += taken;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                const int n = Utf8Length(b + p, Filled - p);
                if (n < 0)
                    return TStep::NeedMore;
                if (n == 0)
                    NotPlain();
                std::memcpy(out, b + p, static_cast<std::size_t>(n));
                out += n;
                p += static_cast<std::size_t>(n);
            } else {
                NotPlain(); // '<', a carriage return, a control character
            }
        }
        *out++ = '\0';
        if (AttributeNameSizes.size() >= MaxAttributes)
            NotPlain();
        for (std::size_t a = 0; a < AttributeNameSizes.size(); ++a)
            if (AttributeNameSizes[a] == attributeNameSize &&
                std::memcmp(Scratch.data() + AttributeOffsets[2 * a], Scratch.data() + nameAt,
                            attributeNameSize) == 0)
                NotPlain(); // the parser refuses an attribute given twice
        AttributeOffsets.push_back(nameAt);
        AttributeOffsets.push_back(valueAt);
        AttributeNameSizes.push_back(attributeNameSize);
    }
    AttributePointers.clear();
    for (const std::size_t offset : AttributeOffsets)
        AttributePointers.push_back(Scratch.data() + offset);
    AttributePointers.push_back(nullptr);
    CurrentName = std::string_view(Scratch.data(), nameSize);
    if (empty) {
        EndPending = true;
    } else {
        OpenFrom.push_back(Open.size());
        Open += CurrentName;
    }
    InRoot = true;
    Pos = p;
    return TStep::Event;
}

TPlainXml::TStep TPlainXml::EndTag() {
    const char* b = Buffer.data();
    std::size_t p = Pos + 2;
    if (p == Filled)
        return TStep::NeedMore;
    if (!Is(b[p], NameStart))
        NotPlain();
    const std::size_t from = p++;
    while (p < Filled && Is(b[p], NameChar))
        ++p;
    const std::size_t nameEnd = p;
    while (p < Filled && Is(b[p], Blank))
        ++p;
    if (p == Filled)
        return TStep::NeedMore;
    if (b[p] != '>')
        NotPlain();
    const std::string_view name(b + from, nameEnd - from);
    if (name != std::string_view(Open).substr(OpenFrom.back()))
        NotPlain(); // the parser refuses a mismatched tag
    Open.resize(OpenFrom.back());
    OpenFrom.pop_back();
    if (OpenFrom.empty()) {
        InRoot = false;
        RootEnded = true;
    }
    CurrentName = name;
    Pos = p + 1;
    return TStep::Event;
}

TPlainXml::TStep TPlainXml::Reference() {
    std::size_t size = 0;
    const std::size_t taken = ReadReference(Buffer.data() + Pos, Filled - Pos, Decoded, size);
    if (taken == 0)
        return TStep::NeedMore;
    Piece = std::string_view(Decoded, size);
    Pos += taken;
    return TStep::Event;
}

TPlainXml::TStep TPlainXml::TextRun() {
    const char* b = Buffer.data();
    std::size_t p = Pos;
    while (p < Filled) {
        if (Is(b[p], TextByte)) {
            ++p;
            while (Is(b[p], TextByte))
                ++p;
        } else if (static_cast<unsigned char>(b[p]) >= 0x80) {
            const int n = Utf8Length(b + p, Filled - p);
            if (n <= 0)
                break;
            p += static_cast<std::size_t>(n);
        } else {
            break;
        }
    }
    if (p > Pos) {
        Piece = std::string_view(b + Pos, p - Pos);
        Pos = p;
        return TStep::Event;
    }
    const char c = b[Pos];
    if (c == '\r') {
        // A line ends in a line feed however it was written, as the parser gives it.
        if (Pos + 1 == Filled)
            return TStep::NeedMore;
        Piece = "\n";
        Pos += b[Pos + 1] == '\n' ? 2 : 1;
        return TStep::Event;
    }
    if (c == ']') {
        if (Filled - Pos < 3)
            return TStep::NeedMore;
        if (b[Pos + 1] == ']' && b[Pos + 2] == '>')
            NotPlain(); // "]]>" is no text
        Piece = "]";
        ++Pos;
        return TStep::Event;
    }
    if (static_cast<unsigned char>(c) >= 0x80 && Utf8Length(b + Pos, Filled - Pos) < 0)
        return TStep::NeedMore;
    NotPlain(); // a control character, or bytes that are no UTF-8 character
}

} // namespace zelk
