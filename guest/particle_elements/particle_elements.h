// The particle and effect elements: vertex-strip draw classes with their vertex arrays in two
// halves, and the element classes built on them. Records, class tables and shared declarations.
#pragma once
#include "guest/engine/engine.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Records --------------------------------------------------------------------------------

// The shape every element class shares: a vertex-stream draw class with a second table at +64.
namespace ParticleElement {
constexpr Field<u32, 0> vtable;
constexpr Field<u32, 64> second_vtable;
constexpr u32 second_table_distance = 0x28;
}  // namespace ParticleElement

// The base with a vertex count given at construction, in one heap block.
namespace ParticleElementDyn {
constexpr u32 table = 0x004CD030;
constexpr Field<u32, 160> positions;
constexpr Field<u32, 164> aux;
constexpr Field<u32, 168> uvs;
constexpr Field<u32, 172> colours;
constexpr Field<u32, 176> block;
constexpr Field<u32, 180> half;
constexpr Field<u32, 184> count;
constexpr Field<u32, 188> aux_stride;
constexpr Field<u32, 192> uv_stride;
constexpr Field<u32, 196> colour_stride;
}  // namespace ParticleElementDyn

namespace ParticleElement66 {
constexpr DataAddr table{0x004CD070};  // its Japanese copies install it too
constexpr u32 positions = 160, aux = 2272;
constexpr Field<u32, 3328> half;
}  // namespace ParticleElement66

namespace ParticleElement50 {
constexpr u32 table = 0x004CD0B0;
constexpr u32 positions = 160, aux = 1760, uvs = 2560, colours = 3360;
constexpr Field<u32, 3776> half;
}  // namespace ParticleElement50

namespace ParticleElement14 {
constexpr u32 table = 0x004CD0F0;
constexpr u32 capacity = 14;
constexpr u32 positions = 160, aux = 608, colours = 832;
constexpr Field<u32, 960> half;
constexpr Field<u32, 964> count;
constexpr Field<u32, 968> aux_stride;
constexpr Field<u32, 972> colour_stride;
}  // namespace ParticleElement14

namespace ParticleElement5 {
constexpr u32 table = 0x004CD130;
constexpr u32 positions = 160, aux = 320, colours = 416;
constexpr Field<u32, 480> half;
}  // namespace ParticleElement5

namespace ParticleElement4 {
constexpr u32 table = 0x004CD170;
constexpr u32 positions = 160, aux = 288, uvs = 352, colours = 416;
constexpr Field<u32, 448> half;
}  // namespace ParticleElement4

// The four-vertex textured quad.
namespace QuadParticle {
constexpr u32 table = 0x004CCFC0;
constexpr u32 size_of = 496;
constexpr u32 centre = 464;
constexpr Field<f32, 480> half_width;
constexpr Field<f32, 484> half_height;
constexpr Field<u8, 488> flag;
}  // namespace QuadParticle

// The five-vertex light ray.
namespace RayElement {
constexpr u32 table = 0x004CCE20;
constexpr u32 centre = 496;
constexpr Field<f32, 512> half_width;
constexpr Field<f32, 516> length;
constexpr Field<f32, 520> angle;
constexpr Field<f32, 524> cos_angle;
constexpr Field<f32, 528> sin_angle;
}  // namespace RayElement

// The pivoting quad (constructed by the emitters): a pivot and three rotation angles.
namespace PivotQuadElement {
constexpr u32 pivot = 496;
constexpr u32 angles = 512;
}  // namespace PivotQuadElement

// The quad that narrows and fades over its lifetime.
namespace StreakQuadElement {
constexpr Field<f32, 528> age;
constexpr Field<f32, 532> size;
constexpr Field<f32, 536> lifetime;
constexpr u32 colour = 544;
}  // namespace StreakQuadElement

// The growing textured disc.
namespace RingStripElement {
constexpr Field<u32, 3792> table;
constexpr Field<f32, 3796> age;
constexpr Field<f32, 3800> lifetime;
}  // namespace RingStripElement

