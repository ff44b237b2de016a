#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devices/memcard.h"
#include "platform/platform.h"
#include "runtime/release.h"
#include "tests/support/guest_harness.h"
#include "tests/support/permissions.h"

namespace guest {
GUEST_DECLARE(func_00132320);
GUEST_DECLARE(func_001326B0);
GUEST_DECLARE(func_00132FA8);
GUEST_DECLARE(func_00133320);
GUEST_DECLARE(func_001337D8);
GUEST_DECLARE(func_00134230);
GUEST_DECLARE(func_001347F0);
GUEST_DECLARE(func_00134D10);
GUEST_DECLARE(func_00134F80);
GUEST_DECLARE(func_00135108);
GUEST_DECLARE(func_00135578);
GUEST_DECLARE(func_00135690);
}  // namespace guest

namespace fs = std::filesystem;

namespace {

constexpr u32 PATH_A = 0x00100000, PATH_B = 0x00100200, BUFFER = 0x00200000, TABLE = 0x00300000, COUNT = 0x00310000;
constexpr u32 NO_ENTRY = MEMCARD_NO_ENTRY, NO_CARD = MEMCARD_NO_CARD;
// The card's answer to a create of an entry that is there, as the save flow must get it to go on in
// its folder: 17, the host's EEXIST, in its low 16 bits. The card's own constant is not used here, so
// that a wrong value of it fails the tests of the creates rather than passing with them.
constexpr u32 EXISTS = 0x81010011;

std::string read_host(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_host(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary);
    out << data;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// A folder path of exactly `length` characters below `base`, in names short enough for any host.
fs::path path_of_length(const fs::path& base, size_t length) {
    std::string p = base.string();
    while (p.size() < length) {
        size_t room = length - p.size() - 1;  // after the '/'
        size_t n = room > 200 ? (room - 200 < 2 ? 150 : 200) : room;
        p += "/" + std::string(n, 'd');
    }
    return p;
}

class MemcardTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    fs::path root;  // holds the card folder and nothing else
    fs::path card;

    void SetUp() override {
        static int n;
        root = fs::path(::testing::TempDir()) / ("kvoran_mc_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        fs::remove_all(root);
        card = root / "card";
        setenv("KVORAN_MEMCARD", card.string().c_str(), 1);
        memcard_reset();
    }
    void TearDown() override {
        unsetenv("KVORAN_MEMCARD");
        memcard_reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void put(u32 address, const std::string& s) { memcpy(g_ram + address, s.c_str(), s.size() + 1); }

    // Calls an entry with $a0-$t1 and answers $v0 as 32 bits; the log goes to *log when given.
    u32 run(GuestFunction entry, std::vector<u32> args, std::string* log = nullptr) {
        static const Reg regs[6] = {A0, A1, A2, A3, T0, T1};
        for (size_t i = 0; i < args.size(); ++i) h.ctx.gpr[regs[i]].lo = (u64)(s64)(s32)args[i];
        ::testing::internal::CaptureStderr();
        entry(&h.ctx, 0);
        std::string text = ::testing::internal::GetCapturedStderr();
        if (log) *log = text;
        EXPECT_EQ(h.ctx.gpr[V0].lo, (u64)(s64)(s32)(u32)h.ctx.gpr[V0].lo);  // sign-extended
        return (u32)h.ctx.gpr[V0].lo;
    }
    u32 op(GuestFunction entry, const std::string& path, std::vector<u32> more = {}, std::string* log = nullptr) {
        put(PATH_A, path);
        std::vector<u32> args = {0, PATH_A};
        args.insert(args.end(), more.begin(), more.end());
        return run(entry, args, log);
    }
    std::string host_of(const std::string& card_path) {
        char host[platform::PATH_CAPACITY];
        if (memcard_path(card_path.c_str(), host, sizeof host) != 0) return "(refused)";
        return host;
    }
    u32 u32_at(u32 address) {
        u32 v;
        memcpy(&v, g_ram + address, 4);
        return v;
    }
};

TEST_F(MemcardTest, DefaultFolderIsMadeOnceInTheDataFolder) {
    unsetenv("KVORAN_MEMCARD");
    setenv("XDG_DATA_HOME", root.string().c_str(), 1);
    std::string log;
    run(guest::func_001326B0, {}, &log);
    fs::path expected = root / "kvoran" / "memcard1";
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_NE(log.find("memory card in " + expected.string() + "\n"), std::string::npos) << log;
    run(guest::func_00132FA8, {}, &log);
    EXPECT_EQ(log.find("memory card in"), std::string::npos);
    unsetenv("XDG_DATA_HOME");
}

// The card's 259 characters are its own measure, from its root: a card path of 259 characters
// maps, one of 260 does not, however long the data folder holding the card. Data folders of 240,
// 300 and 1,040 characters (XDG_DATA_HOME 1,033) hold the card in kvoran/memcard1, and a save
// goes through.
TEST_F(MemcardTest, LongDataFoldersHoldTheCardAndItsSaves) {
    unsetenv("KVORAN_MEMCARD");
    // The lengths are the test's own, whatever the length of the temporary folder.
    char base[] = "/tmp/kvoran-mc-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string name = std::string(63, 'N'), card_259 = "/" + name + "/" + name + "/" + name + "/" + name + "/ab";
    ASSERT_EQ(card_259.size(), 259u);
    const std::string save = "/BESLES-90817ASTREON", data = save + save;
    std::string image(3496, 0);
    for (size_t i = 0; i < image.size(); ++i) image[i] = (char)(i * 7 + 1);
    for (size_t length : {240, 300, 1040}) {
        memcard_reset();
        const fs::path xdg = path_of_length(fs::path(base) / std::to_string(length), length - 7);
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        const fs::path folder = xdg / "kvoran" / "memcard1";
        ASSERT_EQ((xdg / "kvoran").string().size(), length);
        std::string log;
        EXPECT_EQ(run(guest::func_00132320, {0, 0}, &log), 0u) << length;
        EXPECT_NE(log.find("memory card in " + folder.string() + "\n"), std::string::npos) << log;
        EXPECT_EQ(op(guest::func_00134230, save, {0x8427}), 0u) << length;
        EXPECT_EQ(op(guest::func_00134230, data, {0x8417}), 0u) << length;
        memcpy(g_ram + BUFFER, image.data(), image.size());
        EXPECT_EQ(op(guest::func_001347F0, data, {BUFFER, 0, (u32)image.size()}, &log), 0u) << log;
        EXPECT_EQ(read_host(folder.string() + data), image) << length;
        memset(g_ram + BUFFER, 0, image.size());
        EXPECT_EQ(op(guest::func_001337D8, data, {BUFFER, 0, (u32)image.size()}), 0u) << length;
        EXPECT_EQ(std::string((const char*)g_ram + BUFFER, image.size()), image) << length;
        EXPECT_EQ(host_of(card_259), folder.string() + card_259) << length;
        EXPECT_EQ(host_of(card_259 + "c"), "(refused)") << length;
        // Nothing beside the data folder.
        EXPECT_EQ(names_in(xdg), std::set<std::string>({"kvoran"})) << length;
        EXPECT_EQ(names_in(xdg / "kvoran"), std::set<std::string>({"memcard1"})) << length;
    }
    unsetenv("XDG_DATA_HOME");
    memcard_reset();
    std::error_code ec;
    fs::remove_all(base, ec);
}

// A host path longer than the host takes is refused with that reason, never cut: a card folder
// named that long, a card path whose host path would be, and a write whose temporary's name would
// be, which then fails and leaves the save as it was.
TEST_F(MemcardTest, HostPathsLongerThanTheHostTakesAreRefused) {
    std::string log;
    setenv("KVORAN_MEMCARD", path_of_length(root, platform::PATH_CAPACITY).c_str(), 1);
    EXPECT_EQ(op(guest::func_00134230, "/SAVE", {0x8427}, &log), NO_ENTRY);
    EXPECT_NE(log.find("KVORAN_MEMCARD is longer than 4095 characters: no memory card\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(root));

    memcard_reset();
    const fs::path deep = path_of_length(root, platform::PATH_CAPACITY - 16);
    setenv("KVORAN_MEMCARD", deep.c_str(), 1);
    EXPECT_EQ(op(guest::func_00134230, "/SAVE", {0x8427}, &log), 0u);
    EXPECT_NE(log.find("memory card in " + deep.string() + "\n"), std::string::npos) << log;
    EXPECT_EQ(op(guest::func_00134230, "/SAVE/FILE", {0}), 0u);
    EXPECT_EQ(op(guest::func_00134230, "/SAVE/" + std::string(20, 'L'), {0}, &log), NO_ENTRY);
    EXPECT_NE(log.find("/SAVE/" + std::string(20, 'L') + ": its host path would be longer than 4095 characters\n"),
              std::string::npos)
        << log;
    write_host(deep / "SAVE" / "FILE", "old save data");
    // The next save asks for the card's information first: what the last one made is the card's.
    EXPECT_EQ(run(guest::func_00132320, {0, 0}), 0u);
    memcpy(g_ram + BUFFER, "NEW!", 4);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}, &log), NO_ENTRY);
    EXPECT_NE(log.find("write /SAVE/FILE: cannot be written (the path of its new file would be longer than 4095 "
                       "characters): not written\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(read_host(deep / "SAVE" / "FILE"), "old save data");
    EXPECT_EQ(names_in(deep / "SAVE"), std::set<std::string>({"FILE"}));
}

// While another kvoran holds the card (its lock is taken here, as that process holds it), the
// card is absent: one line says why, every operation answers as the card library answers for a
// slot with no card and touches nothing, and what an interrupted write left stays for the holder.
// Started again once the other has ended, this one holds the card and removes those leftovers
// (a folder of such a name is not the port's, and a link's target stays).
TEST_F(MemcardTest, ACardHeldByAnotherKvoranIsAbsent) {
    fs::create_directories(card / "SAVE" / ".kvoran-partial-folder");
    write_host(card / "SAVE" / "FILE", "the holder's");
    for (const char* left : {"SAVE/.kvoran-partial", "SAVE/.kvoran-partial-4242-7", ".kvoran-partial-1-0"})
        write_host(card / left, "left by a killed writer");
    write_host(root / "victim", "not the card's");
    fs::create_symlink(root / "victim", card / "SAVE" / ".kvoran-partial-9-9");
    const std::set<std::string> save_names = {"FILE", ".kvoran-partial", ".kvoran-partial-4242-7", ".kvoran-partial-9-9",
                                              ".kvoran-partial-folder"};
    intptr_t other = -1;
    char why[128];
    ASSERT_EQ(platform::lock_file((card / ".kvoran-lock").c_str(), &other, why, sizeof why), platform::LockResult::taken)
        << why;

    std::string log;
    memset(g_ram + BUFFER, 0xEE, 64);
    memset(g_ram + TABLE, 0xEE, 512);
    memset(g_ram + COUNT, 0xEE, 4);
    EXPECT_EQ(run(guest::func_00132320, {0, BUFFER}, &log), NO_CARD);
    EXPECT_NE(log.find("memory card " + card.string() + " is in use by another kvoran: running with no memory card inserted\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("memory card in " + card.string() + "\n"), std::string::npos) << log;
    put(PATH_A, "/SAVE/FILE");
    put(PATH_B, "NEW");
    struct Case {
        GuestFunction entry;
        std::vector<u32> args;
    } cases[] = {
        {guest::func_001326B0, {0}},
        {guest::func_00132FA8, {0}},
        {guest::func_00135578, {0, PATH_A, 0}},
        {guest::func_00133320, {0, PATH_A, TABLE}},
        {guest::func_001337D8, {0, PATH_A, BUFFER, 0, 12}},
        {guest::func_00134230, {0, PATH_A, 0}},
        {guest::func_001347F0, {0, PATH_A, BUFFER, 0, 12}},
        {guest::func_00134D10, {0, PATH_A}},
        {guest::func_00134F80, {0, PATH_A, BUFFER}},
        {guest::func_00135108, {0, PATH_A, 0, 10, TABLE, COUNT}},
        {guest::func_00135690, {0, PATH_A, PATH_B}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.entry, c.args, &log), NO_CARD);
        EXPECT_EQ(log, "");
    }
    EXPECT_EQ(std::string((const char*)g_ram + BUFFER, 64), std::string(64, '\xEE'));
    EXPECT_EQ(std::string((const char*)g_ram + TABLE, 512), std::string(512, '\xEE'));
    EXPECT_EQ(u32_at(COUNT), 0xEEEEEEEEu);
    EXPECT_EQ(host_of("/SAVE/FILE"), "(refused)");
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "the holder's");
    EXPECT_EQ(names_in(card / "SAVE"), save_names);

    platform::unlock_file(other);
    memcard_reset();
    EXPECT_EQ(run(guest::func_00132320, {0, BUFFER}, &log), 0u);
    EXPECT_NE(log.find("4 unfinished writes of an earlier run removed\n"), std::string::npos) << log;
    EXPECT_NE(log.find("memory card in " + card.string() + "\n"), std::string::npos) << log;
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE", ".kvoran-partial-folder"}));
    EXPECT_EQ(names_in(card), std::set<std::string>({"SAVE", ".kvoran-lock"}));
    EXPECT_EQ(op(guest::func_00135108, "/*", {0, 10, TABLE, COUNT}), 0u);  // the lock is not the guest's
    EXPECT_EQ(u32_at(COUNT), 1u);
    EXPECT_STREQ((const char*)g_ram + TABLE + 24, "SAVE");
    EXPECT_EQ(read_host(root / "victim"), "not the card's");
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "the holder's");
}

// A writer's temporary is its own, made fresh: another writer's file under the name every writer
// once shared, and a link at the very name this writer takes first, are neither written through
// nor taken away.
TEST_F(MemcardTest, AWritersTemporaryIsItsOwn) {
    fs::create_directories(card / "SAVE");
    write_host(card / "SAVE" / "FILE", "old save data");
    EXPECT_EQ(run(guest::func_00132320, {0, 0}), 0u);  // the card is set up, its leftovers gone
    write_host(card / "SAVE" / ".kvoran-partial", "another writer's");
    write_host(root / "victim", "not the card's");
    const std::string first = ".kvoran-partial-" + std::to_string(getpid()) + "-0";
    fs::create_symlink(root / "victim", card / "SAVE" / first);
    memcpy(g_ram + BUFFER, "NEW!", 4);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}), 0u);
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "NEW!");  // a write from the start is the whole file
    EXPECT_EQ(read_host(card / "SAVE" / ".kvoran-partial"), "another writer's");
    EXPECT_EQ(read_host(root / "victim"), "not the card's");
    EXPECT_TRUE(fs::is_symlink(card / "SAVE" / first));
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE", ".kvoran-partial", first}));
}

