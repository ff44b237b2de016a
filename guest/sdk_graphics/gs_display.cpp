// The GS library's video mode and display environment: the CRT mode set-up, the mode state it
// keeps, the display registers of a frame buffer, and the GS interrupt mask.
#include "guest/sdk_graphics/sdk_graphics.h"

namespace guest {

namespace {
constexpr DataAddr gs_display_date_file = 0x004158F0;
constexpr DataAddr gs_display_unknown_mode = 0x00415900;
constexpr s32 gs_display_date = 20010608;
}  // namespace

// Mode set-up ($a0 operation, $a1 interlace, $a2 video mode, $a3 field/frame, as halfwords).
GUEST_FUNCTION(0x00104518, 0x190, func_00104518) {
    const s16 op = arg<0, s16>(ctx), interlace = arg<1, s16>(ctx), mode = arg<2, s16>(ctx), field = arg<3, s16>(ctx);
    const u32 return_to = reg(ctx, RA);
    const u32 s = gs_mode_state;
    if (op == 1) {
        st<u64>(ctx, GsReg::csr, 0x100);  // FLUSH
        return;
    }
    if (op == 0) {
        st<u64>(ctx, GsReg::csr, 0x200);  // RESET
        GsModeState::interlace.set(ctx, s, (u16)interlace);
        u64 csr = ld<u64>(ctx, GsReg::csr);
        GsModeState::mode.set(ctx, s, (u16)mode);
        GsModeState::revision.set(ctx, s, (u16)((csr >> 16) & 0xFF));
        call(ctx, func_0010F9A0, self, 0xFF00u);
        GsModeState::field_frame.set(ctx, s, field != 0 ? 1 : 0);
        if (GsModeState::handler_set.get(ctx, s) != 0) {
            call(ctx, func_00110140, self, 2u);
            call(ctx, func_0010F360, self, 2u, GsModeState::handler_id.get(ctx, s));
            GsModeState::handler_id.set(ctx, s, 0);
            GsModeState::handler_set.set(ctx, s, 0);
        }
    } else if (op == 5) {
        u64 csr = ld<u64>(ctx, GsReg::csr);
        GsModeState::field_frame.set(ctx, s, (u16)field);
        GsModeState::interlace.set(ctx, s, (u16)interlace);
        GsModeState::mode.set(ctx, s, (u16)mode);
        GsModeState::revision.set(ctx, s, (u16)((csr >> 16) & 0xFF));
    } else {
        return;
    }
    set_reg(ctx, A0, (u32)(interlace & 1));
    set_reg(ctx, A1, (u32)(mode & 0xFF));
    set_reg(ctx, A2, (u32)(field & 1));
    set_reg(ctx, RA, return_to);
    jump(ctx, func_0010F260);  // SetGsCrt, as a tail call
}

// The address of the mode state.
GUEST_FUNCTION(0x001046A8, 0x10, func_001046A8) { ret(ctx, gs_mode_state); }

// Date check: 1 when the date at the end of the file's text is later than 20010608, 0 when not,
// -1 when the file cannot be opened. The text is read into a stack buffer one byte at a time up
// to its first zero byte; the conversion starts nine bytes before that end, or at the buffer
// when the text is shorter, and a zero byte after the 256 ends it in any case.
GUEST_FUNCTION(0x00104720, 0xA0, func_00104720) {
    Frame f(ctx, 0x130);
    const u32 buffer = f.at(0x10);
    s32 fd = (s32)call(ctx, func_00113AB0, self, (u32)gs_display_date_file, 1u);
    if (fd < 0) {
        ret(ctx, (u32)-1);
        return;
    }
    st<u8>(ctx, buffer + 256, 0);
    u32 n = 0;
    while (n < 256) {
        poll(ctx);
        call(ctx, func_001140F0, self, (u32)fd, buffer + n, 1u);
        if (ld<u8>(ctx, buffer + n) == 0) break;
        ++n;
    }
    call(ctx, func_00113D38, self, (u32)fd);
    s32 date = (s32)call(ctx, atoi, self, buffer + (n > 9 ? n - 9 : 0));
    ret(ctx, date > gs_display_date ? 1 : 0);
}

// EE syscall 128 with the caller's arguments.
GUEST_FUNCTION(0x001047C0, 0x10, func_001047C0) { syscall(ctx, 128, self + 4); }

// Display environment ($a0 record, $a1 pixel format, $a2 width, $a3 height, $t0 and $t1 the
// offsets, as halfwords).
GUEST_FUNCTION(0x001047D0, 0x378, func_001047D0) {
    const u32 env = arg<0>(ctx);
    const s32 format = arg<1, s16>(ctx), w = arg<2, s16>(ctx), h = arg<3, s16>(ctx);
    const s32 dx = arg<4, s16>(ctx), dy = arg<5, s16>(ctx);
    const u32 s = gs_mode_state;
    const s16 mode = (s16)GsModeState::mode.get(ctx, s);

    // Four words the kernel may give for the mode; syscall 128 stores nothing in this system,
    // so they start at 0 rather than as whatever the stack held.
    Frame f(ctx, 0x40);
    const u32 words = f.at(0x10);
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stores
        st<u32>(ctx, words + 4 * i, 0);
    }
    if (mode != 2 && mode != 3) {
        if (call(ctx, func_00104720, self) != 0)
            call(ctx, func_001047C0, self, (s32)mode, words, words + 4, words + 8, words + 12);
    }
    const s32 w0 = ld<s32>(ctx, words), w1 = ld<s32>(ctx, words + 4);

