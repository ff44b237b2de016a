// Every test works in a folder of its own: HOME, the XDG folders, APPDATA and the temporary
// folder (TMPDIR, and TEST_TMPDIR for ::testing::TempDir()) point into it while the test runs,
// so that nothing lands in the user's real folders or beside another test's files. The folder
// goes when the test passes and stays, named on standard error, when it fails. Environments
// and suite set-ups, which run outside any test, get the process's own folder, which goes at
// the end of a program whose tests all passed. A program that asks for it gets a runtime folder
// in each folder too (XDG_RUNTIME_DIR, private to its user as Qt wants it), so that neither it nor
// a program it starts makes one of its own (Qt's runtime-<user>) in the suite's temporary folder.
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
    explicit TestFolders(bool runtime) : runtime_(runtime) {}

    // The program's folder. Made when the tests start (or earlier, by install_test_folders), not
    // before: listing the tests (at build time) makes nothing.
    void start() {
        if (started_) return;
        started_ = true;
        const char* tmp = getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        std::string pattern = base + "/kvoran-test-" + std::to_string(getpid()) + "-XXXXXX";
        if (mkdtemp(pattern.data())) process_ = pattern;
        else fprintf(stderr, "cannot make a test folder in %s\n", base.c_str());
        // A Wayland display named inside the user's runtime folder is still reached by its path.
        const char* wayland = getenv("WAYLAND_DISPLAY");
        const char* user_runtime = getenv("XDG_RUNTIME_DIR");
        if (runtime_ && wayland && *wayland && wayland[0] != '/' && user_runtime && *user_runtime)
            setenv("WAYLAND_DISPLAY", (std::string(user_runtime) + "/" + wayland).c_str(), 1);
        if (!process_.empty()) point_at(process_);
    }
    void OnTestProgramStart(const ::testing::UnitTest&) override { start(); }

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
        // A skipped test has nothing to look at: only a failure keeps its folder.
        if (!info.result()->Failed()) std::filesystem::remove_all(test_, ec);
        else fprintf(stderr, "the failed test's folder is kept: %s\n", test_.c_str());
        test_.clear();
    }

    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        if (process_.empty() || !unit.Passed()) return;
        std::error_code ec;
        std::filesystem::remove_all(process_, ec);
    }

private:
    void point_at(const std::string& folder) const {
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
        if (!runtime_) return;
        const std::string runtime = folder + "/runtime";
        std::error_code ec;
        std::filesystem::create_directories(runtime, ec);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    const bool runtime_;
    bool started_ = false;
    std::string process_, test_;
    unsigned count_ = 0;
};

// Installs the folders, unless this process is the child of a threadsafe death test: that one
// keeps the folder of the test that started it. With `runtime` (each folder its runtime folder),
// the program's folder is made at once unless the tests are only listed, so that what runs before
// the tests (a QApplication made in main) has it too.
inline void install_test_folders(bool runtime = false) {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    auto* folders = new TestFolders(runtime);
    ::testing::UnitTest::GetInstance()->listeners().Append(folders);
    if (runtime && !GTEST_FLAG_GET(list_tests)) folders->start();
}

}  // namespace testing_support
