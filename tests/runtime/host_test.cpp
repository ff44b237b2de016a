#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "runtime/host.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/permissions.h"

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

// The data folder is XDG_DATA_HOME's, however long, up to what a host path holds: a
// 1,033-character one holds it whole, with nothing made at a cut path beside it; one longer than
// a path can be is refused with the reason, nothing made and nothing left in the buffer. A
// relative XDG_DATA_HOME is ignored, as the convention says: ~/.local/share holds it.
TEST_F(FoldersTest, DataFolderPathsAreKeptWholeOrRefused) {
    // Names of at most 200 characters, below any host's limit for one name, and none empty: the
    // folder listing gives a doubled slash back as one, whatever the length of TMPDIR.
    auto long_path = [](std::string base, size_t length) {
        while (base.size() < length) {
            const size_t left = length - base.size();  // a slash and a name
            size_t name = std::min<size_t>(200, left - 1);
            if (left - 1 - name == 1) --name;  // a last name of none: two characters are left for it
            base += "/" + std::string(name, 'd');
        }
        return base;
    };
    // Its last name runs past the 1,024th character, where a cut would fall.
    const std::string xdg = long_path(root_ + "/long", 1033 - 101) + "/" + std::string(100, 'e');
    ASSERT_EQ(xdg.size(), 1033u);
    const std::string parent = xdg.substr(0, xdg.rfind('/'));
    std::filesystem::create_directories(parent);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    char folder[platform::PATH_CAPACITY];
    ASSERT_EQ(data_folder(folder, sizeof folder), 0);
    EXPECT_EQ(std::string(folder), xdg + "/kvoran");
    struct stat st;
    EXPECT_EQ(stat(folder, &st), 0);
    char file[platform::PATH_CAPACITY];
    ASSERT_EQ(data_file_path(file, sizeof file, "window"), 0);
    EXPECT_EQ(std::string(file), xdg + "/kvoran/window");
    // Only the whole path was made: the folder holding its last name holds nothing else.
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(parent)) beside.push_back(e.path().string());
    EXPECT_EQ(beside, std::vector<std::string>({xdg}));
    // A file path that does not fit the caller's buffer is refused, never cut.
    char small[40];
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(data_file_path(small, sizeof small, "window"), -1);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(small, "");
    EXPECT_NE(log.find("window in the data folder is not used: its path is longer than 39 characters\n"), std::string::npos) << log;

    const std::string too_long = long_path(root_ + "/longer", platform::PATH_CAPACITY + 10);
    setenv("XDG_DATA_HOME", too_long.c_str(), 1);
    memset(folder, 'x', sizeof folder);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(data_folder(folder, sizeof folder), -1);
    EXPECT_EQ(data_file_path(file, sizeof file, "window"), -1);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(folder, "");
    EXPECT_STREQ(file, "");
    EXPECT_NE(log.find("no data folder: its place is 4106 characters long, more than a path can hold (4095): " + too_long.substr(0, 60) +
                       "...\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("no data folder", log.find("no data folder") + 1), std::string::npos) << "told once: " << log;
    EXPECT_FALSE(std::filesystem::exists(root_ + "/longer"));

    for (const char* relative : {"relative/share", "./share", "share"}) {
        setenv("XDG_DATA_HOME", relative, 1);
        ASSERT_EQ(data_folder(folder, sizeof folder), 0) << relative;
        EXPECT_EQ(std::string(folder), std::string(getenv("HOME")) + "/.local/share/kvoran") << relative;
    }
    EXPECT_FALSE(std::filesystem::exists(root_ + "/relative"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/share"));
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

// A file larger than the caller's limit is refused from its size, without being read (a sparse
// 4 GiB file here), and a FIFO or a folder is refused at once rather than waited on.
TEST(ReadWholeFile, RefusesFilesBeyondTheLimitAndOtherThanRegularFiles) {
    std::string big = ::testing::TempDir() + "big.bin";
    FILE* f = fopen(big.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), (off_t)4 << 30), 0);
    fclose(f);
    u64 n = 0;
    EXPECT_EQ(read_whole_file(big.c_str(), &n, 32u << 20), nullptr);
    std::string small = ::testing::TempDir() + "small.bin";
    ASSERT_TRUE(fixtures::write_file(small, std::vector<uint8_t>(100, 1)));
    u8* got = read_whole_file(small.c_str(), &n, 100);
    EXPECT_NE(got, nullptr);
    EXPECT_EQ(n, 100u);
    free(got);
    EXPECT_EQ(read_whole_file(small.c_str(), &n, 99), nullptr);
    std::string fifo = ::testing::TempDir() + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_whole_file(fifo.c_str(), &n), nullptr);
    EXPECT_EQ(read_whole_file(::testing::TempDir().c_str(), &n), nullptr);
}

}  // namespace

