// Random numbers and record-built objects: the game's MT19937 generator, and the record-built
// scenes (RecordObjectSet) with their elements, actors and cues, the material groups and the
// layered model. Their records and the functions their files call across the folder and beyond
// it. European addresses, but for the element classes' tables, which move with the Japanese
// release's data, and its 32-byte main element with its companion.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/engine/engine.h"
#include "guest/factory_methods_a/package_element_set.h"
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/stage_flow.h"
#include "guest/game_sound/game_sound.h"
#include "guest/mode_manager/mode_manager.h"
#include "guest/object_lists/pool_owner.h"
#include "guest/object_lists/screen_fade_holder.h"
#include "guest/random_records/layered_model.h"
#include "guest/text_archive/animation_set.h"
#include "guest/text_archive/resource_package.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Random numbers -----------------------------------------------------------------------------
// The Japanese index lies at the same $gp offset (gp-32464) from that program's $gp 0x50E570.
inline constexpr u32 random_state = 0x00524540;                     // u32 x 624
inline constexpr DataAddr random_index{0x004FF8A0, 0x005066A0};     // s32: 624 regenerate, 625 never seeded
inline constexpr u32 random_mag01 = 0x004FF8A8;                     // {0, 0x9908B0DF}, European program

// The delay at or below which a key-track cursor hands its value on (f32, read-only data).
inline constexpr DataAddr key_delay_limit{0x004B27A0, 0x004B8FE0};

// ---- RecordObjectSet ------------------------------------------------------------------------------
namespace RecordSet {
constexpr u32 package = 0;  // ResourcePackage
constexpr Field<u32, 36> timing;
constexpr u32 windows = 40;  // four window lists
constexpr Field<u32, 56> owner;
constexpr Field<u32, 60> owner2;
constexpr Field<u32, 64> parent;
constexpr Field<u32, 68> read_buffer;
constexpr Field<u32, 72> decoded;
constexpr Field<u32, 76> keyframes;
constexpr Field<u32, 80> holder;
constexpr Field<u32, 84> context;
constexpr Field<u32, 88> overlay;
constexpr Field<u32, 92> overlay_set;
constexpr Field<u32, 96> set2;
constexpr Field<u32, 100> bound;
constexpr Field<u32, 104> lights300;
constexpr Field<u32, 108> lights301;
constexpr u32 lists = 112;  // three registry lists
constexpr Field<u32, 112> list0;
constexpr Field<u32, 124> table;
constexpr Field<u32, 128> object_list;
constexpr Field<u16, 132> build_flags;
constexpr Field<u16, 134> count300;
constexpr Field<u16, 136> count301;
constexpr Field<u16, 138> count_animated;
constexpr Field<u16, 140> count_model;
constexpr Field<u16, 142> count_overlay;
constexpr Field<u16, 144> count_placed;
constexpr Field<u16, 146> count_sets;
constexpr Field<u16, 148> count_cues;
constexpr Field<u16, 150> count_10002;
constexpr Field<u16, 152> count_keys;
constexpr Field<u32, 156> animated;
constexpr Field<u32, 160> cues;
constexpr Field<u32, 164> models;
constexpr Field<u32, 168> overlays;
constexpr Field<u32, 172> placed;
constexpr Field<u32, 176> sets;
constexpr Field<u32, 180> keys;
constexpr Field<f32, 184> start_offset;
constexpr Field<f32, 188> clock;
constexpr Field<u8, 192> owns_read;
constexpr Field<u8, 193> owns_table;
constexpr Field<u8, 194> table_filled;
constexpr Field<u8, 195> owns_list;
constexpr Field<u8, 196> first_step;
constexpr Field<u8, 197> bound_flag;
constexpr Field<u8, 198> started;
constexpr Field<u32, 200> vtable;
constexpr u32 size = 204;
constexpr u32 vt_set = 0x004CD1B0;
// Slots of the second table (pointer at +200).
constexpr u32 slot_attach = 8, slot_detach = 12, slot_released = 16, slot_delete = 20, slot_first = 24,
              slot_reset_b = 28, slot_reset_a = 32, slot_release_parts = 36, slot_read = 40, slot_load = 44,
              slot_loading = 48, slot_play = 52, slot_start = 56, slot_stop = 60, slot_gate = 64, slot_release = 68;
}  // namespace RecordSet

