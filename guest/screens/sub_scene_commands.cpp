// The script's commands on the scene's sub-scenes: stop, anchor to another, key track, display
// entry, flag, animation, placing and the show that hands a ready sub-scene the scene's node.
#include "guest/character_select/side_panel_view.h"
#include "guest/random_records/random_records.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE_EU(func_003141A0);  // the stage's hook for a stopped sub-scene
GUEST_DECLARE_EU(func_001584A0);  // the anchor flag
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // record n of a sub-scene
GUEST_DECLARE_EU(func_003148A0);  // a sprite set's keyed track
GUEST_DECLARE_EU(func_002BD950);  // a key-track cursor reset
GUEST_DECLARE_EU(func_001582B0);  // a display entry
GUEST_DECLARE_EU(func_00155760);  // the animation entries dropped
GUEST_DECLARE_EU(func_003148E0);  // a sprite set's animation record
GUEST_DECLARE_EU(func_00155540);  // an animation set from a record
GUEST_DECLARE2(func_00151A90, 0x00151A90, 0x001525E0);  // the curve player restarted
GUEST_DECLARE(func_0013AE00);  // a matrix turned about Y
GUEST_DECLARE_EU(func_00314900);  // a sprite set's frame entry
GUEST_DECLARE2(func_002B7C20, 0x002B7C20, 0x002BAB70);  // a colour record bound
GUEST_DECLARE_EU(func_00314500);  // a light set handed to a sub-scene
GUEST_DECLARE_EU(func_0019FDC0);
GUEST_DECLARE_EU(func_0019FD50);

