// Feeds arbitrary bytes to the plain reading of XML and to the parser side by side: what the
// plain reading gives must be what the parser gives, all of it when the plain reading reads the
// document to its end. A disagreement, a crash, a leak or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/xml_logs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    if (!zelk::test::PlainAgreesWithParser(document)) {
        std::fprintf(stderr, "the plain reading and the parser disagree\n");
        std::abort();
    }
    return 0;
}
