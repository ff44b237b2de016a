// The clash panel task and the panels' base over recording fakes at every callee and at the
// panels' class slots.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "guest/option_classes/clash_panels.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_00352390);
GUEST_DECLARE_EU(func_00351840);
GUEST_DECLARE_EU(func_00351D50);
GUEST_DECLARE_EU(func_00351880);
GUEST_DECLARE_EU(func_003517C0);
GUEST_DECLARE_EU(func_003517D0);
GUEST_DECLARE_EU(func_00351810);
GUEST_DECLARE_EU(func_00351820);
GUEST_DECLARE_EU(func_00351830);
GUEST_DECLARE_EU(func_00351920);
GUEST_DECLARE_EU(func_00351C10);
GUEST_DECLARE_EU(func_00351560);
GUEST_DECLARE_EU(func_00351610);
GUEST_DECLARE_EU(func_003516B0);
}  // namespace guest

namespace {

using namespace guest;

// One entry of the call log; the tests check order and arguments by filtering this log on fn.
struct Call {
    u32 fn, a0, a1;
    u32 vt56;  // the object's main table word at the call
};
std::vector<Call> g_calls;
std::map<u32, u32> g_answer;
u32 g_heap;

// Logs the call before answering. The word at +56 is read only when the first argument lies
// between 0x00400000 and 0x01F00000, since a size or a null passed there is no object address. An
// entry without a set answer returns 0, and count() keeps the lookup from adding one to the map.
void recorder(GuestContext* ctx, u32 entry) {
    u32 a0 = arg<0>(ctx);
    g_calls.push_back({entry, a0, arg<1>(ctx), a0 >= 0x00400000 && a0 < 0x01F00000 ? ld<u32>(ctx, a0 + 56) : 0});
    ret(ctx, g_answer.count(entry) ? g_answer[entry] : 0);
}
// Hands out zeroed blocks from a rising address and never takes them back. Sizes round up to 16,
// so a request for 500 moves g_heap by 512. The address must be returned last, because recorder
// has already set its own answer.
void alloc(GuestContext* ctx, u32 entry) {
    recorder(ctx, entry);
    u32 at = g_heap;
    g_heap += (arg<0>(ctx) + 15) & ~15u;
    std::memset(g_ram + at, 0, arg<0>(ctx));
    ret(ctx, at);
}
std::vector<u32> calls_to(u32 fn) {
    std::vector<u32> a;
    for (const Call& c : g_calls)
        if (c.fn == fn) a.push_back(c.a0);
    return a;
}

// T is the task under test, R the record it is configured from, and SLOTS the base of the fake
// entries that stand for class slots.
constexpr u32 T = 0x00400000, R = 0x00400100, SLOTS = 0x00D10000;

class ClashPanelsTest : public ::testing::Test {
protected:
    // The logs, answers and heap are globals, so they are reset here or one test would see
    // another's calls.
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        g_answer.clear();
        g_heap = 0x00500000;
        std::vector<GuestFunctionRecord> r;
        for (u32 a : {0x0013A040u, 0x00139F30u, 0x00141AA0u, 0x001419B0u, 0x001004B0u, 0x00100430u, 0x00102580u,
                      0x001022C0u, 0x0014F2D0u, 0x00157630u, 0x001569F0u, 0x00156AD0u, 0x001575C0u, 0x002EC550u,
                      0x00139590u})
            r.push_back({a, 4, recorder, "fake"});
        r.push_back({0x00100670, 4, alloc, "alloc"});
        r.push_back({0x00100530, 4, alloc, "array alloc"});
        // Each slot offset gets its own entry address, so the logged fn alone tells which slot was
        // called: SLOTS + 124 is slot 124.
        for (u32 off = 0; off < 0x200; off += 4) r.push_back({SLOTS + off, 4, recorder, "slot"});
        h.install(std::move(r));
        // With 0xAB in all 112 bytes, a field of the task reads as 0 only if the code under test
        // wrote it.
        std::memset(g_ram + T, 0xAB, 112);
        // The slots used of the panels' class tables (which lie 0xA0 apart) and of the RootObject's:
        // slot n at SLOTS + n.
        for (u32 vt : {0x004DFE90u, 0x004DFDF0u, 0x004DFD50u, 0x004DFCB0u})
            for (u32 off : {44u, 124u, 128u}) st<u32>(ctx(), vt + off, SLOTS + off);
        for (u32 vt : {0x004DFEE8u, 0x004C8A90u}) st<u32>(ctx(), vt + 12, SLOTS + 12);
        g_answer[0x00102580] = 0x00480010;  // the constructed textures
        st<u32>(ctx(), 0x0050023C, 0);  // no battle
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(ClashPanelsTest, TheTaskIsConfiguredBuiltAndReleased) {
    call(ctx(), func_00352390, 0, T);
    EXPECT_EQ(ld<u32>(ctx(), T + 56), 0x004DFBD0u);
    EXPECT_EQ(ld<u8>(ctx(), T + 77), 0u);  // the outcome starts at 0
    for (u32 off = 84; off <= 108; off += 4) EXPECT_EQ(ld<u32>(ctx(), T + off), 0u) << off;
    // Minus one is stored as a halfword. The task keeps the 16 bits at +60, and the widening to 32
    // bits shows only later, in the first panel's word at +132.
    st<u16>(ctx(), R, 0xFFFF);  // side -1
    st<u16>(ctx(), R + 2, 1);
    st<u32>(ctx(), R + 4, 3);
    st<u32>(ctx(), R + 8, 2);
    st<u32>(ctx(), R + 12, 0x00450000);
    call(ctx(), func_00351840, 0, T, R, 0x77u, 0x00460000u, 0u);
    EXPECT_EQ(ld<u16>(ctx(), T + 60), 0xFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), T + 68), 2u);
    EXPECT_EQ(ld<u32>(ctx(), T + 84), 0x00460000u);
    EXPECT_EQ(ld<u32>(ctx(), T + 96), 0u);  // stored even when 0
    call(ctx(), func_00351D50, 0, T);
    u32 tex = ld<u32>(ctx(), T + 92), m = ld<u32>(ctx(), T + 100), a = ld<u32>(ctx(), T + 104), b = ld<u32>(ctx(), T + 108);
    ASSERT_NE(m * a * b, 0u);
    EXPECT_EQ(calls_to(0x0014F2D0).size(), 2u);
    for (const Call& c : g_calls)
        if (c.fn == 0x00102580) {
            EXPECT_EQ(c.a1, 0x0014F940u);  // the constructor's address, not a flag
        }
    // The panels in the order of the task's fields +100, +104 and +108, each with the class table
    // it must end up with.
    const struct {
        u32 panel, vt;
    } panels[] = {{m, 0x004DFDF0}, {a, 0x004DFD50}, {b, 0x004DFCB0}};
    for (const auto& p : panels) {
        EXPECT_EQ(ld<u32>(ctx(), p.panel + 56), p.vt);
        EXPECT_EQ(ld<u32>(ctx(), p.panel + 88), 0x00450000u);  // the clash's sound bank
        EXPECT_EQ(ld<u8>(ctx(), p.panel + 96), 1u);
        EXPECT_EQ(ld<u32>(ctx(), p.panel + 100), 0u);  // no battle, no controller
    }
    EXPECT_EQ(ld<s32>(ctx(), m + 132), -1);  // the side index sign-extended
    // The record's words reach different panels: the 3 at R + 4 goes to the second panel, the 2 at
    // R + 8 to the third.
    EXPECT_EQ(ld<u32>(ctx(), a + 104), 3u);
    EXPECT_EQ(ld<u32>(ctx(), b + 104), 2u);
    EXPECT_EQ(ld<u32>(ctx(), b + 136), 0u);  // the two PanelBuffers, empty
    EXPECT_EQ(ld<u32>(ctx(), b + 144), 0u);
    EXPECT_EQ(ld<u32>(ctx(), b + 156), 0u);
    // Slot 124 runs once per panel, and each gets the same textures, those kept at T + 92.
    EXPECT_EQ(calls_to(SLOTS + 124).size(), 3u);
    for (const Call& c : g_calls)
        if (c.fn == SLOTS + 124) { EXPECT_EQ(c.a1, tex); }
    g_calls.clear();
    call(ctx(), func_00351880, 0, T);
    // The panels are released in field order and the textures once. Each list is filtered by
    // callee, so the order between panels and textures is not checked.
    EXPECT_EQ(calls_to(SLOTS + 44), (std::vector<u32>{m, a, b}));
    EXPECT_EQ(calls_to(0x001022C0), (std::vector<u32>{tex}));
    for (u32 off = 84; off <= 108; off += 4) EXPECT_EQ(ld<u32>(ctx(), T + off), 0u) << off;
    g_calls.clear();
    call(ctx(), func_00351880, 0, T);  // a second release calls through nothing
    EXPECT_TRUE(calls_to(SLOTS + 44).empty());
}

