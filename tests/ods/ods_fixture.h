// OpenDocument spreadsheets made by hand for the tests: content.xml written as text, for what
// a spreadsheet program never writes (formulas without a value, hostile repeats).
#pragma once

#include <string>

#include "support/workbook_fixture.h"

namespace zelk::test {

inline const std::string OdsNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
    "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\"";

/// The content part whose spreadsheet holds `tables` (table:table elements).
inline std::string ContentPart(const std::string& tables) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + OdsNamespaces +
           "><office:body><office:spreadsheet>" + tables +
           "</office:spreadsheet></office:body></office:document-content>";
}

/// A table named `name` of `rows` (table:table-row elements).
inline std::string OdsTable(const std::string& name, const std::string& rows) {
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

/// A number cell and a text cell as LibreOffice writes them.
inline std::string NumberCell(const std::string& value) {
    return "<table:table-cell office:value-type=\"float\" office:value=\"" + value +
           "\" calcext:value-type=\"float\"><text:p>" + value + "</text:p></table:table-cell>";
}
inline std::string TextCell(const std::string& text) {
    return "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\"><text:p>" +
           text + "</text:p></table:table-cell>";
}
inline std::string OdsRow(const std::string& cells) {
    return "<table:table-row>" + cells + "</table:table-row>";
}

/// The bytes of a spreadsheet whose content part holds `tables`.
inline std::string OdsBytes(const std::string& tables) {
    return Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", ContentPart(tables)}});
}

} // namespace zelk::test
