// ColourStripElement: an untextured strip that owns a StripPacket (+184).
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace ColourStripElement {
constexpr u32 root_offset = 188;
constexpr u32 size = 224;
inline constexpr DataAddr vt_colour_strip = 0x004C8ED0;
inline constexpr DataAddr vt_colour_strip_root = 0x004C8F04;
}  // namespace ColourStripElement

}  // namespace guest
