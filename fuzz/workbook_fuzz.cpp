// Feeds arbitrary bytes through the workbook reader as a workbook file: its structure, its
// shared strings and every row of its first worksheet, then of its last sheet. The system's own
// errors are expected; any other exception, a crash, a leak, a hang or a memory blow-up within
// the reader's bounds is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/zelk_error.h"
#include "xlsx/workbook_reader.h"

using namespace zelk;

namespace {

void ReadSheet(TWorkbookRows& rows, std::string_view bytes, const std::string& sheet) {
    try {
        rows.OpenBytes(bytes, sheet);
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
    TWorkbookRows rows;
    ReadSheet(rows, bytes, "");
    if (!rows.SheetNames().empty())
        ReadSheet(rows, bytes, std::string(rows.SheetNames().back()));
    return 0;
}
