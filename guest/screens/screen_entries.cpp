// The row of virtual-table entries that ends the screen classes' object file: forwarders to the
// menu widget's active part, a two-float accessor pair, small methods, and the entries through
// which a base sub-object reaches the full object's destructor.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE_EU(func_002287B0);  // widget: active part's slot +16
GUEST_DECLARE_EU(func_00228710);  // widget: active part's slot +24
GUEST_DECLARE_EU(func_002285A0);  // widget: active part's slot +40
GUEST_DECLARE_EU(func_001A0E60);  // ChoiceWidget destructor
GUEST_DECLARE_EU(func_001A7360);

namespace {
constexpr u32 entries_constant_record = 0x00495A20;
constexpr u32 entries_pair = 132;  // two floats of the object

KV_INLINE void entries_adjusted(GuestContext* ctx, u32 offset, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - offset);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AA3C0, 0x20, func_001AA3C0) { call(ctx, func_002287B0, self); }
GUEST_FUNCTION_EU(0x001AA3E0, 0x20, func_001AA3E0) { call(ctx, func_00228710, self); }
GUEST_FUNCTION_EU(0x001AA400, 0x20, func_001AA400) { call(ctx, func_002285A0, self); }

GUEST_FUNCTION_EU(0x001AA420, 0x20, func_001AA420) {
    u32 out = arg<0>(ctx), o = arg<1>(ctx);
    st_f(ctx, out + 0, ld_f(ctx, o + entries_pair));
    st_f(ctx, out + 4, ld_f(ctx, o + entries_pair + 4));
}

GUEST_FUNCTION_EU(0x001AA440, 0x20, func_001AA440) {
    u32 o = arg<0>(ctx), src = arg<1>(ctx);
    st_f(ctx, o + entries_pair, ld_f(ctx, src + 0));
    st_f(ctx, o + entries_pair + 4, ld_f(ctx, src + 4));
}

GUEST_FUNCTION_EU(0x001AA460, 0x10, func_001AA460) { ret(ctx, entries_constant_record); }
GUEST_FUNCTION_EU(0x001AA470, 0x10, func_001AA470) {}
GUEST_FUNCTION_EU(0x001AA480, 0x30, func_001AA480) { vcall(ctx, arg<0>(ctx), 56, 104, self); }

GUEST_FUNCTION_EU(0x001AA4F0, 0x10, func_001AA4F0) { entries_adjusted(ctx, Task::items_part, func_001A0E60); }
GUEST_FUNCTION_EU(0x001AA500, 0x10, func_001AA500) { entries_adjusted(ctx, Task::links_part, func_001A0E60); }
GUEST_FUNCTION_EU(0x001AA510, 0x10, func_001AA510) { entries_adjusted(ctx, 60, func_001A0E60); }
GUEST_FUNCTION_EU(0x001AA520, 0x10, func_001AA520) { entries_adjusted(ctx, Task::items_part, func_001A7360); }
GUEST_FUNCTION_EU(0x001AA530, 0x10, func_001AA530) { entries_adjusted(ctx, Task::links_part, func_001A7360); }
GUEST_FUNCTION_EU(0x001AA540, 0x10, func_001AA540) { entries_adjusted(ctx, 60, func_001A7360); }

}  // namespace guest
