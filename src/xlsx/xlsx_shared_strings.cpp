/*
 * Turns the shared strings part into a vector in which a string's position is the number cells
 * refer to it by. ReadSharedStrings opens the part under its byte limit and parses it in one go;
 * starts and ends of elements switch the flags that decide which text is gathered, and the end of
 * an si element moves the gathered text into the vector.
 */
#include "xlsx/xlsx_shared_strings.h"

#include "xlsx/workbook_errors.h"
#include "xlsx/xlsx_xml.h"

namespace zelk {

namespace {

class TSharedStringsXml : public TXmlPartReader {
public:
    TSharedStringsXml(TXlsxPart& part, const TWorkbookLimits& limits)
        : TXmlPartReader(part, limits.XmlDepth, limits.XmlTokenBytes),
          MaxStrings(limits.SharedStrings), Current(limits.TextChars, part.Name()) {}
    std::vector<std::string> Strings;

protected:
    void StartElement(std::string_view name, const TXmlAttributes&) override {
        if (name == "si") {
            InString = true;
            Current.Clear();
        } else if (name == "rPh") {
            ++PhoneticDepth;
        } else if (name == "t") {
            // An rPh element has t elements of its own, so a t counts only while no rPh is open.
            InText = InString && PhoneticDepth == 0;
        }
    }
    void EndElement(std::string_view name) override {
        InText = false;
        if (name == "rPh") {
            --PhoneticDepth;
        } else if (name == "si" && InString) {
            InString = false;
            if (Strings.size() == MaxStrings)
                throw WorkbookTooLargeError(PartName() + " holds more than " +
                                            std::to_string(MaxStrings) + " strings");
            // An si without text still adds an empty string; skipping it would shift the number of
            // the strings after it.
            Strings.push_back(std::move(Current.Str()));
        }
    }
    void Text(std::string_view text) override {
        if (InText)
            Current.Append(text);
    }

private:
    std::size_t MaxStrings;
    TBoundedText Current;
    bool InString = false;
    bool InText = false;
    int PhoneticDepth = 0;
};

} // namespace

std::vector<std::string> ReadSharedStrings(const TXlsxArchive& archive, const std::string& part,
                                           const TWorkbookLimits& limits) {
    TXlsxPart strings = archive.OpenPart(part, limits.SharedStringsPartBytes);
    TSharedStringsXml xml(strings, limits);
    xml.ParseAll();
    return std::move(xml.Strings);
}

} // namespace zelk
