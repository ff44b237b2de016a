// The texture tests run the GS side on the test's own thread; each test keeps its texture log
// and data folder in its own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/gs/texture_env.h"

std::string texture_test_folder() {
    std::string folder = ::testing::TempDir();
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

static const int g_env = setenv("KVORAN_GSTHREAD", "0", 1);
