// The built-in table, the native lookup with its caches, and the hop loop, over the programs the
// test build translated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "gs/run_stats.h"
#include "tests/fixtures/vu_asm.h"
#include "tests/fixtures/vu_programs.h"
#include "tests/vu/vu_test_support.h"
#include "vu/vif.h"
#include "vu/vu.h"

extern const Vu1BuiltinTable g_vu_test_table;

namespace {

using namespace vuasm;

const fixtures::VuSuite& suite() {
    static fixtures::VuSuite s = fixtures::vu_diff_suite();
    return s;
}

u32 start_of(const char* name) {
    const fixtures::VuImage& img = suite().images[0];
    for (size_t k = 0; k < img.names.size(); ++k)
        if (img.names[k] == name) return img.starts[k];
    ADD_FAILURE() << name;
    return 0;
}

// Loads the resident image through VIF1 MPG commands, the way the game uploads code.
void upload(const std::vector<u8>& image, u32 first_pair = 0, u32 pairs = 2048) {
    for (u32 at = first_pair; at < first_pair + pairs; at += 256) {
        u32 n = first_pair + pairs - at < 256 ? first_pair + pairs - at : 256;
        std::vector<u32> words = {vif(0x4A, n & 0xFF, at)};
        words.resize(1 + 2 * n);
        memcpy(&words[1], &image[at * 8], n * 8);
        vif_feed(&g_vif[1], words.data(), (unsigned)words.size());
    }
}

class Native : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("KVORAN_VUJIT");
        unsetenv("KVORAN_VUJIT_MISS");
        vutest::reset_vu(&g_vu_test_table);
        upload(suite().images[0].micro);
    }
    void TearDown() override { perf_timing = 0; }
};

TEST_F(Native, BuiltinTableLookup) {
    const Vu1BuiltinTable& t = g_vu_test_table;
    ASSERT_GT(t.count, 100);
    EXPECT_EQ(t.seed, 0x1025178C8718F926ull);
    for (s32 k = 0; k < t.count; ++k) {
        if (k) {
            EXPECT_LT(t.records[k - 1].hash, t.records[k].hash);  // sorted, no duplicates
        }
        EXPECT_EQ(vu1_builtin_lookup(t.records[k].hash), t.records[k].fn);
        EXPECT_EQ(vu1_builtin_lookup(t.records[k].hash + 1), nullptr);
    }
    EXPECT_EQ(vu1_builtin_lookup(0), nullptr);
    EXPECT_EQ(vu1_builtin_lookup(~0ull), nullptr);
    vutest::reset_vu(nullptr);
    EXPECT_EQ(vu1_builtin_lookup(t.records[0].hash), nullptr);
}

