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

TEST_F(ElfTest, MalformedFilesAreRefused) {
    auto good = fixtures::build_elf(0x100000, {{1, 0x100000, {1, 2, 3, 4}, 0}});
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 40)});
    auto bad_magic = good;
    bad_magic[1] = 'X';
    cases.push_back({"wrong magic", bad_magic});
    cases.push_back({"segment past 32 MiB", fixtures::build_elf(0, {{1, 0x1FFFFF0, {1}, 0x20}})});
    cases.push_back({"file size past 32 MiB", fixtures::build_elf(0, {{1, 0x1FFFFFF, {1, 2}, 1}})});
    cases.push_back({"wrapping address", fixtures::build_elf(0, {{1, 0xFFFFFFF0u, {1}, 0x20}})});
    auto beyond = good;
    uint32_t huge = 0x7FFFFFF0;
    memcpy(&beyond[52 + 4], &huge, 4);  // p_offset beyond the file
    cases.push_back({"offset beyond the file", beyond});
    auto no_table = good;
    uint32_t far = 0x10000000;
    memcpy(&no_table[28], &far, 4);  // e_phoff: not one program header can be read
    cases.push_back({"unreadable program header table", no_table});
    auto truncated_data = good;
    truncated_data.resize(truncated_data.size() - 2);
    cases.push_back({"truncated segment data", truncated_data});
    for (const Case& c : cases) {
        u32 entry = 0xAAAAAAAA;
        EXPECT_EQ(load_elf(write_temp(c.data).c_str(), &entry), -1) << c.what;
        EXPECT_EQ(entry, 0xAAAAAAAAu) << c.what;
    }
    u32 entry;
    EXPECT_EQ(load_elf("/nonexistent/kvoran.elf", &entry), -1);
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
        {"84 bytes, 65,535 entries of 0 bytes", with(clearing, 0, 0xFFFF), "program header entries of 0 bytes, not 32"},
        {"entries of 16 bytes", with(two, 16, 2), "program header entries of 16 bytes, not 32"},
        {"entries of 64 bytes", with(two, 64, 1), "program header entries of 64 bytes, not 32"},
        {"a third entry past the end", with(two, 32, 3), "the program header table (3 entries at 52) runs past the end"},
        {"65,535 entries of 32 bytes", with(clearing, 32, 0xFFFF), "runs past the end of the file: not loaded"},
    };
    ASSERT_EQ(cases[0].data.size(), 84u);
    for (const Case& c : cases) {
        g_ram[0x100000] = 0xCC;
        g_ram[0x200000] = 0xCC;
        u32 entry = 0xAAAAAAAA;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(load_elf(write_temp(c.data).c_str(), &entry), -1) << c.what;
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << ": " << log;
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
