// The translated programs against the interpreter: every program start of the test suite (hand-
// made and random programs, translated at build time) runs from many random states, once in
// the interpreter and once through the run driver with the translated programs built in; both
// must end in the same Vu state, data memory and GIF output.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gs/run_stats.h"
#include "tests/fixtures/vu_programs.h"
#include "tests/vu/vu_test_support.h"
#include "vu/jit.h"
#include "vu/vu.h"

extern const Vu1BuiltinTable g_vu_test_table;

namespace {

using namespace vutest;

using fixtures::Rng;

// Floats the unit meets, with a share of edge values: zeros, infinities, NaNs, denormals, the
// largest float, small integers and raw bit patterns.
u32 random_word(Rng& r) {
    static const u32 edges[] = {0x00000000, 0x80000000, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001, 0x00000001,
                                0x807FFFFF, 0x7F7FFFFF, 0xFF7FFFFF, 0x3F800000, 0xBF800000, 0x4F000000, 0xCF000000};
    u32 k = r.below(100);
    if (k < 50) return bits(((float)r.below(20001) - 10000.0f) / 100.0f);
    if (k < 62) return edges[r.below(sizeof edges / 4)];
    if (k < 72) return r.below(64);
    return (u32)r.next();
}

struct State {
    Vu vu;
    std::unique_ptr<u8[]> mem{new u8[16384]};
    u32 top, itop;
};

void random_state(Rng& r, State& s, u32 start) {
    Vu& v = s.vu;
    v = g_vu[1];
    for (int n = 0; n < 32; ++n)
        for (int k = 0; k < 4; ++k) v.vf[n].f[k] = f(random_word(r));
    for (int k = 0; k < 4; ++k) v.acc.f[k] = f(random_word(r));
    for (int n = 0; n < 16; ++n) v.vi[n] = n ? (u16)r.next() : 0;
    v.q = f(random_word(r));
    v.p = f(random_word(r));
    v.i = f(random_word(r));
    v.r = (u32)r.next();
    v.q_next = f(random_word(r));
    v.p_next = f(random_word(r));
    bool pending = r.below(8) == 0;
    v.q_wait = pending && r.below(2) ? 1 + (s32)r.below(13) : 0;
    v.p_wait = pending && r.below(2) ? 1 + (s32)r.below(60) : 0;
    v.mac = r.below(256);
    v.status = r.below(0x1000);
    v.clip = r.below(0x1000000);
    for (int k = 0; k < 4; ++k) {
        v.fl_mac[k] = r.below(256);
        v.fl_status[k] = r.below(0x1000);
        v.fl_clip[k] = r.below(0x1000000);
    }
    v.fl_pos = r.below(4);
    v.pc = start * 8;
    for (u32 k = 0; k < 16384; k += 4) {
        u32 w = random_word(r);
        memcpy(s.mem.get() + k, &w, 4);
    }
    s.top = r.below(1024);
    s.itop = r.below(1024);
}

void install(const State& s) {
    g_vu[1] = s.vu;
    memcpy(vu1_mem, s.mem.get(), 16384);
    vu1_top = s.top;
    vu1_itop = s.itop;
}

// Which flags the translated program keeps exact: they are computed only where the program's own
// tests and its exits need them.
struct FlagRules {
    bool mac;          // mac, and the MAC and status rings in their non-sticky bits
    bool sticky;       // status in all its bits
    bool clip_ring;
};

FlagRules rules_for(const u8* image, u32 start) {
    u8 reach[2048];
    vu1_reach(image, start, reach);
    VujitFacts facts;
    vujit_collect(image, reach, &facts);
    if (facts.first_form) return {facts.flag_users != 0, facts.flag_users != 0, facts.flag_users != 0};
    FlagRules r{facts.ms_readers != 0, false, facts.clip_users != 0};
    if (facts.ms_readers) {
        auto g = std::make_unique<VujitGraph>();
        vujit_build_graph(image, start, reach, g.get());
        u8 need[2048];
        vujit_flag_demand(image, reach, g.get(), need);
        r.sticky = true;
        for (int k = 0; k < 2048; ++k)
            if (reach[k] && !need[k]) r.sticky = false;
    }
    return r;
}

u32 ring(const u32* entries, u32 pos, int k) { return entries[(pos + k) & 3]; }

// Differences between the interpreter's end state a and the translated one b, as text.
std::string compare(const Vu& a, const Vu& b, const FlagRules& rules, bool flags_comparable) {
    std::string out;
    char line[64];
    auto diff = [&](const char* name, u32 x, u32 y) {
        if (x == y) return;
        char text[128];
        snprintf(text, sizeof text, "  %s: interpreter %08X, translated %08X\n", name, x, y);
        out += text;
    };
    for (int n = 1; n < 32; ++n)
        for (int k = 0; k < 4; ++k) {
            snprintf(line, sizeof line, "vf%d.%c", n, "xyzw"[k]);
            diff(line, bits(a.vf[n].f[k]), bits(b.vf[n].f[k]));
        }
    for (int k = 0; k < 4; ++k) {
        snprintf(line, sizeof line, "acc.%c", "xyzw"[k]);
        diff(line, bits(a.acc.f[k]), bits(b.acc.f[k]));
    }
    for (int n = 0; n < 16; ++n) {
        snprintf(line, sizeof line, "vi%d", n);
        diff(line, a.vi[n], b.vi[n]);
    }
    diff("q", bits(a.q), bits(b.q));
    diff("p", bits(a.p), bits(b.p));
    diff("i", bits(a.i), bits(b.i));
    diff("r", a.r, b.r);
    diff("q_next", bits(a.q_next), bits(b.q_next));
    diff("p_next", bits(a.p_next), bits(b.p_next));
    diff("q_wait", (u32)a.q_wait, (u32)b.q_wait);
    diff("p_wait", (u32)a.p_wait, (u32)b.p_wait);
    diff("clip", a.clip, b.clip);
    diff("pc", a.pc, b.pc);
    if (flags_comparable && rules.mac) {
        diff("mac", a.mac, b.mac);
        u32 mask = rules.sticky ? 0xFFFFFFFF : 0x3F;
        diff("status", a.status & mask, b.status & mask);
        for (int k = 0; k < 4; ++k) {
            snprintf(line, sizeof line, "mac ring %d", k);
            diff(line, ring(a.fl_mac, a.fl_pos, k), ring(b.fl_mac, b.fl_pos, k));
            snprintf(line, sizeof line, "status ring %d", k);
            diff(line, ring(a.fl_status, a.fl_pos, k) & mask, ring(b.fl_status, b.fl_pos, k) & mask);
        }
    }
    if (flags_comparable && rules.clip_ring)
        for (int k = 0; k < 4; ++k) {
            snprintf(line, sizeof line, "clip ring %d", k);
            diff(line, ring(a.fl_clip, a.fl_pos, k), ring(b.fl_clip, b.fl_pos, k));
        }
    return out;
}

TEST(VuDifferential, TranslatedProgramsMatchTheInterpreter) {
    fixtures::VuSuite suite = fixtures::vu_diff_suite();
    const int k_states = 24;
    int runs = 0, native_complete = 0, flags_compared = 0, kicked = 0;
    State start_state, ref_state;
    for (size_t img = 0; img < suite.images.size(); ++img) {
        const fixtures::VuImage& image = suite.images[img];
        reset_vu(&g_vu_test_table);
        load_micro1(image.micro.data());
        for (size_t s = 0; s < image.starts.size(); ++s) {
            u32 start = image.starts[s];
            const std::string& name = image.names[s];
            if (name == "forever") continue;  // the two stop it differently (pair limit, loop guard)
            // The build translated this very program: its hash is in the test table.
            u8 reach[2048];
            vu1_reach(image.micro.data(), start, reach);
            ASSERT_NE(vu1_builtin_lookup(vu1_program_hash(image.micro.data(), start, reach)), nullptr) << name;
            FlagRules rules = rules_for(image.micro.data(), start);
            for (int seed = 0; seed < k_states; ++seed) {
                Rng rng{0xD1FF0000ull + img * 977 + s * 131 + (u64)seed};
                random_state(rng, start_state, start);

                install(start_state);
                std::vector<KickCapture::Kick> ref_kicks;
                {
                    KickCapture capture;
                    interpret(&g_vu[1]);
                    ref_kicks = capture.kicks;
                }
                Vu ref = g_vu[1];
                memcpy(ref_state.mem.get(), vu1_mem, 16384);

                install(start_state);
                u64 native_before = g_vu_counters.native_runs, hops_before = g_run_stats.hops;
                std::vector<KickCapture::Kick> kicks;
                {
                    KickCapture capture;
                    vu_run(1, (int)start, start_state.itop);
                    kicks = capture.kicks;
                }
                bool native = g_vu_counters.native_runs != native_before;
                bool hopped = g_run_stats.hops != hops_before;
                bool comparable = native && !hopped;
                native_complete += native;
                flags_compared += comparable && rules.mac;
                kicked += !kicks.empty();
                ++runs;

                std::string d = compare(ref, g_vu[1], rules, comparable);
                EXPECT_EQ(d, "") << name << " (start " << std::hex << start << ", state " << std::dec << seed
                                 << (native ? ", native" : ", interpreted") << (hopped ? ", hopped" : "") << ")\n"
                                 << d;
                EXPECT_EQ(memcmp(ref_state.mem.get(), vu1_mem, 16384), 0) << name << " state " << seed << ": data memory";
                EXPECT_EQ(ref_kicks, kicks) << name << " state " << seed << ": GIF output";
                if (HasFailure()) return;
            }
        }
    }
    // The comparison is only worth something when most runs stayed in translated code.
    EXPECT_GT(native_complete, runs * 3 / 4) << native_complete << " of " << runs << " runs ran natively to the end";
    EXPECT_GT(flags_compared, runs / 4);
    EXPECT_GT(kicked, runs / 10);
    printf("%d runs, %d native to the end, %d with flags compared, %d with GIF output\n", runs, native_complete,
           flags_compared, kicked);
}

}  // namespace
