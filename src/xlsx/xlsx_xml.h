// The XML side of a workbook: a part parsed as it is inflated, element by element, with
// DOCTYPEs refused (so no entity can expand), the nesting and the length of a token bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "xlsx/xlsx_archive.h"

struct XML_ParserStruct;

namespace zelk {

class TPlainXml;

/// How a part is read: by the parser, or plainly first (TPlainXml), which leaves what it does
/// not read plainly with TNotPlainXml for the part to be read again by the parser.
enum class TXmlReading { Parser, PlainFirst };

/// The attributes of an element as the parser gives them.
class TXmlAttributes {
public:
    explicit TXmlAttributes(const char** attributes) : Attributes(attributes) {}
    /// The value of the first attribute whose name without its namespace is `name`, or null.
    const char* Find(std::string_view name) const;
    /// Calls `visit(name, value)` for each attribute in order, the name with its prefix.
    template <typename Visit> void ForEach(Visit&& visit) const {
        for (const char** a = Attributes; a[0] != nullptr; a += 2)
            visit(std::string_view(a[0]), a[1]);
    }

private:
    const char** Attributes;
};

/// The text of an element, gathered from its pieces, within a bound of characters.
class TBoundedText {
public:
    TBoundedText(std::size_t maxChars, const std::string& part) : MaxChars(maxChars), Part(part) {}
    void Clear() {
        Text.clear();
        Chars = 0;
    }
    /// Adds a piece; raises "Workbook too large" when the text passes the bound.
    void Append(std::string_view piece);
    std::string& Str() { return Text; }

private:
    std::size_t MaxChars;
    const std::string& Part;
    std::string Text;
    std::size_t Chars = 0;
};

/// The bytes of the part given to the parser at a time.
inline constexpr int ChunkBytes = 64 * 1024;

/// Parses one part of the archive and hands its elements, without their namespaces, to the
/// overridden handlers. Errors raised by a handler end the parse and come out of Parse.
class TXmlPartReader {
public:
    /// `maxDepth` bounds the elements open at once, `maxTokenBytes` the bytes of one tag,
    /// comment, processing instruction or reference that the parser has not yet seen the end
    /// of, checked at each chunk it is given (ChunkBytes).
    TXmlPartReader(TXlsxPart& part, int maxDepth, std::size_t maxTokenBytes,
                   TXmlReading reading = TXmlReading::Parser);
    virtual ~TXmlPartReader();
    TXmlPartReader(const TXmlPartReader&) = delete;
    TXmlPartReader& operator=(const TXmlPartReader&) = delete;

    /// Parses on until a handler calls Pause or the part ends. Returns true when paused,
    /// false at the end of the part. Raises "is malformed" naming the part for what is no
    /// well-formed XML or holds a DOCTYPE, "Workbook too large" for elements nested deeper
    /// than the bound and, before it is parsed, for a token longer than its bound, and what a
    /// handler raised. After an error the part counts as ended. Read plainly first, the same,
    /// or TNotPlainXml where the plain reading leaves the part.
    bool Parse();
    /// Parses the whole part.
    void ParseAll() {
        while (Parse()) {
        }
    }

    const std::string& PartName() const { return Part.Name(); }

protected:
    virtual void StartElement(std::string_view name, const TXmlAttributes& attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Text(std::string_view text) = 0;
    /// Called from a handler: Parse returns once the current element event is done.
    void Pause();

private:
    bool ParsePlainly();
    /// An element's start and end as the handlers hear of them, its nesting bounded.
    void Started(const char* name, const char** attributes);
    void Ending(std::string_view name);
    static void OnStart(void* self, const char* name, const char** attributes);
    static void OnEnd(void* self, const char* name);
    static void OnText(void* self, const char* text, int size);
    static void OnDoctype(void* self, const char*, const char*, const char*, int);
    /// Runs a handler; what it raises stops the parser and waits in Failure.
    template <typename Handler> void Guard(Handler&& handler);
    void Fail(std::exception_ptr failure);
    /// Raises the error that made the parser stop, or the parser's own.
    [[noreturn]] void RaiseParseError();
    /// Raises "Workbook too large" for a token the parser keeps unfinished past its bound.
    void CheckUnfinishedToken();

    TXlsxPart& Part;
    int MaxDepth;
    int Depth = 0;
    std::size_t MaxTokenBytes;
    std::uint64_t Fed = 0;          // bytes given to the parser
    std::uint64_t UnparsedFrom = 0; // where what it keeps unparsed starts
    XML_ParserStruct* Parser;
    std::exception_ptr Failure;
    bool Suspended = false;
    bool InputDone = false;
    bool Ended = false;
    std::unique_ptr<TPlainXml> Plain;
    bool PlainPaused = false;
};

} // namespace zelk
