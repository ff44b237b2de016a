// The server manager's shared lock, its error path and its start, finish and reset. The lock
// excludes nothing itself: the installed lock and unlock call-backs do, and the manager keeps
// the nesting count and the kind of the outermost lock around them.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_sm_start_count = 0x0040C2FC;
constexpr u32 k_sm_nesting = 0x0040C300;
constexpr u32 k_sm_kind = 0x0040C304;
constexpr u32 k_sm_pass_counters = 0x0040C308;
constexpr u32 k_sm_running = 0x0040C328;
constexpr u32 k_sm_unlock_callback = 0x00527BE8;
constexpr u32 k_sm_error_callback = 0x00527BF0;
constexpr u32 k_sm_tas_replacement = 0x00527BF8;
constexpr u32 k_sm_hook1 = 0x00527C00;
constexpr u32 k_sm_hook2 = 0x00527C08;
constexpr u32 k_sm_kind_mismatch = 0x004AEBB0;
constexpr u32 k_sm_message_size = 128;

void server_manager_report(GuestContext* ctx, u32 self) {
    if (callback_set(ctx, k_sm_error_callback))
        call_ptr(ctx, ld<u32>(ctx, k_sm_error_callback), self, ld<u32>(ctx, k_sm_error_callback + 4), k_sm_message);
}
}  // namespace

// Lock body: the call-back first, then the count (inside the exclusion the call-back gives).
GUEST_FUNCTION_EU(0x00269028, 0x60, func_00269028) {
    s32 kind = arg<0, s32>(ctx);
    u32 function = ld<u32>(ctx, k_sm_lock_callback);
    if (function == 0) return;
    call_ptr(ctx, function, self, ld<u32>(ctx, k_sm_lock_callback + 4));
    if (ld<s32>(ctx, k_sm_nesting) == 0) st<s32>(ctx, k_sm_kind, kind);
    st<s32>(ctx, k_sm_nesting, ld<s32>(ctx, k_sm_nesting) + 1);
}

// Unlock body: only the outermost unlock compares its kind with the outermost lock's.
GUEST_FUNCTION_EU(0x00269088, 0x90, func_00269088) {
    s32 kind = arg<0, s32>(ctx);
    u32 function = ld<u32>(ctx, k_sm_unlock_callback);
    if (function == 0) return;
    s32 nesting = ld<s32>(ctx, k_sm_nesting) - 1;
    st<s32>(ctx, k_sm_nesting, nesting);
    if (nesting == 0) {
        s32 held = ld<s32>(ctx, k_sm_kind);
        if (held != kind) call(ctx, func_00269248, self, k_sm_kind_mismatch, held, kind);
        st<s32>(ctx, k_sm_kind, 0);
    }
    call_ptr(ctx, ld<u32>(ctx, k_sm_unlock_callback), self, ld<u32>(ctx, k_sm_unlock_callback + 4));
}

// The entries of each kind load it and continue in the common body.
GUEST_FUNCTION_EU(0x00269118, 0x18, func_00269118) {
    set_reg(ctx, A0, 1);
    jump(ctx, func_00269028);
}
GUEST_FUNCTION_EU(0x00269130, 0x18, func_00269130) {
    set_reg(ctx, A0, 1);
    jump(ctx, func_00269088);
}
GUEST_FUNCTION_EU(0x00269148, 0x18, func_00269148) {
    set_reg(ctx, A0, 2);
    jump(ctx, func_00269028);
}
GUEST_FUNCTION_EU(0x00269160, 0x18, func_00269160) {
    set_reg(ctx, A0, 3);
    jump(ctx, func_00269028);
}
GUEST_FUNCTION_EU(0x00269178, 0x18, func_00269178) {
    set_reg(ctx, A0, 4);
    jump(ctx, func_00269028);
}
GUEST_FUNCTION_EU(0x00269190, 0x18, func_00269190) {
    set_reg(ctx, A0, 5);
    jump(ctx, func_00269028);
}
GUEST_FUNCTION_EU(0x002691A8, 0x18, func_002691A8) {
    set_reg(ctx, A0, 1000);
    jump(ctx, func_00269028);
}
GUEST_FUNCTION_EU(0x002691C0, 0x18, func_002691C0) {
    set_reg(ctx, A0, 2);
    jump(ctx, func_00269088);
}
GUEST_FUNCTION_EU(0x002691D8, 0x18, func_002691D8) {
    set_reg(ctx, A0, 3);
    jump(ctx, func_00269088);
}
GUEST_FUNCTION_EU(0x002691F0, 0x18, func_002691F0) {
    set_reg(ctx, A0, 4);
    jump(ctx, func_00269088);
}
GUEST_FUNCTION_EU(0x00269208, 0x18, func_00269208) {
    set_reg(ctx, A0, 5);
    jump(ctx, func_00269088);
}
GUEST_FUNCTION_EU(0x00269220, 0x18, func_00269220) {
    set_reg(ctx, A0, 1000);
    jump(ctx, func_00269088);
}

