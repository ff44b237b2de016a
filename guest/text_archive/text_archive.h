// Text output and archive files: archive access through the file-name table and the shared
// request slots, resource package views, animation sets and the mixer, the text sprite and its
// glyph blit, the character model with its part loaders, camera tracks and view transforms, the
// placement set, the depth probe, screen effects and the screen-capture sprites. What the
// folder's files share: the records they own, the guest data they name, and the functions they
// call across files and beyond the folder. European addresses, except for the three Japanese
// variants of the character model module.
#pragma once
#include "guest/element2d/element_2d.h"
#include "guest/element2d/sprite_element.h"
#include "guest/element2d/textured_element.h"
#include "guest/element2d/element_list.h"
#include "guest/element2d/model_element.h"
#include "guest/element2d/render_packet_record.h"
#include "guest/element2d/texture_image.h"
#include "guest/engine/engine.h"
#include "guest/factory_methods_a/package_element_set.h"
#include "guest/front_end/stage_flow.h"
#include "guest/front_end/texture_set_record.h"
#include "guest/frame_core/frame_core.h"
#include "guest/layout/colour_rgba.h"
#include "guest/layout/layout_view.h"
#include "guest/release_layout.h"
#include "guest/render_state/render_state.h"
#include "guest/root_object/root_object.h"
#include "guest/scene_updaters/model_sparkle.h"
#include "guest/text_archive/animation_set.h"
#include "guest/text_archive/model_part_loader.h"
#include "guest/text_archive/resource_package.h"
#include "guest/text_archive/screen_effect.h"
#include "runtime/guest.h"

namespace guest {

// ---- Shared helpers --------------------------------------------------------------------------------
// The destructors' rule: free when the low 16 bits of the flags, read as a signed number, are above 0.
KV_INLINE bool ta_frees(u32 flags) { return (s16)(u16)flags > 0; }
KV_INLINE void ta_free_by_flags(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    if (ta_frees(flags)) call(ctx, func_001004B0, ra, object);
}
// An allocation the description uses without a test: a failure ends through the fatal dump.
KV_INLINE u32 ta_alloc(GuestContext* ctx, GuestFunction allocate, u32 bytes, u32 ra, const char* who) {
    u32 block = call(ctx, allocate, ra, bytes);
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", who, bytes);
    return block;
}
// Deletes an object through its deleting destructor (slot +8 of the table at vtable_offset).
KV_INLINE void ta_delete(GuestContext* ctx, u32 object, u32 vtable_offset, u32 ra) {
    if (object != 0) vcall(ctx, object, vtable_offset, 8, ra, 1u);
}
KV_INLINE void ta_set_vec(GuestContext* ctx, u32 a, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, a, x);
    st_f(ctx, a + 4, y);
    st_f(ctx, a + 8, z);
    st_f(ctx, a + 12, w);
}
KV_INLINE void ta_copy_qword(GuestContext* ctx, u32 to, u32 from) { st128(ctx, to, ld128(ctx, from)); }
// An adjusting entry: the object's address from a part's, then on in the target (a tail call, so
// the target's result is the entry's). From a virtual-base part the delta word leads back.
KV_INLINE void ta_enter(GuestContext* ctx, u32 object, GuestFunction target) {
    set_reg(ctx, A0, object);
    jump(ctx, target);
}
KV_INLINE u32 ta_from_part(GuestContext* ctx, u32 part, u32 delta_word, u32 offset) {
    return part + (u32)ld<s32>(ctx, part + delta_word) - offset;
}
// The guest's float-to-integer conversion, truncating and saturating.
KV_INLINE s32 ta_int(f32 v) { return cvt_w_s(v); }

// ---- Archive file access -----------------------------------------------------------------------------
inline constexpr u32 k_archive_files = 13208;         // file indices 1..13208; 0 is no file
inline constexpr u32 file_name_table = 0x003DA590;    // 13209 name pointers
inline constexpr u32 file_sector_table = 0x00488650;  // u16 sectors per file index
inline constexpr u32 archive_request_slots = 0x00523A50;
inline constexpr u32 k_archive_slots = 128;
inline constexpr u32 archive_partition_ptr = 0x005000C4;
inline constexpr u32 archive_file_name = 0x0048ED90;
inline constexpr u32 archive_reader_class_data = 0x0048EDA8;

namespace ArchiveFile {
constexpr Field<u8, 0x00> open;
constexpr Field<u8, 0x01> complete;
constexpr Field<u32, 0x04> index;
constexpr Field<u32, 0x08> buffer;
constexpr Field<u32, 0x0C> slot;
constexpr Field<u32, 0x10> vtable;
constexpr u32 size_of = 20;
constexpr DataAddr vt_file = 0x004C9730;
constexpr u32 slot_delete = 8, slot_open_by_name = 12, slot_read = 20, slot_poll = 24, slot_close = 28, slot_size = 32;
}  // namespace ArchiveFile