// The cases fit (level - start) / (full - start - 1). With 11 and 2 the divisor is 8, so level 6
// gives 4 / 8 = 0.5 and level 10 gives 1.0. With 3 and 2 the divisor is 0, and the answer is the
// largest finite float instead of infinity.
TEST_F(ClashPanelsTest, AccessorsAndTheMeterRatio) {
    u32 m = 0x00401000;
    st<u32>(ctx(), T + 100, m);
    const struct {
        f32 full, start, level;
        u32 bits;
    } cases[] = {{11.0f, 2.0f, 2.0f, 0}, {11.0f, 2.0f, 10.0f, 0x3F800000}, {11.0f, 2.0f, 6.0f, 0x3F000000},
                 {3.0f, 2.0f, 5.0f, 0x7F7FFFFF}};
    for (const auto& c : cases) {
        st_f(ctx(), m + 104, c.full);
        st_f(ctx(), m + 108, c.start);
        st_f(ctx(), m + 112, c.level);
        call(ctx(), func_003517D0, 0, T);
        // Bits are compared, so the exact pattern of the division by zero is pinned as well.
        EXPECT_EQ(f2u(ret_f_of(ctx())), c.bits) << c.level;
    }
    // The halfword at T is the step; the answer turns to 1 from step 2 on.
    for (u16 step : {0, 1, 2, 3}) {
        st<u16>(ctx(), T, step);
        EXPECT_EQ(call(ctx(), func_00351820, 0, T), step > 1 ? 1u : 0u);
    }
    st<u32>(ctx(), T + 80, 0x1234);
    st<u8>(ctx(), T + 77, 1);
    EXPECT_EQ(call(ctx(), func_003517C0, 0, T), 0x1234u);
    EXPECT_EQ(call(ctx(), func_00351810, 0, T), 1u);
    call(ctx(), func_00351830, 0, T);
    EXPECT_EQ(ld<u8>(ctx(), T + 76), 1u);
}

