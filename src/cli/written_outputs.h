// The files that one command has written, so that no data file's outputs replace another's
// (RIM12.dat and RIM12.csv both give RIM12.out).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zelk {

class TWrittenOutputs {
public:
    /// Raises "Output would replace what this command wrote for " and that data file, naming
    /// the output (ZelkError::File), when one of `outputs` is a file written already: the same
    /// name in any case, or another name of it.
    void RefuseAnyWritten(const std::vector<std::string>& outputs) const;
    /// Keeps those of `outputs` of `dataFile` that the command has written, whether its run
    /// succeeded or not: a failed run leaves its outputs as far as they were written.
    void Add(const std::string& dataFile, const std::vector<std::string>& outputs);

private:
    // A file written since the command began was written by it. The file system's clock is
    // coarser than the program's and may lag it, hence the margin.
    std::filesystem::file_time_type Began =
        std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    std::vector<std::pair<std::string, std::string>> Written; // output, data file
};

} // namespace zelk