namespace ArchiveRequestSlot {
constexpr Field<u16, 0x00> state;
constexpr Field<u32, 0x04> index;
constexpr Field<u32, 0x08> buffer;
constexpr Field<u32, 0x0C> bytes;
constexpr Field<u32, 0x10> offset;
constexpr u32 size_of = 20;
// States: free, held by an open file, read requested, transfer running, read complete, and the
// read that ended in an ADXF error or that ADXF refused, which this port adds so that a failed
// read does not hold every request behind it.
constexpr u16 k_free = 0, k_held = 1, k_requested = 2, k_running = 3, k_complete = 4, k_failed = 5;
}  // namespace ArchiveRequestSlot
KV_INLINE u32 archive_slot(u32 i) { return archive_request_slots + ArchiveRequestSlot::size_of * i; }

namespace ArchiveReader {
constexpr Field<u16, 0x00> step;  // the Task's step counter
constexpr Field<u16, 0x3C> pump_state;
constexpr Field<s32, 0x40> served;
constexpr Field<u32, 0x44> transfer;
constexpr Field<u32, 0x48> buffer_record;
constexpr Field<u32, 0x4C> descriptor;
constexpr u32 vt_task = 0x004C96E0, vt_20 = 0x004C96E8, vt_36 = 0x004C96F4;
}  // namespace ArchiveReader

// ---- Resource packages ---------------------------------------------------------------------------------
inline constexpr u32 package_magic = 0x0041A8F8;  // the ResourcePackage record: resource_package.h

// The archive's and the packages' functions called across the folder.
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_00157250);  // poll
GUEST_DECLARE_EU(func_00157590);  // close through the table
GUEST_DECLARE_EU(func_00157370);  // find_file_index
GUEST_DECLARE_EU(func_00156BF0);  // the request pump
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // package reset
GUEST_DECLARE2(func_001568A0, 0x001568A0, 0x001573F0);  // n-th entry of a type
GUEST_DECLARE_EU(func_00156930);  // first entry of a type

// A package view built in place over data, as its users build it inline.
KV_INLINE void package_view_build(GuestContext* ctx, u32 view, u32 vtable, u32 ra) {
    call(ctx, func_00157630, ra, view);
    ArchiveFile::vtable.set(ctx, view, vtable);
    ResourcePackage::offsets.set(ctx, view, 0);
    ResourcePackage::base.set(ctx, view, 0);
    ResourcePackage::types.set(ctx, view, 0);
    ResourcePackage::count.set(ctx, view, 0);
    ResourcePackage::flags.set(ctx, view, 0);
}
KV_INLINE void package_view_destroy(GuestContext* ctx, u32 view, u32 vtable, u32 ra) {
    ArchiveFile::vtable.set(ctx, view, vtable);
    call(ctx, func_00156AD0, ra, view);
    call(ctx, func_001575C0, ra, view, 0u);
}
// Entry i's data: the package base plus the entry's offset.
KV_INLINE u32 package_entry(GuestContext* ctx, u32 view, u32 i) {
    return ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * i);
}

// ---- Animation sets and the mixer (the AnimationSet record: animation_set.h) ----------------------
namespace TrackEntry {
constexpr Field<u32, 0x00> rotation;
constexpr Field<u32, 0x04> position;
constexpr Field<u32, 0x08> scale;
constexpr Field<u32, 0x0C> vtable;
constexpr u32 size_of = 16;
constexpr u32 vt_entry = 0x004C9590;
}  // namespace TrackEntry

GUEST_DECLARE_EU(func_001559F0);  // AnimationSet constructor
GUEST_DECLARE_EU(func_00155870);  // AnimationSet destructor
GUEST_DECLARE_EU(func_00155540);  // fill from a track record
GUEST_DECLARE_EU(func_001558E0);  // share
inline constexpr u32 k_animation_set_ctor = 0x001559F0, k_animation_set_dtor = 0x00155870;

// ---- Text sprite ----------------------------------------------------------------------------------------
inline constexpr u32 text_packet_users = 0x005000BC;   // u16
inline constexpr u32 text_packet_record = 0x005000C0;  // the shared RenderPacketRecord
inline constexpr u32 text_palette = 0x0041A730;        // 112 colours: 7 of 16 levels

