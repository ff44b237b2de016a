// The menu screens: the options record and its interface, the movie task.
#pragma once
#include "guest/root_object/clock_tree.h"
#include "guest/menu_screens/options_record.h"
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);      // game heap allocation
GUEST_DECLARE(func_001004B0);      // game heap release
GUEST_DECLARE(func_0013A040);      // Task constructor (the same address in both releases)
GUEST_DECLARE(func_00139F30);      // Task destructor
GUEST_DECLARE_EU(func_002BAF40);   // labelled window: make its label offset pair
GUEST_DECLARE_JP(func_00226EA0);   // the Japanese list highlight restart


// A destructor's delete flag: its low 16 bits, read as signed, above 0 free the object.
KV_INLINE bool ms_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }
// A game-heap block that the caller uses unchecked: a failure ends through the fatal dump naming
// the function and the size asked.
u32 ms_alloc(GuestContext* ctx, const char* fn, u32 bytes, u32 ra);
// A labelled window's label offset pair, made by func_002BAF40, with its two floats written: the
// screens write through the pair unchecked, so a failed allocation ends through the fatal dump.
void ms_window_offset(GuestContext* ctx, const char* fn, u32 window, f32 x, f32 y, u32 ra);
// The looping scene's full-screen view, built in a block of the game heap; `player_value` gives the
// view's player member the Japanese program's value.
u32 looping_scene_build_screen(GuestContext* ctx, const char* who, bool player_value, u32 ra);

}  // namespace guest