GUEST_FUNCTION_EU(0x00269238, 0x10, func_00269238) { ret(ctx, ld<u32>(ctx, k_sm_kind)); }

// Formatted report: the variable arguments become the guest's argument list on the frame
// (integer registers as 8-byte slots, the float registers just below them). The text stays
// inside the 128-byte buffer.
GUEST_FUNCTION_EU(0x00269248, 0xA8, func_00269248) {
    Frame f(ctx, 0x60);
    for (int i = 1; i < 8; ++i) st<u64>(ctx, f.at(0x28 + 8 * (i - 1)), ctx->gpr[k_arg_regs[i]].lo);  // no poll: seven slots
    for (int i = 0; i < 8; ++i) st_f(ctx, f.at(0x08 + 4 * i), ctx->fpr[12 + i]);  // no poll: eight slots
    u32 format = arg<0>(ctx);
    call(ctx, memset, self, k_sm_message, 0u, k_sm_message_size);
    cri_vformat(ctx, k_sm_message, k_sm_message_size, format, f.at(0x28));
    server_manager_report(ctx, self);
}

// Plain report: at most 127 characters; the buffer's last byte keeps the terminator.
GUEST_FUNCTION_EU(0x002692F0, 0x50, func_002692F0) {
    call(ctx, strncpy, self, k_sm_message, arg<0>(ctx), k_sm_message_size - 1);
    server_manager_report(ctx, self);
}

// Two texts joined, inside the buffer.
GUEST_FUNCTION_EU(0x00269340, 0x70, func_00269340) {
    u32 second = arg<1>(ctx);
    call(ctx, strncpy, self, k_sm_message, arg<0>(ctx), k_sm_message_size - 1);
    u32 length = call(ctx, strlen, self, k_sm_message);
    call(ctx, strncat, self, k_sm_message, second, k_sm_message_size - 1 - length);
    server_manager_report(ctx, self);
}

GUEST_FUNCTION_EU(0x002698E0, 0x40, func_002698E0) {
    u32 function = arg<0>(ctx), argument = arg<1>(ctx);
    call(ctx, func_00269118, self);
    callback_install(ctx, k_sm_error_callback, function, argument);
    call(ctx, func_00269130, self);
}
GUEST_FUNCTION_EU(0x00269920, 0x18, func_00269920) {
    callback_install(ctx, k_sm_lock_callback, arg<0>(ctx), arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x00269938, 0x18, func_00269938) {
    callback_install(ctx, k_sm_unlock_callback, arg<0>(ctx), arg<1>(ctx));
}

// Reset: running flags, lock pair, step hooks, the pass counters of classes 0 to 5 and the
// test-and-set replacement. The nesting count, the kind and the error call-back stay.
GUEST_FUNCTION_EU(0x00269B90, 0xA8, func_00269B90) {
    call(ctx, memset, self, k_sm_running, 0u, 32u);
    call(ctx, memset, self, k_sm_lock_callback, 0u, 8u);
    call(ctx, memset, self, k_sm_unlock_callback, 0u, 8u);
    call(ctx, memset, self, k_sm_hook1, 0u, 8u);
    call(ctx, memset, self, k_sm_hook2, 0u, 8u);
    for (u32 i = 0; i < 6; ++i) st<s32>(ctx, k_sm_pass_counters + 4 * i, 0);  // no poll: six words
    st<u32>(ctx, k_sm_tas_replacement, 0);
}

GUEST_FUNCTION_EU(0x00269C38, 0x40, func_00269C38) {
    if (ld<s32>(ctx, k_sm_start_count) == 0) call(ctx, func_00269B90, self);
    s32 count = ld<s32>(ctx, k_sm_start_count) + 1;
    st<s32>(ctx, k_sm_start_count, count);
    ret(ctx, (u32)count);
}

GUEST_FUNCTION_EU(0x00269C78, 0x58, func_00269C78) {
    s32 count = ld<s32>(ctx, k_sm_start_count) - 1;
    st<s32>(ctx, k_sm_start_count, count);
    if (count != 0) return;
    call(ctx, func_00269B90, self);
    call(ctx, memset, self, k_sm_error_callback, 0u, 8u);
}

}  // namespace guest
