// Feeds arbitrary bytes through the data file reader and the computation of each analysis it
// reads, as a run does. The system's own errors end a run and are expected; any other
// exception, a crash, a leak or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch/data_file_reader.h"
#include "batch/run_files.h"
#include "core/zelk_error.h"
#include "thermo/temperatures.h"

using namespace zelk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from program start-up, so that a finding replays on its own.
    OxideTable = TOxideTable{};
    Analysis = TAnalysis{};
    SetUpOxideTable();
    InFile.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        ReadOxideHeader();
        // The end of the data where a title is expected ends the run as the end marker does.
        while (!InFile.OnlyBlanksRemain() && !ReadAnalysis())
            CalcTemperatures(Analysis.WtPct);
    } catch (const ZelkError&) {
    }
    InFile.Close();
    return 0;
}
