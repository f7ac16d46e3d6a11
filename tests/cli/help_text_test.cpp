// zelk-run's usage and --help, held against its manual page and against the names the run
// gives its outputs, so that neither drifts from the program.
#include "cli/help_text.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "batch/output_names.h"

namespace zelk {
namespace {

std::string ManualPage() {
    std::ifstream in(ZELK_SOURCE_DIR "/packaging/man/zelk-run.1.scd.in");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The text of the page's section `name`, up to the next heading.
std::string Section(const std::string& page, const std::string& name) {
    const std::size_t begin = page.find("\n# " + name + "\n");
    EXPECT_NE(begin, std::string::npos) << name;
    if (begin == std::string::npos)
        return {};
    return page.substr(begin, page.find("\n# ", begin + 1) - begin);
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        found.insert((*m)[1]);
    return found;
}

using Names = std::set<std::pair<std::string, std::string>>;

Names Pairs(const std::string& text, const std::regex& pattern) {
    Names pairs;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        pairs.insert({(*m)[1], (*m)[2]});
    return pairs;
}

/// The name the run gives the output `output` of `dataFile`, by the output's ending.
std::string NameTheRunGives(const std::string& dataFile, const std::string& output) {
    auto endsWith = [&](const std::string& ending) {
        return output.size() >= ending.size() &&
               output.compare(output.size() - ending.size(), ending.size(), ending) == 0;
    };
    if (endsWith(".results.csv"))
        return MakeTableName(dataFile, TTableFormat::Csv);
    if (endsWith(".results.xlsx"))
        return MakeTableName(dataFile, TTableFormat::Workbook);
    return MakeReportName(dataFile);
}

TEST(HelpText, OffersTheOptionsOfTheManualPage) {
    const std::string page = ManualPage();
    // Help: lines that begin with two blanks and the option; the page: each entry's heading.
    const std::set<std::string> helped = Matches(HelpText, std::regex(R"(\n  (--[a-z-]*)[ \n])"));
    const std::set<std::string> described =
        Matches(Section(page, "OPTIONS"), std::regex(R"(\n\*(--[a-z-]*)\*)"));
    EXPECT_EQ(helped, described);
    EXPECT_GE(helped.size(), 9u);

    const std::string synopsis = Section(page, "SYNOPSIS");
    const std::string firstForm = synopsis.substr(0, synopsis.find("\n\n*zelk-run* *--help*"));
    EXPECT_EQ(Matches(Usage, std::regex(R"(\[(--[a-z-]+))")),
              Matches(firstForm, std::regex(R"(\[\*(--[a-z-]+)\*)")));
}

TEST(HelpText, SaysEveryNameRuleOfTheManualPageAsTheRunNamesItsOutputs) {
    const Names helped = Pairs(HelpText, std::regex(R"(([\w.]*\d[\w.]*)\s+gives\s+([\w.]*\w))"));
    const Names described = Pairs(ManualPage(), std::regex(R"(\*([\w.]+)\* gives \*([\w.]+)\*)"));
    for (const auto& [dataFile, output] : helped) {
        SCOPED_TRACE("help: " + dataFile + " gives " + output);
        EXPECT_EQ(output, NameTheRunGives(dataFile, output));
    }
    for (const auto& [dataFile, output] : described) {
        SCOPED_TRACE("manual page: " + dataFile + " gives " + output);
        EXPECT_EQ(output, NameTheRunGives(dataFile, output));
        EXPECT_EQ(helped.count({dataFile, output}), 1u);
    }
    EXPECT_GE(described.size(), 4u);
}

} // namespace
} // namespace zelk
