// The IOP file device's base: its getter and error path, its pool of 13 handles, the poll and
// server pass of its reads, the zeroing of the bytes past a file's end, the status check and
// the size and existence queries by name. Nothing in the game registers the device.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_iopd_error_function = 0x003FC8DC;  // {function, object}
constexpr u32 k_iopd_busy = 0x003FC8E4;
constexpr u32 k_iopd_interface = 0x003FC8E8;
constexpr u32 k_iopd_outcomes = 0x004AD160;

KV_INLINE void iopd_report(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_0025FF68, self, 0u, message); }
KV_INLINE void iopd_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }

// The two words of a file-list look-up, in a frame of the caller.
struct IopdListWords {
    Frame f;
    u32 words;
    explicit IopdListWords(GuestContext* ctx) : f(ctx, 16), words(f.at(0)) {}
};
}  // namespace

const DevicePool k_iopdev_pool = {IopDeviceFileHandle::pool,  IopDeviceFileHandle::count,
                                  IopDeviceFileHandle::size,  k_iopd_busy,
                                  k_iopd_outcomes,            IopDeviceFileHandle::block.offset,
                                  IopDeviceFileHandle::requested.offset, IopDeviceFileHandle::transferred.offset,
                                  IopDeviceFileHandle::position.offset};

GUEST_FUNCTION_EU(0x0025FF00, 0x38, func_0025FF00) {
    call(ctx, func_002618A8, self, 0u);
    call(ctx, func_00261938, self, 0u);
    ret(ctx, k_iopd_interface);
}
GUEST_FUNCTION_EU(0x002601F0, 0x18, func_002601F0) {
    st<u32>(ctx, k_iopd_error_function, arg<0>(ctx));
    st<u32>(ctx, k_iopd_error_function + 4, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x0025FF68, 0x30, func_0025FF68) {
    u32 function = ld<u32>(ctx, k_iopd_error_function);
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, k_iopd_error_function + 4), arg<1>(ctx), arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x00260510, 0x38, func_00260510) { ret(ctx, device_highest_free(ctx, k_iopdev_pool)); }
GUEST_FUNCTION_EU(0x00260548, 0x20, func_00260548) { call(ctx, memset, self, arg<0>(ctx), 0u, IopDeviceFileHandle::size); }
GUEST_FUNCTION_EU(0x0025FF98, 0x50, func_0025FF98) { ret(ctx, device_any_busy(ctx, k_iopdev_pool) ? 1 : 0); }

// The poll of a handle's drive request, through the jump table at 0x4AD160; its outcomes are
// entries of their own as those of the DVD device's poll are.
GUEST_FUNCTION_EU(0x002600B0, 0xC8, func_002600B0) { device_poll(ctx, entry, self, k_iopdev_pool); }
GUEST_ENTRY_EU(0x00260108, func_002600B0);
GUEST_ENTRY_EU(0x00260118, func_002600B0);
GUEST_ENTRY_EU(0x00260140, func_002600B0);
GUEST_ENTRY_EU(0x00260154, func_002600B0);

GUEST_FUNCTION_EU(0x00260178, 0x78, func_00260178) { device_server_pass(ctx, k_iopdev_pool, func_002600B0, self); }

GUEST_FUNCTION_EU(0x0025FF38, 0x30, func_0025FF38) {
    for (s32 n = 0x1FDF; n >= 0; n -= 32) {
        poll(ctx);
    }
}

