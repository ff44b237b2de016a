// The fighters' input sources: the part the pad-driven and the computer's controllers share, the
// pad controller's own fields and its command input buffer.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace FighterController {
constexpr Field<u32, 0> fighter;
constexpr u32 vtable = 8;
constexpr u32 slot_query = 152;    // the low 16 bits of its answer are tested
constexpr u32 slot_attach = 160;   // $a1 fighter, $a2 parameter, $f12 parameter
constexpr u32 slot_cleanup = 164;
constexpr u32 slot_step = 168;     // $f12 frame step
constexpr u32 slot_reset = 172;
constexpr Field<u32, 8> table;
constexpr Field<u8, 12> active;    // the hold flag: no action while set
constexpr Field<u8, 13> byte_13;   // the choice lock
constexpr Field<f32, 16> countdown;  // the input delay, counted down by the controller's own step
constexpr Field<u8, 20> behaviour;
constexpr u32 vt_pad = 0x004DD420;  // the shared class's table
constexpr u32 vt_pad_controller = 0x004DD500;  // the computer's: CpuController::vt_cpu
}  // namespace FighterController

namespace PadController {
constexpr Field<s16, 24> port;
constexpr u32 buffer = 28;          // CommandInputBuffer
constexpr Field<f32, 48> window;    // the fresh-press window
constexpr Field<f32, 52> rearm;
constexpr u32 size = 56;
}  // namespace PadController

// The controller's input buffer is a PadHistory (battle_support.h) of its own class: its fields
// are PadHistory's.
namespace CommandInputBuffer {
constexpr u32 vt_buffer = 0x004DD5D8;
}  // namespace CommandInputBuffer

}  // namespace guest
