#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/host.h"
#include "tests/fixtures/iso_builder.h"

namespace {

TEST(Wildcard, Patterns) {
    struct Case {
        const char* pattern;
        const char* text;
        int match;
    } cases[] = {
        {"*", "", 1},           {"*", "anything", 1},       {"BESLES*", "BESLES-90817", 1},
        {"BESLES*", "BASLES", 0}, {"a?c", "abc", 1},        {"a?c", "ac", 0},
        {"**x", "abx", 1},      {"*.dat", "save.dat", 1},   {"*.dat", "save.DAT", 0},
        {"a*b*c", "aXbYbZc", 1}, {"a*b*c", "aXbYbZ", 0},    {"", "", 1},
        {"", "a", 0},           {"abc", "abc", 1},          {"abc", "abcd", 0},
        {"*a", "bbbba", 1},     {"?*", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = ::testing::TempDir() + "kvoran_folders_" + std::to_string(getpid());
        mkdir(root_.c_str(), 0755);
        saved_xdg_ = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
        char cwd[1024];
        saved_cwd_ = getcwd(cwd, sizeof cwd);
        ASSERT_EQ(chdir(root_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
        if (saved_xdg_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1);
    }
    std::string root_, saved_xdg_, saved_cwd_;
};

TEST_F(FoldersTest, DataFolderIsCreatedUnderTheXdgDataHome) {
    char folder[1100];
    ASSERT_EQ(data_folder(folder, sizeof folder), 0);
    EXPECT_EQ(std::string(folder), root_ + "/xdg/kvoran");
    struct stat st;
    EXPECT_EQ(stat(folder, &st), 0);
    char file[1100];
    ASSERT_EQ(data_file_path(file, sizeof file, "window"), 0);
    EXPECT_EQ(std::string(file), root_ + "/xdg/kvoran/window");
}

TEST_F(FoldersTest, DiscFileSearchOrder) {
    // Nothing anywhere: the first candidate.
    EXPECT_STREQ(find_disc_file("nothing.iso"), "disc/nothing.iso");
    // In the data folder only.
    mkdir((root_ + "/xdg").c_str(), 0755);
    mkdir((root_ + "/xdg/kvoran").c_str(), 0755);
    mkdir((root_ + "/xdg/kvoran/disc").c_str(), 0755);
    ASSERT_TRUE(fixtures::write_file(root_ + "/xdg/kvoran/disc/a.iso", {1}));
    EXPECT_EQ(std::string(find_disc_file("a.iso")), root_ + "/xdg/kvoran/disc/a.iso");
    // The working folder's disc folder comes first.
    mkdir((root_ + "/disc").c_str(), 0755);
    ASSERT_TRUE(fixtures::write_file(root_ + "/disc/a.iso", {1}));
    const char* first = find_disc_file("a.iso");
    const char* second = find_disc_file("nothing.iso");
    EXPECT_STREQ(first, "disc/a.iso");  // two results stay valid together
    EXPECT_STREQ(second, "disc/nothing.iso");
}

TEST(ReadWholeFile, ReadsEveryByte) {
    std::string path = ::testing::TempDir() + "kvoran_whole_" + std::to_string(getpid()) + ".bin";
    std::vector<uint8_t> data(3 << 20);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)(i * 7);
    ASSERT_TRUE(fixtures::write_file(path, data));
    u64 n = 0;
    u8* got = read_whole_file(path.c_str(), &n);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(n, data.size());
    EXPECT_EQ(memcmp(got, data.data(), n), 0);
    free(got);
    EXPECT_EQ(read_whole_file("/nonexistent/file", &n), nullptr);
}

}  // namespace
