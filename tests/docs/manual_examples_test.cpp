// The manual's examples, run: every command that docs/manual.md shows goes through the built
// zelk-run, and what it prints and the files it writes must be what the manual quotes. The
// comment at the top of the manual says how an example is marked.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zelk::test {
namespace {

const std::string ManualPath = ZELK_SOURCE_DIR "/docs/manual.md";
const std::string ExamplesDir = ZELK_SOURCE_DIR "/examples";
const std::string Prompt = "$ zelk-run";
/// A block's last line that stands for the rest of the output.
const std::string MoreLines = "...";

/// A fenced block of the manual with the marker comment before it.
struct TMarkedBlock {
    std::string Kind;     // "example", "example-input" or "example-output"
    std::string Argument; // what follows the colon: "status 1", a file name, or nothing
    long Line = 0;        // the marker's line in the manual, from 1
    std::vector<std::string> Lines;
};

/// One command of the manual with everything it needs and everything it must give.
struct TExample {
    long Line = 0;
    std::vector<std::string> Arguments;
    std::vector<std::string> Printed;
    int Status = 0;
    std::map<std::string, std::vector<std::string>> Inputs;
    std::vector<TMarkedBlock> Outputs;
};

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Where(long line) {
    return "docs/manual.md:" + std::to_string(line);
}

/// The marked blocks of the manual, in their order. A marker without a fenced block right after
/// it fails the test.
std::vector<TMarkedBlock> MarkedBlocks(const std::vector<std::string>& manual) {
    const std::string open = "<!-- example", close = "-->";
    std::vector<TMarkedBlock> blocks;
    for (std::size_t i = 0; i < manual.size(); ++i) {
        const std::string marker = Trimmed(manual[i]);
        if (marker.rfind(open, 0) != 0 || !marker.ends_with(close))
            continue;
        TMarkedBlock block;
        block.Line = static_cast<long>(i + 1);
        const std::string inner = Trimmed(marker.substr(5, marker.size() - 5 - close.size()));
        const std::size_t colon = inner.find(':');
        block.Kind = Trimmed(inner.substr(0, colon));
        if (colon != std::string::npos)
            block.Argument = Trimmed(inner.substr(colon + 1));
        if (i + 1 >= manual.size() || manual[i + 1].rfind("```", 0) != 0) {
            ADD_FAILURE() << Where(block.Line) << ": no fenced block after the marker";
            continue;
        }
        for (i += 2; i < manual.size() && manual[i].rfind("```", 0) != 0; ++i)
            block.Lines.push_back(manual[i]);
        blocks.push_back(block);
    }
    return blocks;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// The commands of the manual, each with the inputs given before it and the outputs after it.
std::vector<TExample> Examples(const std::vector<TMarkedBlock>& blocks) {
    std::vector<TExample> examples;
    std::map<std::string, std::vector<std::string>> inputs;
    for (const TMarkedBlock& block : blocks) {
        if (block.Kind == "example-input") {
            inputs[block.Argument] = block.Lines;
        } else if (block.Kind == "example-output") {
            if (examples.empty())
                ADD_FAILURE() << Where(block.Line) << ": an output before any command";
            else
                examples.back().Outputs.push_back(block);
        } else if (block.Kind == "example") {
            TExample example;
            example.Line = block.Line;
            if (block.Lines.empty() || block.Lines[0].rfind(Prompt, 0) != 0) {
                ADD_FAILURE() << Where(block.Line) << ": the block does not begin with " << Prompt;
                continue;
            }
            example.Arguments = Words(block.Lines[0].substr(Prompt.size()));
            example.Printed.assign(block.Lines.begin() + 1, block.Lines.end());
            if (block.Argument.rfind("status ", 0) == 0)
                example.Status = std::stoi(block.Argument.substr(7));
            else if (!block.Argument.empty())
                ADD_FAILURE() << Where(block.Line) << ": unknown argument " << block.Argument;
            example.Inputs = inputs;
            examples.push_back(example);
        } else {
            ADD_FAILURE() << Where(block.Line) << ": unknown marker " << block.Kind;
        }
    }
    return examples;
}

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// The lines joined, each followed by `lineEnd`; with a last line "...", the lines before it.
std::string Expected(std::vector<std::string> lines, const std::string& lineEnd, bool& whole) {
    whole = lines.empty() || lines.back() != MoreLines;
    if (!whole)
        lines.pop_back();
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

/// `actual`, or as much of its start as `expected` quotes when the manual quotes only that.
std::string Compared(const std::string& actual, const std::string& expected, bool whole) {
    return whole ? actual : actual.substr(0, expected.size());
}

std::string WithoutCarriageReturns(std::string text) {
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    return lf;
}

void CopyExampleDataFiles(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir))
        if (entry.path().extension() == ".dat")
            std::filesystem::copy_file(entry.path(), dir.Path(entry.path().filename().string()));
}

void RunExample(const TExample& example) {
    TempDir dir, captured;
    CopyExampleDataFiles(dir);
    for (const auto& [name, lines] : example.Inputs) {
        bool whole = true;
        dir.Write(name, Expected(lines, "\n", whole));
    }

    std::string command = "cd " + Quoted(dir.Path("")) + " && " + Quoted(ZELK_RUN);
    for (const std::string& argument : example.Arguments)
        command += " " + Quoted(argument);
    const std::string printedFile = captured.Path("printed");
    command += " >" + Quoted(printedFile) + " 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_EQ(status, example.Status);

    // A terminal shows a CR LF line end as a line break, as the manual does.
    bool whole = true;
    const std::string printed = Expected(example.Printed, "\n", whole);
    EXPECT_EQ(Compared(WithoutCarriageReturns(ReadFile(printedFile)), printed, whole), printed);

    for (const TMarkedBlock& output : example.Outputs) {
        SCOPED_TRACE(Where(output.Line) + ": " + output.Argument);
        const std::string path = dir.Path(output.Argument);
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string expected = Expected(output.Lines, "\r\n", whole);
        EXPECT_EQ(Compared(ReadFile(path), expected, whole), expected);
    }
}

TEST(ManualExamples, EachCommandGivesWhatTheManualQuotes) {
    const std::vector<TExample> examples = Examples(MarkedBlocks(LinesOf(ReadFile(ManualPath))));
    ASSERT_FALSE(examples.empty()) << "no example found in " << ManualPath;
    for (const TExample& example : examples) {
        SCOPED_TRACE(Where(example.Line));
#ifndef ZELK_PLOT
        // A runner built without the windows cannot draw the diagram the example asks for.
        if (std::find(example.Arguments.begin(), example.Arguments.end(), "--plot") !=
            example.Arguments.end())
            continue;
#endif
        RunExample(example);
    }
}

} // namespace
} // namespace zelk::test
