// The LightSet: the light block uploaded to VU1 with up to three directional lights, one ambient
// colour and two point lights, reset and refilled from its entries; the node attachment setter,
// the EngineCallback record and the engine's two IOP start-up steps.
#include "guest/engine/engine.h"
#include "guest/engine/light_set.h"

namespace guest {

// Builds light data in guest memory in the layout that LightSet's offsets describe. The
// constructor ends by running the reset, which zeroes the counters; each fill operation then uses
// its own counter or flag as the next free place, so a refill has to start with the reset. The
// rest is separate from the lights: a setter that keeps a node's attachment and flag in step, a
// record that forwards to its target's virtual method, and two start-up steps that each leave a
// 4-byte marker object in a global.
GUEST_DECLARE_EU(func_0029FA00);  // LightBlock initialiser
GUEST_DECLARE_EU(func_002A5880);
GUEST_DECLARE(func_001120C0);     // SIF remote-call initialisation
GUEST_DECLARE(sceSifInitIopHeap, 0x00116868);
GUEST_DECLARE(func_001177B8);     // IOP module load

namespace {
constexpr u32 vt_light_set = 0x004DA928;

}  // namespace

GUEST_FUNCTION2(0x002A59A0, 0x40, 0x002A88F0, 0x40, func_002A59A0) {
    u32 o = arg<0>(ctx);
    LightSet::vtable.set(ctx, o, eu_data(ctx, vt_light_set, "light set constructor: its vtable"));
    call(ctx, func_0029FA00, self, o);
    LightSet::entries.set(ctx, o, 0);
    call(ctx, func_002A5880, self, o);
    ret(ctx, o);
}

// A null object is passed over and returned as it came; the memory is released only when
// engine_frees accepts the flag.
GUEST_FUNCTION_EU(0x002A5950, 0x50, func_002A5950) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        LightSet::vtable.set(ctx, o, vt_light_set);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A5880, 0xD0, func_002A5880) {
    u32 o = arg<0>(ctx);
    LightSet::points.set(ctx, o, 0);
    LightSet::directionals.set(ctx, o, 0);
    LightSet::has_ambient.set(ctx, o, 0);
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, o + LightSet::directions + 16 * i, {{0, 0, 0, 0}});  // no poll: four rows
    Frame f(ctx, 0x10);
    st_vec(ctx, f.at(0), {{0, 0, 0, 1.0f}});
    // Column 3 becomes (0, 0, 0, 1), leaving columns 0 to 2 for the directional lights.
    call(ctx, func_002AC100, self, o + LightSet::directions, f.at(0), 3);
    for (u32 i = 0; i < 3; ++i) st_vec(ctx, o + LightSet::colours + 16 * i, {{0, 0, 0, 0}});  // no poll: three rows
    st_vec(ctx, o + LightSet::ambient, {{0, 0, 0, 1.0f}});
    // Four vectors from +128 reach +191, so this clears both point positions and, from +160, both
    // point colours.
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, o + LightSet::point_positions + 16 * i, {{0, 0, 0, 0}});  // no poll: four vectors
}

// The fill operations: each kind has its places and ignores a light once they are full.
GUEST_FUNCTION_EU(0x002A5850, 0x30, func_002A5850) {
    u32 o = arg<0>(ctx);
    if (LightSet::has_ambient.get(ctx, o) != 0) return;
    LightSet::has_ambient.set(ctx, o, 1);
    st_vec(ctx, o + LightSet::ambient, ld_vec(ctx, arg<1>(ctx)));
}

// Each light takes a column, not a row: with row vectors, v x M then yields in out[k] the dot
// product with light k. Light 1 puts its direction at +4, +20 and +36 and its colour at +80.
GUEST_FUNCTION_EU(0x002A57C0, 0x90, func_002A57C0) {
    u32 o = arg<0>(ctx), e = arg<1>(ctx);
    u32 k = LightSet::directionals.get(ctx, o);
    // A fourth light would overwrite column 3, and its colour, at 64 + 48 = 112, would land on the
    // ambient colour.
    if (k >= 3) return;
    Frame f(ctx, 0x10);
    // Flipping the sign bit negates the entry's vector without any float arithmetic.
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, f.at(4 * i), ld<u32>(ctx, e + 48 + 4 * i) ^ 0x80000000u);  // no poll: three words
    st<u32>(ctx, f.at(12), 0);
    call(ctx, func_002AC100, self, o + LightSet::directions, f.at(0), k);
    k = LightSet::directionals.get(ctx, o);
    st_vec(ctx, o + LightSet::colours + 16 * k, ld_vec(ctx, e));
    LightSet::directionals.set(ctx, o, (u8)(k + 1));
}

