// An XML document's elements and text as a log, read plainly (TPlainXml) and by the parser as
// the workbook reader sets it up (expat without namespaces, a DOCTYPE refused), so that the two
// readings can be compared: what the plain reading gives must be what the parser gives.
#pragma once

#include <expat.h>

#include <string>
#include <string_view>

#include "xlsx/plain_xml.h"

namespace zelk::test {

struct TXmlLog {
    /// Each start with its attributes, end and text (the pieces between markup joined), every
    /// name, value and text preceded by its length, so that no content can look like another.
    std::string Events;
    /// Read to the end without a fault.
    bool Whole = false;
};

class TXmlLogger {
public:
    void Start(std::string_view name, const char** attributes) {
        Flush();
        Put('S', name);
        for (const char** a = attributes; a[0] != nullptr; a += 2) {
            Put('A', a[0]);
            Put('V', a[1]);
        }
    }
    void End(std::string_view name) {
        Flush();
        Put('E', name);
    }
    void Text(std::string_view text) { Pending += text; }
    /// The log, with the text after the last markup only if `withLastText`.
    std::string Events(bool withLastText) {
        if (withLastText)
            Flush();
        return Log;
    }

private:
    void Put(char kind, std::string_view text) {
        Log += kind;
        Log += std::to_string(text.size());
        Log += ':';
        Log += text;
    }
    void Flush() {
        if (!Pending.empty())
            Put('T', Pending);
        Pending.clear();
    }
    std::string Log;
    std::string Pending;
};

/// The plain reading's log. Not whole when it leaves the document; the text it gave after the
/// last markup is then left out, the parser perhaps giving more of it before its verdict.
inline TXmlLog PlainLog(std::string_view document) {
    std::size_t at = 0;
    TPlainXml plain([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, document.size() - at);
        document.copy(buffer, n, at);
        at += n;
        return n;
    });
    TXmlLogger logger;
    try {
        for (;;) {
            switch (plain.Next()) {
            case TPlainXml::TEvent::Start:
                logger.Start(plain.Name(), plain.Attributes());
                break;
            case TPlainXml::TEvent::End:
                logger.End(plain.Name());
                break;
            case TPlainXml::TEvent::Text:
                logger.Text(plain.Text());
                break;
            case TPlainXml::TEvent::Done:
                return {logger.Events(true), true};
            }
        }
    } catch (const TNotPlainXml&) {
        return {logger.Events(false), false};
    }
}

/// The parser's log: whole when it takes the document as well-formed.
inline TXmlLog ParserLog(std::string_view document) {
    struct TState {
        TXmlLogger Logger;
        XML_Parser Parser = nullptr;
        bool Doctype = false;
    } state;
    state.Parser = XML_ParserCreate(nullptr);
    XML_SetUserData(state.Parser, &state);
    XML_SetElementHandler(
        state.Parser,
        [](void* s, const char* name, const char** attributes) {
            static_cast<TState*>(s)->Logger.Start(name, attributes);
        },
        [](void* s, const char* name) { static_cast<TState*>(s)->Logger.End(name); });
    XML_SetCharacterDataHandler(state.Parser, [](void* s, const char* text, int size) {
        static_cast<TState*>(s)->Logger.Text(std::string_view(text, std::size_t(size)));
    });
    XML_SetStartDoctypeDeclHandler(state.Parser,
                                   [](void* s, const char*, const char*, const char*, int) {
                                       auto* st = static_cast<TState*>(s);
                                       st->Doctype = true;
                                       XML_StopParser(st->Parser, XML_FALSE);
                                   });
    const bool whole =
        XML_Parse(state.Parser, document.data(), int(document.size()), 1) == XML_STATUS_OK &&
        !state.Doctype;
    XML_ParserFree(state.Parser);
    return {state.Logger.Events(true), whole};
}

/// Whether the plain reading of `document` agrees with the parser's: the same log when it read
/// the whole document, else a beginning of the parser's.
inline bool PlainAgreesWithParser(std::string_view document) {
    const TXmlLog plain = PlainLog(document);
    const TXmlLog parser = ParserLog(document);
    if (plain.Whole)
        return parser.Whole && plain.Events == parser.Events;
    return std::string_view(parser.Events).starts_with(plain.Events);
}

} // namespace zelk::test
