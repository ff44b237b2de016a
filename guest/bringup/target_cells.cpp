// The target cells of the cell draw pass: the TargetFrameSprite (a KeyframedFrameSprite) and the
// TargetQuad (a plain sprite element), each drawn inside its own render-target test state and
// scissor state; their constructors, destructors, draws, releases, set-ups and adjusting entries.
#include "guest/bringup/bringup.h"

namespace guest {

GUEST_DECLARE_EU(func_0015EE40);  // KeyframedFrameSprite release
GUEST_DECLARE_EU(func_00239FB0);  // TargetFrameSprite draw
GUEST_DECLARE_EU(func_0023A870);  // TargetQuad draw
GUEST_DECLARE_EU(func_0023A1A0);  // TargetFrameSprite release
GUEST_DECLARE_EU(func_0023AA60);  // TargetQuad release
GUEST_DECLARE_EU(func_0023AE40);  // empty method of the render-target part

namespace {
// The order matters: the leading entries pair up with the offsets in the functions below, and the
// last one goes to the root object.
constexpr u32 cells_sprite_vt[6] = {0x004D9F70, 0x004D9FA4, 0x004D9FCC, 0x004D9FE0, 0x004D9FF8, 0x004DA00C};  // +8 +208 +432 +456 +660 root
constexpr u32 cells_quad_vt[5] = {0x004DA030, 0x004DA064, 0x004DA078, 0x004DA090, 0x004DA0A4};  // +8 +400 +424 +628 root

void cells_sprite_vtables(GuestContext* ctx, u32 o) {
    static constexpr u32 at[5] = {8, 208, 432, 456, 660};
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, o + at[i], cells_sprite_vt[i]);  // no poll: five tables
    // The root is found through the pointer, not at a fixed offset, because an enclosing object
    // may have supplied it elsewhere.
    u32 root = Element2D::root.get(ctx, o);
    RootObject::vtable.set(ctx, root, cells_sprite_vt[5]);
    // The adjustment is the distance from the actual root to this cell's own place for one. With
    // the cell at 0x1000 and a root offset of 0x300, a root at 0x1300 gives 0 and one at 0x1400
    // gives -0x100. Entries that start from the root need it to find the cell again.
    RootObject::adjust.set(ctx, root, (s32)(o + k_frame_sprite_cell.root - root));
}
void cells_quad_vtables(GuestContext* ctx, u32 o) {
    // The last three offsets sit 32 bytes lower than their counterparts in the sprite cell.
    static constexpr u32 at[4] = {8, 400, 424, 628};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, o + at[i], cells_quad_vt[i]);  // no poll: four tables
    u32 root = Element2D::root.get(ctx, o);
    RootObject::vtable.set(ctx, root, cells_quad_vt[4]);
    RootObject::adjust.set(ctx, root, (s32)(o + k_quad_cell.root - root));
}
// The KeyframedFrameSprite level of a TargetFrameSprite.
void cells_keyframed_vtables(GuestContext* ctx, u32 o) {
    Element2D::vtable.set(ctx, o, KeyframedFrameSprite::vt_sprite);
    u32 root = Element2D::root.get(ctx, o);
    RootObject::vtable.set(ctx, root, KeyframedFrameSprite::vt_root);
    FrameTexturePair::vtable.set(ctx, o + KeyframedFrameSprite::pair, KeyframedFrameSprite::vt_pair);
    // At this level the adjustment is measured from the keyframed sprite's own root place, so it
    // has to be computed anew whenever the tables change level.
    RootObject::adjust.set(ctx, root, (s32)(o + KeyframedFrameSprite::own_root - root));
}
void cells_own_root(GuestContext* ctx, u32 o, u32 flag, const TargetCellLayout& l, u32 self) {
    // Only the low 16 bits of the flag count. With 0 the caller must have set the root pointer
    // already, since the table functions read it.
    if ((s16)flag == 0) return;
    Element2D::root.set(ctx, o, o + l.root);
    call(ctx, func_00141AA0, self, o + l.root);
}
// The parts of both cells below the element, as the destructors take them down.
void cells_destroy_states(GuestContext* ctx, u32 o, const TargetCellLayout& l, u32 self) {
    // The scissor was built after the target state and so goes first. The true below matches the
    // constructors, which both build the test variant.
    ScissorState::vtable.set(ctx, o + l.scissor, ScissorState::vt_state);
    call(ctx, func_00102360, self, o + l.scissor, 0x002B1500u, 48u, 2u);
    target_state_destroy(ctx, o + l.target_state, true, self);
}
void cells_release_root(GuestContext* ctx, u32 o, u32 flags, u32 self) {
    // Flags of 0 mean the root belongs to an enclosing object, which will end it itself.
    if (flags == 0) return;
    u32 root = Element2D::root.get(ctx, o);
    // The root gets its own table back before slot 12 is called, so the call no longer reaches the
    // cell that is being taken down.
    RootObject::vtable.set(ctx, root, RootObject::vt_root);
    vcall(ctx, root, 16, 12, self);
}
// The draw: begin of the render-target state and the scissor, the content, then their ends.
void cells_draw(GuestContext* ctx, const TargetCellLayout& l, GuestFunction content, u32 self) {
    u32 o = arg<0>(ctx), target = arg<1>(ctx);
    // The states nest around the content: target state, scissor, content, scissor end, target
    // state end. Swapping the ends would break the pairing, and content drawn outside the pairs
    // would use the wrong buffer settings or scissor.
    call(ctx, func_0023AF20, self, o + l.target_state, target);
    call(ctx, func_0023B030, self, o + l.scissor, target);
    call(ctx, content, self, o, target);
    call(ctx, func_0023B000, self, o + l.scissor, target);
    call(ctx, func_0023AE50, self, o + l.target_state, target);
}
u32 cells_from_root(GuestContext* ctx, u32 part, u32 offset) { return ta_from_part(ctx, part, 20, offset); }
}  // namespace