GUEST_FUNCTION_EU(0x002A5740, 0x80, func_002A5740) {
    u32 o = arg<0>(ctx), e = arg<1>(ctx);
    u32 k = LightSet::points.get(ctx, o);
    // A third position, at 128 + 32 = 160, would overwrite the first point's colour.
    if (k >= 2) return;
    st_vec(ctx, o + LightSet::point_positions + 16 * k, ld_vec(ctx, e + 48));
    Frame f(ctx, 0x10);
    call(ctx, func_002ACD50, self, f.at(0), e, ld_f(ctx, e + 64));
    k = LightSet::points.get(ctx, o);
    st_vec(ctx, o + LightSet::point_colours + 16 * k, ld_vec(ctx, f.at(0)));
    LightSet::points.set(ctx, o, (u8)(k + 1));
    // The count is kept twice: the byte picks the next place here, and this word mirrors it.
    LightSet::point_count.set(ctx, o, k + 1);
}

// ---- Node attachment and the EngineCallback -------------------------------------------------------
GUEST_FUNCTION2(0x002A35D0, 0x30, 0x002A6520, 0x30, func_002A35D0) {
    u32 node = arg<0>(ctx), attachment = arg<1>(ctx);
    st<u32>(ctx, node + 236, attachment);
    u32 flags = Node::flags.get(ctx, node);
    // The mask clears only bit 0x40, flag_attached, so the flag always tells whether +236 is
    // non-zero.
    Node::flags.set(ctx, node, attachment != 0 ? flags | Node::flag_attached : flags & 0xFFFFFFBFu);
}

GUEST_FUNCTION_EU(0x002A5000, 0x70, func_002A5000) {
    u32 r = arg<0>(ctx), argument = arg<1>(ctx), target = arg<2>(ctx), level = arg<3>(ctx);
    // The base initialiser runs first, so that the fields and vtable stored below are the ones
    // that stay.
    call(ctx, func_002AC240, self, r);
    EngineMessage::level.set(ctx, r, level & 0xFFFF);
    EngineMessage::target.set(ctx, r, target);
    EngineMessage::argument.set(ctx, r, argument);
    EngineMessage::vtable.set(ctx, r, 0x004DA870);
    EngineMessage::next.set(ctx, r, 0);
    ret(ctx, r);
}

// Calls the method at +16 of the target's vtable, whose pointer is the target's first word, and
// returns 1 whatever that method does.
GUEST_FUNCTION_EU(0x002A4F60, 0x30, func_002A4F60) {
    u32 target = EngineMessage::target.get(ctx, arg<0>(ctx));
    vcall(ctx, target, 0, 16, self);
    ret(ctx, 1);
}

// ---- IOP start-up ------------------------------------------------------------------------------------
namespace {
// If the allocation fails, the global receives 0 and no vtable is written.
void light_set_marker(GuestContext* ctx, u32 vtable, u32 global, u32 self) {
    u32 o = call(ctx, func_00100670, self, 4u);
    if (o != 0) st<u32>(ctx, o, vtable);
    st<u32>(ctx, global, o);
}
void light_set_marker_destroy(GuestContext* ctx, u32 vtable, u32 self) {
    u32 o = arg<0>(ctx), flag = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o, vtable);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A59E0, 0x40, func_002A59E0) {
    // The IOP heap calls go over SIF remote calls, so these are initialised first.
    call(ctx, func_001120C0, self, 0u);
    call(ctx, sceSifInitIopHeap, self);
    light_set_marker(ctx, 0x004DA938, 0x005001FC, self);
}

GUEST_FUNCTION_EU(0x002A5A70, 0x50, func_002A5A70) {
    call(ctx, func_001177B8, self, 0x004B26F0u, 0u, 0u);
    light_set_marker(ctx, 0x004DA948, 0x00500200, self);
}

GUEST_FUNCTION_EU(0x002A5A20, 0x50, func_002A5A20) { light_set_marker_destroy(ctx, 0x004DA938, self); }
GUEST_FUNCTION_EU(0x002A5AC0, 0x50, func_002A5AC0) { light_set_marker_destroy(ctx, 0x004DA948, self); }

}  // namespace guest
