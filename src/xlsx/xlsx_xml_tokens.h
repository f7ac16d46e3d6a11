// How long the XML token being fed to the parser has grown. The parser keeps an unfinished
// token and scans it again from its start with every chunk it is given, so one long token
// costs time that grows with the square of its length; following the markup ahead of the
// parser refuses it as soon as it passes a bound, long before its end.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelk {

/// Follows the markup of an XML stream as it is fed: a tag with its attributes, a comment, a
/// processing instruction, a declaration and a reference each count as one token. Text and
/// CDATA sections are none: the parser hands them on in pieces as they come.
class TXmlTokenLength {
  public:
    explicit TXmlTokenLength(std::size_t maxBytes) : MaxBytes(maxBytes) {}
    /// Follows the next `bytes` of the stream; false as soon as a token passes the bound.
    bool Follow(std::string_view bytes);
    std::size_t MaxTokenBytes() const { return MaxBytes; }

  private:
    enum class TState {
        Text,
        Open,        // "<"
        Bang,        // "<!"
        BangDash,    // "<!-"
        Tag,         // a start or end tag, or a declaration
        Quoted,      // an attribute's value within a tag
        Comment,     // "<!--"
        Instruction, // "<?"
        Cdata,       // "<!["
        Reference,   // "&"
    };
    void OpenQuote(char quote) {
        State = TState::Quoted;
        Quote = quote;
    }

    std::size_t MaxBytes;
    TState State = TState::Text;
    char Quote = 0;
    /// The closing characters met in a row: dashes of "-->", brackets of "]]>", the "?" of "?>".
    int Closing = 0;
    std::size_t Length = 0;
};

} // namespace zelk