namespace {

// A stack of its own: the body runs there; a return comes back as usual, a leave from deep in
// it comes back at once, its frames abandoned (no destructor runs, no frame goes on) and the
// stack given back.
int g_destroyed, g_went_on;
uintptr_t g_body_local;
struct Counted {
    ~Counted() { ++g_destroyed; }
};
void descend(int depth) {
    Counted c;
    if (depth == 0) platform::leave_own_stack();
    descend(depth - 1);
    ++g_went_on;
}
void leaving_body(void* depth) {
    int local = 0;
    g_body_local = (uintptr_t)&local;
    descend(*(int*)depth);
}
void returning_body(void* out) {
    Counted c;
    *(int*)out = 7;
}

TEST(OwnStack, RunsTheBodyThereAndALeaveAbandonsItsFrames) {
    int out = 0;
    g_destroyed = 0;
    ASSERT_EQ(platform::run_on_own_stack(returning_body, &out, 1 << 16), 0);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(g_destroyed, 1);  // an ordinary return ends its frames as usual
    for (int depth : {0, 5, 200}) {
        g_destroyed = g_went_on = 0;
        int here = 0;
        ASSERT_EQ(platform::run_on_own_stack(leaving_body, &depth, 1 << 20), 0);
        EXPECT_EQ(g_destroyed, 0) << depth;
        EXPECT_EQ(g_went_on, 0) << depth;
        uintptr_t distance = g_body_local > (uintptr_t)&here ? g_body_local - (uintptr_t)&here : (uintptr_t)&here - g_body_local;
        EXPECT_GT(distance, 1u << 16) << "the body ran on the caller's stack";
    }
    for (int i = 0; i < 1000; ++i) {
        int depth = 3;
        ASSERT_EQ(platform::run_on_own_stack(leaving_body, &depth, 64 << 20), 0);
    }
    EXPECT_EQ(platform::own_stacks_in_use(), 0);
}

}  // namespace

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The data files are written whole, under a new name that then replaces the old: what stands at
// the name, a link outside the folder or a file that may not be written, decides what happens.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ::testing::TempDir() + "data";
        outside_ = ::testing::TempDir() + "outside";
        ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
        path_ = folder_ + "/training";
    }
    void TearDown() override { chmod(folder_.c_str(), 0755); }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "<missing>";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // What a write of `text` said on standard error (through a pipe, which no limit on file sizes
    // reaches), and its result.
    std::string write(const std::string& text, int* result = nullptr) const {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) return "<no pipe>";
        fflush(stderr);
        const int saved = dup(2);
        dup2(pipe_ends[1], 2);
        close(pipe_ends[1]);
        const int r = write_data_file(path_.c_str(), "train", text.data(), text.size());
        fflush(stderr);
        dup2(saved, 2);
        close(saved);
        if (result) *result = r;
        std::string log;
        char buffer[512];
        fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) log.append(buffer, (size_t)n);
        close(pipe_ends[0]);
        return log;
    }

    std::string folder_, outside_, path_;
};

