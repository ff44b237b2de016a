// The multi-entry layout functions: the item elements' release from its entries, their creation
// when the heap refuses, and the layout screen's state machine through its table of entries.
#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
GUEST_DECLARE2(func_00160030, 0x00160030, 0x00160C30);
GUEST_DECLARE2(func_00160090, 0x00160090, 0x00160C90);
GUEST_DECLARE2(func_0016E0E0, 0x0016E0E0, 0x0016ECE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_item = 0x00600000, k_screen = 0x00610000, k_objects = 0x00620000;

// Stands in for the allocator at 0x00100670: it notes the requested size argument and answers 0,
// so the caller sees a refused block.
void fake_no_block(GuestContext* ctx, u32) {
    g_calls.push_back({0x00100670, {arg<0>(ctx)}, 0, {}});
    ret(ctx, 0);
}

class EntriesTest : public ElementTest {
protected:
    void SetUp() override {
        // The list is filled before the base SetUp runs; the creation test, which adds to it
        // afterwards, calls release again before using the new fake.
        extra = {{0x00100670, 4, fake_no_block, "func_00100670"}};
        for (u32 a : {0x00195060u, 0x00195FE0u, 0x00194CA0u, 0x00194B20u}) extra.push_back({a, 4, record_fake(a), "fake"});
        ElementTest::SetUp();
        clear(k_item, 112);
        LayoutItem::vtable.set(ctx(), k_item, vtable(1));
    }
    // The address is a template argument of fake, so a run-time value needs a switch to reach its
    // instantiation. An address added to the SetUp list without a case here would be recorded as
    // 0x00194B20.
    static GuestFunction record_fake(u32 a) {
        switch (a) {
        case 0x00195060: return fake<0x00195060>;
        case 0x00195FE0: return fake<0x00195FE0>;
        case 0x00194CA0: return fake<0x00194CA0>;
        default: return fake<0x00194B20>;
        }
    }
    // A screen whose objects are all present; the optional one at +260 when `extra_object`.
    void screen(u16 state, bool extra_object) {
        clear(k_screen, 300);
        clear(k_objects, 0x800);
        // The object named by the screen's word at +w stands at k_objects + 8 * w, a rule the
        // state test repeats to find the flags: word +16 leads to k_objects + 128.
        for (u32 w : {8u, 16u, 24u, 28u, 256u}) st<u32>(ctx(), k_screen + w, k_objects + 8 * w);
        st<u32>(ctx(), k_screen + 252, k_objects + 0x700);
        // A call through vtable(n) is recorded under k_methods + 4 * n whatever the slot, so
        // giving each object its own table number tells their calls apart.
        Element2D::vtable.set(ctx(), k_objects + 0x700, vtable(2));
        st<u32>(ctx(), k_screen + 260, extra_object ? k_objects + 0x600 : 0);
        st<u32>(ctx(), k_objects + 0x600 + 200, vtable(3));
        LayoutSlot::vtable.set(ctx(), k_screen, vtable(4));
        LayoutSlot::item.set(ctx(), k_screen, k_item);
        st<u16>(ctx(), k_screen + 288, state);
    }
    u16 state() { return ld<u16>(ctx(), k_screen + 288); }
};

TEST_F(EntriesTest, ReleaseFromTheStartAndFromItsEntries) {
    struct Case {
        u32 entry;  // 0: the start
        bool deleted;
    };
    // Entry 0x28 lies past the element's deletion, so the delete call is missing there, yet both
    // fields must still end at 0 and the item array must still be destroyed.
    for (const Case& c : {Case{0, true}, Case{0x28, false}, Case{0x4, true}}) {
        g_calls.clear();
        LayoutItem::element.set(ctx(), k_item, k_objects);
        Element2D::vtable.set(ctx(), k_objects, vtable(2));
        LayoutItem::items.set(ctx(), k_item, 0x00630010);
        const u32 sp = reg(ctx(), SP);
        if (c.entry == 0) {
            call(ctx(), func_00160030, 0, k_item);
        } else {
            // An inner entry skips the prologue, so its work is done by hand: the 32-byte frame is
            // taken and the item put in $s0. The function's own epilogue gives the frame back,
            // which the later check of $sp confirms.
            set_reg(ctx(), SP, sp - 32);
            set_reg(ctx(), S0, k_item);
            set_reg(ctx(), A0, k_item);
            call_at(ctx(), func_00160030, 0x00160030 + c.entry, 0, k_item);
        }
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(calls_to(k_methods + 8).size(), c.deleted ? 1u : 0u) << c.entry;
        ASSERT_EQ(calls_to(0x001022C0).size(), 1u);
        // The array goes to 0x001022C0 together with the routine to run on its elements.
        EXPECT_EQ(calls_to(0x001022C0)[0].a[0], 0x00630010u);
        EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x0014B980u);
        EXPECT_EQ(LayoutItem::element.get(ctx(), k_item), 0u);
        EXPECT_EQ(LayoutItem::items.get(ctx(), k_item), 0u);
    }
}