// ---- Two processes on one card -------------------------------------------------------------------

constexpr u32 k_rounds = 200;
struct CardFile {
    const char* path;
    u32 size;
};
constexpr CardFile k_save_files[2] = {{"/SAVE/DATA", 3496}, {"/SAVE/icon.sys", 964}};

// What one writer puts in a file in one round: bytes of its own for each file and each round.
std::string writer_bytes(char writer, int file, u32 round) {
    std::string b(k_save_files[file].size, (char)(writer + 2 * file));
    snprintf(&b[0], b.size(), "%c%d round %u", writer, file, round);
    return b;
}

u32 call_entry(GuestContext* ctx, GuestFunction entry, std::vector<u32> args) {
    static const Reg regs[6] = {A0, A1, A2, A3, T0, T1};
    for (size_t i = 0; i < args.size(); ++i) ctx->gpr[regs[i]].lo = (u64)(s64)(s32)args[i];
    entry(ctx, 0);
    return (u32)ctx->gpr[V0].lo;
}

struct WriterTally {
    u32 info;  // the card information's answer
    u32 done, no_card, failed;
};

// Writes the save's two files in turn, k_rounds times each.
WriterTally write_rounds(GuestContext* ctx, char writer) {
    WriterTally t{};
    t.info = call_entry(ctx, guest::func_00132320, {0, 0});
    for (u32 round = 0; round < k_rounds; ++round)
        for (int file = 0; file < 2; ++file) {
            const std::string bytes = writer_bytes(writer, file, round);
            memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
            memcpy(g_ram + PATH_A, k_save_files[file].path, strlen(k_save_files[file].path) + 1);
            u32 v = call_entry(ctx, guest::func_001347F0, {0, PATH_A, BUFFER, 0, (u32)bytes.size()});
            ++(v == 0 ? t.done : v == NO_CARD ? t.no_card : t.failed);
        }
    return t;
}

bool read_all(int fd, void* to, size_t size) {
    for (size_t got = 0; got < size;) {
        ssize_t n = read(fd, (char*)to + got, size - got);
        if (n <= 0) return false;
        got += (size_t)n;
    }
    return true;
}

// This process and a child of it, both set up on the card at once, each write the save's two files
// with bytes of their own; then the tally of both and what the files hold.
[[noreturn]] void two_writers(GuestContext* ctx, const fs::path& card) {
    fs::create_directories(card / "SAVE");
    for (const CardFile& f : k_save_files) write_host(card.string() + f.path, "");
    int to_parent[2], to_child[2], report[2];
    if (pipe(to_parent) != 0 || pipe(to_child) != 0 || pipe(report) != 0) _exit(2);
    const pid_t pid = fork();
    if (pid < 0) _exit(2);
    const bool child = pid == 0;
    memcard_init();
    // Each starts writing only once both are set up, so each meets the other alive.
    char byte = 1;
    if (write(child ? to_parent[1] : to_child[1], &byte, 1) != 1 || !read_all(child ? to_child[0] : to_parent[0], &byte, 1))
        _exit(2);
    const WriterTally mine = write_rounds(ctx, child ? 'C' : 'P');
    if (child) _exit(write(report[1], &mine, sizeof mine) == (ssize_t)sizeof mine ? 0 : 2);
    WriterTally theirs{};
    int status = 0;
    if (!read_all(report[0], &theirs, sizeof theirs) || waitpid(pid, &status, 0) != pid || status != 0) _exit(2);
    const bool mine_held = mine.info == 0;
    const WriterTally& holder = mine_held ? mine : theirs;
    const WriterTally& other = mine_held ? theirs : mine;
    const char holder_mark = mine_held ? 'P' : 'C';
    const char* held[2];
    for (int file = 0; file < 2; ++file) {
        const std::string now = read_host(card.string() + k_save_files[file].path);
        held[file] = now == writer_bytes(holder_mark, file, k_rounds - 1)         ? "the holder's last"
                     : now == writer_bytes(holder_mark ^ 'P' ^ 'C', file, k_rounds - 1) ? "the other's last"
                                                                                     : "mixed";
    }
    fprintf(stderr,
            "holder: card information %08X, %u writes done, %u failed, %u no card; other: card information %08X, "
            "%u writes done, %u failed, %u no card; DATA holds %s bytes, icon.sys %s\n",
            holder.info, holder.done, holder.failed, holder.no_card, other.info, other.done, other.failed, other.no_card,
            held[0], held[1]);
    fflush(stderr);
    _exit(0);
}

// Two kvoran processes on one card folder, each writing the save's two files 200 times with bytes
// of its own: one holds the card and every write of its goes through, the other finds no card
// from its first request on (it says why), and each file ends with the holder's last bytes for it.
TEST_F(MemcardTest, TwoProcessesOnOneCardLoseNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(two_writers(&h.ctx, card), ::testing::ExitedWithCode(0),
                "is in use by another kvoran: running with no memory card inserted\n(.|\n)*"
                "holder: card information 00000000, 400 writes done, 0 failed, 0 no card; other: card information "
                "81010013, 0 writes done, 0 failed, 400 no card; DATA holds the holder's last bytes, icon.sys the "
                "holder's last\n");
}

