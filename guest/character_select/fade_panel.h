// The select's fade panel and its 2D element class, which the scenes, menus and slide shows also
// hold (their sprite-control object) and take down in place.
#pragma once
#include "guest/object_lists/screen_fade.h"
#include "guest/release_layout.h"
#include "guest/root_object/root_object.h"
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

GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // 2D element destructor
GUEST_DECLARE(func_001004B0);                          // game heap release

// A fade panel held as a sprite-control object has no destructor of its own: its owner takes it
// down in place (the element with its RootObject base, then the screen fade) and frees the block.
KV_INLINE void fade_panel_destroy_in_place(GuestContext* ctx, u32 p, u32 ra) {
    u32 root = ld<u32>(ctx, p + 444);
    st<u32>(ctx, p + 440, FadeElement::vt_element);
    st<u32>(ctx, root + 16, FadeElement::vt_root);
    st<u32>(ctx, p + 600, FadeElement::vt_second_table);
    st<u32>(ctx, p + 604, FadeElement::vt_third_table);
    st<u32>(ctx, root + 20, p + 720 - root);
    call(ctx, func_0014CEA0, ra, p + 432, 0u);
    st<u32>(ctx, p + 736, RootObject::vt_root);
    vcall(ctx, p + 720, 16, 12, ra);
    st<u32>(ctx, p + 404, ScreenFade::vt_panel);
    st<u32>(ctx, p + 404, ScreenFade::vt_class);
    vcall(ctx, p + 80, 8, 24, ra);
    st<u8>(ctx, p + 400, 0);
    call(ctx, func_0014CEA0, ra, p + 80, 0xFFFFFFFFu);
    call(ctx, func_001004B0, ra, p);
}

}  // namespace guest
