// The object clock tree's static nodes: the root the frame step starts from and the draw owner
// that objects naming no parent hang under. Its step is the frame step of what the battle's
// slow-down leaves alone (menus, fades, the pad history, the screen layer).
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

inline constexpr DataAddr clock_tree_root = 0x005239A0;
inline constexpr DataAddr default_draw_owner = 0x005239F8;
inline constexpr DataAddr default_draw_step{0x00523A10};  // f32: ClockNode::step of default_draw_owner

}  // namespace guest
