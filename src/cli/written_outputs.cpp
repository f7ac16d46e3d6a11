/*
 * Remembers which outputs earlier data files of a command left on disk and refuses a later one
 * that would replace them. RefuseAnyWritten belongs before a run, Add after it.
 */
#include "cli/written_outputs.h"

#include <filesystem>

#include "batch/output_names.h"
#include "core/error_texts.h"
#include "core/zelk_error.h"

namespace zelk {

void TWrittenOutputs::RefuseAnyWritten(const std::vector<std::string>& outputs) const {
    for (const std::string& output : outputs)
        for (const auto& [written, dataFile] : Written)
            if (OutputWouldReplaceDataFile(output, written)) {
                InOutError error(OutputWrittenForText + dataFile);
                error.File = output;
                throw error;
            }
}

void TWrittenOutputs::Add(const std::string& dataFile, const std::vector<std::string>& outputs) {
    for (const std::string& output : outputs) {
        std::error_code ec;
        const auto written = std::filesystem::last_write_time(output, ec);
        // An output that does not exist sets ec and is passed over, and one older than Began was
        // not written by this command.
        if (!ec && written >= Began && !OutputWouldReplaceDataFile(output, dataFile))
            Written.emplace_back(output, dataFile);
    }
}

} // namespace zelk