// A folder that cannot be made is said to be unusable, with the reason, and the card's
// operations fail.
TEST_F(MemcardTest, AFolderThatCannotBeMadeIsReported) {
    fs::create_directories(root);
    write_host(root / "plain", "x");
    setenv("KVORAN_MEMCARD", (root / "plain" / "card").string().c_str(), 1);
    std::string log;
    run(guest::func_001326B0, {}, &log);
    EXPECT_EQ(log.find("memory card in"), std::string::npos) << log;
    EXPECT_NE(log.find("memory card folder " + (root / "plain" / "card").string() + " cannot be made ("), std::string::npos)
        << log;
    EXPECT_NE(log.find("): no memory card\n"), std::string::npos) << log;
    std::string after;
    EXPECT_EQ(op(guest::func_00134230, "/FILE", {0}, &after), NO_ENTRY);
    // No card is no link leading out of one.
    EXPECT_EQ(after.find("link leading out"), std::string::npos) << after;
}

// A card folder that may not be written locks through a lock file that is there, and holds the
// card; without one it cannot be locked, and the line says the folder's own reason, not that the
// lock file is missing.
TEST_F(MemcardTest, AReadOnlyFolderLocksThroughItsLockFileOrSaysWhyNot) {
    for (bool lock_there : {true, false}) {
        SCOPED_TRACE(lock_there ? "with its lock file" : "without its lock file");
        memcard_reset();
        fs::remove_all(root);
        fs::create_directories(card / "SAVE");
        write_host(card / "SAVE" / "FILE", "old save data");
        if (lock_there) write_host(card / ".kvoran-lock", "");
        std::string log, read_log;
        u32 info = 0, read = 0;
        testing_support::without_override([&] {
            chmod(card.c_str(), 0555);
            info = run(guest::func_00132320, {0, 0}, &log);
            read = op(guest::func_001337D8, "/SAVE/FILE", {BUFFER, 0, 13}, &read_log);
            chmod(card.c_str(), 0755);
        });
        EXPECT_EQ(info, 0u);
        if (lock_there) {
            EXPECT_NE(log.find("memory card in " + card.string() + "\n"), std::string::npos) << log;
            EXPECT_EQ(read, 0u) << read_log;
            EXPECT_EQ(std::string((const char*)g_ram + BUFFER, 13), "old save data");
        } else {
            EXPECT_NE(log.find("memory card folder " + card.string() +
                               " cannot be locked (Permission denied): no memory card\n"),
                      std::string::npos)
                << log;
            EXPECT_EQ(read, NO_ENTRY);
            EXPECT_EQ(names_in(card), std::set<std::string>({"SAVE"}));
        }
    }
}

// A save file that may not be written is refused as the data files' writer refuses one: the game
// is told that the write failed, the file keeps what it holds and nothing is left beside it; it
// is still read. A file that may be written keeps its permissions through the write.
TEST_F(MemcardTest, AReadOnlySaveIsNotReplaced) {
    fs::create_directories(card / "SAVE");
    write_host(card / "SAVE" / "FILE", "old save data");
    EXPECT_EQ(run(guest::func_00132320, {0, 0}), 0u);
    memcpy(g_ram + BUFFER, "NEW!", 4);
    std::string log;
    u32 write = 0, read = 0;
    testing_support::without_override([&] {
        chmod((card / "SAVE" / "FILE").c_str(), 0444);
        write = op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}, &log);
        read = op(guest::func_001337D8, "/SAVE/FILE", {BUFFER + 16, 0, 13});
    });
    EXPECT_EQ(write, NO_ENTRY);
    EXPECT_NE(log.find("write /SAVE/FILE: cannot be written (Permission denied): not written\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("bytes at"), std::string::npos) << log;
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "old save data");
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE"}));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(std::string((const char*)g_ram + BUFFER + 16, 13), "old save data");

    // With root's override too (the tests run as root here), which could write it: a file nobody
    // may write is read-only for everybody.
    log.clear();
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}, &log), NO_ENTRY);
    EXPECT_NE(log.find(std::string("write /SAVE/FILE: cannot be written (") +
                       (geteuid() == 0 ? "the file is read-only" : "Permission denied") + "): not written\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "old save data");
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE"}));

    chmod((card / "SAVE" / "FILE").c_str(), 0640);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}), 0u);
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "NEW!");  // a write from the start is the whole file
    struct stat st;
    ASSERT_EQ(stat((card / "SAVE" / "FILE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A failing disk for the writes of one test: the `at`-th time a step of the kind `step` runs, it
// fails with `error`.
struct StepFault {
    platform::WriteStep step;
    int at, error, seen;
    std::string held;  // what the file held when the step failed
};
StepFault g_step_fault;
int failing_step(platform::WriteStep step, const char* path) {
    if (step != g_step_fault.step || ++g_step_fault.seen != g_step_fault.at) return 0;
    g_step_fault.held = read_host(path);
    return g_step_fault.error;
}
struct FailingDisk {
    explicit FailingDisk(StepFault fault) {
        g_step_fault = fault;
        platform::set_write_fault_hook(failing_step);
    }
    ~FailingDisk() { platform::set_write_fault_hook(nullptr); }
};

// A save that a full or failing disk stops at any step of its write says why, and the save file
// keeps what it held, with nothing left beside it; the same write then goes through. The new
// bytes land inside the old ones (the old bytes before them, the new, the old after them: three
// writes) or past their end (the old, zeros, the new). The folder is synced after the rename, so
// that the rename outlives a power cut: when that fails, the new file is in place already, but
// the game is told that the write failed, as it is not known to be on the disk.
TEST_F(MemcardTest, AWriteThatFailsAtAnyStepSaysWhyAndKeepsTheOldSave) {
    using platform::WriteStep;
    struct Case {
        const char* what;
        StepFault fault;
        u32 offset;
        const char* reason;
    } cases[] = {
        {"the old bytes before the new", {WriteStep::write, 1, ENOSPC, 0}, 4, "No space left on device"},
        {"the new bytes", {WriteStep::write, 2, ENOSPC, 0}, 4, "No space left on device"},
        {"the old bytes after the new", {WriteStep::write, 3, ENOSPC, 0}, 4, "No space left on device"},
        {"the zeros up to the new bytes", {WriteStep::write, 2, ENOSPC, 0}, 20, "No space left on device"},
        {"the new bytes past the end", {WriteStep::write, 3, EFBIG, 0}, 20, "File too large"},
        {"the flush", {WriteStep::flush, 1, ENOSPC, 0}, 4, "No space left on device"},
        {"the sync", {WriteStep::sync, 1, EIO, 0}, 4, "Input/output error"},
        {"the close", {WriteStep::close, 1, ENOSPC, 0}, 4, "No space left on device"},
        {"the rename", {WriteStep::rename, 1, ENOSPC, 0}, 20, "No space left on device"},
        {"the folder's sync", {WriteStep::sync_folder, 1, EIO, 0}, 4, "Input/output error"},
    };
    fs::create_directories(card / "SAVE");
    memcpy(g_ram + BUFFER, "NEW!", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old_save = "old save data";
        const std::string new_save =
            c.offset == 4 ? std::string("old NEW! data") : "old save data" + std::string(7, '\0') + "NEW!";
        const bool renamed = c.fault.step == WriteStep::sync_folder;
        write_host(card / "SAVE" / "FILE", old_save);
        std::string log;
        u32 answer = 0;
        {
            FailingDisk disk(c.fault);
            answer = op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, c.offset, 4}, &log);
            EXPECT_EQ(g_step_fault.seen, c.fault.at);
        }
        EXPECT_EQ(g_step_fault.held, renamed ? new_save : old_save);
        EXPECT_EQ(answer, NO_ENTRY);
        EXPECT_NE(log.find("write /SAVE/FILE: cannot be written (" + std::string(c.reason) + "): not written\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(read_host(card / "SAVE" / "FILE"), renamed ? new_save : old_save);
        EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE"}));
        EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, c.offset, 4}), 0u);
        EXPECT_EQ(read_host(card / "SAVE" / "FILE"), new_save);
        EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE"}));
    }
}

// A file or folder of the save that cannot be made says why.
TEST_F(MemcardTest, ACreateThatFailsSaysWhy) {
    fs::create_directories(card / "SAVE");
    EXPECT_EQ(run(guest::func_00132320, {0, 0}), 0u);
    std::string file_log, folder_log;
    u32 file = 0, folder = 0;
    testing_support::without_override([&] {
        chmod((card / "SAVE").c_str(), 0555);
        file = op(guest::func_00134230, "/SAVE/FILE", {0}, &file_log);
        folder = op(guest::func_00134230, "/SAVE/ICONS", {0x20}, &folder_log);
        chmod((card / "SAVE").c_str(), 0755);
    });
    EXPECT_EQ(file, NO_ENTRY);
    EXPECT_EQ(file_log, "[mc         0] create /SAVE/FILE: cannot be made (Permission denied)\n");
    EXPECT_EQ(folder, NO_ENTRY);
    EXPECT_EQ(folder_log, "[mc         0] create /SAVE/ICONS: cannot be made (Permission denied)\n");
    EXPECT_TRUE(fs::is_empty(card / "SAVE"));
}

