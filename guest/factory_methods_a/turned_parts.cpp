// Factory classes of a part turned about one axis, a float forwarded to a part, four emitters
// set up alike, parts whose second matrix is written directly, and the timed drawable's step
// and attach.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Sets up, releases and drives factory objects whose parts sit at fixed byte offsets inside the
// object. A set-up hands the shared factory steps an offset, a kind and an id for each part, then
// turns, moves or scales some of them; the release that goes with it names the same offsets, so
// the two have to change together. The first part is at +384 and a common part takes 1408 bytes,
// which puts a second one at +1792. The step and the attach at the end share a timer at +352: the
// attach zeroes it and the step adds to it.
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product

namespace {

constexpr FactoryPartKind turned_cp = factory_common, turned_cpx = factory_common_ext;
constexpr f32 turned_y[3] = {0, 1, 0}, turned_z[3] = {0, 0, 1};

void turned_release_384(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
void turned_release_two(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
// The part at +384 with its id, then placed (a rotation, unless `p` is null).
void turned_setup_384(GuestContext* ctx, u8 id, const Placement* p, u32 ra) {
    // The object is read before factory_setup, because calls pass their own arguments through the
    // same context registers.
    u32 o = arg<0>(ctx);
    const FactorySetupPart parts[] = {{384, turned_cp, id}};
    factory_setup(ctx, o, parts, ra);
    if (p) placements_local(ctx, o + 384, *p, ra);
}
void turned_setup_turn(GuestContext* ctx, u8 id, PlacementKind kind, u32 gp_less, u32 ra) {
    // placements_r takes the guest address of the angle, not the angle. A number such as 31652 is
    // therefore a distance from $gp to a float, and changing it picks another float instead of
    // turning the part a little more.
    Placement p = placements_r(kind, factory_gp_less(gp_less));
    turned_setup_384(ctx, id, &p, ra);
}
// Parameter 16 forwards the float at $a2 to the part's slot +328; anything else reads nothing.
void turned_forward_16(GuestContext* ctx, u32 ra) {
    // The compare takes all 64 bits of $a1, so a value with 16 in its low half and anything in its
    // upper half does not match. The float is loaded inside the condition, so $a2 need not be a
    // valid address for other parameters.
    if (reg64(ctx, A1) == 16) vcall(ctx, arg<0>(ctx) + 384, factory_part_vtable, factory_slot_phase, ra, ld_f(ctx, arg<2>(ctx)));
}

// The first two are offsets from the object, the third is a byte offset into the drawable's method
// table.
constexpr u32 turned_timer = 352, turned_timed = 1792, turned_slot_show = 196;

}  // namespace

GUEST_FUNCTION2(0x001FA800, 0x38, 0x001FC640, 0x38, func_001FA800) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FA840, 0x70, 0x001FC680, 0x70, func_001FA840) { turned_setup_turn(ctx, 1, placement_ry, 31652, self); }
GUEST_FUNCTION2(0x001FA8B0, 0x3C, 0x001FC6F0, 0x3C, func_001FA8B0) { turned_forward_16(ctx, self); }
GUEST_FUNCTION2(0x001FA8F0, 0x38, 0x001FC730, 0x38, func_001FA8F0) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FA930, 0x3C, 0x001FC770, 0x3C, func_001FA930) { turned_setup_384(ctx, 11, nullptr, self); }
GUEST_FUNCTION2(0x001FA970, 0x38, 0x001FC7B0, 0x38, func_001FA970) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FA9B0, 0x3C, 0x001FC7F0, 0x3C, func_001FA9B0) { turned_setup_384(ctx, 10, nullptr, self); }
GUEST_FUNCTION2(0x001FA9F0, 0x3C, 0x001FC830, 0x3C, func_001FA9F0) { turned_forward_16(ctx, self); }
GUEST_FUNCTION2(0x001FAA30, 0x38, 0x001FC870, 0x38, func_001FAA30) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FAA70, 0x3C, 0x001FC8B0, 0x3C, func_001FAA70) { turned_setup_384(ctx, 9, nullptr, self); }
GUEST_FUNCTION2(0x001FAAB0, 0x48, 0x001FC8F0, 0x48, func_001FAAB0) { turned_release_two(ctx, self); }