namespace TextSprite {
constexpr u32 part208 = 208;
constexpr Field<u32, 0xD8> vtable216;
constexpr Field<u32, 0xDC> vtable220;
constexpr Field<u8, 0x164> uses_shared_packets;
constexpr Field<u32, 0x168> file_holder;
constexpr Field<u32, 0x16C> texture;
constexpr Field<u32, 0x170> picture_holder;
constexpr Field<u32, 0x174> canvas;
constexpr Field<u32, 0x178> clut;
constexpr Field<u32, 0x17C> tim2_file;
constexpr Field<u32, 0x180> word384;
constexpr Field<u32, 0x184> packet_record;
constexpr Field<s32, 0x188> row_stride;
constexpr Field<s32, 0x18C> row_count;
constexpr Field<s32, 0x190> canvas_width;
constexpr Field<s32, 0x194> canvas_height;
constexpr u32 own_root = 408;
constexpr u32 vt_sprite = 0x004C95B0, vt_216 = 0x004C95E0, vt_220 = 0x004C95F4, vt_root = 0x004C9630;
}  // namespace TextSprite

// ---- Character model -------------------------------------------------------------------------------------
namespace CharacterModel {
// The ElementList and ModelElement base parts' fields are theirs (ElementList::, ModelElement::);
// the animation part's current AnimationSet (its newest layer's):
constexpr Field<u32, 0x304> current_set;
// The character model's own fields.
constexpr Field<u32, 0x390> placement;
constexpr Field<u8, 0x394> parts_done;
constexpr Field<u8, 0x395> borrowed_parts;
constexpr Field<u16, 0x396> model_id;
constexpr Field<u8, 0x398> copy_placement;
constexpr Field<s32, 0x39C> model_variant;
constexpr Field<u16, 0x3A0> variant_value;
constexpr Field<u8, 0x3A3> reloc_part_wanted;
constexpr Field<u8, 0x3A4> render_member_wanted;
constexpr Field<u32, 0x3A8> model_package;
constexpr Field<u32, 0x3AC> texture_package;
constexpr Field<u32, 0x3B0> texture_file_0;
constexpr Field<u32, 0x3B4> texture_file_1;
constexpr u32 texture_set_a = 952;  // TextureSetRecord
constexpr Field<u32, 0x3BC> texture_set_a_package;
constexpr Field<u32, 0x3E8> texture_set_b;
constexpr Field<u32, 0x3EC> display_entry;
constexpr Field<u32, 0x3F0> anim_guard;
constexpr Field<u32, 0x3F4> pose_data;
constexpr Field<u32, 0x3F8> reloc_block;
constexpr Field<u32, 0x3FC> member_a;
constexpr Field<u32, 0x400> member_b;
constexpr u32 part_owned = 1028;  // six bytes: model, texture, texture set, animation, pose, relocatable block
constexpr u32 part_loaders = 1036;
constexpr Field<u8, 0x6CC> anim_ready;
constexpr Field<u8, 0x6CD> anim_enabled;
constexpr Field<u8, 0x6CE> pose_loaded;
constexpr Field<u16, 0x6D0> entry_flag_value;
constexpr Field<u8, 0x6D2> external_packets;
constexpr Field<u32, 0x6D4> packet_record_0;
constexpr Field<u32, 0x6D8> texture_object;  // PackageElementSet
constexpr Field<u32, 0x6DC> packet_record_1;
constexpr Field<u32, 0x6E0> anim_sets;
constexpr Field<u32, 0x6E4> pose_set;
constexpr Field<s32, 0x6E8> pose_frame;
constexpr Field<s32, 0x6EC> pose_code;
constexpr u32 pose_slots = 1776;   // six PoseSlots
constexpr u32 pose_records = 2064;  // six u16
constexpr Field<u32, 0x81C> anim_keys;
constexpr Field<u16, 0x820> anim_key_count;
constexpr Field<u16, 0x822> anim_index;
constexpr Field<u16, 0x824> anim_key;
constexpr u32 loader_vector = 2096;
constexpr Field<u8, 0x840> root_motion_mode;
constexpr Field<u8, 0x841> root_pin;
constexpr Field<u16, 0x842> attached_count;
constexpr Field<u8, 0x844> anim_started;
constexpr Field<u32, 0x848> attach_matrix;
constexpr Field<u16, 0x84C> head_record;
constexpr u32 mapped_records = 2126;  // ten u16
constexpr u32 record_slots = 2146;    // 23 u16
constexpr Field<u8, 0x890> look_reset;
constexpr u32 look_target = 2208;
constexpr u32 look_angles = 2224;
constexpr Field<u8, 0x8C0> look_enabled;
constexpr Field<u32, 0x8C4> key_track_buffer;
constexpr Field<u32, 0x8C8> key_track;
constexpr u32 own_placement = 2256;
constexpr u32 own_root = 2320;
constexpr u32 vt_model = 0x004C9760, vt_root = 0x004C9824, vt_body = 0x004C97A8, vt_animation = 0x004C97C8;
constexpr ModelElementTables vt_level{vt_model, vt_body, vt_animation, vt_root};
constexpr u16 k_no_model = 255, k_no_record = 0xFFFF;
constexpr u32 record_size = 288;
}  // namespace CharacterModel
KV_INLINE u32 model_record(GuestContext* ctx, u32 model, u32 index) {
    return ModelElement::bones.get(ctx, model) + CharacterModel::record_size * index;
}