namespace guest {

// The button-configuration screen (page kind 4 of the options menu).
namespace ButtonConfigScreen {
constexpr Field<s32, 0> kind;
constexpr Field<u32, 4> player_menu;  // widget; its list cursor is the u16 at its +172
constexpr Field<u32, 12> owner;       // OptionsMenuTask
constexpr Field<u32, 16> vtable;
constexpr Field<u32, 20> rows;        // 11 OptionRows
constexpr Field<u32, 24> pad_panel;   // PadPicturePanel
constexpr Field<u32, 28> title_panel; // TitlePanel
constexpr u32 cursor = 32;            // ListCursor over the rows
constexpr Field<s16, 32> row_count;
constexpr Field<s16, 34> visible;
constexpr Field<s16, 36> row;
constexpr Field<s16, 38> first;
constexpr Field<u8, 40> wrap;
constexpr Field<u32, 44> texts;       // holder of the menu texts' package
constexpr Field<s32, 48> player;
constexpr Field<s32, 52> state;
constexpr Field<f32, 56> opacity;
constexpr Field<f32, 60> menu_level;
constexpr Field<s32, 64> help_text;
constexpr Field<u8, 68> chosen;
constexpr Field<u8, 69> restore_pending;  // Japanese program: a cancelled edit, restored when the fade-out ends
constexpr Field<s16, 70> vibration_seen;
constexpr Field<u16, 72> message_step;
constexpr Field<u32, 76> message;     // LabelledWindow
constexpr u32 row_total = 11, button_rows = 8, vibration_row = 8, defaults_row = 9;
}  // namespace ButtonConfigScreen

// One row of the button-configuration screen: a choice cursor over its texts, its elements and
// the swing of its arrows.
namespace OptionRow {
constexpr Field<s16, 0> count;
constexpr Field<s16, 2> visible;
constexpr Field<s16, 4> cursor;
constexpr Field<s16, 6> first;
constexpr Field<u8, 8> wrap;
constexpr Field<u32, 12> frame;      // ImageElement, the row's anchor
constexpr Field<u32, 16> marker;     // ImageElement or 0
constexpr Field<u32, 20> selection;  // ImageElement
constexpr Field<u32, 24> arrows;     // two ImageElements, or 0
constexpr Field<u32, 28> label;      // TextLabel
constexpr Field<u32, 32> texts;      // u16 text numbers, one per choice
constexpr Field<u8, 36> frozen;
constexpr u32 curve = 48;  // KeyframeCurve of the arrows' swing
constexpr Field<f32, 64> swing_x;
constexpr Field<u32, 96> swing;
constexpr Field<f32, 100> swing_duration;
constexpr Field<u8, 128> active;
constexpr u32 size_of = 144;
}  // namespace OptionRow

namespace PadPicturePanel {
constexpr Field<u32, 0> picture;
constexpr Field<u32, 4> highlights_face;      // 4 ImageElements: SQUARE, CROSS, CIRCLE, TRIANGLE
constexpr Field<u32, 8> highlights_shoulder;  // 4 ImageElements: R1, R2, L1, L2
constexpr Field<u32, 12> highlighted;
}  // namespace PadPicturePanel

namespace TitlePanel {
constexpr Field<u32, 0> title;  // ImageElement
constexpr Field<u32, 4> caption;  // TextLabel
}  // namespace TitlePanel

inline constexpr u32 ms_image_element_size = 384, ms_text_label_size = 848;
inline constexpr u32 ms_image_element_dtor = 0x0014E280;  // the array destruction's element destructor

// Steps a choice cursor {count, visible, cursor, first, wrap} one place in `dir` (0 stays),
// wrapping or stopping at the ends and keeping the cursor inside the visible window.
void ms_list_step(GuestContext* ctx, u32 cursor, s32 dir);
// The element's view argument: the system object's LayoutView's element member, or 0.
u32 ms_view_member(GuestContext* ctx, u32 view);
// Menu sound effect n (1 cursor, 2 confirm, 3 cancel) on the system object's sound bank.
void ms_sound(GuestContext* ctx, u32 n, u32 ra);
// Hides (1) or shows (0) a screen row's selection and arrows; showing restarts the arrows' swing.
void ms_row_mark(GuestContext* ctx, u32 screen, s16 row, u32 hide, u32 ra);
// Hides the highlighted button of the pad picture and lights the current row's, when it is one.
void ms_highlight_follow(GuestContext* ctx, u32 screen, u32 ra);
// The options menu's backup of the options record: taken when a page opens, written back on cancel.
void ms_options_backup(GuestContext* ctx, u32 menu);
void ms_options_restore(GuestContext* ctx, u32 menu);
// Setting word k (+4k, 0 to 6) of the options record as the value of the selector that shows it:
// the word the card holds, or its default where the selector has no such value (logged once a word).
u32 ms_selector_word(GuestContext* ctx, u32 selector, u32 k);
// The highlight element of pad-picture row k (0 to 7).
u32 ms_pad_highlight(GuestContext* ctx, u32 panel, u32 k);

// The options menu: a Task with the members it builds and a backup of the options record that a
// page left by cancelling writes back.
namespace OptionsMenuTask {
constexpr Field<u8, 60> caption_refresh;
constexpr Field<u32, 64> word64;
constexpr Field<u32, 68> word68;
constexpr Field<s32, 72> stream;
constexpr Field<u32, 76> picture;
constexpr Field<u32, 80> textures;  // 32 TextureImages
constexpr Field<u16, 84> caption_text;
constexpr Field<u32, 88> layout_data;
constexpr Field<u32, 92> caption;
constexpr Field<u32, 96> page;
constexpr Field<u32, 100> preview;
constexpr Field<u32, 104> fade;
constexpr Field<u32, 108> resources;
constexpr Field<u32, 112> layout;
constexpr Field<u32, 116> title;
constexpr Field<u32, 120> lists;
constexpr Field<u16, 124> main_index;
constexpr u32 backup = 128;              // OptionsRecord +0 ... +24
constexpr u32 backup_controllers = 156;  // OptionsRecord +28 ... +99
constexpr Field<u8, 228> page_active;
constexpr u32 size_of = 232;
constexpr u32 vt_main = 0x004DC380, vt_items = 0x004DC388, vt_links = 0x004DC394;
}  // namespace OptionsMenuTask

namespace OptionsPage {
constexpr Field<s32, 0> kind;
constexpr Field<u32, 4> widget;  // MenuWidget: list cursor at +168, bytes +167 and +180
constexpr Field<u32, 8> word8;
constexpr Field<u32, 12> owner;
constexpr Field<u32, 16> vtable;
constexpr u32 vt_base = 0x004DC510;
constexpr u32 slot_delete = 8, slot_result = 12, slot_open = 16, slot_update = 20, slot_text = 28, slot_accept = 32,
              slot_close = 36, slot_finished = 40, slot_alpha = 44;
}  // namespace OptionsPage

}  // namespace guest

