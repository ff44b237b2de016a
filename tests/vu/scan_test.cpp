// The scan of a VU1 code packet: MPG parsing, overlays, program starts, and the start-up entry
// that reads the packet from guest memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "runtime/functions.h"
#include "runtime/host.h"
#include "runtime/memory.h"
#include "runtime/release.h"
#include "tests/fixtures/elf_builder.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/fixtures/vu_asm.h"
#include "tests/fixtures/vu_programs.h"
#include "tests/vu/vu_test_support.h"
#include "vu/jit.h"
#include "vu/vu.h"

extern const Vu1BuiltinTable g_vu_test_table;

namespace {

using namespace vuasm;

std::set<u64> scan(const std::vector<u8>& packet, u32* count, int* overlays) {
    std::set<u64> hashes;
    *count = vu1_scan_packet(
        packet.data(), (u32)packet.size(),
        [](void* c, const u8*, u32, const u8*, u64 h) { ((std::set<u64>*)c)->insert(h); }, &hashes, overlays);
    return hashes;
}

long file_size(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

std::vector<uint64_t> two_pair_program() { return {pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)}; }

TEST(VuScan, TheTestPacketGivesTheTestTable) {
    vutest::reset_vu(&g_vu_test_table);
    fixtures::VuSuite suite = fixtures::vu_diff_suite();
    u32 count;
    int overlays;
    std::set<u64> hashes = scan(suite.packet, &count, &overlays);
    EXPECT_EQ(overlays, (int)suite.images.size() - 1);
    EXPECT_EQ(count, (u32)g_vu_test_table.count);
    EXPECT_EQ(hashes.size(), count);
    for (u64 h : hashes) EXPECT_NE(vu1_builtin_lookup(h), nullptr);
}

TEST(VuScan, OverlaysAndRepeats) {
    // The resident code, an overlay repeating it (its programs count once), an overlay with a new
    // program after it, and a packet that places nothing (not an overlay).
    std::vector<uint64_t> resident = two_pair_program();
    std::vector<uint64_t> extra = {pair(iaddiu(1, 0, 7), UNOP | EBIT), pair(LNOP, UNOP)};
    std::vector<u8> packet = fixtures::vu_code_packet(resident, {{}, extra});
    u32 count;
    int overlays;
    scan(packet, &count, &overlays);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(count, 2u);
    // Starts: after an E-bit pair, IADDIU constants, and after a jump's delay slot.
    std::vector<uint64_t> code = {pair(iaddiu(1, 0, 6), UNOP), pair(jr(1), UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT),
                                  pair(LNOP, UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT), pair(LNOP, UNOP)};
    packet = fixtures::vu_code_packet(code, {});
    std::set<u64> hashes = scan(packet, &count, &overlays);
    EXPECT_EQ(overlays, 0);
    EXPECT_EQ(count, 4u);  // 0, 6 (an IADDIU constant), 3 (after the JR's delay slot) and 5 (after an end)
}

TEST(VuScan, MpgParsing) {
    static u8 image[16384];
    u32 consumed;
    // MPG with NUM 0 places 256 pairs.
    std::vector<u32> words = {vif(0x4A, 0, 0)};
    words.resize(1 + 512, 0x11111111);
    words.push_back(vif(0x10, 0, 0));
    while ((words.size() - 2) % 4) words.push_back(0);
    std::vector<u8> packet(8 + words.size() * 4, 0);
    packet[0] = (u8)((words.size() - 2) / 4);
    memcpy(&packet[8], words.data(), words.size() * 4);
    memset(image, 0, sizeof image);
    EXPECT_EQ(vujit_parse_mpg(image, packet.data(), (u32)packet.size(), 0, &consumed), 2048u);
    EXPECT_EQ(consumed, packet.size());
    EXPECT_EQ(image[2047], 0x11);
    EXPECT_EQ(image[2048], 0);
    // A packet claiming more bytes than remain places nothing.
    EXPECT_EQ(vujit_parse_mpg(image, packet.data(), (u32)packet.size() - 16, 0, &consumed), 0u);
    // An MPG that would write past 16 KiB ends the parse; what came before stays.
    std::vector<u32> two = {vif(0x4A, 1, 0), 1, 2, vif(0x4A, 1, 0x7FF), 3, 4, 0, 0, 0, 0};
    std::vector<u8> p2(8 + two.size() * 4, 0);
    p2[0] = (u8)((two.size() - 2) / 4);
    memcpy(&p2[8], two.data(), two.size() * 4);
    EXPECT_EQ(vujit_parse_mpg(image, p2.data(), (u32)p2.size(), 0x100, &consumed), 0x108u);
    EXPECT_EQ(vujit_parse_mpg(image, p2.data(), (u32)p2.size(), 0x10, &consumed), 0x18u);
    // An unexpected command ends the packet's parse.
    two[0] = vif(0x01, 0, 0);
    memcpy(&p2[8], two.data(), two.size() * 4);
    EXPECT_EQ(vujit_parse_mpg(image, p2.data(), (u32)p2.size(), 0, &consumed), 0u);
    // Too short to hold a tag.
    EXPECT_EQ(vujit_parse_mpg(image, p2.data(), 8, 0, &consumed), 0u);
}

class VuScanStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(alloc_guest_ram(), 0);
        g_release_addresses = g_release_address_rows[0];
        unsetenv("KVORAN_VUJIT");
        vutest::reset_vu(&g_vu_test_table);
    }
};

