// The computer fighter's decisions: the plan's generators, the decision rules and countdown, the
// per-frame update with its look at the fight, and the two yes/no answers, over a scripted
// generator (the order and count of draws is behaviour), two hand-made Fighters and host fakes
// for their opponent link, script word, gauge record, state code and the vector length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "guest/parameter_sets/parameter_sets.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE2(func_003B6AE0, 0x003B6AE0, 0x003BD200);
GUEST_DECLARE_EU(func_003B76C0);
GUEST_DECLARE2(func_003B36A0, 0x003B36A0, 0x003B99D0);
GUEST_DECLARE2(func_003B3790, 0x003B3790, 0x003B9AC0);
GUEST_DECLARE2(func_003B39A0, 0x003B39A0, 0x003B9CD0);
GUEST_DECLARE2(func_003B3BB0, 0x003B3BB0, 0x003B9EE0);
GUEST_DECLARE2(func_003B3EB0, 0x003B3EB0, 0x003BA1E0);
GUEST_DECLARE2(func_003B4860, 0x003B4860, 0x003BABC0);
GUEST_DECLARE_EU(func_003B48A0);
GUEST_DECLARE2(func_003B4CC0, 0x003B4CC0, 0x003BB020);
GUEST_DECLARE2(func_003B5B80, 0x003B5B80, 0x003BBFE0);
GUEST_DECLARE2(func_003B5D00, 0x003B5D00, 0x003BC160);
GUEST_DECLARE2(func_003B7240, 0x003B7240, 0x003BD960);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 D = 0x00400000, F = 0x00410000, O = 0x00420000, TF = 0x00430000, TO = 0x00430100;
constexpr u32 T = 0x00431000, RESULT = 0x00431100;
constexpr u32 ENTRY_CLEAR = 0x00315880, CELL_GET = 0x00030020, CELL_SET = 0x00030030, QUEUE_RESET = 0x003B76C0;
constexpr u32 GAUGE = 34736, SLOTS = 14288;
constexpr u32 NEVER = 0xFFFFFFFFu;  // a draw of exactly 1.0: every chance fails

std::vector<u32> g_draws;
u32 g_drawn;
void generator(GuestContext* ctx, u32) { ret(ctx, g_drawn < g_draws.size() ? g_draws[g_drawn++] : (++g_drawn, NEVER)); }
void entry_clear(GuestContext* ctx, u32) {
    st<u16>(ctx, arg<0>(ctx), 0);
    st_f(ctx, arg<0>(ctx) + 4, 0.0f);
}
void cell_get(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void cell_set(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
void opponent(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) == F ? O : F); }
void script_word(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 34700)); }
void gauge_state(GuestContext* ctx, u32) { ret(ctx, ld_f(ctx, arg<0>(ctx)) > 0.0f ? ld<u8>(ctx, arg<0>(ctx) + 10) : 0u); }
void gauge_level(GuestContext* ctx, u32) { ret(ctx, ld<u16>(ctx, arg<0>(ctx) + 8)); }
void gauge_float(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 24)); }
void state_code(GuestContext* ctx, u32) {
    u32 s = ld<u32>(ctx, arg<0>(ctx));
    ret(ctx, s >= 20 && s <= 22 ? 1u : 0u);
}
void length(GuestContext* ctx, u32) {
    f32 x = ld_f(ctx, arg<0>(ctx)), y = ld_f(ctx, arg<0>(ctx) + 4), z = ld_f(ctx, arg<0>(ctx) + 8);
    ret_f(ctx, std::sqrt(x * x + y * y + z * z));
}

u32 raw(double u) { return (u32)(u * 4294967296.0); }

struct Entry {
    u16 kind;
    f32 duration;
};

