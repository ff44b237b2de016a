// The scripted scene (1876 bytes) and the timed events of its two lists: one set of offsets for
// the scene's own code and for the script commands that read and write its fields.
#pragma once
#include "runtime/guest.h"

namespace guest {

// A ViewTask with the scene's members.
namespace ScriptedScene {
constexpr Field<u32, 72> vt_draw;  // the ViewTask's draw part
constexpr Field<u32, 104> parent;
constexpr Field<u8, 108> live;     // 0 ends the scene
constexpr Field<f32, 112> clock;   // milliseconds
constexpr Field<u32, 120> names;   // the ViewTask's name table
constexpr Field<u32, 124> list_a;  // SceneEvent heads: A sequential and timed, B in file order
constexpr Field<u32, 128> list_b;
constexpr Field<u32, 132> cursor_a;  // the next event of list A; the runner moves it past an event once it is done
constexpr Field<u32, 136> cursor_b;
constexpr Field<u8, 156> layout_hold;     // set: the layout tick leaves the layout object alone
constexpr Field<u32, 160> layout_object;  // 352 bytes
constexpr Field<u16, 180> saved_a;
constexpr Field<u16, 182> saved_b;
constexpr Field<f32, 184> saved_f;
constexpr u32 grey = 192;  // eight bytes of 0x80
constexpr u32 file = 220;  // the script's ArchiveFile, vptr at +236
constexpr Field<u32, 240> buffer;
constexpr u32 colour_a8 = 244, colour_b8 = 248;  // 8-bit RGBA
constexpr Field<u32, 252> scene_object;          // 1008 bytes
constexpr u32 text_rect = 256;                   // the text window's rectangle: four floats
constexpr Field<f32, 256> text_left;
constexpr Field<f32, 260> text_top;
constexpr Field<f32, 264> text_right;
constexpr Field<f32, 268> text_bottom;
constexpr Field<u8, 272> text_rect_set;
constexpr Field<u32, 276> text_data;   // the second file's buffer
constexpr Field<u8, 280> files_ready;  // the second file and the sound banks are complete
constexpr Field<u8, 281> gate;
constexpr Field<u32, 284> picture;   // the scene's picture (SceneSprite), 0 for none
constexpr Field<u32, 288> removing;  // the picture being removed
constexpr Field<f32, 292> picture_x;
constexpr Field<f32, 296> picture_y;
constexpr Field<u32, 300> picture_file;
constexpr Field<u8, 304> picture_prepared;
constexpr Field<u8, 305> picture_held;  // set: no picture fade
constexpr Field<s32, 308> picture_fade;  // 1 loading, 2 hidden, 3 fading in, 4 shown, 5 fading out
constexpr Field<f32, 312> picture_alpha;
constexpr Field<f32, 316> transition_start;  // seconds
constexpr Field<f32, 320> transition_end;
constexpr u32 banks = 324;  // three SoundBanks, vptr at +72
constexpr Field<u32, 624> streams;
constexpr Field<s32, 628> music_repeat0;
constexpr Field<s32, 632> music_repeat1;
constexpr Field<f32, 672> music_volume;
constexpr Field<f32, 676> voice_volume;
constexpr Field<u32, 840> pictures;  // picture list record (32 bytes), node array at +8
constexpr Field<u32, 868> fade;      // FadeControl, 768 bytes
constexpr Field<u32, 944> stage;     // SceneStage, 224 bytes
constexpr Field<u8, 1072> mode;
constexpr Field<u8, 1074> restart;
constexpr Field<u8, 1080> hide;
constexpr Field<u8, 1090> layout_tick;
constexpr Field<u8, 1091> quad_ready;  // cleared when the script creates images
constexpr u32 pending_sprites = 1096, sprite_count = 66;
constexpr u32 sprites = 1360;  // the active SceneSprite table, one word per sprite number
constexpr Field<u32, 1616> sprite_64;  // sprites 64 and 65: the text window's two parts
constexpr Field<u32, 1620> sprite_65;
constexpr u32 colour_a = 1624, colour_b = 1640, colour_c = 1656;  // four floats each
constexpr u32 resources = 1672, resource_count = 48;  // image records with two resource slots
constexpr Field<s32, 1864> colour_image;       // the image whose colour changes apply
constexpr Field<s32, 1868> current_resource;   // index in the resource records, -1 none
constexpr Field<u32, 1872> phase;  // 0 set-up, 1 main, 2 exit
constexpr u32 size = 1876;
constexpr u32 vt_main = 0x004CD3C0, vt_items = 0x004CD3C8, vt_links = 0x004CD3D4, vt_draw_part = 0x004CD410;
}  // namespace ScriptedScene

// One timed event of a scene's lists: a script command with its start time.
namespace SceneEvent {
constexpr Field<u32, 0> next;
constexpr Field<u8, 4> timed;  // 0: sequential, opens a block; 1: placed by time in the block
constexpr Field<u8, 5> started;
constexpr Field<u8, 6> done;
constexpr Field<f32, 8> time;  // seconds
constexpr Field<f32, 12> second;
constexpr Field<u32, 16> node;  // the command's list node: its handler at +12
constexpr u32 size = 20;
}  // namespace SceneEvent

}  // namespace guest