// A link named like the file, pointing outside the data folder at a file or at nothing, is
// replaced by the file: the outside file keeps what it holds, and nothing is made outside.
TEST_F(DataFileTest, ALinkIsReplacedNeverFollowed) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file outside");
        std::filesystem::remove(path_);
        std::filesystem::remove(outside_);
        if (!dangling) put(outside_, "the user's own file\n");
        ASSERT_EQ(symlink(outside_.c_str(), path_.c_str()), 0);
        int result = -1;
        EXPECT_EQ(write("01111011012\n", &result), "");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(read(outside_), dangling ? "<missing>" : "the user's own file\n");
        struct stat st;
        ASSERT_EQ(lstat(path_.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(read(path_), "01111011012\n");
        EXPECT_EQ(listing(), std::vector<std::string>{"training"});
    }
}

using testing_support::without_override;

// A failing disk: the step of this kind fails with this error, until it is taken away.
platform::WriteStep g_failing_step;
int g_step_error;
int failing_step(platform::WriteStep step, const char*) { return step == g_failing_step ? g_step_error : 0; }
std::function<void(const std::string&, const std::string&)> failing_disk(platform::WriteStep step, int error) {
    return [step, error](const std::string&, const std::string&) {
        g_failing_step = step;
        g_step_error = error;
        platform::set_write_fault_hook(failing_step);
    };
}
void working_disk(const std::string&, const std::string&) { platform::set_write_fault_hook(nullptr); }

