// A small reader of the workbooks the table writer makes, for tests: the entries of the zip
// through libzip, the cells of a sheet through expat.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <expat.h>
#include <zip.h>

namespace zelk::test {

/// The entry `name` of the zip archive `archive`; empty, with a test failure, when it is missing.
inline std::string ReadZipEntry(const std::string& archive, const std::string& name) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (zip == nullptr) {
        ADD_FAILURE() << "not a zip archive: " << zip_error_strerror(&error);
        if (source != nullptr)
            zip_source_free(source);
        zip_error_fini(&error);
        return {};
    }
    std::string bytes;
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    if (zip_stat(zip, name.c_str(), 0, &stat) == 0 && (file = zip_fopen(zip, name.c_str(), 0))) {
        bytes.resize(stat.size);
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        EXPECT_EQ(got, static_cast<zip_int64_t>(stat.size));
        zip_fclose(file);
    } else {
        ADD_FAILURE() << "no entry " << name;
    }
    zip_close(zip);
    zip_error_fini(&error);
    return bytes;
}

struct TSheetCell {
    std::string Type;  // the t attribute: "" for a number, "b", "inlineStr", ...
    std::string Style; // the s attribute
    std::string Value; // the <v> text, or the inline string's text
};

/// The cells of a sheet's XML by reference ("A1"), the XML's entities resolved.
inline std::map<std::string, TSheetCell> ReadSheetCells(const std::string& xml) {
    struct TState {
        std::map<std::string, TSheetCell> Cells;
        std::string Ref;
        TSheetCell Cell;
        bool InValue = false;
    } state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& s = *static_cast<TState*>(data);
            const std::string element = name;
            if (element == "c") {
                s.Cell = {};
                for (int i = 0; attributes[i] != nullptr; i += 2) {
                    const std::string key = attributes[i];
                    if (key == "r")
                        s.Ref = attributes[i + 1];
                    else if (key == "t")
                        s.Cell.Type = attributes[i + 1];
                    else if (key == "s")
                        s.Cell.Style = attributes[i + 1];
                }
            } else if (element == "v" || element == "t") {
                s.InValue = true;
            }
        },
        [](void* data, const XML_Char* name) {
            auto& s = *static_cast<TState*>(data);
            const std::string element = name;
            if (element == "c")
                s.Cells[s.Ref] = s.Cell;
            else if (element == "v" || element == "t")
                s.InValue = false;
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto& s = *static_cast<TState*>(data);
        if (s.InValue)
            s.Cell.Value.append(text, static_cast<std::size_t>(length));
    });
    EXPECT_EQ(XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1), XML_STATUS_OK)
        << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return state.Cells;
}

/// The reference of a cell from its row and column, both from 0: (0, 0) is "A1", (1, 27) "AB2".
inline std::string CellRef(int row, int column) {
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

} // namespace zelk::test
