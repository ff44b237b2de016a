// The select's fade panel and its 2D element class, which the scenes, menus and slide shows also
// hold (their sprite-control object) and take down in place.
#pragma once
#include "guest/object_lists/screen_fade.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The 768-byte fade panel: a ScreenFade at +16 and a FadeElement at +432 whose RootObject base
// lies at +720.
namespace FadePanel {
constexpr u32 fade = 16;
constexpr u32 element = 432;
constexpr u32 root = 720;
constexpr u32 size = 768;
}  // namespace FadePanel

namespace FadeElement {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> root_part;
constexpr Field<u32, 168> vt_second;
constexpr Field<u32, 172> vt_third;
constexpr u32 root = 288;
constexpr DataAddr vt_element{0x004CAF40}, vt_root{0x004CAFB4}, vt_second_table{0x004CAF70}, vt_third_table{0x004CAF84};
}  // namespace FadeElement

}  // namespace guest
