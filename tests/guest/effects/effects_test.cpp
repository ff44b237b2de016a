// The effect classes: the four kinds of entries, the destructors' levels and hooks in order, the
// flags that free, and the accessors' whole-quadword copies.
#include "guest/effects/effects.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001E1150);
GUEST_DECLARE_EU(func_001E0D00);
GUEST_DECLARE_EU(func_001E0AC0);
GUEST_DECLARE_EU(func_001E0A50);
GUEST_DECLARE_EU(func_001E0010);
GUEST_DECLARE_EU(func_001DBB50);
GUEST_DECLARE_EU(func_001DC640);
GUEST_DECLARE_EU(func_001DC930);
// The second address is the Japanese entry of the same function. The Japanese test below reaches
// it by number through call_ptr, after use_japanese, and not by this name.
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);
GUEST_DECLARE_EU(func_001DD4F0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

class Effects : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        // These callees do no work of their own: each call is logged, so a test can check its
        // order, count and arguments. An address that a test wants to see in g_calls has to be
        // faked before the run.
        for (u32 a : {0x001CCAF0u, 0x00150870u, 0x001881A0u, 0x002B27C0u, 0x001E9F70u, 0x002B13D0u, 0x002B1020u,
                      0x002B7AC0u, 0x0017F030u, 0x001843C0u, 0x00185270u, 0x00185200u, 0x00150E60u, 0x00183290u, 0x002A28D0u, 0x002B0E10u, 0x002A76F0u,
                      0x001849F0u, 0x0014A2A0u, 0x00191820u, 0x00190860u, 0x002B4BF0u, 0x002A2540u, 0x00182C90u})
            fake(a, recording_fake);
    }
};

// Each entry receives a pointer to a part inside the object, in the first or the second argument,
// and must hand the object's start to its target. The other arguments, the float and the return
// address have to arrive untouched.
TEST_F(Effects, TheFourKindsOfEntriesAdjustOnePointerAndPassTheRestOn) {
    u32 o = mem(1200);
    st<u32>(ctx(), o + 8, class_table(1));
    st<u32>(ctx(), class_table(1) + 224, slot_fn(2, 0x10));  // slot +224 of the object's table
    st<u32>(ctx(), class_table(1) + 352, slot_fn(2, 0x20));  // slot +352
    // The element list virtual base at +464 holds its adjustment word at its +280.
    st<s32>(ctx(), o + 464 + 280, 0);
    // The third entry adds this word to the pointer before its fixed step: 752 - 176 - 576 = 0, so
    // the target gets o itself.
    st<s32>(ctx(), o + 752 + 416, -176);
    struct Case {
        GuestFunction entry;
        u32 a0, a1;
        u32 target;
        u32 want_a0, want_a1, want_t9;
    };
    // Entries that adjust the second argument find their target through the table at o + 8. They
    // have to adjust first, because the slot is read from the object and not from the part.
    const Case cases[] = {
        {func_001E1150, o + 144, 0x1111, 0x001CCAF0, o, 0x1111, 0},
        {func_001E0D00, 0x2222, o + 192, slot_fn(2, 0x20), 0x2222, o, 0},
        {func_001E0AC0, o + 752, 0x3333, 0x00150870, o + 752 - 176 - 576, 0x3333, (u32)-176},
        {func_001E0A50, 0x4444, o + 464, slot_fn(2, 0x10), 0x4444, o + 464 - 464, 0},
    };
    for (const Case& k : cases) {
        g_calls.clear();
        // Cleared so that a value found afterwards was left by the entry: the one with the
        // displacement -176 leaves it here.
        ctx()->gpr[T9].lo = 0;
        ctx()->fpr[12] = 2.5f;
        run(ctx(), k.entry, k.a0, k.a1, 0x5555u, 0x6666u, 0x7777u);
        ASSERT_EQ(g_calls.size(), 1u);
        const Call& c = g_calls[0];
        EXPECT_EQ(c.address, k.target);
        EXPECT_EQ(c.a[0], k.want_a0);
        EXPECT_EQ(c.a[1], k.want_a1);
        EXPECT_EQ((std::vector<u32>{c.a[2], c.a[3], c.a[4]}), (std::vector<u32>{0x5555, 0x6666, 0x7777}));
        EXPECT_EQ(c.f[0], 2.5f);
        // The target sees the return address of the original caller, so the entry jumps to it and
        // does not come back in between.
        EXPECT_EQ(c.ra, 0x00100008u);
        EXPECT_EQ((u32)ctx()->gpr[T9].lo, k.want_t9);
    }
    // The secondary entry inside a fixed one only subtracts and returns.
    g_calls.clear();
    call_at(ctx(), func_001E0010, 0x001E0014, 0x00100008u, o + 176, 1u);
    EXPECT_EQ(reg(ctx(), A0), o);
    EXPECT_TRUE(g_calls.empty());
    run(ctx(), func_001E0010, o + 176, 1u);
    ASSERT_EQ(count_of(0x001881A0), 1u);
    EXPECT_EQ(calls_to(0x001881A0)[0].a[0], o);
    EXPECT_EQ(calls_to(0x001881A0)[0].a[1], 1u);
}

