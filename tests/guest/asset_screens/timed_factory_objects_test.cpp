// The timed factory objects on fake parts: the track table, the operations by part type, the
// message protocol, the delegate, and the moving object's transform messages, step and attach.
#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
// Runs guest functions on objects laid out by hand in guest memory and checks the words they write
// and the calls they make. The fixture puts recorded fakes at the callees' addresses and behind
// two class tables. A test builds an object with object(), runs a function on it, then reads back
// the object and the recorded calls. The call log, the fake answers and g_fail_bytes are shared
// state, so g_calls is cleared where a count must cover just one run.
GUEST_DECLARE_EU(func_001B22F0);
GUEST_DECLARE_EU(func_001B1D90);
GUEST_DECLARE_EU(func_001B1BD0);
GUEST_DECLARE_EU(func_001B1EC0);
GUEST_DECLARE_EU(func_001B2090);
GUEST_DECLARE_EU(func_001B24E0);
GUEST_DECLARE_EU(func_001B1770);
GUEST_DECLARE_EU(func_001B1AF0);
GUEST_DECLARE_EU(func_001B1B50);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_alloc_array = 0x00100530, k_array_ctor = 0x00102580, k_identity = 0x002AC130, k_dirty = 0x002A1E20,
              k_elements = 0x00152A10, k_blend = 0x001EA760, k_delegate = 0x001706D0, k_static_id = 0x0013AEA0,
              k_scale = 0x00180BE0, k_copy = 0x0013ADA0, k_product = 0x00106578, k_step = 0x001B4440,
              k_attach = 0x001B53B0;
// A slot's fake sits at the slots base plus the slot's byte offset in the class table, so
// calls_to(k_part_slots + 164) finds the virtual calls through offset 164.
constexpr u32 k_part_vt = 0x00006000, k_part_slots = 0x00030000, k_obj_vt = 0x00006400, k_obj_slots = 0x00031000;

class TimedFactoryTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_alloc_array, k_array_ctor, k_identity, k_dirty, k_elements, k_blend, k_delegate, k_static_id,
              k_scale, k_copy, k_product, k_step, k_attach});
        table(k_part_vt, k_part_slots);
        table(k_obj_vt, k_obj_slots);
        st<u32>(ctx(), k_part_vt + 348, k_part_slots + 348);  // a slot past the fixture's table
        fake({k_part_slots + 348});
        on(k_alloc_array, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // The elements start 16 bytes into the block, hence the extra 16 in the expected sizes.
        on(k_array_ctor, [](GuestContext* c) { return arg<0>(c) + 16; });
    }
    // An object whose parts have the given track types (0 for an empty part-list entry).
    u32 object(const std::vector<s32>& types, const std::vector<bool>& present) {
        // Both vectors need the same length, as present[i] is read for each type. The part list at
        // 204 has room for 35 pointers before it reaches the halfword at 344, which the attach
        // test uses as the part count.
        u32 o = mem(416), tracks = mem(208 * (u32)types.size() + 16);
        st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), o + 356, tracks);
        st<s16>(ctx(), o + 360, (s16)types.size());
        for (u32 i = 0; i < types.size(); ++i) {
            st<s32>(ctx(), tracks + 208 * i + 160, types[i]);
            if (!present[i]) continue;
            u32 p = mem(1400);
            st<u32>(ctx(), p + 8, k_part_vt);
            // A non-zero start value makes a later clear to 0 visible.
            st<u8>(ctx(), p + 1333, 9);
            st<u32>(ctx(), p + 176, mem(16));
            st<u32>(ctx(), o + 204 + 4 * i, p);
        }
        return o;
    }
};

