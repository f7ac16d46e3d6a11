/*
 * Names a results table after the report and tells whether writing it would overwrite the data
 * file.
 */
#include "batch/table_name.h"

#include <sys/stat.h>

#include "batch/report_name.h"

namespace zelk {

namespace {

// A path that cannot be examined, such as a table not yet written, counts as a different file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

std::string MakeTableName(const std::string& InName, TTableFormat format) {
    std::string name = MakeReportName(InName);
    // The cut goes by length alone.
    name.resize(name.size() - 4); // ".out"
    return name + (format == TTableFormat::Csv ? ".results.csv" : ".results.xlsx");
}

bool TableWouldReplaceDataFile(const std::string& tablePath, const std::string& InName) {
    return SameNameInAnyCase(tablePath, InName) || SameFile(tablePath, InName);
}

} // namespace zelk