// A write that cannot be made leaves the file as it was, and nothing beside it, and says why, once
// for each file and reason: the setting is stepped twice. (A folder that cannot be synced once the
// new file has replaced the old is told as well, though the new file stays.)
TEST_F(DataFileTest, AWriteThatCannotBeMadeKeepsTheOldFileAndIsToldOnce) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& path)> make, undo;
        const char* told;             // after the path
        const char* after = nullptr;  // what the file holds after the writes, when not the old line
    } cases[] = {
        {"a folder in its place", [](const std::string&, const std::string& p) { mkdir(p.c_str(), 0755); },
         [](const std::string&, const std::string& p) { rmdir(p.c_str()); }, " is not a regular file: not written\n"},
        {"a read-only file", [](const std::string&, const std::string& p) { chmod(p.c_str(), 0444); },
         [](const std::string&, const std::string& p) { chmod(p.c_str(), 0644); },
         " cannot be written (Permission denied): the setting holds until the program ends\n"},
        {"a read-only folder", [](const std::string& f, const std::string&) { chmod(f.c_str(), 0555); },
         [](const std::string& f, const std::string&) { chmod(f.c_str(), 0755); },
         " cannot be written (Permission denied): the setting holds until the program ends\n"},
        // A full disk as a limit on the size of the files this process writes.
        {"a full disk",
         [](const std::string&, const std::string&) {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{1, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [](const std::string&, const std::string&) {
             rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
             signal(SIGXFSZ, SIG_DFL);
         },
         " cannot be written (File too large): the setting holds until the program ends\n"},
        // A full or failing disk at each step of the write.
        {"a full disk at the write", failing_disk(platform::WriteStep::write, ENOSPC), working_disk,
         " cannot be written (No space left on device): the setting holds until the program ends\n"},
        {"a full disk at the flush", failing_disk(platform::WriteStep::flush, ENOSPC), working_disk,
         " cannot be written (No space left on device): the setting holds until the program ends\n"},
        {"a failing disk at the sync", failing_disk(platform::WriteStep::sync, EIO), working_disk,
         " cannot be written (Input/output error): the setting holds until the program ends\n"},
        {"a full disk at the close", failing_disk(platform::WriteStep::close, ENOSPC), working_disk,
         " cannot be written (No space left on device): the setting holds until the program ends\n"},
        {"a full disk at the rename", failing_disk(platform::WriteStep::rename, ENOSPC), working_disk,
         " cannot be written (No space left on device): the setting holds until the program ends\n"},
        // The folder is synced after the rename, so that the rename outlives a power cut: the new
        // file is in place by then, but it is not known to be on the disk.
        {"a failing disk at the folder's sync", failing_disk(platform::WriteStep::sync_folder, EIO), working_disk,
         " cannot be written (Input/output error): the setting holds until the program ends\n", "01111011011\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path_ = folder_ + "/" + std::string(c.what).substr(2);  // a file of its own: each is told once
        for (char& ch : path_)
            if (ch == ' ' || ch == '\'') ch = '_';
        const bool folder = std::string(c.what) == "a folder in its place";
        if (!folder) put(path_, "11111011010\n");
        const std::vector<std::string> before = listing();
        std::string log;
        int first = 0, second = 0;
        without_override([&] {
            c.make(folder_, path_);
            log = write("01111011012\n", &first);
            log += write("01111011011\n", &second);
            c.undo(folder_, path_);
        });
        EXPECT_EQ(first, -1);
        EXPECT_EQ(second, -1);
        EXPECT_EQ(log, "[train      0] " + path_ + c.told);
        if (!folder) {
            EXPECT_EQ(read(path_), c.after ? c.after : "11111011010\n");
        }
        EXPECT_EQ(listing(), before);
        std::filesystem::remove(path_);
    }

    // A file nobody may write is read-only with root's override too, which could write it (the
    // tests run as root here).
    path_ = folder_ + "/read-only_with_the_override";
    put(path_, "11111011010\n");
    chmod(path_.c_str(), 0444);
    int status = 0;
    const std::string log = write("01111011012\n", &status);
    chmod(path_.c_str(), 0644);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(log, "[train      0] " + path_ + " cannot be written (" +
                       (geteuid() == 0 ? "the file is read-only" : "Permission denied") +
                       "): the setting holds until the program ends\n");
    EXPECT_EQ(read(path_), "11111011010\n");
}

// Two processes stepping one setting lose nothing: every read of the file, while they write it
// and after, finds one of their lines whole, and no file of theirs stays beside it.
TEST_F(DataFileTest, TwoWritersLeaveAWholeFile) {
    const std::string lines[2] = {"0\n", "10111011011 and a longer line\n"};
    put(path_, lines[0]);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < 300; ++i)
                if (write_data_file(path_.c_str(), "train", lines[w].data(), lines[w].size()) != 0) _exit(1);
            _exit(0);
        }
    }
    size_t reads = 0, torn = 0;
    for (int left = 2; left > 0;) {
        const std::string got = read(path_);
        ++reads;
        if (got != lines[0] && got != lines[1] && torn++ < 3) ADD_FAILURE() << "read \"" << got << "\"";
        for (pid_t& w : writers) {
            int status = 0;
            if (w > 0 && waitpid(w, &status, WNOHANG) == w) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                w = 0;
                --left;
            }
        }
    }
    EXPECT_EQ(torn, 0u) << "of " << reads << " reads";
    const std::string last = read(path_);
    EXPECT_TRUE(last == lines[0] || last == lines[1]) << last;
    EXPECT_EQ(listing(), std::vector<std::string>{"training"});
}

