// The frame-conversion library: its global state, the counted initialisation and finish, the pool
// resets, the flag words and the error report every Fx function uses.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_0029A5E8);
GUEST_DECLARE_EU(func_0029A5F8);
GUEST_DECLARE_EU(func_0029A968);
GUEST_DECLARE_EU(func_0029AE70);
GUEST_DECLARE_EU(func_0029AE88);
GUEST_DECLARE_EU(func_0029B000);
GUEST_DECLARE_EU(func_0029B018);
GUEST_DECLARE_EU(func_0029B058);
GUEST_DECLARE_EU(func_0029B978);
GUEST_DECLARE_EU(func_0029BED8);
GUEST_DECLARE_EU(func_0029BF28);
GUEST_DECLARE_EU(func_0029BF38);
GUEST_DECLARE_EU(func_00299CD8);
GUEST_DECLARE_EU(func_00299CF0);
GUEST_DECLARE_EU(func_00299D30);
GUEST_DECLARE_EU(func_00269E48);  // colour module initialisation
GUEST_DECLARE_EU(func_00269E80);  // colour module finish
GUEST_DECLARE2(func_00269EE0, 0x00269EE0, 0x0026CE30);

inline constexpr u32 fx_version_text_word = 0x00539420;
inline constexpr u32 fx_build_text_word = 0x00539428;
inline constexpr u32 fx_build_count = 0x00410260;
inline constexpr u32 fx_version_text = 0x004B1D78;
inline constexpr u32 fx_build_text = 0x004B1F80;

// The key parameter pool: cleared, capacity 8.
GUEST_FUNCTION_EU(0x00299CD8, 0x18, func_00299CD8) { jump(ctx, func_00299CF0); }
// Clears the 200-byte pool first and then writes the capacity at +4, because the memset would wipe
// a capacity stored before it.
GUEST_FUNCTION_EU(0x00299CF0, 0x40, func_00299CF0) {
    call(ctx, memset, self, fx_key_pool, 0u, 200u);
    st<s32>(ctx, fx_key_pool + 4, 8);
}

// The work runs only while the count is zero or below. A call after that returns before touching
// anything, so it keeps the registered callback, the error count and both pools, and it does not
// raise the count again.
GUEST_FUNCTION_EU(0x0029A578, 0x70, func_0029A578) {
    if (ld<s32>(ctx, fx_init_count) > 0) return;
    st<u32>(ctx, fx_version_text_word, call(ctx, func_0029A5E8, self));
    // Clears the whole library state, so a callback must be registered after initialisation to
    // survive.
    call(ctx, func_0029A5F8, self);
    call(ctx, func_0029AE70, self);
    call(ctx, func_0029B000, self);
    call(ctx, func_00299CD8, self);
    st<u32>(ctx, fx_library_word, 0);
    st<s32>(ctx, fx_init_count, ld<s32>(ctx, fx_init_count) + 1);
}

// Without a successful initialisation before it, this returns at once, so the count cannot go
// below zero here.
GUEST_FUNCTION_EU(0x0029A648, 0x58, func_0029A648) {
    s32 count = ld<s32>(ctx, fx_init_count);
    if (count <= 0) return;
    call(ctx, func_0029B058, self);
    call(ctx, func_00299D30, self);
    call(ctx, func_0029AE88, self);
    call(ctx, func_00269E80, self);
    // Once the count is back at 0, the next initialisation runs in full and resets the state and
    // the pools.
    st<s32>(ctx, fx_init_count, ld<s32>(ctx, fx_init_count) - 1);
}

GUEST_FUNCTION_EU(0x0029A5E8, 0x10, func_0029A5E8) { ret(ctx, fx_version_text); }

GUEST_FUNCTION_EU(0x0029A5F8, 0x50, func_0029A5F8) {
    // The capacity and the flag live in the block being cleared, so both are set after the memset.
    // The flag starts as 1.
    call(ctx, memset, self, fx_state, 0u, FxLibState::size_of);
    FxLibState::capacity.set(ctx, fx_state, 8);
    call(ctx, func_0029A968, self, 1u);
    call(ctx, func_00269E48, self);
    call(ctx, func_00269EE0, self);
}

