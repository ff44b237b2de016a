// The fade panel's parts: the fade element (a 2D element with a RootObject virtual base) and the
// deleting destructors of the panel's screen fade.
#include "guest/character_select/character_select.h"

namespace guest {

// Builds and takes down a 2D element whose RootObject base sits at +288, and destroys the screen
// fade, which holds a 2D element of its own. Construction goes base first, then the 2D element,
// then the class tables; destruction runs the other way. The destructors skip a null object and
// return it as it came.
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // 2D element constructor
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // 2D element destructor

// The word at root + 20 is the distance from the stored root pointer to this element's own +288: 0
// when the base lies there, non-zero when it lies elsewhere.
static void fade_element_store_tables(GuestContext* ctx, u32 e) {
    FadeElement::vtable.set(ctx, e, FadeElement::vt_element);
    u32 root = FadeElement::root_part.get(ctx, e);
    st<u32>(ctx, root + 16, FadeElement::vt_root);
    FadeElement::vt_second.set(ctx, e, FadeElement::vt_second_table);
    FadeElement::vt_third.set(ctx, e, FadeElement::vt_third_table);
    st<u32>(ctx, root + 20, e + FadeElement::root - root);
}

GUEST_FUNCTION2(0x00178760, 0x70, 0x00179630, 0x70, func_00178760) {
    u32 e = arg<0>(ctx);
    // Zero means the base is already built elsewhere; the table store below still reads root_part.
    if (arg<1, s16>(ctx) != 0) {
        FadeElement::root_part.set(ctx, e, e + FadeElement::root);
        call(ctx, func_00141AA0, self, e + FadeElement::root);
    }
    call(ctx, func_0014CFE0, self, e, 0u);
    fade_element_store_tables(ctx, e);
    st<u32>(ctx, e + 272, 0);
    st<u32>(ctx, e + 284, 0);
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x00178600, 0xD0, func_00178600) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        fade_element_store_tables(ctx, e);
        call(ctx, func_0014CEA0, self, e, 0u);
        // Low 16 bits of 1 release the base and free the memory, 0xFFFF (-1 signed) releases the
        // base only, and 0 does neither.
        if ((flags & 0xFFFF) != 0) {
            st<u32>(ctx, e + FadeElement::root + 16, RootObject::vt_root);
            vcall(ctx, e + FadeElement::root, 16, k_root_release_slot, self);
        }
        if (select_frees(flags)) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

static void fade_panel_fade_destroy(GuestContext* ctx, u32 f, u32 flags, u32 self) {
    ScreenFade::vtable.set(ctx, f, ScreenFade::vt_class);
    // Detaching is a virtual call on the element, so it must precede the element's destructor.
    vcall(ctx, f + ScreenFade::element, 8, ScreenFade::element_detach, self);
    ScreenFade::set_up.set(ctx, f, 0);
    call(ctx, func_0014CEA0, self, f + ScreenFade::element, -1);
    if (select_frees(flags)) call(ctx, func_001004B0, self, f);
}

GUEST_FUNCTION_EU(0x001786D0, 0x90, func_001786D0) {
    u32 f = arg<0>(ctx);
    if (f != 0) {
        // The helper then replaces this table with the base class's, the usual C++ destructor
        // order.
        ScreenFade::vtable.set(ctx, f, ScreenFade::vt_panel);
        fade_panel_fade_destroy(ctx, f, arg<1>(ctx), self);
    }
    ret(ctx, f);
}

GUEST_FUNCTION_EU(0x00178890, 0x80, func_00178890) {
    u32 f = arg<0>(ctx);
    if (f != 0) fade_panel_fade_destroy(ctx, f, arg<1>(ctx), self);
    ret(ctx, f);
}

}  // namespace guest
