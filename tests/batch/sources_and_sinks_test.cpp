// The run as values: the data file as a source of inputs, and the outputs a run hands every
// result to, in order, and abandons after a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/data_file_source.h"
#include "batch/run_files.h"
#include "core/error_texts.h"
#include "support/raises.h"
#include "support/temp_dir.h"
#include "support/template_analysis.h"
#include "thermo/compute_analysis.h"

namespace zelk::test {
namespace {

const std::string& Header = TemplateHeaderLine;
const std::string Second =
    "amph 2\r\n45.0 2.46 12.79 0.00 0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37\r\n";

std::string WorkedExampleReport() {
    return ReadFile(ZELK_SOURCE_DIR "/examples/amph5264.out");
}

/// An output that notes every call, and can be made to fail at one of them.
class TRecordingSink : public TResultSink {
public:
    enum class Fault { None, InOutAtPut, ArithmeticAtPut, AtFinish };
    explicit TRecordingSink(Fault fault = Fault::None) : FaultAt(fault) {}

    void Start() override { Calls.push_back("Start"); }
    void Put(const TAnalysisRecord& record) override {
        Calls.push_back("Put " + record.Result.Input.Title);
        Results.push_back(record.Result);
        if (FaultAt == Fault::InOutAtPut && Results.size() == 2)
            throw InOutError(DiskFullText);
        if (FaultAt == Fault::ArithmeticAtPut && Results.size() == 2)
            throw ArithmeticError(InvalidOperationText);
    }
    void Finish() override {
        Calls.push_back("Finish");
        if (FaultAt == Fault::AtFinish)
            throw InOutError(FileAccessDeniedText);
    }
    void Abandon() noexcept override { Calls.push_back("Abandon"); }

    std::vector<std::string> Calls;
    std::vector<TAnalysisResult> Results;

private:
    Fault FaultAt;
};

TEST(TDataFileSource, ReadsEachAnalysisAsRead) {
    SetUpOxideTable();
    InFile.OpenBytes(Header + TemplateAnalysis + "\r\n" + Second + "*\r\n");
    {
        TDataFileSource source;
        TAnalysisInput input;
        ASSERT_TRUE(source.ReadNext(input));
        EXPECT_EQ(input.Title, "amph 5264");
        EXPECT_EQ(input.TitleLine, 2);
        EXPECT_EQ(input.WtPct[MgO], 15.07); // through the header's column map
        EXPECT_EQ(input.WtPct[FeO], 11.89);
        EXPECT_EQ(input.XAb, 0.37);
        // An empty line between analyses is read as a title; the failure carries its line.
        auto e = EXPECT_RAISES(InOutError, source.ReadNext(input), InvalidNumericInputText);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Line, 5);
    }
    EXPECT_TRUE(InFile.AtEnd()); // the source closed the data file

    SetUpOxideTable();
    InFile.OpenBytes(Header + TemplateAnalysis + Second + "*\r\n" + TemplateAnalysis);
    TDataFileSource source;
    TAnalysisInput input;
    ASSERT_TRUE(source.ReadNext(input));
    ASSERT_TRUE(source.ReadNext(input));
    EXPECT_EQ(input.Title, "amph 2");
    EXPECT_EQ(input.TitleLine, 4);
    EXPECT_EQ(input.WtPct[SiO2], 45.0);
    EXPECT_FALSE(source.ReadNext(input));
    EXPECT_FALSE(source.ReadNext(input)); // nothing after the end marker is read
}

TEST(RunFile, ExtraSinksGetEveryResultBesideTheReport) {
    TempDir dir;
    const std::string data = dir.Write("data.dat", Header + TemplateAnalysis + Second + "*\r\n");
    TRecordingSink first, second;
    TResultSink* const sinks[] = {&first, &second};
    EXPECT_EQ(RunFile(data, sinks), 2);
    const std::vector<std::string> calls = {"Start", "Put amph 5264", "Put amph 2", "Finish"};
    EXPECT_EQ(first.Calls, calls);
    EXPECT_EQ(second.Calls, calls);
    ASSERT_EQ(first.Results.size(), 2u);
    // The input as read, the estimate's values kept, and nothing but what a computation gives.
    const TAnalysisResult& r = first.Results[0];
    EXPECT_EQ(r.Input.TitleLine, 2);
    EXPECT_EQ(r.Input.WtPct[Fe2O3], 0.0);
    EXPECT_TRUE(r.EstimateRan);
    EXPECT_NEAR(r.Estimate.F, 0.97849, 0.000005);
    EXPECT_EQ(ComputeAnalysis(r.Input), r);
    EXPECT_EQ(first.Results[1].Input.TitleLine, 4);
    EXPECT_EQ(ReadFile(dir.Path("data.out")).substr(0, WorkedExampleReport().size()),
              WorkedExampleReport());
}

// Whatever fails, every output is abandoned, both files are closed and the report keeps what
// was written; only a fault of an analysis carries its place.
TEST(RunFile, AFailureAbandonsEverySink) {
    using Fault = TRecordingSink::Fault;
    struct Row {
        const char* name;
        std::string data;
        Fault fault;
        const char* text;
        long line;
        bool hasTitle;
        std::vector<std::string> calls;
    };
    const std::string two = Header + TemplateAnalysis + Second + "*\r\n";
    const Row rows[] = {
        {"reading fails",
         Header + TemplateAnalysis + "amph 2\r\n41,07\r\n*\r\n",
         Fault::None,
         InvalidNumericInputText,
         5,
         false,
         {"Start", "Put amph 5264", "Abandon"}},
        {"an output fails",
         two,
         Fault::InOutAtPut,
         DiskFullText,
         0,
         false,
         {"Start", "Put amph 5264", "Put amph 2", "Abandon"}},
        {"an output meets an arithmetic fault",
         two,
         Fault::ArithmeticAtPut,
         InvalidOperationText,
         4,
         true,
         {"Start", "Put amph 5264", "Put amph 2", "Abandon"}},
        {"an output fails to finish",
         two,
         Fault::AtFinish,
         FileAccessDeniedText,
         0,
         false,
         {"Start", "Put amph 5264", "Put amph 2", "Finish", "Abandon"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string data = dir.Write("data.dat", row.data);
        TRecordingSink sink(row.fault);
        TResultSink* const sinks[] = {&sink};
        auto raised = EXPECT_RAISES(ZelkError, RunFile(data, sinks), row.text);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Line, row.line);
        EXPECT_EQ(raised->HasTitle, row.hasTitle);
        if (row.hasTitle) {
            EXPECT_EQ(raised->Title, "amph 2");
        }
        EXPECT_EQ(sink.Calls, row.calls);
        EXPECT_FALSE(OutFile.IsOpen());
        EXPECT_TRUE(InFile.AtEnd());
        EXPECT_EQ(ReadFile(dir.Path("data.out")).substr(0, WorkedExampleReport().size()),
                  WorkedExampleReport());
    }
}

} // namespace
} // namespace zelk::test
