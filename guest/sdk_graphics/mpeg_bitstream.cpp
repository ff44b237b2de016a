// The MPEG library's bitstream reader on the IPU: waits that watch the abort flag and ask the
// owner for data, command issue and results, fixed-length reads through a one-word window,
// variable-length decoding, the next start code and the extra information.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_bits_command_words = 0x003D6620;  // by command number
constexpr u32 mpeg_bits_passes = 5000;


KV_INLINE bool mpeg_bits_busy(GuestContext* ctx) { return (ld<u32>(ctx, IpuReg::ctrl) & 0x80004000u) == 0x80000000u; }
KV_INLINE bool mpeg_bits_error(GuestContext* ctx) { return (ld<u32>(ctx, IpuReg::ctrl) & 0x4000u) != 0; }
KV_INLINE bool mpeg_bits_aborted(GuestContext* ctx, u32 w) { return MpegWorkArea::abort.get(ctx, w) != 0; }

// One pass of a wait: every 5002nd asks the owner for data.
KV_INLINE void mpeg_bits_count(GuestContext* ctx, u32 w, u32* passes, u32 ra) {
    if (*passes > mpeg_bits_passes) {
        call(ctx, func_0010D9E0, ra, MpegWorkArea::owner.get(ctx, w));
        *passes = 0;
    } else {
        ++*passes;
    }
}

// The wait before a command: until the IPU is idle or reports an error; the abort flag only
// ends it.
void mpeg_bits_pre_wait(GuestContext* ctx, u32 w, u32 ra) {
    u32 passes = 0;
    while (mpeg_bits_busy(ctx)) {
        poll(ctx);
        if (mpeg_bits_aborted(ctx, w)) return;
        mpeg_bits_count(ctx, w, &passes, ra);
    }
}

// Issues a command and keeps its table word.
KV_INLINE void mpeg_bits_issue(GuestContext* ctx, u32 w, u32 command) {
    st<u32>(ctx, IpuReg::cmd, command);
    MpegWorkArea::last_command.set(ctx, w, ld<u32>(ctx, mpeg_bits_command_words + 4 * (command >> 28)));
}

// FDEC of n bits and its result, the window refilled from it.
u32 mpeg_bits_fdec(GuestContext* ctx, u32 w, u32 n, u32 ra) {
    mpeg_bits_issue(ctx, w, 0x40000000u | n);
    call(ctx, func_0010ADC0, ra, w);
    const u32 v = (u32)ret64_of(ctx);
    MpegWorkArea::window.set(ctx, w, v);
    return v;
}

KV_INLINE u32 mpeg_bits_top(u32 window, u32 n) { return n >= 32 ? window : window >> (32 - n); }
}  // namespace

void mpeg_abort_ipu(GuestContext* ctx, u32 ra) {
    const bool on = gfx_interrupts_off(ctx, ra);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) | 0x10000);
    st<u32>(ctx, IpuReg::d4_chcr, 0);
    st<u32>(ctx, IpuReg::d3_chcr, 0);
    st<u32>(ctx, HwReg::d_enablew, ld<u32>(ctx, HwReg::d_enabler) & 0xFFFEFFFFu);
    gfx_interrupts_restore(ctx, on, ra);
    st<u32>(ctx, IpuReg::d3_qwc, 0);
    st<u32>(ctx, IpuReg::d4_qwc, 0);
    st<u32>(ctx, IpuReg::ctrl, 0x40000000);
}

// Issue ($a0 work area, $a1 command word): no wait.
GUEST_FUNCTION(0x0010AC28, 0x30, func_0010AC28) { mpeg_bits_issue(ctx, arg<0>(ctx), arg<1>(ctx)); }

// Wait until the IPU is idle or reports an error; the abort flag stops the IPU.
GUEST_FUNCTION(0x0010AC58, 0x168, func_0010AC58) {
    const u32 w = arg<0>(ctx);
    u32 passes = 0;
    while (mpeg_bits_busy(ctx)) {
        poll(ctx);
        if (mpeg_bits_aborted(ctx, w)) {
            mpeg_abort_ipu(ctx, self);
            return;
        }
        mpeg_bits_count(ctx, w, &passes, self);
    }
}

// A command's result: IPU_CMD (64 bits) once not busy, or at once on an IPU error; the abort
// flag stops the IPU and gives the busy value read last.
GUEST_FUNCTION(0x0010ADC0, 0x188, func_0010ADC0) {
    const u32 w = arg<0>(ctx);
    u64 v = ld<u64>(ctx, IpuReg::cmd);
    u32 passes = 0;
    while ((v >> 63) && !mpeg_bits_error(ctx)) {
        poll(ctx);
        if (mpeg_bits_aborted(ctx, w)) {
            mpeg_abort_ipu(ctx, self);
            break;
        }
        mpeg_bits_count(ctx, w, &passes, self);
        v = ld<u64>(ctx, IpuReg::cmd);
    }
    ret64(ctx, v);
}

