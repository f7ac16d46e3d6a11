/*
 * Finds out which sheets a workbook has and which archive parts hold them and the shared strings.
 * ReadWorkbookParts parses two parts in full: the workbook, which gives sheet names and
 * relationship ids in order, and the relationships, which give a type and a target for each id. It
 * then joins the two by id, turns targets into part names and tells worksheets from other sheets
 * by the relationship's type.
 */
#include "xlsx/xlsx_workbook_xml.h"

#include <map>

#include "core/shown_text.h"
#include "xlsx/workbook_errors.h"
#include "xlsx/xlsx_xml.h"

namespace zelk {

namespace {

struct TSheetListed {
    std::string Name;
    std::string RelationshipId;
};

/// The <sheet> elements of xl/workbook.xml, in order.
class TWorkbookXml : public TXmlPartReader {
public:
    TWorkbookXml(TXlsxPart& part, const TWorkbookLimits& limits)
        : TXmlPartReader(part, limits.XmlDepth, limits.XmlTokenBytes) {}
    std::vector<TSheetListed> Sheets;

protected:
    void StartElement(std::string_view name, const TXmlAttributes& attributes) override {
        if (name != "sheet")
            return;
        const char* sheetName = attributes.Find("name");
        const char* id = attributes.Find("id"); // r:id; the sheet's number is "sheetId"
        if (sheetName == nullptr || id == nullptr)
            throw MalformedPartError(PartName(), "a sheet without a name or a relationship");
        Sheets.push_back({sheetName, id});
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}
};

struct TRelationship {
    std::string Type;
    std::string Target;
};

/// The <Relationship> elements of the workbook's relationships, by their Id; external
/// targets (links to other files) are left out.
class TRelationshipsXml : public TXmlPartReader {
public:
    TRelationshipsXml(TXlsxPart& part, const TWorkbookLimits& limits)
        : TXmlPartReader(part, limits.XmlDepth, limits.XmlTokenBytes) {}
    std::map<std::string, TRelationship, std::less<>> ById;

protected:
    void StartElement(std::string_view name, const TXmlAttributes& attributes) override {
        if (name != "Relationship")
            return;
        const char* id = attributes.Find("Id");
        const char* type = attributes.Find("Type");
        const char* target = attributes.Find("Target");
        const char* mode = attributes.Find("TargetMode");
        if (id == nullptr || type == nullptr || target == nullptr)
            throw MalformedPartError(PartName(), "a relationship without Id, Type or Target");
        // A sheet that points to an external target therefore finds no entry later and is reported
        // as having no target. If an Id is repeated, emplace keeps the first.
        if (mode == nullptr || std::string_view(mode) != "External")
            ById.emplace(id, TRelationship{type, target});
    }
    void EndElement(std::string_view) override {}
    void Text(std::string_view) override {}
};

// Relationship types are long URIs whose beginnings differ between variants of the format, so only
// the last step is compared. The slash in the ending makes it match a whole step.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// The archive's part name for a relationship target of the workbook: a target is relative to
/// the folder xl/ unless it starts with "/"; "." and ".." steps are resolved.
std::string PartOfTarget(std::string_view target) {
    std::vector<std::string_view> steps;
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while
    // "/xl/worksheets/sheet1.xml" gives the same name without the added folder.
    if (target.empty() || target[0] != '/')
        steps.push_back("xl");
    while (!target.empty()) {
        std::size_t slash = target.find('/');
        std::string_view step = target.substr(0, slash);
        // With no slash left the step is the whole rest, and emptying the target ends the loop.
        target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
        if (step == "..") {
            // "../custom/a.xml" takes away "xl" and gives "custom/a.xml"; a ".." with nothing left
            // to take away is ignored.
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            // Empty steps are skipped, so a leading or doubled slash adds nothing to the name.
            steps.push_back(step);
        }
    }
    std::string part;
    for (std::string_view step : steps)
        part.append(part.empty() ? "" : "/").append(step);
    return part;
}

} // namespace

TWorkbookParts ReadWorkbookParts(const TXlsxArchive& archive, const TWorkbookLimits& limits) {
    // Checked first so that a zip archive of another sort is refused as no workbook, not as one
    // with a missing part.
    if (!archive.HasPart(WorkbookPartName))
        throw NoWorkbookPartError();
    TXlsxPart workbookPart = archive.OpenPart(WorkbookPartName, limits.StructurePartBytes);
    TWorkbookXml workbook(workbookPart, limits);
    workbook.ParseAll();
    TXlsxPart relationshipsPart =
        archive.OpenPart(WorkbookRelationshipsPartName, limits.StructurePartBytes);
    TRelationshipsXml relationships(relationshipsPart, limits);
    relationships.ParseAll();

    TWorkbookParts parts;
    for (TSheetListed& listed : workbook.Sheets) {
        auto found = relationships.ById.find(listed.RelationshipId);
        // One sheet without a target refuses the whole workbook, even if that sheet would not be
        // read.
        if (found == relationships.ById.end())
            throw MalformedPartError(WorkbookRelationshipsPartName,
                                     "no target for sheet \"" + ShownText(listed.Name) + "\"");
        const TRelationship& relationship = found->second;
        // Sheets that are not worksheets stay in the list, marked, so that positions still match
        // the workbook's order. The name is moved, but the relationship is only read, since
        // another sheet may name the same id.
        parts.Sheets.push_back({std::move(listed.Name), PartOfTarget(relationship.Target),
                                EndsWith(relationship.Type, "/worksheet")});
    }
    // Shared strings are found by type, as no sheet refers to them by id. Without such a
    // relationship the part name stays empty.
    for (const auto& [id, relationship] : relationships.ById)
        if (EndsWith(relationship.Type, "/sharedStrings"))
            parts.SharedStringsPart = PartOfTarget(relationship.Target);
    return parts;
}

} // namespace zelk
