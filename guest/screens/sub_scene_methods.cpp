// The sub-scene's own methods: its destructor down through the mode manager, the preparation
// step that waits for its mode and package, the release, the mode hooks with the scene node,
// the show flag and the matrix; and the asset loader's destructor.
#include "guest/mode_manager/mode_manager.h"
#include "guest/screens/screens.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00100430);     // game heap: free an array block
GUEST_DECLARE_EU(func_00155870);  // AnimationSet destructor
GUEST_DECLARE_EU(func_001E6920);  // the mode manager's base destructors
GUEST_DECLARE_EU(func_001E79E0);  // the mode built and started, busy
GUEST_DECLARE_EU(func_001CA970);  // a light pointer array reset
GUEST_DECLARE_EU(func_00155760);  // the animation entries dropped
GUEST_DECLARE_EU(func_001E7D30);  // the mode and its companion deleted
GUEST_DECLARE_EU(func_001E78C0);  // the node handed to the mode
GUEST_DECLARE_EU(func_001E7840);  // the counterpart hook
GUEST_DECLARE2(func_00314480, 0x00314480, 0x003192C0);  // the mode-type enable
GUEST_DECLARE_EU(func_00314D10);  // a sprite set record released
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // a package reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor

namespace {
constexpr u32 methods_mode = 4016, methods_companion = 4020, methods_node = 4136;

void methods_vtables(GuestContext* ctx, u32 b, u32 main, u32 root, u32 second, u32 third, u32 place) {
    u32 r = SubScene::root_base.get(ctx, b);
    SubScene::vtable.set(ctx, b, main);
    st<u32>(ctx, r + 16, root);
    SubScene::vtable2.set(ctx, b, second);
    SubScene::vtable3.set(ctx, b, third);
    st<u32>(ctx, r + 20, b + place - r);
}

void methods_flag(GuestContext* ctx, u32 object, u16 bit) {
    if (object != 0) st<u16>(ctx, object, ld<u16>(ctx, object) | bit);
}
}  // namespace

GUEST_FUNCTION_EU(0x0019F6F0, 0x160, func_0019F6F0) {
    u32 b = arg<0>(ctx), flags = arg<1>(ctx);
    if (b == 0) return ret(ctx, 0);
    methods_vtables(ctx, b, SubScene::vt_main, SubScene::vt_root, SubScene::vt_second, SubScene::vt_third, SubScene::root);
    vcall(ctx, b, 276, 12, self);
    SubScene::cursor_vtable.set(ctx, b, KeyTrackCursor::vt_cursor);
    call(ctx, func_00155870, self, b + SubScene::animations, -1);
    methods_vtables(ctx, b, ModeManager::vt_manager, ModeManager::vt_root, ModeManager::vt_second, ModeManager::vt_task, 4096);
    vcall(ctx, b, 276, 12, self);
    call(ctx, func_001E6920, self, b, 0u);
    if (flags != 0) {
        st<u32>(ctx, b + SubScene::root + 16, RootObject::vt_root);
        vcall(ctx, b + SubScene::root, 16, 12, self);
    }
    if ((s16)flags > 0) call(ctx, func_001004B0, self, b);
    ret(ctx, b);
}

GUEST_FUNCTION_EU(0x0019E840, 0x160, func_0019E840) {
    u32 b = arg<0>(ctx);
    if (SubScene::state.get(ctx, b) == 2) return ret(ctx, 0);
    if (call(ctx, func_001E79E0, self, b) != 0) return ret(ctx, 1);
    if (u32 l = SubScene::loader.get(ctx, b); l != 0) {
        s32 state = AssetLoader::state.get(ctx, l);
        if (state == 0) return ret(ctx, 1);
        if (state != 2 && !asset_loader_finish(ctx, l, self)) return ret(ctx, 1);
    }
    u32 mode = ld<u32>(ctx, b + methods_mode), companion = ld<u32>(ctx, b + methods_companion);
    methods_flag(ctx, mode, 8);
    methods_flag(ctx, companion, 8);
    methods_flag(ctx, mode, 2);
    methods_flag(ctx, companion, 2);
    SubScene::state.set(ctx, b, 2);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0019F850, 0x60, func_0019F850) {
    u32 b = arg<0>(ctx);
    call(ctx, func_001CA970, self, b);
    call(ctx, func_00155760, self, b + SubScene::animations);
    call(ctx, func_001E7D30, self, b);
    if (u32 l = SubScene::loader.get(ctx, b); l != 0) vcall(ctx, l, 16, 8, self, 1u);
    SubScene::loader.set(ctx, b, 0);
    SubScene::state.set(ctx, b, 5);
}

GUEST_FUNCTION_EU(0x0019FF60, 0x50, func_0019FF60) {
    u32 b = arg<0>(ctx), node = arg<1>(ctx);
    st<u32>(ctx, b + methods_node, node);
    call(ctx, func_001E78C0, self, b, node);
    call(ctx, func_00314480, self, b, 1u);
    SubScene::state.set(ctx, b, 3);
    vcall(ctx, b, 276, 240, self, 0.0f);
}

GUEST_FUNCTION_EU(0x0019FA50, 0x20, func_0019FA50) {
    u32 b = arg<0>(ctx);
    call(ctx, func_001E7840, self, b, ld<u32>(ctx, b + methods_node));
}

GUEST_FUNCTION_EU(0x0019FBE0, 0x80, func_0019FBE0) {
    u32 b = arg<0>(ctx), flag = arg<1>(ctx);
    if (u32 mode = ld<u32>(ctx, b + methods_mode); mode != 0) vcall(ctx, mode, 132, 40, self, flag);
    if (u32 linked = ld<u32>(ctx, b + 2260); linked != 0) vcall(ctx, ld<u32>(ctx, linked + 256), 16, 28, self, flag);
    st<u8>(ctx, SubScene::root_base.get(ctx, b) + 8, (u8)flag);
    call(ctx, func_00314480, self, b, 1u);
}

GUEST_FUNCTION_EU(0x0019FDC0, 0x10, func_0019FDC0) { ret(ctx, SubScene::matrix_base.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x0019F8B0, 0xB0, func_0019F8B0) {
    u32 l = arg<0>(ctx), flags = arg<1>(ctx);
    if (l == 0) return ret(ctx, 0);
    AssetLoader::vtable.set(ctx, l, AssetLoader::vt_main);
    call(ctx, func_00314D10, self, l + AssetLoader::sprite_set);
    call(ctx, func_00156AD0, self, l);
    call(ctx, func_00100430, self, AssetLoader::buffer.get(ctx, l));
    AssetLoader::buffer.set(ctx, l, 0);
    AssetLoader::state.set(ctx, l, 0);
    call(ctx, func_00314D10, self, l + AssetLoader::sprite_set);
    AssetLoader::vtable.set(ctx, l, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, l);
    call(ctx, func_001575C0, self, l, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, l);
    ret(ctx, l);
}

}  // namespace guest
