// The common object bases and their core: the records of the render-state object family (the
// common, extended, placed and compact bases, the track cursor and matrix track they carry, the node
// drawables and common parts built on them), the part list and attachment of factory objects, the
// scheduled object with its anchors and schedule records, the object holder part and the
// frame-buffer texture packets; the functions the folder's files call across it and beyond it.
// European table only: no description gives these functions a Japanese address.
#pragma once
#include "guest/engine/engine.h"
#include "guest/common_object_core/object_protocol.h"
#include "guest/drawables/drawable_base.h"
#include "guest/element2d/element_list.h"
#include "guest/engine/math_records.h"
#include "guest/engine/node.h"
#include "guest/game_sound/game_sound.h"
#include "guest/object_lists/object_lists.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE2(func_001B50F0, 0x001B50F0, 0x001B6520);  // part list append
GUEST_DECLARE_EU(func_0013B950);  // RootObject destructor

// ---- The CommonObjectBase layout ----------------------------------------------------------------
// A CommonObjectBase and every class built on it carry ten vtable words: nine in the object and
// one in the RootObject virtual base that the word at +448 points to; a level's offset word is the
// RootObject's +20.
struct CommonLevel {
    DataAddr v8, v104, v160, v468, vroot, v624, v952, v1148, v1212, v1288;
    u32 root_at;  // where a complete object of the level holds its RootObject
};
namespace CommonObjectBase {
constexpr u32 element = 192;       // composite 2D element part (912 bytes)
constexpr Field<u32, 448> root_ptr;  // the RootObject virtual base
constexpr Field<u32, 468> vtable_element;
constexpr u32 vertex_stream = 480;   // the element's VertexStream, a Node
constexpr u32 element_member = 896;
constexpr u32 animation = 1104;      // AnimationSet, 64 bytes
constexpr u32 cursor = 1168;         // TrackCursor
constexpr Field<u32, 1164> animation_length;  // the AnimationSet's length word
constexpr Field<u32, 1200> cursor_data;
constexpr Field<f32, 1204> cursor_time;
constexpr Field<u8, 1210> cursor_loop;
constexpr Field<u16, 456> element_count;  // the element list's count and array
constexpr Field<u32, 464> elements;
constexpr Field<u32, 624> vtable_stream;
constexpr u32 stream_colour = 704;
constexpr u32 track = 1216;          // MatrixTrack
constexpr u32 colour = 1296;         // red, green, blue, alpha
constexpr Field<u32, 1312> attach_word;
constexpr Field<u32, 1316> parent;
constexpr Field<u32, 1320> texture;  // bound TextureImage, or 0
constexpr Field<f32, 1324> start_delay;
constexpr Field<f32, 1328> delay_left;  // below 0 while the start is delayed
constexpr Field<u8, 1332> loop;
constexpr Field<u8, 1333> element_state;
constexpr u32 size = 1336;
constexpr CommonLevel level = {0x004D16C0, 0x004D16D4, 0x004D16E8, 0x004D1728, 0x004D1828,
                               0x004D1770, 0x004D1790, 0x004D17C0, 0x004D17CC, 0x004D17E0, 1336};
}  // namespace CommonObjectBase

// Stores a level's ten words (the RootObject's through +448) and its offset word.
void common_level_store(GuestContext* ctx, u32 object, const CommonLevel& level);
// The CommonObjectBase part of a larger object: built with in-charge flag 0 and the AnimationSet
// argument; destroyed with flags 0 (its RootObject left to the caller).
void common_base_build_parts(GuestContext* ctx, u32 object, u32 animation_arg, u32 ra);
void common_base_destroy_parts(GuestContext* ctx, u32 object, u32 ra);

// The release hook of a TrackCursor's table (its methods lie with the game's sound requests).
inline constexpr u32 track_cursor_slot_release = 16;