// A mount namespace of the calling child's own, so that a mount ends with it, and a small file
// system of its own at `folder`; false where this host lets it mount none. A user who is not root
// maps itself to root in a user namespace first.
bool mount_small_folder(const fs::path& folder) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        write_host("/proc/self/setgroups", "deny");
        write_host("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        write_host("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("kvoran-full-card", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// Runs `body` in a child that has a small file system of its own at the test's root, which holds
// the card folder; answers what the body told, or sets *skipped where this host mounts none.
std::string in_small_folder(const fs::path& root, const std::function<std::string()>& body, bool* skipped) {
    *skipped = false;
    fs::create_directories(root);
    int report[2];
    if (pipe(report) != 0) return "<no pipe>";
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "<no child>";
    if (child == 0) {
        close(report[0]);
        if (!mount_small_folder(root)) _exit(77);
        const std::string told = body();
        _exit(write(report[1], told.data(), told.size()) == (ssize_t)told.size() ? 0 : 1);
    }
    close(report[1]);
    std::string told;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) told.append(buffer, (size_t)n);
    close(report[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "<the child did not end>";
    if (WEXITSTATUS(status) == 77) *skipped = true;
    else if (WEXITSTATUS(status) != 0) told += " <the child ended with " + std::to_string(WEXITSTATUS(status)) + ">";
    return told;
}

// On a card folder that has truly run out of room (a small file system of its own, mounted by a
// child where this host lets it), the save fails with the host's reason and the old save stays
// whole, with nothing beside it.
TEST_F(MemcardTest, ASaveOnAFullFolderSaysWhyAndKeepsTheOldSave) {
    bool skipped = false;
    const std::string told = in_small_folder(root, [&] {
        const std::string old(8192, 'o');
        fs::create_directories(card / "SAVE");
        write_host(card / "SAVE" / "FILE", old);
        const u32 info = run(guest::func_00132320, {0, 0});  // the card's lock is taken
        // The rest of the room is taken.
        FILE* filler = fopen((root / "filler").c_str(), "wb");
        static const char block[1024] = {};
        while (filler && fwrite(block, 1, sizeof block, filler) == sizeof block && fflush(filler) == 0) {
        }
        if (filler) fclose(filler);
        memset(g_ram + BUFFER, 'N', 16);
        std::string log;
        char answer[16];
        snprintf(answer, sizeof answer, "%08X", op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 16}, &log));
        std::string said = "card information " + std::to_string(info) + "; write " + answer + "; " + log + "the save " +
                           (read_host(card / "SAVE" / "FILE") == old ? "as it was" : "changed") + "; in its folder:";
        for (const std::string& n : names_in(card / "SAVE")) said += " " + n;
        return said;
    }, &skipped);
    if (skipped) GTEST_SKIP() << "no file system of its own may be mounted here";
    EXPECT_EQ(told, "card information 0; write 81010002; [mc         0] write /SAVE/FILE: cannot be written (No space "
                    "left on device): not written\nthe save as it was; in its folder: FILE");
}


// Takes the room of the file system at `folder` but `room` bytes (whole pages), through a filler
// file; answers the room left as the host counts it.
u64 leave_room(const fs::path& folder, u64 room) {
    const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    static const char page[4096] = {};
    u64 size = 0;
    while (fd >= 0 && write(fd, page, sizeof page) == (ssize_t)sizeof page) size += sizeof page;
    if (fd >= 0) {
        if (ftruncate(fd, (off_t)(size > room ? size - room : 0)) != 0) size = 0;
        close(fd);
    }
    struct statvfs vfs;
    return statvfs(folder.c_str(), &vfs) == 0 ? (u64)vfs.f_bavail * vfs.f_bsize : 0;
}

// Every entry of the card, by its path below the card folder, one after the other; with `sizes`,
// each file with its size ("name 0") and a comma between them.
std::string card_entries(const fs::path& card, bool sizes = false) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(card)) {
        const std::string name = fs::relative(e.path(), card).string();
        names.insert(sizes && !e.is_directory() ? name + " " + std::to_string(fs::file_size(e.path())) : name);
    }
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : sizes ? ", " : " ") + n;
    return out;
}

// The game's save: one folder with its data file, its icon model and its icon description, of the
// sizes the save flow writes.
constexpr const char* k_save_dir = "/BESLES-90817ASTREON";
struct SaveFile {
    const char* name;
    u32 size;
};
constexpr SaveFile k_game_save[3] = {{"BESLES-90817ASTREON", 3496}, {"icon.icn", 1008}, {"icon.sys", 964}};

// A file's bytes in one save: `which` tells the saves apart.
std::string save_bytes(char which, const SaveFile& f) {
    std::string b(f.size, which);
    memcpy(&b[0], f.name, strlen(f.name));
    return b;
}

// On a card folder short of room, a first save stops where the room runs out: with 4 KiB the data
// file is written and the icon model is not, with 8 KiB the icon description is not, with none the
// data file is not. The save flow created each entry empty before it wrote it, and its failure exit
// removes nothing. The flow's retry of the write meets the file it writes and fails as the write
// did; once the flow has given up, its next request (here the next flow's card information) finds
// the card taking away what the failed save made, so that it holds none of it and a later look-up
// finds no save rather than a half-made one. The requests are the flow's: the card's information,
// the folder made and made current, then for each file a look-up, its creation and its write.
TEST_F(MemcardTest, AFirstSaveThatFailsForWantOfRoomLeavesNoneOfItOnTheCard) {
    const struct {
        u64 room;
        const char* fails_at;
    } cases[] = {{4096, "icon.icn"}, {8192, "icon.sys"}, {0, "BESLES-90817ASTREON"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + " bytes of room");
        bool skipped = false;
        const std::string told = in_small_folder(root, [&] {
            fs::create_directories(card);
            std::string out;
            run(guest::func_00132320, {0, 0});  // the card's lock is taken
            out += "room " + std::to_string(leave_room(root, c.room)) + ";";
            run(guest::func_00132320, {0, 0});
            std::string log;
            if (op(guest::func_00134230, k_save_dir, {0x20}) != 0) return out + " no folder";
            if (op(guest::func_00134F80, k_save_dir, {0}) != 0) return out + " no chdir";
            for (const SaveFile& f : k_game_save) {
                if (op(guest::func_00133320, f.name, {0}) != NO_ENTRY) return out + " " + f.name + " there";
                if (op(guest::func_00134230, f.name, {0}) != 0) return out + " " + f.name + " not made";
                const std::string bytes = save_bytes('a', f);
                memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
                char answer[16];
                snprintf(answer, sizeof answer, "%08X", op(guest::func_001347F0, f.name, {BUFFER, 0, f.size}, &log));
                if (strcmp(answer, "00000000") == 0) continue;
                std::string retry, next;
                char again[16];
                snprintf(again, sizeof again, "%08X", op(guest::func_001347F0, f.name, {BUFFER, 0, f.size}, &retry));
                const std::string at_retry = card_entries(card);
                run(guest::func_00132320, {0, 0}, &next);
                return out + " write " + f.name + " " + answer + ", its retry " + again + "; " + log + retry +
                       "on the card at the retry: " + at_retry + "; " + next + "on the card: " + card_entries(card);
            }
            return out + " every write went";
        }, &skipped);
        if (skipped) GTEST_SKIP() << "no file system of its own may be mounted here";
        const std::string dir = k_save_dir;
        const std::string refused = "[mc         0] write " + std::string(c.fails_at) +
                                    ": cannot be written (No space left on device): not written\n";
        std::string expected = "room " + std::to_string(c.room) + "; write " + c.fails_at +
                               " 81010002, its retry 81010002; " + refused + refused + "on the card at the retry: .kvoran-lock " +
                               (dir.c_str() + 1);
        // What the save made, the last made first: the files up to the one that failed, then the folder.
        std::vector<std::string> made;
        for (const SaveFile& f : k_game_save) {
            made.push_back(dir + "/" + f.name);
            expected += " " + made.back().substr(1);
            if (f.name == std::string(c.fails_at)) break;
        }
        expected += "; ";
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            expected += "[mc         0] " + *it + " taken away: the save that made it failed\n";
        expected += "[mc         0] " + dir + " taken away: the save that made it failed\n";
        expected += "on the card: .kvoran-lock";
        EXPECT_EQ(told, expected);
    }
}

// A save that fails writing over an old save, made earlier in the same run, keeps it whole: what
// that save made is the card's once the game asks for the card's information again, as each save
// does first, and the write of each file keeps the old one until the new one is whole.
TEST_F(MemcardTest, ASecondSaveThatFailsForWantOfRoomKeepsTheOldSaveWhole) {
    bool skipped = false;
    const std::string told = in_small_folder(root, [&] {
        fs::create_directories(card);
        std::string out;
        run(guest::func_00132320, {0, 0});
        if (op(guest::func_00134230, k_save_dir, {0x20}) != 0 || op(guest::func_00134F80, k_save_dir, {0}) != 0)
            return out + "no folder";
        for (const SaveFile& f : k_game_save) {
            const std::string bytes = save_bytes('a', f);
            memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
            if (op(guest::func_00134230, f.name, {0}) != 0 ||
                op(guest::func_001347F0, f.name, {BUFFER, 0, f.size}) != 0)
                return out + "the first save failed at " + f.name;
        }
        out += "room " + std::to_string(leave_room(root, 0)) + ";";
        // The second save: the card's information, the check pass's look-ups, the folder made
        // current, and the writes over the files in place.
        run(guest::func_00132320, {0, 0});
        for (const SaveFile& f : k_game_save)
            if (op(guest::func_00133320, std::string(k_save_dir) + "/" + f.name, {0}) != 0)
                return out + " no " + f.name;
        if (op(guest::func_00134F80, k_save_dir, {0}) != 0) return out + " no chdir";
        std::string log;
        const std::string bytes = save_bytes('b', k_game_save[0]);
        memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
        char answer[16];
        snprintf(answer, sizeof answer, "%08X",
                 op(guest::func_001347F0, k_game_save[0].name, {BUFFER, 0, k_game_save[0].size}, &log));
        out += std::string(" write ") + answer + "; " + log + "on the card: " + card_entries(card) + ";";
        for (const SaveFile& f : k_game_save)
            out += std::string(" ") + f.name +
                   (read_host(card / (k_save_dir + 1) / f.name) == save_bytes('a', f) ? " whole" : " changed");
        return out;
    }, &skipped);
    if (skipped) GTEST_SKIP() << "no file system of its own may be mounted here";
    EXPECT_EQ(told, "room 0; write 81010002; [mc         0] write BESLES-90817ASTREON: cannot be written (No space "
                    "left on device): not written\non the card: .kvoran-lock BESLES-90817ASTREON "
                    "BESLES-90817ASTREON/BESLES-90817ASTREON BESLES-90817ASTREON/icon.icn "
                    "BESLES-90817ASTREON/icon.sys; BESLES-90817ASTREON whole icon.icn whole icon.sys whole");
}