// The part of a request's span past the end of the file is zeroed before the read. Its inner
// entries (16-byte frame, $ra at +0) resume with the handle in $a1 (+0x8), at the zeroing with
// the buffer in $a0, the request's bytes in $a3 and the bytes to zero in $v0 (+0x44), and at the
// closing of the frame before the tail call of memset with $a0 to $a2 as they are (+0x50).
GUEST_FUNCTION_EU(0x00260050, 0x60, func_00260050) {
    u32 h = entry == self + 0x8 ? (u32)reg(ctx, A1) : arg<0>(ctx);
    if (entry == 0 || entry == self + 0x8) {
        s32 requested = IopDeviceFileHandle::requested.get(ctx, h);
        u64 end = (u64)(s64)(IopDeviceFileHandle::position.get(ctx, h) + requested) * 2048;
        u64 size = IopDeviceFileHandle::bytes.get(ctx, h);
        if (size >= end) {
            if (entry == 0) return;
            set_reg64(ctx, RA, ld<u64>(ctx, reg(ctx, SP)));
            set_reg(ctx, SP, reg(ctx, SP) + 16);
            return;
        }
        u32 over = (u32)(end - size);
        u32 start = IopDeviceFileHandle::buffer.get(ctx, h) + (u32)requested * 2048 - over;
        if (entry == 0) return (void)call(ctx, memset, self, start, 0u, over);
        set_reg(ctx, A0, start);
        set_reg(ctx, A1, 0);
        set_reg(ctx, A2, over);
    } else if (entry == self + 0x44) {
        u32 over = reg(ctx, V0);
        set_reg(ctx, A0, reg(ctx, A0) + reg(ctx, A3) - over);
        set_reg(ctx, A1, 0);
        set_reg(ctx, A2, over);
    }
    set_reg64(ctx, RA, ld<u64>(ctx, reg(ctx, SP)));
    set_reg(ctx, SP, reg(ctx, SP) + 16);
    jump(ctx, memset);
}
GUEST_ENTRY_EU(0x00260058, func_00260050);
GUEST_ENTRY_EU(0x00260094, func_00260050);
GUEST_ENTRY_EU(0x002600A0, func_00260050);

namespace {
// The status check; its inner entries resume it in its 32-byte frame ($s0 +0, $s1 +8, $ra +16)
// with the handle in $s1 and the request's result in $s0 or $v0.
void iopd_status_from(GuestContext* ctx, u32 at, u32 self) {
    u32 h = reg(ctx, S1);
    if (at <= 0x18) {  // the status request, after the first progress code
        set_reg(ctx, V0, call(ctx, func_0025D3C8, self, (u32)IopDeviceFileHandle::descriptor.get(ctx, h), 1u,
                              h + IopDeviceFileHandle::server_status.offset));
        at = 0x30;
    }
    if (at <= 0x34) {  // the second progress code, $a0 itself from +0x34
        u32 r = reg(ctx, V0);
        iopd_progress(ctx, at == 0x30 ? 0x4001 : (u32)reg(ctx, A0), self);
        set_reg(ctx, V0, r);
        at = 0x38;
    }
    if (at <= 0x38) set_reg(ctx, S0, reg(ctx, V0));
    bool done = false;
    if (at <= 0x3C && (s32)reg(ctx, S0) < 0) {
        set_reg(ctx, V0, 0);
        done = true;
    }
    if (!done && at <= 0x40) set_reg(ctx, V0, IopDeviceFileHandle::server_status.get(ctx, h) ^ 1);
    if (!done && at <= 0x4C) set_reg(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
    u32 sp = reg(ctx, SP);
    if (at <= 0x50) set_reg64(ctx, S0, ld<u64>(ctx, sp + 0));
    if (at <= 0x54) set_reg64(ctx, S1, ld<u64>(ctx, sp + 8));
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 16));
    set_reg(ctx, SP, sp + 32);
}
}  // namespace

GUEST_FUNCTION_EU(0x0025FFE8, 0x68, func_0025FFE8) {
    if (entry != 0) return iopd_status_from(ctx, entry - self, self);
    u32 h = arg<0>(ctx);
    iopd_progress(ctx, 0x4000, self);
    s32 r = (s32)call(ctx, func_0025D3C8, self, (u32)IopDeviceFileHandle::descriptor.get(ctx, h), 1u,
                      h + IopDeviceFileHandle::server_status.offset);
    iopd_progress(ctx, 0x4001, self);
    ret(ctx, r >= 0 && IopDeviceFileHandle::server_status.get(ctx, h) != 1 ? 1 : 0);
}
GUEST_ENTRY_EU(0x00260000, func_0025FFE8);
GUEST_ENTRY_EU(0x00260018, func_0025FFE8);
GUEST_ENTRY_EU(0x0026001C, func_0025FFE8);
GUEST_ENTRY_EU(0x00260020, func_0025FFE8);
GUEST_ENTRY_EU(0x00260024, func_0025FFE8);
GUEST_ENTRY_EU(0x00260028, func_0025FFE8);
GUEST_ENTRY_EU(0x00260034, func_0025FFE8);
GUEST_ENTRY_EU(0x00260038, func_0025FFE8);
GUEST_ENTRY_EU(0x0026003C, func_0025FFE8);
GUEST_ENTRY_EU(0x00260040, func_0025FFE8);