// A cell-animation track: its matrix carries the current cell's texture offset in row 3.
namespace MatrixTrack {
constexpr u32 matrix = 0;
constexpr u32 offset_row = 48;
constexpr Field<u32, 64> data;
constexpr Field<f32, 68> time;
constexpr Field<u32, 72> vtable;
constexpr DataAddr vt_track{0x004D0AC0};
constexpr u32 slot_release = 12;
}  // namespace MatrixTrack

// The cell-animation description a MatrixTrack steps through.
namespace CellAnimation {
constexpr Field<f32, 12> cell_width;
constexpr Field<f32, 16> cell_height;
constexpr Field<u8, 20> cells_per_row;
constexpr Field<u8, 21> frames;
constexpr Field<u16, 22> duration;
}  // namespace CellAnimation

namespace CommonObjectBaseExt {
constexpr u32 matrix = 1344;
constexpr u32 second_matrix = 1408;
constexpr u32 direction = 1472;
constexpr u32 axis = 1488;
constexpr Field<u8, 1504> axis_flag;
constexpr Field<u32, 1508> word1508;
constexpr u32 size = 1512;
constexpr CommonLevel level = {0x004D1530, 0x004D1544, 0x004D1558, 0x004D1598, 0x004D169C,
                               0x004D15E0, 0x004D1600, 0x004D1630, 0x004D163C, 0x004D1650, 1512};
}  // namespace CommonObjectBaseExt

namespace PlacedObjectBase {
constexpr u32 placement = 1344;
constexpr u32 size = 1412;
constexpr CommonLevel level = {0x004D13A0, 0x004D13B4, 0x004D13C8, 0x004D1408, 0x004D150C,
                               0x004D1450, 0x004D1470, 0x004D14A0, 0x004D14AC, 0x004D14C0, 1412};
}  // namespace PlacedObjectBase

// The common part of the factory classes: a CommonObjectBase, its entry id, its RootObject.
namespace CommonPart {
constexpr Field<u32, 1336> entry_id;
constexpr u32 root = 1340;
constexpr u32 size = 1408;
constexpr CommonLevel level = {0x004D0E50, 0x004D0E64, 0x004D0E78, 0x004D0EB8, 0x004D0FB8,
                               0x004D0F00, 0x004D0F20, 0x004D0F50, 0x004D0F5C, 0x004D0F70, 1340};
}  // namespace CommonPart

// The extended common part (kept with the core, whose variant factory builds it): a
// CommonObjectBaseExt, its own entry id, its RootObject.
namespace CommonPartExt {
constexpr Field<u32, 1512> entry_id;
constexpr u32 root = 1516;
constexpr u32 size = 1600;
constexpr CommonLevel level = {0x004D0CC0, 0x004D0CD4, 0x004D0CE8, 0x004D0D28, 0x004D0E2C,
                               0x004D0D70, 0x004D0D90, 0x004D0DC0, 0x004D0DCC, 0x004D0DE0, 1516};
}  // namespace CommonPartExt

// The axis setters' shared steps: the flag byte, the direction, the normalised cross product of
// the direction and the second vector as the axis.
void axis_set(GuestContext* ctx, u32 object, u32 flag, u32 direction, u32 second, u32 direction_at, u32 axis_at, u32 flag_at,
              u32 ra);

