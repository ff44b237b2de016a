#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "runtime/memory.h"
#include "tests/fixtures/elf_builder.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/support/guest_harness.h"

namespace {

using fixtures::ElfSegment;

std::string write_temp(const std::vector<uint8_t>& data) {
    static int n;
    std::string path = ::testing::TempDir() + "kvoran_elf_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".elf";
    EXPECT_TRUE(fixtures::write_file(path, data));
    return path;
}

class ElfTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

TEST_F(ElfTest, LoadsSegmentsZeroesBssAndGivesTheEntry) {
    memset(g_ram + 0x100000, 0xCC, 0x100);
    auto elf = fixtures::build_elf(0x00100008, {{1, 0x100000, {1, 2, 3, 4}, 0x40}, {4, 0x300000, {9, 9}, 0}});
    u32 entry = 0;
    ASSERT_EQ(load_elf(write_temp(elf).c_str(), &entry), 0);
    EXPECT_EQ(entry, 0x00100008u);
    EXPECT_EQ(g_ram[0x100003], 4);
    EXPECT_EQ(g_ram[0x100004], 0);   // zeroed up to p_memsz
    EXPECT_EQ(g_ram[0x10003F], 0);
    EXPECT_EQ(g_ram[0x100040], 0xCC);  // beyond p_memsz untouched
    EXPECT_EQ(g_ram[0x300000], 0);     // not a loadable segment
}

// Every refusal names its reason: the system's error, or which header field or segment.
TEST_F(ElfTest, MalformedFilesAreRefusedWithTheirReason) {
    auto good = fixtures::build_elf(0x100000, {{1, 0x100000, {1, 2, 3, 4}, 0}});
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "the file is empty"});
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 40),
                     "the file is cut short: 40 bytes, less than the 52-byte ELF header"});
    auto bad_magic = good;
    bad_magic[1] = 'X';
    cases.push_back({"wrong magic", bad_magic, "no ELF magic (its first bytes are 7F 58 4C 46, not 7F 45 4C 46)"});
    cases.push_back({"segment past 32 MiB", fixtures::build_elf(0, {{1, 0x1FFFFF0, {1}, 0x20}}),
                     "segment 0 (at 01FFFFF0, 32 bytes in memory, 1 in the file) runs past the 32 MiB of guest memory"});
    cases.push_back({"file size past 32 MiB", fixtures::build_elf(0, {{1, 0x1FFFFFF, {1, 2}, 1}}),
                     "segment 0 (at 01FFFFFF, 1 bytes in memory, 2 in the file) runs past the 32 MiB"});
    cases.push_back({"wrapping address", fixtures::build_elf(0, {{1, 0xFFFFFFF0u, {1}, 0x20}}),
                     "segment 0 (at FFFFFFF0, 32 bytes in memory, 1 in the file) runs past"});
    cases.push_back({"second segment past 32 MiB",
                     fixtures::build_elf(0, {{1, 0x100000, {1}, 0}, {4, 0, {}, 0}, {1, 0x2000000, {1}, 0}}),
                     "segment 2 (at 02000000, 1 bytes in memory, 1 in the file) runs past"});
    auto beyond = good;
    uint32_t huge = 0x7FFFFFF0;
    memcpy(&beyond[52 + 4], &huge, 4);  // p_offset beyond the file
    cases.push_back({"offset beyond the file", beyond,
                     "the file is cut short: segment 0's 4 bytes at offset 2147483632 run past its end (88 bytes)"});
    auto no_table = good;
    uint32_t far = 0x10000000;
    memcpy(&no_table[28], &far, 4);  // e_phoff: not one program header can be read
    cases.push_back({"unreadable program header table", no_table,
                     "the file is cut short: the program header table (1 entries at 268435456, e_phnum and e_phoff) runs "
                     "past its end"});
    auto truncated_data = good;
    truncated_data.resize(truncated_data.size() - 2);
    cases.push_back({"truncated segment data", truncated_data,
                     "the file is cut short: segment 0's 4 bytes at offset 84 run past its end (86 bytes)"});
    for (const Case& c : cases) {
        u32 entry = 0xAAAAAAAA;
        char why[200] = "unchanged";
        EXPECT_EQ(load_elf(write_temp(c.data).c_str(), &entry, why, sizeof why), -1) << c.what;
        EXPECT_EQ(std::string(why).rfind(c.reason, 0), 0u) << c.what << ": " << why;
        EXPECT_EQ(entry, 0xAAAAAAAAu) << c.what;
    }
    u32 entry;
    char why[200];
    EXPECT_EQ(load_elf("/nonexistent/kvoran.elf", &entry, why, sizeof why), -1);
    EXPECT_STREQ(why, "No such file or directory");
    EXPECT_EQ(load_elf(::testing::TempDir().c_str(), &entry, why, sizeof why), -1);  // a folder
    EXPECT_STREQ(why, "not a regular file");
    // Without a place for the reason, the result is the same.
    EXPECT_EQ(load_elf("/nonexistent/kvoran.elf", &entry), -1);
}