// The soft-edged disc of n segments (2n + 2 vertices on the fourteen-vertex base).
namespace SoftDiscElement {
constexpr u32 max_segments = 6;
constexpr Field<u16, 976> segments;
constexpr u32 centre = 992;
constexpr Field<f32, 1008> radius_x;
constexpr Field<f32, 1012> radius_y;
}  // namespace SoftDiscElement

// The pivoting quad that rises and fades over its duration.
namespace RisingQuadElement {
constexpr u32 base = 528;
constexpr Field<f32, 544> duration;
constexpr Field<f32, 548> rise;
constexpr Field<f32, 552> elapsed;
constexpr Field<f32, 556> size;
}  // namespace RisingQuadElement

// Primary tables of the derived element classes (the second table is always + 0x28).
inline constexpr u32 k_soft_disc_table = 0x004CCF60;
inline constexpr u32 k_pivot_quad_table = 0x004CCEF0;
inline constexpr u32 k_rising_quad_table = 0x004CCE80;
inline constexpr u32 k_disc_variant_table = 0x004CCDC0;
inline constexpr u32 k_flat_quad_table = 0x004CCD50;
inline constexpr u32 k_ring_strip_table = 0x004CCD00;
inline constexpr u32 k_streak_quad_table = 0x004CCC90;
inline constexpr u32 k_spiral_arm_table = 0x004CCC50;
inline constexpr u32 k_ribbon_table = 0x004CCC10;
inline constexpr DataAddr k_ring_table{0x004CCBD0};

// ---- Shared by the files of this area -------------------------------------------------------

// Stores a class level's two tables.
KV_INLINE void element_set_tables(GuestContext* ctx, u32 obj, u32 table) {
    ParticleElement::vtable.set(ctx, obj, table);
    ParticleElement::second_vtable.set(ctx, obj, table + ParticleElement::second_table_distance);
}

