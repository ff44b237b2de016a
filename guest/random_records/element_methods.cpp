// The record elements' methods beyond the family's own code: the concrete classes' release
// methods, the per-frame updates of the model, placed-model and overlay elements, an element's
// transform from one channel of its AnimationSet, the two record attaches, and the fade element
// that an overlay element can show in place of its overlay visual.
#include "guest/random_records/random_records.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/scene_setup/scene_setup.h"

namespace guest {

namespace {
constexpr u32 methods_player_bytes = 152;

// The release of the base part shared by every class: +4 and +8 deleted, +0 cleared.
void methods_release_base(GuestContext* ctx, u32 e, u32 self) {
    delete_member(ctx, e + RecordElement::animation.offset, AnimationSet::vtable.offset, self);
    delete_member(ctx, e + RecordElement::cursor.offset, TrackCursor::vtable.offset, self);
    RecordElement::main.set(ctx, e, 0);
}

void methods_release_model(GuestContext* ctx, u32 e, u32 self) {
    methods_release_base(ctx, e, self);
    delete_member(ctx, e + RecordElement::linked.offset, RecordVisual::linked_vtable, self);
    delete_member(ctx, e + RecordElement::visual.offset, RecordVisual::model_vtable, self);
}

// Steps the cursor and the player; the player's still-playing byte, 0 without one.
u32 methods_advance(GuestContext* ctx, u32 e, u32 step, u32 self) {
    u32 cursor = RecordElement::cursor.get(ctx, e);
    if (cursor != 0) call(ctx, func_001B8B40, self, cursor, step);
    u32 player = RecordElement::linked.get(ctx, e);
    if (player == 0) return 0;
    return vcall(ctx, player, RecordVisual::linked_vtable, 16, self, 0u, ld_f(ctx, step)) & 0xFF;
}

// Writes the element's channel-1 transform into a node's local matrix and marks it dirty.
void methods_place(GuestContext* ctx, u32 e, u32 node, u32 self) {
    Frame f(ctx, 0x50);
    u32 m = f.at(0x10);
    call(ctx, func_0019B250, self, m, e, 1u);
    if (node == 0) return;  // no node to write
    for (u32 row = 0; row < 4; ++row) st128(ctx, node + 16 * row, ld128(ctx, m + 16 * row));  // no poll: four rows
    call(ctx, func_002A1E20, self, node);
}

u32 methods_update_model(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    u32 r = methods_advance(ctx, e, step, self);
    u32 v = RecordElement::visual.get(ctx, e);
    u32 cursor = RecordElement::cursor.get(ctx, e);
    if (cursor != 0) call(ctx, func_001B8750, self, cursor, v != 0 ? ld<u32>(ctx, v) : 0u);
    methods_place(ctx, e, v != 0 ? ld<u32>(ctx, v + 4) : 0u, self);
    return r;
}

// A new AnimationSet from an animation record at +4 of the element (0 when the heap refused it).
u32 methods_animation_set(GuestContext* ctx, u32 e, u32 record, u32 self) {
    u32 set = call(ctx, func_00100670, self, AnimationSet::size_of);
    if (set != 0) call(ctx, func_001559F0, self, set);
    RecordElement::animation.set(ctx, e, set);
    if (set != 0) call(ctx, func_00155540, self, set, record);
    return set;
}
}  // namespace

// ---- Releases ------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0019A7C0, 0xB0, func_0019A7C0) { methods_release_model(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x0019A870, 0xB0, func_0019A870) { methods_release_model(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x0019A920, 0x90, func_0019A920) {
    u32 e = arg<0>(ctx);
    methods_release_base(ctx, e, self);
    delete_member(ctx, e + RecordElement::animated_visual.offset, RecordVisual::animated_vtable, self);
}

GUEST_FUNCTION_EU(0x0019AFE0, 0xD0, func_0019AFE0) {
    u32 e = arg<0>(ctx);
    methods_release_base(ctx, e, self);
    delete_member(ctx, e + RecordElement::linked.offset, RecordVisual::linked_vtable, self);
    delete_member(ctx, e + RecordElement::visual.offset, RecordVisual::overlay_vtable, self);
    delete_member(ctx, e + RecordElement::fade.offset, ScreenFadeHolder::vtable.offset, self);
}

// ---- Updates --------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0019B180, 0xD0, func_0019B180) { ret(ctx, methods_update_model(ctx, self)); }
GUEST_FUNCTION_EU(0x0019B0B0, 0xD0, func_0019B0B0) { ret(ctx, methods_update_model(ctx, self)); }

