// ElementLayer: the depth-sorted list of elements a scene draws, with the GS TEST state they are
// drawn under. Two virtual bases: a StatePacket part and a RootObject part.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace ElementLayer {
constexpr Field<u32, 0x00> state_part;  // the StatePacket part
constexpr Field<u32, 0x04> root;        // the RootObject part
constexpr Field<u32, 0x08> first;
constexpr Field<s32, 0x0C> count;
constexpr u32 test = 0x10;  // TestStatePacket member
constexpr Field<u32, 0x18> test_vtable;
constexpr Field<u32, 0x40> vtable;
constexpr u32 state_offset = 68;  // the parts' places in a complete layer
constexpr u32 root_offset = 84;
constexpr u32 size = 112;  // as the objects that embed one give it

inline constexpr DataAddr vt_layer = 0x004C8E10;
inline constexpr DataAddr vt_layer_state = 0x004C8E30;
inline constexpr DataAddr vt_layer_root = 0x004C8E44;
}  // namespace ElementLayer

}  // namespace guest
