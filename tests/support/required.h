// What a test needs from the machine (a server, another program, an unprivileged user): without it
// the test skips and says why; with HFTP_REQUIRE_ALL=1 (as CI runs) it fails instead, since
// scripts/setup installs everything these tests need.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool EverythingRequired()
{
    const char* value = std::getenv("HFTP_REQUIRE_ALL");
    return value && std::strcmp(value, "1") == 0;
}

// Use in a test body or SetUp: stops the test unless available is true, saying why.
#define HFTP_NEED(available, why)                                                                            \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (EverythingRequired())                                                                        \
                FAIL() << "missing: " << (why);                                                              \
            GTEST_SKIP() << "missing: " << (why);                                                            \
        }                                                                                                    \
    } while (false)
