/*
 * Gathers a run's records in one shared set, which Start begins afresh and TakeResults hands over.
 */
#include "batch/collecting_sink.h"

#include "batch/run_files.h"

namespace zelk {

void TCollectingSink::Start() {
    Results = std::make_shared<TRunResults>();
    Results->DataFileName = InName;
    Results->ReportName = OutName;
    Results->DrawsAbout = DrawsAbout;
}

std::shared_ptr<const TRunResults> TCollectingSink::TakeResults() {
    std::shared_ptr<const TRunResults> results = std::move(Results);
    // The move left Results null, and Put and InputColumns dereference it unchecked.
    Results = std::make_shared<TRunResults>();
    return results;
}

} // namespace zelk