namespace {

// The sub-scene of a slot, or 0 (logged once) beyond the six slots.
u32 commands_sub(GuestContext* ctx, u32 s, u32 slot) {
    if (slot < SubScene::table_slots) return ld<u32>(ctx, s + SubScene::table + 4 * slot);
    static bool logged;
    if (!logged) log_line("guest", "scene sub-scene command: slot %u of %u; ignored", slot, SubScene::table_slots);
    logged = true;
    return 0;
}

void commands_stop(GuestContext* ctx, u32 b, u32 self) {
    if (SubScene::state.get(ctx, b) == 1) return SubScene::stop_flag.set(ctx, b, 1);
    vcall(ctx, b, 276, 260, self);
    SubScene::state.set(ctx, b, 4);
}

// The sub-scene's animation n from its own package, the package's read finished first when due.
void commands_animation(GuestContext* ctx, u32 b, u32 n, u32 self) {
    u32 l = SubScene::loader.get(ctx, b);
    s32 state = AssetLoader::state.get(ctx, l);
    if (state != 0 && state != 2) asset_loader_finish(ctx, l, self);
    call(ctx, func_00155760, self, b + SubScene::animations);
    u32 rec = call(ctx, func_003148E0, self, l + AssetLoader::sprite_set, n);
    call(ctx, func_00155540, self, b + SubScene::animations, rec);
    call(ctx, func_00151A90, self, b, b + SubScene::animations, 1u, 0.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x0019F960, 0xF0, func_0019F960) {
    u32 s = arg<0>(ctx);
    s32 slot = arg<1, s32>(ctx);
    if (slot < 0) {
        for (u32 i = 0; i < SubScene::table_slots; ++i) {
            poll(ctx);
            if (u32 b = ld<u32>(ctx, s + SubScene::table + 4 * i); b != 0) commands_stop(ctx, b, self);
        }
        return;
    }
    u32 b = commands_sub(ctx, s, (u32)slot);
    if (b == 0) return;
    commands_stop(ctx, b, self);
    u32 stage = ld<u32>(ctx, s + 944);
    if (ld<u32>(ctx, stage + 196) == b) call(ctx, func_003141A0, self, stage, 1u);
}

GUEST_FUNCTION_EU(0x0019FA70, 0x70, func_0019FA70) {
    u32 s = arg<0>(ctx);
    u32 b = commands_sub(ctx, s, arg<1>(ctx)), other = commands_sub(ctx, s, arg<2>(ctx));
    if (b == 0 || other == 0) return;
    call(ctx, func_001584A0, self, b, 1u);
    u32 rec = call(ctx, func_00158A30, self, other, 4u);
    st128(ctx, b + 2208, ld128(ctx, rec + 112));
}

GUEST_FUNCTION_EU(0x0019FAE0, 0xA0, func_0019FAE0) {
    u32 b = commands_sub(ctx, arg<0>(ctx), arg<1>(ctx)), n = arg<2>(ctx);
    f32 delay = arg_f<0>(ctx);
    if (b == 0) return;
    u32 track = call(ctx, func_003148A0, self, SubScene::loader.get(ctx, b) + AssetLoader::sprite_set, n);
    st<u32>(ctx, b + SubScene::cursor, track);
    // The keys follow the track's header; a track used before keeps its pointer.
    if (track != 0 && ld<u16>(ctx, track + 14) == 0) {
        st<u16>(ctx, track + 14, 1);
        st<u32>(ctx, track + 28, track + 32);
    }
    call(ctx, func_002BD950, self, b + SubScene::cursor);
    st_f(ctx, b + 4116, fadd(delay, ld_f(ctx, key_delay_limit)));
    st<u8>(ctx, b + 4132, 1);
}

GUEST_FUNCTION_EU(0x0019FB80, 0x30, func_0019FB80) {
    u32 b = commands_sub(ctx, arg<0>(ctx), arg<1>(ctx));
    if (b == 0) return;
    call(ctx, func_001582B0, self, b, (u32)(u16)((arg<2>(ctx) << 8) + arg<3>(ctx)));
}

GUEST_FUNCTION_EU(0x0019FBB0, 0x30, func_0019FBB0) {
    u32 b = commands_sub(ctx, arg<0>(ctx), arg<1>(ctx));
    if (b == 0) return;
    vcall(ctx, b, 276, 196, self, arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x0019FC60, 0xF0, func_0019FC60) {
    u32 b = commands_sub(ctx, arg<0>(ctx), arg<1>(ctx));
    if (b == 0) return;
    commands_animation(ctx, b, arg<2>(ctx), self);
}

GUEST_FUNCTION_EU(0x0019FD50, 0x70, func_0019FD50) {
    u32 b = commands_sub(ctx, arg<0>(ctx), arg<1>(ctx)), position = arg<2>(ctx);
    f32 degrees = arg_f<0>(ctx);
    if (b == 0) return;
    st128(ctx, SubScene::matrix_base.get(ctx, b) + 48, ld128(ctx, position));
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), fdiv(fmul(3.1415927f, degrees), 180.0f));
    call(ctx, func_0013AE00, self, call(ctx, func_0019FDC0, self, b), f.at(0));
}

GUEST_FUNCTION_EU(0x0019FDD0, 0x190, func_0019FDD0) {
    u32 s = arg<0>(ctx), slot = arg<1>(ctx), position = arg<2>(ctx), n = arg<3>(ctx);
    f32 degrees = arg_f<0>(ctx);
    u32 b = commands_sub(ctx, s, slot);
    if (b == 0 || SubScene::state.get(ctx, b) != 2) return ret(ctx, 0);
    call(ctx, func_0019FD50, self, s, slot, position, degrees);
    commands_animation(ctx, b, n, self);
    u32 frame = call(ctx, func_00314900, self, ld<u32>(ctx, s + AssetLoader::slots) + AssetLoader::sprite_set, 0u);
    if (u32 member = ld<u32>(ctx, b + 1024); member != 0) call(ctx, func_002B7C20, self, member, frame);
    u32 screen = ld<u32>(ctx, s + 860);
    call(ctx, func_00314500, self, b, SidePanelView::effects.get(ctx, screen));
    vcall(ctx, b, 276, 172, self, screen != 0 ? screen + 928 : 0u);
    ret(ctx, 1);
}

}  // namespace guest
