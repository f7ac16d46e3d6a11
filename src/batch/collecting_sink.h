// A run's records kept in memory, for whoever shows them once the run is over.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/result_sink.h"
#include "thermo/analysis_record.h"

namespace zelk {

/// What a run computed, and from which files.
struct TRunResults {
    std::string DataFileName; // InName of the run
    std::string ReportName;   // OutName of the run
    std::vector<TAnalysisRecord> Records;
    /// The names of the input's other columns, which each record's Input.OtherCells follows.
    std::vector<std::string> InputColumns;
    /// How the run drew its records' draws (DrawsAbout), when it did: for a table saved later.
    std::optional<std::string> DrawsAbout;
};

/// Keeps every record of a run, with its ferric-iron range.
class TCollectingSink : public TResultSink {
public:
    /// `drawsAbout` says how the run draws, when it does; the results keep it.
    explicit TCollectingSink(std::optional<std::string> drawsAbout = std::nullopt)
        : DrawsAbout(std::move(drawsAbout)) {}
    bool WantsFerricIronRange() const override { return true; }
    bool WantsFerricIronEnvelope() const override { return true; }
    /// For the results window's cloud of draws.
    bool WantsDrawClouds() const override { return true; }
    /// Takes the run's names from InName and OutName and starts with no records.
    void Start() override;
    void InputColumns(const std::vector<std::string>& names) override {
        Results->InputColumns = names;
    }
    void Put(const TAnalysisRecord& record) override { Results->Records.push_back(record); }
    void Finish() override {}
    /// Keeps the records of the analyses before the failure.
    void Abandon() noexcept override {}

    /// What the run gave; the sink holds nothing afterwards.
    std::shared_ptr<const TRunResults> TakeResults();

private:
    std::optional<std::string> DrawsAbout;
    std::shared_ptr<TRunResults> Results = std::make_shared<TRunResults>();
};

} // namespace zelk
