// Feeds arbitrary bytes through the run of a data file, and of a table as a .csv and as a .tsv:
// the reader, the computation of each analysis it reads and the report writer, into memory,
// through the same drivers as a run. The system's own errors end a run and are expected; any
// other exception, a crash, a leak or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/run_files.h"
#include "core/text_out_file.h"
#include "core/zelk_error.h"
#include "thermo/oxide_table.h"

using namespace zelk;

namespace {

// Each run starts from program start-up, so that a finding replays on its own.
// The data file's name chooses how it is read.
void RunOnBytes(std::string_view bytes, const char* dataFileName) {
    OxideTable = TOxideTable{};
    Analysis = TAnalysis{};
    TMemorySink report;
    InName = dataFileName;
    InFile.OpenBytes(bytes);
    OutFile.Attach(report);
    try {
        RunOpenFiles();
    } catch (const ZelkError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RunOnBytes(bytes, "fuzz.dat");
    RunOnBytes(bytes, "fuzz.csv");
    RunOnBytes(bytes, "fuzz.tsv");
    return 0;
}
