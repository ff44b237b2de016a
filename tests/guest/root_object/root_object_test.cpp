// The RootObject's draw entry, the ModelPartSlot and the object clock tree.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "guest/root_object/root_object.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Runs guest functions directly on simulated memory and checks the fields, words and return values
// they leave. The base fixture replaces the routines these functions call with fakes, so a test
// sets the current frame by hand and sees what was released or freed. The clock tests reuse that
// fixture, build nodes with the guest constructor, link them parent to child and push a step
// through the tree. g_release_index picks the release being run and has to be set before a test
// makes its calls.
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);
// The second address is the function's place in the Japanese release; the readiness test expects
// exactly that value in RA.
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);
GUEST_DECLARE_EU(func_00141A10);
GUEST_DECLARE_EU(func_00141890);
GUEST_DECLARE_EU(func_001418F0);
GUEST_DECLARE_EU(func_001417B0);
GUEST_DECLARE_EU(func_00141EB0);
GUEST_DECLARE_EU(func_00141E70);
GUEST_DECLARE_EU(func_00141AD0);
GUEST_DECLARE_EU(func_001424E0);
GUEST_DECLARE_EU(func_001422D0);
GUEST_DECLARE_EU(func_00142440);
GUEST_DECLARE_EU(func_00142070);
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);
}  // namespace guest

namespace {

using namespace guest;

const u32 k_system = 0x00700000;
std::vector<u32> g_freed;
u32 g_system_ra;
// Notes RA before returning, so a test can tell which address the request came from, or that none
// came.
void fake_system(GuestContext* ctx, u32) {
    g_system_ra = reg(ctx, RA);
    ret(ctx, k_system);
}
void fake_abs(GuestContext* ctx, u32) {
    s32 v = arg<0, s32>(ctx);
    ret(ctx, (u32)(v < 0 ? -v : v));
}
void fake_free(GuestContext* ctx, u32) { g_freed.push_back(arg<0>(ctx)); }
// Answers with the word at +20 only when the slot's first word is 0x111, otherwise 0, so a test
// has to write 0x111 for the slot's part to be found.
void fake_kind(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx)) == 0x111 ? ld<u32>(ctx, arg<0>(ctx) + 20) : 0); }
u32 g_released;
void part_release(GuestContext* ctx, u32) { g_released = arg<0>(ctx); }

class RootObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The index is a global that the Japanese test sets to 1, so each test starts by putting
        // it back.
        g_release_index = 0;
        g_freed.clear();
        h.install({{0x00139590, 4, fake_system, "func_00139590"},
                   {0x00123EB0, 0, fake_abs, "abs"},
                   {0x001004B0, 4, fake_free, "func_001004B0"},
                   {0x00141500, 4, fake_kind, "func_00141500"},
                   {0x00710018, 4, part_release, "release"}});
    }
    GuestContext* ctx() { return &h.ctx; }
    // The system object's word at +40 is the frame number the readiness query compares with an
    // entry's stamp.
    void frame(s32 n) { st<s32>(ctx(), k_system + 40, n); }
    testing_support::GuestHarness h;
};

