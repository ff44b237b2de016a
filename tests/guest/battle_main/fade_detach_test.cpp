// The battle's attach and detach of its display through the screen fade holder's own attach and
// detach: both areas' real code, the rest of the battle's components on the fixture's recorders.
#include "guest/element2d/element_list.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F9A80);
GUEST_DECLARE2(func_002F9BE0, 0x002F9BE0, 0x002FE9A0);
GUEST_DECLARE_EU(func_00172A80);
GUEST_DECLARE_EU(func_00172B40);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 HOLDER = 0x00660000, HOLDER_VT = 0x00661000, SECOND = 0x00670000, LAYOUT_VIEW = 0x00671000,
              ROOT_NODE = 0x00672000;
constexpr u32 SYSTEM = 0x00630000;  // the fixture's system object
constexpr u32 LIST = HOLDER + ScreenFadeHolder::list_part, LIST_ROOT = HOLDER + ScreenFadeHolder::root_part,
              STREAM = HOLDER + ScreenFadeHolder::stream_part, ELEMENT_ROOT = 0x00668000;

// A draw entry's state as the root object's query answers it for the states 0 and 1.
void fake_draw_state(GuestContext* c, u32 entry) {
    engine_test::record(c, entry);
    ret(c, ld<u32>(c, arg<0>(c)));
}
// The list's draw entry reset by the attach: attached.
void fake_entry_reset(GuestContext* c, u32 entry) {
    engine_test::record(c, entry);
    st<u32>(c, ElementList::root.get(c, arg<0>(c)), 1);
}

using FadeDetachTest = BattleTest;

// The display's attachment attaches the fade holder to the layout view's +672 (the system object's
// word +8); the components' detach then takes it from that same view, not from the system
// object's root node (its word +12), which a detach given 0 would take, nor from the second
// camera's part that the display's detach is handed just before.
TEST_F(FadeDetachTest, TheFadeHolderLeavesTheViewItsAttachTook) {
    GuestContext* c = ctx();
    step_objects();
    for (u32 a = HOLDER; a < ROOT_NODE + 0x100; a += 4) st<u32>(c, a, 0);
    for (u32 slot = 0; slot < 256; slot += 4) st<u32>(c, HOLDER_VT + slot, slot_fn(OBJECT_VT, slot));
    st<u32>(c, HOLDER_VT + 16, 0x00172B40);
    st<u32>(c, HOLDER_VT + 24, 0x00172A80);
    fake(0x00172B40, func_00172B40, "the fade holder's attach (the real one)");
    fake(0x00172A80, func_00172A80, "the fade holder's detach (the real one)");
    BattleState::fade_holder.set(c, B, HOLDER);
    ScreenFadeHolder::vtable.set(c, HOLDER, HOLDER_VT);
    ScreenFadeHolder::fade.set(c, HOLDER, HOLDER + ScreenFadeHolder::fade_part);
    ScreenFadeHolder::list.set(c, HOLDER, LIST);
    ScreenFadeHolder::stream.set(c, HOLDER, STREAM);
    ElementList::root.set(c, LIST, LIST_ROOT);
    ScreenFade::element_root.set(c, HOLDER + ScreenFadeHolder::fade_part, ELEMENT_ROOT);
    fake(0x001419B0, fake_draw_state, "draw entry state");
    fake(0x00152AF0, fake_entry_reset, "draw entry reset");
    for (u32 f : {0x002AAE30u, 0x002AB090u, 0x00240980u, 0x002A3210u, 0x00240930u, 0x00152AA0u, 0x003B79C0u, 0x00307800u,
                  0x00307760u, 0x003077B0u})
        recorder(f);
    SystemObject::layout_view.set(c, SYSTEM, LAYOUT_VIEW);
    SystemObject::root_node.set(c, SYSTEM, ROOT_NODE);
    SystemObject::frame_counter.set(c, SYSTEM, 1234);
    BattleState::second_camera.set(c, B, SECOND);  // the display's detach is handed SECOND + 672 in $a1
    BattleState::stage.set(c, B, 0);

    call(c, func_002F9BE0, 0, B, 0u);  // the display attached: the fade with it
    auto reset = calls_to(0x00152AF0);
    ASSERT_EQ(reset.size(), 1u) << "the fade holder attached";
    EXPECT_EQ(reset[0].a[1], LAYOUT_VIEW + 672);
    ASSERT_EQ(ld<u32>(c, LIST_ROOT), 1u);
    ASSERT_EQ(ld<u32>(c, ELEMENT_ROOT), 1u);

    call(c, func_002F9A80, 0, B);
    EXPECT_EQ(calls_to(0x0031C3D0)[0].a[1], SECOND + 672) << "the display's own detach";
    auto removed = calls_to(0x002A3210);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].a[0], LAYOUT_VIEW + 672) << "the view the attach took";
    EXPECT_EQ(removed[0].a[1], STREAM);
    auto requested = calls_to(0x00152AA0);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].a[0], LIST);
    EXPECT_EQ(requested[0].a[1], LAYOUT_VIEW + 672);
    EXPECT_EQ(ld<u32>(c, ELEMENT_ROOT), 2u) << "the fade's element asked to leave";
    EXPECT_EQ(ld<u32>(c, ELEMENT_ROOT + 12), 1234u);
}

}  // namespace
