// The full-screen colour fade: a rectangle element whose colour moves from a start colour to a
// target colour over a number of frames.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ScreenFade {
constexpr Field<f32, 0> progress;
constexpr Field<f32, 4> step;
constexpr u32 target_colour = 16;
constexpr u32 start_colour = 32;
constexpr u32 current_colour = 48;
constexpr u32 element = 64;
constexpr Field<u32, 72> element_vtable;
constexpr Field<u32, 76> element_root;
constexpr Field<f32, 96> x;
constexpr Field<f32, 100> y;
constexpr Field<f32, 304> width;
constexpr Field<f32, 308> height;
constexpr u32 element_colour = 320;
constexpr Field<f32, 368> left;
constexpr Field<f32, 372> top;
constexpr Field<f32, 376> right;
constexpr Field<f32, 380> bottom;
constexpr Field<u8, 384> set_up;
constexpr Field<u32, 388> vtable;
constexpr u32 size = 392;
constexpr DataAddr vt_class{0x004CA9B0}, vt_panel{0x004CAF30};
// Slots of the fade's vtable and of its element's.
constexpr u32 slot_show = 8, slot_hide = 12;
constexpr u32 element_set_up = 20, element_detach = 24, element_apply = 36, element_hide = 44, element_show = 112;
}  // namespace ScreenFade

}  // namespace guest