// ---- CompactObjectBase --------------------------------------------------------------------------
namespace CompactObjectBase {
constexpr Field<u32, 176> element_list_ptr;  // ElementList virtual base (its +256 the RootObject)
constexpr Field<u32, 180> vertex_stream_ptr;  // VertexStream virtual base
constexpr Field<u32, 188> vtable_element;
constexpr u32 element = 176;
constexpr u32 cursor = 192;
constexpr u32 track = 240;
constexpr u32 matrix = 320;
constexpr u32 colour = 384;
constexpr Field<s32, 400> key;
constexpr Field<u32, 404> owner;     // the draw-list owner
constexpr Field<f32, 408> duration;  // 0 or less: no time limit
constexpr Field<f32, 412> elapsed;
constexpr Field<u32, 224> cursor_data;
constexpr Field<f32, 228> cursor_time;
constexpr Field<u8, 234> cursor_loop;
constexpr u32 root = 416;          // where a complete object holds its virtual bases
constexpr u32 element_list = 448;
constexpr u32 vertex_stream = 736;
constexpr u32 size = 1168;         // with the VertexStream
// Its nine words: +8, +104, +160, +188, the ElementList's +276, the RootObject's +16, the
// VertexStream's +144, +236, +312; and where its virtual bases lie in a complete object.
struct Level {
    DataAddr v8, v104, v160, v188, vlist, vroot, vstream, v236, v312;
    u32 root_at, list_at, stream_at;
};
constexpr Level level = {0x004D1160, 0x004D1174, 0x004D1188, 0x004D11C8, 0x004D126C, 0x004D1248,
                         0x004D12B4, 0x004D11F4, 0x004D1208, 416, 448, 736};
// Slots of its table at +8.
constexpr u32 slot_restarted = 184, slot_forward = 188, slot_visible = 196;
}  // namespace CompactObjectBase
// The element part of the drawing code is this layout.
namespace ElementPart = CompactObjectBase;
// The element part that turns towards the view: its own fields after the ElementPart's.
namespace FacingElementPart {
constexpr u32 facing_matrix = 416;
constexpr u32 axis = 480;
constexpr u32 facing = 496;
constexpr Field<u8, 512> axis_flag;
constexpr Field<s32, 516> mode;  // 0 billboard, 2 yaw only, others none
constexpr u32 size = 1264;
constexpr CompactObjectBase::Level level = {0x004D0FE0, 0x004D0FF4, 0x004D1008, 0x004D1048, 0x004D10EC, 0x004D10C8,
                                            0x004D1134, 0x004D1074, 0x004D1088, 520, 544, 832};
}  // namespace FacingElementPart
// A node whose world matrix was just written: copied to its render matrix, both dirty bits
// cleared (in that order), then its subtree updated with the word w.
inline constexpr u32 node_render_matrix = 240;
GUEST_DECLARE_EU(func_002B7860);  // node subtree update
void node_world_finish(GuestContext* ctx, u32 node, u32 w, u32 ra);
// The view object the facing code reads: the current view, else the current scene object.
u32 facing_view(GuestContext* ctx, u32 ra);
// The word of an ElementList virtual base beyond its record: its offset word.
inline constexpr u32 element_list_offset_word = 280;
namespace VertexStreamBase {  // the words the classes here write into their VertexStream virtual base
constexpr Field<u32, 144> vtable;
constexpr u32 offset_word = 416;
}  // namespace VertexStreamBase

void compact_level_store(GuestContext* ctx, u32 object, const CompactObjectBase::Level& level);
// The virtual bases of a complete CompactObjectBase-layout object whose bases lie at root, list
// and stream: pointed at and built.
void compact_bases_build(GuestContext* ctx, u32 object, u32 root, u32 list, u32 stream, u32 ra);
// The CompactObjectBase level built and destroyed in place (in-charge flag 0, flags 0).
void compact_base_build_parts(GuestContext* ctx, u32 object, u32 ra);
void compact_base_destroy_parts(GuestContext* ctx, u32 object, u32 ra);
// Its three virtual bases destroyed in place: VertexStream, ElementList, RootObject.
void compact_bases_destroy(GuestContext* ctx, u32 list, u32 stream, u32 root, u32 ra);

