// Workbooks made by hand for the tests: zip archives of parts written as text, for what
// libxlsxwriter cannot write (error values, formulas without a value, any number's digits).
#pragma once

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace zelk::test {

using Parts = std::vector<std::pair<std::string, std::string>>;

/// A zip archive of `parts` (name, bytes) made with libzip.
inline std::string Zip(const Parts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* archiveBytes = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(archiveBytes);
    zip_t* archive = zip_open_from_source(archiveBytes, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : parts)
        zip_file_add(archive, name.c_str(),
                     zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
    zip_close(archive);
    zip_source_open(archiveBytes);
    zip_source_seek(archiveBytes, 0, SEEK_END);
    std::string zipped(static_cast<std::size_t>(zip_source_tell(archiveBytes)), '\0');
    zip_source_seek(archiveBytes, 0, SEEK_SET);
    zip_source_read(archiveBytes, zipped.data(), zipped.size());
    zip_source_close(archiveBytes);
    zip_source_free(archiveBytes);
    zip_error_fini(&error);
    return zipped;
}

inline const std::string XmlDeclaration =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
inline const std::string MainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string RelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/// A worksheet part whose <sheetData> holds `rows`.
inline std::string SheetPart(const std::string& rows) {
    return XmlDeclaration + "<worksheet xmlns=\"" + MainNamespace + "\" xmlns:x=\"" +
           MainNamespace + "\"><dimension ref=\"A1\"/><sheetData>" + rows +
           "</sheetData></worksheet>";
}

/// A shared strings part of the <si> elements `items`.
inline std::string SharedStringsPart(const std::string& items) {
    return XmlDeclaration + "<sst xmlns=\"" + MainNamespace + "\">" + items + "</sst>";
}

struct Sheet {
    std::string Name;
    /// The whole sheet part; a chart sheet when empty.
    std::string Part;
    /// The relationship's target; "worksheets/sheetN.xml" when empty.
    std::string Target = "";
};

/// The parts of a workbook of `sheets`, with the shared strings part `sharedStrings` unless
/// it is empty.
inline Parts WorkbookParts(const std::vector<Sheet>& sheets,
                           const std::string& sharedStrings = "") {
    std::string listed, relationships;
    Parts parts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::string n = std::to_string(i + 1);
        bool chart = sheets[i].Part.empty();
        std::string folder = chart ? "chartsheets" : "worksheets";
        std::string target =
            sheets[i].Target.empty() ? folder + "/sheet" + n + ".xml" : sheets[i].Target;
        listed +=
            "<sheet name=\"" + sheets[i].Name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelationshipTypes +
                         (chart ? "/chartsheet" : "/worksheet") + "\" Target=\"" + target + "\"/>";
        parts.push_back(
            {"xl/" + folder + "/sheet" + n + ".xml", chart ? "<chartsheet/>" : sheets[i].Part});
    }
    if (!sharedStrings.empty()) {
        relationships += "<Relationship Id=\"rIdS\" Type=\"" + RelationshipTypes +
                         "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.push_back({"xl/sharedStrings.xml", sharedStrings});
    }
    parts.push_back({"xl/workbook.xml", XmlDeclaration + "<workbook xmlns=\"" + MainNamespace +
                                            "\" xmlns:r=\"" + RelationshipTypes + "\"><sheets>" +
                                            listed + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels",
                     XmlDeclaration +
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                         "relationships\">" +
                         relationships + "</Relationships>"});
    return parts;
}

/// A workbook of one sheet "Sheet1" whose <sheetData> holds `rows`.
inline std::string OneSheetWorkbook(const std::string& rows,
                                    const std::string& sharedStrings = "") {
    return Zip(WorkbookParts({{"Sheet1", SheetPart(rows)}}, sharedStrings));
}

} // namespace zelk::test
