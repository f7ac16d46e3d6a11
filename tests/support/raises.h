// The one check that a statement raises the system's error with its exact text.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "core/zelk_error.h"

namespace zelk::test {

/// The error of type Error that `statement` raises, or nothing when it raises none. An error of
/// another type passes through and fails the test.
template <typename Error, typename Statement> std::optional<Error> Raised(Statement&& statement) {
    try {
        statement();
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace zelk::test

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
