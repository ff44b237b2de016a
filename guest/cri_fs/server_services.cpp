// The server manager's small services: the test-and-set re-entry guard, the two step hooks
// around the ADX PS2 manager's step, the Sofdec setting words and the number-to-text routine.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Keeps small pieces of state in fixed guest words. The test-and-set runs under the kind 1 lock of
// func_00269118 and func_00269130, unless a replacement is installed, which then does the whole
// job. Each hook is a function and an argument, and is skipped while its function word is 0. The
// replacement and hook words are also cleared by the server manager's reset, func_00269B90, so
// they must be installed after the first start. The number routines return the address of the
// terminator they wrote.
constexpr u32 k_svc_tas_replacement = 0x00527BF8;
constexpr u32 k_svc_hook1 = 0x00527C00;
constexpr u32 k_svc_hook2 = 0x00527C08;
constexpr u32 k_svc_setting_data = 0x00527C10;
constexpr u32 k_svc_setting1 = 0x0040C3C8;
constexpr u32 k_svc_setting2 = 0x0040C3CC;
constexpr u32 k_svc_setting3 = 0x0040C3D0;
// The server table begins at 0x00527A20, 32 bytes further on, so 31 digits and a terminator just
// fit.
constexpr u32 k_svc_scratch = 0x00527A00;
constexpr u32 k_svc_separator = 0x004AEBF8;

void services_run_hook(GuestContext* ctx, u32 hook, u32 self) {
    u32 function = ld<u32>(ctx, hook);
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, hook + 4));
}
}  // namespace

// Test-and-set: 1 when this call took the flag (any value but 1 counts as free).
GUEST_FUNCTION_EU(0x00269CD0, 0x68, func_00269CD0) {
    u32 flag = arg<0>(ctx);
    u32 replacement = ld<u32>(ctx, k_svc_tas_replacement);
    if (replacement != 0) {
        ret(ctx, call_ptr(ctx, replacement, self, flag));
        return;
    }
    // The read and the write must sit inside one lock; otherwise two callers could both find the
    // flag free and both get 1.
    call(ctx, func_00269118, self);
    s32 before = ld<s32>(ctx, flag);
    st<s32>(ctx, flag, 1);
    call(ctx, func_00269130, self);
    ret(ctx, before != 1 ? 1 : 0);
}

// The first replacement wins: 1 when it was stored, 0 when one is already in place.
GUEST_FUNCTION_EU(0x00269D38, 0x28, func_00269D38) {
    if (ld<u32>(ctx, k_svc_tas_replacement) != 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, k_svc_tas_replacement, arg<0>(ctx));
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00269D60, 0x18, func_00269D60) { ret(ctx, call(ctx, func_00269D38, self, 0u)); }

GUEST_FUNCTION_EU(0x00269D78, 0x18, func_00269D78) { callback_install(ctx, k_svc_hook1, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00269D90, 0x18, func_00269D90) { callback_install(ctx, k_svc_hook2, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00269DA8, 0x30, func_00269DA8) { services_run_hook(ctx, k_svc_hook1, self); }
GUEST_FUNCTION_EU(0x00269DD8, 0x30, func_00269DD8) { services_run_hook(ctx, k_svc_hook2, self); }

GUEST_FUNCTION_EU(0x00269E08, 0x10, func_00269E08) { st<u32>(ctx, k_svc_setting1, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00269E18, 0x10, func_00269E18) { ret(ctx, ld<u32>(ctx, k_svc_setting1)); }
GUEST_FUNCTION_EU(0x00269E28, 0x10, func_00269E28) { st<u32>(ctx, k_svc_setting2, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00269E38, 0x10, func_00269E38) { ret(ctx, ld<u32>(ctx, k_svc_setting2)); }
// setting3 ends as 128, since func_00269E98 overwrites the 0 stored just before.
GUEST_FUNCTION_EU(0x00269E48, 0x38, func_00269E48) {
    st<u32>(ctx, k_svc_setting_data, 0x004AEDC0);
    st<u32>(ctx, k_svc_setting3, 0);
    call(ctx, func_00269E98, self, 128u);
}
GUEST_FUNCTION_EU(0x00269E80, 0x8, func_00269E80) {}
// Gives the address of the word, not its value; the setter and the getter below both go through
// it.
GUEST_FUNCTION_EU(0x00269E88, 0x10, func_00269E88) { ret(ctx, k_svc_setting3); }
GUEST_FUNCTION_EU(0x00269E98, 0x28, func_00269E98) {
    u32 value = arg<0>(ctx);
    st<u32>(ctx, call(ctx, func_00269E88, self), value);
}
GUEST_FUNCTION_EU(0x00269EC0, 0x20, func_00269EC0) { ret(ctx, ld<u32>(ctx, call(ctx, func_00269E88, self))); }

// One number as text: the decimal digits into the scratch, least significant first, then
// into the destination the other way round; a small size keeps the low digits.
GUEST_FUNCTION_EU(0x002693B0, 0x110, func_002693B0) {
    s64 value = (s64)arg64<0>(ctx);
    u32 dest = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    u32 digits = 0;
    do {
        poll(ctx);
        st<u8>(ctx, k_svc_scratch + digits, (u8)('0' + (int)(value % 10)));
        value /= 10;
        ++digits;
    } while (value != 0 && digits < 31);
    st<u8>(ctx, k_svc_scratch + digits, 0);
    // One byte is kept for the terminator. The value 120 lies in the scratch as 0, 2, 1; with size
    // 3, n is 2 and the text becomes 20.
    s32 n = (s32)digits < size - 1 ? (s32)digits : size - 1;
    if (n < 0) n = 0;
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        st<u8>(ctx, dest + (u32)k, ld<u8>(ctx, k_svc_scratch + (u32)(n - 1 - k)));
    }
    st<u8>(ctx, dest + (u32)n, 0);
    ret(ctx, dest + (u32)n);
}

GUEST_FUNCTION_EU(0x002694C0, 0x98, func_002694C0) {
    u64 first = arg64<0>(ctx), second = arg64<1>(ctx);
    u32 dest = arg<2>(ctx);
    s32 size = arg<3, s32>(ctx);
    call(ctx, func_002693B0, self, first, dest, size);
    s32 length = (s32)call(ctx, strlen, self, dest);
    // The bound leaves room for the terminator: with size 8 and a first number of 12, length is 2
    // and at most 5 separator characters are added.
    call(ctx, strncat, self, dest, k_svc_separator, (u32)(size - length - 1));
    length = (s32)call(ctx, strlen, self, dest);
    ret(ctx, call(ctx, func_002693B0, self, second, dest + (u32)length, size - length));
}

}  // namespace guest