// The draw state words that a registry list and the two draw records share from +16: the scale
// at +20 is 1.0, the rest 0.
KV_INLINE void draw_state_clear(GuestContext* ctx, u32 at) {
    st<u32>(ctx, at + 16, 0);
    st_f(ctx, at + 20, 1.0f);
    st<u32>(ctx, at + 24, 0);
    st<u32>(ctx, at + 28, 0);
    st<u32>(ctx, at + 40, 0);
    st<u32>(ctx, at + 36, 0);
    st<u8>(ctx, at + 32, 0);
}

// The set's registry list k (0 to 2), or 0.
KV_INLINE u32 record_set_list(GuestContext* ctx, u32 set, u32 k) { return ld<u32>(ctx, set + RecordSet::lists + 4 * k); }

// Light records of types 300 and 301 (subsystem 56's class): the light object at +16.
namespace LightRecord {
constexpr Field<u32, 16> light;
constexpr u32 size = 28;
}  // namespace LightRecord

// ---- Record elements ----------------------------------------------------------------------------------
namespace RecordElement {
constexpr Field<u32, 0> main;
constexpr Field<u32, 4> animation;
constexpr Field<u32, 8> cursor;
constexpr Field<u16, 12> attributes;
constexpr Field<u16, 14> display;
constexpr Field<u32, 16> vtable;
// RecordAnimatedElement
constexpr Field<u32, 20> animated_visual;
constexpr Field<u16, 24> link;
constexpr Field<u16, 26> part;
// LinkedRecordElement
constexpr Field<u32, 20> linked;
constexpr Field<u32, 24> effect;
constexpr Field<u16, 28> kind;
// RecordModelElement, RecordPlacedModelElement, RecordOverlayElement
constexpr Field<u32, 32> visual;
constexpr Field<u32, 36> fade;  // the fade element: a ScreenFadeHolder
constexpr u32 size_animated = 28, size_linked = 32, size_model = 36, size_placed = 36, size_overlay = 40;
constexpr DataAddr vt_base = 0x004CD280, vt_animated = 0x004CD210, vt_linked = 0x004CD2C0, vt_model = 0x004CD230,
                   vt_placed = 0x004CD250, vt_overlay = 0x004CD2A0;
constexpr u32 fired = 0x8000;  // a cue's bit of +12: fired in its current activation
}  // namespace RecordElement

// The visuals of the record elements (vtable pointer offsets) and the slots the set calls.
namespace RecordVisual {
constexpr u32 animated_vtable = 276, model_vtable = 12, overlay_vtable = 80, linked_vtable = 56;
}  // namespace RecordVisual

// ---- Actors and cues ------------------------------------------------------------------------------------
namespace ActorCueTable {
constexpr Field<u32, 0> cues;
constexpr u32 slots = 4;   // 12 actors
constexpr u32 owned = 52;  // 12 flags
constexpr Field<s32, 64> count;
constexpr Field<u32, 68> vtable;
constexpr u32 size = 72;
constexpr u32 vt_table = 0x004CD268;
}  // namespace ActorCueTable

KV_INLINE u32 cue_table_actor(GuestContext* ctx, u32 table, u32 slot) { return ld<u32>(ctx, table + ActorCueTable::slots + 4 * slot); }
KV_INLINE void cue_table_set_actor(GuestContext* ctx, u32 table, u32 slot, u32 actor) {
    st<u32>(ctx, table + ActorCueTable::slots + 4 * slot, actor);
}
KV_INLINE u8 cue_table_owned(GuestContext* ctx, u32 table, u32 slot) { return ld<u8>(ctx, table + ActorCueTable::owned + slot); }
KV_INLINE void cue_table_set_owned(GuestContext* ctx, u32 table, u32 slot, u8 v) { st<u8>(ctx, table + ActorCueTable::owned + slot, v); }