// A first save whose write of its data file the host refuses once (a failing disk's sync): the
// flow's retry meets the file the save made and writes it, and the save goes on to its other
// files; nothing it made is taken away, neither at the retry nor when the next flow begins.
TEST_F(MemcardTest, TheRetryOfARefusedWriteMeetsItsFileAndTheSaveGoesOn) {
    std::string told, log;
    run(guest::func_00132320, {0, 0});
    ASSERT_EQ(op(guest::func_00134230, k_save_dir, {0x8427}), 0u);
    ASSERT_EQ(op(guest::func_00134F80, k_save_dir, {0}), 0u);
    for (const SaveFile& f : k_game_save) {
        ASSERT_EQ(op(guest::func_00133320, f.name, {0}), NO_ENTRY);
        ASSERT_EQ(op(guest::func_00134230, f.name, {0x8417}), 0u);
        const std::string bytes = save_bytes('a', f);
        memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
        if (&f == &k_game_save[0]) {
            FailingDisk disk({platform::WriteStep::sync, 1, EIO, 0});
            EXPECT_EQ(op(guest::func_001347F0, f.name, {BUFFER, 0, f.size}, &log), NO_ENTRY);
            told += log;
        }
        EXPECT_EQ(op(guest::func_001347F0, f.name, {BUFFER, 0, f.size}, &log), 0u);
        told += log;
    }
    run(guest::func_00132320, {0, 0}, &log);
    told += log;
    EXPECT_EQ(told, "[mc         0] write BESLES-90817ASTREON: cannot be written (Input/output error): not written\n"
                    "[mc         0] write BESLES-90817ASTREON: 3496 bytes at 0\n"
                    "[mc         0] write icon.icn: 1008 bytes at 0\n"
                    "[mc         0] write icon.sys: 964 bytes at 0\n");
    for (const SaveFile& f : k_game_save) EXPECT_EQ(read_host(card / (k_save_dir + 1) / f.name), save_bytes('a', f)) << f.name;
}

// ---- A save file of another length ---------------------------------------------------------------

// What a file of the save holds after writes from the save under way, on a file of the save that
// was there: spans of the old file's bytes ('o'), of the save's ('n') or of zeros ('z'), each
// [from, to).
struct Span {
    char from_file;
    u32 from, to;
};

