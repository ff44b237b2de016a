// The screen classes: the scripted scene that plays a scene script, with its two event lists.
// Records and what the files share.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "runtime/guest.h"

namespace guest {

// The scripted scene (1876 bytes): a ViewTask with the scene's members; the fields used so far.
namespace ScriptedScene {
constexpr Field<u8, 108> live;     // 0 ends the scene
constexpr Field<u32, 120> names;   // the ViewTask's name table
constexpr Field<u32, 124> list_a;  // SceneEvent heads: A sequential and timed, B in file order
constexpr Field<u32, 128> list_b;
constexpr Field<u32, 132> cursor_a;
constexpr Field<u32, 136> cursor_b;
constexpr Field<u8, 281> gate;
constexpr Field<u32, 1872> phase;  // 0 set-up, 1 main, 2 exit
constexpr u32 size = 1876;
}  // namespace ScriptedScene

// One timed event of a scene's lists: a script command with its start time.
namespace SceneEvent {
constexpr Field<u32, 0> next;
constexpr Field<u8, 4> timed;  // 0: sequential, opens a block; 1: placed by time in the block
constexpr Field<u8, 5> started;
constexpr Field<u8, 6> done;
constexpr Field<f32, 8> time;  // seconds
constexpr Field<f32, 12> second;
constexpr Field<u32, 16> node;
constexpr u32 size = 20;
}  // namespace SceneEvent

// A script node as the node reader of the object classes builds it (its area owns the record).
namespace ScriptNode {
constexpr Field<u32, 0> tag;  // 193 integer, 194 float, 195 symbol, 196 other value, 225 list
constexpr Field<u32, 4> next;
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> value;  // a list's: the handler of its keyword
constexpr Field<u32, 16> kind;   // a list's: 0 to 20
constexpr Field<u32, 20> first;  // a list's first child
constexpr u32 tag_integer = 193, tag_float = 194;
constexpr u32 vt_list = 0x004CD430, vt_base = 0x004CDC60;
constexpr u32 slot_delete = 8;
}  // namespace ScriptNode

}  // namespace guest