namespace ActorCue {
constexpr Field<u16, 0> slot;
constexpr Field<u16, 2> flags;
constexpr Field<u16, 4> event;
constexpr Field<u8, 6> started;
constexpr Field<f32, 8> time;
constexpr Field<u32, 12> animation;
constexpr u32 cursors = 16;  // three TrackCursors
constexpr Field<u32, 28> key_record;
constexpr u32 size = 32;
}  // namespace ActorCue

namespace CueKeyRecord {
constexpr Field<s32, 4> key_count;
constexpr Field<u32, 8> flags;
constexpr Field<u16, 12> display;
constexpr Field<u16, 14> draw_selector;
constexpr u32 keys = 16;  // {u32 word, u16 end, u16}
constexpr u32 key_size = 8;
constexpr u32 fired = 1u << 27, state_key = 1u << 28, event_key = 1u << 29, update_key = 1u << 30;
}  // namespace CueKeyRecord

// The actor slot of a search key (low byte the actor id, high byte the instance), or -1.
s32 actor_search(GuestContext* ctx, u32 table, u32 key);
// The lowest empty slot of a table, or -1.
s32 actor_first_empty(GuestContext* ctx, u32 table);
// The actor of a cue's slot, or 0 (a slot beyond the twelve is logged once).
u32 cue_actor(GuestContext* ctx, u32 table, u32 cue);
// Calls the deleting destructor of the object at `at` (vtable pointer at `vtable_offset` of it)
// when the word is not 0, then clears the word.
void delete_member(GuestContext* ctx, u32 at, u32 vtable_offset, u32 self);

// ---- The folder's functions that its files call across files ------------------------------------------
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);
GUEST_DECLARE_EU(func_00194A60);
GUEST_DECLARE2(func_001957E0, 0x001957E0, 0x00196720);
GUEST_DECLARE2(func_00195B00, 0x00195B00, 0x00196A90);
GUEST_DECLARE2(func_00197410, 0x00197410, 0x00198420);
GUEST_DECLARE_EU(func_00198A20);
GUEST_DECLARE2(func_00198D10, 0x00198D10, 0x00199EE0);
GUEST_DECLARE_EU(func_00199E40);
GUEST_DECLARE2(func_00199F60, 0x00199F60, 0x0019B120);
GUEST_DECLARE_EU(func_0019AC40);
GUEST_DECLARE_EU(func_0019AD90);
GUEST_DECLARE_EU(func_0019AF50);
GUEST_DECLARE_EU(func_0019B0B0);
GUEST_DECLARE_EU(func_0019B180);
GUEST_DECLARE_EU(func_0019B250);
GUEST_DECLARE_EU(func_0019B8D0);
GUEST_DECLARE_EU(func_0019BB80);
GUEST_DECLARE_EU(func_0019BC00);
GUEST_DECLARE_EU(func_0019BC40);
GUEST_DECLARE_EU(func_0019C020);
GUEST_DECLARE_EU(func_0019C400);
GUEST_DECLARE_EU(func_0019C750);
GUEST_DECLARE_EU(func_0019C880);
GUEST_DECLARE_EU(func_0019CAD0);
GUEST_DECLARE_EU(func_0019CCC0);
GUEST_DECLARE_EU(func_0019CEF0);
GUEST_DECLARE_EU(func_0019D1F0);
GUEST_DECLARE_EU(func_0019E0F0);