class ComputerDecisionTest : public ::testing::Test {
protected:
    // The Japanese release, with the Japanese services' fakes where its program has them; the
    // pattern of the calls into nothing a run through the others would end in.
    std::string japanese(std::initializer_list<std::pair<u32, GuestFunction>> fakes) {
        g_release_index = 1;
        std::vector<u32> called;
        for (const auto& [a, fn] : fakes) {
            if (testing_support::program_has(1, a)) h.add(a, fn, "japanese service");
            called.push_back(a);
        }
        std::string gap;
        for (u32 a : called) {
            const std::string one = testing_support::calls_into_nothing(1, {a});
            if (!one.empty()) gap += (gap.empty() ? "" : "|") + one;
        }
        return gap;
    }
    void SetUp() override {
        g_release_index = 0;
        g_draws.clear();
        g_drawn = 0;
        h.install({{ENTRY_CLEAR, 4, entry_clear, "entry clear"},
                   {CELL_GET, 4, cell_get, "cell get"},
                   {CELL_SET, 4, cell_set, "cell set"},
                   {0x00194460, 4, generator, "random"},
                   {QUEUE_RESET, 0x60, func_003B76C0, "queue reset"},
                   {0x002EAF00, 4, opponent, "opponent"},
                   {0x002E9E20, 4, script_word, "script word"},
                   {0x0031EB60, 4, gauge_state, "gauge state"},
                   {0x0031E8C0, 4, gauge_level, "gauge level"},
                   {0x0031EA60, 4, gauge_float, "gauge +24"},
                   {0x002EB8C0, 4, state_code, "state code"},
                   {0x002AD340, 4, length, "vector length"}});
        std::memset(g_ram + F, 0, 35520);
        std::memset(g_ram + O, 0, 35520);
        st<u32>(ctx(), 0x004DE1A8 + 8, ENTRY_CLEAR);
        st<u32>(ctx(), 0x004E4BD8 + 8, ENTRY_CLEAR);
        st<u32>(ctx(), 0x004C8900 + 8, CELL_GET);
        st<u32>(ctx(), 0x004C8900 + 12, CELL_SET);
        st<u32>(ctx(), 0x004E2050 + 8, QUEUE_RESET);
        call(ctx(), func_003B6AE0, 0, D);
        call(ctx(), func_003B76C0, 0, D + 164);
        st<u32>(ctx(), D + 160, F);
        st<u32>(ctx(), F + 44, TF);
        st<u32>(ctx(), O + 44, TO);
        place(TF, 0.0f);
        place(TO, 5.0f);
        for (u32 at : {D + 132, D + 136, D + 140}) st_f(ctx(), at, 0.5f);
        st_f(ctx(), D + 316, 1.0f);
    }
    GuestContext* ctx() { return &h.ctx; }
    void place(u32 object, f32 x) {
        for (u32 k = 0; k < 4; ++k) st_f(ctx(), object + 48 + 4 * k, k == 0 ? x : 0.0f);
    }
    // The current set's reach and weights w4 .. w24.
    void current(f32 reach, f32 w4, f32 w8, f32 w12, f32 w16, f32 w20, f32 w24, u32 at = D + 80) {
        const f32 v[7] = {reach, w4, w8, w12, w16, w20, w24};
        for (u32 k = 0; k < 7; ++k) st_f(ctx(), at + 4 * k, v[k]);
    }
    void reactivity(f32 l) { st_f(ctx(), D + 300, l); }
    // The queue's reset through its class slot.
    void reset_queue() { vcall(ctx(), D + 164, 128, 8, 0); }
    void in_reach(bool v) { st<u8>(ctx(), D + 124, v); }
    void script(u32 fighter, u32 word) { st<u32>(ctx(), fighter + 34700, word); }
    std::vector<Entry> queue() {
        std::vector<Entry> out;
        for (u32 i = 0; i < ld<u16>(ctx(), D + 164); ++i)
            out.push_back({ld<u16>(ctx(), D + 168 + 12 * i), ld_f(ctx(), D + 172 + 12 * i)});
        return out;
    }
    void draws(std::vector<u32> v) {
        g_draws = std::move(v);
        g_drawn = 0;
    }
    testing_support::GuestHarness h;
};

TEST_F(ComputerDecisionTest, TheGeneratorsAppendTheirKindsAndDurations) {
    // The long action runs from 10 (no weight, no reactivity) to 110 frames.
    for (auto [w12, l, want] : {std::tuple{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 110.0f}, {0.5f, 0.5f, 48.75f}}) {
        call(ctx(), func_003B76C0, 0, D + 164);
        current(0, 0, 0, w12, 0, 0, 0);
        reactivity(l);
        call(ctx(), func_003B36A0, 0, D);
        ASSERT_EQ(queue().size(), 1u);
        EXPECT_EQ(queue()[0].kind, 5);
        EXPECT_FLOAT_EQ(queue()[0].duration, want);
    }
    // A combination: one entry, then r mod 3 times w16 follow-ups of kind 4 with its duration.
    const struct {
        GuestFunction fn;
        f32 w16;
        u32 r;
        std::vector<u16> kinds;
        f32 duration;
    } combos[] = {{func_003B3790, 0.4f, 2, {3}, 38.0f},
                  {func_003B3790, 1.0f, 2, {3, 4, 4}, 20.0f},
                  {func_003B39A0, 1.0f, 4, {2, 4}, 20.0f},
                  {func_003B39A0, 0.9f, 5, {2, 4}, 23.0f}};
    for (const auto& c : combos) {
        call(ctx(), func_003B76C0, 0, D + 164);
        current(0, 0, 0, 0, c.w16, 0, 0);
        draws({c.r});
        call(ctx(), c.fn, 0, D);
        EXPECT_EQ(g_drawn, 1u);
        auto q = queue();
        ASSERT_EQ(q.size(), c.kinds.size()) << c.w16;
        for (u32 i = 0; i < q.size(); ++i) {
            EXPECT_EQ(q[i].kind, c.kinds[i]);
            EXPECT_FLOAT_EQ(q[i].duration, c.duration);
        }
    }
}

