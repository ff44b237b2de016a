// The scene's text window: its rectangle handed to the scene object with the corner icon at its
// lower right, the frame (the stage's window request, the two window sprites and the icon)
// switched on and off, the full-screen text area, and the latch of the object's advance signal.
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE_EU(func_0016DE00);  // a layout member's origin
GUEST_DECLARE_EU(func_003148C0);  // a sprite set's data block
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE_EU(func_00313B30);  // the stage's window request
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // the system view's current item added
GUEST_DECLARE_EU(func_001A1B20);

namespace {
constexpr u32 text_icon = 1044, text_latch = 1040, text_direct = 848, text_asset_slot0 = 872;
// The scene object's parts that the window uses.
constexpr u32 obj_vtable = 768, obj_slot_show = 164, obj_slot_value = 188, obj_slot_rect = 348, obj_slot_commit = 388;
constexpr u32 obj_signal = 505, obj_shown = 956, obj_height = 184, obj_member = 812;
constexpr u32 member_slot_depth = 104, member_slot_width = 108, member_slot_height = 112;
constexpr u8 signal_advance = 0x40, signal_framed = 0x80;

// The member's depth just in front of the guest's base depth, applied.
void text_member_depth(GuestContext* ctx, u32 o, u32 ra) {
    st_f(ctx, o + 832, fsub(ld_f(ctx, fade_depth_base), 1.0f));
    vcall(ctx, o + obj_member, 0, member_slot_depth, ra);
}

void text_rect(GuestContext* ctx, u32 s, f32 left, f32 top, f32 right, f32 bottom) {
    ScriptedScene::text_left.set(ctx, s, left);
    ScriptedScene::text_top.set(ctx, s, top);
    ScriptedScene::text_right.set(ctx, s, right);
    ScriptedScene::text_bottom.set(ctx, s, bottom);
    ScriptedScene::text_rect_set.set(ctx, s, 1);
}
}  // namespace

// The window at (x, y), w by h: the frame 40 units right of x, the icon inside its lower right.
GUEST_FUNCTION_EU(0x001A1930, 0x1F0, func_001A1930) {
    u32 s = arg<0>(ctx), pass = arg<1>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx), w = arg_f<2>(ctx), h = arg_f<3>(ctx);
    f32 left = fadd(x, 40.0f), top = y, right = fadd(fadd(x, w), 40.0f), bottom = fadd(y, h);
    text_rect(ctx, s, left, top, right, bottom);
    u32 o = ScriptedScene::scene_object.get(ctx, s), member = o + obj_member;
    call(ctx, func_0016DE00, self, member, left, top);
    st_f(ctx, o + 824, fadd(fsub(right, left), ld_f(ctx, o + 816)));
    vcall(ctx, member, 0, member_slot_width, self);
    st_f(ctx, o + 828, fadd(fsub(bottom, top), ld_f(ctx, o + 820)));
    vcall(ctx, member, 0, member_slot_height, self);
    st_f(ctx, o + obj_height, fsub(bottom, top));
    st<u8>(ctx, o + obj_signal, (u8)(ld<u8>(ctx, o + obj_signal) | signal_framed));
    text_member_depth(ctx, o, self);
    Frame f(ctx, 0x30);
    u32 value = f.at(0x10), at = f.at(0x20);
    st<u16>(ctx, value, (u16)ld<u32>(ctx, s + 844));
    vcall(ctx, o, obj_vtable, obj_slot_value, self, value);
    vcall(ctx, o, obj_vtable, obj_slot_commit, self);
    // The camera table comes with asset slot 0's package.
    u32 loader = ld<u32>(ctx, s + text_asset_slot0);
    SceneStage::cameras.set(ctx, ScriptedScene::stage.get(ctx, s), call(ctx, func_003148C0, self, loader + AssetLoader::sprite_set, 0u));
    f32 depth = ld_f(ctx, fade_depth_base);
    st_f(ctx, at + 0, fsub(fadd(x, w), 68.0f));
    st_f(ctx, at + 4, fsub(fadd(y, h), 160.0f));
    st_f(ctx, at + 8, fsub(depth, 19.0f));
    st_f(ctx, at + 12, 1.0f);
    u32 icon = ld<u32>(ctx, s + text_icon);
    call(ctx, func_0014E770, self, icon, at);
    vcall(ctx, icon, 8, CornerIcon::slot_place_done, self);
    call(ctx, func_001A1B20, self, s, pass, 0u);
}

