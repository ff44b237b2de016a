// The menu screens: the options record and its interface, the movie task.
#pragma once
#include "guest/root_object/clock_tree.h"
#include "guest/menu_screens/options_record.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);      // game heap allocation
GUEST_DECLARE(func_001004B0);      // game heap release
GUEST_DECLARE_EU(func_0013A040);   // Task constructor
GUEST_DECLARE_EU(func_00139F30);   // Task destructor


// A destructor's delete flag: its low 16 bits, read as signed, above 0 free the object.
KV_INLINE bool ms_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

}  // namespace guest

namespace guest {

// The button-configuration screen: the fields its row cursor and help text use.
namespace ButtonConfigScreen {
constexpr Field<u32, 4> player_menu;  // widget; its list cursor is the u16 at its +172
constexpr Field<u32, 20> rows;        // 11 OptionRows
constexpr Field<s16, 32> row_count;
constexpr Field<s16, 34> visible;
constexpr Field<s16, 36> row;
constexpr Field<s16, 38> first;
constexpr Field<u8, 40> wrap;
constexpr Field<s32, 52> state;
constexpr Field<s32, 64> help_text;
}  // namespace ButtonConfigScreen

namespace OptionRow {
constexpr Field<u32, 20> selection;  // ImageElement
constexpr Field<u32, 24> arrows;     // two ImageElements
constexpr Field<u32, 96> swing;
constexpr Field<u8, 128> active;
constexpr u32 size_of = 144;
}  // namespace OptionRow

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