TEST_F(EntriesTest, CreationWithoutBlocksWalksNoElementFromAddressZero) {
    extra.push_back({0x00100530, 4, fake<0x00100530>, "func_00100530"});  // no array block either
    release(0);
    st<s32>(ctx(), 0x004FF840, 4);
    call(ctx(), func_00160090, 0, k_item);
    // With a refused block the array constructor must not run at all, since it would start writing
    // near address 0.
    EXPECT_TRUE(calls_to(0x00102580).empty());
    EXPECT_EQ(LayoutItem::element.get(ctx(), k_item), 0u);
    EXPECT_EQ(LayoutItem::items.get(ctx(), k_item), 0u);
    ASSERT_EQ(calls_to(0x00100530).size(), 1u);
    // Each element takes 224 bytes and 16 more precede the array: 4 * 224 + 16 = 912.
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 4 * 224 + 16u);
    // A count of 0 asks a 16-byte block.
    st<s32>(ctx(), 0x004FF840, 0);
    g_calls.clear();
    call(ctx(), func_00160090, 0, k_item);
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 16u);
    // Slot +48 with the point (0, 0, 0, 1.0).
    const std::vector<Call> done = calls_to(k_methods + 4);
    // The item's own method is still called once although neither block was granted; at_a1[3] is
    // the fourth word of the vector passed in $a1.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(u2f(done[0].at_a1[3]), 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_item + 76), 1.0f);
}

TEST_F(EntriesTest, ScreenStepsThroughItsStateTable) {
    // Offsets of the state labels inside func_0016E0E0. The function jumps through a table in
    // guest memory, so the test writes the absolute addresses there, indexed by state 0 to 7.
    const u32 entries[8] = {0x48, 0xCC, 0xD4, 0x120, 0x158, 0x1AC, 0x1FC, 0x200};
    for (u32 s = 0; s < 8; ++s) st<u32>(ctx(), 0x00494640 + 4 * s, 0x0016E0E0 + entries[s]);
    struct Case {
        u16 state;
        bool extra_object;
        u32 finished;  // what the record object's end query answers
        u16 state_after;
        u32 result;
        std::vector<u32> record_calls;
    };
    // State 3 runs on to 5 and asks 0x00194B20 whether the record has ended: 0 keeps state 5 and
    // answers 1, while 1 moves to state 10 and answers 0. State 11 is beyond the eight table
    // entries and must change nothing.
    const Case cases[] = {
        {0, true, 0, 1, 1, {0x00195060}},
        {1, false, 0, 2, 1, {0x00195FE0}},              // +0xcc continues into +0xd4
        {2, false, 0, 2, 1, {0x00195FE0}},
        {3, false, 0, 5, 1, {0x00194CA0, 0x00194B20}},  // three states in one call
        {3, false, 1, 10, 0, {0x00194CA0, 0x00194B20}},
        {6, false, 0, 6, 0, {}},
        {7, false, 0, 7, 1, {}},
        {11, false, 0, 11, 1, {}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // The screen is rebuilt for each case, so flags and the state left by the previous one
        // cannot satisfy the checks.
        screen(c.state, c.extra_object);
        g_returns[0x00194B20] = c.finished;
        const u32 sp = reg(ctx(), SP);
        EXPECT_EQ(call(ctx(), func_0016E0E0, 0, k_screen, 0.5f), c.result) << c.state;
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(state(), c.state_after) << c.state;
        std::vector<u32> got;
        // Keeps just the four record-object fakes, in call order; method calls recorded under
        // k_methods are checked separately below.
        for (const Call& k : g_calls)
            if (k.fn >= 0x00194000 && k.fn < 0x00196000) got.push_back(k.fn);
        EXPECT_EQ(got, c.record_calls) << c.state;
        if (c.state == 0) {
            EXPECT_EQ(ld<u8>(ctx(), k_objects + 8 * 16 + 228), 1);
            EXPECT_EQ(ld<u8>(ctx(), k_objects + 8 * 24 + 36), 1);
            EXPECT_EQ(ld<u8>(ctx(), k_objects + 8 * 256 + 228), 1);
            EXPECT_EQ(calls_to(k_methods + 12).size(), 1u);  // the optional object's slot +56
        }
        // The float argument of the step must reach the record object's update unchanged.
        if (c.state == 1) { EXPECT_EQ(calls_to(0x00195FE0)[0].f, 0.5f); }
        if (c.result == 0 && c.state == 3) { EXPECT_EQ(calls_to(k_methods + 16).size(), 1u); }  // the screen's slot +104
    }
    // +0xd4 with no item attached goes to state 4.
    screen(2, false);
    // The same state 2 stayed at 2 in the table above, where an item was attached. Here the call
    // stops at 4 and does not run on to 5 as the step from state 3 does.
    LayoutSlot::item.set(ctx(), k_screen, 0);
    call(ctx(), func_0016E0E0, 0, k_screen, 0.5f);
    EXPECT_EQ(state(), 4);
}

}  // namespace