// ---- The node drawables (their destructors and methods lie with the common object base) ---------
// The NodeDrawable layout carries five words, at +8, +104, +160, +320 and +336; a class's words
// lie at V, V + 0x14, V + 0x28, V + 0x68 and V + 0x80 from its primary table V. The DrawableBase
// layout has its fifth at +496, V + 0x88.
namespace NodeDrawable {
constexpr u32 leaf = 176;             // LeafNode, its table at +320
constexpr u32 list_item = 336;        // list item record, its table at +336
constexpr u32 colour = 384;           // ColourMember
constexpr u32 transform = 448;        // transform record
constexpr u32 matrix = 544;
constexpr u32 draw_matrix = 480;       // what the draw pass builds for the transform record
constexpr Field<u32, 608> owner;      // the draw-list owner
constexpr Field<u32, 612> parent;
constexpr Field<u32, 616> render_mode_record;  // the render member the draw pass sends
constexpr Field<u32, 620> texture;
constexpr u32 size = 624;
constexpr DataAddr vt = 0x004D1920;
}  // namespace NodeDrawable
namespace PlacedNodeDrawable {
constexpr u32 placement = 624;
constexpr u32 size = 688;
constexpr DataAddr vt = 0x004D1850;
}  // namespace PlacedNodeDrawable
inline constexpr u32 k_node_layout_words[5] = {8, 104, 160, 320, 336};
inline constexpr u32 k_node_layout_deltas[5] = {0, 0x14, 0x28, 0x68, 0x80};
inline constexpr u32 k_drawable_layout_words[5] = {8, 104, 160, 320, 496};
inline constexpr u32 k_drawable_layout_deltas[5] = {0, 0x14, 0x28, 0x68, 0x88};
KV_INLINE void node_layout_store(GuestContext* ctx, u32 object, u32 v) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, object + k_node_layout_words[i], v + k_node_layout_deltas[i]);  // no poll: five words
}
KV_INLINE void drawable_layout_store(GuestContext* ctx, u32 object, u32 v) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, object + k_drawable_layout_words[i], v + k_drawable_layout_deltas[i]);  // no poll: five words
}

// ---- Factory objects and their part list -----------------------------------------------------------
namespace FactoryObject {
constexpr Field<u32, 144> vtable;
constexpr Field<s32, 152> type_word;    // what the object factory compares with an id-range index
constexpr u32 second = 160;             // the draw registration record
constexpr Field<u32, 160> draw_owner;
constexpr Field<u32, 164> draw_link;
constexpr Field<u32, 172> vtable_second;
constexpr Field<f32, 184> float184;
constexpr DataAddr vt_factory = 0x004CD7D0, vt_factory_second = 0x004CD7E8;
// Slots of the table at +144.
constexpr u32 slot_body = 52, slot_registry_data = 60, slot_registry_word = 68, slot_records = 72, slot_release = 88,
              slot_alive = 96, slot_float = 100, slot_set_matrix = 116;
// What the object factory calls on every element it creates, and the creation parameters it
// stores into an element whose query answers non-zero.
constexpr u32 slot_init = 48, slot_registry_link = 104, slot_takes_parameters = 124;
constexpr Field<u32, 352> callback;
constexpr Field<u32, 368> mode;
constexpr Field<u16, 376> index;
}  // namespace FactoryObject
namespace PartList {
constexpr u32 entries = 204;
constexpr u32 capacity = 32;
constexpr Field<u32, 332> parent;
constexpr Field<u32, 336> model;
constexpr Field<u32, 340> records;
constexpr Field<s16, 344> count;
constexpr Field<u16, 346> record_count;
constexpr Field<u16, 348> attached;
constexpr Field<u16, 350> word350;
KV_INLINE u32 entry(GuestContext* ctx, u32 object, u32 i) { return ld<u32>(ctx, object + entries + 4 * i); }
// Slots of a part's table (at part + 8).
constexpr u32 slot_delete = 8, slot_word80 = 80, slot_word84 = 84, slot_attach = 88, slot_detach = 92, slot_step = 96,
              slot_seek = 100;
}  // namespace PartList
// A draw owner: its list of registered records and its table.
namespace DrawOwner {
constexpr Field<u32, 8> head;
constexpr Field<u32, 12> vtable;
constexpr u32 slot_register = 12;
}  // namespace DrawOwner
// A record registered with a draw owner (a factory object's second base at +160): the owner it is
// registered with and the link to the next record of that owner's list.
namespace DrawRecord {
constexpr Field<u32, 0> owner;
constexpr Field<u32, 4> link;
}  // namespace DrawRecord
// `default_parent_node` (0x539670) and `default_draw_owner` (0x5239F8) come with the engine's and
// the root object's records.