namespace guest {

// The options pages' common steps: each page shows its rows in a ModeMenuWidget built the same way.
namespace PageWidget {
constexpr Field<u16, 104> state;      // 3 while shown
constexpr Field<u32, 140> items;      // 528-byte item records: float +456 width, u16 +488 flags
constexpr Field<f32, 144> level;
constexpr Field<u8, 167> active;
constexpr u32 cursor = 168;           // list cursor record
constexpr Field<u16, 170> first_row;
constexpr Field<u16, 172> row;
constexpr Field<u8, 176> placed;
constexpr Field<u8, 180> closing;
constexpr Field<s16, 184> decided;    // -1 when cancelled
constexpr Field<u16, 194> first_copy;
constexpr u32 size = 196, item_size = 528;
constexpr u32 slot_end = 44, slot_68 = 68, slot_finished = 120, slot_124 = 124, slot_place = 128, slot_position = 132,
              slot_size = 136, slot_extent = 140, slot_level = 156;
}  // namespace PageWidget

namespace MemoryCardPage {
constexpr Field<u32, 20> state;  // 1 menu, 2 row decided, 3 task running, 5 done
constexpr Field<u32, 24> task;   // the running SaveFlowTask
constexpr Field<u32, 28> texts;  // the text reference word
constexpr Field<u8, 32> reapply_sound;
}  // namespace MemoryCardPage

// The menus' shared data: the level float every menu widget starts at (its Japanese address is
// the one the Japanese pages read) and the language variant's entry.
inline constexpr DataAddr ms_menu_level{0x004FFCE8, 0x00506AF0};  // f32

// A new ModeMenuWidget (its allocation is used unchecked by every page).
u32 ms_page_widget_new(GuestContext* ctx, const char* fn, u32 ra);
// Texts `numbers` of the options text list (held by the word at `holder_at`) into a zeroed array
// of `slots` words at `array`.
void ms_page_texts(GuestContext* ctx, u32 holder_at, const u32* numbers, u32 n, u32 array, u32 slots, u32 ra);
// The menus' layout data: entry 31 of package entry 0 of the owner's resource table.
u32 ms_page_layout(GuestContext* ctx, u32 page, u32 ra);
// Item set-up with `rows` rows, the widget's fixed bytes and level, its position and size.
void ms_page_menu(GuestContext* ctx, u32 w, u32 texts, u32 layout, u32 rows, f32 x, f32 width, f32 height, u32 ra);
// A page's menu: its texts into `texts` (`slots` words), a new widget stored at the page's +4, the
// item set-up over the layout data, and the widget's place and size. Returns the widget.
u32 ms_page_open(GuestContext* ctx, u32 page, u32 holder_at, const u32* numbers, u32 n, u32 texts, u32 slots, u32 rows, f32 x,
                 f32 width, f32 height, const char* fn, u32 ra);
// Shows the widget on the system object's view, then its slots +68 and +124.
void ms_page_show(GuestContext* ctx, u32 w, u32 ra);
// The widget's byte +167: 1 while its state is 3. Nothing without a widget.
void ms_page_mark_active(GuestContext* ctx, u32 page);
// The widget's finished answer: 1 without a widget.
u32 ms_page_widget_finished(GuestContext* ctx, u32 page, u32 ra);
// The widget's fade level (its slot +156).
f32 ms_page_level(GuestContext* ctx, u32 w, u32 ra);
// Sets or clears bit 0 of item record i's flags.
void ms_page_item_flag(GuestContext* ctx, u32 w, u32 i, bool set);

}  // namespace guest