TEST_F(ComputerDecisionTest, TheMovementGeneratorDrawsTwiceARoundAndComparesAsGiven) {
    current(0, 0, 1.0f, 0, 0, 0, 0);
    reactivity(1.0f);
    // n = 0: one draw, nothing appended.
    draws({3});
    call(ctx(), func_003B3BB0, 0, D);
    EXPECT_EQ(g_drawn, 1u);
    EXPECT_TRUE(queue().empty());
    // n = 2: kind 0 when x1 is not above tendency 3 (equal counts), kind 1 only strictly above
    // tendency 1.
    st_f(ctx(), D + 140, 0.5f);
    st_f(ctx(), D + 132, 0.5f);
    draws({2, raw(0.5), raw(0.5), raw(0.75), raw(0.75)});
    call(ctx(), func_003B3BB0, 0, D);
    EXPECT_EQ(g_drawn, 5u);
    auto q = queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].kind, 0);
    EXPECT_FLOAT_EQ(q[0].duration, 20.0f);
    EXPECT_EQ(q[1].kind, 1);
    EXPECT_FLOAT_EQ(q[1].duration, 60.0f);
}

TEST_F(ComputerDecisionTest, AnAppendPastTheTenEntriesIsRefused) {
    current(0, 0, 0, 0, 1.0f, 0, 0);
    for (u32 i = 0; i < 9; ++i) st<u16>(ctx(), D + 168 + 12 * i, 6);
    st<u16>(ctx(), D + 164, 9);
    draws({2});
    call(ctx(), func_003B3790, 0, D);
    EXPECT_EQ(ld<u16>(ctx(), D + 164), 10u);
    EXPECT_EQ(ld<u16>(ctx(), D + 168 + 12 * 9), 3u);
    // Nothing lands past the entries: the index and the queue's class pointer stay.
    EXPECT_EQ(ld<u16>(ctx(), D + 288), 0u);
    EXPECT_EQ(ld<u32>(ctx(), D + 292), 0x004E2050u);
    call(ctx(), func_003B36A0, 0, D);
    EXPECT_EQ(ld<u16>(ctx(), D + 164), 10u);
}

TEST_F(ComputerDecisionTest, ThePlanRollsItsGroupsInOrder) {
    // No reactivity: nothing is appended, yet every open gate draws once.
    const struct {
        bool in_reach;
        u32 opponent_word;
        u32 draws;
    } gates[] = {{true, 8, 4}, {true, 0, 3}, {false, 8, 3}, {false, 0, 2}};
    for (const auto& g : gates) {
        call(ctx(), func_003B76C0, 0, D + 164);
        current(0, 0.8f, 0.5f, 0.5f, 0.5f, 0, 0);
        reactivity(0.0f);
        in_reach(g.in_reach);
        script(O, g.opponent_word);
        draws({});
        call(ctx(), func_003B3EB0, 0, D);
        EXPECT_EQ(g_drawn, g.draws) << g.in_reach << " " << g.opponent_word;
        EXPECT_TRUE(queue().empty());
    }
    // A gauge that is locked while alive closes the reaction.
    st_f(ctx(), F + GAUGE, 50.0f);
    st<u8>(ctx(), F + GAUGE + 10, 1);
    script(O, 8);
    in_reach(false);
    draws({});
    call(ctx(), func_003B3EB0, 0, D);
    EXPECT_EQ(g_drawn, 2u);
    st<u8>(ctx(), F + GAUGE + 10, 0);

    // The reaction at L = 1, w4 = 0.8 has the chance 0.2; its duration takes a fresh draw.
    reactivity(1.0f);
    for (auto [u, appended] : {std::pair{0.1875, true}, {0.25, false}}) {
        call(ctx(), func_003B76C0, 0, D + 164);
        draws({raw(u), raw(0.5)});
        call(ctx(), func_003B3EB0, 0, D);
        auto q = queue();
        ASSERT_EQ(q.size(), appended ? 1u : 0u);
        if (appended) {
            EXPECT_EQ(q[0].kind, 7);
            EXPECT_FLOAT_EQ(q[0].duration, 10.0f + 10.0f + 16.0f);
        }
    }
    // The long action's three variants at L = 1, w4 = 0.8 (the other gates drawing 1.0).
    script(O, 0);
    const struct {
        bool in_reach, idle;
        f32 c136;
        double chance;
        u32 before;  // draws of the gates before it
    } variants[] = {{false, false, 0.5f, 0.03, 1}, {true, false, 0.5f, 0.245, 2}, {true, false, 0.4f, 0.125, 2}};
    for (const auto& v : variants) {
        for (double u : {v.chance - 0.001, v.chance + 0.001}) {
            call(ctx(), func_003B76C0, 0, D + 164);
            in_reach(v.in_reach);
            st<u8>(ctx(), D + 129, v.idle);
            st_f(ctx(), D + 136, v.c136);
            std::vector<u32> d(v.before, NEVER);
            d.push_back(raw(u));
            d.push_back(0);
            draws(d);
            call(ctx(), func_003B3EB0, 0, D);
            auto q = queue();
            ASSERT_EQ(q.size(), u < v.chance ? 1u : 0u) << v.chance << " " << u;
            if (!q.empty()) {
                EXPECT_EQ(q[0].kind, 5);
            }
        }
    }
    st_f(ctx(), D + 136, 0.5f);
}

