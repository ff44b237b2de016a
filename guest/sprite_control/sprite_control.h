// Sprite control: the images of the GS display registers, fades and flashes, sprite records and
// owners, the select screen's strip pieces, sound cues, chains, the scene mode manager and the
// computer opponent. What the folder's files share: the records it owns, the guest data it
// names and the functions it calls across files and beyond the folder.
#pragma once
#include "guest/release_layout.h"
#include "guest/render_state/render_state.h"
#include "runtime/guest.h"

namespace guest {

// ---- Functions of other areas ------------------------------------------------------------------
GUEST_DECLARE(func_00100670);     // game heap allocation (0: none)
GUEST_DECLARE_EU(func_002BFA70);  // 1 unless the video mode is 50 Hz

// ---- Display circuits ----------------------------------------------------------------------------
// The images of the seven GS registers that drive the two read circuits, written every frame.
namespace DisplayCircuits {
constexpr Field<u64, 0> pmode;
constexpr Field<u64, 8> smode2;
constexpr Field<u64, 16> dispfb1;
constexpr Field<u64, 24> dispfb2;
constexpr Field<u64, 32> display1;
constexpr Field<u64, 40> display2;
constexpr Field<u64, 48> bgcolor;
constexpr Field<u8, 1> alp;         // PMODE's ALP byte
constexpr Field<u8, 56> set_up;     // 1 once the blended set-up is applied
constexpr u32 size = 60;
}  // namespace DisplayCircuits
inline constexpr DataAddr display_circuits_ptr{0x0050032C, 0x005071B4};
inline constexpr DataAddr sc_display_buffers_ptr = rs_display_buffers_ptr;
inline constexpr DataAddr sc_frame_buffer_pair_ptr = 0x00500228;

GUEST_DECLARE2(func_0030C460, 0x0030C460, 0x00311320);  // the defaults
GUEST_DECLARE2(func_0030C7F0, 0x0030C7F0, 0x003116D0);  // the per-frame output
GUEST_DECLARE2(func_0030C930, 0x0030C930, 0x00311810);  // create and set up
GUEST_DECLARE2(func_0030CBF0, 0x0030CBF0, 0x00311AD0);  // forget the object

// ---- Computer opponent ---------------------------------------------------------------------------
// The computer's FighterController: a decision member and the action it chose this frame, with
// the latch of an action taken up. The Japanese class has the action eight bytes further on.
namespace CpuController {
constexpr Field<u32, 0> fighter;
constexpr Field<u32, 8> vtable;
constexpr Field<f32, 16> countdown;
constexpr u32 member = 24;                  // the decision member, 320 bytes
constexpr Field<u32, 172> member_vtable;    // the member's own, at member + 148
constexpr Field<f32, 324> probability;      // the member's float +300
constexpr Field<u16, 344> action;           // CpuAction: code +0, value +4
constexpr Field<u32, 348> action_value;
constexpr Field<u8, 356> latched;
constexpr Field<u8, 357> variant;
constexpr Field<u8, 358> forced;
constexpr u32 vt_cpu = 0x004DE0D0;
constexpr u32 slot_cleanup = 164;
constexpr u32 member_slot_reset = 8;
constexpr u32 size = 360;
}  // namespace CpuController

}  // namespace guest