TEST_F(RootObjectTest, ADrawnEntryRetiresTwoFramesAfterItsStamp) {
    const u32 root = 0x00600000;
    call(ctx(), func_00141AA0, 0, root);
    EXPECT_EQ(RootObject::vtable.get(ctx(), root), 0x004C8A90u);
    RootObject::state.set(ctx(), root, 2);
    RootObject::stamp.set(ctx(), root, 100);
    struct Case {
        s32 frame;
        u32 state;
    };
    // With the stamp at 100, differences of 0 and 1 keep state 2, and a difference of 2 gives 3.
    for (Case c : {Case{100, 2}, Case{101, 2}, Case{102, 3}}) {
        frame(c.frame);
        EXPECT_EQ(call(ctx(), func_001419B0, 0, root), c.state) << c.frame;
    }
    RootObject::state.set(ctx(), root, 2);
    frame(97);  // the stamp three frames ahead: the difference is taken as an absolute value
    EXPECT_EQ(call(ctx(), func_001419B0, 0, root), 3u);
    // States other than 2 come back unchanged, even at frame 1000, 900 past the stamp.
    for (u32 s : {0u, 1u, 3u}) {
        RootObject::state.set(ctx(), root, s);
        frame(1000);
        EXPECT_EQ(call(ctx(), func_001419B0, 0, root), s);
    }
    // Set to nonzero values first, so the checks below tell the fields the call clears (state and
    // entry_flag) from those it leaves (hidden and stamp).
    RootObject::entry_flag.set(ctx(), root, 1);
    RootObject::hidden.set(ctx(), root, 1);
    call(ctx(), func_00141A10, 0, root);
    EXPECT_EQ(RootObject::state.get(ctx(), root), 0u);
    EXPECT_EQ(RootObject::entry_flag.get(ctx(), root), 0u);
    EXPECT_EQ(RootObject::hidden.get(ctx(), root), 1);
    EXPECT_EQ(RootObject::stamp.get(ctx(), root), 100);
}

TEST_F(RootObjectTest, PartKindWordsAndSlotDestruction) {
    const u32 slot = 0x00600100, a = 0x00600200;
    call(ctx(), func_00141890, 0, slot);
    EXPECT_EQ(ld<u8>(ctx(), slot + 19), 0xFF);
    EXPECT_EQ(ld<u32>(ctx(), slot + 24), 0x004C8A80u);
    // Clears all ten words of the record, so only the halfwords and words written below can shape
    // the kind word.
    for (u32 i = 0; i < 40; i += 4) st<u32>(ctx(), a + i, 0);
    st<u16>(ctx(), a + 0, 2);
    st<u16>(ctx(), a + 4, 0xFFFF);
    call(ctx(), func_001417B0, 0, slot, a, 0u);
    EXPECT_EQ(ld<u32>(ctx(), slot), 0x1u);
    st<u16>(ctx(), a + 4, 0);
    st<u32>(ctx(), a + 20, 5);
    st<u32>(ctx(), a + 32, 5);
    st<u16>(ctx(), a + 8, 8);
    call(ctx(), func_001417B0, 0, slot, a, 0u);
    EXPECT_EQ(ld<u32>(ctx(), slot), 0x101011u);
    // The record is the same as for the call before; only the last argument differs, and it alone
    // changes the result from 0x101011 to 0x1100001.
    call(ctx(), func_001417B0, 0, slot, a, 1u);
    EXPECT_EQ(ld<u32>(ctx(), slot), 0x1100001u);

    const u32 part = 0x00600300;
    // The release is reached indirectly: the part's first word points to a table at 0x00710000,
    // whose word at +24 holds the address where the fixture installed part_release.
    st<u32>(ctx(), 0x00710000 + 24, 0x00710018);
    st<u32>(ctx(), part, 0x00710000);
    st<u32>(ctx(), slot, 0x111);
    st<u32>(ctx(), slot + 20, part);
    // With -1 the slot lets go of its part and clears its words, but its own memory is not freed;
    // the call with 1 below does free it.
    EXPECT_EQ(call(ctx(), func_001418F0, 0, slot, (u32)-1), slot);
    EXPECT_EQ(g_released, part);
    EXPECT_EQ(ld<u32>(ctx(), slot + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), slot), 0u);
    EXPECT_TRUE(g_freed.empty());
    call(ctx(), func_001418F0, 0, slot, 1u);
    EXPECT_EQ(g_freed, (std::vector<u32>{slot}));
}

