// Small methods of the select screen's classes, reached only through their class tables: the
// start of a resource holder, two vector builders and a parameter class's deleting destructor.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE_EU(func_003217E0);  // resource slot array set-up
GUEST_DECLARE_EU(func_0035C810);  // a file number with the variant's offset
GUEST_DECLARE_EU(func_00321630);  // acquire a resource slot
GUEST_DECLARE_EU(func_00310300);  // loader record constructor
GUEST_DECLARE_EU(func_002B31D0);

GUEST_FUNCTION_EU(0x0017E0C0, 0x70, func_0017E0C0) {
    u32 h = arg<0>(ctx);
    st<u32>(ctx, h + 16, arg<1>(ctx));
    call(ctx, func_003217E0, self, h, 1u);
    u32 file = call(ctx, func_0035C810, self, 1096u);
    call(ctx, func_00321630, self, h, file, 0u, 0u);
    u32 r = call(ctx, func_00100670, self, 8u);
    if (r != 0) call(ctx, func_00310300, self, r);
    st<u32>(ctx, h + 24, r);
}

// {x, y, z, 0.0} in one quadword, as the guest's single 128-bit store.
static void screen_vtable_vector(GuestContext* ctx) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    u128 q;
    q.lo = (u64)ld<u32>(ctx, from) | ((u64)ld<u32>(ctx, from + 4) << 32);
    q.hi = (u64)ld<u32>(ctx, from + 8);
    st128(ctx, to, q);
}
GUEST_FUNCTION_EU(0x0017E9B0, 0x30, func_0017E9B0) { screen_vtable_vector(ctx); }
GUEST_FUNCTION_EU(0x0017E9E0, 0x30, func_0017E9E0) { screen_vtable_vector(ctx); }

GUEST_FUNCTION_EU(0x0017EA10, 0x60, func_0017EA10) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + 32, KindParam::vt_kind2);
        call(ctx, func_002B31D0, self, o, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace guest
