// The drive layer's calls to the IOP file server: thin wrappers around the SDK file client,
// each under lock kind 4 when its switch is on and each printing its message on a failure;
// the switches, and the drive command.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_fs_seek64 = 0x003FA5F8;
constexpr u32 k_fs_locked = 0x003FA5FC;
constexpr u32 k_fs_lock_step2 = 0x003FA5CC;
constexpr u32 k_fs_busy = 0x003FA5C4;

// One wrapper: the conditional lock, the request with the caller's registers, its message when
// the result is negative, the conditional unlock; the request's $v0 is returned unchanged.
void fs_wrapper(GuestContext* ctx, GuestFunction request, u32 message, u32 self) {
    u64 args[3] = {reg64(ctx, A0), reg64(ctx, A1), reg64(ctx, A2)};
    call(ctx, func_0025D218, self);
    set_reg64(ctx, A0, args[0]);
    set_reg64(ctx, A1, args[1]);
    set_reg64(ctx, A2, args[2]);
    set_reg(ctx, RA, self);
    request(ctx, 0);
    u64 result = reg64(ctx, V0);
    if ((s32)result < 0) call(ctx, func_00111888, self, message, (u32)result);
    call(ctx, func_0025D250, self);
    set_reg64(ctx, V0, result);
}
}  // namespace

// The open takes the name and the flags; the request's third word, the mode, is one no caller gives
// (nor the request's description a value for it): 0.
GUEST_FUNCTION_EU(0x0025D440, 0x68, func_0025D440) {
    set_reg(ctx, A2, 0);
    fs_wrapper(ctx, func_00113AB0, 0x004ACA50, self);
}
GUEST_FUNCTION_EU(0x0025D4A8, 0x58, func_0025D4A8) { fs_wrapper(ctx, func_00113D38, 0x004ACA70, self); }
GUEST_FUNCTION_EU(0x0025D500, 0x78, func_0025D500) { fs_wrapper(ctx, func_001140F0, 0x004ACA90, self); }
GUEST_FUNCTION_EU(0x0025D310, 0xB8, func_0025D310) {
    if (ld<s32>(ctx, k_fs_seek64) == 1) {
        fs_wrapper(ctx, func_00116050, 0x004AC9F0, self);
    } else {
        fs_wrapper(ctx, func_00113EB8, 0x004ACA10, self);
    }
}
GUEST_FUNCTION_EU(0x0025D3C8, 0x78, func_0025D3C8) { fs_wrapper(ctx, func_00114610, 0x004ACA30, self); }

GUEST_FUNCTION_EU(0x0025D218, 0x38, func_0025D218) {
    if (ld<s32>(ctx, k_fs_locked) == 1) call(ctx, func_00269178, self);
}
GUEST_FUNCTION_EU(0x0025D250, 0x38, func_0025D250) {
    if (ld<s32>(ctx, k_fs_locked) == 1) call(ctx, func_002691F0, self);
}

GUEST_FUNCTION_EU(0x0025D160, 0x40, func_0025D160) {
    s32 flag = arg<0, s32>(ctx);
    st<s32>(ctx, k_fs_seek64, flag);
    if (flag == 1) call(ctx, func_00111888, self, 0x004AC9B8u);
}
GUEST_FUNCTION_EU(0x0025D1A0, 0x10, func_0025D1A0) { ret(ctx, ld<u32>(ctx, k_fs_seek64)); }
GUEST_FUNCTION_EU(0x0025D1B0, 0x58, func_0025D1B0) {
    s32 flag = arg<0, s32>(ctx);
    st<s32>(ctx, k_fs_lock_step2, (s8)flag);
    st<s32>(ctx, k_fs_locked, ld<s32>(ctx, k_fs_lock_step2));
    if (flag == 1) call(ctx, func_00111888, self, 0x004AC9D8u);
}
GUEST_FUNCTION_EU(0x0025D208, 0x10, func_0025D208) { ret(ctx, ld<u32>(ctx, k_fs_locked)); }

// The drive command: 0 when done or refused for being busy, else the CD library's error code.
GUEST_FUNCTION_EU(0x0025D288, 0x88, func_0025D288) {
    u32 x = arg<0>(ctx);
    if (call(ctx, func_00269CD0, self, k_fs_busy) == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0025D130, self, 0x9600u);
    u32 sent = call(ctx, func_00123B10, self, x);
    call(ctx, func_0025D130, self, 0x9601u);
    u32 error = sent == 0 ? call(ctx, func_00123C78, self) : 0;
    st<s32>(ctx, k_fs_busy, 0);
    ret(ctx, error);
}

}  // namespace guest
