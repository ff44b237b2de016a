// The light set and its fill operations, node attachment, the EngineCallback and the IOP markers.
#include <cmath>

#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_002A59A0, 0x002A59A0, 0x002A88F0);
GUEST_DECLARE_EU(func_002A5880);
GUEST_DECLARE_EU(func_002A5850);
GUEST_DECLARE_EU(func_002A57C0);
GUEST_DECLARE_EU(func_002A5740);
GUEST_DECLARE_EU(func_002A56C0);
GUEST_DECLARE2(func_002A35D0, 0x002A35D0, 0x002A6520);
GUEST_DECLARE_EU(func_002A5000);
GUEST_DECLARE_EU(func_002A59E0);
GUEST_DECLARE_EU(func_002A3480);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

class LightTest : public EngineTest {
protected:
    const u32 set = 0x00600000, e = 0x00610000;
};

TEST_F(LightTest, AFreshSetAndItsPlaces) {
    call(ctx(), func_002A59A0, 0, set);
    auto m = matrix(set);
    EXPECT_EQ(m, (std::vector<f32>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(vec(set + 112), (std::vector<f32>{0, 0, 0, 1}));
    EXPECT_EQ(ld<u32>(ctx(), set + 208), 0u);
    EXPECT_EQ(ld<u32>(ctx(), set + 216), 0x004DA928u);

    put_vec(e, 1, 0.5f, 0.25f, 1);  // colour
    put_vec(e + 48, 0, 0, 0, 0);    // direction
    st_f(ctx(), e + 64, 2.0f);
    // One call more than the set has room for: the count at +213 stops at 3 and the fourth light
    // is dropped.
    for (int i = 0; i < 4; ++i) call(ctx(), func_002A57C0, 0, set, e);
    EXPECT_EQ(ld<u8>(ctx(), set + 213), 3);
    // The direction is stored negated. Its components are zero here, so only the sign bit can show
    // it: -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(ld_f(ctx(), set + 0)) && std::signbit(ld_f(ctx(), set + 16)));
    EXPECT_EQ(vec(set + 64 + 32), (std::vector<f32>{1, 0.5f, 0.25f, 1}));
    // Here the limit is two, so the third call leaves the count at +196 unchanged.
    for (int i = 0; i < 3; ++i) call(ctx(), func_002A5740, 0, set, e);
    EXPECT_EQ(ld<u32>(ctx(), set + 196), 2u);
    // The colour is scaled by the factor at e + 64: {1, 0.5, 0.25, 1} times 2.
    EXPECT_EQ(vec(set + 176), (std::vector<f32>{2, 1, 0.5f, 2}));
    put_vec(0x00620000, 9, 9, 9, 9);
    call(ctx(), func_002A5850, 0, set, e);
    call(ctx(), func_002A5850, 0, set, 0x00620000u);  // the first ambient colour wins
    EXPECT_EQ(vec(set + 112), (std::vector<f32>{1, 0.5f, 0.25f, 1}));

    call(ctx(), func_002A5880, 0, set);
    EXPECT_EQ(ld<u32>(ctx(), set + 196), 2u);  // kept by the reset
    EXPECT_EQ(ld<u8>(ctx(), set + 214), 0);
}

// Modifier entries whose slot +12 records the order.
void modifier(GuestContext* ctx, u32) { record(ctx, 0x0063000C); }

TEST_F(LightTest, TheRebuildResetsThenAppliesEntriesLastFirst) {
    fake(0x0063000C, modifier, "modifier");
    // 0x00630000 serves as the entries' method table. Its slot +12 holds the address at which the
    // recording fake is registered, so a call through the slot ends up in modifier().
    st<u32>(ctx(), 0x00630000 + 12, 0x0063000C);
    call(ctx(), func_002A59A0, 0, set);
    const u32 holder = 0x00640000;
    // The set points at the holder, and the holder's first word points at the list right behind
    // it; both steps must be in place before the rebuild walks the entries.
    st<u32>(ctx(), holder, holder + 4);
    call(ctx(), func_002AB2A0, 0, holder + 4, 4, 0);
    for (u32 i = 0; i < 3; ++i) {
        u32 m = 0x00650000 + 0x100 * i;
        st<u32>(ctx(), m + 32, 0x00630000);
        call(ctx(), func_002AB090, 0, holder + 4, m, (s32)i);
    }
    st<u32>(ctx(), set + 208, holder);
    // A nonzero count to start with, so that the 0 expected afterwards proves that the reset ran.
    st<u8>(ctx(), set + 213, 2);
    call(ctx(), func_002A56C0, 0, set);
    EXPECT_EQ(ld<u8>(ctx(), set + 213), 0);
    auto seen = calls_to(0x0063000C);
    ASSERT_EQ(seen.size(), 3u);
    // The entry added last, with i = 2, comes first, and each call gets the entry and then the set
    // as arguments.
    EXPECT_EQ(seen[0].a[0], 0x00650200u);
    EXPECT_EQ(seen[2].a[0], 0x00650000u);
    EXPECT_EQ(seen[0].a[1], set);
}

TEST_F(EngineTest, AttachmentFlagsCallbacksDepthOrderAndMarkers) {
    const u32 node = 0x00600000;
    Node::flags.set(ctx(), node, 0xFFFFFFFF);
    call(ctx(), func_002A35D0, 0, node, 0u);
    // Only bit 6 may change: a null argument clears it and leaves the other 31 bits set, while a
    // nonnull one sets it.
    EXPECT_EQ(Node::flags.get(ctx(), node), 0xFFFFFFBFu);
    Node::flags.set(ctx(), node, 0);
    call(ctx(), func_002A35D0, 0, node, 0x1234u);
    EXPECT_EQ(Node::flags.get(ctx(), node), 0x40u);

    const u32 r = 0x00610000;
    call(ctx(), func_002A5000, 0, r, 7u, 0x00620000u, 0x12345u);
    // The last argument is kept in 16 bits, so 0x12345 becomes 0x2345; the 32-bit read also shows
    // that the upper half is zero.
    EXPECT_EQ(ld<u32>(ctx(), r + 12), 0x2345u);
    EXPECT_EQ(ld<u32>(ctx(), r), 0x004DA870u);

    const u32 a = 0x00630000, b = 0x00630100;
    st_f(ctx(), a + 136, 1.0f);
    st_f(ctx(), b + 136, 3.5f);
    EXPECT_EQ(call(ctx(), func_002A3480, 0, a, b), 2u);
    // The comparator answers the depth difference truncated towards zero: 3.5 - 1.0 = 2.5 gives 2,
    // and the swapped order gives -2, not -3.
    EXPECT_EQ(call(ctx(), func_002A3480, 0, b, a), (u32)-2);

    recorder(0x001120C0);
    recorder(0x00116868);
    g_heap_fails = true;
    call(ctx(), func_002A59E0, 0);
    // With a failed allocation the global pointer is 0, and nothing may be constructed through it.
    // The second call finds a working heap and leaves an object whose first word is its table
    // address.
    EXPECT_EQ(ld<u32>(ctx(), 0x005001FC), 0u);
    g_heap_fails = false;
    call(ctx(), func_002A59E0, 0);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), 0x005001FC)), 0x004DA938u);
}

}  // namespace