TEST_F(Effects, EachLevelRunsItsHookUnderItsOwnGroup) {
    // 0x4CE0B0 over 0x4CE180 over 0x4CED40 over the node drawable.
    const u32 groups[] = {0x004CE0B0, 0x004CE180, 0x004CED40, 0x004D1920, 0x004CB220};
    for (u32 i = 0; i < 5; ++i) class_slots(groups[i], 1 + i);
    class_slots(0x004C8A90, 6);
    u32 o = mem(700);
    for (u32 flags : {0u, 0x10000u, 0xFFFFFFFFu, 1u}) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_001DBB50, o, flags), o);
        // order_of gives the indices of the listed calls in the order they ran. Index 0 is absent,
        // so the +76 hook of 0x4CE0B0 does not run here; the first is that of 0x4CE180. Slot +12
        // of 0x4C8A90 ends the chain, even for flags 0.
        EXPECT_EQ(order_of({slot_fn(1, 76), slot_fn(2, 76), slot_fn(3, 76), slot_fn(4, 76), slot_fn(5, 76),
                            slot_fn(6, 12)}),
                  (std::vector<u32>{1, 2, 3, 4, 5}));
        EXPECT_EQ(order_of({0x002B27C0, 0x002A28D0, 0x001E9F70, 0x002B13D0, 0x002B1020}),
                  (std::vector<u32>{0, 1, 2, 3, 4}));
        // The member gets -1 whatever flags the caller gave: it is destroyed in place, as its
        // memory belongs to the object.
        EXPECT_EQ(calls_to(0x002B27C0)[0].a[1], 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x004C98D0u);
        // Of these flags 1 alone frees. 0x10000 is non-zero but has an empty low half, and
        // 0xFFFFFFFF is -1 as a signed number.
        EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u) << flags;
    }
    EXPECT_EQ(run(ctx(), func_001DBB50, 0u, 1u), 0u);
}

