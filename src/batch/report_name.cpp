#include "batch/report_name.h"

#include <cctype>

#include "batch/table_run.h"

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
} // namespace

std::string MakeReportName(const std::string& InName) {
    std::string name = InName;
    const std::size_t dot = name.find('.', FileNameStart(name));
    if (dot != std::string::npos)
        name.erase(dot, DroppedAtDot(name, dot));
    return name + ".out";
}

bool ReportWouldReplaceDataFile(const std::string& InName) {
    return SameNameInAnyCase(MakeReportName(InName), InName);
}

bool SameNameInAnyCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace zelk
