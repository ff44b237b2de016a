// The particle emitters: the trail, sprite and cluster parts of the game's effect objects, the
// occlusion glow and the duel script task. Records and what the files of this area share.
#pragma once
#include "guest/engine/engine.h"
#include "guest/root_object/clock_tree.h"
#include "guest/common_object_core/object_protocol.h"
#include "guest/particle_emitters/fade_field.h"
#include "guest/particle_elements/particle_elements.h"
#include "guest/particle_emitters/billboard_emitter_record.h"
#include "runtime/guest.h"

namespace guest {

// ---- Records --------------------------------------------------------------------------------

// The trail emitter on the NodeDrawable layout: one TrailElement following an anchor node.
namespace ParticleEmitter {
constexpr u32 root = 144;   // RootObject part, its table at +160
constexpr Field<u32, 160> vtable_root;
constexpr u32 leaf = 176;   // leaf Node: local matrix at +176, world matrix at +240
constexpr u32 local_matrix = 176;
constexpr u32 world_matrix = 240;
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> anchor;
constexpr Field<u32, 628> element;
constexpr Field<f32, 632> elapsed;
constexpr Field<u16, 636> points;
constexpr u32 head = 640;
constexpr Field<f32, 652> head_w;
constexpr Field<f32, 656> step_timer;
constexpr Field<f32, 660> lifetime;
constexpr Field<f32, 664> pull;
constexpr u32 size = 672;
constexpr u32 slot_start_drawable = 156, slot_setup_done = 172, slot_colour = 188;
constexpr u32 root_slot_hidden = 32;
}  // namespace ParticleEmitter

// The ribbon that follows an anchor's path, on the same layout (its element at +628 and its
// release are the trail emitter's).
namespace AnchorTrailEmitter {
constexpr Field<u32, 624> anchor;
constexpr Field<u32, 628> element;
constexpr Field<f32, 632> step_timer;
constexpr Field<u16, 636> points;
}  // namespace AnchorTrailEmitter

// The anchor trail smoothed through a key path fitted to a short history of anchor positions.
namespace SplineTrailEmitter {
constexpr u32 path = 640;  // BezierKeyPath
constexpr Field<u32, 660> history;
constexpr Field<s32, 664> capacity;
constexpr Field<s32, 668> count;
constexpr Field<s32, 672> samples;
constexpr Field<u8, 676> new_key;
}  // namespace SplineTrailEmitter

// The ribbon that winds out along a conical helix and then eats itself from its tail, with a
// sprite on its tip.
namespace HelixTrailEmitter {
constexpr Field<u32, 624> trail;
constexpr Field<u32, 628> sprite;
constexpr Field<f32, 632> timer;
constexpr Field<u16, 636> word636;
constexpr Field<u16, 638> step;
constexpr u32 points = 193;
constexpr u32 grown = 192, done = 382;
}  // namespace HelixTrailEmitter

namespace HeadSpriteElement {
constexpr u32 size = 496;
constexpr u32 vt = 0x004CDE00, vt_second = 0x004CDE28;
constexpr u32 slot_destroy = 24, slot_init = 60, slot_place = 68, slot_size = 72, slot_texels = 76;
}  // namespace HeadSpriteElement

// Twenty ray elements that start half a time unit apart and fade over 20 time units each.
namespace StaggeredFlareEmitter {
constexpr Field<u32, 688> elements;
constexpr u32 timers = 692;
constexpr Field<f32, 772> scale;
constexpr u32 count = 20, element_size = 544;
constexpr u32 element_ctor = 0x0018FA90, element_dtor = 0x00193FF0;
constexpr u32 slot_init = 60, slot_leave = 64, slot_values = 72, slot_angle = 76, slot_frame = 84, slot_colour = 88;
}  // namespace StaggeredFlareEmitter

// The trail element's own tables and the fields its builders touch (the ribbon's layout).
namespace TrailElementClass {
constexpr u32 size = 240;
constexpr u32 vt = 0x004CDE70, vt_second = 0x004CDE98;
constexpr u32 vt_base = 0x004CCC10, vt_base_second = 0x004CCC38;
constexpr Field<f32, 216> half_width;
constexpr u32 slot_destroy = 24;
}  // namespace TrailElementClass

// A Node's world matrix (its row 3 the translation).
namespace NodeWorld {
constexpr u32 matrix = 64;
constexpr u32 translation = 112;
}  // namespace NodeWorld

// The sprite-quad emitter on the DrawableBase layout: a pool of 32-byte records mirrored into the
// quads of one MeshStream.
namespace EmitterManager {
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> records;
constexpr Field<u32, 628> stream;
constexpr Field<f32, 632> timer;
constexpr Field<f32, 636> interval;
constexpr Field<f32, 640> size;
constexpr Field<f32, 644> rise;
constexpr Field<u16, 648> count;
constexpr Field<u16, 650> cursor;
constexpr Field<u8, 652> spawning;
constexpr u32 vt = 0x004CF120;
}  // namespace EmitterManager

namespace ParticleRecord {
constexpr u32 position = 0;
constexpr Field<f32, 4> y;
constexpr Field<f32, 16> lifetime;
constexpr Field<f32, 20> age;
constexpr Field<u8, 24> active;
constexpr u32 size = 32;
}  // namespace ParticleRecord

// The mesh stream of the sprite emitters: its double-buffered block of quads.
namespace SpriteStream {
constexpr u32 size = 144;
constexpr u32 block = 112;
constexpr u32 slot_setup = 12, slot_destroy = 24;
constexpr u32 setup_value = 88;
constexpr u32 quad_count = 28;  // u16 of the RotatedMeshStream
}  // namespace SpriteStream

// The two subclasses of the sprite-quad emitter: a ring and an arc-shaped burst.
namespace RingEmitterManager {
constexpr Field<f32, 656> elapsed;
constexpr Field<f32, 660> value660;
constexpr Field<f32, 664> radius;
constexpr u32 origin = 672;
inline constexpr DataAddr vt = 0x004CEFA0, vt_arc = 0x004CF060;
}  // namespace RingEmitterManager

// The particle of the billboard emitters (their levels in billboard_emitter_record.h).
namespace BillboardParticle {
constexpr u32 position = 0, velocity = 16, drift = 32;
constexpr Field<f32, 48> lifetime;
constexpr Field<f32, 52> age;
constexpr Field<f32, 56> drift_timer;
constexpr Field<u8, 60> alive;
constexpr Field<u32, 64> vtable;
constexpr u32 vtable_at = 64, slot_step = 8;
constexpr u32 vt = 0x004CEA18;
constexpr u32 size = 80;
}  // namespace BillboardParticle

// The flutter emitter on the DrawableBase layout: particles turning on circles inside a box,
// drawn as the rotated quads of one RotatedMeshStream.
namespace FlutterEmitter {
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> particles;
constexpr Field<u32, 628> stream;
constexpr Field<u16, 632> count;
constexpr Field<u16, 634> word634;
constexpr Field<u8, 636> running;
constexpr Field<u8, 637> respawn;
constexpr u32 drift = 640, box_min = 656, box_max = 672;
constexpr Field<f32, 688> last;
}  // namespace FlutterEmitter

namespace FlutterParticle {
constexpr u32 position = 0;
constexpr Field<f32, 16> lifetime;
constexpr Field<f32, 20> age;
constexpr u32 angle_at = 24;
constexpr Field<f32, 24> angle;
constexpr Field<f32, 28> rate;
constexpr Field<f32, 32> speed;
constexpr Field<u8, 36> alive;
constexpr Field<u32, 40> vtable;
constexpr u32 vtable_at = 40, slot_step = 8;
constexpr u32 vt = 0x004CDDE8;
constexpr u32 size = 48;
}  // namespace FlutterParticle

// The puff emitter on the DrawableBase layout: one puff per interval until the pool has been used
// once, drawn as the rotated quads of one RotatedMeshStream.
namespace PuffEmitter {
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> records;
constexpr Field<u32, 628> stream;
constexpr Field<u16, 632> count;
constexpr Field<u16, 634> cursor;
constexpr Field<u8, 636> spawning;
constexpr Field<f32, 640> timer;
constexpr Field<f32, 644> interval;
constexpr Field<f32, 648> life_low;
constexpr Field<f32, 652> life_high;
constexpr Field<f32, 656> box;
}  // namespace PuffEmitter

namespace PuffRecord {
constexpr u32 position = 0;
constexpr Field<f32, 4> y;
constexpr Field<f32, 16> lifetime;
constexpr Field<f32, 20> age;
constexpr Field<f32, 24> phase;
constexpr Field<u8, 28> alive;
constexpr Field<u32, 32> colour;
constexpr u32 size = 48;
}  // namespace PuffRecord

// n angles, each advanced by its own random step between a lower and an upper one.
namespace AngleSpinner {
constexpr Field<u32, 0> angles;
constexpr Field<f32, 4> low;
constexpr Field<f32, 8> high;
constexpr Field<s32, 12> count;
constexpr u32 vt = 0x004CE7C0;
}  // namespace AngleSpinner

// The sprite-particle effect base of the effect classes with an AngleSpinner part at +704; the
// second class (B) has the same layout.
namespace SpinningSpriteEmitter {
constexpr Field<u32, 628> stream;
constexpr u32 spinner = 704;
}  // namespace SpinningSpriteEmitter

// The camera-facing ring on the NodeDrawable layout that grows and fades over 40 time units.
namespace ExpandingRingEmitter {
constexpr Field<u32, 400> screen_word;  // the drawable's pointer to the screen matrix
constexpr u32 draw_matrix = 480, local_matrix = 544, placement = 624, screen_matrix = 704;
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 688> element;
constexpr Field<f32, 692> time;
constexpr Field<u32, 696> pair;
constexpr u32 element_size = 3344;
constexpr u32 slot_draw_hook = 184;
}  // namespace ExpandingRingEmitter

// The camera-facing base of the sprite parts: a NodeDrawable with a placement matrix.
namespace BillboardDrawable {
constexpr u32 draw_matrix = 480, local_matrix = 544, placement = 624;
constexpr u32 slot_draw_hook = 184;
constexpr Field<u32, 616> render_owner;
constexpr u32 size = 688;
}  // namespace BillboardDrawable

// The sprite that is also its own element (+688): the flicker sprite and, with the sheet cell
// fields, the sheet-cycle sprite.
namespace FlickerSprite {
constexpr Field<u32, 616> render_owner;
constexpr u32 element_part = 688;
constexpr Field<f32, 1184> timer;
constexpr Field<f32, 1188> interval;
constexpr Field<f32, 1192> base;
constexpr u32 colour = 1200;
constexpr Field<u32, 1216> element;
}  // namespace FlickerSprite

namespace SheetCycleSprite {
constexpr Field<u16, 1220> x0;
constexpr Field<u16, 1222> y0;
constexpr Field<u16, 1224> cell_w;
constexpr Field<u16, 1226> cell_h;
constexpr Field<u16, 1228> columns;
constexpr Field<u16, 1230> frames;
constexpr Field<u16, 1232> frame;
}  // namespace SheetCycleSprite

// The sprite that drifts from its start and grows (and, spinning, rises and turns about the view
// axis), its position kept in the local matrix's translation row; its element part at +688.
namespace DriftingSprite {
constexpr Field<u32, 148> word148;
constexpr Field<u32, 616> render_owner;
constexpr u32 element_part = 688;
constexpr Field<f32, 1184> lifetime;
constexpr Field<f32, 1188> age;
constexpr Field<f32, 1192> scale;
constexpr u32 velocity = 1200, position = 1216, colour = 1232;
constexpr Field<u32, 1248> element;
constexpr u32 slot_set_colour = 308;
}  // namespace DriftingSprite

namespace SpinningDriftSprite {
constexpr Field<f32, 1264> angle;
constexpr Field<f32, 1268> spin;
}  // namespace SpinningDriftSprite

// The sprite element slots the sprite parts call (vtable at the element's +0).
namespace SpriteElementSlots {
constexpr u32 slot_init = 60, slot_size = 72, slot_texels = 76, slot_cell = 80, slot_colour = 88, slot_commit = 92;
}  // namespace SpriteElementSlots

// The path fade sprite: a billboard with its own element (+688) moving down a path in y.
namespace PathFadeSprite {
constexpr Field<u32, 148> word148;
constexpr Field<u32, 616> render_owner;
constexpr u32 path_row = 672;  // row 3 of the placement matrix
constexpr u32 element_part = 688;
constexpr Field<f32, 1744> lifetime;
constexpr Field<f32, 1748> age;
constexpr Field<u32, 1752> element;
constexpr u32 colour = 1760;
constexpr Field<f32, 1776> width;
constexpr Field<f32, 1780> height;
constexpr u32 path_base = 1792;
}  // namespace PathFadeSprite

// The disc flash: a NodeDrawable with its disc element at +624.
namespace DiscFlash {
constexpr Field<u32, 616> render_owner;
constexpr u32 element_part = 624;
constexpr Field<f32, 4432> lifetime;
constexpr Field<f32, 4436> age;
constexpr Field<u32, 4440> element;
constexpr u32 colour = 4448;
constexpr u32 slot_element_restart = 68;
}  // namespace DiscFlash

// One particle of the scatter emitters: it travels from the origin with an ease-out and fades.
namespace ScatterRecord {
constexpr Field<f32, 0> lifetime;
constexpr Field<f32, 4> age;
constexpr Field<f32, 8> size_f;
constexpr u32 travel = 16;
constexpr Field<u32, 32> colour;
constexpr u32 size = 48;
}  // namespace ScatterRecord

// The scatter emitter on the DrawableBase layout: one sprite of a MeshStream per record.
namespace ScatterEmitter {
constexpr Field<u32, 612> use_placement;
constexpr Field<u32, 616> render_owner;
constexpr Field<u16, 624> count;
constexpr Field<u32, 628> records;
constexpr Field<u32, 632> stream;
constexpr u32 origin = 688;  // row 3 of the placement matrix at +640
}  // namespace ScatterEmitter

// The rising cluster on the NodeDrawable layout: an array of rising elements; the fading cluster
// has the same layout with fading elements of 576 bytes.
namespace RisingCluster {
constexpr Field<u32, 616> render_owner;
constexpr Field<s32, 624> count;
constexpr Field<u32, 628> elements;
constexpr u32 element_size = 560, element_dtor = 0x00194090;
constexpr u32 slot_element_restart = 100, slot_element_update = 104;
}  // namespace RisingCluster

// The sprite that holds one element of its own on the game heap.
namespace HeldElementSprite {
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> element;
constexpr u32 element_size = 496;
}  // namespace HeldElementSprite

// The one-burst spark emitter on the NodeDrawable layout: a record and a strip element per spark.
namespace SparkRecordEmitter {
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 640> records;
constexpr Field<u32, 644> elements;
constexpr Field<f32, 648> interval;
constexpr Field<f32, 652> timer;
constexpr Field<u16, 656> count;
constexpr Field<u16, 658> cursor;
constexpr Field<u8, 660> spawning;
constexpr u32 element_size = 224, element_dtor = 0x00193BE0;
constexpr Field<u32, 212> element_points;  // of each strip element
constexpr u32 slot_set_up_done = 180;
}  // namespace SparkRecordEmitter

namespace SparkRecord {
constexpr u32 position = 0, colour = 16;
constexpr Field<f32, 32> lifetime;
constexpr Field<f32, 36> age;
constexpr Field<f32, 40> speed;
constexpr Field<u8, 44> active;
constexpr u32 size = 48;
}  // namespace SparkRecord

// The flipbook sprite: a NodeDrawable that is its own sprite element at +624.
namespace FlipbookSprite {
constexpr Field<u32, 616> render_owner;
constexpr u32 element_part = 624;
constexpr Field<f32, 1120> timer;
constexpr Field<f32, 1124> interval;
constexpr Field<f32, 1128> scale;
constexpr u32 colour = 1136;
constexpr Field<u32, 1152> element;
constexpr Field<u16, 1156> x0;
constexpr Field<u16, 1158> y0;
constexpr Field<u16, 1160> cell_w;
constexpr Field<u16, 1162> cell_h;
constexpr Field<u16, 1164> columns;
constexpr Field<u16, 1166> frames;
constexpr Field<u16, 1168> frame;
}  // namespace FlipbookSprite

// The growing and spinning flashes: a NodeDrawable that is its own sprite element at +688.
namespace FlashSprite {
constexpr Field<u32, 616> render_owner;
constexpr u32 element_part = 688;
constexpr Field<f32, 1184> lifetime;
constexpr Field<f32, 1188> age;
constexpr Field<f32, 1192> value;  // the growing flash's final scale, the spinning flash's angle
constexpr Field<u32, 1196> element;
}  // namespace FlashSprite

// The mote emitter on the DrawableBase layout: one sprite of a MeshStream per mote record.
namespace MoteEmitter {
constexpr Field<u32, 612> use_anchor;
constexpr Field<u32, 616> render_owner;
constexpr Field<u32, 624> records;
constexpr Field<u32, 628> stream;
constexpr Field<f32, 632> timer;
constexpr Field<f32, 636> interval;
constexpr Field<u16, 640> count;
constexpr Field<u16, 642> cursor;
constexpr Field<u8, 644> emitting;
constexpr Field<u32, 648> anchor;
}  // namespace MoteEmitter

namespace MoteRecord {
constexpr u32 position = 0;
constexpr Field<f32, 4> y;
constexpr Field<u32, 16> colour;
constexpr Field<f32, 20> lifetime;
constexpr Field<f32, 24> age;
constexpr Field<f32, 28> speed;
constexpr Field<u8, 32> fast;
constexpr Field<u8, 33> active;
constexpr u32 size = 48;
}  // namespace MoteRecord

// The falling spark emitter over the particle field level (ParticleField, its sparks the fade
// records): the followed node and its last position.
namespace FallingSparkEmitter {
constexpr Field<u32, 672> node;
constexpr u32 last = 688;
}  // namespace FallingSparkEmitter

// The occlusion glow: a NodeDrawable with a sprite part at +688 and a two-slot depth readback.
namespace OcclusionGlow {
constexpr Field<u8, 152> skip;
constexpr Field<u32, 616> render_owner;
constexpr u32 element_part = 688;
constexpr Field<f32, 1192> value;
constexpr u32 colour = 1200;
constexpr Field<u32, 1216> element;
constexpr Field<u32, 1232> readback;
constexpr Field<u32, 1236> expected;  // slot 0; slot 1 at +1240
constexpr Field<u32, 1244> slot;
constexpr Field<f32, 1248> brightness;
constexpr u32 readback_size = 56, readback_vt = 0x004C9990, slot_vt = 0x004C99A0, slot_dtor = 0x0015D180;
}  // namespace OcclusionGlow

// The destination-alpha masked layer on the common part: its rectangle pass members.
namespace AlphaMaskedLayer {
constexpr u32 composite = 192, rectangle = 1344, rect = 1408, test = 1424, blend = 1472, frame_masked = 1568,
              frame_open = 1616;
}  // namespace AlphaMaskedLayer

// The three spiral bands on the expanding ring's layout (time +692, pair +696, screen +704).
namespace SpiralFlash {
constexpr Field<u32, 688> elements;
constexpr u32 count = 3, element_size = 3344;
constexpr u32 element_ctor = 0x0018DC60, element_dtor = 0x00193CB0;
}  // namespace SpiralFlash

// Two 80-byte members and a state packet, called in the draws of the ring and the spiral flash.
namespace PacketPair {
constexpr u32 member_size = 80, packet = 160;
constexpr Field<u32, 172> vtable;
constexpr u32 vtable_at = 172;
constexpr u32 vt = 0x004D0AF0;
constexpr Field<u32, 64> member_vtable;  // of each member
constexpr u32 member_vtable_at = 64;
constexpr u32 member_vt = 0x004D0B10;
constexpr u32 slot_destroy = 8, slot_built = 12, slot_leave = 16, slot_draw = 20;
constexpr u32 size = 176;
}  // namespace PacketPair

// ---- Shared helpers -------------------------------------------------------------------------

// An allocation a later step uses without a test: a failure ends through the fatal dump.
KV_INLINE u32 pe_alloc_checked(GuestContext* ctx, GuestFunction allocate, u32 bytes, u32 ra, const char* who) {
    u32 block = call(ctx, allocate, ra, bytes);
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", who, bytes);
    return block;
}

// A float to an unsigned integer, truncated, as the guest's conversion does.
KV_INLINE u32 pe_to_unsigned(f32 v) {
    if (v >= 2147483648.0f) return (u32)cvt_w_s(fsub(v, 2147483648.0f)) ^ 0x80000000u;
    return (u32)cvt_w_s(v);
}

// Builds a TrailElement of n points in a 240-byte block: the ribbon constructor, then the trail's
// tables and an empty point list.
void trail_element_build(GuestContext* ctx, u32 element, u32 n, u32 ra);

// The NodeDrawable placement of the trail emitters: the identity with row 3 taken from the
// anchor's world translation, into the leaf node's local matrix, which is marked dirty.
void emitter_follow_anchor(GuestContext* ctx, u32 object, u32 anchor, u32 ra);

// The set-up the trail emitters share: the drawable reset, the element built, textured, coloured
// and linked into the render list, then the emitter's slot +172.
struct TrailSetUp {
    u32 object, points, rect, colour;
    f32 width;
    GuestFunction texture;
    const char* who;
};
void trail_emitter_set_up(GuestContext* ctx, const TrailSetUp& a, u32 ra);

// Takes 2.0 off the step timer at `timer` until it is below 2.0.
void emitter_timer_wrap(GuestContext* ctx, u32 timer);

// The sprite-quad emitter's restart, and the record step over the whole pool (the answer
// `finished`, cleared by any record still alive).
void sprite_emitter_restart(GuestContext* ctx, u32 obj, u32 a1, u32 a2, u32 ra);
// The burst spawn loop: records scattered in a cube of the sprite size around the origin vector
// at `origin` (0: around the emitter), until the cursor has passed over the whole pool.
void sprite_emitter_burst(GuestContext* ctx, u32 obj, u32 origin, u32 ra);
// The pools of the sprite emitters: `count` records of `record_size` bytes built by `record_ctor`
// in a game heap array (its address at records_at), and the mesh stream built by `stream_ctor`
// for `quads` sprites (its address in the next word), set up with 88. Both are used without a
// test afterwards, so a missing block ends through the fatal dump naming `who`.
struct MeshPool {
    u32 records_at, record_size, record_ctor;
    GuestFunction stream_ctor;
    const char* who;
};
u32 mesh_pool_build(GuestContext* ctx, const MeshPool& k, u32 obj, u32 count, u32 quads, u32 ra);
// The release of the sprite pools: the record array (+624) and the mesh stream (+628) freed and
// unlinked, the emitting byte and the u16 count at the given offsets cleared, the colour detached.
void mesh_pool_release(GuestContext* ctx, u32 obj, u32 flag_at, u32 count_at, u32 ra);
u32 sprite_emitter_step_all(GuestContext* ctx, u32 obj, f32 dt, f32 size, u32 finished, u32 ra);

// The facing draw matrix of the billboard drawables (+480): local x the undone camera rotation x
// placement x the world position; and the two state packets sent.
void facing_draw_matrix(GuestContext* ctx, u32 obj, u32 ra);
void facing_send_packets(GuestContext* ctx, u32 obj, u32 a1, u32 ra);
// The camera-facing draw of the ring and the spiral flash: the draw matrix from the local one,
// the undone camera rotation, the placement and the world position; the screen matrix with the
// screen mapping's factor `spread`; then the hook, the packet pair, the state packets and the
// render-list member.
void camera_facing_draw(GuestContext* ctx, u32 obj, u32 a1, f32 spread, u32 ra);
// The 40-unit clock of the ring and the spiral flash: time advanced and held at 40.0 (answer 1
// once reached), the local matrix set to a uniform scale of time / 2.5 + 0.01 (grow 0) or
// time / grow + 1.0; and their colour call with the alpha of the fade in over 10 and out over 30.
u32 flash_advance(GuestContext* ctx, u32 obj, f32 dt, f32 grow, u32 ra);
void flash_colour(GuestContext* ctx, u32 obj, f32 r, f32 g, f32 b, u32 ra);
// The local matrix (+544) set to diag(s, s, s, 1).
void local_uniform_scale(GuestContext* ctx, u32 obj, f32 s, u32 ra);
// A sprite part's age advanced by dt and held at its lifetime (the words at age_at and life_at);
// the answer is 1 once the lifetime is reached.
u32 sprite_age_step(GuestContext* ctx, u32 obj, u32 age_at, u32 life_at, f32 dt);
// A sprite part's release: its element (the word at element_at) unlinked from the render list
// (+616) and forgotten, then the drawable's render-list words cleared.
void sprite_part_release(GuestContext* ctx, u32 obj, u32 element_at, u32 ra);
// A PacketPair in a new 176-byte block (a failure ends through the fatal dump naming `who`).
u32 packet_pair_build(GuestContext* ctx, const char* who, u32 ra);

// ---- Functions of this area ----------------------------------------------------------------

GUEST_DECLARE_EU(func_001CE100);  // ParticleEmitter set-up
GUEST_DECLARE_EU(func_001CDA90);  // start with a random head
GUEST_DECLARE_EU(func_001CE060);  // start with the head at the origin
GUEST_DECLARE_EU(func_001CDD20);  // update
GUEST_DECLARE_EU(func_001CD640);  // tethered update
GUEST_DECLARE_EU(func_001D2B40);  // AnchorTrailEmitter set-up
GUEST_DECLARE_EU(func_001D2AB0);  // start
GUEST_DECLARE_EU(func_001D29B0);  // update
GUEST_DECLARE_EU(func_001D28B0);  // draw step
GUEST_DECLARE_EU(func_001D27D0);  // SplineTrailEmitter set-up
GUEST_DECLARE_EU(func_001D2630);  // start
GUEST_DECLARE_EU(func_001D23A0);  // update
GUEST_DECLARE_EU(func_001D1FE0);  // draw step
GUEST_DECLARE_EU(func_001D26B0);  // release
GUEST_DECLARE_EU(func_001D3690);  // HelixTrailEmitter set-up
GUEST_DECLARE_EU(func_001D3510);  // start
GUEST_DECLARE_EU(func_001D2F60);  // update
GUEST_DECLARE_EU(func_001D2EB0);  // draw step
GUEST_DECLARE_EU(func_001D3590);  // release
GUEST_DECLARE_EU(func_001D2C90);  // tip position
GUEST_DECLARE_EU(func_001D3620);  // HeadSpriteElement destructor
GUEST_DECLARE_EU(func_001D5140);  // StaggeredFlareEmitter set-up
GUEST_DECLARE_EU(func_001D4FC0);  // restart
GUEST_DECLARE_EU(func_001D4E60);  // update
GUEST_DECLARE_EU(func_001D50A0);  // release
GUEST_DECLARE_EU(func_001D1C30);  // MotionFacingPart update
GUEST_DECLARE_EU(func_001D1F50);  // start
GUEST_DECLARE_EU(func_001CDC80);  // draw step
GUEST_DECLARE_EU(func_001D2AE0);  // release
GUEST_DECLARE_EU(func_001D2730);  // TrailElement destructor
GUEST_DECLARE_EU(func_001D4C80);  // EmitterManager init
GUEST_DECLARE_EU(func_001D4B20);  // restart
GUEST_DECLARE_EU(func_001D45A0);  // update
GUEST_DECLARE_EU(func_001D48C0);  // record step
GUEST_DECLARE_EU(func_001D4C00);  // release
GUEST_DECLARE_EU(func_001D4E30);  // ParticleRecord constructor
GUEST_DECLARE_EU(func_001D4060);  // RingEmitterManager init
GUEST_DECLARE_EU(func_001D3F60);  // ring restart
GUEST_DECLARE_EU(func_001D3CF0);  // ring update
GUEST_DECLARE_EU(func_001D44A0);  // arc-burst restart
GUEST_DECLARE_EU(func_001D40F0);  // arc-burst update
GUEST_DECLARE_EU(func_001D18E0);  // BillboardEmitter set-up
GUEST_DECLARE_EU(func_001D1860);  // release
GUEST_DECLARE_EU(func_001D0EB0);  // update
GUEST_DECLARE_EU(func_001D0F60);  // BillboardParticle step
GUEST_DECLARE_EU(func_001D1460);  // spawn
GUEST_DECLARE_EU(func_001D1BD0);  // constructor
GUEST_DECLARE_EU(func_001CFED0);  // narrow burst start
GUEST_DECLARE_EU(func_001D14B0);  // wide burst start
GUEST_DECLARE_EU(func_001D0E80);  // BillboardStreamEmitter configure
GUEST_DECLARE_EU(func_001D0DC0);  // start
GUEST_DECLARE_EU(func_001D0900);  // update
GUEST_DECLARE_EU(func_001D0870);  // BillboardSprayEmitter configure
GUEST_DECLARE_EU(func_001D07B0);  // start
GUEST_DECLARE_EU(func_001D0290);  // update
GUEST_DECLARE_EU(func_001CCB70);  // FlutterEmitter set-up
GUEST_DECLARE_EU(func_001CCA30);  // restart
GUEST_DECLARE_EU(func_001CC930);  // update
GUEST_DECLARE_EU(func_001CC810);  // respawn all
GUEST_DECLARE_EU(func_001CCAF0);  // release
GUEST_DECLARE_EU(func_001CC5D0);  // FlutterParticle spawn
GUEST_DECLARE_EU(func_001CC150);  // step
GUEST_DECLARE_EU(func_001CCFC0);  // constructor
GUEST_DECLARE_EU(func_001CF170);  // PuffEmitter set-up
GUEST_DECLARE_EU(func_001CF040);  // start
GUEST_DECLARE_EU(func_001CEA70);  // update
GUEST_DECLARE_EU(func_001CED70);  // per-puff step
GUEST_DECLARE_EU(func_001CF0F0);  // release
GUEST_DECLARE_EU(func_001CF860);  // PuffRecord constructor
GUEST_DECLARE_EU(func_001CFE70);  // AngleSpinner set-up
GUEST_DECLARE_EU(func_001CFD60);  // step
GUEST_DECLARE_EU(func_001CFE40);  // release
GUEST_DECLARE_EU(func_001CFA20);  // SpinningSpriteEmitter set-up
GUEST_DECLARE_EU(func_001CF8D0);  // update
GUEST_DECLARE_EU(func_001CF8A0);  // release
GUEST_DECLARE_EU(func_001CFC80);  // SpinningSpriteEmitterB set-up
GUEST_DECLARE_EU(func_001CFB30);  // update
GUEST_DECLARE_EU(func_001CFB00);  // release
GUEST_DECLARE_EU(func_001CE980);  // ExpandingRingEmitter set-up
GUEST_DECLARE_EU(func_001CE7D0);  // start
GUEST_DECLARE_EU(func_001CE660);  // update
GUEST_DECLARE_EU(func_001CE270);  // draw
GUEST_DECLARE_EU(func_001CE7F0);  // release
GUEST_DECLARE_EU(func_001CE870);  // PacketPair destructor
GUEST_DECLARE_EU(func_001CE900);  // member destructor
GUEST_DECLARE_EU(func_001CEA50);  // member constructor
GUEST_DECLARE_EU(func_001CE970);  // empty method
GUEST_DECLARE_EU(func_001D8660);  // BillboardDrawable draw step
GUEST_DECLARE_EU(func_001D76C0);  // SpiralFlash set-up
GUEST_DECLARE_EU(func_001D7600);  // start
GUEST_DECLARE_EU(func_001D7450);  // update
GUEST_DECLARE_EU(func_001D7060);  // draw
GUEST_DECLARE_EU(func_001D7620);  // release
GUEST_DECLARE_EU(func_001D7E20);  // FlickerSprite set-up
GUEST_DECLARE_EU(func_001D7CB0);  // update
GUEST_DECLARE_EU(func_001D7DC0);  // restart
GUEST_DECLARE_EU(func_001D7DE0);  // release
GUEST_DECLARE_EU(func_001D7BE0);  // base scale
GUEST_DECLARE_EU(func_001D7BF0);  // texel rectangle from fractions
GUEST_DECLARE_EU(func_001D8070);  // SheetCycleSprite set-up
GUEST_DECLARE_EU(func_001D7F50);  // update
GUEST_DECLARE_EU(func_001D8010);  // restart
GUEST_DECLARE_EU(func_001D8030);  // release
GUEST_DECLARE_EU(func_001CA2B0);  // SheetCycleSprite release from the root part
GUEST_DECLARE_EU(func_001CA2D0);  // from the element part
GUEST_DECLARE_EU(func_001D9540);  // DriftingSprite and SpinningDriftSprite set-up
GUEST_DECLARE_EU(func_001D9000);  // external step
GUEST_DECLARE_EU(func_001D9130);  // set colour
GUEST_DECLARE_EU(func_001D9500);  // release
GUEST_DECLARE_EU(func_001D9200);  // DriftingSprite update
GUEST_DECLARE_EU(func_001D9420);  // restart
GUEST_DECLARE_EU(func_001D8C50);  // SpinningDriftSprite update
GUEST_DECLARE_EU(func_001D8E40);  // restart
GUEST_DECLARE_EU(func_001D8B10);  // PathFadeSprite set-up
GUEST_DECLARE_EU(func_001D8880);  // update
GUEST_DECLARE_EU(func_001D8A50);  // restart
GUEST_DECLARE_EU(func_001D8AD0);  // release
GUEST_DECLARE_EU(func_001D8470);  // DiscFlash set-up
GUEST_DECLARE_EU(func_001D82C0);  // update
GUEST_DECLARE_EU(func_001D83C0);  // restart
GUEST_DECLARE_EU(func_001D8430);  // release
GUEST_DECLARE_EU(func_001D7020);  // ScatterRecord constructor
GUEST_DECLARE_EU(func_001DA530);  // lifetimes
GUEST_DECLARE_EU(func_001DA290);  // travels
GUEST_DECLARE_EU(func_001DA1C0);  // sizes
GUEST_DECLARE_EU(func_001D9B90);  // colours
GUEST_DECLARE_EU(func_001DA780);  // record step
GUEST_DECLARE_EU(func_001DAA90);  // ScatterEmitter set-up
GUEST_DECLARE_EU(func_001DA600);  // update
GUEST_DECLARE_EU(func_001DA950);  // restart
GUEST_DECLARE_EU(func_001DA9A0);  // texture rectangle
GUEST_DECLARE_EU(func_001DAA10);  // release
GUEST_DECLARE_EU(func_001D9B30);  // draw
GUEST_DECLARE_EU(func_001D6E60);  // ScatterTrailEmitter set-up
GUEST_DECLARE_EU(func_001D6C70);  // update
GUEST_DECLARE_EU(func_001D9A80);  // FadingElement constructor
GUEST_DECLARE_EU(func_001DB0C0);  // RisingElement constructor
GUEST_DECLARE_EU(func_001DAFD0);  // RisingCluster set-up
GUEST_DECLARE_EU(func_001DAC40);  // randomiser
GUEST_DECLARE_EU(func_001DAE00);  // update
GUEST_DECLARE_EU(func_001DAEA0);  // restart
GUEST_DECLARE_EU(func_001DAF40);  // release
GUEST_DECLARE_EU(func_001D98C0);  // FadingCluster set-up
GUEST_DECLARE_EU(func_001D9640);  // update
GUEST_DECLARE_EU(func_001D96E0);  // restart
GUEST_DECLARE_EU(func_001D9780);  // texel rectangle
GUEST_DECLARE_EU(func_001D9830);  // release
GUEST_DECLARE_EU(func_001D8550);  // HeldElementSprite set-up
GUEST_DECLARE_EU(func_001D84F0);  // release
GUEST_DECLARE_EU(func_001D5D60);  // SparkRecordEmitter set-up
GUEST_DECLARE_EU(func_001D5BE0);  // start
GUEST_DECLARE_EU(func_001D5640);  // update
GUEST_DECLARE_EU(func_001D5960);  // record step
GUEST_DECLARE_EU(func_001D5570);  // transform update
GUEST_DECLARE_EU(func_001D5CB0);  // release
GUEST_DECLARE_EU(func_001D6020);  // strip element constructor
GUEST_DECLARE_EU(func_001D6040);  // SparkRecord constructor
GUEST_DECLARE_EU(func_001D7980);  // FlipbookSprite set-up
GUEST_DECLARE_EU(func_001D78E0);  // start
GUEST_DECLARE_EU(func_001D7820);  // update
GUEST_DECLARE_EU(func_001D7940);  // release
GUEST_DECLARE_EU(func_001DB370);  // GrowingFlash set-up
GUEST_DECLARE_EU(func_001DB160);  // update
GUEST_DECLARE_EU(func_001DB310);  // restart
GUEST_DECLARE_EU(func_001DB330);  // release
GUEST_DECLARE_EU(func_001DB730);  // SpinningFlash set-up
GUEST_DECLARE_EU(func_001DB430);  // update
GUEST_DECLARE_EU(func_001DB640);  // restart
GUEST_DECLARE_EU(func_001DB6F0);  // release
GUEST_DECLARE_EU(func_001D6750);  // MoteEmitter set-up
GUEST_DECLARE_EU(func_001D6610);  // start
GUEST_DECLARE_EU(func_001D6080);  // update
GUEST_DECLARE_EU(func_001D6370);  // record step
GUEST_DECLARE_EU(func_001D66D0);  // release
GUEST_DECLARE_EU(func_001D6C20);  // MoteRecord constructor
GUEST_DECLARE_EU(func_001D3BC0);  // FallingSparkEmitter set-up
GUEST_DECLARE_EU(func_001D3AB0);  // start
GUEST_DECLARE_EU(func_001D3810);  // update
GUEST_DECLARE_EU(func_001D3BA0);  // release
GUEST_DECLARE_EU(func_001CD470);  // OcclusionGlow set-up
GUEST_DECLARE_EU(func_001CD000);  // draw step
GUEST_DECLARE_EU(func_001CD400);  // release
GUEST_DECLARE_EU(func_001CD610);  // DepthReadbackSlot constructor
GUEST_DECLARE_EU(func_001D5480);  // AlphaMaskedLayer set-up
GUEST_DECLARE_EU(func_001D5410);  // reset
GUEST_DECLARE_EU(func_001D52B0);  // draw

// ---- Functions of other areas ---------------------------------------------------------------

GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100300);     // heap placement option
GUEST_DECLARE_EU(func_0018D950);  // ribbon (ParticleElement) constructor
GUEST_DECLARE2(func_0018C420, 0x0018C420, 0x0018D360);  // strip layout
GUEST_DECLARE_EU(func_0018D010);  // texel rectangle
GUEST_DECLARE_EU(func_0018D2A0);  // texel rectangle, second form
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale
GUEST_DECLARE_EU(func_002AD0F0);  // add
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_0018CDA0);  // element colour
GUEST_DECLARE2(func_0018C3C0, 0x0018C3C0, 0x0018D300);  // set the head point
GUEST_DECLARE2(func_0018C2D0, 0x0018C2D0, 0x0018D210);  // commit the head point
GUEST_DECLARE2(func_0018C3E0, 0x0018C3E0, 0x0018D320);  // empty the point list
GUEST_DECLARE_EU(func_0018D7A0);  // free the point buffer
GUEST_DECLARE2(func_0018B840, 0x0018B840, 0x0018C780);  // rebuild the strip
GUEST_DECLARE_EU(func_00191BC0);  // ParticleElement base destructor
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random generator
GUEST_DECLARE_EU(func_002A27F0);  // render list attach
GUEST_DECLARE_EU(func_002A27A0);  // render list detach
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node marked dirty
GUEST_DECLARE(func_0013AEA0);  // static identity
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // matrix row 3
GUEST_DECLARE_EU(func_001ED930);  // NodeDrawable reset
GUEST_DECLARE_EU(func_001ED6F0);  // drawable start
GUEST_DECLARE_EU(func_001ED570);  // NodeDrawable draw pass
GUEST_DECLARE_EU(func_001ED910);  // clear the render-list words
GUEST_DECLARE_EU(func_001EBF90);  // DrawableBase reset
GUEST_DECLARE_EU(func_001EBD20);  // DrawableBase start
GUEST_DECLARE_EU(func_001EBF50);  // DrawableBase colour detach
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_002B84E0);  // sprite MeshStream constructor
GUEST_DECLARE_EU(func_002B8BB0);  // block: centre
GUEST_DECLARE_EU(func_002B88F0);  // block: corner offsets
GUEST_DECLARE_EU(func_002B8820);  // block: texture rectangle
GUEST_DECLARE_EU(func_002B8A90);  // block: colour bytes
GUEST_DECLARE_EU(func_002B8730);  // block: draw flag

}  // namespace guest