TEST_F(ComputerDecisionTest, TheRulesFireInOrderAndRestartTheCountdown) {
    current(0, 0.5f, 0.5f, 0, 0, 0.5f, 0.6f);
    reactivity(1.0f);
    in_reach(true);
    st<u8>(ctx(), D + 128, 1);
    script(F, 8);
    st<u16>(ctx(), O + 34980, 0);
    // Rule 1 fires on a draw below 0.75: the queue starts with (1, 20) and the countdown is 4.
    draws({raw(0.5)});
    st_f(ctx(), D + 316, 0.0f);
    call(ctx(), func_003B4CC0, 0, D, T);
    auto q = queue();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q[0].kind, 1);
    EXPECT_EQ(q[0].duration, 20.0f);
    EXPECT_EQ(ld<u16>(ctx(), T), 1u);
    EXPECT_EQ(ld_f(ctx(), T + 4), 20.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), D + 316), 4.0f);
    EXPECT_EQ(g_drawn, 1u + 3u);  // and the plan's three open gates

    // No reactivity: nothing fires, the queue and countdown stay, and every rule draws.
    call(ctx(), func_003B76C0, 0, D + 164);
    reactivity(0.0f);
    st<u8>(ctx(), D + 144, 1);
    st<u8>(ctx(), D + 129, 1);
    st<u16>(ctx(), F + GAUGE + 8, 2);
    st_f(ctx(), D + 316, -1.0f);
    draws({});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_TRUE(queue().empty());
    EXPECT_EQ(ld_f(ctx(), D + 316), -1.0f);
    EXPECT_EQ(g_drawn, 1u + 3u + 1u + 1u + 1u + 1u + 1u);  // rule 1, u2 and rules 2, 3, then 4 to 8
    // Out of reach and a low gauge level: rules 2, 3 and 5 draw nothing.
    in_reach(false);
    st<u16>(ctx(), F + GAUGE + 8, 1);
    draws({});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_EQ(g_drawn, 5u);

    // Rule 6's kind follows the parity of its extra draw; the countdown base is 40.
    in_reach(true);
    st<u8>(ctx(), D + 129, 0);
    st<u8>(ctx(), D + 144, 0);
    reactivity(1.0f);
    script(F, 0);
    st<u16>(ctx(), O + 34980, 5);
    for (auto [r, kind] : {std::pair{7u, 3u}, {8u, 4u}}) {
        call(ctx(), func_003B76C0, 0, D + 164);
        // rule 1, u2, rule 4 (chance 0.3), then rule 6 (chance 0.3) and its parity draw
        draws({NEVER, 0, NEVER, raw(0.25), r});
        call(ctx(), func_003B4CC0, 0, D, T);
        EXPECT_EQ(ld<u16>(ctx(), T), kind);
        EXPECT_EQ(ld_f(ctx(), T + 4), 10.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), D + 316), 16.0f);
    }

    // Rule 8 (chance 0.2 x w4) fills the queue but leaves the countdown run out.
    st<u16>(ctx(), O + 34980, 0);
    script(O, 8);
    st_f(ctx(), D + 316, 0.0f);
    call(ctx(), func_003B76C0, 0, D + 164);
    draws({NEVER, 0, NEVER, NEVER, NEVER, raw(0.05), raw(0.5)});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_EQ(ld<u16>(ctx(), T), 7u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), T + 4), 10.0f + 25.0f + 10.0f);
    EXPECT_EQ(ld_f(ctx(), D + 316), 0.0f);
    EXPECT_EQ(queue()[0].kind, 7);
}

TEST_F(ComputerDecisionTest, TheCountdownFollowsTheReactivityBands) {
    for (auto [r, want] : {std::pair{0.05f, 120.0f}, {0.55f, 50.0f}, {0.95f, 20.0f}, {0.5f, 50.0f}, {0.0f, 120.0f},
                           {0.1f, 110.0f}, {0.89f, 30.0f}}) {
        reactivity(r);
        call(ctx(), func_003B5B80, 0, D, 50.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), D + 316), want) << r;
    }
}