// ---- Functions of other areas -----------------------------------------------------------------------------
GUEST_DECLARE(func_00100320);     // the game heap's flagged allocation
GUEST_DECLARE_EU(func_002A18A0);  // a channel's matrix at a time
GUEST_DECLARE_EU(func_002A1A60);  // node position
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE_EU(func_002A2670);  // owner record value
GUEST_DECLARE_EU(func_002A3210);  // out of an owner's draw lists
GUEST_DECLARE_EU(func_002A8FB0);  // vertical-blank callback remove
GUEST_DECLARE_EU(func_002A9030);  // vertical-blank callback add
GUEST_DECLARE_EU(func_00240930);  // node child remove
GUEST_DECLARE_EU(func_00240980);  // node child append
GUEST_DECLARE_EU(func_00142C10);  // node record rest matrix
GUEST_DECLARE_EU(func_002B0FA0);  // blend state
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE_EU(func_002B1310);  // destination-alpha test
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B7C20, 0x002B7C20, 0x002BAB70);  // render member colour record
// The game sound area: track cursors.
GUEST_DECLARE2(func_001B8750, 0x001B8750, 0x001B9A50);  // apply
GUEST_DECLARE_EU(func_001B8A80);  // on/off
GUEST_DECLARE2(func_001B8B40, 0x001B8B40, 0x001B9E40);  // advance
GUEST_DECLARE_EU(func_001B8C20);  // bind
// Text output and archive files.
GUEST_DECLARE_EU(func_00154F40);  // animation player set
GUEST_DECLARE_EU(func_00155040);  // curve-owner reset
GUEST_DECLARE_EU(func_001553A0);  // animation player constructor
GUEST_DECLARE_EU(func_00155540);  // AnimationSet fill
GUEST_DECLARE_EU(func_001559F0);  // AnimationSet constructor
GUEST_DECLARE2(func_00156870, 0x00156870, 0x001573C0);  // entry size
GUEST_DECLARE2(func_001568A0, 0x001568A0, 0x001573F0);  // entry of a type
GUEST_DECLARE_EU(func_00156990);  // entries of a type
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package attach
GUEST_DECLARE_EU(func_00157FA0);  // display value
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);  // limited value
GUEST_DECLARE_EU(func_00158220);  // display resource
GUEST_DECLARE_EU(func_00158340);  // display entry
GUEST_DECLARE_EU(func_00158A60);
GUEST_DECLARE_EU(func_001593A0);  // element-list colour
GUEST_DECLARE2(func_0015AAC0, 0x0015AAC0, 0x0015B6B0);  // KeyTrackCursor destructor
GUEST_DECLARE2(func_0015ADE0, 0x0015ADE0, 0x0015B9D0);  // PackageElementSet destructor
GUEST_DECLARE_EU(func_0015AE40);  // actor buffers
GUEST_DECLARE_EU(func_0015C070);  // keyframe holder step
GUEST_DECLARE_EU(func_0015C310);  // keyframe holder attach
GUEST_DECLARE_EU(func_0015C8D0);  // the current key
GUEST_DECLARE_EU(func_0015D9C0);  // overlay rectangle
GUEST_DECLARE_EU(func_0015DA60);  // overlay rectangle shown
GUEST_DECLARE_EU(func_0015E0B0);  // overlay rectangle element
GUEST_DECLARE_EU(func_0015EB20);  // overlay placement
GUEST_DECLARE_EU(func_0015EC20);  // overlay binding
// The 2D element library.
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // the ScreenFade's 2D element
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // Element2D depth
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // 768-byte composite element
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // node record of a composite element
GUEST_DECLARE2(func_00151A40, 0x00151A40, 0x00152590);  // an actor's animation
GUEST_DECLARE2(func_00151A90, 0x00151A90, 0x001525E0);  // curve player reset
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // 960-byte composite element
GUEST_DECLARE2(func_00152AA0, 0x00152AA0, 0x001535F0);  // element list detached
GUEST_DECLARE2(func_00152AF0, 0x00152AF0, 0x00153640);  // element list attached
GUEST_DECLARE2(func_00152C80, 0x00152C80, 0x001537D0);  // material record object
GUEST_DECLARE2(func_00152C90, 0x00152C90, 0x001537E0);
GUEST_DECLARE2(func_00152CC0, 0x00152CC0, 0x00153810);
GUEST_DECLARE2(func_00152CF0, 0x00152CF0, 0x00153840);
GUEST_DECLARE2(func_00152D20, 0x00152D20, 0x00153870);  // material records from model data
GUEST_DECLARE2(func_00153590, 0x00153590, 0x001540E0);  // material records from another list
GUEST_DECLARE2(func_001536F0, 0x001536F0, 0x00154240);  // element list release
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // element-list part constructor
GUEST_DECLARE2(func_00153B70, 0x00153B70, 0x001546C0);
GUEST_DECLARE2(func_00153C00, 0x00153C00, 0x00154750);
GUEST_DECLARE2(func_00153D70, 0x00153D70, 0x001548C0);
// Scene object lists and registries.
GUEST_DECLARE_EU(func_0016F2F0);
GUEST_DECLARE_EU(func_0016F380);
GUEST_DECLARE_EU(func_0016F410);
GUEST_DECLARE_EU(func_0016F600);
GUEST_DECLARE_EU(func_0016F6B0);
GUEST_DECLARE_EU(func_0016FA60);
GUEST_DECLARE_EU(func_0016FE30);
GUEST_DECLARE_EU(func_00170010);
GUEST_DECLARE_EU(func_00172310);
GUEST_DECLARE_EU(func_00172D00);
GUEST_DECLARE_EU(func_001735D0);  // CMPS block decode
// Object classes I and M, factory methods, the game-mode manager, parameter sets, containers.
GUEST_DECLARE_EU(func_001CA3B0);
GUEST_DECLARE_EU(func_001CA510);
GUEST_DECLARE_EU(func_001CA560);
GUEST_DECLARE_EU(func_001CA720);
GUEST_DECLARE2(func_001CA7F0, 0x001CA7F0, 0x001CC120);
GUEST_DECLARE_EU(func_001CA960);
GUEST_DECLARE_EU(func_001E11B0);
GUEST_DECLARE_EU(func_001E1220);
GUEST_DECLARE_EU(func_001E12F0);
GUEST_DECLARE_EU(func_001E1400);
GUEST_DECLARE_EU(func_001E1480);
GUEST_DECLARE_EU(func_001E15E0);
GUEST_DECLARE_EU(func_001E1690);
GUEST_DECLARE_EU(func_001E1CE0);
GUEST_DECLARE_EU(func_001E2470);
GUEST_DECLARE_EU(func_001E2670);
GUEST_DECLARE_EU(func_001E2BC0);
GUEST_DECLARE_EU(func_001E2D80);
GUEST_DECLARE_EU(func_001E2FB0);
GUEST_DECLARE_EU(func_001E3270);
GUEST_DECLARE_EU(func_001E3560);
GUEST_DECLARE_EU(func_001E3E70);
GUEST_DECLARE_EU(func_001E5060);
GUEST_DECLARE_EU(func_001E50B0);
GUEST_DECLARE_EU(func_001E51A0);
GUEST_DECLARE_EU(func_001E5210);
GUEST_DECLARE_EU(func_001E5250);
GUEST_DECLARE_EU(func_001E5710);
GUEST_DECLARE_EU(func_001E5A70);
GUEST_DECLARE_EU(func_001E6290);
GUEST_DECLARE_EU(func_001E6920);
GUEST_DECLARE_EU(func_001E79E0);
GUEST_DECLARE_EU(func_001E7F50);
GUEST_DECLARE_EU(func_001F2090);
GUEST_DECLARE2(func_001F22E0, 0x001F22E0, 0x001F4120);
GUEST_DECLARE2(func_001F2320, 0x001F2320, 0x001F4160);
GUEST_DECLARE_EU(func_001F2450);
GUEST_DECLARE2(func_001F2640, 0x001F2640, 0x001F4480);
GUEST_DECLARE_EU(func_0022ABE0);
GUEST_DECLARE2(func_002BD880, 0x002BD880, 0x002C07D0);  // key-track cursor step
GUEST_DECLARE_EU(func_002BD950);  // key-track cursor reset
GUEST_DECLARE_EU(func_003239A0);
GUEST_DECLARE_EU(func_003239C0);
GUEST_DECLARE_EU(func_003239E0);
GUEST_DECLARE_EU(func_003B7880);

}  // namespace guest
