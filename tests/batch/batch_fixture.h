// Shared helpers of the batch tests: data files in a scratch folder, and raised errors.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "core/zelk_error.h"

namespace zelk::test {

/// A scratch folder that lives as long as the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelk-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        Dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return (Dir / name).string(); }

    /// Writes `bytes` exactly as given into the file `name` and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
        return Path(name);
    }

private:
    std::filesystem::path Dir;
};

/// A file open for reading as long as the object lives, for readers that take a descriptor.
class OpenedFile {
public:
    explicit OpenedFile(const std::string& path) : Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenedFile() {
        if (Fd >= 0)
            ::close(Fd);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Descriptor() const { return Fd; }

private:
    int Fd;
};

/// The template data file's header line and its analysis, with CR LF line ends.
inline const std::string TemplateHeaderLine =
    "SiO2  TiO2  Al2O3  Cr2O3  Fe2O3  MgO  MnO  FeO  CaO  Na2O  K2O\r\n";
inline const std::string TemplateAnalysis =
    "amph 5264\r\n41.07 2.46 12.79  0.00  0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37\r\n";

/// The whole file `path` as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The error of type Error that `statement` raises, or nothing when it raises none. An error of
/// another type passes through and fails the test.
template <typename Error, typename Statement>
std::optional<Error> Raised(Statement&& statement) {
    try {
        statement();
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

/// Checks the error of type Error with its exact text, and yields it for further checks.
#define EXPECT_RAISES(Error, statement, text)                                                      \
    [&]() -> std::optional<Error> {                                                                \
        std::optional<Error> raised = ::zelk::test::Raised<Error>([&] { statement; });             \
        if (!raised)                                                                               \
            ADD_FAILURE() << "no error, expected \"" << (text) << "\"";                            \
        else                                                                                       \
            EXPECT_EQ(raised->Text(), text);                                                       \
        return raised;                                                                             \
    }()

} // namespace zelk::test