GUEST_FUNCTION_EU(0x0019AC40, 0x150, func_0019AC40) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    u32 r = methods_advance(ctx, e, step, self);
    u32 v = RecordElement::visual.get(ctx, e), fade = RecordElement::fade.get(ctx, e);
    u32 cursor = RecordElement::cursor.get(ctx, e);
    if (cursor != 0) {
        u32 target = v != 0 ? ld<u32>(ctx, v) : fade != 0 ? ScreenFadeHolder::list.get(ctx, fade) : 0u;
        call(ctx, func_001B8750, self, cursor, target);
    }
    if (RecordElement::linked.get(ctx, e) != 0)
        methods_place(ctx, e, v != 0 ? ld<u32>(ctx, v + 4) : fade != 0 ? ScreenFadeHolder::stream.get(ctx, fade) : 0u, self);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x0019B250, 0x130, func_0019B250) {
    u32 out = arg<0>(ctx), e = arg<1>(ctx), i = arg<2>(ctx);
    u32 player = RecordElement::linked.get(ctx, e), set = RecordElement::animation.get(ctx, e);
    u32 n = set != 0 ? AnimationSet::entry_count.get(ctx, set) : 0;
    // Without a player, or without a channel to take, the transform is the identity.
    if (player == 0 || n == 0) {
        call(ctx, func_002AC130, self, out);
        return;
    }
    if (i >= n) i = n - 1;
    u32 channel = AnimationSet::entries.get(ctx, set) + 16 * i;
    f32 t = 0.0f;
    u32 playing = ld<u32>(ctx, player + 28), played = ld<u32>(ctx, player + 68);
    if (ld<u16>(ctx, playing + 16) != 0 && played != 0) t = AnimationSet::sample_time.get(ctx, played);
    call(ctx, func_002A18A0, self, out, channel, t);
}

// ---- Record attaches --------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0019A180, 0x70, func_0019A180) {
    u32 e = arg<0>(ctx), record = arg<1>(ctx);
    call(ctx, func_001400B0, self, record);
    methods_animation_set(ctx, e, record, self);
}

GUEST_FUNCTION_EU(0x0019B380, 0xB0, func_0019B380) {
    u32 e = arg<0>(ctx), record = arg<1>(ctx);
    u32 player = call(ctx, func_00100670, self, methods_player_bytes);
    if (player != 0) call(ctx, func_001553A0, self, player);
    RecordElement::linked.set(ctx, e, player);
    call(ctx, func_001400B0, self, record);
    u32 set = methods_animation_set(ctx, e, record, self);
    // A part the heap refused: nothing to start.
    if (player == 0 || set == 0) return;
    call(ctx, func_00154F40, self, player, set, 0u, 0.0f);
    vcall(ctx, player, RecordVisual::linked_vtable, 16, self, 0u, 0.0f);
}

// ---- The fade element ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0019AD90, 0x150, func_0019AD90) {
    u32 e = arg<0>(ctx);
    delete_member(ctx, e + RecordElement::visual.offset, RecordVisual::overlay_vtable, self);
    u32 f = call(ctx, func_00100670, self, ScreenFadeHolder::size);
    if (f != 0) screen_fade_holder_build(ctx, f, self);
    RecordElement::fade.set(ctx, e, f);
    RecordElement::main.set(ctx, e, f != 0 ? f + ScreenFadeHolder::list_part : 0u);
    if (f == 0) return;  // no fade element to set up
    call(ctx, func_00172D00, self, f);  // the holder itself: its init reads the part pointers at its +0 and +4
    Frame frame(ctx, 0x10);
    u32 colour = frame.at(0);
    st_f(ctx, colour, 1.0f);
    st_f(ctx, colour + 4, 1.0f);
    st_f(ctx, colour + 8, 1.0f);
    st_f(ctx, colour + 12, 0.0f);
    vcall(ctx, f, ScreenFadeHolder::vtable.offset, 40, self, colour);
    u32 g = ScreenFadeHolder::fade.get(ctx, RecordElement::fade.get(ctx, e));
    call(ctx, func_0014E7A0, self, g + ScreenFade::element, fsub(ld_f(ctx, fade_depth_base), 2.0f));
    vcall(ctx, g + ScreenFade::element, 8, 36, self);
}

GUEST_FUNCTION_EU(0x0019AF50, 0x90, func_0019AF50) {
    u32 p = arg<0>(ctx);
    st<u32>(ctx, p + 388, ScreenFade::vt_class);
    for (u32 v = 16; v <= 48; v += 16) {  // no poll: three colours
        st_f(ctx, p + v, 0.0f);
        st_f(ctx, p + v + 4, 0.0f);
        st_f(ctx, p + v + 8, 0.0f);
        st_f(ctx, p + v + 12, 1.0f);
    }
    call(ctx, func_0014CFE0, self, p + 64, 1u);
    for (u32 off = 368; off <= 380; off += 4) st<u32>(ctx, p + off, 0);  // no poll: four words
    st<u8>(ctx, p + 384, 0);
    ret(ctx, p);
}

}  // namespace guest