// A save file whose length is not the game's (a card edited, damaged, or a save of another build)
// is made what the save writes. The save flow writes each file once, from its start and whole, over
// a file its look-up found, so a write from the start is the whole file: a file too long is cut
// where the write ends, with a line saying why its length changed, and the check of the next save
// or load finds the size it wants. Pieces written in order from the start still make the whole
// file; a write at a later offset keeps what lies before and after it; a file too short is made
// whole by the write, as it always was.
TEST_F(MemcardTest, ASaveFileOfAnotherLengthIsWhatTheSaveWrites) {
    const std::string dir = k_save_dir;
    struct Write {
        u32 offset, count;
    };
    const struct Case {
        const char* what;
        SaveFile file;
        u32 old_size;
        std::vector<Write> writes;
        std::vector<Span> holds;
        const char* cut;  // the line of the write that cut the file, or none
    } cases[] = {
        {"the data file 1,000 bytes too long", k_game_save[0], 3496 + 1000, {{0, 3496}}, {{'n', 0, 3496}},
         "write BESLES-90817ASTREON: the file held 4496 bytes: a write from its start is the whole file, which now "
         "ends at 3496"},
        {"the icon model 500 bytes too long", k_game_save[1], 1008 + 500, {{0, 1008}}, {{'n', 0, 1008}},
         "write icon.icn: the file held 1508 bytes: a write from its start is the whole file, which now ends at 1008"},
        {"icon.sys 100 bytes too long", k_game_save[2], 964 + 100, {{0, 964}}, {{'n', 0, 964}},
         "write icon.sys: the file held 1064 bytes: a write from its start is the whole file, which now ends at 964"},
        {"icon.sys too long, written in pieces from its start", k_game_save[2], 964 + 100,
         {{0, 400}, {400, 400}, {800, 164}}, {{'n', 0, 964}},
         "write icon.sys: the file held 1064 bytes: a write from its start is the whole file, which now ends at 400"},
        {"a write at a later offset", k_game_save[2], 964 + 100, {{400, 100}},
         {{'o', 0, 400}, {'n', 400, 500}, {'o', 500, 1064}}, nullptr},
        {"a write past the end", k_game_save[2], 500, {{600, 100}}, {{'o', 0, 500}, {'z', 500, 600}, {'n', 600, 700}},
         nullptr},
        {"the data file too short", k_game_save[0], 3000, {{0, 3496}}, {{'n', 0, 3496}}, nullptr},
        {"a write of nothing from the start", k_game_save[2], 964, {{0, 0}}, {},
         "write icon.sys: the file held 964 bytes: a write from its start is the whole file, which now ends at 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memcard_reset();
        fs::remove_all(card);
        fs::create_directories(card / (k_save_dir + 1));
        const fs::path host = card / (k_save_dir + 1) / c.file.name;
        std::string old_bytes(c.old_size, '\0');
        for (u32 i = 0; i < c.old_size; ++i) old_bytes[i] = (char)('A' + i % 23);
        write_host(host, old_bytes);
        const std::string now = save_bytes('n', c.file);
        memcpy(g_ram + BUFFER, now.data(), now.size());

        // The save's writes, after its folder was made current.
        run(guest::func_00132320, {0, 0});
        ASSERT_EQ(op(guest::func_00134F80, k_save_dir, {0}), 0u);
        std::string told, log, expected;
        for (const Write& w : c.writes) {
            EXPECT_EQ(op(guest::func_001347F0, c.file.name, {BUFFER + w.offset, w.offset, w.count}, &log), 0u);
            told += log;
            if (c.cut && &w == &c.writes[0]) expected += "[mc         0] " + std::string(c.cut) + "\n";
            expected += "[mc         0] write " + std::string(c.file.name) + ": " + std::to_string(w.count) +
                        " bytes at " + std::to_string(w.offset) + "\n";
        }
        EXPECT_EQ(told, expected);
        std::string holds;
        for (const Span& span : c.holds)
            holds += span.from_file == 'o'   ? old_bytes.substr(span.from, span.to - span.from)
                     : span.from_file == 'n' ? now.substr(span.from, span.to - span.from)
                                             : std::string(span.to - span.from, '\0');
        const std::string held = read_host(host);
        EXPECT_EQ(held.size(), holds.size());
        EXPECT_TRUE(held == holds) << "the file's bytes";
        EXPECT_EQ(names_in(card / (k_save_dir + 1)), std::set<std::string>({c.file.name}));
        // The size the check of the next save or load sees.
        EXPECT_EQ(op(guest::func_00133320, dir + "/" + c.file.name, {TABLE}), 0u);
        EXPECT_EQ(u32_at(TABLE + 4), (u32)holds.size());
    }
}

// ---- A save killed midway ------------------------------------------------------------------------

// A request to the card as the game's client sends it, in a process whose log is its own.
u32 request(GuestContext* ctx, GuestFunction entry, const std::string& path, std::vector<u32> more = {}) {
    memcpy(g_ram + PATH_A, path.c_str(), path.size() + 1);
    std::vector<u32> args = {0, PATH_A};
    args.insert(args.end(), more.begin(), more.end());
    return call_entry(ctx, entry, args);
}

// The first save's requests as the save flow sends them on an empty card, in a process that
// KVORAN_MEMCARD_KILL_AFTER kills at one of its changes: the folder made and made current, then
// each file looked up, made and written.
[[noreturn]] void first_save_until_killed(GuestContext* ctx) {
    call_entry(ctx, guest::func_00132320, {0, 0});
    request(ctx, guest::func_00134230, k_save_dir, {0x8427});
    request(ctx, guest::func_00134F80, k_save_dir, {0});
    for (const SaveFile& f : k_game_save) {
        request(ctx, guest::func_00133320, f.name, {0});
        request(ctx, guest::func_00134230, f.name, {0x8417});
        const std::string bytes = save_bytes('a', f);
        memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
        request(ctx, guest::func_001347F0, f.name, {BUFFER, 0, f.size});
    }
    _exit(0);
}

// A first save killed (a real SIGKILL, through the card's test hook) after each of its changes of
// the card: its folder made, each file made empty, each file written. The card keeps what the save
// had made, and nothing else of it (a write is whole or not there). The next kvoran's save, sent
// as the save flow sends it, finds the save incomplete in its check and creates the folder, which
// the card answers "there already" (the flow's retry too), as the flow takes to go on in it; it
// makes only the files that are missing and writes all three. The last step leaves a whole save,
// which the flow writes over without creating anything. A third kvoran reads the save whole.
TEST_F(MemcardTest, AFirstSaveKilledAtAnyStepIsMadeWholeByTheNextSave) {
    const std::string dir = k_save_dir + 1;
    const struct {
        const char* step;
        const char* left;
    } steps[] = {
        {"create /BESLES-90817ASTREON", ""},
        {"create /BESLES-90817ASTREON/BESLES-90817ASTREON", ", BESLES-90817ASTREON/BESLES-90817ASTREON 0"},
        {"write /BESLES-90817ASTREON/BESLES-90817ASTREON", ", BESLES-90817ASTREON/BESLES-90817ASTREON 3496"},
        {"create /BESLES-90817ASTREON/icon.icn",
         ", BESLES-90817ASTREON/BESLES-90817ASTREON 3496, BESLES-90817ASTREON/icon.icn 0"},
        {"write /BESLES-90817ASTREON/icon.icn",
         ", BESLES-90817ASTREON/BESLES-90817ASTREON 3496, BESLES-90817ASTREON/icon.icn 1008"},
        {"create /BESLES-90817ASTREON/icon.sys",
         ", BESLES-90817ASTREON/BESLES-90817ASTREON 3496, BESLES-90817ASTREON/icon.icn 1008, "
         "BESLES-90817ASTREON/icon.sys 0"},
        {"write /BESLES-90817ASTREON/icon.sys",
         ", BESLES-90817ASTREON/BESLES-90817ASTREON 3496, BESLES-90817ASTREON/icon.icn 1008, "
         "BESLES-90817ASTREON/icon.sys 964"},
    };
    for (unsigned k = 0; k < 7; ++k) {
        SCOPED_TRACE(steps[k].step);
        memcard_reset();
        fs::remove_all(card);
        fs::create_directories(card);
        setenv("KVORAN_MEMCARD_KILL_AFTER", std::to_string(k + 1).c_str(), 1);
        EXPECT_EXIT(first_save_until_killed(&h.ctx), ::testing::KilledBySignal(SIGKILL),
                    "\\[mc         0\\] killed after the card's change " + std::to_string(k + 1) + " \\(" +
                        steps[k].step + "\\), as KVORAN_MEMCARD_KILL_AFTER asks\n$");
        unsetenv("KVORAN_MEMCARD_KILL_AFTER");
        EXPECT_EQ(card_entries(card, true), ".kvoran-lock 0, " + dir + steps[k].left);

        // The next kvoran's save: the card's information, the listing and the check's look-ups.
        std::string told, log;
        run(guest::func_00132320, {0, 0});
        EXPECT_EQ(op(guest::func_00135108, k_save_dir, {0, 1, TABLE, COUNT}), 0u);
        EXPECT_EQ(u32_at(COUNT), 1u);
        bool whole = true;
        for (const SaveFile& f : k_game_save)
            whole = whole && op(guest::func_00133320, std::string(k_save_dir) + "/" + f.name, {TABLE}) == 0 &&
                    u32_at(TABLE + 4) == f.size;
        EXPECT_EQ(whole, k == 6);
        if (!whole) {
            run(guest::func_00132320, {0, 0});
            for (int attempt = 0; attempt < 2; ++attempt) {
                EXPECT_EQ(op(guest::func_00134230, k_save_dir, {0x8427}, &log), EXISTS);
                told += log;
            }
        }
        ASSERT_EQ(op(guest::func_00134F80, k_save_dir, {0}), 0u);
        for (const SaveFile& f : k_game_save) {
            if (op(guest::func_00133320, f.name, {0}) != 0) {
                EXPECT_EQ(op(guest::func_00134230, f.name, {0x8417}, &log), 0u);
                told += log;
            }
            const std::string bytes = save_bytes('b', f);
            memcpy(g_ram + BUFFER, bytes.data(), bytes.size());
            EXPECT_EQ(op(guest::func_001347F0, f.name, {BUFFER, 0, f.size}, &log), 0u);
            told += log;
        }
        std::string expected;
        for (int attempt = 0; !whole && attempt < 2; ++attempt)
            expected += "[mc         0] create /BESLES-90817ASTREON: cannot be made (it is there already)\n";
        const unsigned files_left = k < 1 ? 0 : k < 3 ? 1 : k < 5 ? 2 : 3;
        for (unsigned i = 0; i < 3; ++i) {
            if (i >= files_left)
                expected += "[mc         0] create " + std::string(k_game_save[i].name) + " (mode 8417)\n";
            expected += "[mc         0] write " + std::string(k_game_save[i].name) + ": " +
                        std::to_string(k_game_save[i].size) + " bytes at 0\n";
        }
        EXPECT_EQ(told, expected);

        // A third kvoran reads the save.
        memcard_reset();
        run(guest::func_00132320, {0, 0});
        for (const SaveFile& f : k_game_save) {
            EXPECT_EQ(op(guest::func_00133320, std::string(k_save_dir) + "/" + f.name, {TABLE}), 0u) << f.name;
            EXPECT_EQ(u32_at(TABLE + 4), f.size) << f.name;
            EXPECT_EQ(op(guest::func_001337D8, std::string(k_save_dir) + "/" + f.name, {BUFFER, 0, f.size}), 0u);
            EXPECT_EQ(std::string((const char*)g_ram + BUFFER, f.size), save_bytes('b', f)) << f.name;
        }
        EXPECT_EQ(card_entries(card, true), ".kvoran-lock 0, " + dir + ", " + dir + "/" + dir + " 3496, " + dir +
                                        "/icon.icn 1008, " + dir + "/icon.sys 964");
    }
}

TEST_F(MemcardTest, CardPathsMapInsideTheFolder) {
    const std::string f = card.string();
    struct Case {
        const char* path;
        std::string host;
    } cases[] = {
        {"/A/B/../C", f + "/A/C"}, {"A/./C", f + "/A/C"}, {"/A//C", f + "/A/C"}, {"/../../X", f + "/X"},
        {"/", f},                  {"", f},               {"Save File", f + "/Save File"},
    };
    for (const Case& c : cases) EXPECT_EQ(host_of(c.path), c.host) << c.path;

    fs::create_directories(card / "SAVE");
    put(BUFFER, std::string(40, 'x'));
    EXPECT_EQ(op(guest::func_00134F80, "/SAVE", {BUFFER}), 0u);
    EXPECT_STREQ((const char*)g_ram + BUFFER, "/SAVE");
    EXPECT_EQ(host_of("FILE"), f + "/SAVE/FILE");
    EXPECT_EQ(host_of("../OTHER"), f + "/OTHER");
    std::string log;
    EXPECT_EQ(op(guest::func_00134F80, "..", {BUFFER}, &log), 0u);
    EXPECT_STREQ((const char*)g_ram + BUFFER, "/");
    EXPECT_NE(log.find("chdir .. -> /\n"), std::string::npos) << log;
    EXPECT_EQ(host_of("FILE"), f + "/FILE");
    // A chdir to a file or a missing folder changes nothing.
    write_host(card / "PLAIN", "p");
    EXPECT_EQ(op(guest::func_00134F80, "/PLAIN", {0}), NO_ENTRY);
    EXPECT_EQ(op(guest::func_00134F80, "/NOPE", {0}), NO_ENTRY);
    EXPECT_EQ(host_of("FILE"), f + "/FILE");
}

TEST_F(MemcardTest, HostileNamesStayInsideTheFolder) {
    fs::create_directories(card / "SAVE");
    write_host(card / "SAVE" / "DATA", "keep");
    const std::string deep = [] {
        std::string s;
        for (int i = 0; i < 70; ++i) s += "/D";
        return s;
    }();
    const std::vector<std::string> names = {
        "../x", "../../x", "/../x", "..\\..\\x", "SAVE\\..\\..\\x", "C:\\x", "C:x", "x:stream", "SAVE/DATA:alt",
        "CON", "con.txt", "NUL", "Com1", "LPT9.log", "AUX  ", "CONIN$", "name.", "name ", "SAVE/..",
        std::string(64, 'A'), "/SAVE/" + std::string(200, 'B'), deep, std::string("bad\x01name"), ".kvoran-partial",
        "/SAVE/.kvoran-partial",
    };
    for (const std::string& n : names) {
        std::string host = host_of(n);
        if (host != "(refused)") {
            EXPECT_EQ(host.rfind(card.string(), 0), 0u) << n << " -> " << host;
            EXPECT_EQ(fs::weakly_canonical(host).string().rfind(fs::canonical(card).string(), 0), 0u) << n;
        }
        // Every operation on it either refuses or works inside the folder.
        op(guest::func_00134230, n, {0});
        op(guest::func_00134230, n + "dir", {0x20});
        put(BUFFER, "hostile");
        op(guest::func_001347F0, n, {BUFFER, 0, 7});
        op(guest::func_00134D10, n);
        put(PATH_B, "renamed");
        run(guest::func_00135690, {0, PATH_A, PATH_B});
        op(guest::func_00134F80, n, {0});
        op(guest::func_00135108, n, {0, 10, 0, 0});
    }
    // Rename targets are one name, never a path.
    for (const std::string& target : std::vector<std::string>{"../OUT", "/OUT", "SUB/OUT", "..", ".", "", "x\\..\\..\\OUT", "C:OUT", "CON", "PRN.txt",
                                      std::string(64, 'N')}) {
        put(PATH_A, "/SAVE/DATA");
        put(PATH_B, target);
        EXPECT_EQ(run(guest::func_00135690, {0, PATH_A, PATH_B}), NO_ENTRY) << target;
    }
    EXPECT_EQ(read_host(card / "SAVE" / "DATA"), "keep");
    // Nothing was made beside the card folder.
    std::set<std::string> beside;
    for (const auto& e : fs::directory_iterator(root)) beside.insert(e.path().filename().string());
    EXPECT_EQ(beside, std::set<std::string>({"card"}));
    // And the card is intact: the root still exists, with SAVE in it.
    EXPECT_TRUE(fs::is_directory(card / "SAVE"));
}

TEST_F(MemcardTest, OperationTable) {
    std::string log;
    // Information: the socket is counted, and logged on its first use only.
    EXPECT_EQ(run(guest::func_00132320, {3, BUFFER}, &log), 0u);
    EXPECT_NE(log.find("socket 3 used\n"), std::string::npos) << log;
    EXPECT_EQ(u32_at(BUFFER), 2u);
    EXPECT_EQ(u32_at(BUFFER + 4), 1u);
    EXPECT_EQ(u32_at(BUFFER + 8), 7000u);
    EXPECT_EQ(run(guest::func_00132320, {3, 0}, &log), 0u);
    EXPECT_EQ(log.find("socket"), std::string::npos);
    EXPECT_EQ(run(guest::func_00132320, {16, 0}, &log), 0u);
    EXPECT_EQ(log.find("socket"), std::string::npos);
    EXPECT_EQ(run(guest::func_001326B0, {}), 0u);
    EXPECT_EQ(run(guest::func_00132FA8, {}), 0u);
    EXPECT_EQ(run(guest::func_00135578, {0, PATH_A, 0x8427}), 0u);

    // Create: folders with mode bit 0x20, files otherwise, never over an existing entry (the card's
    // own code for it, the host's EEXIST in its low bits), nor at the card's root; each refusal
    // says why.
    EXPECT_EQ(op(guest::func_00134230, "/SAVE", {0x8427}, &log), 0u);
    EXPECT_NE(log.find("create /SAVE (mode 8427)\n"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_directory(card / "SAVE"));
    EXPECT_EQ(op(guest::func_00134230, "/SAVE/FILE", {0x8417}), 0u);
    EXPECT_EQ(fs::file_size(card / "SAVE" / "FILE"), 0u);
    write_host(card / "SAVE" / "FILE", std::string(40, 'f'));
    EXPECT_EQ(op(guest::func_00134230, "/SAVE/FILE", {0x8417}, &log), EXISTS);
    EXPECT_EQ(log, "[mc         0] create /SAVE/FILE: cannot be made (it is there already)\n");
    EXPECT_EQ(fs::file_size(card / "SAVE" / "FILE"), 40u);
    EXPECT_EQ(op(guest::func_00134230, "/SAVE", {0x8427}, &log), EXISTS);
    EXPECT_EQ(log, "[mc         0] create /SAVE: cannot be made (it is there already)\n");
    EXPECT_EQ(op(guest::func_00134230, "/NOPE/FILE", {0}, &log), NO_ENTRY);
    EXPECT_EQ(log, "[mc         0] create /NOPE/FILE: cannot be made (No such file or directory)\n");
    EXPECT_EQ(op(guest::func_00134230, "/", {0x8427}, &log), NO_ENTRY);
    EXPECT_EQ(log, "[mc         0] create /: cannot be made (it is the card's root)\n");

    // Read: past the end of the file reads zeros.
    memset(g_ram + BUFFER, 0xEE, 200);
    EXPECT_EQ(op(guest::func_001337D8, "/SAVE/FILE", {BUFFER, 0, 100}, &log), 0u);
    EXPECT_NE(log.find("read /SAVE/FILE: 100 bytes at 0\n"), std::string::npos) << log;
    EXPECT_EQ(std::string((const char*)g_ram + BUFFER, 40), std::string(40, 'f'));
    EXPECT_EQ(std::string((const char*)g_ram + BUFFER + 40, 60), std::string(60, '\0'));
    EXPECT_EQ(g_ram[BUFFER + 100], 0xEE);
    EXPECT_EQ(op(guest::func_001337D8, "/SAVE/FILE", {BUFFER, 1000, 4}), 0u);
    EXPECT_EQ(u32_at(BUFFER), 0u);
    EXPECT_EQ(op(guest::func_001337D8, "/SAVE/NONE", {BUFFER, 0, 4}, &log), NO_ENTRY);
    EXPECT_NE(log.find("read /SAVE/NONE: no such file\n"), std::string::npos) << log;
    EXPECT_EQ(op(guest::func_001337D8, "/SAVE", {BUFFER, 0, 4}), NO_ENTRY);  // a folder is no file

    // Write: into the middle, past the end (the gap reads as zeros), never creating a file.
    memcpy(g_ram + BUFFER, "WXYZ", 4);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 10, 4}, &log), 0u);
    EXPECT_NE(log.find("write /SAVE/FILE: 4 bytes at 10\n"), std::string::npos) << log;
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), std::string(10, 'f') + "WXYZ" + std::string(26, 'f'));
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 50, 2}), 0u);
    EXPECT_EQ(read_host(card / "SAVE" / "FILE").substr(38), std::string("ff") + std::string(10, '\0') + "WX");
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 20, 0}, &log), 0u);
    EXPECT_NE(log.find("write /SAVE/FILE: 0 bytes at 20\n"), std::string::npos) << log;
    EXPECT_EQ(fs::file_size(card / "SAVE" / "FILE"), 52u);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/NEW", {BUFFER, 0, 4}, &log), NO_ENTRY);
    EXPECT_NE(log.find("write /SAVE/NEW: no such file\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(card / "SAVE" / "NEW"));

    // Look up.
    memset(g_ram + TABLE, 0xEE, 512);
    EXPECT_EQ(op(guest::func_00133320, "/SAVE/FILE", {TABLE}, &log), 0u);
    EXPECT_NE(log.find("look up /SAVE/FILE: found\n"), std::string::npos) << log;
    EXPECT_EQ(g_ram[TABLE] | g_ram[TABLE + 1] << 8, 0x8497);
    EXPECT_EQ(u32_at(TABLE + 4), 52u);
    EXPECT_STREQ((const char*)g_ram + TABLE + 64, "FILE");
    EXPECT_EQ(g_ram[TABLE + 511], 0);  // cleared
    u16 year = (u16)(g_ram[TABLE + 30] | g_ram[TABLE + 31] << 8);
    EXPECT_GE(year, 2020);
    EXPECT_GE(g_ram[TABLE + 29], 1);
    EXPECT_LE(g_ram[TABLE + 29], 12);
    EXPECT_EQ(g_ram[TABLE + 24], 0);
    write_host(card / "SAVE" / "OTHER", "o");
    EXPECT_EQ(op(guest::func_00133320, "/SAVE", {TABLE}), 0u);
    EXPECT_EQ(g_ram[TABLE] | g_ram[TABLE + 1] << 8, 0x8427);
    EXPECT_EQ(u32_at(TABLE + 4), 4u);  // two entries, plus 2
    memset(g_ram + TABLE, 0xEE, 512);
    EXPECT_EQ(op(guest::func_00133320, "/SAVE/FILE", {0}), 0u);
    EXPECT_EQ(g_ram[TABLE], 0xEE);
    EXPECT_EQ(op(guest::func_00133320, "/SAVE/NONE", {TABLE}, &log), NO_ENTRY);
    EXPECT_NE(log.find("look up /SAVE/NONE: no such file\n"), std::string::npos) << log;
    EXPECT_EQ(g_ram[TABLE], 0xEE);

    // Rename inside the folder; never over an existing entry.
    put(PATH_B, "NEW");
    EXPECT_EQ(op(guest::func_00135690, "/SAVE/OTHER", {PATH_B}), 0u);
    EXPECT_EQ(read_host(card / "SAVE" / "NEW"), "o");
    put(PATH_B, "FILE");
    EXPECT_EQ(op(guest::func_00135690, "/SAVE/NEW", {PATH_B}), NO_ENTRY);
    EXPECT_EQ(read_host(card / "SAVE" / "NEW"), "o");
    put(PATH_B, "X");
    EXPECT_EQ(op(guest::func_00135690, "/SAVE/GONE", {PATH_B}), NO_ENTRY);

    // Delete.
    EXPECT_EQ(op(guest::func_00134D10, "/SAVE/NEW", {}, &log), 0u);
    EXPECT_NE(log.find("delete /SAVE/NEW\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(card / "SAVE" / "NEW"));
    EXPECT_EQ(op(guest::func_00134D10, "/SAVE/NEW", {}, &log), NO_ENTRY);
    EXPECT_EQ(log, "");
    EXPECT_EQ(op(guest::func_00134D10, "/", {}), NO_ENTRY);
    EXPECT_TRUE(fs::is_directory(card));
}

// A save file's name that holds something else: the look-up finds it, and a read or a write of it
// says what it is (a folder, the card's root among them, or no regular file) rather than that it is
// missing, and leaves it as it is.
TEST_F(MemcardTest, AReadOrWriteOfAFolderSaysItIsOne) {
    fs::create_directories(card / "SAVE" / "DATA");
    ASSERT_EQ(mkfifo((card / "SAVE" / "PIPE").c_str(), 0600), 0);
    std::string log;
    EXPECT_EQ(run(guest::func_00132320, {0, 0}, &log), 0u);  // the card is set up
    const struct {
        const char* path;
        const char* what;
    } cases[] = {{"/SAVE/DATA", "a folder, not a file"}, {"/SAVE", "a folder, not a file"},
                 {"/", "a folder, not a file"},          {"SAVE/../SAVE/DATA", "a folder, not a file"},
                 {"/SAVE/PIPE", "not a regular file"},   {"/SAVE/NONE", "no such file"}};
    for (const auto& c : cases) {
        const std::string path = c.path;
        const bool there = strcmp(c.what, "no such file") != 0;
        EXPECT_EQ(op(guest::func_00133320, path, {TABLE}, &log), there ? 0u : NO_ENTRY) << path;
        EXPECT_EQ(log, "[mc         0] look up " + path + (there ? ": found\n" : ": no such file\n"));
        for (const char* word : {"read", "write"}) {
            GuestFunction entry = strcmp(word, "read") == 0 ? guest::func_001337D8 : guest::func_001347F0;
            EXPECT_EQ(op(entry, path, {BUFFER, 0, 4}, &log), NO_ENTRY) << word << " " << path;
            EXPECT_EQ(log, "[mc         0] " + std::string(word) + " " + path + ": " + c.what + "\n");
        }
    }
    EXPECT_TRUE(fs::is_directory(card / "SAVE" / "DATA"));
    EXPECT_TRUE(fs::is_fifo(card / "SAVE" / "PIPE"));
    EXPECT_FALSE(fs::exists(card / "SAVE" / "NONE"));
}

TEST_F(MemcardTest, Listing) {
    fs::create_directories(card / "SAVE1");
    fs::create_directories(card / "SAVE2");
    write_host(card / "SAVE1" / "A", "aaaa");
    write_host(card / "OTHER", "zz");
    std::vector<std::string> order;  // the host's order of the matches
    for (const auto& e : fs::directory_iterator(card))
        if (e.path().filename().string().rfind("SAVE", 0) == 0) order.push_back(e.path().filename().string());
    ASSERT_EQ(order.size(), 2u);

    std::string log;
    memset(g_ram + TABLE, 0xEE, 56 * 3);
    u32 c = 0xEEEEEEEE;
    memcpy(g_ram + COUNT, &c, 4);
    EXPECT_EQ(op(guest::func_00135108, "/SAVE*", {1, 10, TABLE, COUNT}, &log), 0u);
    EXPECT_NE(log.find("list /SAVE*: 1\n"), std::string::npos) << log;
    EXPECT_EQ(u32_at(COUNT), 1u);
    EXPECT_STREQ((const char*)g_ram + TABLE + 24, order[1].c_str());
    EXPECT_EQ(g_ram[TABLE + 20] | g_ram[TABLE + 21] << 8, 0x8427);
    EXPECT_EQ(g_ram[TABLE + 22] | g_ram[TABLE + 23] << 8, 0);
    EXPECT_EQ(u32_at(TABLE + 16), order[1] == "SAVE1" ? 3u : 2u);
    EXPECT_EQ(g_ram[TABLE + 56], 0xEE);  // one entry only

    // Everything but "." and ".."; most entries bound the walk; no table still counts.
    EXPECT_EQ(op(guest::func_00135108, "/*", {0, 10, 0, COUNT}), 0u);
    EXPECT_EQ(u32_at(COUNT), 3u);
    EXPECT_EQ(op(guest::func_00135108, "*", {0, 2, 0, COUNT}), 0u);
    EXPECT_EQ(u32_at(COUNT), 2u);
    EXPECT_EQ(op(guest::func_00135108, "/SAVE1/?", {0, 10, TABLE, COUNT}), 0u);
    EXPECT_EQ(u32_at(COUNT), 1u);
    EXPECT_EQ(u32_at(TABLE + 16), 4u);
    EXPECT_EQ(g_ram[TABLE + 20] | g_ram[TABLE + 21] << 8, 0x8497);
    EXPECT_STREQ((const char*)g_ram + TABLE + 24, "A");

    EXPECT_EQ(op(guest::func_00135108, "/NONE/*", {0, 10, TABLE, COUNT}, &log), NO_ENTRY);
    EXPECT_EQ(u32_at(COUNT), 0u);
    EXPECT_NE(log.find("list /NONE/*: no directory\n"), std::string::npos) << log;
    memcpy(g_ram + COUNT, &c, 4);
    EXPECT_EQ(op(guest::func_00135108, "/" + std::string(250, '*'), {0, 10, TABLE, COUNT}), NO_ENTRY);
    EXPECT_EQ(u32_at(COUNT), c);  // nothing written
}

TEST_F(MemcardTest, WritesAreWholeOrNotAtAll) {
    fs::create_directories(card / "SAVE");
    const std::string old = "old save data";
    write_host(card / "SAVE" / "FILE", old);
    memcpy(g_ram + BUFFER, "NEW!", 4);
    std::string log;
    // A buffer outside guest memory, or a write far past what a card holds, fails cleanly.
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {0x01FFFFF0, 0, 0x20}, &log), NO_ENTRY);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {0x10000000, 0, 4}), NO_ENTRY);
    EXPECT_EQ(op(guest::func_001337D8, "/SAVE/FILE", {0x01FFFFF0, 0, 0x20}), NO_ENTRY);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0xFFFFFF00u, 4}), NO_ENTRY);
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), old);
    // A good write leaves no partial file, and the listing never shows one.
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}), 0u);
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "NEW!");
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"FILE"}));
    write_host(card / "SAVE" / ".kvoran-partial", "left by a crash");
    write_host(card / "SAVE" / ".kvoran-partial-77-3", "left by a crash");
    EXPECT_EQ(op(guest::func_00135108, "/SAVE/*", {0, 10, 0, COUNT}), 0u);
    EXPECT_EQ(u32_at(COUNT), 1u);
    EXPECT_EQ(op(guest::func_00133320, "/SAVE", {TABLE}), 0u);
    EXPECT_EQ(u32_at(TABLE + 4), 3u);
    EXPECT_EQ(op(guest::func_00134230, "/SAVE/.kvoran-partial-1-1", {0}), NO_ENTRY);
    EXPECT_EQ(op(guest::func_00133320, "/.kvoran-lock", {TABLE}), NO_ENTRY);
}

