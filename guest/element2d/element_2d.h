// Element2D: the base of every drawable 2D element: position and depth, blend state, the links
// of its layer's depth-sorted list and the flags the draw updates read. Its RootObject virtual
// base lies wherever the complete object put it; word +12 names it.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace Element2D {
constexpr Field<u32, 0x08> vtable;  // shared with the StatePacket base at +0
constexpr Field<u32, 0x0C> root;    // the RootObject part
constexpr Field<u32, 0x10> next;
constexpr Field<u32, 0x14> previous;
constexpr Field<u8, 0x18> resort;   // the depth changed since the layer placed it
constexpr Field<u8, 0x19> stretch;  // 50 Hz: y and height times 8/7
constexpr u32 position = 0x20;      // Vector4
constexpr Field<f32, 0x20> x;
constexpr Field<f32, 0x24> y;
constexpr Field<f32, 0x28> depth;
constexpr Field<f32, 0x2C> w;
constexpr u32 blend = 0x30;  // BlendStatePacket member
constexpr Field<u32, 0x38> blend_vtable;
constexpr Field<u32, 0x90> layer;  // ElementLayer, 0 = none
constexpr Field<u8, 0x94> once;    // the once-only call ran
constexpr Field<u32, 0x98> prim_set;
constexpr Field<u32, 0x9C> prim_clear;
constexpr u32 root_offset = 160;  // R of a complete Element2D

// Slots of the element's own vtable (+8).
constexpr u32 slot_prepare = 12, slot_draw = 16, slot_detach = 24, slot_attach = 28, slot_before_removal = 32;

inline constexpr DataAddr vt_element = 0x004C91D0;
inline constexpr DataAddr vt_element_root = 0x004C9200;
}  // namespace Element2D

}  // namespace guest
