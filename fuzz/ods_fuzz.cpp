// Feeds arbitrary bytes through the OpenDocument reader as a spreadsheet file: every row of its
// first table, then of its last. The system's own errors are expected; any other exception, a
// crash, a leak, a hang or a memory blow-up within the reader's bounds is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/zelk_error.h"
#include "ods/ods_reader.h"
#include "xlsx/cell_reference.h"

using namespace zelk;

namespace {

// Bounds a little tighter than a run's, so that a repeated row cannot make one input take the
// fuzzer's whole minute.
TWorkbookLimits FuzzLimits() {
    TWorkbookLimits limits;
    limits.Cells = 2'000'000;
    return limits;
}

void ReadTable(TOdsRows& rows, std::string_view bytes, const std::string& sheet) {
    try {
        rows.OpenBytes(bytes, sheet, FuzzLimits());
        TWorkbookRow row;
        while (rows.NextRow(row))
            if (!row.Cells.empty())
                CellReference(rows.SheetName(), row.Number, row.Cells.size() - 1);
    } catch (const ZelkError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TOdsRows rows;
    ReadTable(rows, bytes, "");
    std::vector<std::string> names;
    try {
        names = rows.SheetNames();
    } catch (const ZelkError&) {
    }
    if (names.size() > 1)
        ReadTable(rows, bytes, names.back());
    return 0;
}
