// Constructors of the drawable and node part classes and of the render-state group member that
// the factory classes embed: the lowest level by its constructor or in the body, then each level's
// tables and fields over the one below.
#include "guest/common_object_core/object_protocol.h"
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B7B40, 0x002B7B40, 0x002BAA90);  // RenderNode constructor
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // engine member constructor
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // ColourMember constructor
GUEST_DECLARE_EU(func_001E9FD0);  // leaf node constructor
GUEST_DECLARE_EU(func_0029F940);  // transform record constructor
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // particle element constructor
GUEST_DECLARE_EU(func_002A7760);  // GS register packet constructor
GUEST_DECLARE_EU(func_002B0E70);  // FRAME state packet constructor

// A level's five words on the DrawableBase layout (+8, +104, +160, +320, +496) or the NodeDrawable
// layout (fifth at +336): W, W + 0x14, W + 0x28, W + 0x68 and W + 0x88 or W + 0x80.
void part_classes_drawable_words(GuestContext* ctx, u32 p, DataAddr table) {
    const u32 w = table;
    st<u32>(ctx, p + 8, w);
    st<u32>(ctx, p + 104, w + 0x14);
    st<u32>(ctx, p + 160, w + 0x28);
    st<u32>(ctx, p + 320, w + 0x68);
    st<u32>(ctx, p + 496, w + 0x88);
}
void part_classes_node_words(GuestContext* ctx, u32 p, DataAddr table) {
    const u32 w = table;
    st<u32>(ctx, p + 8, w);
    st<u32>(ctx, p + 104, w + 0x14);
    st<u32>(ctx, p + 160, w + 0x28);
    st<u32>(ctx, p + 320, w + 0x68);
    st<u32>(ctx, p + 336, w + 0x80);
}
namespace {
void part_classes_tail_words(GuestContext* ctx, u32 p) {
    for (u32 at = 608; at <= 620; at += 4) st<u32>(ctx, p + at, 0);  // no poll: four words
}
}  // namespace

// The record emitter level (the ParticleField class): its words and its fields.
void part_classes_emitter_level(GuestContext* ctx, u32 p) {
    part_classes_drawable_words(ctx, p, ParticleField::vt[0]);
    particle_field_defaults(ctx, p);
}
void part_classes_level_4ced40(GuestContext* ctx, u32 p) {
    part_classes_node_words(ctx, p, 0x004CED40);
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u32>(ctx, p + 632, 0);
    st<u16>(ctx, p + 636, 0);
    st<u16>(ctx, p + 638, 0);
}

// The level 0x4CEA30 over the DrawableBase.
void part_classes_level_4cea30(GuestContext* ctx, u32 p) {
    part_classes_drawable_words(ctx, p, BillboardEmitter::vt[0]);
    billboard_emitter_defaults(ctx, p);
}

void part_classes_drawable_base(GuestContext* ctx, u32 p, u32 ra) {
    render_state_object_build(ctx, p, ra);
    call(ctx, func_002B7B40, ra, p + 176, 1u);
    call(ctx, func_002A2950, ra, p + 496, 0u);
    part_classes_drawable_words(ctx, p, DrawableBase::vt[0]);
    call(ctx, func_002B2810, ra, p + 544);
    part_classes_tail_words(ctx, p);
}

GUEST_FUNCTION2(0x0038AA40, 352, 0x00390D70, 352, func_0038AA40) {
    const u32 p = arg<0>(ctx);
    part_classes_drawable_base(ctx, p, self);
    part_classes_emitter_level(ctx, p);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x0038ADD0, 340, 0x00391100, 340, func_0038ADD0) {
    const u32 p = arg<0>(ctx);
    render_state_object_build(ctx, p, self);
    call(ctx, func_001E9FD0, self, p + 176);
    call(ctx, func_002A2950, self, p + 336, 0u);
    part_classes_node_words(ctx, p, 0x004D1920);
    call(ctx, func_002B2810, self, p + 384);
    call(ctx, func_0029F940, self, p + 448);
    call(ctx, func_002AC130, self, p + 544);
    part_classes_tail_words(ctx, p);
    part_classes_level_4ced40(ctx, p);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x00393A90, 224, 0x00399DC0, 224, func_00393A90) {
    const u32 p = arg<0>(ctx);
    call(ctx, func_00303970, self, p);
    part_classes_emitter_level(ctx, p);
    part_classes_drawable_words(ctx, p, 0x004CEEE0);
    st<u32>(ctx, p + 672, 0);
    st<u32>(ctx, p + 688, 0);
    st<u32>(ctx, p + 692, 0);
    st<u32>(ctx, p + 696, 0);
    st_f(ctx, p + 700, 1.0f);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x00394970, 200, 0x0039ACA0, 200, func_00394970) {
    const u32 p = arg<0>(ctx);
    call(ctx, func_00303970, self, p);
    part_classes_level_4cea30(ctx, p);
    part_classes_drawable_words(ctx, p, BillboardStreamEmitter::vt[0]);
    billboard_stream_emitter_defaults(ctx, p);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x00394AA0, 180, 0x0039ADD0, 180, func_00394AA0) {
    const u32 p = arg<0>(ctx);
    call(ctx, func_00303970, self, p);
    part_classes_level_4cea30(ctx, p);
    part_classes_drawable_words(ctx, p, 0x004CE7E0);
    ret(ctx, p);
}

// The node part 0x4CF8A0: a placed NodeDrawable level, then a particle element as its second base
// at +688 with its tables at +688 and +752.
GUEST_FUNCTION_EU(0x0038A680, 240, func_0038A680) {
    const u32 p = arg<0>(ctx);
    call(ctx, func_00183640, self, p);
    part_classes_node_words(ctx, p, 0x004D1850);
    call(ctx, func_00183610, self, p + 624);
    call(ctx, func_001918C0, self, p + 688);
    part_classes_node_words(ctx, p, 0x004CF8A0);
    st<u32>(ctx, p + 688, 0x004CF970);
    st<u32>(ctx, p + 752, 0x004CF998);
    st<u32>(ctx, p + 1184, 0);
    st_f(ctx, p + 1188, 4.0f);
    st_f(ctx, p + 1192, 1.0f);
    st<u32>(ctx, p + 1200, 0);
    st<u32>(ctx, p + 1204, 0);
    st<u32>(ctx, p + 1208, 0);
    st_f(ctx, p + 1212, 1.0f);
    st<u32>(ctx, p + 1216, 0);
    ret(ctx, p);
}

// The render-state group: its GS register packet from a block of zeros and four bytes 0x80 built
// in its frame, then its test and blend packets and two FRAME packets.
GUEST_FUNCTION2(0x0038D6D0, 200, 0x00393A00, 200, func_0038D6D0) {
    Frame f(ctx, 96);
    f.save128(S0, 64);
    f.save(RA, 80);
    const u32 m = arg<0>(ctx);
    set_reg(ctx, S0, m);
    const u32 zeros = f.at(0), bytes = f.at(16);
    st128(ctx, zeros, u128{});
    st<u32>(ctx, bytes, 0x80808080);
    call(ctx, func_002A7760, self, m, zeros, bytes, 0u);
    call(ctx, func_002B1430, self, m + 80);
    st<u32>(ctx, m + 88, TestStatePart::vt_part);
    call(ctx, func_002B1080, self, m + 128);
    st<u32>(ctx, m + 136, BlendStatePart::vt_part);
    call(ctx, func_002B0E70, self, m + 224, 0u, 0u, 0u, 0u);
    call(ctx, func_002B0E70, self, m + 272, 0u, 0u, 0u, 0u);
    ret(ctx, m);
}

}  // namespace guest
