// The two tables of functions told when the IOP is reset: the built-in one of 32 entries and a
// user table whose memory and size the program gives. Nothing in this game fills either.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

namespace IopResetCallback {
constexpr Field<u32, 0x0> function;  // 0: empty
constexpr Field<u32, 0x4> argument;
constexpr Field<u32, 0x8> gp;
constexpr u32 SIZE = 16;
}  // namespace IopResetCallback

namespace {
constexpr DataAddr iopcb_builtin = 0x005082C8;
constexpr u32 iopcb_builtin_count = 32;
constexpr DataAddr iopcb_user_table = 0x003D7EA8, iopcb_user_count = 0x003D7EAC;
constexpr u32 IOPCB_BUILTIN_INDEX = 0x80000000;

// The entry an index names, or 0 when it is out of its table's range.
u32 iopcb_entry_of(GuestContext* ctx, u32 index) {
    u32 table = iopcb_builtin, count = iopcb_builtin_count;
    if (!(index & IOPCB_BUILTIN_INDEX)) {
        table = ld<u32>(ctx, iopcb_user_table);
        count = ld<u32>(ctx, iopcb_user_count);
    }
    index &= ~IOPCB_BUILTIN_INDEX;
    return index < count ? table + IopResetCallback::SIZE * index : 0;
}
}  // namespace

GUEST_FUNCTION(0x0011A658, 0x28, func_0011A658) {
    st<u32>(ctx, iopcb_user_table, 0);
    st<u32>(ctx, iopcb_user_count, 0);
    call(ctx, memset, self, iopcb_builtin, 0u, iopcb_builtin_count * IopResetCallback::SIZE);
}

// Sets the user table ($a0 address, $a1 entries), clearing it; returns the previous table.
GUEST_FUNCTION(0x0011A680, 0x80, func_0011A680) {
    u32 table = arg<0>(ctx), count = arg<1>(ctx);
    bool were_on = sdk_interrupts_off(ctx, self);
    u32 old = ld<u32>(ctx, iopcb_user_table);
    st<u32>(ctx, iopcb_user_count, count);
    st<u32>(ctx, iopcb_user_table, table);
    call(ctx, memset, self, table, 0u, count * IopResetCallback::SIZE);
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, old);
}

// Sets an entry ($a0 index, bit 31 for the built-in table; $a1 function, $a2 argument).
GUEST_FUNCTION(0x0011A700, 0xB8, func_0011A700) {
    u32 fn = arg<1>(ctx), argument = arg<2>(ctx), gp = reg(ctx, GP);
    u32 e = iopcb_entry_of(ctx, arg<0>(ctx));
    if (e == 0) return ret(ctx, 0x80000069u);
    bool were_on = sdk_interrupts_off(ctx, self);
    IopResetCallback::function.set(ctx, e, fn);
    IopResetCallback::argument.set(ctx, e, argument);
    IopResetCallback::gp.set(ctx, e, gp);
    sdk_interrupts_restore(ctx, were_on, self);
    ret(ctx, 0);
}

// Clears an entry ($a0 index).
GUEST_FUNCTION(0x0011A7B8, 0x58, func_0011A7B8) {
    u32 e = iopcb_entry_of(ctx, arg<0>(ctx));
    if (e == 0) return ret(ctx, (u32)-105);
    IopResetCallback::function.set(ctx, e, 0);
    ret(ctx, 0);
}

// Calls a table ($a0 0 the user table, else the built-in one) with the event in $a1: each set
// entry's function with (event, argument) under its own $gp.
GUEST_FUNCTION(0x0011A810, 0x80, func_0011A810) {
    u32 event = arg<1>(ctx);
    bool user = arg<0>(ctx) == 0;
    u32 table = user ? ld<u32>(ctx, iopcb_user_table) : (u32)iopcb_builtin;
    s32 count = user ? ld<s32>(ctx, iopcb_user_count) : (s32)iopcb_builtin_count;
    u32 own_gp = reg(ctx, GP);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = table + IopResetCallback::SIZE * (u32)i;
        u32 fn = IopResetCallback::function.get(ctx, e);
        if (fn == 0) continue;
        set_reg(ctx, GP, IopResetCallback::gp.get(ctx, e));
        call_ptr(ctx, fn, self, event, IopResetCallback::argument.get(ctx, e));
    }
    set_reg(ctx, GP, own_gp);
}

}  // namespace guest
