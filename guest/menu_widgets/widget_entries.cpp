// The this-adjusting entries of the widget, part, item text and mode-menu classes: a call through
// a secondary table arrives at a base sub-object (the widget's +4, +24 or +60, the part's
// RootObject at +48, the item text's +208 or its virtual RootObject), and the entry turns the
// pointer back into the object before going on in the method. One line each, in address order.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

// Moves the object pointer in A0 back from a sub-object to the start of its object and jumps to
// the shared method, so one method body serves callers that hold different base pointers. Most
// entries subtract a fixed distance through we_adjust; one reads the distance from the object
// through we_adjust_root. No state is kept here. What matters is the pairing: an entry's distance
// must match the sub-object whose table leads to it, or the method would work on a shifted object.
GUEST_DECLARE_EU(func_0017E420);
GUEST_DECLARE_EU(func_0017E8A0);
GUEST_DECLARE_EU(func_002239A0);
GUEST_DECLARE_EU(func_00223AF0);
GUEST_DECLARE_EU(func_00223C00);
GUEST_DECLARE_EU(func_00223D10);
GUEST_DECLARE_EU(func_002254F0);
GUEST_DECLARE_EU(func_00225680);
GUEST_DECLARE_EU(func_00225810);
GUEST_DECLARE_EU(func_00228250);
GUEST_DECLARE_EU(func_00228C10);
GUEST_DECLARE_EU(func_00228FC0);
GUEST_DECLARE_EU(func_00229140);
GUEST_DECLARE_EU(func_002291C0);
GUEST_DECLARE_EU(func_002292A0);
GUEST_DECLARE_EU(func_002293D0);
GUEST_DECLARE_EU(func_00229790);
GUEST_DECLARE_EU(func_00229850);
GUEST_DECLARE_EU(func_00229970);
GUEST_DECLARE_EU(func_00229EF0);
GUEST_DECLARE_EU(func_0022A370);

namespace {
void we_adjust(GuestContext* ctx, s32 by, GuestFunction fn) {
    // The signed distance is added as u32 and wraps: 0x01000030 with -48 gives 0x01000000. The
    // other argument registers are left alone for the method.
    set_reg(ctx, A0, arg<0>(ctx) + (u32)by);
    jump(ctx, fn);
}
// The item text's virtual RootObject: its word +20 leads to the stage, 496 before it the item.
void we_adjust_root(GuestContext* ctx, GuestFunction fn) {
    u32 r = arg<0>(ctx);
    // The distance at +20 may be negative and wraps in the same way. With r at 0x01000400 and a
    // word of -0x210 the sum is 0x010001F0, and taking off 496 (0x1F0) gives the item at
    // 0x01000000.
    set_reg(ctx, A0, r + ld<u32>(ctx, r + 20) - MenuItemTextFields::own_root);
    jump(ctx, fn);
}
}  // namespace