    const s16 interlace = (s16)GsModeState::interlace.get(ctx, s);
    const s16 field = (s16)GsModeState::field_frame.get(ctx, s);
    GsDisplayEnv::pmode.set(ctx, env, 0x66);
    GsDisplayEnv::smode2.set(ctx, env, interlace == 0 ? 2 : field == 0 ? 1 : 3);
    GsDisplayEnv::dispfb.set(ctx, env, (u64)((((w + 63) >> 6) & 0x3F) << 9) | (u64)((format & 0xF) << 15));

    auto place = [&](s32 x, s32 y, s32 magh, s32 dw, s32 dh) {
        u64 v = (u64)(x & 0xFFF) | (u64)(y & 0xFFF) << 12 | (u64)(s64)magh << 23;
        v |= (u64)(u32)dw << 32;
        v |= (u64)(s64)dh << 44;
        GsDisplayEnv::display.set(ctx, env, v);
    };
    if (mode == 2 || mode == 3) {
        if (w == 0) {
            // The magnification divides by the width: such a call has no display to give.
            log_line("gs", "display environment of width 0 in video mode %d: DISPLAY left as it was", mode);
        } else {
            const s32 q = div32(w + 2559, w);
            const bool interlaced = interlace == 1;
            const s32 x0 = mode == 2 ? 636 : 656;
            const s32 y0 = mode == 2 ? (interlaced ? 50 : 25) : (interlaced ? 72 : 36);
            const s32 dh = interlaced && field != 0 ? 2 * h - 1 : h - 1;
            place(w0 + q * dx + x0, w1 + dy + y0, q - 1, q * w - 1, dh);
        }
    } else if (mode == 0x50) {
        s32 e = 720 - w;
        if (e < 0) e += 1;
        e &= ~1;
        place(w0 + 2 * dx + 232 + e, w1 + dy + 35, 1, 2 * w - 1, h - 1);
    } else {
        call(ctx, func_00111888, self, (u32)gs_display_unknown_mode, (s32)mode);
    }
    GsDisplayEnv::bgcolor.set(ctx, env, 0);
}

// Display write: the record into the GS privileged registers, by the GS revision.
GUEST_FUNCTION(0x00104B48, 0xC0, func_00104B48) {
    const u32 env = arg<0>(ctx);
    const s16 revision = (s16)GsModeState::revision.get(ctx, gs_mode_state);
    if (revision != 1) {
        st<u64>(ctx, GsReg::pmode, GsDisplayEnv::pmode.get(ctx, env));
        st<u64>(ctx, GsReg::smode2, GsDisplayEnv::smode2.get(ctx, env));
        st<u64>(ctx, GsReg::dispfb2, GsDisplayEnv::dispfb.get(ctx, env));
        st<u64>(ctx, GsReg::display2, GsDisplayEnv::display.get(ctx, env));
        st<u64>(ctx, GsReg::bgcolor, GsDisplayEnv::bgcolor.get(ctx, env));
    } else {
        st<u64>(ctx, GsReg::pmode, GsDisplayEnv::pmode.get(ctx, env));
        st<u64>(ctx, GsReg::dispfb1, GsDisplayEnv::dispfb.get(ctx, env));
        st<u64>(ctx, GsReg::display1, GsDisplayEnv::display.get(ctx, env));
        st<u64>(ctx, GsReg::extbuf_area, GsDisplayEnv::bgcolor.get(ctx, env));
    }
}

// GS interrupt mask: sets $a0 and returns the old one. The entry at +0x38 is the epilogue's
// last instruction, which releases the 48-byte frame.
GUEST_FUNCTION(0x00105BC8, 0x40, func_00105BC8) {
    if (entry == self + 0x38) {
        set_reg(ctx, SP, reg(ctx, SP) + 48);
        return;
    }
    const u32 mask = arg<0>(ctx);
    u32 old = call(ctx, func_0010F980, self);
    call(ctx, func_0010F9A0, self, mask);
    ret(ctx, old);
}
GUEST_ENTRY(0x00105C00, func_00105BC8);

// The current GS interrupt mask.
GUEST_FUNCTION(0x00105C90, 0x20, func_00105C90) { ret(ctx, call(ctx, func_0010F980, self)); }

}  // namespace guest
