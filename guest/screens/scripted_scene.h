// The ScriptedScene: the script-driven screen of the screen classes, with the fields the
// asset-loading screen commands read and write.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ScriptedScene {
constexpr Field<u16, 0> step;              // the Task's step counter
constexpr Field<f32, 112> clock;           // milliseconds
constexpr Field<u32, 132> script;          // the script list (its word +0 the first node)
constexpr Field<u8, 156> flag156;          // set and cleared by two screen commands
constexpr Field<u32, 160> layer;           // the ScreenLayer
constexpr u32 file_reader = 220;           // embedded ArchiveFile (vptr at +236)
constexpr Field<u32, 252> display;
constexpr Field<f32, 256> rect_left;
constexpr Field<f32, 260> rect_top;
constexpr Field<f32, 264> rect_right;
constexpr Field<f32, 268> rect_bottom;
constexpr Field<u8, 272> rect_set;
constexpr Field<u32, 276> rect_mode;
constexpr Field<u8, 280> display_ready;
constexpr Field<u32, 284> picture;           // the picture entry, 0 for none
constexpr Field<u32, 288> previous_picture;
constexpr Field<f32, 292> picture_x;
constexpr Field<f32, 296> picture_y;
constexpr Field<u32, 300> picture_file;
constexpr Field<u8, 304> picture_prepared;
constexpr Field<u32, 308> picture_state;     // 1 loading, 2 shown, 3 and 5 transitions
constexpr Field<u32, 312> picture_word312;
constexpr Field<f32, 316> transition_start;
constexpr Field<f32, 320> transition_end;
constexpr Field<f32, 672> crossfade_volume;
constexpr Field<f32, 676> stream_volume;
constexpr Field<u32, 868> sprite_control;
constexpr Field<u32, 944> scene_object;
constexpr u32 entries = 1360;              // 66 entry pointers; 64 and 65 are the asset entries
constexpr Field<u32, 1616> asset_entry_a;
constexpr Field<u32, 1620> asset_entry_b;
constexpr u32 elements = 1672;             // 48 ScreenElementRecord pointers
constexpr Field<u8, 1091> element_quad_ready;
constexpr Field<s32, 1864> element_shown;
constexpr Field<s32, 1868> element_to_free;
constexpr Field<s32, 1872> ready;
}  // namespace ScriptedScene

}  // namespace guest