TEST_F(Native, SwitchedOffByTheEnvironment) {
    for (const char* value : {"0", "off", "00"}) {
        setenv("KVORAN_VUJIT", value, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(vujit_enabled(), 0) << value;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    setenv("KVORAN_VUJIT", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vujit_enabled(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("VU1 programs built in"), std::string::npos);
    // Off: every start is interpreted.
    setenv("KVORAN_VUJIT", "0", 1);
    vu1_native_reset();
    g_vu[1].pc = start_of("nop-end") * 8;
    EXPECT_EQ(vu1_run_native(&g_vu[1]), 0);
    // VU0 never runs natively.
    unsetenv("KVORAN_VUJIT");
    vu1_native_reset();
    EXPECT_EQ(vu1_run_native(&g_vu[0]), 0);
}

TEST_F(Native, CachesFollowTheMicroMemory) {
    perf_timing = 1;
    g_vu[1].pc = start_of("transform-and-kick") * 8;
    u64 lookups = g_run_stats.lookups, cached = g_run_stats.jit_cached;
    int (*fn)(Vu*) = vu1_native_lookup(&g_vu[1]);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(g_run_stats.lookups, lookups + 1);
    EXPECT_EQ(g_run_stats.jit_cached, cached + 1);
    // The per-pair cache answers without counting a lookup, also after identical code is uploaded.
    EXPECT_EQ(vu1_native_lookup(&g_vu[1]), fn);
    upload(suite().images[0].micro, 0, 300);
    EXPECT_EQ(vu1_native_lookup(&g_vu[1]), fn);
    EXPECT_EQ(g_run_stats.lookups, lookups + 1);
    // Changed code elsewhere: a new generation, the same program hash, the same function.
    std::vector<u8> changed = suite().images[0].micro;
    changed[2000 * 8] ^= 1;
    upload(changed, 2000, 1);
    EXPECT_EQ(vu1_native_lookup(&g_vu[1]), fn);
    EXPECT_EQ(g_run_stats.lookups, lookups + 2);
    EXPECT_EQ(g_run_stats.jit_cached, cached + 1);
    // The code comes back: found through the memory digest, no new program entry.
    upload(suite().images[0].micro, 2000, 1);
    EXPECT_EQ(vu1_native_lookup(&g_vu[1]), fn);
    EXPECT_EQ(g_run_stats.lookups, lookups + 3);
    EXPECT_EQ(g_run_stats.jit_cached, cached + 1);
    // A change inside the program: another hash, not built in.
    changed = suite().images[0].micro;
    changed[(start_of("transform-and-kick") + 3) * 8] ^= 1;
    upload(changed, start_of("transform-and-kick") + 3, 1);
    EXPECT_EQ(vu1_native_lookup(&g_vu[1]), nullptr);
}

TEST_F(Native, HopsAndMisses) {
    // A register jump to a pair without label leaves the function; the hop loop goes on there.
    u64 hops = g_run_stats.hops;
    g_vu[1].pc = start_of("leave") * 8;
    EXPECT_EQ(vu1_run_native(&g_vu[1]), 1);
    EXPECT_EQ(g_run_stats.hops, hops + 1);
    // The miss messages: at most three times per pair. A pair inside a program where no built-in
    // program starts:
    u32 inside = start_of("transform-and-kick") + 1;
    for (;; ++inside) {
        u8 reach[2048];
        vu1_reach(vu1_micro, inside, reach);
        if (!vu1_builtin_lookup(vu1_program_hash(vu1_micro, inside, reach))) break;
    }
    setenv("KVORAN_VUJIT_MISS", "", 1);
    vu1_native_reset();
    testing::internal::CaptureStderr();
    for (int k = 0; k < 5; ++k) {
        g_vu[1].pc = inside * 8;
        EXPECT_EQ(vu1_run_native(&g_vu[1]), 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    char line[64];
    snprintf(line, sizeof line, "no native code at %03X (hop 0, state 2)", inside * 8);
    size_t n = 0;
    for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
    EXPECT_EQ(n, 3u) << err;
}

TEST_F(Native, LoopGuardAndPendingResults) {
    // A loop without end: after 4,194,304 backward branches the program ends at the branch target.
    u32 forever = start_of("forever");
    g_vu[1].pc = forever * 8;
    g_vu[1].q_wait = 0;
    EXPECT_EQ(vu1_run_native(&g_vu[1]), 1);
    EXPECT_EQ(g_vu[1].pc, forever * 8);
    // A program that uses Q does not start while a Q result is pending.
    Vu& v = g_vu[1];
    v.pc = start_of("q-latency") * 8;
    v.q_wait = 3;
    v.vi[1] = 77;
    EXPECT_EQ(vu1_run_native(&v), 0);
    EXPECT_EQ(v.pc, start_of("q-latency") * 8);
    EXPECT_EQ(v.vi[1], 77u);
    EXPECT_EQ(v.q_wait, 3);
    // The run driver commits a DIV that a native program left on its way.
    v.q_wait = 0;
    v.vf[7].f[0] = 9;
    v.vf[8].f[0] = 3;
    u64 native = g_vu_counters.native_runs;
    vu_run(1, (int)start_of("q-latency"), 0);
    EXPECT_EQ(g_vu_counters.native_runs, native + 1);
    EXPECT_EQ(v.q_wait, 0);
    EXPECT_EQ(v.q, 3.0f);
}

}  // namespace