TEST_F(ComputerDecisionTest, TheJapaneseGeneratorsAndCountdown) {
    // The entries of the Japanese queue have their own table; a local entry is made with it.
    for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), D + 176 + 12 * i, 0x004E4BD8);
    st<u32>(ctx(), 0x004DE1A8 + 8, 0);  // the European table must not be used
    const std::string gap = japanese({{0x001953A0, generator}});
    current(0, 0, 0, 0, 1.0f, 0, 0);
    draws({2});
    if (!gap.empty()) {  // the generator draws first
        EXPECT_DEATH(call(ctx(), func_003B39A0, 0, D), gap);
        return;
    }
    call(ctx(), func_003B39A0, 0, D);
    auto q = queue();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].kind, 2);
    EXPECT_EQ(q[2].kind, 4);
    EXPECT_EQ(q[2].duration, 20.0f);
    st<u16>(ctx(), D + 164, 0);
    reactivity(1.0f);
    call(ctx(), func_003B36A0, 0, D);
    EXPECT_EQ(queue()[0].kind, 5);
    // The countdown lies 8 bytes on.
    st_f(ctx(), D + 316, 7.0f);
    reactivity(0.95f);
    call(ctx(), func_003B5B80, 0, D, 50.0f);
    EXPECT_EQ(ld_f(ctx(), D + 324), 20.0f);
    EXPECT_EQ(ld_f(ctx(), D + 316), 7.0f);
}

class UpdateTest : public ComputerDecisionTest {
protected:
    void SetUp() override {
        ComputerDecisionTest::SetUp();
        current(0.5f, 0, 0, 0, 0, 0, 0, D + 0);
        current(0.5f, 0, 0, 0, 0, 0, 0, D + 40);
        st_f(ctx(), D + 296, 0.5f);   // skill: reactivity 0.5 when the phase lands on 0.0
        st_f(ctx(), D + 304, -0.01f);
        st_f(ctx(), D + 156, 100.0f);
        st_f(ctx(), D + 316, 3.0f);
    }
    // A queue holding one action of kind 2.
    void hold(u16 kind, f32 duration) {
        reset_queue();
        st<u16>(ctx(), D + 164, 1);
        st<u16>(ctx(), D + 168, kind);
        st_f(ctx(), D + 172, duration);
    }
    void update(f32 dt = 1.0f) { call(ctx(), func_003B5D00, 0, RESULT, D, dt); }
};

TEST_F(UpdateTest, TheReachAndTheCountdown) {
    for (auto [at, reach] : {std::pair{1.5f, 0u}, {1.3f, 1u}}) {
        place(TO, at);
        hold(2, 50.0f);
        st_f(ctx(), D + 304, -0.01f);
        st_f(ctx(), D + 316, 3.0f);
        update();
        EXPECT_FLOAT_EQ(ld_f(ctx(), D + 120), at);
        EXPECT_EQ(ld<u8>(ctx(), D + 124), reach) << at;
        EXPECT_EQ(ld_f(ctx(), D + 304), 0.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), D + 300), 0.5f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), D + 316), 2.5f);
        EXPECT_EQ(ld_f(ctx(), D + 80), 0.5f);  // the current set is the blend
    }
    // The result is the action before its ageing.
    EXPECT_EQ(ld<u32>(ctx(), RESULT + 8), 0x004DE1A8u);
    EXPECT_EQ(ld<u16>(ctx(), RESULT), 2u);
    EXPECT_EQ(ld_f(ctx(), RESULT + 4), 50.0f);
    EXPECT_EQ(ld_f(ctx(), D + 172), 49.0f);
}

TEST_F(UpdateTest, TheQueueAgesRefillsAndStaysWithinItsEntries) {
    // Kind 2 with 0.5 left at dt 1: returned with 0.5, then cleared, and the index moves on.
    hold(2, 0.5f);
    draws({});
    update();
    EXPECT_EQ(ld<u16>(ctx(), RESULT), 2u);
    EXPECT_EQ(ld_f(ctx(), RESULT + 4), 0.5f);
    EXPECT_EQ(ld<u16>(ctx(), D + 168), 0u);
    EXPECT_EQ(ld<u16>(ctx(), D + 288), 1u);
    EXPECT_EQ(g_drawn, 0u);
    // The next update meets the empty entry: the queue is reset and the plan refills it.
    draws({});
    update();
    EXPECT_EQ(ld<u16>(ctx(), D + 288), 0u);
    EXPECT_EQ(g_drawn, 2u);  // the plan out of reach: the combination and the long action
    // Kind 0 with a duration neither ages nor counts as empty.
    hold(0, 5.0f);
    draws({});
    update();
    EXPECT_EQ(ld_f(ctx(), D + 172), 5.0f);
    EXPECT_EQ(g_drawn, 0u);
    // An index that reached the ten entries counts as an empty entry.
    for (u32 i = 0; i < 10; ++i) st<u16>(ctx(), D + 168 + 12 * i, 1);
    st<u16>(ctx(), D + 288, 10);
    draws({});
    update();
    EXPECT_EQ(ld<u16>(ctx(), D + 288), 0u);
    EXPECT_EQ(ld<u16>(ctx(), D + 164), 0u);
    EXPECT_EQ(ld<u16>(ctx(), RESULT), 0u);
    // A countdown run out runs the rules, which may replace the action handed back.
    hold(2, 50.0f);
    st_f(ctx(), D + 316, 0.0f);
    st_f(ctx(), D + 304, -0.01f);
    draws({});
    update();
    EXPECT_EQ(g_drawn, 5u);  // rules 1, 4, 6, 7 and 8, out of reach
    EXPECT_EQ(ld<u16>(ctx(), RESULT), 2u);
}

