// ScreenEffect: a FrameSprite drawn over the scene with its own test state: alpha fades that can
// bounce between 0 and a peak, a texel inset from the screen edges, a flash of the other frame
// buffer drawn four times, a depth that follows a node, and the attach and detach of its parts.
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE_EU(func_0015D850);  // fade step
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);  // element-list draw request
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);  // element-list draw-entry reset
GUEST_DECLARE2(func_001536F0, 0x001536F0, 0x00154240);  // element-list per-frame step

namespace {
// These two are guest addresses; the floats behind them are loaded at the moment of use.
constexpr u32 effect_flash_inset = 0x004FF83C;
constexpr u32 effect_behind_depth = 0x004FF838;
constexpr u32 effect_flip = FrameSprite::pair + 8;  // the sprite's pair flip byte

u32 effect_element(GuestContext* ctx, u32 e) { return ScreenEffect::element.get(ctx, e); }
// Calls slot 36 of the element's own table. The methods here do this after writing the colour, the
// edges or the depth, so that the element takes the new values up.
void effect_changed(GuestContext* ctx, u32 element, u32 self) { vcall(ctx, element, 8, 36, self); }
void effect_alpha(GuestContext* ctx, u32 element, f32 alpha, u32 self) {
    call(ctx, func_00162CD0, self, element + TexturedElement::colour, alpha);
}
// The inset counts from all four edges: with 640 and 448 read from the screen words and an inset
// of 8, the element spans 8 to 632 across and 8 to 440 down.
void effect_texels(GuestContext* ctx, u32 element, f32 inset) {
    TexturedElement::left.set(ctx, element, inset);
    TexturedElement::top.set(ctx, element, inset);
    TexturedElement::right.set(ctx, element, fsub(cvt_s_w(ta_screen(ctx, 56)), inset));
    TexturedElement::bottom.set(ctx, element, fsub(cvt_s_w(ta_screen(ctx, 60)), inset));
}
// A zero parent stands for the system's root node. Attach and detach both resolve it here, so
// passing 0 to both reaches the same parent.
u32 effect_parent(GuestContext* ctx, u32 parent, u32 self) {
    return parent != 0 ? parent : SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
}
}  // namespace

GUEST_FUNCTION_EU(0x0015D650, 0x30, func_0015D650) {
    u32 out = arg<0>(ctx);
    ta_copy_qword(ctx, out, effect_element(ctx, arg<1>(ctx)) + TexturedElement::colour);
    ret(ctx, out);
}

GUEST_FUNCTION_EU(0x0015D680, 0x40, func_0015D680) {
    u32 element = effect_element(ctx, arg<0>(ctx));
    ta_copy_qword(ctx, element + TexturedElement::colour, arg<1>(ctx));
    effect_changed(ctx, element, self);
}

// Starts a fade from step and turn count, both passed by address. Fading up begins at alpha 0,
// fading down at fade_peak, which must be set beforehand. A turn count of 0 starts no fade, since
// func_0015DB30 then skips the step; a negative one runs to the first end point and holds there.
GUEST_FUNCTION_EU(0x0015D950, 0x70, func_0015D950) {
    u32 e = arg<0>(ctx), up = arg<3>(ctx) & 0xFF;
    ScreenEffect::fade_turns.set(ctx, e, (s16)ld<u32>(ctx, arg<2>(ctx)));
    ScreenEffect::fade_step.set(ctx, e, ld_f(ctx, arg<1>(ctx)));
    ScreenEffect::fade_up.set(ctx, e, (u8)up);
    ScreenEffect::draw_count.set(ctx, e, 1);
    u32 element = effect_element(ctx, e);
    effect_alpha(ctx, element, up == 0 ? ScreenEffect::fade_peak.get(ctx, e) : 0.0f, self);
    effect_changed(ctx, element, self);
}

// One fade step: at an end point the direction turns while turns remain; the step that uses the
// last turn ends the fade through the RootObject without writing its alpha.
GUEST_FUNCTION_EU(0x0015D850, 0x100, func_0015D850) {
    u32 e = arg<0>(ctx);
    u32 element = effect_element(ctx, e);
    f32 a = ColourRGBA::alpha.get(ctx, element + TexturedElement::colour), peak = ScreenEffect::fade_peak.get(ctx, e), step = ScreenEffect::fade_step.get(ctx, e);
    bool end;
    f32 n;
    if (ScreenEffect::fade_up.get(ctx, e) == 0) {
        n = fsub(a, step);
        end = n <= 0.0f;
        if (end) n = 0.0f;
    } else {
        n = fadd(a, step);
        // Reaching the peak exactly counts as the end too. With peak 0.8, alpha 0.7 and step 0.2
        // the sum 0.9 is cut back to 0.8.
        end = !(peak > n);
        if (end) n = peak;
    }
    s16 turns = ScreenEffect::fade_turns.get(ctx, e);
    // Traced with peak 1.0, step 0.5 and two turns, upward from 0: alpha 0.5, then 1.0 with one
    // turn left and the direction reversed, then 0.5. The fourth step reaches 0, uses the last
    // turn and ends the fade, leaving the stored alpha at 0.5.
    if (end && turns > 0) {
        ScreenEffect::fade_up.set(ctx, e, ScreenEffect::fade_up.get(ctx, e) == 0 ? 1 : 0);
        ScreenEffect::fade_turns.set(ctx, e, --turns);
    }
    if (turns == 0) {
        vcall(ctx, effect_list_root(ctx, e), 16, 28, self, 1u);
    } else {
        effect_alpha(ctx, element, n, self);
        effect_changed(ctx, element, self);
    }
}

