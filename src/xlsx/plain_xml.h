// The plain reading of a part's XML: the shape that spreadsheet programs write (UTF-8, elements,
// attributes, text and the five entities or character references, no comments, processing
// instructions, CDATA sections or document type) read at a fraction of the general parser's
// cost. It gives exactly the elements and text that the parser would give, having checked each
// token as the parser checks it, and stops with TNotPlainXml at the first token it does not read
// so (anything else, anything it could not tell well-formed, a token longer than a chunk); the
// part is then read again by the parser from its start, which decides.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/xlsx_archive.h"

namespace zelk {

/// Raised where the plain reading leaves a part to the parser. No system error: whoever reads
/// plainly reads the part again with the parser.
struct TNotPlainXml {};

class TPlainXml {
public:
    enum class TEvent { Start, End, Text, Done };

    /// Bytes of the document into the buffer, at most the size given; 0 at its end.
    using TRead = std::function<std::size_t(char*, std::size_t)>;

    /// `part` must outlive the reading.
    explicit TPlainXml(TXlsxPart& part);
    /// Reads what `read` gives.
    explicit TPlainXml(TRead read);

    /// The next element start, element end or piece of text (the pieces of one text between
    /// markup are given as several events), Done after the root element has ended and nothing
    /// but blanks follow. An empty element gives its start and its end. Raises TNotPlainXml,
    /// and what reading the part raises.
    TEvent Next();

    /// The element's name as written (with its prefix), for Start and End.
    std::string_view Name() const { return CurrentName; }
    /// The element's attributes as the parser gives them (name, value, ..., null), for Start.
    const char** Attributes() { return AttributePointers.data(); }
    /// The piece, for Text.
    std::string_view Text() const { return Piece; }

private:
    enum class TStep { Event, NeedMore };
    /// Moves what is left to the buffer's front and inflates the next chunk behind it; false
    /// at the end of the part.
    bool Fill();
    TStep Prolog();
    TStep Markup();
    TStep StartTag();
    TStep EndTag();
    TStep Reference();
    TStep TextRun();
    TStep Epilog();
    [[noreturn]] static void NotPlain() { throw TNotPlainXml{}; }

    TRead ReadSome;
    std::vector<char> Buffer;
    std::size_t Pos = 0;    // the next byte to read
    std::size_t Filled = 0; // the bytes inflated into the buffer
    bool PartEnded = false;
    bool AtStart = true;     // nothing read yet: a byte order mark or declaration may come
    bool InRoot = false;     // inside the root element
    bool RootEnded = false;  // after it
    bool EndPending = false; // an empty element's end is due

    std::string Open;                  // the open elements' names, one after another
    std::vector<std::size_t> OpenFrom; // where each starts in Open
    // The start tag's names and values, each ending in 0: never longer than the tag.
    std::vector<char> Scratch;
    std::vector<std::size_t> AttributeOffsets; // of each name and value in Scratch
    std::vector<std::size_t> AttributeNameSizes;
    std::vector<const char*> AttributePointers;
    std::string_view CurrentName;
    std::string_view Piece;
    char Decoded[4] = {};
};

} // namespace zelk
