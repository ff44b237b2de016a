// Temporary files of tests. Test processes run side by side: each names its files after its
// process and the running test, and removes them again.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

inline std::string temp_prefix() {
    return ::testing::TempDir() + "kvoran_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
}

inline void remove_temp_files() {
    std::string prefix = temp_prefix();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(::testing::TempDir(), ec))
        if (e.path().string().rfind(prefix, 0) == 0) std::filesystem::remove(e.path(), ec);
}

}  // namespace testing_support
