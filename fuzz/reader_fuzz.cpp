// Feeds arbitrary bytes through the run of a data file: the reader, the computation of each
// analysis it reads and the report writer, into memory, through the same driver as a run. The
// system's own errors end a run and are expected; any other exception, a crash, a leak or a hang
// is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/run_files.h"
#include "core/zelk_error.h"
#include "report/text_out_file.h"
#include "thermo/oxide_table.h"

using namespace zelk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from program start-up, so that a finding replays on its own.
    OxideTable = TOxideTable{};
    Analysis = TAnalysis{};
    TMemorySink report;
    InFile.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    OutFile.Attach(report);
    try {
        RunDataFile();
    } catch (const ZelkError&) {
    }
    return 0;
}
