// Element2D: the 2D element of the element library (vtable 0x4C90D0), the fields the text,
// archive and draw-pass areas use of it while the library is being built.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Element2D {
constexpr Field<u32, 0x08> vtable;
constexpr Field<u32, 0x0C> root;  // the RootObject (virtual base)
constexpr Field<f32, 0x20> x0;
constexpr Field<f32, 0x24> y0;
constexpr Field<f32, 0x28> depth;
constexpr Field<u32, 0xA0> texture;  // TextureImage
constexpr Field<f32, 0xA4> x1;
constexpr Field<f32, 0xA8> y1;
constexpr Field<f32, 0xAC> u0;
constexpr Field<f32, 0xB0> v0;
constexpr Field<f32, 0xB4> u1;
constexpr Field<f32, 0xB8> v1;
constexpr u32 colour = 0xC0;  // ColourRGBA
constexpr Field<f32, 0xCC> alpha;
constexpr Field<u32, 0x140> texture_packet;
constexpr Field<u8, 0x160> byte352;
constexpr u32 vt_element = 0x004C90D0;
}  // namespace Element2D

}  // namespace guest