GUEST_FUNCTION2(0x001FAB00, 0x148, 0x001FC940, 0x148, func_001FAB00) {
    u32 o = arg<0>(ctx);
    Placement down = placements_t(0, -0.5f, 0);
    turned_setup_384(ctx, 5, &down, self);
    // turned_setup_384 has already run factory_setup for this object, so the second part is added
    // alone with factory_part_setup.
    factory_part_setup(ctx, o, {1792, turned_cpx, 6}, self);
    // The three offsets lie 16 bytes apart, straight after the part's own matrix: that starts at
    // +1408 and 16 words of 4 bytes end it at +1472.
    factory_orient_const(ctx, o + 1792, 1504, 1472, 1488, turned_y, turned_z, self);
    placements_local(ctx, o + 1792, placements_r(placement_rx, factory_gp_less(31656)), self);
}

GUEST_FUNCTION2(0x001FAC50, 0x38, 0x001FCA90, 0x38, func_001FAC50) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FAC90, 0x70, 0x001FCAD0, 0x70, func_001FAC90) { turned_setup_turn(ctx, 1, placement_ry, 31660, self); }
GUEST_FUNCTION2(0x001FAD00, 0x38, 0x001FCB40, 0x38, func_001FAD00) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FAD40, 0x70, 0x001FCB80, 0x70, func_001FAD40) { turned_setup_turn(ctx, 4, placement_rz, 31664, self); }
GUEST_FUNCTION2(0x001FADB0, 0x38, 0x001FCBF0, 0x38, func_001FADB0) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FADF0, 0x70, 0x001FCC30, 0x70, func_001FADF0) { turned_setup_turn(ctx, 0, placement_rz, 31668, self); }

GUEST_FUNCTION2(0x001FAE60, 0x68, 0x001FCCA0, 0x68, func_001FAE60) {
    // The members lie 672 bytes apart: 352 + 672 = 1024, then 1696 and 2368.
    static constexpr u16 offsets[] = {352, 1024, 1696, 2368};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

// Every emitter is set up before any is listed.
GUEST_FUNCTION2(0x001FAED0, 0x130, 0x001FCD10, 0x130, func_001FAED0) {
    static constexpr u32 r[4] = {0, 232, 64, 256};
    static constexpr f32 red[4] = {1.0f, 0.0f, 0.0f, 1.0f}, v[3] = {4.0f, 40.0f, 1.0f};
    factory_four_emitters(ctx, arg<0>(ctx), r, red, v, self);
}

GUEST_FUNCTION2(0x001FB000, 0x48, 0x001FCE40, 0x48, func_001FB000) { turned_release_two(ctx, self); }

GUEST_FUNCTION2(0x001FB050, 0x104, 0x001FCE90, 0x104, func_001FB050) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, turned_cp, 4}};
    factory_setup(ctx, o, parts, self);
    // The second member is a drawable, not a part, so it has its own set-up call and keeps its
    // matrix at +416 instead of +1408. The scale of 3 is stored straight into that matrix, while
    // the part at +384 gets its scale through placements_local.
    factory_drawable_setup(ctx, o, 1792, 3, self);
    placements_local(ctx, o + 384, placements_s(2.0f, 4.0f, 2.0f), self);
    placements_store(ctx, o + 1792 + 416, placements_s(3.0f, 3.0f, 3.0f), self);
}

