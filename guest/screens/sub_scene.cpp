// The scene's sub-scenes: a ModeManager built in line in a slot of the scene's sub-scene table,
// with its own package read in the background, and the start that leaves the mode manager's
// object set unbuilt.
#include "guest/screens/screens.h"

namespace guest {

// Builds sub-scenes on the game heap and starts them. func_001A0350 fills an empty table slot and
// sets the object to state 0; func_001A0560 starts it and sets state 1, from which func_0019E840
// takes it to state 2 when mode and package are ready.
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE_EU(func_001E7F50);  // ModeManager constructor
GUEST_DECLARE_EU(func_001559F0);  // AnimationSet constructor
GUEST_DECLARE_EU(func_002BD950);  // a key-track cursor reset
GUEST_DECLARE_EU(func_001E67A0);  // the mode manager's start

GUEST_FUNCTION_EU(0x001A0350, 0x210, func_001A0350) {
    u32 s = arg<0>(ctx), slot = arg<1>(ctx), id = arg<2>(ctx), file = arg<3>(ctx);
    if (slot >= SubScene::table_slots) {
        static bool logged;
        if (!logged) log_line("guest", "scene sub-scenes: slot %u of %u; ignored", slot, SubScene::table_slots);
        logged = true;
        return ret(ctx, 0);
    }
    u32 at = s + SubScene::table + 4 * slot;
    // An occupied slot is refused, so the old sub-scene's word has to be cleared before the slot
    // can be reused.
    if (ld<u32>(ctx, at) != 0) return ret(ctx, 0);
    u32 b = call(ctx, func_00100670, self, SubScene::size);
    if (b == 0) fatal(ctx, "scene sub-scene (func_001A0350): no memory for a %u-byte sub-scene", SubScene::size);
    SubScene::matrix_base.set(ctx, b, b + SubScene::matrix);
    SubScene::root_base.set(ctx, b, b + SubScene::root);
    call(ctx, func_002AC130, self, b + SubScene::matrix);
    call(ctx, func_00141AA0, self, b + SubScene::root);
    call(ctx, func_001E7F50, self, b, 0u);
    SubScene::state.set(ctx, b, 0);
    SubScene::stop_flag.set(ctx, b, 0);
    // The vtables go in after the ModeManager constructor, so that the virtual call near the end
    // goes through the sub-scene's own table.
    SubScene::vtable.set(ctx, b, SubScene::vt_main);
    st<u32>(ctx, b + SubScene::root + 16, SubScene::vt_root);
    SubScene::vtable2.set(ctx, b, SubScene::vt_second);
    SubScene::vtable3.set(ctx, b, SubScene::vt_third);
    // With root_base still b + root, as set above, this difference is 0.
    st<u32>(ctx, b + SubScene::root + 20, b + SubScene::root - SubScene::root_base.get(ctx, b));
    call(ctx, func_001559F0, self, b + SubScene::animations);
    SubScene::cursor_vtable.set(ctx, b, KeyTrackCursor::vt_cursor);
    st<u32>(ctx, b + SubScene::cursor, 0);
    call(ctx, func_002BD950, self, b + SubScene::cursor);
    SubScene::loader.set(ctx, b, 0);
    SubScene::word4136.set(ctx, b, 0);
    SubScene::scene_value.set(ctx, b, ld<u32>(ctx, s + 140));
    SubScene::owned.set(ctx, b, 1);
    // Without a file the loader stays 0, and func_0019E840 then waits for the mode alone.
    if (file != 0) {
        u32 l = asset_loader_new(ctx, self);
        if (l == 0) fatal(ctx, "scene sub-scene (func_001A0350): no memory for a %u-byte asset loader", AssetLoader::size);
        SubScene::loader.set(ctx, b, l);
        AssetLoader::builds_sprites.set(ctx, l, 1);
        AssetLoader::sprite_value.set(ctx, l, 0);
        asset_loader_read(ctx, l, file, self);
    }
    vcall(ctx, b, 276, 180, self, id, 0u);
    // Stored last, so the per-frame pass finds the sub-scene only after it has been set up.
    st<u32>(ctx, at, b);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A0560, 0x40, func_001A0560) {
    u32 b = arg<0>(ctx);
    // The flag has to be up before func_001E67A0 runs, as that is the start it applies to.
    SubScene::no_object_set.set(ctx, b, 1);
    call(ctx, func_001E67A0, self, b, arg<1>(ctx), arg<2>(ctx));
    call(ctx, func_002BD950, self, b + SubScene::cursor);
    // In state 1 commands_stop raises the stop flag instead of making the stop call at once.
    SubScene::state.set(ctx, b, 1);
}

}  // namespace guest