// The size of a file by name, 64 bits: from the file list, else by opening it and seeking to
// its end. Every failure gives 0.
GUEST_FUNCTION_EU(0x002602D0, 0x1B8, func_002602D0) {
    u32 name = arg<0>(ctx);
    if (name == 0) {
        iopd_report(ctx, 0x004AD188, self);
        ret64(ctx, 0);
        return;
    }
    {
        IopdListWords list(ctx);
        call(ctx, func_002616A8, self, name, list.words);
        s32 size = ld<s32>(ctx, list.words + 4);
        if (size != 0) {
            ret64(ctx, (u64)(s64)size);
            return;
        }
    }
    s32 d = -1;
    if (iopdev_full_path(ctx, name, k_iopdev_path, k_iopdev_path_size, self)) {
        iopd_progress(ctx, 0x4400, self);
        d = (s32)call(ctx, func_0025D440, self, k_iopdev_path, 1u);
        iopd_progress(ctx, 0x4401, self);
    }
    if (d < 0) {
        call(ctx, func_0024E8D0, self, 0x004AD1B8u, k_iopdev_path);
        iopd_report(ctx, 0x004AD1D8, self);
        ret64(ctx, 0);
        return;
    }
    if (d == 0x10004 || d == 19) {
        call(ctx, func_0024E8D0, self, d == 19 ? 0x004AD260u : 0x004AD200u, k_iopdev_path);
        iopd_report(ctx, 0x004AD238, self);
        ret64(ctx, 0);
        return;
    }
    iopd_progress(ctx, 0x4600, self);
    call(ctx, func_0025D310, self, (u32)d, (u64)0, 0u);
    iopd_progress(ctx, 0x4601, self);
    iopd_progress(ctx, 0x4600, self);
    call(ctx, func_0025D310, self, (u32)d, (u64)0, 2u);
    s64 s = (s64)ret64_of(ctx);
    iopd_progress(ctx, 0x4601, self);
    if (s < 0) {
        iopd_report(ctx, 0x004AD298, self);
        iopd_progress(ctx, 0x4500, self);
        call(ctx, func_0025D4A8, self, (u32)d);
        iopd_progress(ctx, 0x4501, self);
        ret64(ctx, 0);
        return;
    }
    iopd_progress(ctx, 0x5000, self);
    s32 k = (s32)call(ctx, func_0025D4A8, self, (u32)d);
    iopd_progress(ctx, 0x5001, self);
    if (k < 0) {
        iopd_report(ctx, 0x004AD2C8, self);
        ret64(ctx, 0);
        return;
    }
    ret64(ctx, (u64)s);
}

GUEST_FUNCTION_EU(0x002602A8, 0x28, func_002602A8) { ret(ctx, call(ctx, func_002602D0, self, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x00260208, 0xA0, func_00260208) {
    u32 name = arg<0>(ctx);
    if (name == 0) {
        ret(ctx, 0);
        return;
    }
    {
        IopdListWords list(ctx);
        call(ctx, func_002616A8, self, name, list.words);
        if (ld<u32>(ctx, list.words + 4) != 0) {
            ret(ctx, 1);
            return;
        }
    }
    if (!iopdev_full_path(ctx, name, k_iopdev_path, k_iopdev_path_size, self)) {
        ret(ctx, 0);
        return;
    }
    iopd_progress(ctx, 0x4200, self);
    s32 d = (s32)call(ctx, func_0025D440, self, k_iopdev_path, 1u);
    iopd_progress(ctx, 0x4201, self);
    if (d < 0) {
        ret(ctx, 0);
        return;
    }
    iopd_progress(ctx, 0x4300, self);
    call(ctx, func_0025D4A8, self, (u32)d);
    iopd_progress(ctx, 0x4301, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00260488, 0x88, func_00260488) {
    u32 d = arg<0>(ctx);
    iopd_progress(ctx, 0x4700, self);
    s32 r = (s32)call(ctx, func_0025D310, self, d, (u64)0, 0u);
    iopd_progress(ctx, 0x4701, self);
    if (r < 0) {
        ret(ctx, 0);
        return;
    }
    iopd_progress(ctx, 0x4800, self);
    s32 s = (s32)call(ctx, func_0025D310, self, d, (u64)0, 2u);
    iopd_progress(ctx, 0x4801, self);
    ret(ctx, s < 0 ? 0 : (u32)s);
}

}  // namespace guest