GUEST_FUNCTION_EU(0x0023A480, 0x240, func_0023A480) {
    u32 o = arg<0>(ctx);
    // The root must be in place before any base constructor runs, because every later step that
    // sets tables goes through the root pointer.
    cells_own_root(ctx, o, arg<1>(ctx), k_frame_sprite_cell, self);
    // The 0 tells the base constructor to leave the root alone, as it has been dealt with just
    // above.
    call(ctx, func_0014C680, self, o, 0u);
    u32 pair = o + KeyframedFrameSprite::pair;
    // The pair starts out empty and unflipped under its own table; cells_keyframed_vtables then
    // replaces that table with the sprite's.
    FrameTexturePair::vtable.set(ctx, pair, FrameTexturePair::vt_pair);
    FrameTexturePair::textures.set(ctx, pair, 0);
    FrameTexturePair::records.set(ctx, pair, 0);
    FrameTexturePair::flip.set(ctx, pair, 0);
    cells_keyframed_vtables(ctx, o);
    target_state_build(ctx, o + k_frame_sprite_cell.target_state, true, self);
    scissor_state_build(ctx, o + k_frame_sprite_cell.scissor, self);
    // The cell's tables come last because the base and state builders install their own; set any
    // earlier, they would be overwritten.
    cells_sprite_vtables(ctx, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0023AC60, 0x1E0, func_0023AC60) {
    u32 o = arg<0>(ctx);
    cells_own_root(ctx, o, arg<1>(ctx), k_quad_cell, self);
    // Same order as the sprite cell, but with one element constructor and no texture pair or
    // keyframed level in between.
    call(ctx, func_0014BAD0, self, o, 0u);
    target_state_build(ctx, o + k_quad_cell.target_state, true, self);
    scissor_state_build(ctx, o + k_quad_cell.scissor, self);
    cells_quad_vtables(ctx, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0023A240, 0x240, func_0023A240) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // The cell's tables are restored first so that slot 24 runs at this level, while the states
    // and textures still exist.
    cells_sprite_vtables(ctx, o);
    vcall(ctx, o, 8, 24, self);
    cells_destroy_states(ctx, o, k_frame_sprite_cell, self);
    // With the states gone the object drops to the keyframed level before that level's own parts
    // are ended.
    cells_keyframed_vtables(ctx, o);
    call(ctx, func_0014C350, self, o);
    FrameTexturePair::vtable.set(ctx, o + KeyframedFrameSprite::pair, FrameTexturePair::vt_pair);
    // The pair is ended through its plain table, set on the line above, so the call does not lead
    // back into the sprite.
    vcall(ctx, o + KeyframedFrameSprite::pair, 12, 16, self);
    call(ctx, func_0014C530, self, o, 0u);
    // The root outlives every other part because the steps above still reach it; the memory is
    // freed only after it.
    cells_release_root(ctx, o, flags, self);
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0023AAA0, 0x1C0, func_0023AAA0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    cells_quad_vtables(ctx, o);
    // Slot 24 again runs before the states go; from there the quad passes straight to its element
    // destructor.
    vcall(ctx, o, 8, 24, self);
    cells_destroy_states(ctx, o, k_quad_cell, self);
    call(ctx, func_0014B980, self, o, 0u);
    cells_release_root(ctx, o, flags, self);
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

// Both draws share cells_draw and differ only in the layout and in the function that draws the
// content.
GUEST_FUNCTION_EU(0x00239FB0, 0x1F0, func_00239FB0) { cells_draw(ctx, k_frame_sprite_cell, func_0015E3D0, self); }
GUEST_FUNCTION_EU(0x0023A870, 0x1F0, func_0023A870) { cells_draw(ctx, k_quad_cell, func_0014B360, self); }

// The TargetFrameSprite's release is the KeyframedFrameSprite's.
GUEST_FUNCTION_EU(0x0023A1A0, 0x50, func_0023A1A0) { jump(ctx, func_0015EE40); }

GUEST_FUNCTION_EU(0x0023A1F0, 0x50, func_0023A1F0) {
    u32 o = arg<0>(ctx);
    // The texture set-up gets the back buffer's current format, and the pair's flip, 0 since
    // construction, is switched on afterwards.
    call(ctx, func_0015E550, self, o, FrameBufferImage::psm.get(ctx, ta_back_buffer(ctx)));
    FrameTexturePair::flip.set(ctx, o + KeyframedFrameSprite::pair, 1);
}

// A jump hands the arguments on unchanged, so these two act exactly as the element functions they
// lead to.
GUEST_FUNCTION_EU(0x0023AA60, 0x20, func_0023AA60) { jump(ctx, func_0014B7D0); }
GUEST_FUNCTION_EU(0x0023AA80, 0x20, func_0023AA80) { jump(ctx, func_0014B840); }

// Entries called with the root's address. A fixed offset would not do here, since the root may lie
// outside the cell, so the stored adjustment is used.
GUEST_FUNCTION_EU(0x0023B8C0, 0x10, func_0023B8C0) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_quad_cell.root), func_0014B180); }
GUEST_FUNCTION_EU(0x0023B8D0, 0x10, func_0023B8D0) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_quad_cell.root), func_0014B1E0); }
GUEST_FUNCTION_EU(0x0023B8E0, 0x10, func_0023B8E0) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_quad_cell.root), func_0023AA60); }
GUEST_FUNCTION_EU(0x0023B8F0, 0x10, func_0023B8F0) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_quad_cell.root), func_0023AAA0); }
// Entries called with the address of a part inside the quad cell. Such parts sit at fixed offsets,
// so a subtraction recovers the cell; the draw and the destructor can each be reached from several
// parts.
GUEST_FUNCTION_EU(0x0023B900, 0x10, func_0023B900) { ta_enter(ctx, arg<0>(ctx) - k_quad_cell.test_packet, func_0023A870); }
GUEST_FUNCTION_EU(0x0023B910, 0x10, func_0023B910) { ta_enter(ctx, arg<0>(ctx) - k_quad_cell.test_packet, func_0023AAA0); }
GUEST_FUNCTION_EU(0x0023B920, 0x10, func_0023B920) { ta_enter(ctx, arg<0>(ctx) - k_quad_cell.target_state, func_0023AAA0); }
GUEST_FUNCTION_EU(0x0023B930, 0x10, func_0023B930) { ta_enter(ctx, arg<0>(ctx) - k_quad_cell.target_state, func_0023A870); }
GUEST_FUNCTION_EU(0x0023B940, 0x10, func_0023B940) { ta_enter(ctx, arg<0>(ctx) - k_quad_cell.scissor, func_0023A870); }
// The same root entries for the sprite cell, with its own root offset.
GUEST_FUNCTION_EU(0x0023B950, 0x10, func_0023B950) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_frame_sprite_cell.root), func_0014BBB0); }
GUEST_FUNCTION_EU(0x0023B960, 0x10, func_0023B960) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_frame_sprite_cell.root), func_0014BC10); }
GUEST_FUNCTION_EU(0x0023B970, 0x10, func_0023B970) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_frame_sprite_cell.root), func_0023A1A0); }
GUEST_FUNCTION_EU(0x0023B980, 0x10, func_0023B980) { ta_enter(ctx, cells_from_root(ctx, arg<0>(ctx), k_frame_sprite_cell.root), func_0023A240); }
// The texture pair is a further part from which the sprite cell is entered, for release and
// destruction; the quad cell has none.
GUEST_FUNCTION_EU(0x0023B990, 0x10, func_0023B990) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0023A1A0); }
GUEST_FUNCTION_EU(0x0023B9A0, 0x10, func_0023B9A0) { ta_enter(ctx, arg<0>(ctx) - KeyframedFrameSprite::pair, func_0023A240); }
GUEST_FUNCTION_EU(0x0023B9B0, 0x10, func_0023B9B0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.test_packet, func_00239FB0); }
GUEST_FUNCTION_EU(0x0023B9C0, 0x10, func_0023B9C0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.test_packet, func_0023A240); }
GUEST_FUNCTION_EU(0x0023B9D0, 0x10, func_0023B9D0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.target_state, func_0023A240); }
GUEST_FUNCTION_EU(0x0023B9E0, 0x10, func_0023B9E0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.target_state, func_00239FB0); }
GUEST_FUNCTION_EU(0x0023B9F0, 0x10, func_0023B9F0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.scissor, func_00239FB0); }
GUEST_FUNCTION_EU(0x0023B8A0, 0x10, func_0023B8A0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.target_state, func_0023AE40); }
GUEST_FUNCTION_EU(0x0023B8B0, 0x10, func_0023B8B0) { ta_enter(ctx, arg<0>(ctx) - k_frame_sprite_cell.target_state, func_0023A6C0); }

}  // namespace guest