// Stores four floats at a guest address (a Vector4 or a colour).
KV_INLINE void element_vector(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// A colour float as the vertex colour byte: the low 8 bits of floorf(channel x 255), unclamped.
u32 element_colour_byte(f32 channel);
// The four floats at c as one RGBA word, R in the lowest byte.
u32 element_colour_word(GuestContext* ctx, u32 c);

// The draw step of every element class: the draw class builds the mesh packet from the bound
// half, then the buffer flip binds the other half and copies the frame just submitted into it.
void element_draw_step(GuestContext* ctx, GuestFunction packet_builder, u32 ra);

// A random float in [0, 1] from the game's generator.
f32 element_random(GuestContext* ctx, u32 ra);

// The 66-vertex base, built inline by its two derived constructors.
u32 element_construct_66(GuestContext* ctx, u32 obj, u32 ra);

// ---- Functions of this area that its files call ---------------------------------------------

GUEST_DECLARE_EU(func_00193580);  // ParticleElement4
GUEST_DECLARE_EU(func_00192EF0);  // ParticleElement5
GUEST_DECLARE_EU(func_00192850);  // ParticleElement14
GUEST_DECLARE_EU(func_00192090);  // ParticleElement50
GUEST_DECLARE_EU(func_00191C60);  // ParticleElementDyn
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // QuadParticle
GUEST_DECLARE_EU(func_00191820);  // QuadParticle destructor
GUEST_DECLARE_EU(func_00190860);  // SoftDiscElement destructor
GUEST_DECLARE_EU(func_00194190);  // PivotQuadElement destructor
GUEST_DECLARE_EU(func_00194090);  // RisingQuadElement destructor
GUEST_DECLARE_EU(func_00193FF0);  // RayElement destructor
GUEST_DECLARE_EU(func_00193E60);  // FlatQuadElement destructor
GUEST_DECLARE_EU(func_00193D50);  // StreakQuadElement destructor
GUEST_DECLARE_EU(func_00193CB0);  // SpiralArmElement destructor
GUEST_DECLARE_EU(func_00193BE0);  // RibbonElement destructor
GUEST_DECLARE2(func_0018AD20, 0x0018AD20, 0x0018BC60);  // RingElement destructor
GUEST_DECLARE_EU(func_00191950);
GUEST_DECLARE_EU(func_0018FB30);
GUEST_DECLARE_EU(func_001909B0);
GUEST_DECLARE_EU(func_0018E020);
GUEST_DECLARE2(func_0018B3B0, 0x0018B3B0, 0x0018C2F0);
GUEST_DECLARE_EU(func_00191BC0);

// ---- Functions of other areas ---------------------------------------------------------------

GUEST_DECLARE(func_00100530);  // game heap, arrays
GUEST_DECLARE(func_00100430);  // array release
GUEST_DECLARE(func_001004B0);  // release
GUEST_DECLARE(memcpy, 0x00127218);
GUEST_DECLARE_EU(func_002A2F00);  // bind the position stream
GUEST_DECLARE_EU(func_002A2BE0);  // bind the auxiliary stream
GUEST_DECLARE_EU(func_002A2D80);  // bind the texture-coordinate stream
GUEST_DECLARE_EU(func_002A2CC0);  // bind the colour stream
GUEST_DECLARE_EU(func_002A2BB0);  // position element
GUEST_DECLARE_EU(func_002A2B50);  // texture-coordinate element
GUEST_DECLARE_EU(func_002A2B20);  // colour element
GUEST_DECLARE_EU(func_002A2B00);  // auxiliary element
GUEST_DECLARE_EU(func_002B4C60);  // textured draw class
GUEST_DECLARE_EU(func_002B4080);  // untextured draw class
GUEST_DECLARE_EU(func_002B6810);  // position-only draw class
GUEST_DECLARE_EU(func_002B4BF0);  // their destructors
GUEST_DECLARE_EU(func_002B4010);
GUEST_DECLARE_EU(func_002B67A0);
GUEST_DECLARE_EU(func_00188F80);  // RingStripElement destructor (common object base)
GUEST_DECLARE_EU(func_00189570);  // DiscVariantElement destructor (common object base)

}  // namespace guest

namespace guest {

// The ribbon: a strip of two vertices a path point with a cap pair at each end.
namespace RibbonElement {
constexpr u32 table = 0x004CCC10;
constexpr u32 size_of = 224;
constexpr Field<u16, 208> length;
constexpr Field<u32, 212> points;
constexpr Field<f32, 216> width;
}  // namespace RibbonElement

// The ribbon that follows its owner: a growing list of path points.
namespace TrailElement {
constexpr Field<u16, 224> count;
}  // namespace TrailElement

// Vector temporaries of the strip updates, in the caller's frame: the engine's vector routines
// take guest addresses.
struct StripScratch {
    u32 e, d, v, s, k, t;
};
StripScratch strip_scratch(Frame& f);
// E = the viewer's position in the space of the rigid transform m.
void strip_viewer(GuestContext* ctx, Frame& f, u32 m, u32 e, u32 ra);
// out.xyz = a.xyz + sign * b.xyz, w 1.0 (sign +1 or -1).
void strip_add(GuestContext* ctx, u32 out, u32 a, u32 b, f32 sign);
// Stores x, y, z of v with w 1.0 as the position of vertex k.
void strip_put(GuestContext* ctx, u32 obj, u32 k, u32 v, u32 ra);
void strip_aux(GuestContext* ctx, u32 obj, u32 k, u16 flag, u32 ra);

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_002ABA40);  // rigid inverse
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale
GUEST_DECLARE2(func_002AD200, 0x002AD200, 0x002B0150);  // cross
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_002B48A0);  // textured mesh packet
GUEST_DECLARE_EU(func_002B64D0);  // position-only mesh packet
GUEST_DECLARE_EU(func_002B3D00);  // untextured mesh packet
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // (0, 0, 0, 1) element constructor
GUEST_DECLARE_EU(func_0018D7E0);  // ribbon point array

}  // namespace guest
