#include "batch/envelopes_side_by_side.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "report/results_columns.h"
#include "thermo/ferric_iron_envelope.h"

namespace zelk {

namespace {

constexpr unsigned MostThreads = 4;

void ComputeEnvelopes(std::span<TAnalysisRecord> records) {
    for (TAnalysisRecord& record : records)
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
    threads = std::clamp<unsigned>(threads, 1, unsigned(std::max<std::size_t>(records.size(), 1)));
    const std::size_t share = (records.size() + threads - 1) / threads;
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        const std::size_t from = std::min(records.size(), t * share);
        const std::size_t to = std::min(records.size(), from + share);
        helpers.emplace_back([records, from, to, &failure = failures[t]] {
            try {
                ComputeEnvelopes(records.subspan(from, to - from));
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }
    try {
        ComputeEnvelopes(records.subspan(0, std::min(records.size(), share)));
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
