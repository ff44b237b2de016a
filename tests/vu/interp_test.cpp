// The VU interpreter: arithmetic edge results, the Q and P latencies, the flag rings, branches
// and delay slots, the I and E bits, XGKICK and the pair limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/vu_asm.h"
#include "tests/vu/vu_test_support.h"

namespace {

using namespace vuasm;
using vutest::bits;
using vutest::f;

void set(Vu& v, int reg, float x, float y, float z, float w) {
    v.vf[reg].f[0] = x;
    v.vf[reg].f[1] = y;
    v.vf[reg].f[2] = z;
    v.vf[reg].f[3] = w;
}

// Loads the pairs at `at` on VU1, lets setup prepare the record and interprets from `at`.
Vu run(const std::vector<uint64_t>& pairs, const std::function<void(Vu&)>& setup = {}, u32 at = 0) {
    vutest::reset_vu();
    vutest::load_pairs(1, at, pairs);
    Vu& v = g_vu[1];
    if (setup) setup(v);
    v.pc = at * 8;
    vutest::interpret(&v);
    return v;
}

std::vector<uint64_t> with_end(std::vector<uint64_t> pairs) {
    pairs.push_back(pair(LNOP, UNOP | EBIT));
    pairs.push_back(pair(LNOP, UNOP));
    return pairs;
}

TEST(VuInterpreter, QLatency) {
    // DIV in pair 0; MULq of (1,1,1,1) into vf3..vf10 in pairs 1-8.
    std::vector<uint64_t> p = {pair(div(1, 0, 2, 0), UNOP)};
    for (u32 k = 0; k < 8; ++k) p.push_back(pair(LNOP, mulq(XYZW, 3 + k, 11)));
    Vu v = run(with_end(p), [](Vu& s) {
        set(s, 1, 6, 0, 0, 0);
        set(s, 2, 3, 0, 0, 0);
        set(s, 11, 1, 1, 1, 1);
        s.q = 5;
    });
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(v.vf[3 + k].f[0], 5.0f) << "pair " << k + 1;
    EXPECT_EQ(v.vf[9].f[0], 2.0f);
    EXPECT_EQ(v.vf[10].f[0], 2.0f);
    EXPECT_EQ(v.q_wait, 0);

    // WAITQ: the next pair sees the result (the upper of WAITQ's own pair still reads the old Q).
    v = run(with_end({pair(div(1, 0, 2, 0), UNOP), pair(waitq(), mulq(XYZW, 3, 11)), pair(LNOP, mulq(XYZW, 4, 11))}),
            [](Vu& s) {
                set(s, 1, 6, 0, 0, 0);
                set(s, 2, 3, 0, 0, 0);
                set(s, 11, 1, 1, 1, 1);
                s.q = 5;
            });
    EXPECT_EQ(v.vf[3].f[0], 5.0f);
    EXPECT_EQ(v.vf[4].f[0], 2.0f);

    // A new DIV replaces a pending one and restarts the count; the run commits what is pending.
    v = run(with_end({pair(div(1, 0, 2, 0), UNOP), pair(div(2, 0, 1, 0), UNOP)}), [](Vu& s) {
        set(s, 1, 6, 0, 0, 0);
        set(s, 2, 3, 0, 0, 0);
    });
    EXPECT_EQ(v.q, 0.5f);
    // SQRT of a negative lane takes its absolute value; RSQRT of zero is the largest float.
    v = run(with_end({pair(special2(0x39, 0, 1, 0), UNOP), pair(special2(0x3A, 0, 2, 1), UNOP)}),
            [](Vu& s) { set(s, 1, -16, 0, 0, 0); });
    EXPECT_EQ(bits(v.q), 0xFF7FFFFFu);  // -16 / sqrt(0)
    v = run(with_end({pair(special2(0x39, 0, 1, 0), UNOP)}), [](Vu& s) { set(s, 1, -16, 0, 0, 0); });
    EXPECT_EQ(v.q, 4.0f);
}

TEST(VuInterpreter, PLatency) {
    // ESADD in pair 0 (11 pairs); MFP into vf3.. in pairs 1-12.
    std::vector<uint64_t> p = {pair(esadd(1), UNOP)};
    for (u32 k = 0; k < 12; ++k) p.push_back(pair(mfp(XYZW, 3 + k), UNOP));
    Vu v = run(with_end(p), [](Vu& s) {
        set(s, 1, 1, 2, 3, 100);
        s.p = 7;
    });
    for (u32 k = 0; k < 10; ++k) EXPECT_EQ(v.vf[3 + k].f[0], 7.0f) << "pair " << k + 1;
    EXPECT_EQ(v.vf[13].f[0], 14.0f);
    EXPECT_EQ(v.vf[14].f[3], 14.0f);
    // ERCPR of zero and the transcendental functions.
    v = run(with_end({pair(special2(0x7A, 1, 0, 1), UNOP)}), [](Vu& s) { set(s, 1, 5, 0, 0, 0); });
    EXPECT_EQ(bits(v.p), 0x7F7FFFFFu);
    v = run(with_end({pair(special2(0x7E, 0, 0, 1), UNOP)}), [](Vu& s) { set(s, 1, 1, 0, 0, 0); });
    EXPECT_EQ(v.p, (float)exp(-1.0));
}

TEST(VuInterpreter, FlagRings) {
    // SUB vf1 - vf1 in pair 0 (all zero flags); FMAND vi3..vi7 = seen MAC & 0xFF in pairs 1-5.
    std::vector<uint64_t> p = {pair(iaddiu(2, 0, 0xFF), sub(XYZW, 1, 1, 1))};
    for (u32 k = 0; k < 5; ++k) p.push_back(pair(fmand(3 + k, 2), UNOP));
    Vu v = run(with_end(p), [](Vu& s) { set(s, 1, 1, 2, 3, 4); });
    EXPECT_EQ(v.mac, 0x0Fu);
    EXPECT_EQ(v.status & 0x3F, 0x01u);
    EXPECT_EQ(v.status & 0xFC0, 0x40u);  // the sticky zero flag
    for (u32 k = 0; k < 3; ++k) EXPECT_EQ(v.vi[3 + k], 0u) << "pair " << k + 1;
    EXPECT_EQ(v.vi[6], 0x0Fu);
    EXPECT_EQ(v.vi[7], 0x0Fu);

    // FSSET makes the new flags visible to the very next pair.
    v = run(with_end({pair(iaddiu(2, 0, 0xFF), sub(XYZW, 1, 1, 1)), pair(fsset(0), UNOP), pair(fmand(3, 2), UNOP)}),
            [](Vu& s) { set(s, 1, 1, 2, 3, 4); });
    EXPECT_EQ(v.vi[3], 0x0Fu);
    // Sign flags, the dest mask, and FSAND of the sticky bits.
    v = run(with_end({pair(LNOP, sub(X | Z, 2, 0, 1)), pair(LNOP, UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP),
                      pair(fsand(4, 0xFFF), UNOP)}),
            [](Vu& s) { set(s, 1, 1, 2, 3, 4); });
    EXPECT_EQ(v.mac, 0xA0u);
    EXPECT_EQ(v.vi[4], 0x82u);
    EXPECT_EQ(v.vf[2].f[1], 0.0f);  // y was outside the mask
}

TEST(VuInterpreter, ArithmeticEdges) {
    const float kMax = f(0x7F7FFFFF);
    // FLT_MAX + FLT_MAX clamps, with no overflow flag; infinity x 0 is NaN: -FLT_MAX and S.
    Vu v = run(with_end({pair(LNOP, add(XYZW, 3, 1, 1)), pair(LNOP, mul(X, 4, 2, 5))}), [&](Vu& s) {
        set(s, 1, kMax, 1, 1, 1);
        set(s, 2, f(0x7F800000), 1, 1, 1);
        set(s, 5, 0, 1, 1, 1);
    });
    EXPECT_EQ(bits(v.vf[3].f[0]), 0x7F7FFFFFu);
    EXPECT_EQ(bits(v.vf[4].f[0]), 0xFF7FFFFFu);
    EXPECT_EQ(v.mac, 0x80u);
    EXPECT_EQ(v.status & 0x3F, 0x02u);
    // MAX of a NaN and 1.0 gives 1.0 and leaves MAC alone; MINI keeps the smaller.
    v = run(with_end({pair(LNOP, max(XYZW, 3, 1, 2)), pair(LNOP, upper(0x2F, XYZW, 2, 1, 4))}), [](Vu& s) {
        set(s, 1, f(0x7FC00000), -1, 5, 0);
        set(s, 2, 1, 2, 3, 0);
        s.mac = 0x55;
    });
    EXPECT_EQ(v.vf[3].f[0], 1.0f);
    EXPECT_EQ(v.vf[3].f[2], 5.0f);
    EXPECT_EQ(v.vf[4].f[1], -1.0f);
    EXPECT_EQ(v.mac, 0x55u);

    // FTOI and ITOF.
    struct Case {
        u32 scale;
        bool to_int;
        u32 in, out;
    } cases[] = {
        {1, true, bits(1.5f), 24},           {0, true, bits(3e9f), 0x7FFFFFFF},   {0, true, bits(-3e9f), 0x80000000},
        {1, true, bits(134217728.0f), 0x7FFFFFFF}, {3, true, 0x7FC00000, 0x80000000}, {0, true, bits(-2.7f), (u32)-2},
        {2, false, 4096, bits(1.0f)},        {1, false, (u32)-8, bits(-0.5f)},    {3, false, 32768, bits(1.0f)},
    };
    for (const Case& c : cases) {
        u32 up = c.to_int ? ftoi(c.scale, XYZW, 2, 1) : itof(c.scale, XYZW, 2, 1);
        v = run(with_end({pair(LNOP, up)}), [&](Vu& s) {
            for (int k = 0; k < 4; ++k) s.vf[1].f[k] = f(c.in);
        });
        EXPECT_EQ(bits(v.vf[2].f[3]), c.out) << std::hex << c.in << " scale " << c.scale;
    }

    // CLIP of (2, -2, 0.5) against w = -1: +x and -y as the newest six bits.
    v = run(with_end({pair(LNOP, clip(1, 2))}), [](Vu& s) {
        set(s, 1, 2, -2, 0.5f, 0);
        set(s, 2, 0, 0, 0, -1);
        s.clip = 0x3F;
    });
    EXPECT_EQ(v.clip, 0xFC9u);
    // OPMULA and OPMSUB: cross products, w untouched.
    v = run(with_end({pair(LNOP, opmula(1, 2)), pair(LNOP, opmsub(3, 2, 1))}), [](Vu& s) {
        set(s, 1, 1, 2, 3, 9);
        set(s, 2, 4, 5, 6, 9);
        set(s, 3, 0, 0, 0, 7);
    });
    EXPECT_EQ(v.acc.f[0], 12.0f);
    EXPECT_EQ(v.vf[3].f[0], 12.0f - 15.0f);
    EXPECT_EQ(v.vf[3].f[3], 7.0f);
}

TEST(VuInterpreter, RegisterZeroAndWriteOrder) {
    // Neither VF0 nor VI0 is written; LQI with ft 0 still counts; the upper result wins over the
    // lower's when both write one register.
    Vu v = run(with_end({pair(lqi(XYZW, 0, 3), add(XYZW, 0, 1, 1)), pair(iaddiu(0, 0, 5), UNOP),
                         pair(lq(XYZW, 4, 0, 0), add(X, 4, 1, 1))}),
               [](Vu& s) {
                   set(s, 1, 1, 1, 1, 1);
                   s.vi[3] = 10;
                   float m[4] = {9, 9, 9, 9};
                   memcpy(vu1_mem, m, 16);
               });
    EXPECT_EQ(v.vf[0].f[3], 1.0f);
    EXPECT_EQ(v.vi[0], 0u);
    EXPECT_EQ(v.vi[3], 11u);
    EXPECT_EQ(v.vf[4].f[0], 2.0f);
    EXPECT_EQ(v.vf[4].f[1], 9.0f);
    // RNEXT, RINIT, RXOR keep R in [1, 2).
    v = run(with_end({pair(special2(0x42, 0, 0, 1), UNOP), pair(rnext(XYZW, 2), UNOP)}),
            [](Vu& s) { s.vf[1].f[0] = f(0x12345678); });
    u32 r = 0x3F800000 | (0x12345678 & 0x7FFFFF);
    r = (((r << 1) | (((r >> 4) ^ (r >> 22)) & 1)) & 0x7FFFFF) | 0x3F800000;
    EXPECT_EQ(v.r, r);
    EXPECT_EQ(bits(v.vf[2].f[2]), r);
}

TEST(VuInterpreter, BranchesAndDelaySlots) {
    // B at pc 0x100 with imm11 -2 goes to 0xF8 after the pair at 0x108. The pair at 0xF8 has the E
    // bit and its delay slot is the B again: both run, the branch is lost, pc is after the B.
    vutest::reset_vu();
    vutest::load_pairs(1, 0x1F, {pair(iaddiu(2, 2, 5), UNOP | EBIT), pair(b(-2), UNOP), pair(iaddiu(1, 1, 1), UNOP)});
    g_vu[1].pc = 0x100;
    u64 pairs = vutest::interpret(&g_vu[1]);
    Vu v = g_vu[1];
    EXPECT_EQ(pairs, 4u);
    EXPECT_EQ(v.vi[1], 1u);
    EXPECT_EQ(v.vi[2], 5u);
    EXPECT_EQ(v.pc, 0x108u);

    // A branch in a delay slot takes effect one pair later.
    v = run({pair(b(3), UNOP), pair(b(4), UNOP), pair(iaddiu(1, 1, 1), UNOP), pair(iaddiu(2, 2, 1), UNOP),
             pair(iaddiu(3, 3, 1), UNOP), pair(iaddiu(4, 4, 1), UNOP), pair(iaddiu(5, 5, 1), UNOP | EBIT),
             pair(LNOP, UNOP)});
    // 0: B -> 4; 1: B -> 6 (delay); 4 runs as the second delay slot; then 6 (E) and 7.
    EXPECT_EQ(v.vi[3], 1u);
    EXPECT_EQ(v.vi[4], 0u);
    EXPECT_EQ(v.vi[5], 1u);
    EXPECT_EQ(v.pc, 64u);
    EXPECT_EQ(v.vi[1] + v.vi[2], 0u);

    // Conditional branches, BAL's link and JR.
    v = run({pair(isubiu(1, 0, 1), UNOP), pair(lower(0x2C, 0, 0, 1, 2), UNOP), pair(LNOP, UNOP),
             pair(iaddiu(2, 0, 1), UNOP), pair(bal(15, 2), UNOP), pair(LNOP, UNOP), pair(LNOP, UNOP | EBIT),
             pair(LNOP, UNOP), pair(jr(15), UNOP), pair(LNOP, UNOP)});
    // 1: IBLTZ taken to 4 (skipping 3); 4: BAL to 7, link 6; 7 runs, 8: JR to 6; 6 has the E bit.
    EXPECT_EQ(v.vi[2], 0u);
    EXPECT_EQ(v.vi[15], 6u);
    EXPECT_EQ(v.pc, 64u);
    // The routine the translated programs fall back on reports taken branches.
    u32 target = 0;
    EXPECT_EQ(lower(&g_vu[1], b(-2), 0x100, &target), 1);
    EXPECT_EQ(target, 0xF8u);
    EXPECT_EQ(lower(&g_vu[1], iaddiu(1, 0, 3), 0x100, &target), 0);
    EXPECT_EQ(g_vu[1].vi[1], 3u);
}

TEST(VuInterpreter, IBitLoadsIAndSkipsTheLower) {
    Vu v = run(with_end({pair(0x40400000, upper(0x1E, XYZW, 0, 1, 2) | IBIT), pair(LNOP, upper(0x1E, XYZW, 0, 1, 3)),
                         pair(b(5), UNOP | IBIT)}),
               [](Vu& s) {
                   set(s, 1, 2, 2, 2, 2);
                   s.i = 10;
               });
    EXPECT_EQ(v.vf[2].f[0], 20.0f);  // the upper of the I-bit pair uses the old I
    EXPECT_EQ(v.vf[3].f[0], 6.0f);
    EXPECT_EQ(bits(v.i), b(5));  // the branch is an immediate, not taken
    EXPECT_EQ(v.pc, 5u * 8);
}

TEST(VuInterpreter, XgkickSendsAtOnce) {
    vutest::KickCapture kicks;
    // The packet reaches the GIF before the next pair stores over it.
    Vu v = run(with_end({pair(xgkick(1), UNOP), pair(sq(XYZW, 2, 0, 0x10), UNOP)}), [](Vu& s) {
        s.vi[1] = 0x10;
        set(s, 2, 1, 2, 3, 4);
    });
    ASSERT_EQ(kicks.kicks.size(), 1u);
    EXPECT_EQ(kicks.kicks[0].address, 0x10u);
    EXPECT_NE(kicks.kicks[0].memory, vutest::digest(vu1_mem, 16384));
    // On VU0, nothing.
    vutest::reset_vu();
    vutest::load_pairs(0, 0, with_end({pair(xgkick(0), UNOP)}));
    vutest::interpret(&g_vu[0]);
    EXPECT_EQ(kicks.kicks.size(), 1u);
    EXPECT_EQ(g_vu[0].pc, 24u);
    (void)v;
}

TEST(VuInterpreter, UnknownLowerAndPairLimit) {
    testing::internal::CaptureStderr();
    Vu v = run(with_end({pair(special2(0x50, 0, 0, 0), UNOP), pair(special2(0x50, 0, 0, 0), UNOP)}));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("VU1: unknown lower instruction 8000053C"), std::string::npos) << err;
    EXPECT_EQ(err.find("unknown lower", err.find("unknown lower") + 1), std::string::npos);
    // A program without end stops after 4,194,304 pairs where it got to.
    vutest::reset_vu();
    vutest::load_pairs(1, 0, {pair(b(-1), UNOP), pair(iaddiu(1, 1, 1), UNOP)});
    g_vu[1].pc = 0;
    EXPECT_EQ(vutest::interpret(&g_vu[1]), 4194304u);
    EXPECT_EQ(g_vu[1].pc, 0u);
    EXPECT_EQ(g_vu[1].vi[1], (u16)(4194304 / 2));
    (void)v;
}

}  // namespace