// The flag is judged as a signed halfword: 0x7FFF is positive and frees, 0xFFFF is -1 and does
// not, and 0x10000 has a low half of 0 and does not either.
TEST_F(ClashPanelsTest, DestructionRunsTheReleaseSlotTwiceAndFreesOnlyForAPositiveFlag) {
    const struct {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0x7FFF, true}, {0, false}, {0xFFFF, false}, {0x10000, false}};
    for (const auto& c : cases) {
        g_calls.clear();
        u32 p = 0x00402000;
        std::memset(g_ram + p, 0, 500);
        // The words at +144 and +156 are what the two buffers hold; being non-null, both must be
        // given back.
        st<u32>(ctx(), p + 144, 0x00470000);
        st<u32>(ctx(), p + 156, 0x00471000);
        EXPECT_EQ(call(ctx(), func_00351920, 0, p, c.flags), p);
        std::vector<u32> releases;  // the main table each release slot call saw
        for (const Call& k : g_calls)
            if (k.fn == SLOTS + 128) releases.push_back(k.vt56);
        // The object carries the derived class's table at the first release call and the base's at
        // the second, so each level of destruction must set its own table before calling the slot.
        EXPECT_EQ(releases, (std::vector<u32>{0x004DFCB0, 0x004DFE90}));
        EXPECT_EQ(calls_to(0x00100430), (std::vector<u32>{0x00471000, 0x00470000}));  // +148 first
        EXPECT_EQ(calls_to(SLOTS + 12), (std::vector<u32>{p + 64}));
        EXPECT_EQ(calls_to(0x00139F30), (std::vector<u32>{p}));
        EXPECT_EQ(calls_to(0x001004B0).size(), c.freed ? 1u : 0u) << c.flags;
    }
    g_calls.clear();
    // A null object returns 0 and makes no call at all, even with a flag that asks for freeing.
    EXPECT_EQ(call(ctx(), func_00351C10, 0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ClashPanelsTest, FirstSidePanelDrawingState) {
    u32 p = 0x00403000, sys = 0x00404000;
    std::memset(g_ram + p, 0, 216);
    g_answer[0x00139590] = sys;
    st<s32>(ctx(), sys + 40, 777);
    // States 0 and 3 let the panel go, 1 and 2 do not. The word at +64 is set to 5 before each
    // pass, so it shows that only state 1 rewrites it, to 2.
    for (u32 s : {0u, 1u, 2u, 3u}) {
        g_answer[0x001419B0] = s;
        EXPECT_EQ(call(ctx(), func_00351560, 0, p), s == 0 || s == 3 ? 1u : 0u) << s;
        st<u32>(ctx(), p + 64, 5);
        call(ctx(), func_00351610, 0, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 64), s == 1 ? 2u : 5u) << s;
    }
    EXPECT_EQ(ld<u32>(ctx(), p + 76), 777u);
    call(ctx(), func_003516B0, 0, p, 1u);  // no sprites: the flag is still stored
    EXPECT_EQ(ld<u8>(ctx(), p + 72), 1u);
}

}  // namespace
