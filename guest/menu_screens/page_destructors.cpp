// The options pages' deleting destructors, one shape for the five classes, and the small entries
// that sit beside them.
#include "guest/menu_screens/menu_screens.h"

namespace guest {

GUEST_DECLARE_EU(func_002C4ED0);  // the preview task's destructor
GUEST_DECLARE_EU(func_002C5000);  // the menu-screen task's destructor

namespace {
constexpr u32 page_destructors_base_vt = 0x004DC510;

// The page's own release through its table (none for the base class itself), then the
// OptionsPage level: the widget ended and deleted, the two words cleared, the page freed by the flags.
void page_destroy(GuestContext* ctx, u32 vt, u32 ra) {
    u32 page = arg<0>(ctx), flags = arg<1>(ctx);
    if (page != 0) {
        if (vt != page_destructors_base_vt) {
            st<u32>(ctx, page + 16, vt);
            vcall(ctx, page, 16, 24, ra);
        }
        st<u32>(ctx, page + 16, page_destructors_base_vt);
        u32 widget = ld<u32>(ctx, page + 4);
        if (widget != 0) vcall(ctx, widget, 56, 44, ra, 1u);
        st<u32>(ctx, page + 4, 0);
        st<u32>(ctx, page + 8, 0);
        st<u32>(ctx, page + 12, 0);
        if (ms_frees(flags)) call(ctx, func_001004B0, ra, page);
    }
    ret(ctx, page);
}
}  // namespace

GUEST_FUNCTION_EU(0x002CDAF0, 0xB0, func_002CDAF0) { page_destroy(ctx, 0x004DC420, self); }  // controller settings
GUEST_FUNCTION_EU(0x002CDBB0, 0xB0, func_002CDBB0) { page_destroy(ctx, 0x004DC450, self); }  // sound settings
GUEST_FUNCTION_EU(0x002CDC60, 0xB0, func_002CDC60) { page_destroy(ctx, 0x004DC480, self); }  // memory card
GUEST_FUNCTION_EU(0x002CDD10, 0xB0, func_002CDD10) { page_destroy(ctx, 0x004DC4B0, self); }  // game settings
GUEST_FUNCTION_EU(0x002CDDC0, 0xB0, func_002CDDC0) { page_destroy(ctx, 0x004DC4E0, self); }  // main page
GUEST_FUNCTION_EU(0x002CB7E0, 0x80, func_002CB7E0) { page_destroy(ctx, page_destructors_base_vt, self); }  // the base

// The controller settings page's fade level.
GUEST_FUNCTION_EU(0x002CDBA0, 0x10, func_002CDBA0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 60)); }

GUEST_FUNCTION_EU(0x002CDE70, 0x10, func_002CDE70) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002C4ED0);
}
GUEST_FUNCTION_EU(0x002CDE80, 0x10, func_002CDE80) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002C4ED0);
}
GUEST_FUNCTION_EU(0x002CDE90, 0x10, func_002CDE90) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002C5000);
}
GUEST_FUNCTION_EU(0x002CDEA0, 0x10, func_002CDEA0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002C5000);
}
GUEST_FUNCTION_EU(0x002CDEB0, 0x10, func_002CDEB0) { ret(ctx, 0x004B2858); }
GUEST_FUNCTION_EU(0x002CDEC0, 0x10, func_002CDEC0) {}

}  // namespace guest
