/*
 * Feeds a part to expat in chunks, or takes events from the plain reader, and passes both through
 * the same depth count to the overridden handlers. Parse drives the loop: a pause leaves the
 * parser suspended with input still in hand, and the next call resumes there before it reads more.
 * Expat is C code, so what a handler throws is caught inside the callback, kept in Failure while
 * the parser is stopped, and raised again once the parser has returned. Any exit but a pause
 * leaves Ended set.
 */
#include "xlsx/xlsx_xml.h"

#include <expat.h>

#include <new>

#include "xlsx/plain_xml.h"
#include "xlsx/workbook_errors.h"

namespace zelk {

namespace {

// Workbooks are read without namespace processing: a prefix ("x:row") is dropped, whatever
// namespace it stands for. Names are short and met for every cell: one pass over each.
std::string_view LocalName(const char* name) {
    // The last colon counts: "a:b:row" gives "row". The view points into `name` and must not
    // outlive it.
    const char* local = name;
    const char* end = name;
    for (; *end != '\0'; ++end)
        if (*end == ':')
            local = end + 1;
    return std::string_view(local, static_cast<std::size_t>(end - local));
}

std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Names and values alternate in the array and a null name ends it, hence the step of two. Prefixes
// are dropped before comparing, so a `name` that itself holds a colon matches nothing.
const char* TXmlAttributes::Find(std::string_view name) const {
    for (const char** a = Attributes; a[0] != nullptr; a += 2)
        if (LocalName(a[0]) == name)
            return a[1];
    return nullptr;
}

void TBoundedText::Append(std::string_view piece) {
    // Lead bytes alone are counted, so "é" (C3 A9) adds one, even when its two bytes come in
    // separate pieces. The check comes before the append: Text never grows past the bound.
    for (char c : piece)
        Chars += IsUtf8Continuation(c) ? 0 : 1;
    if (Chars > MaxChars)
        throw WorkbookTooLargeError("a text in " + Part + " holds more than " +
                                    std::to_string(MaxChars) + " characters");
    Text += piece;
}

TXmlPartReader::TXmlPartReader(TXlsxPart& part, int maxDepth, std::size_t maxTokenBytes,
                               TXmlReading reading)
    : Part(part), MaxDepth(maxDepth), MaxTokenBytes(maxTokenBytes),
      Parser(XML_ParserCreate(nullptr)) {
    if (reading == TXmlReading::PlainFirst)
        Plain = std::make_unique<TPlainXml>(part);
    if (Parser == nullptr)
        throw std::bad_alloc();
    // The callbacks get this address back as `self`, so the reader must stay where it was built.
    XML_SetUserData(Parser, this);
    XML_SetElementHandler(Parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(Parser, OnText);
    XML_SetStartDoctypeDeclHandler(Parser, OnDoctype);
}

TXmlPartReader::~TXmlPartReader() {
    XML_ParserFree(Parser);
}

bool TXmlPartReader::Parse() {
    if (Ended)
        return false;
    if (Plain)
        return ParsePlainly();
    XML_Status status = XML_STATUS_OK;
    // The rest of the last chunk is still inside the parser. It has to be resumed first, as expat
    // gives out no new buffer while suspended.
    if (Suspended) {
        Suspended = false;
        status = XML_ResumeParser(Parser);
    }
    for (;;) {
        if (status == XML_STATUS_ERROR) {
            Ended = true;
            RaiseParseError();
        }
        if (status == XML_STATUS_SUSPENDED) {
            Suspended = true;
            return true;
        }
        // Reached once the final, empty chunk has been parsed without error or pause, so the
        // document is complete.
        if (InputDone) {
            Ended = true;
            return false;
        }
        void* buf = XML_GetBuffer(Parser, ChunkBytes);
        if (buf == nullptr) {
            Ended = true;
            RaiseParseError();
        }
        std::size_t n = 0;
        try {
            n = Part.Read(static_cast<char*>(buf), ChunkBytes);
        } catch (...) {
            Ended = true;
            throw;
        }
        // A short read is just a smaller chunk; zero bytes mean the end. That empty chunk is still
        // parsed, as the final one, so that expat reports elements left open.
        InputDone = n == 0;
        Fed += n;
        status = XML_ParseBuffer(Parser, static_cast<int>(n), InputDone);
        if (status != XML_STATUS_ERROR)
            CheckUnfinishedToken();
    }
}

// The parser keeps the token it has not seen the end of and scans it again from its start with
// each chunk, so one long token costs time that grows with the square of its length, and as much
// memory as the token. What it keeps unparsed starts where its position stands after a chunk, or,
// while it waits for more before trying again (the position then unknown), where it stood.
void TXmlPartReader::CheckUnfinishedToken() {
    const XML_Index position = XML_GetCurrentByteIndex(Parser);
    // With 131072 bytes fed and a token begun at 65000, 66072 bytes are held. If the next chunk
    // leaves the position negative, 65000 stands and the count becomes 131608.
    if (position >= 0)
        UnparsedFrom = static_cast<std::uint64_t>(position);
    if (Fed - UnparsedFrom > MaxTokenBytes) {
        Ended = true;
        throw WorkbookTooLargeError(PartName() +
                                    " holds a tag, comment or other markup of more than " +
                                    SizeText(MaxTokenBytes));
    }
}

bool TXmlPartReader::ParsePlainly() {
    try {
        for (;;) {
            switch (Plain->Next()) {
            case TPlainXml::TEvent::Start:
                // Started reads the name up to its null, so the characters behind Name() must be
                // null-terminated. The End case passes the length along and needs no null.
                Started(Plain->Name().data(), Plain->Attributes());
                break;
            case TPlainXml::TEvent::End:
                Ending(LocalName(Plain->Name()));
                break;
            case TPlainXml::TEvent::Text:
                Text(Plain->Text());
                break;
            case TPlainXml::TEvent::Done:
                Ended = true;
                return false;
            }
            // Tested after each event, so the one whose handler paused is finished and the next
            // call goes on with the following one.
            if (PlainPaused) {
                PlainPaused = false;
                return true;
            }
        }
    } catch (...) {
        Ended = true;
        throw;
    }
}

void TXmlPartReader::Pause() {
    if (Plain)
        PlainPaused = true;
    else
        XML_StopParser(Parser, XML_TRUE);
}

void TXmlPartReader::Started(const char* name, const char** attributes) {
    // The root has depth 1. With a bound of 2 its children pass and a grandchild is refused before
    // its handler runs.
    if (++Depth > MaxDepth)
        throw WorkbookTooLargeError(PartName() + " nests elements deeper than " +
                                    std::to_string(MaxDepth));
    StartElement(LocalName(name), TXmlAttributes(attributes));
}

void TXmlPartReader::Ending(std::string_view name) {
    --Depth;
    EndElement(name);
}

template <typename Handler> void TXmlPartReader::Guard(Handler&& handler) {
    // Expat can still deliver an event after it is told to stop; dropping it keeps the first
    // failure and spares the handler a call after its error.
    if (Failure)
        return;
    try {
        handler();
    } catch (...) {
        Fail(std::current_exception());
    }
}

void TXmlPartReader::Fail(std::exception_ptr failure) {
    Failure = std::move(failure);
    // A stop that cannot be resumed makes the parse call return an error status, which leads Parse
    // to RaiseParseError.
    XML_StopParser(Parser, XML_FALSE);
}

void TXmlPartReader::RaiseParseError() {
    // Failure goes first: the parser's own code would then say merely that parsing was aborted.
    if (Failure)
        std::rethrow_exception(Failure);
    XML_Error code = XML_GetErrorCode(Parser);
    if (code == XML_ERROR_NO_MEMORY)
        throw std::bad_alloc();
    throw MalformedPartError(PartName(), std::string(XML_ErrorString(code)) + ", line " +
                                             std::to_string(XML_GetCurrentLineNumber(Parser)));
}

void TXmlPartReader::OnStart(void* self, const char* name, const char** attributes) {
    auto* reader = static_cast<TXmlPartReader*>(self);
    reader->Guard([&] { reader->Started(name, attributes); });
}

void TXmlPartReader::OnEnd(void* self, const char* name) {
    auto* reader = static_cast<TXmlPartReader*>(self);
    reader->Guard([&] { reader->Ending(LocalName(name)); });
}

void TXmlPartReader::OnText(void* self, const char* text, int size) {
    auto* reader = static_cast<TXmlPartReader*>(self);
    // Expat's text has a length and no terminating null, and one element's text may come in
    // several calls.
    reader->Guard([&] { reader->Text(std::string_view(text, static_cast<std::size_t>(size))); });
}

// A workbook part never declares a document type; refusing any refuses every entity
// declaration with it, and so entity expansion (the "billion laughs").
void TXmlPartReader::OnDoctype(void* self, const char*, const char*, const char*, int) {
    auto* reader = static_cast<TXmlPartReader*>(self);
    reader->Guard([&] { throw MalformedPartError(reader->PartName(), "it declares a DOCTYPE"); });
}

} // namespace zelk