TEST_F(UpdateTest, TheStyleTimerDrawsAgainBeforeItIsCounted) {
    hold(2, 50.0f);
    st_f(ctx(), D + 156, -0.5f);
    draws({13, 0x80000000u});
    update();
    EXPECT_EQ(ld<u16>(ctx(), D + 152), 3u);
    EXPECT_EQ(ld_f(ctx(), D + 156), 119.0f);
    EXPECT_EQ(g_drawn, 2u);
}

TEST_F(ComputerDecisionTest, TheObservationDriftsTheTendenciesAndScansForThreats) {
    current(0.5f, 0, 0, 0, 0, 0, 0);
    script(O, 3);
    st_f(ctx(), O + GAUGE + 24, 0.0f);
    st<u32>(ctx(), F + 34704, 21);
    for (int i = 0; i < 90; ++i) call(ctx(), func_003B7240, 0, D, F, 1.0f);
    EXPECT_EQ(ld_f(ctx(), D + 132), 1.0f);
    EXPECT_EQ(ld_f(ctx(), D + 136), 0.0f);
    EXPECT_EQ(ld_f(ctx(), D + 140), 0.0f);
    EXPECT_EQ(ld<u8>(ctx(), D + 128), 1u);
    EXPECT_EQ(ld<u8>(ctx(), D + 129), 1u);
    EXPECT_EQ(ld<u8>(ctx(), D + 130), 0u);
    EXPECT_EQ(ld<u8>(ctx(), D + 144), 1u);
    st_f(ctx(), O + GAUGE + 24, 0.5f);
    script(O, 4);
    call(ctx(), func_003B7240, 0, D, F, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), D + 129), 0u);
    EXPECT_EQ(ld<u8>(ctx(), D + 130), 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), D + 140), 1.0f / 180.0f);

    // The threat scan: busy, not ignored and within reach; a kind-3 slot draws, and an odd draw
    // clears the flag; the last qualifying slot decides.
    auto slot = [&](u32 i, u32 kind, u8 busy, u8 ignored, f32 x) {
        u32 s = O + SLOTS + 768 * i;
        st<u32>(ctx(), s, kind);
        st<u8>(ctx(), s + 528, busy);
        st<u8>(ctx(), s + 529, ignored);
        st_f(ctx(), s + 608, x);
    };
    const struct {
        u32 kind1;
        u32 draw;
        u8 ignored2;
        u8 threat;
        u32 drawn;
    } cases[] = {{0, 0, 1, 1, 0}, {3, 1, 1, 0, 1}, {3, 2, 1, 1, 1}, {3, 1, 0, 1, 1}};
    for (const auto& c : cases) {
        std::memset(g_ram + O + SLOTS, 0, 768 * 20);
        slot(0, 0, 1, 0, 5.0f);  // out of reach
        slot(1, c.kind1, 1, 0, 1.0f);
        slot(2, 0, 1, c.ignored2, -1.0f);
        draws({c.draw});
        call(ctx(), func_003B7240, 0, D, F, 1.0f);
        EXPECT_EQ(ld<u8>(ctx(), D + 131), c.threat) << c.kind1 << " " << c.draw;
        EXPECT_EQ(g_drawn, c.drawn);
    }
}

TEST_F(ComputerDecisionTest, TheYesNoAnswers) {
    // The banded chance: L x k against one draw, made in every band.
    const struct {
        f32 l;
        double u;
        u32 yes;
    } banded[] = {{0.0f, 0.0, 0}, {0.2f, 0.059, 1}, {0.2f, 0.061, 0}, {0.8f, 0.70, 1},
                  {0.8f, 0.71, 0}, {1.0f, 0.87, 1}, {1.0f, 0.89, 0}, {0.1f, 0.009, 1}};
    for (const auto& c : banded) {
        reactivity(c.l);
        draws({raw(c.u)});
        EXPECT_EQ(call(ctx(), func_003B48A0, 0, D), c.yes) << c.l << " " << c.u;
        EXPECT_EQ(g_drawn, 1u);
    }
    // The rare trigger: only while tendency 3 is below tendency 1, on r mod 3500 below 2.
    const struct {
        f32 c140;
        u32 r;
        u32 yes, drawn;
    } rare[] = {{0.5f, 0, 0, 0}, {0.6f, 0, 0, 0}, {0.4f, 0, 1, 1}, {0.4f, 3501, 1, 1}, {0.4f, 3502, 0, 1}};
    for (const auto& c : rare) {
        st_f(ctx(), D + 132, 0.5f);
        st_f(ctx(), D + 140, c.c140);
        draws({c.r});
        EXPECT_EQ(call(ctx(), func_003B4860, 0, D), c.yes) << c.c140 << " " << c.r;
        EXPECT_EQ(g_drawn, c.drawn);
    }
    // The Japanese program's copy (0x3BABC0) over the same member fields and its own generator.
    ASSERT_TRUE(testing_support::program_has(1, 0x003BABC0));
    const std::string gap = japanese({{0x001953A0, generator}});
    for (const auto& c : rare) {
        st_f(ctx(), D + 132, 0.5f);
        st_f(ctx(), D + 140, c.c140);
        draws({c.r});
        if (!gap.empty() && c.drawn != 0) {
            EXPECT_DEATH(call(ctx(), func_003B4860, 0, D), gap);
            continue;
        }
        EXPECT_EQ(call(ctx(), func_003B4860, 0, D), c.yes) << c.c140 << " " << c.r;
        EXPECT_EQ(g_drawn, c.drawn);
    }
}