// Links in the card folder: the port's own temporary file, or an entry of the card, made a link
// out of it, is never written or made through; links that stay inside work as their targets.
TEST_F(MemcardTest, LinksNeverLeadOutOfTheFolder) {
    fs::create_directories(card / "SAVE");
    fs::create_directories(root / "outside");
    write_host(card / "SAVE" / "FILE", "old save data");
    write_host(root / "victim", "not the card's");
    write_host(root / "secret", "private");
    fs::create_symlink(root / "victim", card / "SAVE" / ".kvoran-partial");
    fs::create_symlink(root / "outside" / "made", card / "SAVE" / "NEW");   // dangling, outside
    fs::create_symlink("../../secret", card / "SAVE" / "LEAK");             // relative, outside
    fs::create_symlink(root / "outside", card / "DIR");                     // a folder outside
    fs::create_symlink("LOOP", card / "LOOP");
    fs::create_symlink("SAVE", card / "ALIAS");                             // stays inside

    // The save is written beside the file through a fresh temporary, and stays a plain file.
    memcpy(g_ram + BUFFER, "NEW!", 4);
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/FILE", {BUFFER, 0, 4}), 0u);
    EXPECT_EQ(read_host(root / "victim"), "not the card's");
    EXPECT_FALSE(fs::is_symlink(card / "SAVE" / "FILE"));
    EXPECT_EQ(read_host(card / "SAVE" / "FILE"), "NEW!");  // a write from the start is the whole file

    struct Case {
        const char* what;
        GuestFunction entry;
        const char* path;
        std::vector<u32> more;
    } cases[] = {
        {"create through a dangling link", guest::func_00134230, "/SAVE/NEW", {0}},
        {"create a folder through it", guest::func_00134230, "/SAVE/NEW", {0x20}},
        {"create inside a linked folder", guest::func_00134230, "/DIR/FILE", {0}},
        {"read through a link", guest::func_001337D8, "/SAVE/LEAK", {BUFFER, 0, 7}},
        {"write through a link", guest::func_001347F0, "/SAVE/LEAK", {BUFFER, 0, 4}},
        {"look up a link", guest::func_00133320, "/SAVE/LEAK", {TABLE}},
        {"change into a linked folder", guest::func_00134F80, "/DIR", {0}},
        {"list a linked folder", guest::func_00135108, "/DIR/*", {0, 10, 0, COUNT}},
        {"a loop of links", guest::func_00134230, "/LOOP", {0}},
    };
    for (const Case& c : cases) {
        std::string log;
        EXPECT_EQ(op(c.entry, c.path, c.more, &log), NO_ENTRY) << c.what;
        EXPECT_NE(log.find(std::string(c.path) + ": a link leading out of the memory card folder, not used\n"),
                  std::string::npos)
            << c.what << ": " << log;
    }
    EXPECT_EQ(host_of("/SAVE/NEW"), "(refused)");
    EXPECT_FALSE(fs::exists(root / "outside" / "made"));
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    EXPECT_EQ(read_host(root / "secret"), "private");
    EXPECT_NE(std::string((const char*)g_ram + BUFFER, 7), "private");

    // The listing and the folder sizes do not show them; the link inside the card works.
    EXPECT_EQ(op(guest::func_00135108, "/SAVE/*", {0, 10, 0, COUNT}), 0u);
    EXPECT_EQ(u32_at(COUNT), 1u);  // FILE
    EXPECT_EQ(op(guest::func_00133320, "/SAVE", {TABLE}), 0u);
    EXPECT_EQ(u32_at(TABLE + 4), 3u);
    EXPECT_EQ(op(guest::func_001337D8, "/ALIAS/FILE", {BUFFER, 0, 4}), 0u);
    EXPECT_EQ(std::string((const char*)g_ram + BUFFER, 4), "NEW!");
}

