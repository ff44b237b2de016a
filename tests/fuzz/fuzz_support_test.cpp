// What the fuzz targets share: their scratch files in the temporary folder that TMPDIR names, and
// the ELF corpus's seeds, among them tables of many segments that each clear all of memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/memory.h"

namespace {

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FuzzSupport, ScratchFilesGoWhereTmpdirSays) {
    const std::string tmp = getenv("TMPDIR");  // the test's own folder
    const uint8_t data[] = {1, 2, 3, 0, 5};
    const char* path = fuzz_input_file(data, sizeof data);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path).rfind(tmp + "/kvoran-fuzz-", 0), 0u) << path;
    EXPECT_EQ(read_file(path), std::vector<uint8_t>(data, data + sizeof data));
    std::remove(path);
    EXPECT_EQ(fuzz_temp_path("card"), tmp + "/card");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(fuzz_temp_path("card"), "/tmp/card");
    unsetenv("TMPDIR");
    EXPECT_EQ(fuzz_temp_path("card"), "/tmp/card");
    setenv("TMPDIR", tmp.c_str(), 1);
}

// The loader must see tables of 65,535 segments of 32 MiB, and the fuzzer's first inputs are at
// most 4 KiB long: a seed of each kind, both refused before any segment is cleared.
TEST(FuzzSeeds, TheElfCorpusHoldsManySegmentTables) {
    const std::string folder = std::string(getenv("TMPDIR")) + "/elf_corpus";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(system((std::string("'") + KVORAN_FUZZ_SEEDS_BIN + "' elf '" + folder + "'").c_str()), 0);
    ASSERT_EQ(alloc_guest_ram(), 0);
    bool small = false, whole = false;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::vector<uint8_t> elf = read_file(e.path().string());
        ASSERT_GE(elf.size(), 52u) << e.path();
        uint16_t segments;
        memcpy(&segments, &elf[44], 2);
        if (segments < 100) continue;
        u32 entry;
        char why[200] = "";
        EXPECT_EQ(load_elf(e.path().c_str(), &entry, why, sizeof why), -1) << e.path();
        EXPECT_NE(std::string(why).find("need more than the 32 MiB of guest memory"), std::string::npos) << why;
        small |= elf.size() <= 4096;
        whole |= segments == 65535;
    }
    EXPECT_TRUE(small);
    EXPECT_TRUE(whole);
}

}  // namespace