TEST_F(VuScanStartUp, ReadsThePacketFromGuestMemory) {
    fixtures::VuSuite suite = fixtures::vu_diff_suite();
    u32 address = g_release_addresses.vu1_code_packet;
    ASSERT_LE(suite.packet.size(), 62848u);
    memcpy(g_ram + address, suite.packet.data(), suite.packet.size());
    int compiled = -1;
    testing::internal::CaptureStderr();
    int n = vu1_scan_programs(1, &compiled);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(n, g_vu_test_table.count);
    EXPECT_EQ(compiled, 0);
    char line[96];
    snprintf(line, sizeof line, "%d VU1 programs (resident code and 8 overlays), 0 to compile", n);
    EXPECT_NE(err.find(line), std::string::npos) << err;
    // No microcode there.
    memset(g_ram + address, 0, 62848);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vu1_scan_programs(0, &compiled), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no VU1 code at 003C6F80"), std::string::npos);
}

TEST_F(VuScanStartUp, SwitchedOffOrNothingBuiltIn) {
    memcpy(g_ram + g_release_addresses.vu1_code_packet, fixtures::vu_diff_suite().packet.data(), 64);
    int compiled = -1;
    setenv("KVORAN_VUJIT", "0", 1);
    vu1_native_reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(vu1_scan_programs(1, &compiled), 0);
    EXPECT_EQ(compiled, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    unsetenv("KVORAN_VUJIT");
    vutest::reset_vu(nullptr);  // an empty built-in table
    testing::internal::CaptureStderr();
    EXPECT_EQ(vu1_scan_programs(1, &compiled), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // --gen-vu only reports: what the folder needs, and the tool that writes it from the
    // release's executable.
    struct Case {
        s32 release;
        const char* executable;
        const char* flag;
    } cases[] = {{0, "SLES_908.17", "eu"}, {1, "SLPS_603.29", "jp"}};
    const s32 release = g_release_index;
    for (const Case& c : cases) {
        g_release_index = c.release;
        testing::internal::CaptureStderr();
        EXPECT_EQ(vu1_gen_sources("vu/programs"), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("--gen-vu: the sources are needed: kvoran itself writes no VU1 program sources; vu/programs "
                              "needs vu1_programs_00.cpp to vu1_programs_15.cpp and vu1_table.cpp, which kvoran-gen-vu "
                              "writes from the game's executable (kvoran-gen-vu --elf <path to ") +
                      c.executable + "> --release " + c.flag + " vu/programs), and the next build compiles them\n");
    }
    g_release_index = release;
}

}  // namespace

namespace {

// The generator tool on an executable that carries the code packet where the release address
// table says.
TEST(VuGenerator, WritesProgramsAndTableFromAnExecutable) {
    std::string dir = ::testing::TempDir() + "gen-vu";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    fixtures::VuSuite suite = fixtures::vu_bench_suite();
    u32 address = g_release_address_rows[1].vu1_code_packet;  // the Japanese release's
    ASSERT_TRUE(fixtures::write_file(dir + "/game.elf", fixtures::build_elf(0x100000, {{1, address, suite.packet, 0}})));
    std::string cmd = std::string(KVORAN_GEN_VU) + " --release jp --elf " + dir + "/game.elf " + dir + " > " + dir +
                      "/out.txt 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0);
    u64 length = 0;
    u8* out = read_whole_file((dir + "/out.txt").c_str(), &length);
    ASSERT_TRUE(out);
    std::string text((const char*)out, length);
    free(out);
    u32 count;
    int overlays;
    scan(suite.packet, &count, &overlays);
    EXPECT_EQ(text, std::to_string(count) + " VU1 programs written into " + dir + "\n");
    u8* table = read_whole_file((dir + "/vu1_table.cpp").c_str(), &length);
    ASSERT_TRUE(table);
    std::string t((const char*)table, length);
    free(table);
    EXPECT_NE(t.find("extern const Vu1BuiltinTable g_vu1_builtin_table = {0x1025178C8718F926ull, " +
                     std::to_string(count) + ", k_records};"),
              std::string::npos)
        << t;
    for (int k = 0; k < 16; ++k) {
        char name[32];
        snprintf(name, sizeof name, "/vu1_programs_%02d.cpp", k);
        EXPECT_GE(file_size(dir + name), 1) << name;
    }
    // Bad use: no input, or an executable that cannot be loaded.
    EXPECT_NE(system((std::string(KVORAN_GEN_VU) + " " + dir + " > /dev/null 2>&1").c_str()), 0);
    EXPECT_NE(system((std::string(KVORAN_GEN_VU) + " --elf " + dir + "/none.elf " + dir + " > /dev/null 2>&1").c_str()), 0);
}

}  // namespace
