// What Run File asks when a table's header leaves fields unresolved, and the answers it keeps:
// the choices of the column chooser, remembered for the same header row.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tables/table_columns.h"
#include "tables/table_files.h"
#include "widgets/prompts.h"

namespace zelk {

class TColumnChoiceMemory {
public:
    /// The question for `refusal`: each unresolved field with its candidates (all the header's
    /// names when it has none), and the workbook's sheets; a sheet without a header row asks
    /// for a sheet only. Entries open at the answers given last for the same header row (and
    /// the same sheets), else at the sheet read and at each field's first candidate.
    TColumnQuestion QuestionFor(const TableHeaderError& refusal) const;

    /// Adds the answers of `question` to `options`, as --map and --sheet would give them, and
    /// remembers them: another sheet chosen replaces the sheet read (the columns chosen for this
    /// header would not be its), else each field gets its chosen column.
    void Answer(const TableHeaderError& refusal, const TColumnQuestion& question,
                TTableOptions& options);

private:
    std::map<std::vector<std::string>, TColumnChoices> ByHeader;
    std::map<std::vector<std::string>, std::string> SheetBySheets;
};

} // namespace zelk
