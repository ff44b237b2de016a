// The clash choice display (both sides pick one of three options against a time limit), the
// loader of its sprite frames, and the battle's message task with its voice playlist.
#pragma once
#include "guest/frame_core/angle.h"
#include "runtime/guest.h"

namespace guest {

// A Task of 140 bytes; its step halfword is the display's state.
namespace ClashChoiceDisplay {
constexpr Field<u16, 0> state;
constexpr Field<u32, 60> owners;  // SpriteOwners of 160 bytes, 0 = none
constexpr Field<s32, 64> count;
constexpr Field<s16, 68> choice;      // + 2 * side: 0 to 2, -1 undecided
constexpr Field<u16, 72> by_input;    // + 2 * side
constexpr Field<f32, 76> blink;       // + 4 * side
constexpr Field<f32, 84> remaining;
constexpr Field<f32, 88> limit;
constexpr Field<f32, 92> fade;
constexpr Field<u8, 96> end_request;
constexpr u32 angle = 100;  // Angle
constexpr Field<u32, 108> scene;
constexpr Field<u32, 112> load_word;
constexpr Field<u32, 116> loader;
constexpr Field<u32, 120> hud;
constexpr Field<u32, 124> options;  // bit 0 the marked side; 2 << j, 16 << j option j of side 0, 1 unavailable
constexpr Field<s16, 128> fallback;  // + 2 * side
constexpr Field<u32, 132> sound_bank;
constexpr Field<s32, 136> marker_phase;
constexpr u32 size = 140;
constexpr u32 vt_main = 0x004DFF30, vt_items = 0x004DFF38, vt_links = 0x004DFF44;
constexpr u16 idle = 255, slide_in = 256, settle = 257, choose_start = 512, choosing = 513, time_out = 514,
              confirming = 515, result_layout = 768, result_shown = 769, fading = 770, exit_start = 0xFF00,
              exit_wait = 0xFF01;
constexpr u32 marker = 0, gauge = 7;
}  // namespace ClashChoiceDisplay

// The BaseObject that loads the display's sprite frames (32 bytes).
namespace ClashChoiceLoader {
constexpr Field<u32, 0> slots;  // resource-slot index array
constexpr Field<u32, 4> slot_count;
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 16> word;
constexpr Field<u32, 20> package;  // ResourcePackage, owned
constexpr Field<u32, 24> frames;   // 8-byte holder, its word +0 the SpriteFrame table
constexpr Field<u32, 28> data;     // package data given at set-up, 0 = load the file
constexpr u32 size = 32;
constexpr u32 vt = 0x004DFF80;
constexpr u32 slot_delete = 8, slot_poll = 16, slot_load = 24;
constexpr u32 file = 12323;
}  // namespace ClashChoiceLoader

// The battle's announcement task (108 bytes).
namespace BattleMessageTask {
constexpr Field<u16, 0> step;  // 0 idle, 1 loading, 2 showing, 3 setting the number up
constexpr Field<u16, 60> kind;
constexpr Field<u16, 64> number;
constexpr Field<u16, 66> cue;
constexpr Field<f32, 68> cue_timer;
constexpr Field<u32, 72> sound_bank;
constexpr Field<f32, 76> timer;
constexpr Field<u8, 80> release_request;
constexpr Field<u32, 84> holder;  // TimelineScriptHolder: its Task at +0, vtable at +40
constexpr Field<u32, 88> handle;
constexpr Field<u32, 92> table;   // ResourceTable of 8 entries
constexpr Field<u32, 96> layout_word;
constexpr Field<u32, 100> word100;
constexpr Field<u32, 104> playlist;
constexpr u32 size = 108;
constexpr u32 vt_main = 0x004DFFA0, vt_items = 0x004DFFA8, vt_links = 0x004DFFB4;
constexpr u16 number_kind = 9;
}  // namespace BattleMessageTask

// A run of stream files played one after another, each with a cue time (24 bytes).
namespace StreamPlaylist {
constexpr Field<u32, 0> state;  // 0 between items, 1 starting, 2 playing, 3 finished
constexpr Field<s32, 4> channel;
constexpr Field<u32, 8> file_base;
constexpr Field<u32, 12> passed;
constexpr Field<f32, 16> timer;
constexpr Field<u32, 20> item;  // {u16 file offset, u16 cue time}; file offset 255 ends the list
constexpr u32 size = 24;
constexpr u16 end_item = 255;
}  // namespace StreamPlaylist

}  // namespace guest