// Sets the effect up for a plain single draw with the caller's inset and the flip byte at 0. It
// undoes what func_0015DA60 sets: four draws, flip 1 and layer 1.
GUEST_FUNCTION_EU(0x0015D9C0, 0xA0, func_0015D9C0) {
    u32 e = arg<0>(ctx);
    ScreenEffect::draw_count.set(ctx, e, 1);
    u32 element = effect_element(ctx, e);
    effect_texels(ctx, element, ld_f(ctx, arg<1>(ctx)));
    effect_changed(ctx, element, self);
    effect_changed(ctx, element, self);
    st<u8>(ctx, element + effect_flip, 0);
    // func_0015DD30 reads this word when it picks the draw list, so it has to be set before the
    // attach: 0 leads to list 1, and the flash's 1 to list 2.
    RootObject::entry_flag.set(ctx, effect_list_root(ctx, e), 0);
}

GUEST_FUNCTION_EU(0x0015DA60, 0xD0, func_0015DA60) {
    u32 e = arg<0>(ctx);
    call(ctx, func_001419B0, self, effect_list_root(ctx, e));
    ScreenEffect::draw_count.set(ctx, e, 4);
    u32 element = effect_element(ctx, e);
    effect_texels(ctx, element, ld_f(ctx, effect_flash_inset));
    effect_changed(ctx, element, self);
    Frame f(ctx, 0x10);
    ta_set_vec(ctx, f.at(0), 1.0f, 1.0f, 1.0f, 0.9f);
    // The white with alpha 0.9 goes through slot 28 of the effect's own table and not straight
    // into the element, so the table in force decides how it is applied.
    vcall(ctx, e, 80, 28, self, f.at(0));
    st<u8>(ctx, element + effect_flip, 1);
    RootObject::entry_flag.set(ctx, effect_list_root(ctx, e), 1);
}

// Per frame: the fade, then (unless suspended) the followed depth, the test state and the
// element as many times as draw_count says.
GUEST_FUNCTION_EU(0x0015DB30, 0x130, func_0015DB30) {
    u32 e = arg<0>(ctx), list = arg<1>(ctx), view = arg<2>(ctx);
    // The fade runs before the hidden test, so it goes on while the effect is hidden, and a fade
    // that ends in this frame can already affect the test below.
    if (ScreenEffect::fade_turns.get(ctx, e) != 0) call(ctx, func_0015D850, self, e);
    if (RootObject::hidden.get(ctx, effect_list_root(ctx, e)) != 0) return;
    u32 element = effect_element(ctx, e);
    if (ScreenEffect::follow.get(ctx, e) != 0) {
        Frame f(ctx, 0x10);
        call(ctx, func_002ACE80, self, f.at(0), ScreenEffect::node_part.get(ctx, e) + Node::world_position, view);
        f32 z = Vector4::z.get(ctx, f.at(0));
        // A negative z means the node lies behind the view; the fixed depth from
        // effect_behind_depth takes its place before it reaches the element.
        if (z < 0.0f) z = ld_f(ctx, effect_behind_depth);
        call(ctx, func_0014E7A0, self, element, z);
        effect_changed(ctx, element, self);
    }
    // The test state goes into the list ahead of the element, so that it is in force for the draws
    // that follow.
    vcall(ctx, e + ScreenEffect::test_state, 8, 16, self, list);
    // The count is 1 after a fade start or func_0015D9C0 and 4 after the flash; 0 would draw
    // nothing.
    for (u32 i = 0; i < ScreenEffect::draw_count.get(ctx, e); ++i) {
        poll(ctx);
        vcall(ctx, element, 8, 16, self, list);
    }
}

// Attach: under the default parent node, and on the parent's draw list of the layer word.
GUEST_FUNCTION_EU(0x0015DD30, 0x170, func_0015DD30) {
    u32 e = arg<0>(ctx), owner = arg<1>(ctx);
    u32 root = effect_list_root(ctx, e);
    // A result of 1 means the effect is attached already; going on would enter its node in the
    // parent's list twice. func_0015DC60 makes the opposite test.
    if (call(ctx, func_001419B0, self, root) == 1) return;
    u32 parent = effect_parent(ctx, owner, self), node = ScreenEffect::node_part.get(ctx, e);
    call(ctx, func_00240980, self, default_parent_node, node);
    static constexpr s32 lists[3] = {1, 2, 0};
    u32 layer = RootObject::entry_flag.get(ctx, root);
    // Layers 0, 1 and 2 map to lists 1, 2 and 0. A larger value puts the node on no draw list, yet
    // the rest of the attach still takes place.
    if (layer < 3) {
        u32 entry_of = call(ctx, func_002AAE30, self, ld<u32>(ctx, parent + 208), (u32)lists[layer]);
        u32 array = ld<u32>(ctx, entry_of);
        // The current count serves as the insert position, which appends the node behind those
        // already in the list.
        call(ctx, func_002AB090, self, array, node, (u32)PointerArray::count.get(ctx, array));
    }
    call(ctx, func_00152AF0, self, ScreenEffect::list_part.get(ctx, e), parent, 0u);
    u32 element_root = Element2D::root.get(ctx, effect_element(ctx, e));
    RootObject::hidden.set(ctx, element_root, 0);
    RootObject::state.set(ctx, element_root, 1);
}