GUEST_FUNCTION2(0x001FB160, 0x38, 0x001FCFA0, 0x38, func_001FB160) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FB1A0, 0x3C, 0x001FCFE0, 0x3C, func_001FB1A0) { turned_setup_384(ctx, 0, nullptr, self); }
GUEST_FUNCTION2(0x001FB1E0, 0x38, 0x001FD020, 0x38, func_001FB1E0) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FB220, 0x3C, 0x001FD060, 0x3C, func_001FB220) { turned_setup_384(ctx, 12, nullptr, self); }
GUEST_FUNCTION2(0x001FB260, 0x38, 0x001FD0A0, 0x38, func_001FB260) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FB2A0, 0x3C, 0x001FD0E0, 0x3C, func_001FB2A0) { turned_setup_384(ctx, 8, nullptr, self); }
GUEST_FUNCTION2(0x001FB2E0, 0x38, 0x001FD120, 0x38, func_001FB2E0) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FB320, 0x3C, 0x001FD160, 0x3C, func_001FB320) { turned_setup_384(ctx, 5, nullptr, self); }
GUEST_FUNCTION2(0x001FB360, 0x48, 0x001FD1A0, 0x48, func_001FB360) { turned_release_two(ctx, self); }

// The extended part's own matrix: the turn about Y times the lift, written without a call.
GUEST_FUNCTION2(0x001FB3B0, 0x154, 0x001FD1F0, 0x154, func_001FB3B0) {
    u32 o = arg<0>(ctx);
    Placement up = placements_t(0, 0.5f, 0);
    turned_setup_384(ctx, 7, &up, self);
    factory_part_setup(ctx, o, {1792, turned_cpx, 9}, self);
    // Room for three matrices of 0x40 bytes each: the lift, the turn and their product.
    Frame f(ctx, 0xC0);
    u32 t = f.at(0), r = f.at(0x40), p = f.at(0x80);
    placements_store(ctx, t, placements_t(0, 0.5f, 0), self);
    placements_store(ctx, r, placements_r(placement_ry, factory_gp_less(31672)), self);
    // The destination comes first, then the turn and the lift. A turn about Y does not move a
    // point on the Y axis, so the part still ends up 0.5 higher, whatever the angle.
    call(ctx, func_002ABB90, self, p, r, t);
    // The product lives in the frame and has to be copied while f is in scope. It lands at 1792 +
    // 1408 = 3200 from the object, 16 words long.
    fma_copy_words(ctx, o + 1792 + 1408, p, 16);
}

GUEST_FUNCTION2(0x001FB510, 0x38, 0x001FD350, 0x38, func_001FB510) { turned_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FB550, 0x70, 0x001FD390, 0x70, func_001FB550) { turned_setup_turn(ctx, 6, placement_ry, 31676, self); }

// From 2.0 on, every step tells the drawable 0 again: nothing here resets the timer.
GUEST_FUNCTION2(0x001FB5C0, 0x68, 0x001FD400, 0x68, func_001FB5C0) {
    u32 o = arg<0>(ctx);
    // The step time is taken before the virtual call below, which may overwrite the argument
    // registers, and is still needed for stepping the parts.
    f32 dt = arg_f<0>(ctx);
    f32 timer = fadd(ld_f(ctx, o + turned_timer), dt);
    st_f(ctx, o + turned_timer, timer);
    // The timer is stored before the test, so the step that crosses the limit already tells the
    // drawable 0: 1.75 plus 0.5 gives 2.25 and fires at once. Exactly 2.0 fires too. The parts are
    // stepped afterwards in either case.
    if (!(timer < 2.0f)) vcall(ctx, o + turned_timed, factory_part_vtable, turned_slot_show, self, 0u);
    ret(ctx, factory_step_parts(ctx, o, dt, self));
}

GUEST_FUNCTION2(0x001FB630, 0x3C, 0x001FD470, 0x3C, func_001FB630) {
    // The arguments are captured first, since args.object is used again after factory_attach has
    // made its calls.
    AttachArgs args = factory_attach_args(ctx);
    factory_attach(ctx, args, self);
    // The timer goes back to 0 and the drawable is told 1, so each attach gives it a new run of
    // 2.0 before the step tells it 0.
    st_f(ctx, args.object + turned_timer, 0.0f);
    vcall(ctx, args.object + turned_timed, factory_part_vtable, turned_slot_show, self, 1u);
}

}  // namespace guest
