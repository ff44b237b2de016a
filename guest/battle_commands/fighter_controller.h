// The fighters' controllers: the pad-driven and the computer's kinds share this head.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace FighterController {
constexpr u32 vtable = 8;
constexpr u32 slot_query = 152;    // the low 16 bits of its answer are tested
constexpr u32 slot_attach = 160;   // $a1 fighter, $a2 parameter, $f12 parameter
constexpr u32 slot_cleanup = 164;
constexpr u32 slot_step = 168;     // $f12 frame step
constexpr u32 slot_reset = 172;
constexpr Field<u8, 12> active;
constexpr Field<u8, 13> byte_13;
constexpr Field<f32, 16> countdown;  // the input delay, counted down by the controller's own step
constexpr u32 vt_pad = 0x004DD420;
}  // namespace FighterController

}  // namespace guest