// From here to func_0022AA80 the caller holds the part's RootObject, so each entry takes off the
// same 48 and only the method differs.
GUEST_FUNCTION_EU(0x0022A9A0, 0x10, func_0022A9A0) { we_adjust(ctx, -48, func_002254F0); }
GUEST_FUNCTION_EU(0x0022A9B0, 0x10, func_0022A9B0) { we_adjust(ctx, -48, func_00225680); }
GUEST_FUNCTION_EU(0x0022A9C0, 0x10, func_0022A9C0) { we_adjust(ctx, -48, func_00225810); }
GUEST_FUNCTION_EU(0x0022A9D0, 0x10, func_0022A9D0) { we_adjust(ctx, -48, func_0022A370); }
GUEST_FUNCTION_EU(0x0022A9E0, 0x10, func_0022A9E0) { we_adjust(ctx, -48, func_00228C10); }
GUEST_FUNCTION_EU(0x0022A9F0, 0x10, func_0022A9F0) { we_adjust(ctx, -48, func_00229790); }
GUEST_FUNCTION_EU(0x0022AA00, 0x10, func_0022AA00) { we_adjust(ctx, -48, func_00229850); }
GUEST_FUNCTION_EU(0x0022AA10, 0x10, func_0022AA10) { we_adjust(ctx, -48, func_00229970); }
GUEST_FUNCTION_EU(0x0022AA20, 0x10, func_0022AA20) { we_adjust(ctx, -48, func_00229EF0); }
GUEST_FUNCTION_EU(0x0022AA30, 0x10, func_0022AA30) { we_adjust(ctx, -48, func_00223C00); }
GUEST_FUNCTION_EU(0x0022AA40, 0x10, func_0022AA40) { we_adjust(ctx, -48, func_00229140); }
GUEST_FUNCTION_EU(0x0022AA50, 0x10, func_0022AA50) { we_adjust(ctx, -48, func_002291C0); }
GUEST_FUNCTION_EU(0x0022AA60, 0x10, func_0022AA60) { we_adjust(ctx, -48, func_002292A0); }
GUEST_FUNCTION_EU(0x0022AA70, 0x10, func_0022AA70) { we_adjust(ctx, -48, func_002293D0); }
GUEST_FUNCTION_EU(0x0022AA80, 0x10, func_0022AA80) { we_adjust(ctx, -48, func_00223AF0); }
// The widget's entries come in threes, one for each of its bases at +4, +24 and +60. The three
// distances lead to the same widget address, so a method behaves alike whichever base it was
// called through.
GUEST_FUNCTION_EU(0x0022AA90, 0x10, func_0022AA90) { we_adjust(ctx, -4, func_00228FC0); }
GUEST_FUNCTION_EU(0x0022AAA0, 0x10, func_0022AAA0) { we_adjust(ctx, -24, func_00228FC0); }
GUEST_FUNCTION_EU(0x0022AAB0, 0x10, func_0022AAB0) { we_adjust(ctx, -60, func_00228FC0); }
GUEST_FUNCTION_EU(0x0022AAC0, 0x10, func_0022AAC0) { we_adjust(ctx, -4, func_00228250); }
GUEST_FUNCTION_EU(0x0022AAD0, 0x10, func_0022AAD0) { we_adjust(ctx, -24, func_00228250); }
GUEST_FUNCTION_EU(0x0022AAE0, 0x10, func_0022AAE0) { we_adjust(ctx, -60, func_00228250); }
GUEST_FUNCTION_EU(0x0022AAF0, 0x10, func_0022AAF0) { we_adjust(ctx, -4, func_002239A0); }
GUEST_FUNCTION_EU(0x0022AB00, 0x10, func_0022AB00) { we_adjust(ctx, -24, func_002239A0); }
GUEST_FUNCTION_EU(0x0022AB10, 0x10, func_0022AB10) { we_adjust(ctx, -60, func_002239A0); }
GUEST_FUNCTION_EU(0x0022AB20, 0x10, func_0022AB20) { we_adjust(ctx, -4, func_0017E8A0); }
GUEST_FUNCTION_EU(0x0022AB30, 0x10, func_0022AB30) { we_adjust(ctx, -24, func_0017E8A0); }
GUEST_FUNCTION_EU(0x0022AB40, 0x10, func_0022AB40) { we_adjust(ctx, -60, func_0017E8A0); }
// Here the distance has to be looked up, because a virtual base has no fixed place relative to the
// item. The next entry reaches the same method from +208, where a constant is enough, and both
// must arrive at the same item address.
GUEST_FUNCTION_EU(0x0022AB50, 0x10, func_0022AB50) { we_adjust_root(ctx, func_00223D10); }
GUEST_FUNCTION_EU(0x0022AB60, 0x10, func_0022AB60) { we_adjust(ctx, -208, func_00223D10); }
// The last group of three follows the widget pattern again, with -4, -24 and -60 for one method.
GUEST_FUNCTION_EU(0x0022AB70, 0x10, func_0022AB70) { we_adjust(ctx, -4, func_0017E420); }
GUEST_FUNCTION_EU(0x0022AB80, 0x10, func_0022AB80) { we_adjust(ctx, -24, func_0017E420); }
GUEST_FUNCTION_EU(0x0022AB90, 0x10, func_0022AB90) { we_adjust(ctx, -60, func_0017E420); }

}  // namespace guest