namespace PoseSlot {
constexpr u32 rotation = 0, position = 16, scale = 32, size_of = 48;
}

KV_INLINE u32 model_loader(u32 model, u32 k) { return model + CharacterModel::part_loaders + ModelPartLoader::size_of * k; }

// A ResourcePackage view on the key-track file followed by a KeyTrackCursor (its fields are the
// cursor's, at +36); the cursor takes this class's own table over its base's.
namespace KeyTrackPackage {
constexpr u32 cursor = 36;
constexpr u32 size_of = 60;
constexpr u32 vt_package = 0x004C9860, vt_cursor = 0x004C9888;
}  // namespace KeyTrackPackage
KV_INLINE u32 key_track_cursor(u32 package) { return package + KeyTrackPackage::cursor; }

// The pose code a key-track cursor's value gives: the value below 6, else 5.
KV_INLINE u32 model_cursor_code(GuestContext* ctx, u32 key_track) {
    u16 v = KeyTrackCursor::code.get(ctx, key_track_cursor(key_track));
    return v < 6 ? v : 5;
}

namespace AttachedModel {
constexpr u32 size_of = 960;
}

// The release-specific constants of the module's set-up, clone and member classes: the
// European values, and the Japanese release's where its variants differ.
struct ModelRelease {
    u32 attached_root;  // where the AttachedModel's RootObject part lies
    u32 vt_attached[4];  // +276, RootObject +16, +432, +760
    u32 vt_member_base[4], vt_member[4];  // +16, +176, +360, +456
    u32 vt_blend_part, vt_test_part;
    u32 member_setup_slot;
    u32 record_keys, root_key, head_key, key_indices;
    u32 member_table;  // one byte per model id
    u32 package_vtable;
    u32 copy_size_word, image_words;  // the small data of the texture set-up
    u32 second_record_psm_flag;
};
extern const ModelRelease k_model_eu, k_model_jp;

GUEST_DECLARE_EU(func_0015AF30);  // reset
GUEST_DECLARE_EU(func_0015AE40);  // part buffer release
GUEST_DECLARE_EU(func_00157B30);  // pose blend
GUEST_DECLARE_EU(func_00158340);  // display entry for a code
GUEST_DECLARE_EU(func_001582B0);  // display entry for a flag word
GUEST_DECLARE_EU(func_00158980);  // compose a transform into a matrix
GUEST_DECLARE_EU(func_001584E0);  // look-at step

// Record indices by key, as the set-up and the clone find them.
void model_find_records(GuestContext* ctx, u32 model, const ModelRelease& r, u32 self);
// The inline constructions of the two attached members.
void model_build_attached(GuestContext* ctx, u32 block, const ModelRelease& r, u32 self);
void model_build_render_member(GuestContext* ctx, u32 block, const ModelRelease& r, u32 self);
// The display entry of texture_set_a for a code.
u32 model_entry_of_set_a(GuestContext* ctx, u32 model, u16 code, u32 self);

// ---- Camera tracks and view transforms --------------------------------------------------------------
namespace CameraScalarKey {
constexpr Field<f32, 0x0> value;
constexpr Field<u16, 0x4> time;
constexpr Field<u16, 0x6> flags;
}  // namespace CameraScalarKey
namespace CameraVectorKey {
constexpr Field<u16, 0xC> time;
constexpr Field<u16, 0xE> flags;
}  // namespace CameraVectorKey
namespace CameraTrackBlock {
constexpr Field<f32, 0x04> duration;
constexpr Field<u16, 0x08> eye_count;
constexpr Field<u16, 0x0A> target_count;
constexpr Field<u16, 0x0C> roll_count;
constexpr Field<u16, 0x0E> fov_count;
constexpr Field<f32, 0x10> initial_fov;
constexpr u32 keys = 32;
}  // namespace CameraTrackBlock
constexpr u16 k_key_cut = 1, k_key_hold = 2;

// The key a time selects: key 0 before the first key's time, else the first key past the time,
// else the last key (index n).
struct CameraKey {
    u32 key, index;
};
CameraKey camera_find(GuestContext* ctx, u32 keys, s32 n, f32 t, u32 stride);
f32 camera_scalar(GuestContext* ctx, u32 keys, s32 n, f32 t, bool interpolate);