GUEST_FUNCTION_EU(0x0029AE70, 0x18, func_0029AE70) { jump(ctx, func_0029BED8); }
// Keeps its own count, apart from fx_init_count. The text address is stored only on the step from
// 0 to 1; while the count is positive a call changes nothing.
GUEST_FUNCTION_EU(0x0029BED8, 0x50, func_0029BED8) {
    s32 count = ld<s32>(ctx, fx_build_count);
    if (count > 0) return;
    st<u32>(ctx, fx_build_text_word, call(ctx, func_0029BF28, self));
    st<s32>(ctx, fx_build_count, count + 1);
}
GUEST_FUNCTION_EU(0x0029BF28, 0x10, func_0029BF28) { ret(ctx, fx_build_text); }
GUEST_FUNCTION_EU(0x0029AE88, 0x18, func_0029AE88) { jump(ctx, func_0029BF38); }
// The counterpart of func_0029BED8. It stops at zero, so an extra finish leaves the count ready
// for the next start.
GUEST_FUNCTION_EU(0x0029BF38, 0x20, func_0029BF38) {
    s32 count = ld<s32>(ctx, fx_build_count);
    if (count > 0) st<s32>(ctx, fx_build_count, count - 1);
}

// The Z information pool: cleared, capacity 8, direct Z off.
GUEST_FUNCTION_EU(0x0029B000, 0x18, func_0029B000) { jump(ctx, func_0029B018); }
// Same order as the key pool: clear 620 bytes, then store the capacity, here at +8. Direct Z goes
// back to 0, so a caller that wants it must set it after initialisation.
GUEST_FUNCTION_EU(0x0029B018, 0x40, func_0029B018) {
    call(ctx, memset, self, fx_zinfo_pool, 0u, 620u);
    st<s32>(ctx, fx_zinfo_pool + 8, 8);
    call(ctx, func_0029B978, self, 0u);
}
// The Z table builders compare this word with exactly 1; another nonzero value counts as off.
GUEST_FUNCTION_EU(0x0029B978, 0x10, func_0029B978) { st<u32>(ctx, fx_direct_z, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0029B988, 0x10, func_0029B988) { ret(ctx, ld<u32>(ctx, fx_direct_z)); }

GUEST_FUNCTION_EU(0x00299D30, 0x8, func_00299D30) {}
GUEST_FUNCTION_EU(0x0029B058, 0x8, func_0029B058) {}

// Registers the error callback and the object passed to it as first argument. A callback of 0
// turns the reports off, while errors are still counted.
GUEST_FUNCTION_EU(0x0029A6A0, 0x18, func_0029A6A0) {
    FxLibState::callback.set(ctx, fx_state, arg<0>(ctx));
    FxLibState::object.set(ctx, fx_state, arg<1>(ctx));
}

// The error report: counted, and handed to the registered callback with the message.
GUEST_FUNCTION_EU(0x0029A928, 0x40, func_0029A928) {
    // The message is the third argument; the first two are not used here.
    u32 message = arg<2>(ctx);
    // The count goes up before the callback runs, so a callback that reads it already sees this
    // error included.
    FxLibState::errors.set(ctx, fx_state, FxLibState::errors.get(ctx, fx_state) + 1);
    u32 callback = FxLibState::callback.get(ctx, fx_state);
    if (callback != 0) call_ptr(ctx, callback, self, FxLibState::object.get(ctx, fx_state), message);
}

GUEST_FUNCTION_EU(0x0029A968, 0x10, func_0029A968) { FxLibState::flag.set(ctx, fx_state, arg<0, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029A978, 0x10, func_0029A978) { ret(ctx, (u32)FxLibState::flag.get(ctx, fx_state)); }
// This word is stored apart from the state block, which is why initialisation zeroes it with a
// store of its own.
GUEST_FUNCTION_EU(0x0029A988, 0x10, func_0029A988) { st<u32>(ctx, fx_library_word, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0029A998, 0x10, func_0029A998) { ret(ctx, ld<u32>(ctx, fx_library_word)); }

}  // namespace guest
