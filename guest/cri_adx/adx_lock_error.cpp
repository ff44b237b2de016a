// The ADX critical section (the server manager's lock under another name), the empty lock stubs
// of the public entries, and the error report that keeps the last message, calls the game's
// call-back and hands the message on to the server manager's report.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
void adx_error_reset(GuestContext* ctx, u32 ra) {
    call(ctx, memset, ra, (u32)adx_error_text, 0u, 256u);
    st<u32>(ctx, adx_error_cb, 0);
    st<u32>(ctx, adx_error_cb_arg, 0);
}

// The call-back with the buffer, then the server manager's report of it.
void adx_error_pass_on(GuestContext* ctx, u32 ra) {
    u32 cb = ld<u32>(ctx, adx_error_cb);
    if (cb != 0) call_ptr(ctx, cb, ra, ld<u32>(ctx, adx_error_cb_arg), (u32)adx_error_text);
    call(ctx, func_00269248, ra, (u32)adx_error_text);
}
}  // namespace

GUEST_FUNCTION2(0x00247970, 0x18, 0x0024A8C0, 0x18, func_00247970) { jump(ctx, func_00269118); }
GUEST_FUNCTION2(0x00247988, 0x18, 0x0024A8D8, 0x18, func_00247988) { jump(ctx, func_00269130); }
GUEST_FUNCTION2(0x002479A0, 0x8, 0x0024A8F0, 0x8, func_002479A0) {}
GUEST_FUNCTION2(0x002479A8, 0x8, 0x0024A8F8, 0x8, func_002479A8) {}

GUEST_FUNCTION2(0x00248E00, 0x38, 0x0024BD50, 0x38, func_00248E00) { adx_error_reset(ctx, self); }
GUEST_FUNCTION2(0x00248E38, 0x38, 0x0024BD88, 0x38, func_00248E38) { adx_error_reset(ctx, self); }

// Installs the error call-back here and in the server manager.
GUEST_FUNCTION2(0x00248E70, 0x28, 0x0024BDC0, 0x28, func_00248E70) {
    u32 fn = arg<0>(ctx), argument = arg<1>(ctx);
    st<u32>(ctx, adx_error_cb, fn);
    st<u32>(ctx, adx_error_cb_arg, argument);
    call(ctx, func_002698E0, self, fn, argument);
}

// Error report: at most 255 characters of the message kept, terminated.
GUEST_FUNCTION2(0x00248E98, 0x58, 0x0024BDE8, 0x58, func_00248E98) {
    call(ctx, strncpy, self, (u32)adx_error_text, arg<0>(ctx), 255u);
    adx_error_pass_on(ctx, self);
}

// Two-part error report: the two parts joined, cut at 255 characters.
GUEST_FUNCTION2(0x00248EF0, 0x70, 0x0024BE40, 0x70, func_00248EF0) {
    u32 second = arg<1>(ctx);
    call(ctx, strncpy, self, (u32)adx_error_text, arg<0>(ctx), 255u);
    u32 used = call(ctx, strlen, self, (u32)adx_error_text);
    call(ctx, strncat, self, (u32)adx_error_text, second, 255u - used);
    adx_error_pass_on(ctx, self);
}

}  // namespace guest
