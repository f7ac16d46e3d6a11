#include "tables/ods_table_rows.h"

#include <utility>

#include "core/zelk_error.h"
#include "ods/ods_reader.h"

namespace zelk {

namespace {

class TOdsSheetRows : public TSheetRows {
public:
    void OpenDescriptor(int descriptor, const std::string& sheet) override {
        Rows.OpenDescriptor(descriptor, sheet);
    }
    bool NextRow(TWorkbookRow& row) override { return Rows.NextRow(row); }
    const std::string& SheetName() const override { return Rows.SheetName(); }
    // Only the whole content part tells them.
    std::vector<std::string> SheetNamesOpened() const override { return {}; }

private:
    TOdsRows Rows;
};

std::unique_ptr<TSheetRows> OdsSheetRows() {
    return std::make_unique<TOdsSheetRows>();
}

} // namespace

TOdsRowReader::TOdsRowReader(int descriptor, std::string sheet)
    : TWorkbookRowReader(descriptor, std::move(sheet), OdsSheetRows) {}

// Only a refusal asks, so reading the content part once more costs nothing that matters. It is
// read apart from the rows, which may still be read ahead.
std::vector<std::string> TOdsRowReader::SheetNames() const {
    try {
        TOdsRows book;
        book.OpenDescriptor(Descriptor());
        return book.SheetNames();
    } catch (const ZelkError&) {
        return {};
    }
}

} // namespace zelk