// Variable-length decode ($a1 table 0-3): the code's value (16 bits, sign-extended), 0 after an
// abort; the window refreshed from IPU_TOP, W+308 telling whether the result word was 0.
GUEST_FUNCTION(0x0010AF48, 0x270, func_0010AF48) {
    const u32 w = arg<0>(ctx), table = arg<1>(ctx);
    mpeg_bits_pre_wait(ctx, w, self);
    mpeg_bits_issue(ctx, w, 0x30000000u | table << 26);
    u64 v = ld<u64>(ctx, IpuReg::cmd);
    u32 passes = 0;
    while (v >> 63) {
        poll(ctx);
        if (mpeg_bits_aborted(ctx, w)) {
            mpeg_abort_ipu(ctx, self);
            ret(ctx, 0);
            return;
        }
        mpeg_bits_count(ctx, w, &passes, self);
        v = ld<u64>(ctx, IpuReg::cmd);
    }
    const u64 top = ld<u64>(ctx, IpuReg::top);
    MpegWorkArea::window.set(ctx, w, (u32)top);
    MpegWorkArea::window_bits.set(ctx, w, (top >> 63) ? (s32)((0 - ld<u32>(ctx, IpuReg::bp)) & 31) : 32);
    MpegWorkArea::mb_error.set(ctx, w, (u32)v == 0 ? 1 : 0);
    ret(ctx, (u32)(s32)(s16)v);
}

// dmvector: table 3.
GUEST_FUNCTION(0x00109C48, 0x20, func_00109C48) {
    set_reg(ctx, A1, 3);
    jump(ctx, func_0010AF48);
}

// Peek ($a1 n, 1-32): the next n bits, from the window while it is valid.
GUEST_FUNCTION(0x0010B1B8, 0x120, func_0010B1B8) {
    const u32 w = arg<0>(ctx), n = arg<1>(ctx);
    if (MpegWorkArea::last_command.get(ctx, w) == 0 && MpegWorkArea::window_bits.get(ctx, w) >= (s32)n) {
        ret(ctx, mpeg_bits_top(MpegWorkArea::window.get(ctx, w), n));
        return;
    }
    mpeg_bits_pre_wait(ctx, w, self);
    const u32 v = mpeg_bits_fdec(ctx, w, 0, self);
    MpegWorkArea::window_bits.set(ctx, w, 32);
    ret(ctx, mpeg_bits_top(v, n));
}

// Flush ($a1 n, 0-63): n bits consumed; the 32 bits after them.
GUEST_FUNCTION(0x0010B2D8, 0x110, func_0010B2D8) {
    const u32 w = arg<0>(ctx), n = arg<1>(ctx);
    mpeg_bits_pre_wait(ctx, w, self);
    mpeg_bits_issue(ctx, w, 0x40000000u | n);
    call(ctx, func_0010ADC0, self, w);
    const u32 v = (u32)ret64_of(ctx);
    MpegWorkArea::window_bits.set(ctx, w, 32);
    MpegWorkArea::window.set(ctx, w, v);
    ret(ctx, v);
}

// Get ($a1 n, 1-32): the next n bits, consumed.
GUEST_FUNCTION(0x0010B3E8, 0x170, func_0010B3E8) {
    const u32 w = arg<0>(ctx), n = arg<1>(ctx);
    mpeg_bits_pre_wait(ctx, w, self);
    if (MpegWorkArea::last_command.get(ctx, w) != 0 || MpegWorkArea::window_bits.get(ctx, w) < (s32)n)
        mpeg_bits_fdec(ctx, w, 0, self);
    MpegWorkArea::window_bits.set(ctx, w, 32);
    const u32 value = mpeg_bits_top(MpegWorkArea::window.get(ctx, w), n);
    mpeg_bits_fdec(ctx, w, n, self);
    ret(ctx, value);
}

// Next start code: byte-aligned, then a byte at a time until 0x000001; 1, or the abort flag.
GUEST_FUNCTION(0x0010B558, 0x80, func_0010B558) {
    const u32 w = arg<0>(ctx);
    call(ctx, func_0010AC58, self, w);
    const u32 k = (0 - (ld<u32>(ctx, IpuReg::bp) & 7)) & 7;
    if (k != 0) call(ctx, func_0010B2D8, self, w, k);
    for (u32 skipped = 0;; ++skipped) {
        poll(ctx);
        // No MPEG stream goes 16 MiB without a start code: a search that long reads a bitstream
        // that nothing feeds (this system emulates no IPU), and would never end.
        if (skipped > 0x1000000) fatal(ctx, "MPEG library: no start code in 16 MiB of bitstream");
        if (call(ctx, func_0010B1B8, self, w, 24u) == 1) {
            ret(ctx, 1);
            return;
        }
        const u32 abort = MpegWorkArea::abort.get(ctx, w);
        if (abort != 0) {
            ret(ctx, abort);
            return;
        }
        call(ctx, func_0010B2D8, self, w, 8u);
    }
}

// Extra information: while a 1 bit is read, 8 bits skipped.
GUEST_FUNCTION(0x0010BB40, 0x48, func_0010BB40) {
    const u32 w = arg<0>(ctx);
    while (call(ctx, func_0010B3E8, self, w, 1u) != 0) {
        poll(ctx);
        call(ctx, func_0010B2D8, self, w, 8u);
    }
}

}  // namespace guest
