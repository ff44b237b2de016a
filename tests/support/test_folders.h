// Every test works in a folder of its own: HOME, the XDG folders, APPDATA and the temporary
// folder (TMPDIR, and TEST_TMPDIR for ::testing::TempDir()) point into it while the test runs,
// so that nothing lands in the user's real folders or beside another test's files. The folder
// goes when the test passes and stays, named on standard error, when it fails. Environments
// and suite set-ups, which run outside any test, get the process's own folder, which goes at
// the end of a program whose tests all passed.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class TestFolders : public ::testing::EmptyTestEventListener {
public:
    // Made when the tests start, not before: listing the tests (at build time) makes nothing.
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        const char* tmp = getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        std::string pattern = base + "/kvoran-test-" + std::to_string(getpid()) + "-XXXXXX";
        if (mkdtemp(pattern.data())) process_ = pattern;
        else fprintf(stderr, "cannot make a test folder in %s\n", base.c_str());
        if (!process_.empty()) point_at(process_);
    }

    void OnTestStart(const ::testing::TestInfo& info) override {
        if (process_.empty()) return;
        std::string name = std::to_string(++count_) + "-" + info.test_suite_name() + "." + info.name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests
        test_ = process_ + "/" + name;
        std::error_code ec;
        std::filesystem::create_directories(test_, ec);
        point_at(test_);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (test_.empty()) return;
        point_at(process_);
        std::error_code ec;
        if (info.result()->Passed()) std::filesystem::remove_all(test_, ec);
        else fprintf(stderr, "the failed test's folder is kept: %s\n", test_.c_str());
        test_.clear();
    }

    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        if (process_.empty() || !unit.Passed()) return;
        std::error_code ec;
        std::filesystem::remove_all(process_, ec);
    }

private:
    static void point_at(const std::string& folder) {
        struct Place {
            const char* variable;
            const char* sub;
        };
        static const Place k_places[] = {
            {"HOME", ""},
            {"XDG_DATA_HOME", "/.local/share"},
            {"XDG_CONFIG_HOME", "/.config"},
            {"XDG_CACHE_HOME", "/.cache"},
            {"XDG_STATE_HOME", "/.local/state"},
            {"APPDATA", "/AppData"},
            {"TMPDIR", "/tmp"},
            {"TEST_TMPDIR", "/tmp"},
        };
        for (const Place& p : k_places) {
            std::string path = folder + p.sub;
            std::error_code ec;
            std::filesystem::create_directories(path, ec);
            setenv(p.variable, path.c_str(), 1);
        }
    }

    std::string process_, test_;
    unsigned count_ = 0;
};

// Installs the folders, unless this process is the child of a threadsafe death test: that one
// keeps the folder of the test that started it.
inline void install_test_folders() {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolders);
}

}  // namespace testing_support
