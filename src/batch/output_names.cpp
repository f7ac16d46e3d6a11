#include "batch/output_names.h"

#include <sys/stat.h>

#include "core/same_letters.h"
#include "tables/spreadsheet_names.h"

namespace zelk {

namespace {

// Where the file-name part begins: after the last directory separator. Windows paths also
// separate at "\" and at a drive's ":".
std::size_t FileNameStart(const std::string& path) {
#ifdef _WIN32
    const std::size_t sep = path.find_last_of("/\\:");
#else
    const std::size_t sep = path.find_last_of('/');
#endif
    return sep == std::string::npos ? 0 : sep + 1;
}

// How much the report's name drops at the first dot: the dot and three characters. A workbook's
// ending has four letters, and cut to three it would leave its last letter in the report's name
// (RIM12.xlsx would give RIM12x.out), so a workbook's ending goes whole.
std::size_t DroppedAtDot(const std::string& name, std::size_t dot) {
    return IsWorkbookName(name) && dot + 5 == name.size() ? 5 : 4;
}

// Every output's name is the data file's with its ending replaced, so that they sort together.
std::string MakeOutputName(const std::string& InName, const char* ending) {
    std::string name = InName;
    const std::size_t dot = name.find('.', FileNameStart(name));
    if (dot != std::string::npos)
        name.erase(dot, DroppedAtDot(name, dot));
    return name + ending;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

std::string MakeReportName(const std::string& InName) {
    return MakeOutputName(InName, ".out");
}

std::string MakeTableName(const std::string& InName, TTableFormat format) {
    return MakeOutputName(InName, format == TTableFormat::Csv ? ".results.csv" : ".results.xlsx");
}

std::string MakeDiagramName(const std::string& InName, TDiagramFormat format) {
    return MakeOutputName(InName, format == TDiagramFormat::Svg ? ".tp.svg" : ".tp.png");
}

std::string MakeHistogramName(const std::string& InName, TDiagramFormat format) {
    return MakeOutputName(InName, format == TDiagramFormat::Svg ? ".hist.svg" : ".hist.png");
}

bool OutputWouldReplaceDataFile(const std::string& outputPath, const std::string& InName) {
    return SameLetters(outputPath, InName) || SameFile(outputPath, InName);
}

bool ReportWouldReplaceDataFile(const std::string& InName) {
    return OutputWouldReplaceDataFile(MakeReportName(InName), InName);
}

} // namespace zelk