namespace ViewTransform {
constexpr Field<u32, 0x00> view;
constexpr u32 eye = 16, target = 32;
constexpr Field<f32, 0x30> roll;
constexpr Field<u32, 0x40> block;
constexpr Field<u32, 0x44> eye_keys;
constexpr Field<u32, 0x48> target_keys;
constexpr Field<u32, 0x4C> roll_keys;
constexpr Field<u32, 0x50> fov_keys;
constexpr u32 offset = 96;
constexpr Field<f32, 0x70> time;
constexpr Field<f32, 0x74> banked;
constexpr Field<u8, 0x78> holding;
constexpr Field<u32, 0x7C> vtable;
constexpr u32 size_of = 128;
constexpr u32 vt_record = 0x004C9978;
}  // namespace ViewTransform
GUEST_DECLARE_EU(func_0015CDD0);  // ViewTransform destructor

GUEST_DECLARE_EU(func_002B1130);  // fill an image transfer packet
// A local-to-local image transfer packet filled by the render-state routine; its ninth argument,
// the destination point, goes in the caller's first stack slot.
KV_INLINE void ta_fill_transfer(GuestContext* ctx, u32 packet, u32 sbp, u32 sbw, u32 spsm, u32 source_rect, u32 dbp, u32 dbw,
                                u32 dpsm, u32 point, u32 ra) {
    Frame f(ctx, 0x10);
    st<u32>(ctx, f.at(0), point);
    call(ctx, func_002B1130, ra, packet, sbp, sbw, spsm, source_rect, dbp, dbw, dpsm);
}
KV_INLINE void ta_set_rect(GuestContext* ctx, u32 a, s32 x, s32 y, s32 w, s32 h) {
    st<s32>(ctx, a, x);
    st<s32>(ctx, a + 4, y);
    st<s32>(ctx, a + 8, w);
    st<s32>(ctx, a + 12, h);
}
// The display's frame buffers: FrameBuffer i of the set, the half index, and the back buffer.
KV_INLINE u32 ta_frame_buffer(GuestContext* ctx, u32 i) { return ld<u32>(ctx, ld<u32>(ctx, frame_buffer_set_ptr) + 4 * i); }
KV_INLINE u32 ta_half_index(GuestContext* ctx) { return ChainBuffer::half_index.get(ctx, ld<u32>(ctx, display_buffers_ptr)); }
KV_INLINE u32 ta_back_buffer(GuestContext* ctx) { return ta_frame_buffer(ctx, ta_half_index(ctx) ^ 1); }
// A FrameBuffer's or an ImageBuffer's GS memory base address in 32-bit words.
KV_INLINE u32 ta_gs_base(GuestContext* ctx, u32 memory_block) { return (u32)GsMemoryBlock::start.get(ctx, memory_block); }
KV_INLINE s32 ta_screen(GuestContext* ctx, u32 offset) { return ld<s32>(ctx, ld<u32>(ctx, engine_object_ptr) + offset); }

// ---- Placement sets, depth probes, screen effects -----------------------------------------------------
namespace PlacementSet {
constexpr Field<u16, 0x2C> slot_count;
constexpr Field<u32, 0x30> slots;
constexpr u32 vt_set = 0x004C9940;
}  // namespace PlacementSet
namespace PlacementEntry {
constexpr u32 first = 16, second = 32;
constexpr Field<f32, 0x30> value;
constexpr Field<u32, 0x40> vtable;
constexpr u32 vt_entry = 0x004C9960;
}  // namespace PlacementEntry

inline constexpr u32 probe_image = 0x005000C8;
inline constexpr u32 probe_users = 0x005000CC;
namespace DepthProbeBuffer {
constexpr Field<u32, 0x00> block;
constexpr Field<u32, 0x04> copy_packet;
constexpr Field<u32, 0x08> second_packet;
constexpr Field<u32, 0x0C> store_image;
constexpr Field<u16, 0x10> index;
constexpr Field<u32, 0x14> vtable;
constexpr u32 size_of = 24;
constexpr u32 vt_buffer = 0x004C99A0;
}  // namespace DepthProbeBuffer
namespace DepthProbe {
constexpr Field<u8, 0x30> current;
constexpr Field<u32, 0x34> vtable;
constexpr u32 vt_probe = 0x004C9990;
}  // namespace DepthProbe