// A host file larger than a card holds is refused with a reason rather than copied on each save,
// where the write would keep a part of it; a write from its start, which keeps none, makes it the
// file the game wrote.
TEST_F(MemcardTest, AFileLargerThanACardIsNotCopiedAndAWriteFromItsStartMendsIt) {
    fs::create_directories(card / "SAVE");
    write_host(card / "SAVE" / "BIG", "start");
    const uintmax_t big = (16u << 20) + 1;
    fs::resize_file(card / "SAVE" / "BIG", big);  // sparse: nothing is really written
    memcpy(g_ram + BUFFER, "NEW!", 4);
    std::string log;
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/BIG", {BUFFER, 8, 4}, &log), NO_ENTRY);
    EXPECT_NE(log.find("write /SAVE/BIG: the file holds 16777217 bytes, more than a card can: not written\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(fs::file_size(card / "SAVE" / "BIG"), big);
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"BIG"}));
    // Reading it still works: a read copies only what was asked.
    EXPECT_EQ(op(guest::func_001337D8, "/SAVE/BIG", {BUFFER, 0, 5}), 0u);
    EXPECT_EQ(std::string((const char*)g_ram + BUFFER, 5), "start");
    memcpy(g_ram + BUFFER, "NEW!", 4);
    log.clear();
    EXPECT_EQ(op(guest::func_001347F0, "/SAVE/BIG", {BUFFER, 0, 4}, &log), 0u);
    EXPECT_NE(log.find("write /SAVE/BIG: the file held 16777217 bytes: a write from its start is the whole file, which now ends at 4\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(read_host(card / "SAVE" / "BIG"), "NEW!");
    EXPECT_EQ(names_in(card / "SAVE"), std::set<std::string>({"BIG"}));
}

u32 g_signalled = 0xFFFFFFFF;
u64 g_signal_a0;
void fake_signal_sema(GuestContext* ctx, u32) {
    g_signal_a0 = ctx->gpr[A0].lo;
    ++g_signalled;
    ctx->gpr[V0].lo = 7;
}

TEST_F(MemcardTest, RequestHandOverLogsAndSignals) {
    g_release_addresses = g_release_address_rows[0];
    const u32 block = g_release_addresses.memcard_request_block;
    h.add(g_release_addresses.signal_sema_fn, fake_signal_sema, "signal_sema");
    u32 sema = 0xFFFFFFFE;  // a negative id travels sign-extended
    memcpy(g_ram + (g_release_addresses.memcard_done_sema & 0x1FFFFFF), &sema, 4);
    const u32 words[4] = {0x11, 0x22223333, 0, 0xFFFFFFFF};
    memcpy(g_ram + block + 12, words, 16);
    memset(g_ram + block + 1052, 'p', 200);  // no terminator within 128 bytes
    put(block + 1052, "/SAVE/FILE");

    struct Case {
        u32 request;
        const char* shown;
    } cases[] = {{5, "/SAVE/FILE"}, {2, ""}, {3, ""}, {4, ""}, {100, "/SAVE/FILE"}};
    for (const Case& c : cases) {
        memcpy(g_ram + block + 4, &c.request, 4);
        g_signalled = 0;
        std::string log;
        ::testing::internal::CaptureStderr();
        memcard_request_done(&h.ctx);
        log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("request " + std::to_string(c.request) + " (" + c.shown + ") args 00000011 22223333 00000000 FFFFFFFF\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(g_signalled, 1u);
        EXPECT_EQ(g_signal_a0, 0xFFFFFFFFFFFFFFFEull);
        EXPECT_EQ(h.ctx.gpr[V0].lo, 7u);
    }
    // A path that fills the field is cut at 127 characters.
    memset(g_ram + block + 1052, 'p', 200);
    ::testing::internal::CaptureStderr();
    memcard_request_done(&h.ctx);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("(" + std::string(127, 'p') + ")"), std::string::npos) << log;
}

}  // namespace
