// The report file as an output of a run.
#pragma once

#include <string>

#include "batch/result_sink.h"

namespace zelk {

/// Writes the report to OutFile, which must be open: the two headings at Start, an empty line
/// and the block of each analysis (WriteReport), and closes OutFile at the end.
class TReportSink : public TResultSink {
public:
    void Start() override;
    void Put(const TAnalysisRecord& record) override;
    void Finish() override;
    void Abandon() noexcept override;

private:
    std::string Block; // one buffer for every block of the run
};

} // namespace zelk