TEST_F(Effects, TheFollowingEmitterWithAThirdBaseReleasesItFirst) {
    // Written in this order because the tables' slot ranges overlap in guest data.
    class_slots(0x004CE4B0, 2);
    class_slots(0x004D12E0, 3);
    class_slots(0x004CB220, 4);
    class_slots(0x004C8A90, 5);
    class_slots(0x004CE6F0, 6);
    class_slots(0x004CE570, 7);
    class_slots(0x004CE7C0, 1);
    u32 o = mem(724);
    run(ctx(), func_001DC640, o, 0u);
    // The third base, at +704, is released before the first +76 hook. The +76 hooks of 0x4CE6F0
    // and 0x4CE570 run last, after 0x002B1020, so the order does not simply follow the tables'
    // addresses.
    EXPECT_EQ(order_of({slot_fn(1, 20), slot_fn(2, 76), slot_fn(3, 76), 0x002B7AC0, slot_fn(4, 76), slot_fn(5, 12),
                        0x002B13D0, 0x002B1020, slot_fn(6, 76), slot_fn(7, 76)}),
              (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(calls_to(slot_fn(1, 20))[0].a[0], o + 704);
    EXPECT_TRUE(g_freed.empty());
}

TEST_F(Effects, TheCompositeDestroysItsVirtualBasesOnlyForNonZeroFlags) {
    class_slots(0x004D1160, 1);
    class_slots(0x004C94B0, 2);
    class_slots(0x004C8A90, 3);
    u32 o = mem(1200);
    // The destructor reaches the virtual base through this pointer: the part lies at +432 and its
    // table word at +16 of it, which is the o + 448 checked at the end.
    st<u32>(ctx(), o + 720, o + 432);
    // 0x10000 separates two decisions: as a whole word it is non-zero, so the virtual bases go,
    // yet the object is not freed.
    for (u32 flags : {0u, 0x10000u}) {
        g_calls.clear();
        g_freed.clear();
        run(ctx(), func_001DC930, o, flags);
        EXPECT_EQ(count_of(slot_fn(1, 76)), 1u);  // under the base level's group
        EXPECT_EQ(count_of(0x002A2540), flags ? 1u : 0u);
        EXPECT_EQ(count_of(0x002A5950), flags ? 1u : 0u);
        EXPECT_EQ(count_of(slot_fn(3, 12)), flags ? 1u : 0u);
        EXPECT_TRUE(g_freed.empty());
    }
    EXPECT_EQ(ld<u32>(ctx(), o + 448), 0x004C8A90u);
    EXPECT_EQ(ld<s32>(ctx(), o + 464 + 280), -16);
}

TEST_F(Effects, TranslationsCopyWholeQuadwords) {
    u32 v = mem(16), m = mem(64), node = mem(700);
    const f32 p[4] = {5, 6, 7, 0};
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), v + 4 * i, p[i]);
    run(ctx(), func_001DFA10, m, v);
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1);
    EXPECT_EQ(count_of(0x002AC180), 1u);
    // The second call finds the guard byte at 0x00500088 set and leaves the static identity alone,
    // so the count of its set-up call stays at 1.
    run(ctx(), func_001DFA10, m, v);
    EXPECT_EQ(count_of(0x002AC180), 1u);
    EXPECT_EQ(ld_f(ctx(), m + 48), 5.0f);
    EXPECT_EQ(ld_f(ctx(), m + 60), 0.0f);  // w travels unchanged
    u32 out = mem(16);
    run(ctx(), func_001DFB00, out, m);
    EXPECT_EQ(ld_f(ctx(), out + 8), 7.0f);
    EXPECT_EQ(ld_f(ctx(), out + 12), 0.0f);
    // Filled with 9 so that the checks below prove the whole matrix is rewritten: identity in the
    // first row, the vector in the row at +48 (480 + 48 = 528).
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), node + 480 + 4 * i, 9.0f);
    run(ctx(), func_001DD4F0, node, v);
    EXPECT_EQ(ld_f(ctx(), node + 480), 1.0f);
    EXPECT_EQ(ld_f(ctx(), node + 484), 0.0f);
    EXPECT_EQ(ld_f(ctx(), node + 528), 5.0f);
    EXPECT_EQ(calls_to(0x002A1E20).at(0).a[0], node + 480);
}

// The Japanese copies at 0x1E1340 and 0x1E1430: the same steps over that program's static
// identity (0x41BD80), its guard byte and its sixteen-float setter.
TEST_F(Effects, JapaneseTranslationsUseTheJapaneseStaticIdentity) {
    use_japanese();
    fake(0x002AF0D0, recording_fake);
    fake(0x002AF080, recording_fake);
    u32 v = mem(16), m = mem(64);
    const f32 p[4] = {5, 6, 7, 0};
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), v + 4 * i, p[i]);
    // The setter at 0x002AF0D0 is a recording fake and writes nothing, so the identity it would
    // produce is put there by hand. Indices 0, 5, 10 and 15 are the diagonal.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), 0x0041BD80 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    guest::call_ptr(ctx(), 0x001E1340, 0x00100008u, m, v);
    EXPECT_EQ(ld<u8>(ctx(), 0x00506F08), 1);
    // The European guard must stay clear, which shows that the Japanese copy uses its own static
    // data.
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 0);
    EXPECT_EQ(count_of(0x002AF0D0), 1u);
    EXPECT_EQ(calls_to(0x002AF0D0).at(0).a[0], 0x0041BD80u);
    EXPECT_EQ(ld_f(ctx(), m + 48), 5.0f);
    EXPECT_EQ(ld_f(ctx(), m + 0), 1.0f);
    u32 out = mem(16);
    guest::call_ptr(ctx(), 0x001E1430, 0x00100008u, out, m);
    EXPECT_EQ(ld_f(ctx(), out + 8), 7.0f);
}

}  // namespace
