// The common object base: the node drawables, the destructors of the factory classes and of their
// part classes with their secondary and this-adjusting entries, the matrix rotate and scale helpers,
// and the factory classes' set-up, clear, message, step and per-frame methods. The records and the
// shapes these share with the core (the protocol, the part list, the destruction of a part) come
// from guest/common_object_core. European table only: no description gives these a Japanese address.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "runtime/guest.h"

namespace guest {

// ---- Part classes of the factory classes, by primary table ----------------------------------------
extern const PartClass part_4D00D0, part_4D0260, part_4CF440, part_4CFC50, part_4CF1E0, part_4CF690, part_4CFB20,
    part_4CFD20, part_4D0330, part_4D0470, part_4D01A0, part_4CDEB0, part_4CE320, part_4CF510, part_4CF5D0,
    part_4CE8A0, part_common_4D0E50, part_common_ext_4D0CC0, part_compact_4D1160;

// The DrawableBase destructor's steps after its words: its body, its members, its RenderStateObject.
void drawable_base_destroy_body(GuestContext* ctx, u32 object, u32 ra);

// ParticleNodeDrawable and its Ex subclass: seven words each.
namespace ParticleNodeDrawable {
constexpr u32 element = 688;
constexpr Field<u32, 1184> word1184;
constexpr Field<u32, 1188> word1188;
constexpr u32 point0 = 1200, point1 = 1216, point2 = 1232;
constexpr Field<u32, 1248> word1248;
constexpr DataAddr vt = 0x004CFF90;
constexpr u32 size = 1264;
}  // namespace ParticleNodeDrawable
namespace ParticleNodeDrawableEx {
constexpr Field<u32, 1264> word1264;
constexpr Field<u32, 1268> word1268;
constexpr DataAddr vt = 0x004CFE50;
constexpr u32 size = 1272;
}  // namespace ParticleNodeDrawableEx
// The seven words of a node-drawable class with a ParticleElement base at `element`.
KV_INLINE void particle_layout_store(GuestContext* ctx, u32 object, u32 v, u32 element) {
    node_layout_store(ctx, object, v);
    st<u32>(ctx, object + element, v + 0xD0);
    st<u32>(ctx, object + element + 64, v + 0xF8);
}

// The timed spawner class of the factory classes.
namespace TimedSpawner {
constexpr Field<f32, 352> age;
constexpr Field<f32, 356> accumulator;
constexpr Field<u32, 360> handler;
constexpr Field<u32, 364> parent;
constexpr Field<u32, 368> matrix;
constexpr Field<u32, 372> owner;
}  // namespace TimedSpawner

// The drifting piece.
namespace DriftingPiece {
constexpr Field<f32, 352> time;
constexpr Field<f32, 356> scale;
constexpr Field<f32, 360> drift;
constexpr Field<f32, 364> spin;
constexpr Field<f32, 368> heading;
constexpr u32 part = 384;
constexpr Field<u32, 564> node;  // the part's VertexStream
}  // namespace DriftingPiece

// ---- Shared helpers of the methods ----------------------------------------------------------------
// A Vector4 in guest memory.
KV_INLINE void vector_put(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}
// One quadword moved as the guest's lq/sq move it: both addresses rounded down to 16.
KV_INLINE void quad_move(GuestContext* ctx, u32 to, u32 from) { st128(ctx, to & ~15u, ld128(ctx, from & ~15u)); }
// Slot `slot` of a part's table (at part + 8).
template <class... A>
KV_INLINE u32 part_slot(GuestContext* ctx, u32 part, u32 slot, u32 ra, A... args) {
    return vcall(ctx, part, RenderStateObject::vtable.offset, slot, ra, args...);
}
// The set-up steps of a CommonPartExt: its entry id, then the reset without one.
KV_INLINE void common_ext_reset(GuestContext* ctx, u32 part, u32 id, u32 ra) {
    CommonPartExt::entry_id.set(ctx, part, id);
    call(ctx, func_001ED2A0, ra, part);
}
// A set-up's step for one part: reset the part at object + at with its entry id and append it.
KV_INLINE void ext_part_setup(GuestContext* ctx, u32 object, u32 at, u32 id, u32 ra) {
    common_ext_reset(ctx, object + at, id, ra);
    part_append(ctx, object, object + at, ra);
}
KV_INLINE void common_part_setup(GuestContext* ctx, u32 object, u32 at, u32 id, u32 ra) {
    call(ctx, func_001EAC90, ra, object + at, id);
    part_append(ctx, object, object + at, ra);
}

// The axis set of an extended part with up (0, 1, 0, 1) and forward (0, 0, -1, 1) built on the stack.
void methods_axis_up_forward(GuestContext* ctx, u32 part, u32 ra);

// ---- Functions of this area called across its files ----------------------------------------------
GUEST_DECLARE_EU(func_001843C0);  // DrawableBase destructor
GUEST_DECLARE2(func_00183140, 0x00183140, 0x00184080);  // PlacedNodeDrawable constructor
GUEST_DECLARE_EU(func_001E9FD0);  // LeafNode constructor
GUEST_DECLARE_EU(func_001E9F70);  // LeafNode destructor
GUEST_DECLARE_EU(func_00183500);  // ParticleNodeDrawable constructor
GUEST_DECLARE_EU(func_00183030);  // its destructor
GUEST_DECLARE_EU(func_00182F20);  // ParticleNodeDrawableEx constructor
GUEST_DECLARE_EU(func_00182B50);  // its destructor
GUEST_DECLARE_EU(func_00185CA0);  // EffectObject 0x4CEA30 destructor
GUEST_DECLARE_EU(func_00186260);  // EffectObject 0x4CE960 destructor
GUEST_DECLARE_EU(func_00185BD0);  // EffectObject 0x4CE8A0 destructor
GUEST_DECLARE_EU(func_001881A0);  // EffectObject 0x4D01A0 destructor
GUEST_DECLARE_EU(func_00189A30);  // CommonPartExt destructor
GUEST_DECLARE_EU(func_00188F80);  // ParticleElement 0x4CCD00 destructor
GUEST_DECLARE_EU(func_00189570);  // ParticleElement 0x4CCDC0 destructor
GUEST_DECLARE_EU(func_00180B40);  // matrix rotate about X
GUEST_DECLARE_EU(func_00180BE0);  // matrix scale
GUEST_DECLARE_EU(func_0017F190);  // the empty method
GUEST_DECLARE_EU(func_001B5550);  // a word to slot +84 of every part
GUEST_DECLARE_EU(func_00182A30);
GUEST_DECLARE_EU(func_00182A40);
GUEST_DECLARE_EU(func_00182A60);

// ---- Other areas ---------------------------------------------------------------------------------
GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);  // Node constructor
GUEST_DECLARE_EU(func_0029F940);  // transform record
GUEST_DECLARE_EU(func_0029F8B0);  // transform record upload
GUEST_DECLARE_EU(func_002A28D0);  // list item record destructor
GUEST_DECLARE_EU(func_002A2670);  // render-mode word to a list item record
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // ColourMember destructor
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // RenderNode destructor
GUEST_DECLARE_EU(func_002B4BF0);  // ParticleElement base destructor
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);  // Matrix4 from sixteen values
GUEST_DECLARE_EU(func_002AC0A0);  // rotation about X into a matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector times a factor
GUEST_DECLARE(func_00106578);  // the SDK's matrix product B x A
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // ParticleElement constructor
GUEST_DECLARE_EU(func_00190860);  // ParticleElement 0x4CCF60 destructor
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);  // a value to every object of an element list
GUEST_DECLARE(func_0013AD00);  // rotate about Z
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row
GUEST_DECLARE_EU(func_001ECA70);  // colour of a CommonObjectBase applied
GUEST_DECLARE_EU(func_001EB570);  // colour of a CompactObjectBase applied
GUEST_DECLARE_EU(func_001EA540);  // test-state preset, alpha GEQUAL 127
GUEST_DECLARE_EU(func_001EA5B0);  // test-state preset, alpha NOTEQUAL 0
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE_EU(func_001EA760);  // blend mode preset
GUEST_DECLARE_EU(func_001ED730);  // a drawable method behind a this-adjusting entry
GUEST_DECLARE_EU(func_001D8660);  // an emitter method behind a this-adjusting entry
GUEST_DECLARE_EU(func_001EA460);  // test-state preset, colour only, no depth test
// Particle emitter set-ups.
GUEST_DECLARE_EU(func_001D0870);
GUEST_DECLARE_EU(func_001DAFD0);
GUEST_DECLARE_EU(func_001DAC40);
GUEST_DECLARE_EU(func_001D98C0);
GUEST_DECLARE_EU(func_001D9780);
GUEST_DECLARE_EU(func_001DAA90);
GUEST_DECLARE_EU(func_001DA530);
GUEST_DECLARE_EU(func_001DA1C0);
GUEST_DECLARE_EU(func_001DA290);
GUEST_DECLARE_EU(func_001D9B90);
GUEST_DECLARE_EU(func_001DA9A0);
GUEST_DECLARE_EU(func_001CCB70);
GUEST_DECLARE_EU(func_001CF170);
GUEST_DECLARE_EU(func_001D5140);
GUEST_DECLARE_EU(func_001CC810);
GUEST_DECLARE_EU(func_001D5D60);
GUEST_DECLARE_EU(func_001D6750);
GUEST_DECLARE_EU(func_001D6E60);
GUEST_DECLARE_EU(func_001D76C0);
GUEST_DECLARE_EU(func_001D8550);
GUEST_DECLARE_EU(func_001D8B10);
GUEST_DECLARE_EU(func_001D9000);
GUEST_DECLARE_EU(func_001D9540);
GUEST_DECLARE_EU(func_001DB370);
GUEST_DECLARE_EU(func_001DB730);

}  // namespace guest
