// The plain reading of XML gives what the parser gives for the shapes spreadsheet programs
// write, and leaves to the parser whatever else, well-formed or not, before giving any of it.
#include "xlsx/plain_xml.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>

#include "support/xml_logs.h"
#include "xlsx/xlsx_xml.h"

namespace zelk::test {
namespace {

// The tests put small XML documents through the plain reading and through the parser, then check
// whether each log is whole and whether the two agree. The first test holds documents the plain
// reading must finish by itself. The second holds those it must leave: well-formed ones that the
// parser completes, and others that neither reading does. The last reads a document of several
// chunks, shifted a few bytes at a time. Each case pairs a label, shown in the trace of a failed
// check, with its document, which InRoot usually builds from the content alone.
struct TCase {
    const char* What;
    // A string with its own length, not a pointer to characters, because the UTF-16 case holds
    // zero bytes.
    std::string Document;
};

// Kept apart from InRoot for the cases that need the declaration without a complete root after it,
// or with a blank before it.
const char* const Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Only the prefix t is declared here. The first case also uses the prefixes office and text and
// must still be whole in both readings, so an undeclared prefix is no error to either.
std::string InRoot(const std::string& content) {
    return std::string(Head) + "<r xmlns:t=\"urn:t\">" + content + "</r>";
}

TEST(PlainXml, ReadsWhatSpreadsheetsWriteAsTheParserDoes) {
    // The references in the second case give characters of different UTF-8 lengths: number 65 is
    // the one byte A, xe9 the two bytes C3 A9, x1F600 the four bytes F0 9F 98 80. Reference 13
    // stays a carriage return, while a literal one in text becomes a line feed by XML's rule for
    // line ends.
    const TCase cases[] = {
        {"a content part's cells",
         InRoot("<t:row t:n=\"2\"><t:cell office:value-type=\"float\" office:value=\"45.2\">"
                "<text:p>45.2</text:p></t:cell><t:cell/></t:row>")},
        {"the five entities and character references, in text and in values",
         InRoot("<p a=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;&#x1F600;\">"
                "&lt;b&gt; &amp; &#169; &#x10FFFF; &#13;</p>")},
        {"UTF-8 text and values", InRoot("<p a=\"wt%\xC2\xB7\xE2\x80\x93\">X\xC3\xA9 "
                                         "\xF0\x9F\x98\x80 \xEF\xBF\xBD</p>")},
        {"line ends in text, tabs and line feeds in values",
         InRoot("<p a=\"x\ty\nz\">one\r\ntwo\rthree\n</p>")},
        {"single quotes, blanks around = and before >",
         InRoot("<p a = 'say \"hi\"'\n\tb='>' ></p >")},
        {"a byte order mark, no declaration", "\xEF\xBB\xBF<r>x</r>\n"},
        {"a declaration with standalone, in lower case",
         "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\r\n<r/>  "},
        {"brackets that do not close a CDATA section", InRoot("<p>a]b]]c] ]>d</p>")},
        {"the root's namespaces", "<r xmlns=\"urn:d\" xmlns:a=\"urn:a\" a:x=\"1\" x=\"2\"/>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Agreement alone would not do: the malformed cases of the next test agree with neither
        // log whole.
        EXPECT_TRUE(PlainLog(c.Document).Whole);
        EXPECT_TRUE(ParserLog(c.Document).Whole);
        EXPECT_TRUE(PlainAgreesWithParser(c.Document));
    }
}

TEST(PlainXml, LeavesTheRestToTheParserBeforeGivingIt) {
    const std::string longTag = "<p a=\"" + std::string(200 * 1024, 'x') + "\"/>";
    std::string manyAttributes = "<p";
    // The names a0 to a69 all differ, so the tag breaks no rule and only the number of its
    // attributes makes the plain reading leave it.
    for (int a = 0; a < 70; ++a)
        manyAttributes += " a" + std::to_string(a) + "=\"1\"";
    manyAttributes += "/>";
    // The UTF-16 document is given its length, 10, since its zero bytes would end a plain literal:
    // two bytes of byte order mark, then four characters of two bytes each.
    const TCase wellFormed[] = {
        {"a comment", InRoot("<p/><!-- note --><q/>")},
        {"a processing instruction", InRoot("<p/><?pi x?>")},
        {"a CDATA section", InRoot("<p><![CDATA[<x>]]></p>")},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"},
        {"a name of other letters", InRoot("<p\xC3\xA9/>")},
        {"a carriage return in a value", InRoot("<p a=\"x\ry\"/>")},
        {"a delete character", InRoot("<p>\x7F</p>")},
        {"a tag longer than a chunk", InRoot(longTag)},
        {"more attributes than the plain reading compares", InRoot(manyAttributes)},
        {"a comment after the root", InRoot("") + "<!-- end -->"},
        {"UTF-16", std::string("\xFF\xFE<\0r\0/\0>\0", 10)},
        {"a declaration of version 2", "<?xml version=\"2.0\"?><r/>"},
    };
    // A DOCTYPE is legal XML, but it stands here because the parser's log must not be whole for it
    // either. Among the byte sequences, C0 AF is a slash written in two bytes, ED A0 80 is the
    // surrogate D800, and F4 90 80 80 is 110000, one past the last code point.
    const TCase malformed[] = {
        {"a DOCTYPE", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>"},
        {"an undeclared entity", InRoot("<p>&nbsp;</p>")},
        {"a reference to no character", InRoot("<p>&#0;</p>")},
        {"a reference to a surrogate", InRoot("<p a=\"&#xD800;\"/>")},
        {"a reference past Unicode", InRoot("<p>&#x110000;</p>")},
        {"an unended reference", InRoot("<p>&amp</p>")},
        {"a control character", InRoot("<p>\x01</p>")},
        {"a stray continuation byte", InRoot("<p>\x80</p>")},
        {"an overlong form", InRoot("<p>\xC0\xAF</p>")},
        {"an encoded surrogate", InRoot("<p a=\"\xED\xA0\x80\"/>")},
        {"U+FFFE", InRoot("<p>\xEF\xBF\xBE</p>")},
        {"past U+10FFFF", InRoot("<p>\xF4\x90\x80\x80</p>")},
        {"a cut sequence", InRoot("<p>\xE2\x80</p>")},
        {"an attribute twice", InRoot("<p a=\"1\" b=\"2\" a=\"3\"/>")},
        {"attributes without a blank between", InRoot("<p a=\"1\"b=\"2\"/>")},
        {"an unquoted value", InRoot("<p a=1/>")},
        {"< in a value", InRoot("<p a=\"<\"/>")},
        {"a mismatched end", InRoot("<p></q>")},
        {"]]> in text", InRoot("<p>a]]>b</p>")},
        {"text after the root", InRoot("") + "x"},
        {"a second root", InRoot("") + "<r/>"},
        {"no root", std::string(Head) + "  "},
        {"an unclosed root", std::string(Head) + "<r><p/>"},
        {"a declaration not at the start", std::string(" ") + Head + "<r/>"},
        {"a declaration without its version", "<?xml encoding=\"UTF-8\"?><r/>"},
        {"a declaration with an encoding but no name", "<?xml version=\"1.0\" encoding=?>\r\n<r/>"},
        {"an empty document", ""},
    };
    for (const auto& [cases, wellFormedCases] :
         {std::pair{std::span<const TCase>(wellFormed), true},
          std::pair{std::span<const TCase>(malformed), false}}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.What);
            // The plain reading must give up in both tables; only what the parser makes of the
            // document differs between them.
            EXPECT_FALSE(PlainLog(c.Document).Whole);
            EXPECT_EQ(ParserLog(c.Document).Whole, wellFormedCases);
            EXPECT_TRUE(PlainAgreesWithParser(c.Document));
        }
    }
}

// A document is read a chunk at a time: tokens, references and characters cut across chunks
// are read whole.
TEST(PlainXml, ReadsAcrossChunks) {
    std::string content;
    // The runs of 0 to 96 letters make the elements differ in length, so that chunk ends fall at
    // different places within them.
    for (int i = 0; content.size() < 3u * ChunkBytes; ++i)
        content += "<c v=\"&#233;" + std::to_string(i) + "\">\xC3\xA9&amp;\r\n" +
                   std::string(std::size_t(i % 97), 'x') + "</c>";
    // Leading blanks move all the content against the chunk ends: a cut that falls beside a
    // reference or a two-byte character at one shift can fall inside it at another.
    for (const std::size_t shift : {0, 1, 2, 3, 5, 7}) {
        SCOPED_TRACE(shift);
        const std::string document = InRoot(std::string(shift, ' ') + content);
        EXPECT_TRUE(PlainLog(document).Whole);
        EXPECT_TRUE(PlainAgreesWithParser(document));
    }
}

} // namespace
} // namespace zelk::test