// The Japanese release: the constructor stores the root table's Japanese address and the
// readiness query asks for the system object from its own Japanese address.
TEST_F(RootObjectTest, TheJapaneseConstructorReadinessAndUnitPoint) {
    g_release_index = 1;
    const u32 root = 0x00600000, point = 0x00600100;
    // Fills the object with a nonzero pattern, so the zeros expected after the constructor can
    // only have been written by it.
    for (u32 i = 0; i < 20; i += 4) st<u32>(ctx(), root + i, 0xCDCDCDCD);
    EXPECT_EQ(call(ctx(), func_00141AA0, 0, root), root);
    EXPECT_EQ(RootObject::vtable.get(ctx(), root), 0x004CF390u);
    EXPECT_EQ(RootObject::state.get(ctx(), root), 0u);
    EXPECT_EQ(RootObject::stamp.get(ctx(), root), 0);
    struct Case {
        u32 state;
        s32 frame;
        u32 want;
    };
    for (Case c : {Case{2, 101, 2}, Case{2, 102, 3}, Case{1, 500, 1}}) {
        RootObject::state.set(ctx(), root, c.state);
        RootObject::stamp.set(ctx(), root, 100);
        frame(c.frame);
        // Cleared before each query, so a 0 afterwards shows the system object was not asked for,
        // as expected in state 1, where the frame does not matter.
        g_system_ra = 0;
        EXPECT_EQ(call(ctx(), func_001419B0, 0, root), c.want) << c.frame;
        EXPECT_EQ(g_system_ra, c.state == 2 ? 0x00141B90u : 0u);
    }
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx(), point + i, 0xCDCDCDCD);
    EXPECT_EQ(call(ctx(), func_00149480, 0, point), point);
    // 0x3F800000 is the bit pattern of 1.0f, so the point is (0, 0, 0, 1).
    const u32 want[4] = {0, 0, 0, 0x3F800000};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), point + 4 * i), want[i]);
}

class ClockTest : public RootObjectTest {
protected:
    // Nodes lie 0x40 bytes apart. Each call runs the constructor again, so asking twice for the
    // same index would reset a node already linked into a tree.
    u32 node(u32 i) {
        u32 n = 0x00620000 + 0x40 * i;
        call(ctx(), func_00142440, 0, n);
        return n;
    }
    void update(u32 n, f32 step) { call(ctx(), func_00141EB0, 0, n, step); }
};

TEST_F(ClockTest, ANodeUnderTheRootRunsAtItsSpeedAndTheClockWraps) {
    call(ctx(), func_00142070, 0);
    const u32 root = clock_tree_root, owner = default_draw_owner;
    // The tree starts with two nodes under the root: one embedded at root + 44, then the default
    // draw owner as its sibling.
    EXPECT_EQ(ClockNode::child.get(ctx(), root), root + 44);
    EXPECT_EQ(ClockNode::next.get(ctx(), root + 44), owner);
    u32 n = node(0);
    // The parent comes first, then the node to attach.
    call(ctx(), func_001424E0, 0, owner, n);
    for (int i = 1; i <= 3; ++i) {
        // Only the root is updated; the step reaches n by way of the owner it hangs under.
        update(root, 1.0f);
        EXPECT_EQ(ClockNode::step.get(ctx(), n), 1.0f);
        EXPECT_EQ(ClockNode::clock.get(ctx(), n), (f32)i);
    }
    // 10000 + 1 is kept as 10001, while 10000.5 + 1 = 10001.5 comes back as 1.5, which is 10000
    // less, so the fraction survives the wrap.
    for (auto [start, after] : std::vector<std::pair<f32, f32>>{{10000.0f, 10001.0f}, {10000.5f, 1.5f}}) {
        ClockNode::clock.set(ctx(), n, start);
        update(n, 1.0f);
        EXPECT_EQ(ClockNode::clock.get(ctx(), n), after);
    }
    // A fast node's step is clamped to 8 while its clock takes the whole step; a negative
    // speed runs the clock backwards with step 0.
    ClockNode::clock.set(ctx(), n, 0);
    ClockNode::speed.set(ctx(), n, 20.0f);
    update(n, 1.0f);
    EXPECT_EQ(ClockNode::step.get(ctx(), n), 8.0f);
    EXPECT_EQ(ClockNode::clock.get(ctx(), n), 20.0f);
    ClockNode::speed.set(ctx(), n, -1.0f);
    update(n, 1.0f);
    EXPECT_EQ(ClockNode::step.get(ctx(), n), 0.0f);
    EXPECT_EQ(ClockNode::clock.get(ctx(), n), 19.0f);
    // node(5) lies at 0x00620000 + 5 * 0x40 = 0x00620140, the address read on the next line.
    call(ctx(), func_00141AD0, 0, node(5));
    EXPECT_EQ(ClockNode::step.get(ctx(), 0x00620000 + 0x140), 0.0f);
}

