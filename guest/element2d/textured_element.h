// TexturedElement: the common base of the textured elements: the texture, the element's size,
// the source rectangle in the texture and the colour.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace TexturedElement {
constexpr Field<u32, 0xA0> texture;  // TextureImage, 0 = none
constexpr Field<f32, 0xA4> width;
constexpr Field<f32, 0xA8> height;
constexpr Field<f32, 0xAC> left;  // source rectangle, texels
constexpr Field<f32, 0xB0> top;
constexpr Field<f32, 0xB4> right;
constexpr Field<f32, 0xB8> bottom;
constexpr u32 colour = 192;  // ColourRGBA
constexpr u32 root_offset = 208;
inline constexpr DataAddr vt_textured = 0x004C9170;
inline constexpr DataAddr vt_textured_root = 0x004C91A0;
}  // namespace TexturedElement

}  // namespace guest
