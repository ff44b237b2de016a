// Window and GPU tests skip where no window or GPU device can be made, except where the test
// run promises both (scripts/test sets KVORAN_TESTS_NEED_GPU under its Xvfb display with Mesa's
// software Vulkan driver): there a missing device is a failure, so they can never be skipped
// without anyone noticing.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#define SKIP_WITHOUT_GPU(reason)                                     \
    do {                                                             \
        if (std::getenv("KVORAN_TESTS_NEED_GPU")) FAIL() << (reason); \
        GTEST_SKIP() << (reason);                                    \
    } while (0)