// A killed run leaves its new file beside the setting's; a later process of the same id that
// meets it, or a link under the name it tries first, takes the next name: the write goes, and what
// it met is neither written through nor taken away (that is for the start, below).
TEST_F(DataFileTest, ALeftoverUnderThisProcesssOwnNameMovesTheWriteToTheNextName) {
    const std::string own = "training." + std::to_string(getpid()), left = own + "-0.new", link = own + "-1.new";
    put(folder_ + "/" + left, "left by a killed run\n");
    put(outside_, "the user's own file\n");
    ASSERT_EQ(symlink(outside_.c_str(), (folder_ + "/" + link).c_str()), 0);
    int result = -1;
    EXPECT_EQ(write("01111011012\n", &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read(path_), "01111011012\n");
    EXPECT_EQ(read(folder_ + "/" + left), "left by a killed run\n");
    EXPECT_EQ(read(outside_), "the user's own file\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ + "/" + link));
    EXPECT_EQ(listing(), (std::vector<std::string>{"training", left, link}));
}

// Blocks until a byte comes down the pipe end `from`.
void wait_for(int from) {
    char c;
    while (::read(from, &c, 1) < 0 && errno == EINTR) {
    }
}

// What killed writers of the settings files left (a new file, a link under such a name) goes; a
// new file another process is writing now bears its mark and stays, and that write then replaces
// the setting; a folder of such a name, the names that are no new file's and a file of the user's
// that is named as a new file of another file would be, stay.
TEST_F(DataFileTest, StaleNewFilesGoAndALiveWritersStays) {
    struct Name {
        const char* name;
        const char* file;
        bool temporary, settings;
    } names[] = {
        {"training.4242-0.new", "training", true, true}, {"window.1-15.new", "window", true, true},
        {"widescreen.3-2.new", "widescreen", true, true}, {"a.b.7-7.new", "a.b", true, false},
        {"a.b.7-7.new", "b", false, false},          {"notes.4242-0.new", "notes", true, false},
        {"xtraining.1-1.new", "training", false, false}, {"training.1-1.new", "train", false, true},
        {"training.new", "training", false, false},  {".4242-0.new", "", false, false},
        {"training.4242-.new", "training", false, false}, {"training.-0.new", "training", false, false},
        {"training.42x-0.new", "training", false, false}, {"training.4242-0.new~", "training", false, false},
        {"training4242-0.new", "training", false, false},
    };
    for (const Name& n : names) {
        EXPECT_EQ(platform::is_replace_file_temporary(n.name, n.file), n.temporary) << n.name << " of " << n.file;
        EXPECT_EQ(is_settings_write(n.name), n.settings) << n.name;
    }

    put(path_, "11111011010\n");
    put(folder_ + "/training.4242-0.new", "left by a killed run\n");
    put(folder_ + "/notes.txt", "the user's\n");
    put(folder_ + "/notes.4242-0.new", "the user's too\n");
    put(folder_ + "/training.new", "no new file's name\n");
    put(outside_, "the user's own file\n");
    ASSERT_EQ(symlink(outside_.c_str(), (folder_ + "/window.4242-3.new").c_str()), 0);
    ASSERT_EQ(mkdir((folder_ + "/widescreen.1-1.new").c_str(), 0755), 0);

    // Another process writing the setting: its new file is made and written, and it waits.
    int go[2], made[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(made), 0);
    fflush(nullptr);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        platform::Replacement r;
        char why[256];
        const std::string stem = path_ + ".";
        if (platform::begin_replacement(&r, stem.c_str(), ".new", -1, true, why, sizeof why) != 0) _exit(1);
        const char line[] = "10111011011\n";
        bool written = platform::write_replacement(r.file, line, sizeof line - 1, path_.c_str()) == 0;
        if (::write(made[1], "m", 1) != 1) _exit(2);
        wait_for(go[0]);
        _exit(platform::finish_replacement(&r, path_.c_str(), written, why, sizeof why) == 0 ? 0 : 3);
    }
    wait_for(made[0]);
    const std::string live = "training." + std::to_string(writer) + "-0.new";
    EXPECT_NE(read(folder_ + "/" + live), "<missing>");
    EXPECT_EQ(platform::remove_stale_temporaries(folder_.c_str(), false, is_settings_write), 2);
    EXPECT_EQ(listing(), (std::vector<std::string>{"notes.4242-0.new", "notes.txt", "training", live, "training.new",
                                                   "widescreen.1-1.new"}));
    EXPECT_EQ(read(outside_), "the user's own file\n");

    EXPECT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(read(path_), "10111011011\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"notes.4242-0.new", "notes.txt", "training", "training.new",
                                                   "widescreen.1-1.new"}));
    for (int fd : {go[0], go[1], made[0], made[1]}) close(fd);
}

}  // namespace
