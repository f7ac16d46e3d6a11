#include "batch/report_name.h"

#include <cctype>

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
} // namespace

std::string MakeReportName(const std::string& InName) {
    std::string name = InName;
    const std::size_t dot = name.find('.', FileNameStart(name));
    if (dot != std::string::npos)
        name.erase(dot, 4);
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