// 65,535 loadable segments of 32 MiB each, every one valid alone: cleared one after another
// they took minutes. Together they ask more than guest memory holds, so the table is refused
// before any segment is touched; many segments that together fit load as before.
TEST_F(ElfTest, SegmentsThatTogetherOverflowGuestMemoryAreRefusedBeforeLoading) {
    const auto many = fixtures::many_segment_elf(65535, 0x2000000);
    ASSERT_EQ(many.size(), 52u + 65535u * 32u);
    g_ram[0x100000] = 0xCC;
    u32 entry = 0xAAAAAAAA;
    char why[200];
    EXPECT_EQ(load_elf(write_temp(many).c_str(), &entry, why, sizeof why), -1);
    EXPECT_STREQ(why, "its loadable segments need more than the 32 MiB of guest memory (2 segments, 67108864 bytes by "
                      "segment 1)");
    EXPECT_EQ(g_ram[0x100000], 0xCC);
    EXPECT_EQ(entry, 0xAAAAAAAAu);
    // Segments past the first that overflow, after some that were fine.
    const auto late = fixtures::build_elf(0, {{1, 0x100000, {7}, 0x1000000}, {1, 0x1100000, {}, 0xF00000},
                                              {1, 0x0, {}, 0x100001}});
    EXPECT_EQ(load_elf(write_temp(late).c_str(), &entry, why, sizeof why), -1);
    EXPECT_STREQ(why, "its loadable segments need more than the 32 MiB of guest memory (3 segments, 33554433 bytes by "
                      "segment 2)");
    EXPECT_EQ(g_ram[0x100000], 0xCC);

    // 1,024 segments of 32 KiB side by side, and 64,511 empty ones: all of it loads.
    std::vector<ElfSegment> fitting;
    for (u32 i = 0; i < 1024; ++i) fitting.push_back({1, i * 0x8000, {(uint8_t)i, 9}, 0x8000});
    fitting.resize(65535, ElfSegment{1, 0x100, {}, 0});
    g_ram[0x1FFFFFF] = 0xCC;
    ASSERT_EQ(load_elf(write_temp(fixtures::build_elf(0x100000, fitting)).c_str(), &entry, why, sizeof why), 0) << why;
    EXPECT_EQ(entry, 0x100000u);
    EXPECT_EQ(g_ram[0x8000 * 1023], 0xFF);
    EXPECT_EQ(g_ram[0x8000 * 1023 + 1], 9);
    EXPECT_EQ(g_ram[0x100000], 0x20);       // segment 32's first byte
    EXPECT_EQ(g_ram[0x1FFFFFF], 0);         // cleared by the last segment
}

// A program header table that the file does not hold, or whose entries are not 32 bytes, is
// refused before any segment is loaded: nothing in guest memory changes.
TEST_F(ElfTest, ABadProgramHeaderTableIsRefusedBeforeLoading) {
    auto with = [](std::vector<uint8_t> elf, uint16_t entry_size, uint16_t entries) {
        memcpy(&elf[42], &entry_size, 2);
        memcpy(&elf[44], &entries, 2);
        return elf;
    };
    // One segment clearing all of main memory, as a crafted file would.
    const auto clearing = fixtures::build_elf(0x100000, {{1, 0, {}, 0x2000000}});
    const auto two = fixtures::build_elf(0x100000, {{1, 0x100000, {5}, 0}, {1, 0x200000, {6}, 0}});
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* log;
    } cases[] = {
        {"84 bytes, 65,535 entries of 0 bytes", with(clearing, 0, 0xFFFF), "program header entries of 0 bytes (e_phentsize), not 32"},
        {"entries of 16 bytes", with(two, 16, 2), "program header entries of 16 bytes (e_phentsize), not 32"},
        {"entries of 64 bytes", with(two, 64, 1), "program header entries of 64 bytes (e_phentsize), not 32"},
        {"a third entry past the end", with(two, 32, 3), "the program header table (3 entries at 52, e_phnum and e_phoff) runs past its end"},
        {"65,535 entries of 32 bytes", with(clearing, 32, 0xFFFF), "the file is cut short: the program header table (65535 entries"},
    };
    ASSERT_EQ(cases[0].data.size(), 84u);
    for (const Case& c : cases) {
        g_ram[0x100000] = 0xCC;
        g_ram[0x200000] = 0xCC;
        u32 entry = 0xAAAAAAAA;
        char why[200] = "";
        EXPECT_EQ(load_elf(write_temp(c.data).c_str(), &entry, why, sizeof why), -1) << c.what;
        EXPECT_NE(std::string(why).find(c.log), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(entry, 0xAAAAAAAAu) << c.what;
        EXPECT_EQ(g_ram[0x100000], 0xCC) << c.what;
        EXPECT_EQ(g_ram[0x200000], 0xCC) << c.what;
    }
    // No program header at all loads nothing, whatever the entry size says.
    u32 entry = 0;
    EXPECT_EQ(load_elf(write_temp(with(two, 0, 0)).c_str(), &entry), 0);
    EXPECT_EQ(g_ram[0x100000], 0xCC);
}

}  // namespace