TEST_F(TimedFactoryTest, TrackTable) {
    u32 o = mem(416);
    run(ctx(), func_001B22F0, o, 2u);
    u32 t = ld<u32>(ctx(), o + 356);
    EXPECT_EQ(calls_to(k_alloc_array)[0].a[0], 2u * 208 + 16);
    EXPECT_EQ(calls_to(k_array_ctor)[0].a[3], 208u);
    EXPECT_EQ(ld<s16>(ctx(), o + 360), 2);
    EXPECT_EQ(ld<u16>(ctx(), t + 208 + 170), 0xFFFFu);
    EXPECT_EQ(calls_to(k_dirty)[1].a[0], t + 208);
    g_calls.clear();
    run(ctx(), func_001B22F0, o, 0u);
    EXPECT_EQ(calls_to(k_alloc_array)[0].a[0], 16u);
    EXPECT_TRUE(calls_to(k_dirty).empty());
    // The size of a request for one track, 224 bytes. The table pointer ends up null while the
    // count is still stored as 1, so the count alone does not show that a table exists.
    g_fail_bytes = 16 + 208;
    run(ctx(), func_001B22F0, o, 1u);
    EXPECT_EQ(ld<u32>(ctx(), o + 356), 0u);
    EXPECT_EQ(ld<s16>(ctx(), o + 360), 1);
}

TEST_F(TimedFactoryTest, OperationsByPartType) {
    // Types: element list, element pointer, code 3, code 1, nested, other, and an empty entry.
    u32 o = object({4, 128, 3, 1, 5, 77, 4}, {true, true, true, true, true, true, false});
    auto part = [&](u32 i) { return ld<u32>(ctx(), o + 204 + 4 * i); };
    run(ctx(), func_001B1BD0, o, 0x42u);
    auto el = calls_to(k_elements);
    // Only the first two entries reach k_elements: type 4 with the list inside the part at 192,
    // type 128 with the pointer held at 176. The last entry is type 4 too but has no part, so it
    // adds no call.
    ASSERT_EQ(el.size(), 2u);
    EXPECT_EQ(el[0].a[0], part(0) + 192);
    EXPECT_EQ(el[1].a[0], ld<u32>(ctx(), part(1) + 176));
    EXPECT_EQ(calls_to(k_part_slots + 164).size(), 2u);
    g_calls.clear();
    run(ctx(), func_001B1EC0, o, 2u);
    EXPECT_EQ(calls_to(k_blend).size(), 4u);
    EXPECT_EQ(ld<u8>(ctx(), part(0) + 1333), 0u);  // only element-list parts
    EXPECT_EQ(ld<u8>(ctx(), part(1) + 1333), 9u);
    auto nested = calls_to(k_part_slots + 104);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].a[0], part(4));
    EXPECT_EQ(nested[0].a[1], 11u);
    g_calls.clear();
    u32 colour = mem(16);
    run(ctx(), func_001B2090, o, colour);
    // Slot offsets in the order of parts 0 to 3, thus for types 4, 128, 3 and 1. One call each
    // also shows that the empty type 4 entry was passed over.
    const u32 slots[] = {348, 220, 176, 200};
    for (u32 i = 0; i < 4; ++i) {
        auto c = calls_to(k_part_slots + slots[i]);
        ASSERT_EQ(c.size(), 1u) << slots[i];
        EXPECT_EQ(c[0].a[0], part(i));
        EXPECT_EQ(c[0].a[1], colour);
    }
    EXPECT_EQ(calls_to(k_part_slots + 104)[0].a[1], 3u);
}

TEST_F(TimedFactoryTest, MessagesAndTheHook) {
    u32 o = object({5, 4, 5}, {true, true, true});
    u32 seen = 0;
    // Reads the word behind the third argument while the call runs and keeps the last one seen.
    // Message 8 arrives wrapped: the nested part gets number 11 and a pointer to the 8.
    on(k_part_slots + 104, [&](GuestContext* c) { return seen = ld<u32>(c, arg<2>(c)), 0u; });
    run(ctx(), func_001B1D90, o, 8u, 0u);
    EXPECT_EQ(calls_to(k_part_slots + 104).size(), 2u);
    EXPECT_EQ(calls_to(k_part_slots + 104)[0].a[1], 11u);
    EXPECT_EQ(seen, 8u);
    // A hook that answers non-zero ends the message.
    st<u32>(ctx(), o + 352, 0x00050000);
    fake({0x00050000});
    on(0x00050000, [](GuestContext*) { return 6u; });
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001B1D90, o, 8u, 0u), 6u);
    EXPECT_TRUE(calls_to(k_part_slots + 104).empty());
    // The delegate request passes b before a and the held object's second base.
    u32 held = mem(400);
    st<u16>(ctx(), o + 184, 3);
    st<u32>(ctx(), o + 176, held);
    on(k_delegate, [](GuestContext*) { return 0x777u; });
    run(ctx(), func_001B24E0, o, 10u, 20u);
    auto d = calls_to(k_delegate);
    ASSERT_EQ(d.size(), 1u);
    const u32 want[] = {3, 20, 10, held + 160};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(d[0].a[i], want[i]);
    EXPECT_EQ(ld<u32>(ctx(), o + 180), 0x777u);
}

