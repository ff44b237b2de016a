// The select file's tails over recording fakes: the destructors by their flags, the mode menu's
// members, the w-one value setter, the one-line methods and the entry thunks.
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0017EA70);
GUEST_DECLARE2(func_0017EAB0, 0x0017EAB0, 0x0017F9F0);
GUEST_DECLARE_EU(func_0017EB60);
GUEST_DECLARE_EU(func_0017EC90);
GUEST_DECLARE_EU(func_0017ED60);
GUEST_DECLARE_EU(func_0017ED90);
GUEST_DECLARE_EU(func_0017EDE0);
GUEST_DECLARE_EU(func_0017EE10);
GUEST_DECLARE_EU(func_0017EB20);
GUEST_DECLARE_EU(func_0017EC70);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

class SelectTails : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00139F30u, 0x0031F610u, 0x002B30A0u, 0x0014C8A0u}) fake(a, recording_fake);
        class_slots(0x004DE5E0, 1);
        class_slots(0x004DE600, 2);
    }
};

TEST_F(SelectTails, DestructorsReleaseOnlyForPositiveLowFlagsAndSkipNull) {
    struct Case {
        GuestFunction fn;
        u32 size, vt_at, vt;
    } cases[] = {{func_0017EAB0, 48, 32, 0x004CAEB0},
                 {func_0017EB60, FollowUpSelect::size, 56, FollowUpSelect::vt_main},
                 {func_0017EC90, ModeMenu::size, 56, 0x004CB150}};
    for (const Case& k : cases) {
        for (u32 flags : {1u, 0u, 0xFFFFFFFFu, 0x10000u}) {
            SCOPED_TRACE(testing::Message() << std::hex << k.vt << " flags " << flags);
            g_freed.clear();
            u32 o = mem(k.size);
            EXPECT_EQ(run(ctx(), k.fn, o, flags), o);
            EXPECT_EQ(ld<u32>(ctx(), o + k.vt_at), k.vt);
            EXPECT_EQ(g_freed, flags == 1 ? std::vector<u32>{o} : std::vector<u32>{});
        }
        g_calls.clear();
        EXPECT_EQ(run(ctx(), k.fn, 0u, 1u), 0u);
        EXPECT_TRUE(g_calls.empty());
    }
    // The follow-up selection's member goes most derived first, then the Task part.
    u32 t = mem(FollowUpSelect::size);
    g_calls.clear();
    run(ctx(), func_0017EB60, t, 0u);
    EXPECT_EQ(order_of({0x0031F610, slot_fn(1, 12), slot_fn(2, 12), 0x00139F30}), (std::vector<u32>{0, 1, 2, 3}));
    EXPECT_EQ(calls_to(slot_fn(1, 12)).at(0).a[0], t + 112);
    EXPECT_EQ(calls_to(0x00139F30).at(0).a[1], 0u);
}

TEST_F(SelectTails, ModeMenuDeletesItsWidgetAndBackdropAndFreesItsTextHolder) {
    u32 m = mem(ModeMenu::size);
    u32 w = object(64, 56, 3), e = object(32, 8, 4);
    ModeMenu::widget.set(ctx(), m, w);
    ModeMenu::backdrop.set(ctx(), m, e);
    ModeMenu::text_holder.set(ctx(), m, 0x00C70000);
    g_freed.clear();
    run(ctx(), func_0017EC90, m, 0u);
    ASSERT_EQ(count_of(slot_fn(3, Task::slot_delete)), 1u);
    EXPECT_EQ(calls_to(slot_fn(3, Task::slot_delete))[0].a[1], 1u);
    EXPECT_EQ(calls_to(slot_fn(4, 8)).at(0).a[0], e);
    EXPECT_EQ(g_freed, std::vector<u32>{0x00C70000u});
    for (u32 at : {76u, 80u, 88u}) EXPECT_EQ(ld<u32>(ctx(), m + at), 0u) << at;
}

TEST_F(SelectTails, ValueSetterForcesWOneAndOneLineMethodsAndThunks) {
    u32 src = mem(16), p = mem(48);
    const f32 v[4] = {2.0f, 3.0f, 4.0f, 0.0f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), src + 4 * i, v[i]);
    st<u32>(ctx(), p + 16, 0);
    st<u32>(ctx(), p + 32, 0x004CAEB0);
    run(ctx(), func_0017EA70, p, src);
    const f32 want[4] = {2.0f, 3.0f, 4.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), p + 4 * i), want[i]) << i;
    EXPECT_EQ(ld<u32>(ctx(), p + 32), 0x004CAEB0u);
    EXPECT_EQ(run(ctx(), func_0017EB20, 0u), 0x004957C8u);
    EXPECT_EQ(run(ctx(), func_0017EC70, 0u), 0x004957E8u);

    // Secondary bases: the item container at +4 and the link part at +24 find their object.
    u32 m = mem(ModeMenu::size);
    run(ctx(), func_0017ED60, m + 4, 0u);
    EXPECT_EQ(Task::vtable.get(ctx(), m), 0x004CB150u);
    u32 t = mem(FollowUpSelect::size);
    run(ctx(), func_0017ED90, t + 24, 0u);
    EXPECT_EQ(Task::vtable.get(ctx(), t), FollowUpSelect::vt_main);
    // The virtual base: object + 288 with adjustment 0 in a complete object, another base elsewhere.
    for (u32 adjust : {0u, 48u}) {
        g_calls.clear();
        u32 obj = mem(400);
        u32 base = obj + 288 - adjust;
        st<u32>(ctx(), base + 20, adjust);
        run(ctx(), func_0017EDE0, base, 7u);
        auto c = calls_to(0x0014C8A0);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].a[0], obj);
        EXPECT_EQ(c[0].a[1], 7u);
        EXPECT_EQ(reg(ctx(), T9), adjust);
    }
}

// The Japanese copies of the two colour parameters' destructors (0x17F9F0, 0x178E60) stop at the
// KindParam destructors, which the Japanese program does not place.
TEST_F(SelectTails, JapaneseColourDestructorsStopAtTheUnplacedKindParamDestructors) {
    use_japanese();
    u32 o = mem(64);
    EXPECT_DEATH(guest::call_ptr(ctx(), 0x0017F9F0, 0x00100008u, o, 1u), "func_002B30A0");
    EXPECT_DEATH(guest::call_ptr(ctx(), 0x00178E60, 0x00100008u, o, 1u), "func_002B2FE0");
}

}  // namespace
