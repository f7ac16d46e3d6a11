#include "tables/ods_table_rows.h"

#include <utility>

#include "core/zelk_error.h"
#include "tables/workbook_table_rows.h"
#include "xlsx/cell_reference.h"

namespace zelk {

TOdsRowReader::TOdsRowReader(int descriptor, std::string sheet)
    : Descriptor(descriptor), Sheet(std::move(sheet)) {}

bool TOdsRowReader::NextRow(TTableRow& row) {
    if (!Opened) {
        Opened = true;
        Book.OpenDescriptor(Descriptor, Sheet);
    }
    if (!Book.NextRow(Read))
        return false;
    TakeWorkbookRow(Read, row, Width);
    return true;
}

std::string TOdsRowReader::CellPlace(const TTableRow& row, std::size_t column) const {
    return CellReference(Book.SheetName(), row.SheetRow, column);
}

// Only a refusal asks, so reading the content part once more costs nothing that matters.
std::vector<std::string> TOdsRowReader::SheetNames() const {
    try {
        return Book.SheetNames();
    } catch (const ZelkError&) {
        return {};
    }
}

std::string TOdsRowReader::SheetName() const {
    return Book.SheetName();
}

} // namespace zelk
