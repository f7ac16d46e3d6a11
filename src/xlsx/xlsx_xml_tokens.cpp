/*
 * Runs a small state machine over the stream and counts the bytes of the token it is in, from its
 * first character to its last. State, Quote, Closing and Length carry over between calls, so
 * pieces may be cut anywhere, even inside "-->". Length restarts when a new token opens, after the
 * bound has been checked, so once a token is refused any further bytes are refused too.
 */
#include "xlsx/xlsx_xml_tokens.h"

#include <cstring>

namespace zelk {

bool TXmlTokenLength::Follow(std::string_view bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        // Most bytes are text, tags and values: passed over in tight loops, only the bytes that
        // change the state taken one at a time.
        const char *const from = p;
        if (State == TState::Text) {
            while (p < end && *p != '<' && *p != '&')
                ++p;
        } else if (State == TState::Tag) {
            while (p < end && *p != '>' && *p != '"' && *p != '\'')
                ++p;
        } else if (State == TState::Quoted) {
            const void *quote = std::memchr(p, Quote, static_cast<std::size_t>(end - p));
            p = quote != nullptr ? static_cast<const char *>(quote) : end;
        }
        // For <a b="c>d"> the skipped runs add 3 and 3 and the bytes taken singly add 5, which
        // makes 11: a bound of 11 accepts it, a bound of 10 refuses it at the last ">".
        if (State != TState::Text)
            Length += static_cast<std::size_t>(p - from);
        if (Length > MaxBytes)
            return false;
        if (p == end)
            break;
        const char c = *p++;
        switch (State) {
        case TState::Text:
            if (c == '<')
                State = TState::Open;
            else if (c == '&')
                State = TState::Reference;
            else
                continue;
            // The opening character itself is counted below, so Length is 1 after it.
            Length = 0;
            break;
        case TState::Cdata:
            if (c == '>' && Closing >= 2)
                State = TState::Text;
            // The `continue` skips the count, so a CDATA section of any size leaves Length at the
            // 3 of "<![". A run such as "]]]>" closes it too.
            Closing = c == ']' ? Closing + 1 : 0;
            continue;
        case TState::Open:
            // Assumes a tag, then corrects that for a character that ends it or opens a quote at
            // once.
            State = c == '!' ? TState::Bang : c == '?' ? TState::Instruction : TState::Tag;
            Closing = 0;
            if (c == '>')
                State = TState::Text;
            else if (c == '"' || c == '\'')
                OpenQuote(c);
            break;
        case TState::Bang:
            State = c == '-' ? TState::BangDash : c == '[' ? TState::Cdata : TState::Tag;
            Closing = 0;
            if (c == '>')
                State = TState::Text;
            break;
        case TState::BangDash:
            State = c == '-' ? TState::Comment : c == '>' ? TState::Text : TState::Tag;
            Closing = 0;
            break;
        case TState::Tag:
            if (c == '>')
                State = TState::Text;
            else if (c == '"' || c == '\'')
                OpenQuote(c);
            break;
        case TState::Quoted:
            // Back in the tag, where ">" counts again; within the value ">", "&" and the other
            // kind of quote are plain bytes.
            if (c == Quote)
                State = TState::Tag;
            break;
        case TState::Comment:
            // Closing starts at 0 after "<!--", so the opening dashes do not help to close:
            // "<!-->" is still open.
            if (c == '>' && Closing >= 2)
                State = TState::Text;
            Closing = c == '-' ? Closing + 1 : 0;
            break;
        case TState::Instruction:
            // Likewise "<?>" stays open, since its "?" belongs to the opening.
            if (c == '>' && Closing > 0)
                State = TState::Text;
            Closing = c == '?' ? 1 : 0;
            break;
        case TState::Reference:
            if (c == ';')
                State = TState::Text;
            break;
        }
        if (++Length > MaxBytes)
            return false;
    }
    return true;
}

} // namespace zelk
