// Checks shared by the report tests.
#pragma once

#include <gtest/gtest.h>

#include "core/zelk_error.h"

/// Checks that `statement` raises an error of `type` with exactly the text `text`.
#define EXPECT_ZELK_ERROR(statement, type, text)                                                   \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no error, expected \"" << (text) << "\"";                            \
        } catch (const type& e) {                                                                  \
            EXPECT_STREQ(e.what(), text);                                                          \
        }                                                                                          \
    } while (0)
