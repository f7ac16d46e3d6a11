#include "batch/data_file_reader.h"

#include <algorithm>
#include <cstdint>

#include "batch/run_files.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"
#include "thermo/title_text.h"

namespace zelk {

namespace {

// Oxide lists copied from a spreadsheet are tab-separated, so a tab separates names as a
// blank does.
bool IsNameSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

/// Where the header must end: the file's offset, and the header's line for the refusal.
struct THeaderEnd {
    std::uint64_t Offset = UINT64_MAX;
    long Line = 0;
};

[[noreturn]] void RaiseHeaderTooLong(const THeaderEnd& end) {
    InOutError error(HeaderTooLongText);
    error.Line = end.Line;
    throw error;
}

/// ReadOxideToken, telling also whether the name ended its line. Raises "Header line longer
/// than" once the file's position passes the header's end.
std::string ReadOxideTokenEndingLine(TTextInFile& f, bool& lineEnded, const THeaderEnd& end) {
    auto readChar = [&f, &end] {
        if (f.Offset() >= end.Offset)
            RaiseHeaderTooLong(end);
        return f.ReadChar();
    };
    char c = ' ';
    while (IsNameSeparator(c))
        c = readChar();
    std::string name;
    lineEnded = false;
    do {
        if (f.AtLineEnd())
            lineEnded = true;
        if (c != '"' && name.size() < OxideNameChars)
            name += c;
        if (!lineEnded)
            c = readChar();
    } while (!IsNameSeparator(c) && !lineEnded);
    if (f.AtLineEnd())
        lineEnded = true;
    if (lineEnded)
        f.NextLine();
    return name;
}

std::string WithoutPadding(const std::string& name) {
    std::size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

} // namespace

std::string ReadOxideToken(TTextInFile& f) {
    bool lineEnded = false;
    return ReadOxideTokenEndingLine(f, lineEnded, THeaderEnd{});
}

void PadOxideName(std::string& name) {
    if (name.size() > OxideNameChars)
        name.resize(OxideNameChars);
    name.insert(0, OxideNameChars - name.size(), ' ');
    while (name[4] == ' ' && name.find_first_not_of(' ') != std::string::npos)
        name = ' ' + name.substr(0, 4);
}

std::int16_t FindOxideIndex(std::string& name, OxideArray<std::string>& names) {
    PadOxideName(name);
    for (std::int16_t i = 1; i <= OxideSlots; ++i) {
        PadOxideName(names[i]);
        if (names[i] == name)
            return i;
    }
    return OxideSlots;
}

void ReadOxideHeader() {
    const long headerLine = InFile.LineNumber();
    // A file without line ends (a device, a file of zeros) would be read for ever as one name.
    const THeaderEnd end{InFile.Offset() + MaxHeaderBytes, headerLine};
    bool lineEnded = false;
    for (int i = 1; i <= NumOxides; ++i) {
        std::string name = ReadOxideTokenEndingLine(InFile, lineEnded, end);
        PadOxideName(name);
        OxideTable.ColumnOxide[i] = FindOxideIndex(name, OxideTable.OxideName);
    }
    // A trailing blank would otherwise be read as an empty first title, and the real title
    // line as numbers.
    if (!lineEnded) {
        const std::size_t left = static_cast<std::size_t>(end.Offset - InFile.Offset());
        if (InFile.RestOfLineLength(left) > left)
            RaiseHeaderTooLong(end);
        InFile.SkipLineOf(" \t,");
    }

    // An oxide that no column names would keep the value of an earlier analysis.
    std::string missing;
    for (int oxide = 1; oxide <= NumOxides; ++oxide) {
        bool named = false;
        for (int i = 1; i <= NumOxides; ++i)
            named = named || OxideTable.ColumnOxide[i] == oxide;
        if (!named)
            missing += (missing.empty() ? "" : ", ") + WithoutPadding(OxideTable.OxideName[oxide]);
    }
    if (!missing.empty()) {
        InOutError error(OxideListDoesNotNameText + missing);
        error.Line = headerLine;
        throw error;
    }
}

bool ReadAnalysis() {
    Analysis.Title = TitleOfLine(InFile.ReadLine(TitleBytesToRead));
    InFile.NextLine();
    if (!Analysis.Title.empty() && Analysis.Title[0] == '*')
        return true;
    for (int i = 1; i <= NumOxides; ++i)
        Analysis.WtPct[OxideTable.ColumnOxide[i]] = InFile.ReadNumber();
    Analysis.XAb = InFile.ReadNumber();
    InFile.NextLine();
    return false;
}

} // namespace zelk
