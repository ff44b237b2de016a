// The character select: the scene task with its two per-player sides, the fade panel and views it
// owns, the choice pairs handed to the game modes, and the shuffle bags and variant separation the
// game modes use. Records and what the files share.
#pragma once
#include "guest/root_object/clock_tree.h"
#include "guest/base_objects/base_objects.h"
#include "guest/character_select/fade_panel.h"
#include "guest/character_select/selection_record.h"
#include "guest/character_select/side_panel_view.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/save_data/save_data.h"
#include "guest/sprite_control/sprite_control.h"
#include "runtime/guest.h"

namespace guest {

// A 12-byte record of a static slot table.
namespace SlotRecord {
constexpr Field<s32, 0> state;  // 3 available, 2 locked
constexpr Field<s32, 8> id;
constexpr u32 size = 12;
constexpr s32 available = 3, locked = 2;
}  // namespace SlotRecord

namespace SlotTables {
constexpr u32 characters = 0x003E7660, character_count = 44;
constexpr u32 ten = 0x003E74F0, ten_count = 10;
}  // namespace SlotTables

// The slot tables and unlock flags of one release. Only the Japanese release keeps default states,
// which each refresh stores before it applies the flags (0: none).
struct SelectTables {
    u32 characters, ten, unlock_flags, character_defaults, ten_defaults;
    constexpr u32 character_flags() const { return unlock_flags; }
    constexpr u32 ten_flags() const { return unlock_flags + 49; }
    constexpr u32 alt_flags() const { return unlock_flags + 44; }
};
constexpr SelectTables select_tables_eu{SlotTables::characters, SlotTables::ten, unlock_flags.eu, 0, 0};
constexpr SelectTables select_tables_jp{0x003EDE80, 0x003EDC50, unlock_flags.jp, 0x003EDDC0, 0x003EDC20};

// The availability states of a slot table from the unlock flags: bit 1 locks, bit 0 frees, and
// neither keeps the state, which a table with defaults first resets.
void slot_table_refresh(GuestContext* ctx, u32 slots, u32 count, u32 flags, u32 defaults);

// The select scene task (356 bytes): a Task, the base's choice pairs and cursor graphs, and the
// members its state body builds.
namespace SelectScene {
constexpr u32 result = 60;    // ChoicePair
constexpr u32 settings = 108;  // ChoicePair
constexpr u32 cursors = 160;  // two CursorGraphs
constexpr u32 order_list = 232;
constexpr Field<u32, 232> order_entries;
constexpr Field<u32, 260> sound_player;
constexpr Field<f32, 268> repeat_timer0;
constexpr Field<f32, 272> repeat_timer1;
constexpr Field<f32, 276> repeat_delay;
constexpr Field<u32, 280> repeat_interval;  // the float 0.00001, as its bits
constexpr Field<u32, 284> sprite_owners;
constexpr Field<u32, 288> resources;
constexpr Field<u32, 292> loader;
constexpr Field<u32, 296> fade_panel;
constexpr Field<u32, 300> companion;
constexpr Field<u32, 304> sides;
constexpr Field<u32, 308> caption;
constexpr Field<s32, 312> caption_waiting;
constexpr Field<s32, 316> caption_side;
constexpr Field<s32, 320> caption_shown;
constexpr Field<u32, 328> voices;
constexpr Field<u32, 340> owned;  // bit 0: +352 built here; bit 1: +344/+348 built here
constexpr Field<u32, 344> view0;
constexpr Field<u32, 348> view1;
constexpr Field<u32, 352> render_record;
constexpr u32 size = 356;
constexpr u32 own_render = 1, own_views = 2;
constexpr u32 vt_base_main = 0x004CB080, vt_base_items = 0x004CB088, vt_base_links = 0x004CB094;
constexpr u32 vt_main = 0x004CAE10, vt_items = 0x004CAE18, vt_links = 0x004CAE24;
constexpr u32 slot_release_members = 84;
constexpr u32 repeat_interval_bits = 0x3727C5AC;
}  // namespace SelectScene

// One player's side of the select.
namespace SelectSide {
constexpr Field<u16, 0> step;
constexpr Field<u8, 2> index;
constexpr Field<u8, 3> set_up;
constexpr Field<f32, 4> row_offset;
constexpr Field<f32, 8> scroll;
constexpr Field<u32, 12> sprite_owners;  // array of four SpriteOwners
constexpr Field<u32, 16> pieces;         // array of StripPieces
constexpr Field<f32, 20> highlight_alpha;
constexpr Field<f32, 24> highlight_phase;
constexpr Field<u32, 28> record_scales;
constexpr Field<u32, 32> record_words;
constexpr Field<u8, 36> hide_all;
constexpr Field<u32, 40> visibility;  // five group bytes, non-zero hidden
constexpr Field<s32, 44> group_count;
constexpr Field<u8, 56> changed;
constexpr Field<u32, 60> view;
constexpr Field<u32, 64> resources;
constexpr Field<u32, 68> loader;
constexpr Field<u32, 72> graph;
constexpr Field<u32, 76> sound_player;
constexpr u32 size = 80;
constexpr u32 pieces_guest = 70;  // the guest code touches these; the runtime may add 20
constexpr u32 owner_count = 4, owner_size = 160;
// Sprite owner 0's record table (guest data of the disc), the scene's own table.
constexpr DataAddr owner_records{0x003E7CA0, 0x003EE4C0};
}  // namespace SelectSide

// What the select uses of the strip pieces' and sprite owners' classes beyond their records:
// virtual slots, the node part's fields and the owner's class table.
namespace SelectPiece {
// Slots of the piece's own table (+80) and of its RootObject part's (its +16).
constexpr u32 slot_release = 16, slot_scale = 12, slot_attach = 20;
constexpr u32 root_slot_hidden = 28;
// The node part: position at +192, flags at +140 (bit 0 local dirty), blend packet at +320.
constexpr u32 node_position = 192, node_flags = 140, node_blend = 320;
}  // namespace SelectPiece

// The side's frame table: the resource holder's +24 record's word +0, 64-byte entries.
KV_INLINE u32 select_side_frames(GuestContext* ctx, u32 side) {
    return ld<u32>(ctx, ld<u32>(ctx, SelectSide::resources.get(ctx, side) + 24));
}
KV_INLINE u32 select_side_piece(GuestContext* ctx, u32 side, u32 i) {
    return SelectSide::pieces.get(ctx, side) + StripPiece::size * i;
}

// The follow-up selection's display (64 bytes): two rows of pieces, the entry pieces and one owner.
namespace FollowUpPanel {
constexpr Field<u16, 0> step;
constexpr Field<f32, 4> row_offset;
constexpr Field<f32, 8> scroll;
constexpr Field<u32, 12> owner;   // array of one SpriteOwner
constexpr Field<u32, 16> pieces;  // array of 21 StripPieces
constexpr Field<f32, 20> flash_left;
constexpr Field<f32, 24> flash_phase;
constexpr Field<u8, 28> hide_all;
constexpr Field<u32, 32> groups;  // visibility-group bytes
constexpr Field<s32, 36> group_count;
constexpr Field<s32, 40> settled;
constexpr Field<u8, 44> changed;
constexpr Field<u32, 48> resources;  // the task's resource holder
constexpr Field<u32, 52> graph;      // the task's CursorGraph
constexpr Field<u32, 56> view;
constexpr Field<u32, 60> sound_player;
constexpr u32 size = 64;
constexpr u32 piece_count = 21, first_entry = 10;
}  // namespace FollowUpPanel

// The follow-up selection task (188 bytes): a Task with a result record, the pads' auto-repeat,
// a resource holder and a cursor graph over the ten entries, and its panel.
namespace FollowUpSelect {
constexpr u32 result = 60;  // flags word, then the result record's table pointer
constexpr Field<u32, 60> result_flags;  // bit 0: an entry was accepted
constexpr Field<s32, 68> value;
constexpr u32 repeat_words = 76, repeat_timers = 80;
constexpr Field<f32, 88> repeat_delay;
constexpr Field<u32, 92> repeat_interval;
constexpr Field<s32, 96> previous;
constexpr Field<s32, 100> port;
constexpr Field<u32, 104> panel;
constexpr Field<u8, 108> accepted;
constexpr u32 holder = 112;  // ResourceHolder member, vptr at +120
constexpr u32 graph = 140;
constexpr Field<u32, 172> sound_player;
constexpr Field<u32, 176> owned;  // bit 0: +180 made here; bit 1: +184 made here
constexpr Field<u32, 180> packets;
constexpr Field<u32, 184> view;
constexpr u32 size = 188;
constexpr DataAddr vt_main{0x004CB0E0}, vt_items{0x004CB0E8}, vt_links{0x004CB0F4};
constexpr DataAddr vt_result{0x004CAFE0}, vt_holder{0x004CB130};
}  // namespace FollowUpSelect

// The mode menu task (124 bytes) the scene builds in place when a player backs out.
namespace ModeMenu {
constexpr Field<u16, 0> step;
constexpr u32 result = 64;  // flags word, then the result record's table pointer
constexpr Field<u32, 64> result_flags;  // bit 0: an item was chosen
constexpr Field<s32, 72> mode;
constexpr Field<u32, 76> widget;
constexpr Field<u32, 80> backdrop;
constexpr Field<u32, 84> packets;
constexpr Field<u32, 88> text_holder;
constexpr Field<u32, 92> texts;
constexpr u32 item_texts = 96;  // ptr[5]
constexpr u32 size = 124;
}  // namespace ModeMenu

// The menu's widget: an ItemListWidget (its cursor record, chosen item and enable bytes are the
// base's fields) with its own class tables and no fields of its own.
namespace ModeMenuWidget {
constexpr u32 size = ItemListWidget::size_of;
// Its own tables at +56, +20, +36 and +72.
constexpr DataAddr vt_own[4] = {{0x004D8A90, 0x004DF3C0}, {0x004D8A98, 0x004DF3C8}, {0x004D8AA4, 0x004DF3D4},
                                {0x004D8AE0, 0x004DF410}};
}  // namespace ModeMenuWidget

constexpr u32 k_root_release_slot = 12;
// The frame time: 1.0 for one 60 Hz frame.

// The deleting destructors' rule: the memory goes back only for positive low 16 bits.
KV_INLINE bool select_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

// A strip piece's frame from a frame table (64-byte entries), its x/y scale, and its position.
void strip_piece_frame_in(GuestContext* ctx, u32 frames, u32 piece, u32 frame, u32 self);
void strip_piece_scale(GuestContext* ctx, u32 piece, f32 x, f32 y, u32 self);
void strip_piece_place(GuestContext* ctx, u32 piece, f32 x, f32 y, f32 z, u32 self);

// A SidePanelView (1552 bytes) as the select makes one when its creator gave none, and its node
// parts; `who` names the maker in the fatal dump's line.
// What a player view of the select takes from its release: the class tables and, in the
// Japanese release, the view angle that its view transform record gets (the float's address,
// 0: none).
struct SelectViewRelease {
    u32 vt_main, vt_second, vt_node_base, angle;
};
constexpr SelectViewRelease select_views_eu{SidePanelView::vt_main.eu, SidePanelView::vt_second.eu, SidePanelView::vt_node.eu, 0};
constexpr SelectViewRelease select_views_jp{SidePanelView::vt_main.jp, SidePanelView::vt_second.jp, SidePanelView::vt_node.jp,
                                            0x00506654};  // gp-32540
u32 select_view_new(GuestContext* ctx, const SelectViewRelease& r, const char* who, u32 self);
void select_view_parts(GuestContext* ctx, u32 v, u32 count, const SelectViewRelease& r, const char* who, u32 self);

// The pads' auto-repeat of the select and the follow-up selection: a u16 word per port at
// `words`, then an f32 timer per port, the first delay and the interval.
void select_auto_repeat(GuestContext* ctx, u32 words, f32 dt, u32 self);

// The follow-up selection's resource holder torn down in place, most derived class first.
void select_holder_teardown(GuestContext* ctx, u32 holder, u32 self);

// The selection state's release (cursor graphs, index list, sound player).
void select_state_release(GuestContext* ctx, u32 scene, u32 self);

// Functions of the folder that other files call.
GUEST_DECLARE_EU(func_00174E00);
GUEST_DECLARE2(func_00177920, 0x00177920, 0x001787D0);
GUEST_DECLARE2(func_00177990, 0x00177990, 0x00178840);
GUEST_DECLARE2(func_00177A40, 0x00177A40, 0x001788F0);
GUEST_DECLARE_EU(func_00178600);
GUEST_DECLARE_EU(func_001786D0);
GUEST_DECLARE_EU(func_00178AF0);
GUEST_DECLARE_EU(func_00178B00);
GUEST_DECLARE_EU(func_00178B10);
GUEST_DECLARE_EU(func_0017BE30);

// The runtime and other areas.
GUEST_DECLARE(func_00100430);  // game heap: free an array block
GUEST_DECLARE(func_001004B0);  // game heap: free
GUEST_DECLARE(func_00100530);  // game heap: allocate an array block
GUEST_DECLARE(func_00100670);  // game heap: allocate
GUEST_DECLARE(func_001022C0);  // array delete
GUEST_DECLARE(func_00102360);  // destroy elements in place
GUEST_DECLARE(func_001023D0);  // construct elements in place
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the next 32-bit random number

}  // namespace guest
