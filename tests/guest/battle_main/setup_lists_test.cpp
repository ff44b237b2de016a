// The battle set-up's fade layer and text overlay through the element list's constructor, both
// areas' real code; the rest of the set-up's callees on the fixture's recorders.
#include "guest/battle_fighters/battle_sound_bank.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002F56A0, 0x002F56A0, 0x002FA3A0);
}  // namespace guest

namespace {

using namespace battle_test;

// The set-up's heap hands out blocks that still hold an earlier owner's words: every word of a
// new block points at STALE.
constexpr u32 STALE = 0x00690000, SLOT = 0x00697000, TEXT = 0x00658000;
void fake_used_heap(GuestContext* ctx, u32) {
    const u32 size = arg<0>(ctx), block = engine_test::g_heap_next;
    engine_test::g_heap_next += (size + 15) & ~15u;
    for (u32 a = block; a < block + size; a += 4) st<u32>(ctx, a, STALE);
    ret(ctx, block);
}
void fake_fade_element(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 72, OBJECT_VT); }
void fake_text(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, TEXT);
    st<u32>(ctx, TEXT + 8, OBJECT_VT);
}

using SetUpPartsTest = BattleTest;

// The fade layer's and the text overlay's element lists are built without a RootObject of their
// own: the layer's pointer to its RootObject is in place before the list's constructor writes
// the RootObject's table through it, so nothing is written through what the block held before.
TEST_F(SetUpPartsTest, TheElementListsFindTheirRootObjectsInPlace) {
    GuestContext* c = ctx();
    for (u32 a = STALE; a < STALE + 64; a += 4) st<u32>(c, a, 0);
    fake(0x00100670, fake_used_heap, "heap");
    for (u32 a : {0x0013DCD0u, 0x00138B20u, 0x00141AA0u, 0x002A25B0u, 0x002B1430u, 0x00172D00u, 0x0014E7A0u,
                  0x001EEED0u, 0x001B62D0u, 0x0035C800u, 0x0014FE60u, 0x0014FCE0u, 0x0022ABE0u, 0x00301780u, 0x002DFB70u,
                  0x002DFA20u, 0x0035C3A0u, 0x0013A470u, 0x002AB2A0u, 0x002A59A0u, 0x00307800u, SLOT})
        recorder(a);
    fake(0x0019AF50, fake_fade_element, "ScreenFade constructor");
    fake(0x0015E0B0, fake_text, "text element");
    st<u32>(c, ScreenEffect::vt_root + 28, SLOT);
    st<u32>(c, BattleSoundBank::vt_bank[0] + 12, SLOT);
    st<u32>(c, 0x005239F8 + 12, OBJECT_VT);  // default_draw_owner's table
    st<u32>(c, B + BattleState::time_node + 12, OBJECT_VT);
    BattleState::camera.set(c, B, CAMERA);          // the display is built already
    BattleState::shared_object.set(c, B, 0x00659000);  // and the shared textured item
    call(c, func_002F56A0, 0, B);
    for (u32 a = STALE; a < STALE + 64; a += 4) EXPECT_EQ(ld<u32>(c, a), 0u) << std::hex << a;
    const u32 layer = BattleState::fade_holder.get(c, B);
    EXPECT_EQ(ld<u32>(c, layer + ScreenFadeHolder::list_part + 256), layer + ScreenFadeHolder::root_part);
    EXPECT_EQ(ld<u32>(c, layer + ScreenFadeHolder::root_part + 20), 0u);
}

}  // namespace