TEST_F(ClockTest, AHoldFreezesTheSubtreeForItsTime) {
    u32 p = node(0), c = node(1);
    call(ctx(), func_001424E0, 0, p, c);
    ClockNode::hold.set(ctx(), p, 3.0f);
    // The hold of 3 is used up by three steps of 1. The third brings it to 0 but is still frozen;
    // only the fourth update moves parent and child.
    for (int i = 0; i < 3; ++i) {
        update(p, 1.0f);
        EXPECT_EQ(ClockNode::step.get(ctx(), p), 0.0f);
        EXPECT_EQ(ClockNode::clock.get(ctx(), p), 0.0f);
        EXPECT_EQ(ClockNode::step.get(ctx(), c), 0.0f);
    }
    EXPECT_EQ(ClockNode::hold.get(ctx(), p), 0.0f);
    update(p, 1.0f);
    EXPECT_EQ(ClockNode::step.get(ctx(), p), 1.0f);
    EXPECT_EQ(ClockNode::step.get(ctx(), c), 1.0f);
}

TEST_F(ClockTest, AnOverrideWaitsOneUpdateThenRunsOutInTheNodesSteps) {
    u32 n = node(0);
    // The arguments are the time, 2.0, then the speed, 0.5.
    call(ctx(), func_00141E70, 0, n, 2.0f, 0.5f);
    // The first update already steps at 0.5 but leaves the time at 2.0. After that each one takes
    // off the node's own step of 0.5, not the 1.0 passed in, so the time reaches 0 on the fifth
    // update.
    const f32 times[] = {2.0f, 1.5f, 1.0f, 0.5f, 0.0f};
    for (f32 t : times) {
        update(n, 1.0f);
        EXPECT_EQ(ClockNode::step.get(ctx(), n), 0.5f);
        EXPECT_EQ(ClockNode::override_time.get(ctx(), n), t);
    }
    EXPECT_EQ(ClockNode::override_started.get(ctx(), n), 0);
    EXPECT_EQ(ClockNode::override_speed.get(ctx(), n), 0.0f);
    update(n, 1.0f);
    EXPECT_EQ(ClockNode::step.get(ctx(), n), 1.0f);
    // An override with no time is not taken up: the speed stays 0 instead of becoming 9.
    call(ctx(), func_00141E70, 0, n, 0.0f, 9.0f);
    EXPECT_EQ(ClockNode::override_speed.get(ctx(), n), 0.0f);
}

TEST_F(ClockTest, RemovingANodeHandsItsChildrenToItsParentInOrder) {
    u32 p = node(0), old = node(1), n = node(2), a = node(3), b = node(4);
    call(ctx(), func_001424E0, 0, p, old);
    call(ctx(), func_001424E0, 0, p, n);
    call(ctx(), func_001424E0, 0, n, a);
    call(ctx(), func_001424E0, 0, n, b);
    // Before the removal p holds old and n, and n holds a and b; afterwards p holds old, a, b, and
    // n has neither parent nor child.
    call(ctx(), func_001422D0, 0, n);
    std::vector<u32> kids;
    for (u32 k = ClockNode::child.get(ctx(), p); k != 0; k = ClockNode::next.get(ctx(), k)) kids.push_back(k);
    EXPECT_EQ(kids, (std::vector<u32>{old, a, b}));
    EXPECT_EQ(ClockNode::parent.get(ctx(), a), p);
    EXPECT_EQ(ClockNode::parent.get(ctx(), n), 0u);
    EXPECT_EQ(ClockNode::child.get(ctx(), n), 0u);
}

}  // namespace