// The Japanese decider: the blend factor from the own life, the second phase's walk and the
// long action it gates, the countdown kept from going below 0.0, a kind-0 current entry consumed
// at once, and the rules' rule 0, opponent flag and order. The Japanese update runs the real
// observation (func_003BD960), which ends at func_002EB8C0: no description gives that state
// test's Japanese address, so every Japanese update stops there, after its blend and its walk.
void life_fraction(GuestContext* ctx, u32) {
    f32 life = ld_f(ctx, arg<0>(ctx));
    ret_f(ctx, life > 100.0f ? 1.0f : life < 0.0f ? 0.0f : life / 100.0f);
}
void state_zero(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx)) == 0 ? 1u : 0u); }
// What the Japanese update left when it stopped: the fatal dump's report prints the blend, the
// second phase and the draws made (a report of the dump, called once per register).
u32 g_report_decider;
void report_decider(const char*, u32) {
    static bool said = false;
    if (said || g_report_decider == 0) return;
    said = true;
    f32 blend, phase2;
    std::memcpy(&blend, g_ram + g_report_decider + 320, 4);
    std::memcpy(&phase2, g_ram + g_report_decider + 312, 4);
    fprintf(stderr, "decider blend %.3f phase2 %.3f draws %zu\n", blend, phase2, (size_t)g_drawn);
}
// The Japanese queue's reset (its body has no Japanese address).
void queue_reset(GuestContext* ctx, u32) {
    u32 q = arg<0>(ctx);
    st<u16>(ctx, q, 0);
    for (u32 i = 0; i < 10; ++i) {
        st<u16>(ctx, q + 4 + 12 * i, 0);
        st_f(ctx, q + 8 + 12 * i, 0.0f);
    }
    st<u16>(ctx, q + 124, 0);
}

class JapaneseDecisionTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        gap = japanese({{0x001953A0, generator}, {0x002EF6F0, opponent}, {0x002EE610, script_word}, {0x003238B0, gauge_state},
                        {0x003236A0, gauge_level}, {0x00323AE0, life_fraction}, {0x002F0350, state_zero},
                        {0x002B0290, length}});
        h.add(0x00030040, queue_reset, "queue reset jp");
        st<u32>(ctx(), 0x004E8AD0 + 8, 0x00030040);
        st<u32>(ctx(), D + 292, 0x004E8AD0);
        for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), D + 176 + 12 * i, 0x004E4BD8);
        st<u32>(ctx(), D + 316, Angle::vt_angle.eu);  // the second phase
        st_f(ctx(), D + 312, 0.0f);
        st_f(ctx(), D + 320, 0.0f);
        st_f(ctx(), D + 324, 3.0f);
        st_f(ctx(), F + GAUGE, 100.0f);
        st<u32>(ctx(), F + 34704, 1);
    }
    // The calls into nothing of the Japanese services the runs below reach ("" for none).
    std::string gap;
    // The same over the services one run reaches.
    static std::string gap_of(std::initializer_list<u32> services) { return testing_support::calls_into_nothing(1, services); }
};

// The blend from the own life and the second phase's walk come before the observation; the
// update then stops in the observation at its state test (or earlier, at a Japanese service the
// Japanese program lacks).
TEST_F(JapaneseDecisionTest, TheBlendFollowsTheOwnLifeAndTheSecondPhaseWalksThenTheObservationStops) {
    current(0.0f, 0, 0, 0, 0, 0, 0, D + 0);
    current(1.0f, 0, 0, 0, 0, 0, 0, D + 40);
    add_fatal_register_report(report_decider);
    g_report_decider = D;
    for (auto [life, blend] : {std::pair{100.0f, 0.0f}, {25.0f, 0.75f}, {0.0f, 1.0f}, {-5.0f, 1.0f}}) {
        hold(2, 50.0f);
        st_f(ctx(), F + GAUGE, life);
        st_f(ctx(), D + 304, -0.01f);
        st_f(ctx(), D + 312, 0.0f);
        st_f(ctx(), D + 324, 3.0f);
        draws({raw(0.5)});
        char want[128];
        // One draw more than the European update: the walk, 0.01 u + 0.015 dt.
        snprintf(want, sizeof want, "call to func_002EB8C0, which is not built for the Japanese release(.|\n)*decider blend %.3f phase2 0.020 draws 1",
                 blend);
        // Before the queue reset the update reaches the generator and the life fraction alone.
        const std::string reached = gap_of({0x001953A0, 0x00323AE0});
        EXPECT_DEATH(update(), reached.empty() ? std::string(want) : reached) << life;
    }
    g_report_decider = 0;
}

