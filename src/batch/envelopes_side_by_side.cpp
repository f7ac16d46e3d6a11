#include "batch/envelopes_side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "report/results_columns.h"
#include "thermo/ferric_iron_envelope.h"

namespace zelk {

namespace {

constexpr unsigned MostThreads = 4;
// The records a thread takes at a time: few, so that where the machine is busy and one thread
// waits for a core, the others take on what it has not begun.
constexpr std::size_t Share = 8;

// Takes shares of the records until none is left.
void ComputeEnvelopes(std::span<TAnalysisRecord> records, std::atomic<std::size_t>& next) {
    for (std::size_t from; (from = next.fetch_add(Share)) < records.size();)
        for (TAnalysisRecord& record :
             records.subspan(from, std::min(Share, records.size() - from)))
            ComputeFerricIronEnvelope(record, ResultTemperatures);
}

} // namespace

unsigned EnvelopeThreads() {
#if ZELK_ONE_THREAD
    // A build without threads (the browser's) searches the envelopes on the run's own thread.
    return 1;
#endif
    return std::clamp(std::thread::hardware_concurrency(), 1u, MostThreads);
}

void ComputeEnvelopesSideBySide(std::span<TAnalysisRecord> records, unsigned threads) {
    const std::size_t shares = (records.size() + Share - 1) / Share;
    threads = std::clamp<unsigned>(threads, 1, unsigned(std::max<std::size_t>(shares, 1)));
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back([records, &next, &failure = failures[t]] {
            try {
                ComputeEnvelopes(records, next);
            } catch (...) {
                failure = std::current_exception();
            }
        });
    try {
        ComputeEnvelopes(records, next);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace zelk