// Appends a node to the owner's draw list of a draw layer (2, 0, 1: its first, second, third list
// record; no list for other layers).
void draw_layer_append(GuestContext* ctx, u32 owner, u32 layer, u32 node, u32 ra);
// A bound texture (0 for none) sends itself into the chain.
void texture_send(GuestContext* ctx, u32 texture, u32 chain, u32 ra);

// Removes record R from the list of its draw owner, found through R's owner word.
void draw_owner_unlink(GuestContext* ctx, u32 owner, u32 record);

// ---- Factory-class destruction --------------------------------------------------------------------
// A part class embedded in factory classes, named by its primary table V: its layout decides where
// its words go (the node-drawable and drawable-base layouts derive them from V; a ParticleElement
// base adds V + 0xD0 and V + 0xF8 at its +0 and +64), then its body (slot +76) when it has one, the
// element base's destructor and the primary base's destructor, each with flags 0.
enum PartLayout : u8 { part_node, part_drawable, part_common, part_compact };
struct PartClass {
    DataAddr v;
    PartLayout layout;
    bool body;
    u16 element_at;             // the ParticleElement base, 0 for none
    GuestFunction element_dtor;
    GuestFunction base_dtor;
    const CommonLevel* common;  // the common layout's words; its RootObject follows base_dtor
};
struct FactoryPart {
    u32 offset;
    const PartClass* klass;
};
// The part destruction steps: the part destroyed completely in place, never freed.
void part_destroy(GuestContext* ctx, u32 part, const PartClass& klass, u32 ra);
// The FactoryObject level with flags 0: its words and body, the second base's two levels, the Node.
void factory_object_level(GuestContext* ctx, u32 object, u32 ra);
// The rest of a full-form destructor: the parts in the order given, the FactoryObject level, the free.
void factory_destroy_rest(GuestContext* ctx, u32 object, u32 flags, const FactoryPart* parts, u32 count, u32 ra);
// A full-form destructor from its registers ($a0 = object, $a1 = flags; $v0 = object): its own
// words V and V + 0x18, its body (slot +52), then the rest.
void factory_destroy(GuestContext* ctx, u32 v, const FactoryPart* parts, u32 count, u32 ra);
// The own level of a factory class: V at +144, V + 0x18 at +172.
KV_INLINE void factory_level_store(GuestContext* ctx, u32 object, u32 v) {
    st<u32>(ctx, object + 144, v);
    st<u32>(ctx, object + 172, v + 0x18);
}
// A this-adjusting entry: $a0 back from a secondary base to the object, then on in the target.
KV_INLINE void adjust_this(GuestContext* ctx, u32 by, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, target);
}
// The clear shape of the factory classes: slot +76 of each part (offsets from the object), then
// the part list clear.
void factory_clear(GuestContext* ctx, u32 object, const u16* parts, u32 count, u32 ra);
KV_INLINE void part_release(GuestContext* ctx, u32 part, u32 ra) {
    vcall(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
}
KV_INLINE void part_append(GuestContext* ctx, u32 object, u32 part, u32 ra) { call(ctx, func_001B50F0, ra, object, part); }

// ---- Scheduled object ------------------------------------------------------------------------------
// A ScheduledObject (400 bytes): a factory object whose parts start on a schedule, with a
// PartAnchor beside every part-list entry.
namespace ScheduledObject {
constexpr Field<u32, 352> hook;  // message hook (object, code, data); a non-zero answer ends the message
constexpr Field<u32, 356> anchors;
constexpr Field<s16, 360> anchor_count;
constexpr Field<u32, 364> part_matrix;
constexpr Field<u32, 368> mode;
constexpr Field<f32, 372> elapsed;
constexpr Field<s16, 376> schedule_id;
constexpr Field<u16, 378> word378;
constexpr Field<u16, 380> loop_start;
constexpr Field<u16, 382> loop_end;
constexpr u32 block = 384;  // 16 bytes the subclasses and part sequences use
constexpr u32 size = 400;
constexpr DataAddr vt_scheduled = 0x004CD740, vt_scheduled_second = 0x004CD758;
constexpr DataAddr vt_subclass = 0x004CD640, vt_subclass_second = 0x004CD658;
constexpr u32 mode_loop = 1, mode_keep = 2;
}  // namespace ScheduledObject
namespace PartAnchor {
constexpr u32 size = 208;
constexpr Field<u32, 144> vtable;
constexpr Field<u32, 160> kind;
constexpr Field<u16, 164> start;
constexpr Field<u16, 166> record_index;
constexpr Field<u16, 168> attach_mode;
constexpr Field<s16, 170> group_source;
constexpr Field<s16, 172> group;
constexpr Field<s16, 174> entry_id;
constexpr Field<f32, 176> offset_x;
constexpr Field<f32, 180> offset_y;
constexpr Field<f32, 184> offset_z;
constexpr u32 bytes188 = 188;
constexpr Field<u32, 192> state;
constexpr u32 waiting = 0, running = 1, finished = 2;
constexpr DataAddr vt_anchor = 0x004CD620;
constexpr u32 constructor = 0x001B24A0, destructor = 0x001B2440;  // the anchor array's element functions
KV_INLINE u32 at(GuestContext* ctx, u32 object, u32 i) { return ScheduledObject::anchors.get(ctx, object) + size * i; }
}  // namespace PartAnchor
namespace ScheduleRecord {
constexpr Field<u16, 8> entry_count;
constexpr Field<u16, 10> word10;
constexpr u32 entries = 32;
constexpr u32 max_entries = 32;
}  // namespace ScheduleRecord
namespace ScheduleEntry {
constexpr u32 size = 32;
constexpr Field<u32, 0> kind;
constexpr Field<u16, 4> start;
constexpr Field<u16, 6> record_index;
constexpr Field<u16, 8> attach_mode;
constexpr Field<s16, 10> group_source;
constexpr Field<s16, 12> group;
constexpr Field<s16, 14> entry_id;
constexpr Field<f32, 16> offset_x;
constexpr Field<f32, 20> offset_y;
constexpr Field<f32, 24> offset_z;
constexpr u32 bytes28 = 28;
}  // namespace ScheduleEntry
// The object registry: twelve object pointers.
// The part table a variant factory binds parts to: 28-byte entries keyed by their first word.
namespace PartTable {
constexpr Field<u32, 20> count;
constexpr Field<u32, 24> entries;
constexpr u32 entry_size = 28;
constexpr Field<u32, 4> entry_bit;  // of an entry: its parts take bit 0x100
}  // namespace PartTable
// PartKeyEntry: one 28-byte entry of a part table, what a keyed part rebinds from.
namespace PartKeyEntry {
constexpr Field<s32, 0> key;
constexpr Field<u32, 4> layout;     // of the composite element
constexpr Field<u32, 8> model;
constexpr Field<u32, 16> animation;  // AnimationSet to share
constexpr Field<u32, 20> track;
constexpr Field<u32, 24> matrix_data;
}  // namespace PartKeyEntry
// The key's entry of a part table, or 0 when the table lacks the key (logged once).
u32 part_table_entry(GuestContext* ctx, u32 part, u32 table, s32 key, u32 ra);
// CommonPartOriented: a CommonObjectBaseOriented with its key and its RootObject.
namespace CommonPartOriented {
constexpr Field<s32, 1412> key;
constexpr u32 root = 1416;
constexpr u32 size = 1472;
constexpr CommonLevel level = {0x004D0B30, 0x004D0B44, 0x004D0B58, 0x004D0B98, 0x004D0C9C,
                               0x004D0BE0, 0x004D0C00, 0x004D0C30, 0x004D0C3C, 0x004D0C50, 1416};
}  // namespace CommonPartOriented

namespace ObjectHolderPart {
constexpr Field<u32, 176> owner;
constexpr Field<u32, 180> held;
constexpr Field<u16, 184> request_id;
constexpr u32 size = 192;
constexpr DataAddr vt_holder = 0x004CD6D0, vt_holder_test = 0x004CD6E4, vt_holder_root = 0x004CD6F8;
}  // namespace ObjectHolderPart

// ---- Frame-buffer texture packets ----------------------------------------------------------------
namespace FrameTexturePacket {
constexpr Field<u64, 0> tag_low;
constexpr Field<u64, 8> tag_high;
constexpr Field<u64, 16> tex1;
constexpr Field<u64, 24> tex1_address;
constexpr Field<u64, 32> tex0;
constexpr Field<u64, 40> tex0_address;
constexpr Field<u64, 48> clamp;
constexpr Field<u64, 56> clamp_address;
constexpr Field<u32, 64> vtable;
constexpr u32 size = 80;
constexpr u32 slot_build = 12, slot_release = 16, slot_send = 20;
}  // namespace FrameTexturePacket
namespace FrameTexturePair {
constexpr u32 state_packet = 160;
constexpr Field<u32, 168> state_vtable;
constexpr Field<u32, 172> vtable;
}  // namespace FrameTexturePair
namespace FrameBufferRecord {
constexpr Field<u32, 48> memory;   // its word +12: the base address in 32-bit words
constexpr Field<s32, 56> width;
constexpr Field<s32, 60> height;
}  // namespace FrameBufferRecord

// ---- Functions of this area called across its files and by the common object base -------------
GUEST_DECLARE2(func_001B3F50, 0x001B3F50, 0x001B5380);  // RenderStateObject constructor
GUEST_DECLARE_EU(func_00183290);  // its destructor
GUEST_DECLARE2(func_001B3AD0, 0x001B3AD0, 0x001B4F00);  // CommonObjectBase constructor
GUEST_DECLARE_EU(func_001849F0);  // its destructor
GUEST_DECLARE2(func_001B3F30, 0x001B3F30, 0x001B5360);  // TrackCursor constructor
GUEST_DECLARE_EU(func_00185200);  // its destructor
GUEST_DECLARE2(func_001B3EF0, 0x001B3EF0, 0x001B5320);  // MatrixTrack constructor
GUEST_DECLARE_EU(func_00185270);  // its destructor
GUEST_DECLARE2(func_001B38B0, 0x001B38B0, 0x001B4CE0);  // CommonObjectBaseExt constructor
GUEST_DECLARE_EU(func_00185000);  // its destructor
GUEST_DECLARE_EU(func_001B36C0);  // PlacedObjectBase constructor
GUEST_DECLARE_EU(func_001B3180);  // its destructor
GUEST_DECLARE_EU(func_001811E0);  // axis setter of the extended base
GUEST_DECLARE2(func_001B3D00, 0x001B3D00, 0x001B5130);  // CompactObjectBase constructor
GUEST_DECLARE_EU(func_001B3370);  // its destructor
GUEST_DECLARE_EU(func_001B3C90);  // axis setter of the compact subclass
GUEST_DECLARE2(func_001B5750, 0x001B5750, 0x001B6B80);  // part list reset
GUEST_DECLARE_EU(func_001B56D0);  // part list clear
GUEST_DECLARE_EU(func_001B53B0);  // factory object attach
GUEST_DECLARE_EU(func_001B52A0);  // factory object detach
GUEST_DECLARE_EU(func_001B5170);  // step the parts
GUEST_DECLARE_EU(func_001B55D0);  // a word to slot +80 of every part
GUEST_DECLARE_EU(func_001B4900);  // start an anchor
GUEST_DECLARE_EU(func_001B4710);  // rewind a schedule
GUEST_DECLARE_EU(func_001B2530);  // variant factory
GUEST_DECLARE_EU(func_001B5990);  // ObjectHolderPart destructor
GUEST_DECLARE_EU(func_001B5AC0);  // ScheduledObject destructor
GUEST_DECLARE_EU(func_001B5790);  // destructor of its subclass
GUEST_DECLARE_EU(func_001B5980);  // ObjectHolderPart forget

// The node drawables (the common object base area).
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // Matrix4 default constructor

// Resets and presets of this subsystem's second share.
GUEST_DECLARE2(func_001EAC90, 0x001EAC90, 0x001ECAD0);  // CommonPart reset
GUEST_DECLARE2(func_001ED2A0, 0x001ED2A0, 0x001EF0E0);  // common base reset without an entry id
GUEST_DECLARE_EU(func_001EBB90);  // CompactObjectBase reset
GUEST_DECLARE_EU(func_001EBF90);  // DrawableBase reset
GUEST_DECLARE_EU(func_001ED930);  // NodeDrawable-layout reset
GUEST_DECLARE_EU(func_001ED9A0);  // RenderStateObject-layout reset

// Other areas.
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE_EU(func_002B0FA0);  // ALPHA_1 value
GUEST_DECLARE_EU(func_002B1350);  // TEST_1 alpha test fields
GUEST_DECLARE_EU(func_002B1310);  // TEST_1 destination alpha fields
GUEST_DECLARE_EU(func_002B12E0);  // TEST_1 depth fields
GUEST_DECLARE_EU(func_002B1A50);  // StatePacket subclass constructor
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // ColourMember constructor
GUEST_DECLARE2(func_002B7B40, 0x002B7B40, 0x002BAA90);  // RenderNode constructor
GUEST_DECLARE_EU(func_002AEB00);  // DMA REF tag
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // list item record constructor
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_002A5950);  // the ElementList's member destructor
GUEST_DECLARE_EU(func_002AB240);  // PointerArray release
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product A x B
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD200, 0x002AD200, 0x002B0150);  // cross product
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE_EU(func_002409D0);  // Node destructor
GUEST_DECLARE_EU(func_00240890);  // remove every child node
GUEST_DECLARE_EU(func_00240930);  // remove a child node
GUEST_DECLARE_EU(func_00240980);  // add a child node
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a subtree dirty
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // Vector4 (0, 0, 0, 1)
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // composite element constructor
GUEST_DECLARE2(func_00152660, 0x00152660, 0x001531B0);  // its member's destructor
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);  // ElementList destructor
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // the compact composite element's constructor
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);  // its destructor
GUEST_DECLARE2(func_00151230, 0x00151230, 0x00151D80);  // the composite element's destructor
GUEST_DECLARE_EU(func_00155990);  // AnimationSet constructor
GUEST_DECLARE_EU(func_00155870);  // its destructor
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // model node record of a named node
GUEST_DECLARE_EU(func_001E5400);  // model matrix of a named node
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE(func_0013AEA0);  // identity from the static identity
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // Vector4 from four floats
GUEST_DECLARE2(func_00170C10, 0x00170C10, 0x00171830);  // FactoryObject destructor
GUEST_DECLARE_EU(func_001B0F70);  // destructor of an intermediate factory class
GUEST_DECLARE_EU(func_001B22F0);  // the anchor array
GUEST_DECLARE_EU(func_001F0F00);  // resource package entry
GUEST_DECLARE_EU(func_001F0FC0);  // part table entry of an id
GUEST_DECLARE_EU(func_001D8070);  // sprite emitter set-ups
GUEST_DECLARE_EU(func_001D7E20);
GUEST_DECLARE_EU(func_001D7980);
GUEST_DECLARE_EU(func_00191820);  // ParticleElement destructor
GUEST_DECLARE_EU(func_00182C90);  // PlacedNodeDrawable destructor
GUEST_DECLARE_EU(func_0017F030);  // NodeDrawable destructor

}  // namespace guest