GUEST_FUNCTION_EU(0x001A1910, 0x20, func_001A1910) { call(ctx, func_001A1B20, self, arg<0>(ctx), arg<1>(ctx), 1u); }

// The window frame switched on (a2 non-zero) or off; the corner icon only comes on with it.
GUEST_FUNCTION_EU(0x001A1B20, 0x150, func_001A1B20) {
    u32 s = arg<0>(ctx);
    u32 on = arg<2>(ctx) & 0xFF;
    call(ctx, func_00313B30, self, ScriptedScene::stage.get(ctx, s), on);
    u32 o = ScriptedScene::scene_object.get(ctx, s);
    st<u8>(ctx, o + obj_shown, (u8)on);
    vcall(ctx, o, obj_vtable, obj_slot_show, self, on);
    if (ScriptedScene::sprite_64.get(ctx, s) != 0) {
        // Sprite 65 goes with sprite 64 in the window command; a scene holding 64 alone frames with it.
        const u32 window[2] = {ScriptedScene::sprite_64.get(ctx, s), ScriptedScene::sprite_65.get(ctx, s)};
        for (u32 sp : window) {  // no poll: two sprites
            if (sp == 0) continue;
            if (on == 0) {
                st<u8>(ctx, sp + 380, 0);
            } else {
                st<u16>(ctx, sp + 382, 0);
                st<u8>(ctx, sp + 380, 1);
            }
            if (u32 quad = SceneSprite::quad.get(ctx, sp); quad != 0) screens_root_switch(ctx, quad, on != 0 ? 1u : 0u, self);
        }
    }
    if (on != 0) {
        u32 icon = ld<u32>(ctx, s + text_icon);
        screens_root_switch(ctx, icon, 1, self);
        CornerIcon::timer.set(ctx, icon, 0.0f);
    }
}

// The full-screen text area, once the second file and the sound banks are complete.
GUEST_FUNCTION_EU(0x001A1C70, 0x110, func_001A1C70) {
    u32 s = arg<0>(ctx);
    if (ScriptedScene::files_ready.get(ctx, s) == 0) return ret(ctx, 0);
    text_rect(ctx, s, 0.0f, 0.0f, 512.0f, 256.0f);
    u32 o = ScriptedScene::scene_object.get(ctx, s);
    Frame f(ctx, 0x20);
    u32 copy = f.at(0x10);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, copy + k, ld<u32>(ctx, s + ScriptedScene::text_rect + k));  // no poll: four words
    vcall(ctx, o, obj_vtable, obj_slot_rect, self, copy, ScriptedScene::text_data.get(ctx, s));
    text_member_depth(ctx, o, self);
    vcall(ctx, o, obj_vtable, obj_slot_commit, self);
    st<u8>(ctx, s + text_latch, 0);
    st<u8>(ctx, s + text_direct, 1);
    call(ctx, func_001624B0, self, ld<u32>(ctx, call(ctx, func_00139590, self) + 8), 1u);
    ret(ctx, 1);
}

// 1 while the scene object's advance signal is up, and once more in the first call after it drops.
GUEST_FUNCTION_EU(0x001A16E0, 0x40, func_001A16E0) {
    u32 s = arg<0>(ctx);
    if (ld<u8>(ctx, ScriptedScene::scene_object.get(ctx, s) + obj_signal) & signal_advance) {
        st<u8>(ctx, s + text_latch, 1);
        return ret(ctx, 1);
    }
    if (ld<u8>(ctx, s + text_latch) != 0) {
        st<u8>(ctx, s + text_latch, 0);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

}  // namespace guest
