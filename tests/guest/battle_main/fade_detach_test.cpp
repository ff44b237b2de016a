// The battle's detach of its components through the screen fade holder's own detach: both areas'
// real code, the rest of the battle's components on the fixture's recorders.
#include "guest/element2d/element_list.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F9A80);
GUEST_DECLARE_EU(func_00172A80);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 HOLDER = 0x00660000, HOLDER_VT = 0x00661000, CAMERA_HOLDER = 0x00662000, HELD = 0x00663000,
              MODELS = 0x00664000, SECOND = 0x00670000, VIEW = 0x00671000;

using FadeDetachTest = BattleTest;

// The fade holder is given no view: it takes the system object's (the one its attach took), not
// the second camera's part that the display's detach was handed just before.
TEST_F(FadeDetachTest, TheFadeHoldersDetachTakesTheSystemsView) {
    GuestContext* c = ctx();
    for (u32 a = HOLDER; a < VIEW + 0x100; a += 4) st<u32>(c, a, 0);
    for (u32 slot = 0; slot < 256; slot += 4) st<u32>(c, HOLDER_VT + slot, slot_fn(OBJECT_VT, slot));
    st<u32>(c, HOLDER_VT + 24, 0x00172A80);
    fake(0x00172A80, func_00172A80, "the fade holder's detach (the real one)");
    BattleState::fade_holder.set(c, B, HOLDER);
    st<u32>(c, HOLDER + 12, HOLDER_VT);
    ScreenFadeHolder::fade.set(c, HOLDER, HOLDER + ScreenFadeHolder::fade_part);
    ScreenFadeHolder::list.set(c, HOLDER, HOLDER + ScreenFadeHolder::list_part);
    ScreenFadeHolder::stream.set(c, HOLDER, HOLDER + ScreenFadeHolder::stream_part);
    ElementList::root.set(c, HOLDER + ScreenFadeHolder::list_part, HOLDER + ScreenFadeHolder::root_part);
    recorder(0x001419B0, 1);  // the holder's list is attached (and so is every draw entry)
    for (u32 f : {0x002A3210u, 0x00240930u, 0x00152AA0u}) recorder(f);
    st<u32>(c, 0x00630000 + 12, VIEW);
    // The battle's other components, on the fixture's recorders.
    BattleState::camera_holder.set(c, B, CAMERA_HOLDER);
    st<u32>(c, CAMERA_HOLDER, HELD);
    ScreenEffect::vtable.set(c, CAMERA_HOLDER, OBJECT_VT);
    for (u32 k = 0; k < 3; ++k) {
        const u32 model = MODELS + 0x1000 * k;
        st<u32>(c, BattleState::effect_model.addr(B) + 4 * k, model);
        st<u32>(c, model, model + 0x800);
        st<u32>(c, model + 12, OBJECT_VT);
    }
    for (u32 i = 0; i < 2; ++i) st<u32>(c, side(i) + 12, OBJECT_VT);
    BattleState::second_camera.set(c, B, SECOND);  // the display's detach is handed SECOND + 672 in $a1
    call(c, func_002F9A80, 0, B);
    auto removed = calls_to(0x002A3210);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].a[0], VIEW);
    EXPECT_EQ(removed[0].a[1], HOLDER + ScreenFadeHolder::stream_part);
    auto requested = calls_to(0x00152AA0);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].a[1], VIEW);
}

}  // namespace