// ---- Screen-capture sprites -------------------------------------------------------------------------
namespace FrameTexturePair {
constexpr Field<u32, 0x0> textures;
constexpr Field<u32, 0x4> records;
constexpr Field<u8, 0x8> flip;
constexpr Field<u32, 0xC> vtable;
inline constexpr DataAddr vt_pair = 0x004C9BA0;
}  // namespace FrameTexturePair
// The texture a pair shows this frame: the display half's, or the other one's when flipped.
KV_INLINE u32 ta_pair_texture(GuestContext* ctx, u32 pair) {
    u32 k = ta_half_index(ctx) ^ (FrameTexturePair::flip.get(ctx, pair) != 0 ? 1 : 0);
    return FrameTexturePair::textures.get(ctx, pair) + TextureImage::size * k;
}

namespace FrameSprite {
constexpr u32 pair = 356, own_root = 372, part208 = 208;
constexpr u32 size_of = 400;
inline constexpr DataAddr vt_sprite = 0x004C9AE0, vt_216 = 0x004C9B10, vt_220 = 0x004C9B24, vt_pair = 0x004C9B54,
                          vt_root = 0x004C9B7C;
}  // namespace FrameSprite
// Its five class tables and its RootObject's adjustment.
KV_INLINE void frame_sprite_tables(GuestContext* ctx, u32 s) {
    Element2D::vtable.set(ctx, s, FrameSprite::vt_sprite);
    u32 root = Element2D::root.get(ctx, s);
    RootObject::vtable.set(ctx, root, FrameSprite::vt_root);
    st<u32>(ctx, s + 216, FrameSprite::vt_216);
    st<u32>(ctx, s + 220, FrameSprite::vt_220);
    FrameTexturePair::vtable.set(ctx, s + FrameSprite::pair, FrameSprite::vt_pair);
    RootObject::adjust.set(ctx, root, (s32)(s + FrameSprite::own_root - root));
}
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // Element2D constructor
// The construction its creators perform inline, on a block of FrameSprite::size_of bytes (the
// clash event's display object is one too).
KV_INLINE void frame_sprite_build(GuestContext* ctx, u32 s, u32 self) {
    Element2D::root.set(ctx, s, s + FrameSprite::own_root);
    call(ctx, func_00141AA0, self, s + FrameSprite::own_root);
    call(ctx, func_0014E400, self, s, 0u);
    u32 pair = s + FrameSprite::pair;
    FrameTexturePair::vtable.set(ctx, pair, FrameTexturePair::vt_pair);
    FrameTexturePair::textures.set(ctx, pair, 0);
    FrameTexturePair::records.set(ctx, pair, 0);
    FrameTexturePair::flip.set(ctx, pair, 0);
    frame_sprite_tables(ctx, s);
}
namespace KeyframedFrameSprite {
constexpr Field<u32, 0xA0> corners;
constexpr Field<u16, 0xA8> vertex_count;
constexpr Field<u32, 0xBC> texture;
constexpr u32 pair = 196, own_root = 212;
constexpr u32 vt_sprite = 0x004C9A60, vt_pair = 0x004C9A94, vt_root = 0x004C9ABC;
}  // namespace KeyframedFrameSprite

namespace SpriteHolder {
constexpr Field<u32, 0x00> held_element;
constexpr Field<u32, 0x04> held_texture;
constexpr Field<u32, 0x08> held_record;
constexpr Field<u8, 0x0C> owns_record;
constexpr Field<u32, 0x10> vtable;
constexpr u32 size_of = 20;
constexpr u32 vt_holder = 0x004C9BC0, vt_base = 0x004C9BE0;
}  // namespace SpriteHolder

GUEST_DECLARE_EU(func_0015E980);  // FrameTexturePair set-up
GUEST_DECLARE_EU(func_0015E3D0);  // KeyframedFrameSprite draw
GUEST_DECLARE_EU(func_0015E550);  // KeyframedFrameSprite screen set-up
// The full-screen rectangle of the screen-capture sprites' set-ups.
void capture_screen_rect(GuestContext* ctx, u32 rect, u32 self);

// ---- Functions of other areas ---------------------------------------------------------------------------
// The frame core's task base and the objects it keeps.
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_00139AB0);  // task_end