TEST_F(JapaneseDecisionTest, RuleZeroTheOpponentFlagAndTheRuleOrder) {
    if (!gap.empty()) {
        EXPECT_DEATH(call(ctx(), func_003B4CC0, 0, D, T), gap);
        return;
    }
    current(0, 0.5f, 0.5f, 0, 0, 0.5f, 0.6f);
    reactivity(1.0f);
    // Rule 0: an empty current entry while the own state code is 0 queues (5, 30) without a draw
    // and leaves the countdown.
    reset_queue();
    st<u32>(ctx(), F + 34704, 0);
    st_f(ctx(), D + 324, 0.0f);
    in_reach(false);
    draws({});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_EQ(ld<u16>(ctx(), T), 5u);
    EXPECT_EQ(ld_f(ctx(), T + 4), 30.0f);
    EXPECT_EQ(ld_f(ctx(), D + 324), 0.0f);
    EXPECT_EQ(g_drawn, 2u);  // only the plan's, out of reach: the combination and the long action
    // A state code other than 0 leaves rule 0 out.
    st<u32>(ctx(), F + 34704, 1);
    reset_queue();
    draws({});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_TRUE(queue().empty());

    // The opponent's class 2 no longer sets the flag: rule 7 fires, and it is tried before rule 5.
    hold(2, 50.0f);
    in_reach(true);
    st<u8>(ctx(), D + 128, 1);
    st<u8>(ctx(), D + 129, 0);
    st<u8>(ctx(), D + 144, 0);
    st<u16>(ctx(), O + 34980, 2);
    st<u16>(ctx(), F + GAUGE + 8, 2);
    // rule 1, u2, rule 4, then rule 7 (chance 1.0 at w24 0.6) and its duration draw
    draws({NEVER, 0, NEVER, raw(0.5), raw(0.5)});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_EQ(ld<u16>(ctx(), T), 1u);
    // The Japanese value 40 + 20 u + 20 E2, with u = 0.5 and E2 = 0.5 (the European rule gives 50).
    EXPECT_FLOAT_EQ(ld_f(ctx(), T + 4), 40.0f + 20.0f * 0.5f + 20.0f * 0.5f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), D + 324), 12.0f);  // base 30 at reactivity 1.0
    // Class 5 sets the flag: rule 7 cannot fire, rule 5's gauge test and rule 6 follow it.
    hold(2, 50.0f);
    st<u16>(ctx(), O + 34980, 5);
    draws({NEVER, 0, NEVER, NEVER, NEVER, raw(0.25), 7});
    call(ctx(), func_003B4CC0, 0, D, T);
    EXPECT_EQ(ld<u16>(ctx(), T), 3u);  // rule 6 on an odd draw
}

TEST_F(JapaneseDecisionTest, TheSecondPhaseGatesTheLongAction) {
    // The plan reaches the generator, the opponent, its script word and the distance alone.
    const std::string reached = gap_of({0x001953A0, 0x002EF6F0, 0x002EE610, 0x002B0290});
    if (!reached.empty()) {
        EXPECT_DEATH(call(ctx(), func_003B3EB0, 0, D), reached);
        return;
    }
    current(0, 0.8f, 0.5f, 0.5f, 0.5f, 0, 0);
    reactivity(0.0f);
    in_reach(false);
    script(O, 0);
    for (auto [phase, drawn] : {std::pair{-1.0f, 1u}, {0.0f, 2u}, {3.0f, 2u}}) {
        reset_queue();
        st_f(ctx(), D + 312, phase);
        draws({});
        call(ctx(), func_003B3EB0, 0, D);
        EXPECT_EQ(g_drawn, drawn) << phase;
    }
    // The tuning floats lie at the Japanese addresses.
    in_reach(true);
    st_f(ctx(), D + 312, -1.0f);
    reactivity(1.0f);
    current(0, 0, 0, 0, 0, 0, 0);
    for (u32 a = 0x00500034; a <= 0x00500054; a += 4) st_f(ctx(), a, 0.0f);
    for (u32 a = 0x00506E6C; a <= 0x00506E8C; a += 4) st_f(ctx(), a, 1.0f);
    reset_queue();
    draws({raw(0.99), 0});  // the in-reach combination has the chance 1.0 from g34, g38
    call(ctx(), func_003B3EB0, 0, D);
    ASSERT_FALSE(queue().empty());
    EXPECT_EQ(queue()[0].kind, 3);
}

}  // namespace