// Undoes func_0015DD30 and must be given the same owner, because the node is taken out of that
// parent. An effect that is not attached is left alone.
GUEST_FUNCTION_EU(0x0015DC60, 0xD0, func_0015DC60) {
    u32 e = arg<0>(ctx), owner = arg<1>(ctx);
    if (call(ctx, func_001419B0, self, effect_list_root(ctx, e)) != 1) return;
    u32 parent = effect_parent(ctx, owner, self), node = ScreenEffect::node_part.get(ctx, e);
    call(ctx, func_002A3210, self, parent, node);
    call(ctx, func_00240930, self, default_parent_node, node);
    call(ctx, func_00152AA0, self, ScreenEffect::list_part.get(ctx, e), parent);
    u32 element_root = Element2D::root.get(ctx, effect_element(ctx, e));
    // The element's root is tested separately from the effect's; state 2 and the frame stamp are
    // written just when it is still active itself.
    if (call(ctx, func_001419B0, self, element_root) == 1) {
        RootObject::state.set(ctx, element_root, 2);
        RootObject::stamp.set(ctx, element_root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
}

// Takes down the parts: the element is deleted and its field cleared, then the node and list parts
// are handled. Fade, draw and attach work on the element, so this comes after the last of them.
GUEST_FUNCTION_EU(0x0015DEA0, 0x60, func_0015DEA0) {
    u32 e = arg<0>(ctx);
    ta_delete(ctx, effect_element(ctx, e), 8, self);
    ScreenEffect::element.set(ctx, e, 0);
    call(ctx, func_00240890, self, ScreenEffect::node_part.get(ctx, e), 0u);
    call(ctx, func_001536F0, self, ScreenEffect::list_part.get(ctx, e));
}

// Destructor: the class's tables and delta words in every part, its own release slot and test
// state; with flags its node, element-list and RootObject parts too.
GUEST_FUNCTION_EU(0x0015D6C0, 0x190, func_0015D6C0) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e == 0) {
        ret(ctx, 0);
        return;
    }
    // The part addresses are fetched up front, since the release slot and the part destructors run
    // before their last use.
    u32 list = ScreenEffect::list_part.get(ctx, e), node = ScreenEffect::node_part.get(ctx, e), root = ElementList::root.get(ctx, list);
    ScreenEffect::vtable.set(ctx, e, ScreenEffect::vt_effect);
    RootObject::vtable.set(ctx, root, ScreenEffect::vt_root);
    ElementList::vtable.set(ctx, list, ScreenEffect::vt_list);
    Node::vtable.set(ctx, node, ScreenEffect::vt_node);
    // A delta is the part's built-in place minus its real one. With the effect at 0x1000 and its
    // root at 0x1054, offset 84, it is 0; with the root at 0x2000 it is -0xFAC. The list and node
    // words follow the same rule with offsets 112 and 400.
    RootObject::adjust.set(ctx, root, (s32)(e + ScreenEffect::own_root - root));
    st<s32>(ctx, list + ScreenEffect::list_delta, (s32)(e + ScreenEffect::own_list - list));
    st<s32>(ctx, node + ScreenEffect::node_delta, (s32)(e + ScreenEffect::own_node - node));
    // The class's tables and deltas must be in place before this virtual call, which needs the
    // parts still intact.
    vcall(ctx, e, 80, 12, self);
    call(ctx, func_002B13D0, self, e + ScreenEffect::test_state, (u32)-1);
    // With flags 0 the node, list and root are left standing for the caller to destroy, as when
    // the effect is part of a larger object.
    if (flags != 0) {
        call(ctx, func_002A2540, self, node, 0u);
        // The list and its root get the element list's tables back before the list's slot 12 runs,
        // and the root drops to its plain table just before its own.
        ElementList::vtable.set(ctx, list, ElementList::vt_list);
        RootObject::vtable.set(ctx, root, ElementList::vt_list_root);
        vcall(ctx, list, 276, 12, self);
        call(ctx, func_002A5950, self, list + 32, (u32)-1);
        call(ctx, func_002AB240, self, list + 4, 0u);
        RootObject::vtable.set(ctx, root, RootObject::vt_root);
        vcall(ctx, root, 16, 12, self);
    }
    ta_free_by_flags(ctx, e, flags, self);
    ret(ctx, e);
}

}  // namespace guest