GUEST_DECLARE_EU(func_00138DD0);  // the ArchiveReader
GUEST_DECLARE_EU(func_0013AA20);  // the task-owning object
GUEST_DECLARE(func_0013A470);  // register a task
// The game sound layer's partition and ADXF file wrappers.
GUEST_DECLARE_EU(func_0029D750);  // partition constructor
GUEST_DECLARE_EU(func_0029D600);  // load the partition's file table
GUEST_DECLARE_EU(func_0029D6B0);  // partition destructor
GUEST_DECLARE_EU(func_0029D580);  // partition file descriptor
GUEST_DECLARE_EU(func_0029D980);  // ADXF file object
GUEST_DECLARE_EU(func_0029D9F0);  // seek
GUEST_DECLARE_EU(func_0029DB50);  // non-blocking read
GUEST_DECLARE_EU(func_0029DAB0);  // status
GUEST_DECLARE_EU(func_0029DA60);  // stop
// The engine library.
GUEST_DECLARE_EU(func_002A1810);  // set-record base constructor
GUEST_DECLARE_EU(func_002A1720);  // set-record base destructor
GUEST_DECLARE_EU(func_002A15E0);  // two-array record constructor
GUEST_DECLARE_EU(func_002A14E0);  // two-array record destructor
GUEST_DECLARE_EU(func_002A1CC0);  // three-pointer holder initialiser
GUEST_DECLARE_EU(func_002A1B50);  // holder release
GUEST_DECLARE_EU(func_002A1BF0);  // holder destructor
GUEST_DECLARE_EU(func_002A18A0);  // track entry matrix at a time
GUEST_DECLARE_EU(func_002A1AD0);  // rotation channel
GUEST_DECLARE_EU(func_002A1A60);  // position channel
GUEST_DECLARE_EU(func_002A19F0);  // scale channel
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_002A0180);  // look-at object constructor
GUEST_DECLARE_EU(func_0029FEA0);  // look-at update
GUEST_DECLARE_EU(func_002A0130);  // look-at destructor
GUEST_DECLARE_EU(func_002A3210);  // remove from the list table
GUEST_DECLARE_EU(func_002A5950);
GUEST_DECLARE_EU(func_002A0CF0);  // node draw step
GUEST_DECLARE_EU(func_002A1130);  // view base destructor
GUEST_DECLARE_EU(func_00240980);  // node_add_child
GUEST_DECLARE_EU(func_00240930);  // node_remove_child
GUEST_DECLARE_EU(func_00240890);  // node_remove_children
// The render-state classes.
GUEST_DECLARE_EU(func_002AD620);  // name object constructor
GUEST_DECLARE_EU(func_002AD5C0);  // name object destructor
GUEST_DECLARE_EU(func_002B26D0);  // key channel constructor
GUEST_DECLARE_EU(func_002B2600);  // key channel set
GUEST_DECLARE_EU(func_002B7860);  // node transform update
GUEST_DECLARE_EU(func_002B7BB0);  // render member alpha
GUEST_DECLARE_EU(func_002B1130);  // fill an image transfer packet
GUEST_DECLARE_EU(func_002B1240);  // ImageTransferPacket constructor
GUEST_DECLARE_EU(func_002B11E0);  // its destructor
GUEST_DECLARE_EU(func_002B1A50);  // FixedPacketSender constructor
GUEST_DECLARE_EU(func_002B19F0);  // its destructor
GUEST_DECLARE_EU(func_0029CE10);  // GS image object constructor
GUEST_DECLARE_EU(func_0029CBD0);  // GS image transfer to main memory
// The root object class and its geometry.
GUEST_DECLARE_EU(func_001475E0);  // quaternion slerp
GUEST_DECLARE_EU(func_00147860);  // quaternion to matrix
GUEST_DECLARE_EU(func_00147E50);  // matrix to quaternion
GUEST_DECLARE_EU(func_00149600);  // triangle normal
// The 2D element library.
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // Element2D destructor
GUEST_DECLARE2(func_0014E1C0, 0x0014E1C0, 0x0014E3D0);  // Element2D reset
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // Element2D set_depth
GUEST_DECLARE2(func_0014E7D0, 0x0014E7D0, 0x0014E9E0);  // word +144 cleared
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);  // draw update
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);  // draw request
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);  // attach to the current scene
GUEST_DECLARE2(func_0014DCC0, 0x0014DCC0, 0x0014DED0);  // draw through the RootObject
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // TextureImage from a TIM2 file
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // bind a TextureImage
GUEST_DECLARE2(func_0014F3A0, 0x0014F3A0, 0x0014FCD0);  // build a TextureImage's packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FDC0, 0x0014FDC0, 0x00150910);  // RenderPacketRecord destructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // RenderPacketRecord set-up
GUEST_DECLARE2(func_0014FBC0, 0x0014FBC0, 0x00150710);  // RenderPacketRecord set-up again
GUEST_DECLARE2(func_0014F980, 0x0014F980, 0x001504D0);  // RenderPacketRecord image
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
inline constexpr u32 k_texture_image_ctor = 0x0014F940, k_texture_image_dtor = 0x0014F8D0;
inline constexpr u32 k_packet_record_ctor = 0x0014FE60, k_packet_record_dtor = 0x0014FDC0;
// The TIM2 routines of the bring-up glue.
GUEST_DECLARE_EU(func_002376C0);  // create a single-picture TIM2 image
GUEST_DECLARE_EU(func_002378A0);  // write a CLUT colour
GUEST_DECLARE_EU(func_00237B10);  // CLUT of a picture
GUEST_DECLARE_EU(func_00237B40);  // pixels of a level
GUEST_DECLARE_EU(func_00237C40);  // picture holder set
GUEST_DECLARE_EU(func_00237C50);  // picture holder destructor
GUEST_DECLARE_EU(func_00237CA0);  // picture holder constructor
GUEST_DECLARE_EU(func_00237CB0);  // picture n of a file
GUEST_DECLARE_EU(func_00237EA0);  // file holder set with check
GUEST_DECLARE_EU(func_00237EC0);  // file holder destructor
GUEST_DECLARE_EU(func_00237F10);  // file holder constructor
// The model element base class and its element list.
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // model element constructor
GUEST_DECLARE2(func_00152660, 0x00152660, 0x001531B0);  // animation part destructor
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);  // ElementList destructor
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // record by index
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // record_of_key
GUEST_DECLARE2(func_00151620, 0x00151620, 0x00152170);  // per-frame layout
GUEST_DECLARE2(func_00151A40, 0x00151A40, 0x00152590);  // start an animation
GUEST_DECLARE2(func_00151AE0, 0x00151AE0, 0x00152630);  // model element update
GUEST_DECLARE2(func_00151BD0, 0x00151BD0, 0x00152720);  // remove from the scene
GUEST_DECLARE2(func_00151C80, 0x00151C80, 0x001527D0);  // add to a scene
GUEST_DECLARE2(func_00151E50, 0x00151E50, 0x001529A0);  // records and elements from a package
GUEST_DECLARE2(func_00151FA0, 0x00151FA0, 0x00152AF0);  // records and elements from another model
GUEST_DECLARE2(func_00151DD0, 0x00151DD0, 0x00152920);  // release the records and elements
GUEST_DECLARE2(func_00152760, 0x00152760, 0x001532B0);  // ElementList set_opacity
GUEST_DECLARE2(func_00152C10, 0x00152C10, 0x00153760);  // give an image to the elements of a key
// The front-end flow's texture set records and key-track cursors.
GUEST_DECLARE_EU(func_002BDD00);  // clear a record
GUEST_DECLARE_EU(func_002BDC20);  // bind a record's elements
GUEST_DECLARE_EU(func_002BDCA0);  // release a record's element set
GUEST_DECLARE_EU(func_002BD9E0);  // the entry of a code
GUEST_DECLARE_EU(func_002BDAE0);  // the pose frame of a code
GUEST_DECLARE_EU(func_002BD950);  // cursor reset
GUEST_DECLARE2(func_002BD880, 0x002BD880, 0x002C07D0);  // cursor step
GUEST_DECLARE2(func_002BDD20, 0x002BDD20, 0x002C0C70);  // key to flag word
GUEST_DECLARE_EU(func_002BD9A0);  // copy a record, not owning
// The frame core's identity matrix and model-data walks.
GUEST_DECLARE(func_0013AEA0);
GUEST_DECLARE_EU(func_001400B0);
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);
GUEST_DECLARE2(func_0013FE60, 0x0013FE60, 0x00140040);
// Further areas the character model calls.
GUEST_DECLARE_EU(func_002FAF60);  // sort the 8-byte records of a data block
GUEST_DECLARE2(func_00232490, 0x00232490, 0x00235250);  // render member advance
GUEST_DECLARE_EU(func_00231670);  // render member copy
GUEST_DECLARE_EU(func_001735D0);  // unpack a compressed package
GUEST_DECLARE2(func_001F2640, 0x001F2640, 0x001F4480);  // PackageElementSet constructor
GUEST_DECLARE_EU(func_001F2520);  // PackageElementSet fill
GUEST_DECLARE_EU(func_001F1E20);  // mark a set's images
GUEST_DECLARE_EU(func_001F23C0);  // PackageElementSet base destructor
GUEST_DECLARE2(func_0022AED0, 0x0022AED0, 0x0022CDB0);  // element-list opacity of an attached model
GUEST_DECLARE_EU(func_001CA960);
GUEST_DECLARE_EU(func_001CA990);
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);
GUEST_DECLARE_EU(func_001CA3B0);  // class code of a model index
// The render-state classes of the render member.
GUEST_DECLARE2(func_002B7B40, 0x002B7B40, 0x002BAA90);  // RenderNode constructor
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // RenderNode destructor
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // BlendStatePacket destructor
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // TestStatePacket destructor
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // ColourMember constructor
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // ColourMember destructor
// The heap's flagged allocation entry.
GUEST_DECLARE(func_00100320);

}  // namespace guest