TEST_F(TimedFactoryTest, MovingObjectTransformsStepAndAttach) {
    u32 o = object({}, {});
    // Element i holds i + 1, so an expected value tells which element it came from: 12 is element
    // 11, and 13 to 16 are row 3.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), o + 4 * i, (f32)(i + 1));
    // Message 7 replaces row 3 of the local matrix.
    u32 v = mem(16);
    const f32 pos[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), v + 4 * i, pos[i]);
    std::vector<f32> matrix;
    on(k_obj_slots + 116, [&](GuestContext* c) {
        matrix.clear();
        for (u32 i = 0; i < 16; ++i) matrix.push_back(ld_f(c, arg<1>(c) + 4 * i));
        return 0u;
    });
    st<u32>(ctx(), o + 352, 0x00050000);  // a hook that would take everything
    fake({0x00050000});
    on(0x00050000, [](GuestContext*) { return 1u; });
    run(ctx(), func_001B1770, o, 7u, v);
    ASSERT_EQ(matrix.size(), 16u);
    EXPECT_EQ(matrix[0], 1.0f);
    EXPECT_EQ(matrix[11], 12.0f);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(matrix[12 + i], pos[i]);
    // Message 9 sets the velocity whatever the hook says; the step moves by it.
    run(ctx(), func_001B1770, o, 9u, v);
    EXPECT_EQ(ld_f(ctx(), o + 404), 2.0f);
    on(k_step, [](GuestContext*) { return 0x101u; });
    EXPECT_EQ(run(ctx(), func_001B1AF0, o, 0.5f), 1u);
    EXPECT_EQ(calls_to(k_step)[0].f12, 0.5f);
    // Row 3 starts from the object's own 13 to 16, not from the position sent with message 7. The
    // velocity (1, 2, 3) is added in full although the argument is 0.5, and element 15 stays 16
    // despite the velocity's fourth value of 1.
    EXPECT_EQ(matrix[12], 14.0f);  // 13 + 1
    EXPECT_EQ(matrix[14], 18.0f);  // 15 + 3
    EXPECT_EQ(matrix[15], 16.0f);
    // Attach: vectors reset, the part count hidden from the attach and restored.
    st<u16>(ctx(), o + 344, 5);
    u16 during = 0;
    on(k_attach, [&](GuestContext* c) { return during = ld<u16>(c, arg<0>(c) + 344), 0u; });
    st_f(ctx(), o + 372, 9.0f);
    run(ctx(), func_001B1B50, o, 1u, 2u, 3u);
    EXPECT_EQ(during, 0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 344), 5u);
    EXPECT_EQ(ld<u32>(ctx(), o + 364), 3u);
    EXPECT_EQ(ld_f(ctx(), o + 372), 0.0f);
    // Offset 404 is the second value of the velocity at 400 and 412 its fourth; the reset leaves 0
    // and 1 there, not four zeros.
    EXPECT_EQ(ld_f(ctx(), o + 404), 0.0f);
    EXPECT_EQ(ld_f(ctx(), o + 412), 1.0f);
    EXPECT_EQ(ld_f(ctx(), o + 396), 1.0f);
}

}  // namespace
}  // namespace fe_test
